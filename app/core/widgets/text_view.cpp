/*
 * Measures and paints text without keeping a layout. linesForWidth() breaks the text for a given
 * width, and both heightForWidth() and paintEvent() use it, so the height asked for matches the
 * lines drawn. Setters that affect the size go through relayout(), while those for colour and
 * alignment only repaint. Font and colour are worked out again at each use.
 */
#include "core/widgets/text_view.h"

#include <QPainter>
#include <QTextLayout>

#include "core/theme/ui_changes.h"
#include "core/theme/zarn_colors.h"
#include "core/widgets/text_style.h"

namespace zarn {

TextView::TextView(const QString& text, double pixelSize, int weight, ColourFn colour,
                   QWidget* parent)
    : QWidget(parent), text_(text), pixelSize_(pixelSize), weight_(weight),
      colour_(std::move(colour)) {
  setAttribute(Qt::WA_TranslucentBackground);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  setAccessibleName(text_);
  connect(uiChanges(), &UiChanges::changed, this, [this] { relayout(); });
}

void TextView::setText(const QString& text) {
  if (text_ == text) return;
  text_ = text;
  setAccessibleName(text_);
  relayout();
}

void TextView::setColour(ColourFn colour) {
  colour_ = std::move(colour);
  update();
}

QColor TextView::currentColour() const {
  // An empty colour function falls back to the primary text colour.
  return colour_ ? colour_(rc(this)) : rc(this).textPrimary;
}

void TextView::setMaxLines(int lines) {
  maxLines_ = qMax(0, lines);
  relayout();
}

void TextView::setWordWrap(bool wrap) {
  wrap_ = wrap;
  QSizePolicy sp = sizePolicy();
  // Keeps the size policy in step with hasHeightForWidth(), which returns the same flag.
  sp.setHeightForWidth(wrap);
  setSizePolicy(sp);
  relayout();
}

void TextView::setAlignment(Qt::Alignment alignment) {
  alignment_ = alignment;
  update();
}

void TextView::setLineHeight(double factor) {
  lineHeight_ = factor;
  relayout();
}

void TextView::setLetterSpacing(double pixels) {
  letterSpacing_ = pixels;
  relayout();
}

void TextView::setPixelSize(double pixelSize, int weight) {
  pixelSize_ = pixelSize;
  weight_ = weight;
  relayout();
}

void TextView::relayout() {
  // Tells the parent layout that the size hints may have changed; the repaint is still needed when
  // the size stays the same.
  updateGeometry();
  update();
}

QFont TextView::font() const {
  QFont f = zarnFont(this, pixelSize_, weight_);
  if (letterSpacing_ != 0) f.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing_);
  return f;
}

double TextView::lineAdvance() const {
  const QFontMetricsF fm(font());
  // pixelSize_ is unscaled, so the text scale is applied here as zarnFont() does for the font: 14
  // pixels at scale 1 and factor 1.5 advance 21.
  if (lineHeight_ > 0) return pixelSize_ * textScaleFor(this) * lineHeight_;
  return fm.height();
}

QStringList TextView::linesForWidth(int width) const {
  const QFont f = font();
  const QFontMetricsF fm(f);
  QStringList lines;
  // A limit of one line overrides word wrap.
  const bool single = !wrap_ || maxLines_ == 1;
  if (single) {
    QString line = text_;
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    // With a width of 0 or less the line is returned whole.
    lines << (width > 0 ? fm.elidedText(line, Qt::ElideRight, width) : line);
    return lines;
  }
  // Each line break starts a new paragraph; the paragraphs wrap one after another.
  const QStringList paragraphs = text_.split(QLatin1Char('\n'));
  QTextOption opt;
  // A word wider than the line is broken inside rather than left to overflow.
  opt.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  for (qsizetype p = 0; p < paragraphs.size(); ++p) {
    if (maxLines_ > 0 && lines.size() >= maxLines_) break;  // only empty paragraphs were left
    const QString& paragraph = paragraphs[p];
    QTextLayout layout(paragraph, f);
    layout.setTextOption(opt);
    layout.beginLayout();
    int made = 0;
    bool cut = false;
    while (true) {
      QTextLine line = layout.createLine();
      if (!line.isValid()) break;
      line.setLineWidth(qMax(1, width));
      ++made;
      // Reached on the last allowed line. With a limit of 2, "a\nb\nc" gives "a" and then "b…",
      // because "c" is still to come.
      if (maxLines_ > 0 && lines.size() == maxLines_ - 1) {
        const bool endsParagraph = line.textStart() + line.textLength() >= paragraph.size();
        // Trimmed so that blank paragraphs at the end do not count as text that was cut off.
        const QString following = paragraphs.mid(p + 1).join(QLatin1Char(' ')).trimmed();
        if (!endsParagraph || !following.isEmpty()) {
          // The last allowed line takes the rest of the text, cut with an ellipsis.
          const QString here = paragraph.mid(line.textStart()).trimmed();
          // When the paragraph ends here its last line may fit by itself, and elidedText() would
          // then add nothing, so the ellipsis is appended by hand. Otherwise the joined remainder
          // is too long and gets elided.
          const QString shown = endsParagraph ? here + QChar(0x2026) : (here + QLatin1Char(' ') + following).trimmed();
          lines << fm.elidedText(shown, Qt::ElideRight, qMax(1, width));
          cut = true;
          break;
        }
      }
      lines << paragraph.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    if (cut) break;
    if (made == 0) lines << QString();  // an empty paragraph still takes its line
  }
  if (lines.isEmpty()) lines << QString();
  return lines;
}

QSize TextView::sizeHint() const {
  const QFontMetricsF fm(font());
  double w = 0;
  for (const QString& part : text_.split(QLatin1Char('\n'))) w = qMax(w, fm.horizontalAdvance(part));
  // Rounded up with a pixel to spare, so the text fits on its lines at its natural width.
  const int width = int(std::ceil(w)) + 1;
  return QSize(width, wrap_ ? heightForWidth(width) : int(std::ceil(lineAdvance())));
}

QSize TextView::minimumSizeHint() const {
  const QFontMetricsF fm(font());
  // Lets a layout squeeze a long text down to about one letter and an ellipsis, while a shorter
  // text asks for no more than its own width.
  return QSize(qMin(sizeHint().width(), int(fm.horizontalAdvance(QStringLiteral("W…")))),
               int(std::ceil(lineAdvance())));
}

int TextView::heightForWidth(int width) const {
  return int(std::ceil(linesForWidth(width).size() * lineAdvance()));
}

void TextView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::TextAntialiasing);
  p.setFont(font());
  p.setPen(currentColour());
  const QStringList lines = linesForWidth(width());
  const double adv = lineAdvance();
  const double total = adv * lines.size();
  double y = 0;
  // Goes negative when the lines are taller than the widget: three lines of 20 in a height of 50
  // start at -5, losing the same amount above and below.
  if (alignment_ & Qt::AlignVCenter) y = (height() - total) / 2;
  else if (alignment_ & Qt::AlignBottom) y = height() - total;
  // Only the horizontal part is passed on, since y already places the block and each line is
  // centred in its own slot.
  const Qt::Alignment h = alignment_ & Qt::AlignHorizontal_Mask;
  for (const QString& line : lines) {
    p.drawText(QRectF(0, y, width(), adv), int(h | Qt::AlignVCenter), line);
    y += adv;
  }
}

}  // namespace zarn
