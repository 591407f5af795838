/*
 * Lays out trees of elements and paints them on PDF pages. An Element is a description without a
 * size; its layout call, given a maximum width and height, returns a Laid, which has a fixed size
 * and can paint itself or split at a height. PdfLayoutDocument drives both steps: addPage lays out
 * one element for one page, while addFlow stacks elements down the page and carries split-off
 * parts to further pages. Laid objects are not changed once built, so the parts of a split text or
 * table can share the same lines or rows.
 */
#include "core/pdf_writer/pdf_layout.h"

#include "core/errors.h"

#include <algorithm>
#include <span>
#include <cmath>

namespace zarn::writer {

namespace {

// Heights are sums of many doubles, so content that should fit exactly may come out a hair too
// tall. The slack keeps it from being pushed to the next page.
constexpr double kEpsilon = 1e-6;
// Bounds addFlow, so that content that keeps splitting ends in an error instead of using up
// memory.
constexpr int kMaxFlowPages = 100000;

// A value that is not finite counts as no limit, NaN included.
bool bounded(double v) { return std::isfinite(v); }

double nonNegative(double v) { return std::isfinite(v) ? std::max(0.0, v) : 0.0; }

}  // namespace

// The default is all or nothing: what does not fit moves on whole, with no first part. Images,
// stacks and fitted content keep this rule. shared_from_this needs an object owned by a
// shared_ptr, so a Laid that may be split must not live on the stack.
std::pair<LaidPtr, LaidPtr> Laid::split(double height) const {
  if (size_.height <= height + kEpsilon) return {shared_from_this(), nullptr};
  return {nullptr, shared_from_this()};
}

// ---------------------------------------------------------------------------------
// Rich text

namespace {

// A span's style after the theme has filled its gaps. Glyph and Run refer to it by index into one
// vector per text.
struct ResolvedStyle {
  StandardFont font;
  double size;
  QColor color;
};

// Holds one WinAnsi byte, so wrapping and measuring work on what will be written and not on
// Unicode text.
struct Glyph {
  char byte;
  int style;
};

// Neighbouring glyphs of one style, drawn with a single call; x counts from the start of the line,
// before alignment.
struct Run {
  QByteArray bytes;
  int style;
  double x;
};

struct Line {
  std::vector<Run> runs;
  double width = 0;
  double height = 0;
  double baseline = 0;  // from the line's top
};

// The lines of a laid-out text; the parts a page split makes share them, so that a long
// paragraph over many pages is split in time that grows with its length only.
class LaidText : public Laid {
public:
  // to_ is set from all_, which works because all_ is declared first; swapping the two members
  // would read all_ before it is set.
  LaidText(Size size, std::vector<Line> lines, std::shared_ptr<const std::vector<ResolvedStyle>> styles,
           TextAlign align)
      : Laid(size), all_(std::make_shared<const std::vector<Line>>(std::move(lines))), from_(0),
        to_(all_->size()), styles_(std::move(styles)), align_(align) {}

  void paint(PdfCanvas& canvas, QPointF origin) const override {
    double y = origin.y();
    for (const Line& line : lines()) {
      double x = origin.x();
      // The free space is what the line leaves of the text's width: a line of 60 in a width of 100
      // starts at 20 when centred and at 40 when right-aligned.
      if (align_ == TextAlign::center) x += (size().width - line.width) / 2;
      else if (align_ == TextAlign::right) x += size().width - line.width;
      for (const Run& run : line.runs) {
        const ResolvedStyle& s = (*styles_)[size_t(run.style)];
        canvas.drawEncodedText(run.bytes, s.font, s.size, QPointF(x + run.x, y + line.baseline), s.color);
      }
      y += line.height;
    }
  }

  // Cuts between lines only. Lines of 12 at a height of 30 give two to the first part, since a
  // third would reach 36. When not even the first line fits there is no first part, and the caller
  // has to try again with more height.
  std::pair<LaidPtr, LaidPtr> split(double height) const override {
    if (size().height <= height + kEpsilon) return {shared_from_this(), nullptr};
    double y = 0;
    size_t k = from_;
    while (k < to_ && y + (*all_)[k].height <= height + kEpsilon) y += (*all_)[k++].height;
    if (k == from_) return {nullptr, shared_from_this()};
    return {part(from_, k, y), part(k, to_, size().height - y)};
  }

  // A view into all_, valid only as long as this object or another part that shares the vector
  // lives.
  std::span<const Line> lines() const { return std::span<const Line>(all_->data() + from_, to_ - from_); }

private:
  LaidText(Size size, std::shared_ptr<const std::vector<Line>> all, size_t from, size_t to,
           std::shared_ptr<const std::vector<ResolvedStyle>> styles, TextAlign align)
      : Laid(size), all_(std::move(all)), from_(from), to_(to), styles_(std::move(styles)), align_(align) {}

  LaidPtr part(size_t from, size_t to, double height) const {
    // Plain new is used because make_shared cannot reach the private constructor.
    return std::shared_ptr<LaidText>(
        new LaidText(Size{size().width, std::max(0.0, height)}, all_, from, to, styles_, align_));
  }

  std::shared_ptr<const std::vector<Line>> all_;
  size_t from_;
  size_t to_;
  std::shared_ptr<const std::vector<ResolvedStyle>> styles_;
  TextAlign align_;
};

// Turns spans into lines in three steps: it resolves each span's style, encodes the text into
// paragraphs of glyphs, and wraps each paragraph with breakParagraph. A paragraph can run through
// several spans, so a word may change style midway without being broken there.
class RichTextElement : public Element {
public:
  RichTextElement(std::vector<TextSpan> spans, TextAlign align) : spans_(std::move(spans)), align_(align) {}

