#pragma once
// The codec layer under the picture operations: decoding with a pixel budget, making
// pictures upright, flattening, the encoders (JPEG, PNG, BMP, TIFF through Qt's plugins,
// GIF through giflib) and the EXIF block that travels with a JPEG or PNG.
//
// Everything here is pure and thread-safe: it touches only its arguments, so it runs on
// the short-lived workers that the screens start.
#include <QByteArray>
#include <QImage>
#include <QSize>

#include <optional>

namespace zarn::images {

// The largest picture we decode whole: 120 megapixels (480 MB as 32-bit pixels). A
// 48-megapixel photo fits; a file that declares 100000 x 100000 does not.
inline constexpr qint64 kMaxDecodedPixels = 120'000'000;
// Qt refuses any side beyond this.
inline constexpr int kMaxSide = 32767;

// What the header says, without decoding the pixels.
struct ImageHeader {
  QSize storedSize;          // as stored, before the EXIF orientation
  QByteArray format;         // "jpeg", "png", "webp", "gif", "bmp", "tiff", ...
  bool turnsSideways = false;  // the EXIF orientation swaps width and height
  bool upright = true;         // no EXIF orientation to apply at all
};

// The header of bytes that some decoder recognises; nothing otherwise.
std::optional<ImageHeader> readHeader(const QByteArray& bytes);

// A decoded, upright picture (EXIF orientation applied) in a 32-bit format
// (ARGB32 when the source has transparency, RGB32 otherwise), with its source format.
struct Decoded {
  QImage image;
  QByteArray format;
};

// Decodes the first frame. With maxSide > 0, a picture whose longer side is larger is
// decoded (or resized) so that its longer side is maxSide, each side rounded from the
// same factor. Pictures over the pixel budget, undecodable or truncated bytes give
// nothing.
std::optional<Decoded> decodeUpright(const QByteArray& bytes, int maxSide = 0);

// True when a JPEG's bytes end with its end-of-image marker (a cut file does not).
bool jpegLooksComplete(const QByteArray& bytes);

// A new opaque picture of the same size: white with the source blended over it.
QImage flattenOnWhite(const QImage& image);

// True when the picture has an alpha channel that is not fully opaque everywhere.
bool hasTransparency(const QImage& image);

// Encoders. Quality is clamped to 1..100. Empty bytes on failure.
QByteArray encodeJpeg(const QImage& image, int quality);
QByteArray encodePng(const QImage& image);
// PNG at the lightest compression, for pictures that are encoded again at once (WebP).
QByteArray encodePngFast(const QImage& image);
QByteArray encodeBmp(const QImage& image);
QByteArray encodeTiff(const QImage& image);
// GIF89a of at most 256 colours; pixels under half opacity become the transparent
// colour.
QByteArray encodeGif(const QImage& image);

// --- EXIF ---------------------------------------------------------------------
// The TIFF-structured EXIF payload (starting "II*\0" or "MM\0*") of a JPEG's APP1
// segment or a PNG's eXIf chunk; empty when there is none.
QByteArray extractExif(const QByteArray& encoded);
// The same payload with the orientation entry of its first directory removed.
QByteArray withoutOrientation(const QByteArray& exif);
// A JPEG with the payload inserted as an APP1 segment after its start-of-image marker.
QByteArray insertExifIntoJpeg(const QByteArray& jpeg, const QByteArray& exif);
// A PNG with the payload as an eXIf chunk after its header chunk.
QByteArray insertExifIntoPng(const QByteArray& png, const QByteArray& exif);

}  // namespace zarn::images
