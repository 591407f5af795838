#include "features/account/account_button.h"

#include "core/theme/ui_changes.h"
#include "core/theme/zarn_colors.h"
#include "core/widgets/material_icons.h"
#include "core/widgets/paint_utils.h"
#include "core/widgets/text_view.h"
#include "core/widgets/wash_icon_button.h"
#include "features/home/tool_catalogue.h"
#include "l10n/app_localizations.h"

#include <QFocusEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>

namespace zarn {
namespace {

std::function<void(QWidget*)>& signInHandler() {
  static std::function<void(QWidget*)> handler;
  return handler;
}

}  // namespace

void setSignInHandler(std::function<void(QWidget* context)> handler) {
  signInHandler() = std::move(handler);
}

void openSignIn(QWidget* context) {
  try {
    if (signInHandler())
      signInHandler()(context);
    else
      showComingSoon(context, l10n().accountSignIn());  // until the account area installs its dialog
  } catch (...) {
    // A dialog that cannot open leaves the bars as they are.
  }
}

AccountButton::AccountButton(bool compact, QWidget* parent) : QWidget(parent), compact_(compact) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  if (compact_) {
    button_ = new WashIconButton(icons::account_circle, 24, 40, this);
  } else {
    auto* outlined = new QPushButton(this);
    outlined->setProperty("zarnKind", QStringLiteral("outlined"));
    outlined->setCursor(Qt::PointingHandCursor);
    button_ = outlined;
  }
  row->addWidget(button_);
  connect(button_, &QAbstractButton::clicked, this, [this] { openSignIn(this); });
  connect(uiChanges(), &UiChanges::changed, this, [this] { retext(); });
  retext();
}

void AccountButton::retext() {
  const QString label = l10n().accountSignIn();
  if (compact_) {
    button_->setToolTip(label);
    button_->setAccessibleName(label);
    button_->update();
  } else {
    button_->setText(label);
  }
}

SidebarProfile::SidebarProfile(QWidget* parent) : QAbstractButton(parent) {
  setCursor(Qt::PointingHandCursor);
  setAttribute(Qt::WA_Hover);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(12 + 22 + 12, 10, 12, 10);
  label_ = new TextView(l10n().accountSignIn(), 14, 500,
                        [](const ZarnColors& c) { return c.textPrimary; }, this);
  label_->setMaxLines(1);
  label_->setAttribute(Qt::WA_TransparentForMouseEvents);
  row->addWidget(label_, 1);
  setAccessibleName(label_->text());
  connect(this, &QAbstractButton::clicked, this, [this] { openSignIn(this); });
  connect(uiChanges(), &UiChanges::changed, this, [this] {
    label_->setText(l10n().accountSignIn());
    setAccessibleName(label_->text());
    update();
  });
}

QSize SidebarProfile::sizeHint() const { return QSize(200, 44); }

void SidebarProfile::enterEvent(QEnterEvent* e) {
  hovered_ = true;
  update();
  QAbstractButton::enterEvent(e);
}

void SidebarProfile::leaveEvent(QEvent* e) {
  hovered_ = false;
  update();
  QAbstractButton::leaveEvent(e);
}

void SidebarProfile::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const ZarnColors& c = rc(this);
  if (hovered_ || isDown()) {
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 10, 10);
    p.fillPath(path, withOpacity(c.textPrimary, isDown() ? 0.08 : 0.04));
  }
  paintMaterialIcon(p, QRectF(12, (height() - 22) / 2.0, 22, 22), icons::account_circle, 22,
                    c.textSecondary);
}

}  // namespace zarn