  // The height limit is ignored, so the result may be taller than the caller has room for; split
  // deals with that.
  LaidPtr layout(const LayoutContext& context, double maxWidth, double) const override {
    const PdfTheme& theme = context.theme;
    auto styles = std::make_shared<std::vector<ResolvedStyle>>();
    // Paragraphs of styled bytes, split at line breaks.
    std::vector<std::vector<Glyph>> paragraphs(1);
    // The style for a line without glyphs, which has no run to take its height from. -1 means that
    // no span has been seen yet.
    std::vector<int> paragraphStyle(1, -1);
    for (const TextSpan& span : spans_) {
      ResolvedStyle s{span.style.bold ? theme.bold : theme.regular,
                      span.style.size > 0 ? span.style.size : theme.fontSize,
                      span.style.color.isValid() ? span.style.color : theme.color};
      // An infinite size passes the test above and would spoil all widths and heights computed
      // from it.
      if (!std::isfinite(s.size)) s.size = theme.fontSize;
      const int index = int(styles->size());
      styles->push_back(s);
      QString t = span.text;
      // The pair goes first; replacing single carriage returns first would turn each pair into two
      // line breaks.
      t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
      t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
      const QStringList pieces = t.split(QLatin1Char('\n'));
      for (qsizetype i = 0; i < pieces.size(); ++i) {
        // The first piece continues the paragraph that the previous span left open, and each later
        // piece starts a new one. A span "a", line break, "b" followed by a span "c" gives the
        // paragraphs "a" and "bc".
        if (i > 0) {
          paragraphs.emplace_back();
          paragraphStyle.push_back(index);
        }
        if (paragraphStyle.back() < 0) paragraphStyle.back() = index;
        for (char b : encodeWinAnsi(pieces[i])) paragraphs.back().push_back({b, index});
      }
    }
    // Without spans there is still one empty paragraph, and it needs a style to get its height
    // from.
    if (styles->empty()) {
      styles->push_back({theme.regular, theme.fontSize, theme.color});
    }
    for (int& s : paragraphStyle)
      if (s < 0) s = 0;

    const double width = bounded(maxWidth) ? std::max(0.0, maxWidth) : kUnbounded;
    std::vector<Line> lines;
    for (size_t p = 0; p < paragraphs.size(); ++p)
      breakParagraph(paragraphs[p], paragraphStyle[p], *styles, theme, width, lines);

    double w = 0;
    double h = 0;
    for (const Line& l : lines) {
      w = std::max(w, l.width);
      h += l.height;
    }
    // A bounded width is taken in full, even by short text, so that centring and right alignment
    // have room to work in. Otherwise the widest line sets the width.
    return std::make_shared<LaidText>(Size{bounded(width) ? width : w, h}, std::move(lines), styles, align_);
  }

private:
  static double glyphAdvance(const Glyph& g, const std::vector<ResolvedStyle>& styles) {
    const ResolvedStyle& s = styles[size_t(g.style)];
    return glyphWidth(s.font, static_cast<unsigned char>(g.byte)) * s.size / 1000.0;
  }

  // Closes one line: it groups the glyphs into runs and works out the height. Mixed styles share
  // one baseline, placed by the greatest ascent and descent on the line.
  static void finishLine(const std::vector<Glyph>& glyphs, int fallbackStyle,
                         const std::vector<ResolvedStyle>& styles, const PdfTheme& theme,
                         std::vector<Line>& out) {
    Line line;
    double x = 0;
    double maxSize = 0;
    double ascent = 0;
    double descent = 0;
    for (const Glyph& g : glyphs) {
      if (line.runs.empty() || line.runs.back().style != g.style) line.runs.push_back({{}, g.style, x});
      line.runs.back().bytes += g.byte;
      x += glyphAdvance(g, styles);
    }
    for (const Run& r : line.runs) {
      const ResolvedStyle& s = styles[size_t(r.style)];
      maxSize = std::max(maxSize, s.size);
      ascent = std::max(ascent, fontAscent(s.font) * s.size / 1000.0);
      // fontDescent is negative, so the sign is turned to get a depth.
      descent = std::max(descent, -fontDescent(s.font) * s.size / 1000.0);
    }
    if (line.runs.empty()) {
      const ResolvedStyle& s = styles[size_t(fallbackStyle)];
      maxSize = s.size;
      ascent = fontAscent(s.font) * s.size / 1000.0;
      descent = -fontDescent(s.font) * s.size / 1000.0;
    }
    line.width = x;
    // Line spacing scales the largest font size, but a line is never squeezed below its ascent
    // plus descent.
    line.height = std::max(maxSize * theme.lineSpacing, ascent + descent);
    // Spare height goes half above and half below the text. Helvetica at size 10 has ascent 7.18
    // and descent 2.07; with a spacing of 1.2 the line is 12 high, 2.75 is spare, and the baseline
    // lies at 1.375 + 7.18 = 8.555.
    line.baseline = (line.height - ascent - descent) / 2 + ascent;
    out.push_back(std::move(line));
  }

