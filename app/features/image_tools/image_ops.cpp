/*
 * Edits pictures for the image tools: decodes bytes, applies an operation and encodes the result.
 * The functions that return a plain QImage do the work and leave their input unchanged; the
 * QFuture functions run them on Qt's thread pool with copies of the arguments. Lengths such as
 * margins, blur, block size and text size are fractions of the picture, so one setting looks alike
 * on a reduced preview and on the full picture. Painting and blurring use premultiplied pixels,
 * while the colour matrix needs straight alpha, so photoEditImage() converts between the two.
 */
#include "features/image_tools/image_ops.h"

#include "features/converter/domain/image_codec.h"
#include "features/converter/domain/native_image_encoder.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QtConcurrent>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace zarn {
namespace {

constexpr int kPictureMaxSide = 6000;
constexpr int kPreviewMaxSide = 1100;

// At least 1 x 1, because a QImage with an empty side is null and cannot be painted on. The fill
// is needed since a new QImage holds uninitialised pixels.
QImage blank(int width, int height) {
  QImage out(std::max(1, width), std::max(1, height), QImage::Format_ARGB32_Premultiplied);
  out.fill(Qt::transparent);
  return out;
}

void highQuality(QPainter& p) {
  p.setRenderHint(QPainter::SmoothPixmapTransform, true);
  p.setRenderHint(QPainter::Antialiasing, true);
}

// Three box blurs in a row approximate a Gaussian of the given sigma; edges clamp.
std::vector<int> boxesForGauss(double sigma, int n) {
  // Worked for sigma 2 and n 3: the ideal width is sqrt(12 x 4 / 3 + 1) = 4.12, lowered to the odd
  // 3, with 5 as the next odd one. mIdeal is 1.5, which rounds to 2, so the boxes are 3, 3 and 5.
  // Widths are odd so that each box has a middle pixel and a whole radius.
  const double wIdeal = std::sqrt(12 * sigma * sigma / n + 1);
  int wl = int(std::floor(wIdeal));
  if (wl % 2 == 0) --wl;
  const int wu = wl + 2;
  const double mIdeal = (12 * sigma * sigma - n * wl * wl - 4 * n * wl - 3 * n) / (-4 * wl - 4);
  const int m = int(std::lround(mIdeal));
  std::vector<int> sizes;
  for (int i = 0; i < n; ++i) sizes.push_back(i < m ? wl : wu);
  return sizes;
}

// One box pass of radius r along rows (horizontal) or columns, on premultiplied pixels,
// with integer sums over a window that clamps at the edges.
void boxPass(const QImage& src, QImage& dst, int r, bool horizontal) {
  const int w = src.width(), h = src.height();
  const int lines = horizontal ? h : w;
  const int len = horizontal ? w : h;
  const qint64 window = 2 * qint64(r) + 1;
  std::vector<const quint32*> srcRows(static_cast<size_t>(h));
  std::vector<quint32*> dstRows(static_cast<size_t>(h));
  for (int y = 0; y < h; ++y) {
    srcRows[size_t(y)] = reinterpret_cast<const quint32*>(src.constScanLine(y));
    dstRows[size_t(y)] = reinterpret_cast<quint32*>(dst.scanLine(y));
  }
  std::vector<quint32> line(static_cast<size_t>(len));
  for (int l = 0; l < lines; ++l) {
    for (int i = 0; i < len; ++i) line[size_t(i)] = horizontal ? srcRows[size_t(l)][i] : srcRows[size_t(i)][l];
    auto at = [&](int i) { return line[size_t(std::clamp(i, 0, len - 1))]; };
    qint64 acc[4] = {0, 0, 0, 0};
    for (int i = -r; i <= r; ++i) {
      const quint32 c = at(i);
      acc[0] += (c >> 24) & 0xFF; acc[1] += (c >> 16) & 0xFF; acc[2] += (c >> 8) & 0xFF; acc[3] += c & 0xFF;
    }
    for (int i = 0; i < len; ++i) {
      // Adding half the window rounds to nearest: with r = 1 a sum of 11 gives (11 + 1) / 3 = 4.
      // Colour and alpha use the same window and rounding, so colour stays at or below alpha, as
      // premultiplied pixels require.
      const quint32 v = quint32((acc[0] + window / 2) / window) << 24 | quint32((acc[1] + window / 2) / window) << 16 |
                        quint32((acc[2] + window / 2) / window) << 8 | quint32((acc[3] + window / 2) / window);
      if (horizontal) dstRows[size_t(l)][i] = v;
      else dstRows[size_t(i)][l] = v;
      // Slides the window by one pixel instead of summing again, so the cost per pixel does not
      // grow with r. With r = 1 and i = 0 the window -1..1 becomes 0..2: pixel 2 comes in and -1,
      // clamped to 0, goes out.
      const quint32 add = at(i + r + 1), sub = at(i - r);
      acc[0] += qint64((add >> 24) & 0xFF) - ((sub >> 24) & 0xFF);
      acc[1] += qint64((add >> 16) & 0xFF) - ((sub >> 16) & 0xFF);
      acc[2] += qint64((add >> 8) & 0xFF) - ((sub >> 8) & 0xFF);
      acc[3] += qint64(add & 0xFF) - (sub & 0xFF);
    }
  }
}

QImage gaussianBlur(const QImage& picture, double sigma) {
  QImage a = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  QImage b(a.size(), a.format());
  for (int size : boxesForGauss(sigma, 3)) {
    const int r = (size - 1) / 2;
    // Each box runs along the rows and then the columns, which amounts to a square box. The two
    // images swap roles, so the result is back in a after every size.
    boxPass(a, b, r, true);
    boxPass(b, a, r, false);
  }
  return a;
}

// Expects Format_ARGB32 with straight alpha, because it reads and writes pixels as plain QRgb. The
// fifth column is an offset on the 0 to 255 scale. Results are clamped to that range and rounded,
// so 127.5 becomes 128.
void applyMatrix(QImage& image, const ColorMatrix& m) {
  float f[4][5];
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 5; ++j) f[i][j] = float(m[i][j]);
  auto channel = [](float v) { return v <= 0 ? 0 : v >= 255 ? 255 : int(v + 0.5f); };
  for (int y = 0; y < image.height(); ++y) {
    QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      const float c[4] = {float(qRed(row[x])), float(qGreen(row[x])), float(qBlue(row[x])), float(qAlpha(row[x]))};
      int out[4];
      for (int i = 0; i < 4; ++i)
        out[i] = channel(f[i][0] * c[0] + f[i][1] * c[1] + f[i][2] * c[2] + f[i][3] * c[3] + f[i][4]);
      row[x] = qRgba(out[0], out[1], out[2], out[3]);
    }
  }
}

