#pragma once
// PNG files of opaque pictures (rendered pages), written in one pass with libdeflate.
#include <QByteArray>
#include <QImage>

namespace zarn::pdf {

// How the rows are prepared for compression.
enum class PngRows {
  chosen,    // from the picture: unfiltered for flat artwork (text, drawings), "sub" for photographs
  unfiltered,
  sub,       // each byte less the byte of the pixel to its left
};

// An 8-bit RGB PNG of the picture, alpha dropped (the pixels are taken as opaque). The
// compression level runs from 0 (stored) to 12; -1 picks the level that suits the rows:
// flat artwork compresses well and fast at 2, photographs gain little beyond 1. Empty for
// a null picture. The picture's pixels are let go of once its rows are prepared (when
// nothing else shares them), so hand it over with std::move.
QByteArray encodeOpaquePng(QImage image, PngRows rows = PngRows::chosen, int level = -1);

}  // namespace zarn::pdf