  // Greedy word wrapping of one paragraph.
  static void breakParagraph(const std::vector<Glyph>& glyphs, int paragraphStyle,
                             const std::vector<ResolvedStyle>& styles, const PdfTheme& theme, double width,
                             std::vector<Line>& out) {
    // Each round of the loop takes some spaces and the word after them. With glyphs 10 wide and a
    // width of 50, "ab cdefgh" gives "ab", "cdefg" and "h": the long word first moves to a line of
    // its own and is cut only there.
    std::vector<Glyph> line;
    double lineWidth = 0;
    bool wrapped = false;  // the line continues a wrapped paragraph
    size_t i = 0;
    const size_t n = glyphs.size();
    auto emitLine = [&] {
      finishLine(line, paragraphStyle, styles, theme, out);
      line.clear();
      lineWidth = 0;
      wrapped = true;
    };
    while (i < n) {
      // Spaces before the next word.
      size_t j = i;
      double spaces = 0;
      while (j < n && glyphs[j].byte == ' ') spaces += glyphAdvance(glyphs[j++], styles);
      size_t k = j;
      double word = 0;
      while (k < n && glyphs[k].byte != ' ') word += glyphAdvance(glyphs[k++], styles);
      if (k == j) break;  // only spaces remain: trailing spaces are dropped
      const bool lineEmpty = line.empty();
      // Spaces that open the paragraph are kept as an indent; a line begun by a wrap gets none.
      const double leading = (lineEmpty && wrapped) ? 0 : spaces;
      // An empty line takes a word however wide it is, since moving it to yet another line would
      // gain nothing and never end.
      if (lineEmpty || lineWidth + leading + word <= width + kEpsilon) {
        if (!(lineEmpty && wrapped)) line.insert(line.end(), glyphs.begin() + long(i), glyphs.begin() + long(j));
        lineWidth += leading;
        // A word longer than a whole line is broken between characters.
        for (size_t g = j; g < k; ++g) {
          const double adv = glyphAdvance(glyphs[g], styles);
          // A line must hold something before it can be closed, so the loop moves on even at a
          // width of 0.
          if (lineWidth + adv > width + kEpsilon && !line.empty() && lineWidth > 0) emitLine();
          line.push_back(glyphs[g]);
          lineWidth += adv;
        }
        i = k;
      } else {
        emitLine();
        i = j;  // the word starts the next line; its spaces are dropped
      }
    }
    // A paragraph that is empty or holds only spaces never sets wrapped, and still yields one
    // blank line.
    if (!line.empty() || !wrapped) finishLine(line, paragraphStyle, styles, theme, out);
  }

