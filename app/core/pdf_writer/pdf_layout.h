#pragma once
// Page layout on top of the writer: pages of a fixed content or of content that
// flows over as many pages as it needs, built from small immutable elements.
//
//   PdfLayoutDocument doc;                                // Helvetica theme
//   doc.addFlow(PageFormat::a4(EdgeInsets::all(48)), {
//       heading("Plan", 18),
//       text("A paragraph that wraps at the margins."),
//       gap(8),
//       table({{"Name", "Age"}, {"Ana", "31"}}),
//   });
//   const PdfImage photo = doc.addImage(jpegBytes);
//   doc.addPage(PageFormat{w, h}, stack({positionedFill(image(photo)),
//       positioned({10, 20, 200, 14}, opacity(0, fitted(text("hidden line"))))}));
//   QFuture<QByteArray> pdf = doc.save();
//
// Lengths are points; positions have their origin at the top-left corner and y grows
// downwards. Text is set in the theme's standard fonts, which show WinAnsiEncoding
// (Latin-1 and a few typographic signs); any other character is written as "?".
#include "core/pdf_writer/pdf_canvas.h"
#include "core/pdf_writer/pdf_document.h"
#include "core/pdf_writer/pdf_fonts.h"

#include <QColor>
#include <QFuture>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <limits>
#include <optional>
#include <memory>
#include <utility>
#include <vector>

