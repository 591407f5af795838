#pragma once
// Records shared by page rendering, compositing, compressing and comparing.
#include <QByteArray>
#include <QString>

#include <optional>

namespace zarn::pdf {

// One rendered page: BGRA pixels row by row from the top (blue, green, red, alpha per
// pixel, opaque on white), its size in pixels and the page's size in points.
struct RenderedPage {
  QByteArray bgra;
  int width = 0;
  int height = 0;
  double pageWidth = 0;
  double pageHeight = 0;

  bool operator==(const RenderedPage&) const = default;
};

// The picture formats of listed pages.
enum class PageImageFormat { png, jpg };

// The file-name extension of a picture format: "png" or "jpg".
QString extension(PageImageFormat format);
// "png" or "jpg" as a name.
QString name(PageImageFormat format);
// "PageImageFormat.png" / "PageImageFormat.jpg".
QString toString(PageImageFormat format);

// The outcome of compressing a document.
struct CompressResult {
  QByteArray bytes;       // the compressed document, or the input when that was not smaller
  int inputSize = 0;      // byte length of the input
  int replacedPages = 0;  // pages replaced by pictures (0 when the input comes back)
  int pageCount = 0;      // pages of the document

  bool operator==(const CompressResult&) const = default;
};

// One compared page.
struct PageDifference {
  int page = 0;                     // 1-based
  double ratio = 0;                 // changed pixels / all pixels; 1.0 for a missing page
  std::optional<QByteArray> image;  // JPEG with the changes marked, for a changed page
  bool missing = false;             // only one of the two documents has this page
  // The page counts as changed: missing, above the share or the count of changed pixels,
  // or a few changed pixels where the page's text differs too.
  bool changed = false;

  bool operator==(const PageDifference&) const = default;
};

}  // namespace zarn::pdf
