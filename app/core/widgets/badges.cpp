/*
 * Paints two small labels in the palette's colours and repaints them whenever uiChanges() fires.
 * Colours are looked up with rc(this) at paint time, so neither widget stores any. The PDF badge's
 * drawing is a static function that needs no widget, so other painting code can use it with its
 * own painter and colour.
 */
#include "core/widgets/badges.h"

#include <QPainter>

#include "core/theme/ui_changes.h"
#include "core/theme/zarn_colors.h"
#include "core/widgets/paint_utils.h"
#include "core/widgets/text_style.h"

namespace zarn {

PdfBadge::PdfBadge(int size, QWidget* parent) : QWidget(parent), size_(qMax(1, size)) {
  setFixedSize(size_, size_);
  setAttribute(Qt::WA_TranslucentBackground);
  setAccessibleName(QStringLiteral("PDF"));
  connect(uiChanges(), &UiChanges::changed, this, [this] { update(); });
}

void PdfBadge::paintBadge(QPainter& p, const QRectF& box, const QColor& brand) {
  const double size = qMin(box.width(), box.height());
  // The largest centred square: a 40 by 20 box gives a side of 20, starting 10 from the left.
  const QRectF sq(box.center().x() - size / 2, box.center().y() - size / 2, size, size);
  // The painter may be the caller's, so its pen, brush, font and hints are put back at the end.
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(brand);
  p.drawRoundedRect(sq, 0.25 * size, 0.25 * size);
  QFont f = zarnFont(0.28 * size, 800);
  f.setLetterSpacing(QFont::AbsoluteSpacing, 0.3);
  p.setFont(f);
  p.setPen(Qt::white);
  p.drawText(sq, Qt::AlignCenter, QStringLiteral("PDF"));
  p.restore();
}

void PdfBadge::paintEvent(QPaintEvent*) {
  QPainter p(this);
  paintBadge(p, QRectF(0, 0, size_, size_), rc(this).brand);
}

NewChip::NewChip(const QString& label, QWidget* parent) : QWidget(parent), label_(label) {
  setAttribute(Qt::WA_TranslucentBackground);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  setAccessibleName(label_);
  connect(uiChanges(), &UiChanges::changed, this, [this] {
    // Makes layouts ask for sizeHint() again, as the text's measured size may have changed.
    updateGeometry();
    update();
  });
}

QSize NewChip::sizeHint() const {
  const QFontMetricsF fm(zarnFont(this, 10.5, 700));
  // Rounds up so the label is not clipped: a 20.3 wide text gives 21 + 12 = 33. The font must
  // match the one in paintEvent().
  return QSize(int(std::ceil(fm.horizontalAdvance(label_))) + 12, int(std::ceil(fm.height())) + 4);
}

void NewChip::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const ZarnColors& c = rc(this);
  p.setPen(Qt::NoPen);
  p.setBrush(withOpacity(c.success, 0.14));
  p.drawRoundedRect(QRectF(rect()), 6, 6);
  p.setFont(zarnFont(this, 10.5, 700));
  p.setPen(c.success);
  p.drawText(QRectF(rect()), Qt::AlignCenter, label_);
}

}  // namespace zarn