  std::vector<TextSpan> spans_;
  TextAlign align_;
};

// ---------------------------------------------------------------------------------
// Images, stacks, fitting and opacity

class LaidImage : public Laid {
public:
  LaidImage(Size size, PdfImage image) : Laid(size), image_(image) {}
  void paint(PdfCanvas& canvas, QPointF origin) const override {
    canvas.drawImage(image_, QRectF(origin, QSizeF(size().width, size().height)));
  }

private:
  PdfImage image_;
};

// With both limits the image is stretched to fill them. With one, the other side follows from the
// pixel ratio: 400 by 200 pixels in a width of 100 become 50 high. With none, a pixel takes one
// point.
class ImageElement : public Element {
public:
  explicit ImageElement(PdfImage image) : image_(image) {}
  LaidPtr layout(const LayoutContext&, double maxWidth, double maxHeight) const override {
    // The lower bound of 1 keeps the ratios below from dividing by zero.
    const double pw = std::max(1, image_.pixelWidth);
    const double ph = std::max(1, image_.pixelHeight);
    double w;
    double h;
    if (bounded(maxWidth) && bounded(maxHeight)) {
      w = maxWidth;
      h = maxHeight;
    } else if (bounded(maxWidth)) {
      w = maxWidth;
      h = w * ph / pw;
    } else if (bounded(maxHeight)) {
      h = maxHeight;
      w = h * pw / ph;
    } else {
      w = pw;
      h = ph;
    }
    return std::make_shared<LaidImage>(Size{nonNegative(w), nonNegative(h)}, image_);
  }

private:
  PdfImage image_;
};

// Carries a rectangle for StackElement, which alone looks at it. Anywhere else the child is laid
// out as if this wrapper were not there.
class PositionedElement : public Element {
public:
  PositionedElement(std::optional<QRectF> rect, ElementPtr child) : rect_(rect), child_(std::move(child)) {}
  LaidPtr layout(const LayoutContext& context, double maxWidth, double maxHeight) const override {
    return child_->layout(context, maxWidth, maxHeight);
  }
  const std::optional<QRectF>& rect() const { return rect_; }
  const ElementPtr& child() const { return child_; }

private:
  std::optional<QRectF> rect_;  // none: fill the stack
  ElementPtr child_;
};

class LaidStack : public Laid {
public:
  LaidStack(Size size, std::vector<std::pair<LaidPtr, QPointF>> children, bool clip)
      : Laid(size), children_(std::move(children)), clip_(clip) {}
  void paint(PdfCanvas& canvas, QPointF origin) const override {
    // A clip lasts until the graphics state is restored, so save and restore must stay paired, or
    // it would cut off whatever is painted next.
    if (clip_) {
      canvas.save();
      canvas.clipRect(QRectF(origin, QSizeF(size().width, size().height)));
    }
    // Painted in list order, so later children cover earlier ones.
    for (const auto& [child, at] : children_) child->paint(canvas, origin + at);
    if (clip_) canvas.restore();
  }

private:
  std::vector<std::pair<LaidPtr, QPointF>> children_;
  bool clip_;
};

// Takes the size it is given; only a side without a limit is measured from the children. A
// rectangle counts by its right and bottom edges, so one at x 10 that is 50 wide asks for a width
// of 60. Positioned children without a rectangle do not count, as they take their size from the
// stack.
class StackElement : public Element {
public:
  StackElement(std::vector<ElementPtr> children, bool clip) : children_(std::move(children)), clip_(clip) {}
  LaidPtr layout(const LayoutContext& context, double maxWidth, double maxHeight) const override {
    double w = bounded(maxWidth) ? maxWidth : 0;
    double h = bounded(maxHeight) ? maxHeight : 0;
    if (!bounded(maxWidth) || !bounded(maxHeight)) {
      for (const ElementPtr& c : children_) {
        const auto* p = dynamic_cast<const PositionedElement*>(c.get());
        Size s;
        if (p && p->rect()) {
          s = {p->rect()->right(), p->rect()->bottom()};
        } else if (!p) {
          // Such a child is laid out twice: here to learn its size, and below with the final size
          // of the stack.
          s = c->layout(context, maxWidth, maxHeight)->size();
        }
        if (!bounded(maxWidth)) w = std::max(w, s.width);
        if (!bounded(maxHeight)) h = std::max(h, s.height);
      }
    }
    std::vector<std::pair<LaidPtr, QPointF>> laid;
    for (const ElementPtr& c : children_) {
      const auto* p = dynamic_cast<const PositionedElement*>(c.get());
      if (p && p->rect()) {
        const QRectF r = *p->rect();
        laid.emplace_back(p->child()->layout(context, nonNegative(r.width()), nonNegative(r.height())),
                          r.topLeft());
      } else {
        // Without a rectangle the child is offered the whole stack and starts at its top left
        // corner.
        laid.emplace_back((p ? p->child() : c)->layout(context, w, h), QPointF());
      }
    }
    return std::make_shared<LaidStack>(Size{nonNegative(w), nonNegative(h)}, std::move(laid), clip_);
  }

private:
  std::vector<ElementPtr> children_;
  bool clip_;
};

class LaidFitted : public Laid {
public:
  LaidFitted(Size size, LaidPtr child) : Laid(size), child_(std::move(child)) {}
  void paint(PdfCanvas& canvas, QPointF origin) const override {
    const Size natural = child_->size();
    // The natural size is a divisor below, so an empty child must leave early.
    if (natural.width <= 0 || natural.height <= 0 || size().width <= 0 || size().height <= 0) return;
    canvas.save();
    // Moving first keeps the origin out of the scaling; the child then paints from (0, 0) in its
    // own units.
    canvas.translate(origin.x(), origin.y());
    canvas.scale(size().width / natural.width, size().height / natural.height);
    child_->paint(canvas, QPointF());
    canvas.restore();
  }

private:
  LaidPtr child_;
};

// Lays out the child without limits and then scales each axis on its own, so the proportions
// change when the box has another shape: 200 by 100 in a box of 100 by 100 is scaled by 0.5 and 1.
// A side without a limit keeps its natural length.
class FittedElement : public Element {
public:
  explicit FittedElement(ElementPtr child) : child_(std::move(child)) {}
  LaidPtr layout(const LayoutContext& context, double maxWidth, double maxHeight) const override {
    LaidPtr natural = child_->layout(context, kUnbounded, kUnbounded);
    const Size s = natural->size();
    const Size box{bounded(maxWidth) ? nonNegative(maxWidth) : s.width,
                   bounded(maxHeight) ? nonNegative(maxHeight) : s.height};
    return std::make_shared<LaidFitted>(box, std::move(natural));
  }

private:
  ElementPtr child_;
};

class LaidOpacity : public Laid {
public:
  LaidOpacity(double alpha, LaidPtr child) : Laid(child->size()), alpha_(alpha), child_(std::move(child)) {}
  void paint(PdfCanvas& canvas, QPointF origin) const override {
    canvas.save();
    canvas.multiplyOpacity(alpha_);
    child_->paint(canvas, origin);
    canvas.restore();
  }
  // Both parts are wrapped again, so that what moves to the next page keeps the opacity. When the
  // child comes back uncut, this same object is returned for it.
  std::pair<LaidPtr, LaidPtr> split(double height) const override {
    auto [head, tail] = child_->split(height);
    return {wrap(head), wrap(tail)};
  }

private:
  LaidPtr wrap(const LaidPtr& part) const {
    if (!part) return nullptr;
    if (part == child_) return shared_from_this();
    return std::make_shared<LaidOpacity>(alpha_, part);
  }
  double alpha_;
  LaidPtr child_;
};

class OpacityElement : public Element {
public:
  OpacityElement(double alpha, ElementPtr child) : alpha_(alpha), child_(std::move(child)) {}
  LaidPtr layout(const LayoutContext& context, double maxWidth, double maxHeight) const override {
    return std::make_shared<LaidOpacity>(alpha_, child_->layout(context, maxWidth, maxHeight));
  }

private:
  double alpha_;
  ElementPtr child_;
};

// ---------------------------------------------------------------------------------
// Columns, padding, gaps and page breaks

class LaidColumn : public Laid {
public:
  LaidColumn(double width, std::vector<LaidPtr> children, double spacing)
      : Laid(Size{width, totalHeight(children, spacing)}), children_(std::move(children)), spacing_(spacing) {}

  // Static because it runs before the members exist, to give the base class its size. Spacing goes
  // between children only: three of 20 with a spacing of 5 take 70.
  static double totalHeight(const std::vector<LaidPtr>& children, double spacing) {
    double h = 0;
    for (size_t i = 0; i < children.size(); ++i) h += children[i]->size().height + (i ? spacing : 0);
    return h;
  }

  void paint(PdfCanvas& canvas, QPointF origin) const override {
    double y = 0;
    for (const LaidPtr& c : children_) {
      c->paint(canvas, origin + QPointF(0, y));
      y += c->size().height + spacing_;
    }
  }