bool isIdentity(const ColorMatrix& m) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 5; ++j)
      if (std::abs(m[i][j] - (i == j ? 1.0 : 0.0)) > 1e-12) return false;
  return true;
}

// A paragraph laid out centred within maxWidth; width is its longest line.
struct LaidOutText {
  std::shared_ptr<QTextLayout> layout;
  double width = 0;
  double height = 0;
  double lineOffset = 0;  // how far the layout's lines sit right of the paragraph's left edge
};

LaidOutText layOut(const QString& text, const QFont& font, double maxWidth) {
  LaidOutText out;
  out.layout = std::make_shared<QTextLayout>(text, font);
  QTextOption option(Qt::AlignHCenter);
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  option.setTextDirection(Qt::LeftToRight);
  out.layout->setTextOption(option);
  out.layout->beginLayout();
  double y = 0;
  for (;;) {
    QTextLine line = out.layout->createLine();
    if (!line.isValid()) break;
    line.setLineWidth(maxWidth);
    line.setPosition(QPointF(0, y));
    y += line.height();
  }
  out.layout->endLayout();
  double longest = 0;
  double left = maxWidth;
  for (int i = 0; i < out.layout->lineCount(); ++i) {
    const QTextLine line = out.layout->lineAt(i);
    longest = std::max(longest, line.naturalTextWidth());
    // Finds the left edge of the widest line. Centred in 900, a longest line of 600 starts at 150;
    // drawing subtracts this, so callers can place the text by its visible left edge.
    left = std::min(left, line.naturalTextRect().left());
  }
  out.width = longest;
  out.height = y;
  out.lineOffset = out.layout->lineCount() ? left : 0;
  return out;
}