namespace zarn::writer {

constexpr double kUnbounded = std::numeric_limits<double>::infinity();

struct EdgeInsets {
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;
  static EdgeInsets all(double v) { return {v, v, v, v}; }
  static EdgeInsets symmetric(double horizontal, double vertical) {
    return {horizontal, vertical, horizontal, vertical};
  }
  double horizontal() const { return left + right; }
  double vertical() const { return top + bottom; }
};

// A page's size and margins.
struct PageFormat {
  PageFormat() = default;
  PageFormat(double w, double h, EdgeInsets m = {}) : width(w), height(h), margins(m) {}
  double width = 0;
  double height = 0;
  EdgeInsets margins;
  // 21 x 29.7 cm.
  static PageFormat a4(EdgeInsets margins = {}) { return {595.2756, 841.8898, margins}; }
  static PageFormat a4Landscape(EdgeInsets margins = {}) { return {841.8898, 595.2756, margins}; }
  double contentWidth() const { return width - margins.horizontal(); }
  double contentHeight() const { return height - margins.vertical(); }
};

// The fonts and defaults that text takes unless it says otherwise.
struct PdfTheme {
  StandardFont regular = StandardFont::Helvetica;
  StandardFont bold = StandardFont::HelveticaBold;
  double fontSize = 12;
  QColor color = Qt::black;
  // Distance between baselines as a multiple of the font size.
  double lineSpacing = 1.2;
};

enum class TextAlign { left, center, right };
enum class VerticalAlign { top, middle, bottom };

struct TextStyle {
  bool bold = false;
  double size = 0;  // 0: the theme's size
  QColor color;     // invalid: the theme's colour
};

// A piece of rich text in one style. Line feeds (and CR LF, lone CR) break lines.
struct TextSpan {
  QString text;
  TextStyle style;
};

struct Size {
  double width = 0;
  double height = 0;
};

struct LayoutContext {
  PdfTheme theme;
};

class Laid;
using LaidPtr = std::shared_ptr<const Laid>;

// An element laid out at a given width: its size, how it paints, and how it splits
// across a page boundary.
class Laid : public std::enable_shared_from_this<Laid> {
public:
  explicit Laid(Size size) : size_(size) {}
  virtual ~Laid() = default;
  Size size() const { return size_; }
  // Paints with the top-left corner at `origin`.
  virtual void paint(PdfCanvas& canvas, QPointF origin) const = 0;
  // Parts of at most `height` and the rest: {head, tail}. The head is null when
  // nothing fits, the tail null when everything does. By default an element does not
  // split: it fits whole or not at all.
  virtual std::pair<LaidPtr, LaidPtr> split(double height) const;
  virtual bool isPageBreak() const { return false; }

private:
  Size size_;
};

class Element {
public:
  virtual ~Element() = default;
  // Lays the element out in at most maxWidth by maxHeight (either may be kUnbounded).
  virtual LaidPtr layout(const LayoutContext& context, double maxWidth, double maxHeight) const = 0;
};
using ElementPtr = std::shared_ptr<const Element>;

// --- Elements --------------------------------------------------------------------

// Rich text wrapped at word boundaries to the width it is given (one line per line
// break when the width is unbounded); a word longer than a line is broken between
// characters. Splits between lines.
ElementPtr richText(std::vector<TextSpan> spans, TextAlign align = TextAlign::left);
ElementPtr text(const QString& text, TextStyle style = {}, TextAlign align = TextAlign::left);
// Bold text at a size.
ElementPtr heading(const QString& text, double size);

// The image stretched over the box it is given. With an unbounded height it keeps
// its aspect ratio at the given width.
ElementPtr image(const PdfImage& image);

// Children painted over each other in order, all in the stack's box (the box it is
// given, or the largest child's when unbounded). Children made with positioned()
// take their own rectangle inside the stack; positionedFill() ones the whole box.
ElementPtr stack(std::vector<ElementPtr> children, bool clip = true);
ElementPtr positioned(const QRectF& rect, ElementPtr child);
ElementPtr positionedFill(ElementPtr child);

// The child at its natural size, scaled independently in both directions to fill the
// box it is given exactly.
ElementPtr fitted(ElementPtr child);

// The child painted at an opacity (0..1). At 0 it is invisible, but its text stays in
// the page as text: it can be searched, selected and copied.
ElementPtr opacity(double alpha, ElementPtr child);

// Children one below the other, `spacing` apart. Splits between and inside children.
ElementPtr column(std::vector<ElementPtr> children, double spacing = 0);

// The child inside a padding. Splits with its child; each part keeps the padding.
ElementPtr padded(EdgeInsets padding, ElementPtr child);

// Empty vertical space. At the foot of a page it is cut short rather than moved on.
ElementPtr gap(double height);

// In a flow, ends the current page when something is on it; elsewhere, nothing.
ElementPtr pageBreak();

struct TableStyle {
  double fontSize = 10;
  double cellPadding = 3;
  double borderWidth = 0.4;
  QColor borderColor = QColor(0xBD, 0xBD, 0xBD);
  QColor textColor;     // invalid: the theme's colour
  bool headerRow = true;      // the first row is a header row...
  bool repeatHeader = true;   // ...repeated at the top of every page the table continues on
  bool headerBold = true;
  TextAlign headerAlign = TextAlign::center;
  TextAlign cellAlign = TextAlign::left;
  VerticalAlign cellVerticalAlign = VerticalAlign::middle;
};

// A table of texts on a bordered grid, as wide as the width it is given. Rows shorter
// than the widest are padded with empty cells. Columns share the width in proportion
// to their content; text wraps inside its cell. Splits between rows.
ElementPtr table(std::vector<QStringList> rows, TableStyle style = {});

// --- Layout rules, for measuring ahead --------------------------------------------

// The lines that text in one font takes at a width (kUnbounded: break at line breaks
// only), as they will be written.
QStringList wrapLines(const QString& text, StandardFont font, double size, double width);

// How a table shares a width between its columns, given each column's natural
// (unwrapped) width and its least width (the longest word), padding included: in
// proportion to the natural widths when they all fit; else each column gets its
// least width and the rest goes by how much more each would take; when even the
// least widths do not fit, in proportion to those. Unbounded: the natural widths.
std::vector<double> shareColumnWidths(const std::vector<double>& natural, const std::vector<double>& least,
                                      double width);

// --- Documents ---------------------------------------------------------------------

class PdfLayoutDocument {
public:
  explicit PdfLayoutDocument(PdfTheme theme = {});

  const PdfTheme& theme() const { return context_.theme; }
  // The underlying document: for encryption, or for drawing of one's own.
  PdfWriterDocument& pdf() { return doc_; }
  const PdfWriterDocument& pdf() const { return doc_; }

  PdfImage addImage(const QByteArray& encoded) { return doc_.addImage(encoded); }
  PdfImage addImage(const QImage& image) { return doc_.addImage(image); }

  // One page showing the element in its content area. Whatever of it does not fit on
  // the page is left off (content that splits keeps the parts that fit).
  void addPage(const PageFormat& format, const ElementPtr& content);
  // The elements one below the other over as many pages as they need, at least one.
  // An element that fits on no page is a RangeError. The pages are added only when
  // all of the content could be placed.
  void addFlow(const PageFormat& format, const std::vector<ElementPtr>& items);

  int pageCount() const { return doc_.pageCount(); }
  QByteArray saveBytes() const { return doc_.saveBytes(); }
  QFuture<QByteArray> save() const { return doc_.save(); }

private:
  LayoutContext context_;
  PdfWriterDocument doc_;
};

}  // namespace zarn::writer