  // Cuts through at most one child: those before it go whole to the first part, those after it to
  // the second. With two children of 40, a spacing of 10 and a height of 70, the second starts at
  // 50 and is asked to split at 20. The spacing at the cut is not carried over.
  std::pair<LaidPtr, LaidPtr> split(double height) const override {
    if (size().height <= height + kEpsilon) return {shared_from_this(), nullptr};
    std::vector<LaidPtr> head;
    std::vector<LaidPtr> tail;
    double y = 0;
    size_t i = 0;
    for (; i < children_.size(); ++i) {
      const double top = y + (i ? spacing_ : 0);
      const double h = children_[i]->size().height;
      if (top + h <= height + kEpsilon) {
        head.push_back(children_[i]);
        y = top + h;
        continue;
      }
      auto [part, rest] = children_[i]->split(std::max(0.0, height - top));
      if (part) head.push_back(part);
      if (rest) tail.push_back(rest);
      ++i;
      break;
    }
    for (; i < children_.size(); ++i) tail.push_back(children_[i]);
    // Nothing could be placed, so the whole column moves on unchanged, including a gap at its
    // start that was dropped above.
    if (head.empty()) return {nullptr, shared_from_this()};
    LaidPtr headPart = std::make_shared<LaidColumn>(size().width, std::move(head), spacing_);
    // Happens when the cut falls in a gap at the end, whose remainder is dropped.
    if (tail.empty()) return {headPart, nullptr};
    return {headPart, std::make_shared<LaidColumn>(size().width, std::move(tail), spacing_)};
  }

private:
  std::vector<LaidPtr> children_;
  double spacing_;
};

class ColumnElement : public Element {
public:
  ColumnElement(std::vector<ElementPtr> children, double spacing)
      : children_(std::move(children)), spacing_(nonNegative(spacing)) {}
  LaidPtr layout(const LayoutContext& context, double maxWidth, double) const override {
    std::vector<LaidPtr> laid;
    double w = 0;
    for (const ElementPtr& c : children_) {
      // Children get no height limit, so a column can grow taller than a page and is cut later by
      // split.
      LaidPtr l = c->layout(context, maxWidth, kUnbounded);
      // Page breaks work only as direct items of addFlow. Here they are left out, so that they do
      // not add spacing either.
      if (l->isPageBreak()) continue;
      w = std::max(w, l->size().width);
      laid.push_back(std::move(l));
    }
    return std::make_shared<LaidColumn>(bounded(maxWidth) ? maxWidth : w, std::move(laid), spacing_);
  }

private:
  std::vector<ElementPtr> children_;
  double spacing_;
};

class LaidPadding : public Laid {
public:
  LaidPadding(EdgeInsets insets, LaidPtr child)
      : Laid(Size{child->size().width + insets.horizontal(), child->size().height + insets.vertical()}),
        insets_(insets), child_(std::move(child)) {}
  void paint(PdfCanvas& canvas, QPointF origin) const override {
    child_->paint(canvas, origin + QPointF(insets_.left, insets_.top));
  }
  // Both parts get the full insets, top and bottom. With 10 above and 10 below a child of 100, and
  // a height of 70, a child that can be cut at 50 gives two parts of 70 each.
  std::pair<LaidPtr, LaidPtr> split(double height) const override {
    if (size().height <= height + kEpsilon) return {shared_from_this(), nullptr};
    const double inner = height - insets_.vertical();
    if (inner < 0) return {nullptr, shared_from_this()};
    auto [head, tail] = child_->split(inner);
    if (!head) return {nullptr, shared_from_this()};
    return {std::make_shared<LaidPadding>(insets_, head),
            tail ? std::make_shared<LaidPadding>(insets_, tail) : nullptr};
  }

private:
  EdgeInsets insets_;
  LaidPtr child_;
};

class PaddingElement : public Element {
public:
  PaddingElement(EdgeInsets insets, ElementPtr child) : insets_(insets), child_(std::move(child)) {
    insets_ = {nonNegative(insets.left), nonNegative(insets.top), nonNegative(insets.right),
               nonNegative(insets.bottom)};
  }
  LaidPtr layout(const LayoutContext& context, double maxWidth, double maxHeight) const override {
    // Insets wider than the space leave the child a width of 0, not a negative one; the padded
    // result is then wider than the limit.
    const double w = bounded(maxWidth) ? std::max(0.0, maxWidth - insets_.horizontal()) : kUnbounded;
    const double h = bounded(maxHeight) ? std::max(0.0, maxHeight - insets_.vertical()) : kUnbounded;
    return std::make_shared<LaidPadding>(insets_, child_->layout(context, w, h));
  }

private:
  EdgeInsets insets_;
  ElementPtr child_;
};

class LaidGap : public Laid {
public:
  explicit LaidGap(Size size) : Laid(size) {}
  void paint(PdfCanvas&, QPointF) const override {}
  // Space that does not fit is not carried on: a gap of 30 with 10 left becomes 10, and the next
  // page starts without the other 20. With no room left both parts are null and the gap vanishes.
  std::pair<LaidPtr, LaidPtr> split(double height) const override {
    if (size().height <= height + kEpsilon) return {shared_from_this(), nullptr};
    if (height <= kEpsilon) return {nullptr, nullptr};
    return {std::make_shared<LaidGap>(Size{size().width, height}), nullptr};
  }
};

class GapElement : public Element {
public:
  explicit GapElement(double height) : height_(nonNegative(height)) {}
  LaidPtr layout(const LayoutContext&, double maxWidth, double) const override {
    return std::make_shared<LaidGap>(Size{bounded(maxWidth) ? maxWidth : 0, height_});
  }

private:
  double height_;
};

// Has no size and paints nothing; addFlow recognises it by isPageBreak.
class LaidPageBreak : public Laid {
public:
  LaidPageBreak() : Laid(Size{}) {}
  void paint(PdfCanvas&, QPointF) const override {}
  bool isPageBreak() const override { return true; }
};

class PageBreakElement : public Element {
public:
  LaidPtr layout(const LayoutContext&, double, double) const override {
    return std::make_shared<LaidPageBreak>();
  }
};

// ---------------------------------------------------------------------------------
// Tables

struct TableRow {
  std::vector<LaidPtr> cells;
  double height = 0;
};

class LaidTable : public Laid {
public:
  LaidTable(std::vector<double> widths, std::optional<TableRow> header, std::vector<TableRow> body,
            std::shared_ptr<const TableStyle> style)
      : LaidTable(std::move(widths), std::move(header),
                  std::make_shared<const std::vector<TableRow>>(std::move(body)), 0, std::nullopt,
                  std::move(style)) {}

