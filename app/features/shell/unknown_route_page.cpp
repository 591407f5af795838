/*
 * Paints a single error glyph in the middle of the page and repaints it when the UI changes.
 */
#include "features/shell/unknown_route_page.h"

#include "core/theme/ui_changes.h"
#include "core/theme/zarn_colors.h"

#include <QPainter>

namespace zarn {
namespace {

constexpr char16_t kErrorGlyph = 0xe000;  // "error" in the Material icon font

}  // namespace

UnknownRoutePage::UnknownRoutePage(QWidget* parent) : QWidget(parent) {
  setAccessibleName(QString());
  // The colour is read while painting, so a repaint is enough to refresh it.
  connect(uiChanges(), &UiChanges::changed, this, qOverload<>(&QWidget::update));
}

void UnknownRoutePage::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::TextAntialiasing);
  QFont font(QStringLiteral("Material Icons"));
  font.setPixelSize(kIconSize);
  p.setFont(font);
  p.setPen(rc(this).error);
  const QRect box(QPoint(0, 0), QSize(kIconSize, kIconSize));
  // On a 400 by 300 page the box moves by (176, 126).
  p.drawText(box.translated(rect().center() - box.center()), Qt::AlignCenter,
             QString(QChar(kErrorGlyph)));
}

}  // namespace zarn
