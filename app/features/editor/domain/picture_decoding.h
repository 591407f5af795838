#pragma once
// Pictures placed on a page: the file's header is read first, and only pictures of a sane
// size are decoded, at most to the size the editor ever draws them.
#include <QByteArray>
#include <QFuture>
#include <QImage>
#include <QSize>

namespace zarn::editor {

// Pictures whose header claims more pixels than this are refused undecoded (formats that
// cannot decode at a reduced size hold the whole picture for a moment: 200 MB at most).
inline constexpr qint64 kMaxPicturePixels = 50'000'000;
// The longest side a placed picture is decoded to (a full A3 page width at the save
// resolution of 2.5 pixels per point needs about 2100).
inline constexpr int kMaxPlacedSide = 3000;

// The size a picture of `header` pixels is decoded to: unchanged when its longer side is
// at most maxSide, else scaled down to it keeping its proportions (each side at least 1).
QSize placedDecodeSize(QSize header, int maxSide = kMaxPlacedSide);

// Decodes the first frame on a background worker. Fails with FormatError "Could not decode
// the picture" for bytes that are no picture, and for pictures above kMaxPicturePixels.
QFuture<QImage> decodePlacedPicture(const QByteArray& bytes);

}  // namespace zarn::editor