  // Called while the base class is built, before the constructor moves the widths, header and rows
  // into the members.
  static Size measure(const std::vector<double>& widths, const std::optional<TableRow>& header,
                      std::span<const TableRow> body) {
    double w = 0;
    for (double c : widths) w += c;
    double h = header ? header->height : 0;
    for (const TableRow& r : body) h += r.height;
    return {w, h};
  }

  void paint(PdfCanvas& canvas, QPointF origin) const override {
    // Starts with the top edge and gains the lower edge of each row. The borders are drawn after
    // the loop, so they lie over the cells.
    std::vector<double> boundaries{0};
    double y = 0;
    if (header_) {
      paintRow(canvas, origin, *header_, y);
      y += header_->height;
      boundaries.push_back(y);
    }
    for (const TableRow& r : rows()) {
      paintRow(canvas, origin, r, y);
      y += r.height;
      boundaries.push_back(y);
    }
    const TableStyle& s = *style_;
    if (s.borderWidth <= 0) return;
    const double w = size().width;
    const double h = size().height;
    for (double b : boundaries)
      canvas.drawLine(origin + QPointF(0, b), origin + QPointF(w, b), s.borderColor, s.borderWidth);
    double x = 0;
    canvas.drawLine(origin, origin + QPointF(0, h), s.borderColor, s.borderWidth);
    for (double cw : widths_) {
      x += cw;
      canvas.drawLine(origin + QPointF(x, 0), origin + QPointF(x, h), s.borderColor, s.borderWidth);
    }
  }

  // Cuts between rows and never inside one, so a row taller than a page makes addFlow throw. With
  // a header of 20, rows of 30 and a height of 90, two rows stay, since a third would reach 110.
  std::pair<LaidPtr, LaidPtr> split(double height) const override {
    if (size().height <= height + kEpsilon) return {shared_from_this(), nullptr};
    double y = header_ ? header_->height : 0;
    size_t k = from_;
    while (k < to_ && y + (*body_)[k].height <= height + kEpsilon) y += (*body_)[k++].height;
    // A header with no body row below it is not a valid first part; this keeps it from standing
    // alone at the foot of a page.
    if (k == from_) return {nullptr, shared_from_this()};
    // A header that is not repeated is missing from the second part, so later cuts of that part
    // have none to repeat either.
    std::optional<TableRow> repeated = style_->repeatHeader ? header_ : std::nullopt;
    return {std::shared_ptr<LaidTable>(new LaidTable(widths_, header_, body_, from_, k, style_)),
            std::shared_ptr<LaidTable>(new LaidTable(widths_, std::move(repeated), body_, k, to_, style_))};
  }

private:
  void paintRow(PdfCanvas& canvas, QPointF origin, const TableRow& row, double y) const {
    const TableStyle& s = *style_;
    double x = 0;
    for (size_t c = 0; c < row.cells.size(); ++c) {
      const LaidPtr& cell = row.cells[c];
      // Cells shorter than the tallest one leave free space: in a row of 40 with a padding of 4, a
      // cell of 12 leaves 20, and middle alignment moves it down by 10.
      const double free = row.height - 2 * s.cellPadding - cell->size().height;
      double dy = 0;
      if (s.cellVerticalAlign == VerticalAlign::middle) dy = free / 2;
      else if (s.cellVerticalAlign == VerticalAlign::bottom) dy = free;
      cell->paint(canvas, origin + QPointF(x + s.cellPadding, y + s.cellPadding + std::max(0.0, dy)));
      x += widths_[c];
    }
  }

  // The rows from..to of body, which the parts a page split makes share.
  LaidTable(std::vector<double> widths, std::optional<TableRow> header,
            std::shared_ptr<const std::vector<TableRow>> body, size_t from, std::optional<size_t> to,
            std::shared_ptr<const TableStyle> style)
      : Laid(measure(widths, header,
                     std::span<const TableRow>(body->data() + from, to.value_or(body->size()) - from))),
        widths_(std::move(widths)), header_(std::move(header)), body_(std::move(body)), from_(from),
        to_(to.value_or(body_->size())), style_(std::move(style)) {}

  std::span<const TableRow> rows() const { return std::span<const TableRow>(body_->data() + from_, to_ - from_); }

  std::vector<double> widths_;
  std::optional<TableRow> header_;
  std::shared_ptr<const std::vector<TableRow>> body_;
  size_t from_;
  size_t to_;
  std::shared_ptr<const TableStyle> style_;
};

class TableElement : public Element {
public:
  TableElement(std::vector<QStringList> rows, TableStyle style) : rows_(std::move(rows)), style_(style) {
    style_.cellPadding = nonNegative(style_.cellPadding);
    style_.borderWidth = nonNegative(style_.borderWidth);
    // The negated comparison also catches NaN, which compares false with everything.
    if (!(style_.fontSize > 0) || !std::isfinite(style_.fontSize)) style_.fontSize = 10;
  }