// The outline of the laid-out text with its top-left corner at `at`.
QPainterPath textPath(const LaidOutText& text, const QFont& font, QPointF at) {
  QPainterPath path;
  for (int i = 0; i < text.layout->lineCount(); ++i) {
    const QTextLine line = text.layout->lineAt(i);
    const QString part = text.layout->text().mid(line.textStart(), line.textLength()).trimmed();
    const QRectF natural = line.naturalTextRect();
    // addText() starts from the baseline, hence the ascent added to the top of the line.
    path.addText(QPointF(at.x() + natural.left() - text.lineOffset, at.y() + line.y() + line.ascent()), font,
                 part);
  }
  return path;
}

void drawText(QPainter& p, const LaidOutText& text, QPointF at, const QColor& color) {
  p.save();
  p.setPen(color);
  text.layout->draw(&p, QPointF(at.x() - text.lineOffset, at.y()));
  p.restore();
}

QFont pictureFont(double pixelSize, int weight) {
  QFont font;
  font.setPixelSize(std::max(1, int(std::lround(pixelSize))));
  font.setWeight(QFont::Weight(weight));
  return font;
}

template <class F>
auto onWorker(F&& f) {
  // The callable runs after the caller has moved on, so it has to own copies of what it uses. A
  // QImage copy shares its pixels until one side is changed, so capturing one is cheap.
  return QtConcurrent::run(std::forward<F>(f));
}

}  // namespace

// --- Pure rules -------------------------------------------------------------------

Margins ratioMargins(double W, double H, double a, double b) {
  // The ratio turns with the picture, so 16:9 means 9:16 on a portrait one. At 4000 x 3000 the box
  // is 4000 x 2250, and top and bottom are each 375 / 3000 = 0.125. The four numbers have to be
  // above 0.
  const double r = W < H ? b / a : a / b;
  double cw = W, ch = W / r;
  if (ch > H) {
    ch = H;
    cw = r * H;
  }
  Margins m;
  m.top = m.bottom = (H - ch) / 2 / H;
  m.left = m.right = (W - cw) / 2 / W;
  return m;
}

// The result applies q first and then p. An implied fifth row of 0 0 0 0 1 is why p's own offset
// is added in the last column: p doubling with offset -127.5 after q's offset 10 gives 2 x 10 -
// 127.5 = -107.5.
ColorMatrix composeMatrix(const ColorMatrix& p, const ColorMatrix& q) {
  ColorMatrix out{};
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 5; ++j) {
      double sum = 0;
      for (int k = 0; k < 4; ++k) sum += p[i][k] * q[k][j];
      out[i][j] = j == 4 ? sum + p[i][4] : sum;
    }
  }
  return out;
}

ColorMatrix photoMatrix(PhotoFilter filter, double brightness, double contrast, double saturation) {
  const double s = filter == PhotoFilter::bw ? 0.0 : filter == PhotoFilter::vivid ? saturation * 1.35 : saturation;
  // The weights add up to 1, so each colour row of the matrix does too and greys keep their value
  // at any saturation.
  const double d = 0.2126 * (1 - s), e = 0.7152 * (1 - s), f = 0.0722 * (1 - s);
  const ColorMatrix sat{{{d + s, e, f, 0, 0}, {d, e + s, f, 0, 0}, {d, e, f + s, 0, 0}, {0, 0, 0, 1, 0}}};
  const double k = filter == PhotoFilter::vivid ? contrast * 1.1 : contrast;
  // Keeps mid-grey in place when contrast changes: k = 2 gives an offset of -127.5, and 2 x 127.5
  // - 127.5 is 127.5 again. Brightness is a fraction of the full 255.
  const double o = (1 - k) / 2 * 255 + brightness * 255;
  const ColorMatrix con{{{k, 0, 0, 0, o}, {0, k, 0, 0, o}, {0, 0, k, 0, o}, {0, 0, 0, 1, 0}}};
  // Saturation acts first, then contrast and brightness, then sepia. As one matrix they are
  // clamped once at the end, so a value that overshoots in between is not cut off.
  ColorMatrix m = composeMatrix(con, sat);
  if (filter == PhotoFilter::sepia) {
    const ColorMatrix sepia{{{0.393, 0.769, 0.189, 0, 0},
                             {0.349, 0.686, 0.168, 0, 0},
                             {0.272, 0.534, 0.131, 0, 0},
                             {0, 0, 0, 1, 0}}};
    m = composeMatrix(sepia, m);
  }
  return m;
}

