/*
 * Paints a title line and a route path in the middle of the page and shows a back arrow only while
 * the router can pop. Becoming visible runs updateBack(), which also subscribes to the router so
 * that later location changes recheck the arrow. Theme and language changes arrive through
 * uiChanges(), which refreshes the tooltip and repaints.
 */
#include "features/placeholder/placeholder_page.h"

#include "core/theme/app_theme.h"
#include "core/theme/ui_changes.h"
#include "core/theme/zarn_colors.h"
#include "core/router/router.h"
#include "core/widgets/material_icons.h"
#include "core/widgets/round_icon_button.h"
#include "l10n/app_localizations.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTimer>

namespace zarn {

PlaceholderPage::PlaceholderPage(QString screen, QString path, QString detail, QWidget* parent)
    : QWidget(parent),
      screen_(std::move(screen)),
      path_(std::move(path)),
      detail_(std::move(detail)) {
  back_ = new RoundIconButton(40, this);
  back_->setObjectName(QStringLiteral("placeholder-back"));
  back_->setGlyph(icons::arrow_back, [](const ZarnColors& c) { return c.textPrimary; });
  back_->move(12, 12);
  back_->hide();
  connect(back_, &QAbstractButton::clicked, this, [this] {
    if (Router* router = routerOf(this); router && router->canPop()) router->pop();
  });
  retext();
  connect(uiChanges(), &UiChanges::changed, this, [this] {
    retext();
    update();
  });
}

void PlaceholderPage::retext() {
  back_->setToolTip(l10n().backTooltip());
  back_->setAccessibleName(l10n().backTooltip());
}

void PlaceholderPage::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  updateBack();
  // A page is shown while the router is still putting it on its stack.
  QTimer::singleShot(0, this, [this] { updateBack(); });
}

void PlaceholderPage::updateBack() {
  Router* router = routerOf(this);
  // The router lookup may give null, so each call tries again; watching_ then keeps repeated shows
  // from adding a second connection.
  if (router && !watching_) {
    watching_ = true;
    connect(router, &Router::locationChanged, this, [this] { updateBack(); });
  }
  back_->setVisible(router && router->canPop());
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
  // Centres both lines as one block: with a height of 600 and font heights of 30 and 18, top is
  // (600 - 30 - 8 - 18) / 2 = 272 and the path starts at 310.
  const int top = (height() - titleH - gap - pathH) / 2;
  p.setFont(titleFont);
  p.setPen(c.textPrimary);
  p.drawText(QRect(16, top, width() - 32, titleH), Qt::AlignCenter, title);
  p.setFont(pathFont);
  p.setPen(c.textSecondary);
  p.drawText(QRect(16, top + titleH + gap, width() - 32, pathH), Qt::AlignCenter, path_);
}

}  // namespace zarn