  // Measures all cells, shares out the width, and only then lays out the cells as wrapped text.
  // The order matters, because the row heights depend on the final column widths.
  LaidPtr layout(const LayoutContext& context, double maxWidth, double) const override {
    qsizetype columns = 0;
    // Rows may differ in length; the longest sets the number of columns.
    for (const QStringList& r : rows_) columns = std::max(columns, r.size());
    if (rows_.empty() || columns == 0) return std::make_shared<LaidGap>(Size{0, 0});
    const PdfTheme& theme = context.theme;
    const double pad = style_.cellPadding;
    const QColor color = style_.textColor.isValid() ? style_.textColor : theme.color;
    auto isHeader = [&](size_t r) { return style_.headerRow && r == 0; };
    // Must pick the same font as the rich text layout does for the cell further down, or the
    // measured widths would not match the text drawn.
    auto fontOf = [&](size_t r) { return isHeader(r) && style_.headerBold ? theme.bold : theme.regular; };

    // Natural (unwrapped) and smallest (longest word) widths of every column.
    std::vector<double> natural(size_t(columns), 2 * pad);
    std::vector<double> least(size_t(columns), 2 * pad);
    for (size_t r = 0; r < rows_.size(); ++r) {
      for (qsizetype c = 0; c < rows_[r].size(); ++c) {
        QString t = rows_[r][c];
        t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        double lineMax = 0;
        double wordMax = 0;
        for (const QString& line : t.split(QLatin1Char('\n'))) {
          lineMax = std::max(lineMax, textWidth(fontOf(r), line, style_.fontSize));
          for (const QString& word : line.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            wordMax = std::max(wordMax, textWidth(fontOf(r), word, style_.fontSize));
        }
        natural[size_t(c)] = std::max(natural[size_t(c)], lineMax + 2 * pad);
        least[size_t(c)] = std::max(least[size_t(c)], wordMax + 2 * pad);
      }
    }
    const std::vector<double> widths = shareColumnWidths(natural, least, maxWidth);

    auto laidRow = [&](size_t r) {
      TableRow row;
      double h = 0;
      for (qsizetype c = 0; c < columns; ++c) {
        // Short rows are filled up with empty cells, so that each row has one cell per column.
        const QString t = c < rows_[r].size() ? rows_[r][c] : QString();
        const TextAlign align = isHeader(r) ? style_.headerAlign : style_.cellAlign;
        TextStyle ts{isHeader(r) && style_.headerBold, style_.fontSize, color};
        // Takes off the padding that was added when measuring. A column at its natural width thus
        // just holds its longest line, with kEpsilon absorbing the rounding.
        LaidPtr cell = RichTextElement({TextSpan{t, ts}}, align)
                           .layout(context, std::max(0.0, widths[size_t(c)] - 2 * pad), kUnbounded);
        h = std::max(h, cell->size().height);
        row.cells.push_back(std::move(cell));
      }
      row.height = h + 2 * pad;
      return row;
    };
    std::optional<TableRow> header;
    std::vector<TableRow> body;
    for (size_t r = 0; r < rows_.size(); ++r) {
      if (isHeader(r)) header = laidRow(r);
      else body.push_back(laidRow(r));
    }
    return std::make_shared<LaidTable>(widths, std::move(header), std::move(body),
                                       std::make_shared<const TableStyle>(style_));
  }

private:
  std::vector<QStringList> rows_;
  TableStyle style_;
};

}  // namespace

// Columns fill the width: in proportion to their natural widths when all fit,
// else each gets at least its longest word and the rest goes by how much more
// it would take.
std::vector<double> shareColumnWidths(const std::vector<double>& natural, const std::vector<double>& least,
                                      double width) {
  if (least.size() != natural.size()) throw ArgumentError(QStringLiteral("Column lists differ in length"));
  const size_t n = natural.size();
  double sumNatural = 0;
  double sumLeast = 0;
  for (size_t i = 0; i < n; ++i) {
    sumNatural += natural[i];
    sumLeast += least[i];
  }
  if (!bounded(width)) return natural;
  width = std::max(0.0, width);
  // Equal shares, returned as they are when the columns ask for no space at all.
  std::vector<double> out(n, n ? width / double(n) : 0);
  if (sumNatural <= kEpsilon) return out;
  if (sumNatural <= width + kEpsilon) {
    // Natural widths of 30 and 70 in a width of 200 become 60 and 140.
    for (size_t i = 0; i < n; ++i) out[i] = natural[i] * width / sumNatural;
    return out;
  }
  if (sumLeast >= width - kEpsilon) {
    // There is no room beyond the longest words, so all columns shrink in step: 60 and 40 in a
    // width of 50 become 30 and 20, and breakParagraph then cuts words that are too long.
    for (size_t i = 0; i < n; ++i) out[i] = least[i] * width / sumLeast;
    return out;
  }
  const double extra = width - sumLeast;
  // Greater than zero here, because the natural widths exceed the available width and the least
  // widths fall short of it.
  const double wants = sumNatural - sumLeast;
  // With natural widths 100 and 300, least widths 50 and 50, and a width of 200, extra is 100 and
  // wants is 300, so the columns get about 66.7 and 133.3. No column shrinks below its least width
  // as long as natural is not smaller than least.
  for (size_t i = 0; i < n; ++i) out[i] = least[i] + extra * (natural[i] - least[i]) / wants;
  return out;
}

// ---------------------------------------------------------------------------------
// Factories

ElementPtr richText(std::vector<TextSpan> spans, TextAlign align) {
  return std::make_shared<RichTextElement>(std::move(spans), align);
}

ElementPtr text(const QString& t, TextStyle style, TextAlign align) {
  return richText({TextSpan{t, style}}, align);
}

// The colour is left invalid, which makes the layout use the theme's.
ElementPtr heading(const QString& t, double size) { return text(t, TextStyle{true, size, {}}); }

ElementPtr image(const PdfImage& img) {
  if (!img.isValid()) throw ArgumentError(QStringLiteral("The image is not part of a document"));
  return std::make_shared<ImageElement>(img);
}

ElementPtr stack(std::vector<ElementPtr> children, bool clip) {
  return std::make_shared<StackElement>(std::move(children), clip);
}

ElementPtr positioned(const QRectF& rect, ElementPtr child) {
  return std::make_shared<PositionedElement>(rect, std::move(child));
}

ElementPtr positionedFill(ElementPtr child) {
  return std::make_shared<PositionedElement>(std::nullopt, std::move(child));
}

ElementPtr fitted(ElementPtr child) { return std::make_shared<FittedElement>(std::move(child)); }

ElementPtr opacity(double alpha, ElementPtr child) {
  return std::make_shared<OpacityElement>(alpha, std::move(child));
}

ElementPtr column(std::vector<ElementPtr> children, double spacing) {
  return std::make_shared<ColumnElement>(std::move(children), spacing);
}

ElementPtr padded(EdgeInsets padding, ElementPtr child) {
  return std::make_shared<PaddingElement>(padding, std::move(child));
}

ElementPtr gap(double height) { return std::make_shared<GapElement>(height); }

ElementPtr pageBreak() { return std::make_shared<PageBreakElement>(); }

ElementPtr table(std::vector<QStringList> rows, TableStyle style) {
  return std::make_shared<TableElement>(std::move(rows), style);
}

// Runs the same wrapping as richText, so the lines break where drawn text would. Characters come
// back as encoded, a tab as a space and an unsupported one as "?", and spaces dropped at a wrap
// are missing, so joining the lines need not give back the input.
QStringList wrapLines(const QString& t, StandardFont font, double size, double width) {
  LayoutContext context;
  context.theme.regular = font;
  context.theme.fontSize = size;
  const LaidPtr laid = RichTextElement({TextSpan{t, {}}}, TextAlign::left).layout(context, width, kUnbounded);
  QStringList out;
  // The cast holds because RichTextElement::layout returns a LaidText on every path.
  for (const Line& line : static_cast<const LaidText&>(*laid).lines()) {
    QByteArray bytes;
    for (const Run& r : line.runs) bytes += r.bytes;
    out << decodeWinAnsi(bytes);
  }
  return out;
}

// ---------------------------------------------------------------------------------
// Documents

namespace {

// Called before a page is added, so a bad format leaves the document as it was. Margins may use up
// the whole page, which leaves a content size of 0, but no more than that.
void checkFormat(const PageFormat& f) {
  if (!std::isfinite(f.width) || !std::isfinite(f.height) || f.width <= 0 || f.height <= 0)
    throw ArgumentError(QStringLiteral("Page size must be positive"));
  const EdgeInsets& m = f.margins;
  for (double v : {m.left, m.top, m.right, m.bottom})
    if (!std::isfinite(v) || v < 0) throw ArgumentError(QStringLiteral("Margins must not be negative"));
  if (f.contentWidth() < 0 || f.contentHeight() < 0)
    throw ArgumentError(QStringLiteral("The margins leave no room on the page"));
}

void checkElement(const ElementPtr& e) {
  if (!e) throw ArgumentError(QStringLiteral("No element"));
}

}  // namespace

PdfLayoutDocument::PdfLayoutDocument(PdfTheme theme) : context_{std::move(theme)} {}

// Makes exactly one page. Content that is too tall is split at the bottom margin and only the
// first part is painted. If split yields no first part, the whole content is painted and runs past
// the margin.
void PdfLayoutDocument::addPage(const PageFormat& format, const ElementPtr& content) {
  checkFormat(format);
  checkElement(content);
  LaidPtr laid = content->layout(context_, format.contentWidth(), format.contentHeight());
  if (laid->size().height > format.contentHeight() + kEpsilon) {
    if (LaidPtr head = laid->split(format.contentHeight()).first) laid = head;
  }
  const int page = doc_.addPage(format.width, format.height);
  PdfCanvas canvas(doc_, page);
  laid->paint(canvas, QPointF(format.margins.left, format.margins.top));
}

// Works in two passes: it first assigns all items to pages in memory, and then adds and paints the
// pages. An item that does not fit throws in the first pass, so no half-finished flow gets into
// the document.
void PdfLayoutDocument::addFlow(const PageFormat& format, const std::vector<ElementPtr>& items) {
  checkFormat(format);
  for (const ElementPtr& e : items) checkElement(e);
  const double height = format.contentHeight();
  using Placed = std::vector<std::pair<LaidPtr, double>>;
  std::vector<Placed> pages;
  Placed current;
  double y = 0;
  auto endPage = [&] {
    pages.push_back(std::move(current));
    current.clear();
    // y is the height already used on the current page, and must start again together with the
    // emptied list.
    y = 0;
    if (pages.size() > size_t(kMaxFlowPages)) throw RangeError(QStringLiteral("The content needs too many pages"));
  };
  for (const ElementPtr& item : items) {
    LaidPtr pending = item->layout(context_, format.contentWidth(), kUnbounded);
    if (pending->isPageBreak()) {
      // A break on an empty page is ignored, so leading or repeated breaks make no blank pages.
      if (!current.empty()) endPage();
      continue;
    }
    // Each round places the item, drops it or goes on to a fresh page. With a page height of 100
    // and 70 used, a text of 90 in lines of 10 puts 30 on this page and 60 on the next.
    while (pending) {
      const double remaining = height - y;
      if (pending->size().height <= remaining + kEpsilon) {
        current.emplace_back(pending, y);
        y += pending->size().height;
        break;
      }
      auto [head, tail] = pending->split(std::max(0.0, remaining));
      if (head) {
        current.emplace_back(head, y);
        y += head->size().height;
      } else if (tail && current.empty()) {
        // Thrown only on an empty page: no later page offers more height, so trying again would
        // never end.
        throw RangeError(QStringLiteral("An element does not fit on a page"));
      }
      // Without a remainder the page stays open for the next item, as after a gap that was cut
      // short.
      if (!tail) break;
      endPage();
      pending = tail;
    }
  }
  // An empty list still makes one blank page, while a break after the last item adds none.
  if (!current.empty() || pages.empty()) pages.push_back(std::move(current));

  for (const Placed& placed : pages) {
    const int page = doc_.addPage(format.width, format.height);
    PdfCanvas canvas(doc_, page);
    for (const auto& [laid, top] : placed)
      laid->paint(canvas, QPointF(format.margins.left, format.margins.top + top));
  }
}

}  // namespace zarn::writer
