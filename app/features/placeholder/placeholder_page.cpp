#include "features/placeholder/placeholder_page.h"

#include "core/theme/app_theme.h"
#include "core/theme/ui_changes.h"
#include "core/theme/zarn_colors.h"

#include <QFontMetrics>
#include <QPainter>

namespace zarn {

PlaceholderPage::PlaceholderPage(QString screen, QString path, QString detail, QWidget* parent)
    : QWidget(parent),
      screen_(std::move(screen)),
      path_(std::move(path)),
      detail_(std::move(detail)) {
  connect(uiChanges(), &UiChanges::changed, this, qOverload<>(&QWidget::update));
}

void PlaceholderPage::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::TextAntialiasing);
  const ZarnColors& c = rc(this);
  const QFont titleFont = appFont(26, 700);
  const QFont pathFont = appFont(14, 500);
  const QString title = detail_.isEmpty() ? screen_ : QStringLiteral("%1 · %2").arg(screen_, detail_);
  const int titleH = QFontMetrics(titleFont).height();
  const int pathH = QFontMetrics(pathFont).height();
  const int gap = 8;
  const int top = (height() - titleH - gap - pathH) / 2;
  p.setFont(titleFont);
  p.setPen(c.textPrimary);
  p.drawText(QRect(16, top, width() - 32, titleH), Qt::AlignCenter, title);
  p.setFont(pathFont);
  p.setPen(c.textSecondary);
  p.drawText(QRect(16, top + titleH + gap, width() - 32, pathH), Qt::AlignCenter, path_);
}

}  // namespace zarn