QSize rotatedSize(int W, int H, int quarterTurns, double degrees) {
  const double theta = quarterTurns * std::numbers::pi / 2 + degrees * std::numbers::pi / 180;
  const double c = std::abs(std::cos(theta)), s = std::abs(std::sin(theta));
  // The box around the turned picture. cos(pi / 2) is not exactly 0 in floating point, so without
  // the small subtraction a 4000 x 3000 picture turned once would come out 3001 wide instead of
  // 3000.
  return QSize(std::max(1, int(std::ceil(W * c + H * s - 0.000001))),
               std::max(1, int(std::ceil(W * s + H * c - 0.000001))));
}

// --- Pictures ---------------------------------------------------------------------

std::optional<QImage> decodePicture(const QByteArray& bytes) {
  auto decoded = images::decodeUpright(bytes, kPictureMaxSide);
  if (!decoded) return std::nullopt;
  return decoded->image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QFuture<std::optional<QImage>> decodeToUi(const QByteArray& bytes) {
  return onWorker([bytes]() -> std::optional<QImage> {
    try {
      return decodePicture(bytes);
    } catch (...) {
      return std::nullopt;
    }
  });
}

QImage downscaleImage(const QImage& picture) {
  const int longer = std::max(picture.width(), picture.height());
  // Small pictures come back unchanged, in whatever format they had. Larger ones scale both sides
  // by one factor: 4000 x 3000 becomes 1100 x 825.
  if (longer <= kPreviewMaxSide) return picture;
  return resizeImage(picture, int(std::lround(double(picture.width()) * kPreviewMaxSide / longer)),
                     int(std::lround(double(picture.height()) * kPreviewMaxSide / longer)));
}

QImage resizeImage(const QImage& picture, int width, int height) {
  width = std::clamp(width, 1, 16000);
  height = std::clamp(height, 1, 16000);
  return picture.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
      .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage cropImage(const QImage& picture, const Margins& m) {
  const int W = picture.width(), H = picture.height();
  // Margins are rounded to whole pixels, so the copy below is not resampled. Margins that meet or
  // overlap leave a 1-pixel side.
  const int l = int(std::lround(m.left * W)), t = int(std::lround(m.top * H));
  const int r = int(std::lround(m.right * W)), b = int(std::lround(m.bottom * H));
  const int w = std::max(1, W - l - r), h = std::max(1, H - t - b);
  QImage out = blank(w, h);
  QPainter p(&out);
  highQuality(p);
  p.drawImage(QRectF(0, 0, w, h), picture, QRectF(l, t, w, h));
  p.end();
  return out;
}

QImage rotateFlipImage(const QImage& picture, int quarterTurns, double degrees, bool flipH, bool flipV) {
  const QSize size = rotatedSize(picture.width(), picture.height(), quarterTurns, degrees);
  QImage out = blank(size.width(), size.height());
  QPainter p(&out);
  highQuality(p);
  // Painter transforms reach the picture in reverse order: it is centred on the origin, mirrored
  // along its own axes, turned and then moved to the middle of the canvas. Mirroring after the
  // turn would give another result for slanted angles.
  p.translate(size.width() / 2.0, size.height() / 2.0);
  p.rotate(quarterTurns * 90.0 + degrees);
  p.scale(flipH ? -1 : 1, flipV ? -1 : 1);
  p.drawImage(QPointF(-picture.width() / 2.0, -picture.height() / 2.0), picture);
  p.end();
  return out;
}

QImage photoEditImage(const QImage& picture, PhotoFilter filter, double blur, double brightness,
                      double contrast, double saturation) {
  const ColorMatrix m = photoMatrix(filter, brightness, contrast, saturation);
  QImage out = picture.convertToFormat(QImage::Format_ARGB32);
  if (!isIdentity(m)) applyMatrix(out, m);
  const double sigma = blur * picture.width();
  if (sigma > 0.5) return gaussianBlur(out, sigma);
  return out.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage pixelateImage(const QImage& picture, const QList<QRectF>& zones, double block) {
  if (zones.isEmpty()) return picture;
  const double W = picture.width(), H = picture.height();
  const double blockSize = std::max(2.0, std::max(W, H) * block);
  struct Piece {
    QRectF zone;
    QImage small;
  };
  std::vector<Piece> pieces;
  for (const QRectF& z : zones) {
    const double left = std::clamp(z.left() * W, 0.0, W), top = std::clamp(z.top() * H, 0.0, H);
    const double right = std::clamp(z.right() * W, 0.0, W), bottom = std::clamp(z.bottom() * H, 0.0, H);
    // Also drops zones that lie outside the picture, which clamp to zero size, and ones with a
    // negative size.
    if (right - left < 2 || bottom - top < 2) continue;
    // A whole number of cells is fitted, so their size shifts a little: 1000 pixels at a block
    // size of 80 is 12.5, which becomes 13 columns.
    const int cols = std::max(1, int(std::lround((right - left) / blockSize)));
    const int rows = std::max(1, int(std::lround((bottom - top) / blockSize)));
    const QRectF zone(QPointF(left, top), QPointF(right, bottom));
    // Cut from the untouched picture, so overlapping zones do not average each other's cells.
    const QImage cut = picture.copy(zone.toAlignedRect());
    pieces.push_back({zone, cut.scaled(cols, rows, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)});
  }
  QImage out = blank(picture.width(), picture.height());
  QPainter p(&out);
  p.drawImage(0, 0, picture);
  // Smoothing has to be off while enlarging, or the cells would blend into a soft gradient.
  p.setRenderHint(QPainter::SmoothPixmapTransform, false);
  for (const Piece& piece : pieces) p.drawImage(piece.zone, piece.small);
  p.end();
  return out;
}

QImage memeImage(const QImage& picture, const QString& top, const QString& bottom) {
  const double W = picture.width(), H = picture.height();
  QImage out = blank(picture.width(), picture.height());
  QPainter p(&out);
  highQuality(p);
  p.drawImage(0, 0, picture);
  const double F = std::max(16.0, W / 10);
  const QFont font = pictureFont(F, 900);
  for (int which = 0; which < 2; ++which) {
    const QString text = (which == 0 ? top : bottom).trimmed().toUpper();
    if (text.isEmpty()) continue;
    const LaidOutText laid = layOut(text, font, 0.94 * W);
    const double x = (W - laid.width) / 2;
    const double y = which == 0 ? 0.02 * H : H - laid.height - 0.02 * H;
    const QPainterPath path = textPath(laid, font, QPointF(x, y));
    QPen stroke(Qt::black, F / 7);
    stroke.setJoinStyle(Qt::RoundJoin);
    // The pen straddles the outline, and the white fill drawn afterwards covers its inner half. In
    // the other order the black would eat into the letters. At F = 120 about 8.6 pixels of black
    // remain outside.
    p.strokePath(path, stroke);
    p.fillPath(path, Qt::white);
  }
  p.end();
  return out;
}

QImage watermarkImage(const QImage& picture, const QString& text, const QColor& color, double opacity,
                      double size, WatermarkPos position, bool tiled) {
  const double W = picture.width(), H = picture.height();
  QImage out = blank(picture.width(), picture.height());
  QPainter p(&out);
  highQuality(p);
  p.drawImage(0, 0, picture);
  if (text.trimmed().isEmpty()) {
    p.end();
    return out;
  }
  const double F = std::max(10.0, size * W);
  QColor ink = color;
  ink.setAlphaF(float(std::clamp(opacity, 0.0, 1.0)));
  const QFont font = pictureFont(F, 700);
  const LaidOutText laid = layOut(text, font, 0.9 * W);
  if (tiled) {
    p.save();
    p.translate(W / 2, H / 2);
    p.rotate(-30);
    // Each corner lies D / 2 from the centre, so a grid from -D to D covers the picture when
    // turned. The steps include a share of F and stay above 0, so the loops end even for text with
    // no visible width.
    const double D = std::sqrt(W * W + H * H);
    const double stepY = laid.height + 2 * F, stepX = laid.width + 1.5 * F;
    for (double y = -D; y < D; y += stepY)
      for (double x = -D; x < D; x += stepX) drawText(p, laid, QPointF(x, y), ink);
    p.restore();
  } else {
    const double m = 0.6 * F, tw = laid.width, th = laid.height;
    QPointF at;
    switch (position) {
      case WatermarkPos::center: at = QPointF((W - tw) / 2, (H - th) / 2); break;
      case WatermarkPos::topLeft: at = QPointF(m, m); break;
      case WatermarkPos::topRight: at = QPointF(W - tw - m, m); break;
      case WatermarkPos::bottomLeft: at = QPointF(m, H - th - m); break;
      case WatermarkPos::bottomRight: at = QPointF(W - tw - m, H - th - m); break;
    }
    drawText(p, laid, at, ink);
  }
  p.end();
  return out;
}

QFuture<QImage> downscale(const QImage& picture) {
  return onWorker([picture] { return downscaleImage(picture); });
}
QFuture<QImage> resizeTo(const QImage& picture, int width, int height) {
  return onWorker([=] { return resizeImage(picture, width, height); });
}
QFuture<QImage> cropMargins(const QImage& picture, const Margins& margins) {
  return onWorker([=] { return cropImage(picture, margins); });
}
QFuture<QImage> rotateFlip(const QImage& picture, int quarterTurns, double degrees, bool flipH, bool flipV) {
  return onWorker([=] { return rotateFlipImage(picture, quarterTurns, degrees, flipH, flipV); });
}
QFuture<QImage> photoEdit(const QImage& picture, PhotoFilter filter, double blur, double brightness,
                          double contrast, double saturation) {
  return onWorker([=] { return photoEditImage(picture, filter, blur, brightness, contrast, saturation); });
}
QFuture<QImage> pixelate(const QImage& picture, const QList<QRectF>& zones, double block) {
  return onWorker([=] { return pixelateImage(picture, zones, block); });
}
QFuture<QImage> meme(const QImage& picture, const QString& top, const QString& bottom) {
  return onWorker([=] { return memeImage(picture, top, bottom); });
}
QFuture<QImage> watermark(const QImage& picture, const QString& text, const QColor& color, double opacity,
                          double size, WatermarkPos position, bool tiled) {
  return onWorker([=] { return watermarkImage(picture, text, color, opacity, size, position, tiled); });
}

QFuture<ExportResult> exportImage(const QImage& picture, ExportFormat format, int quality) {
  auto encoder = nativeImageEncoder();
  return onWorker([picture, format, quality, encoder]() -> ExportResult {
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    if (format == ExportFormat::jpg)
      return {images::encodeJpeg(images::flattenOnWhite(argb), quality), QStringLiteral("jpg"), false};
    // Serves three ends: the PNG result, the input of the WebP encoder and the fallback when that
    // fails.
    const QByteArray png = images::encodePng(argb);
    if (format == ExportFormat::png) return {png, QStringLiteral("png"), false};
    std::optional<QByteArray> webp;
    try {
      webp = encoder->encodeWebp(png, argb.width(), argb.height(), std::clamp(quality, 1, 100));
    } catch (...) {
      webp.reset();
    }
    // The true flag tells the caller that the bytes are PNG although WebP was asked for.
    if (!webp || webp->isEmpty()) return {png, QStringLiteral("png"), true};
    return {*webp, QStringLiteral("webp"), false};
  });
}

}  // namespace zarn
