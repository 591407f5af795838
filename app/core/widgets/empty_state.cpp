/*
 * Stacks an icon disc, two wrapped texts and an optional button in a narrow column centred in the
 * widget. Colours are handed over as functions instead of values, so the disc looks them up at
 * each paint and a palette change needs no rebuilding.
 */
#include "core/widgets/empty_state.h"

#include <QPainter>
#include <QVBoxLayout>

#include "core/theme/ui_changes.h"
#include "core/theme/zarn_colors.h"
#include "core/widgets/primary_button.h"
#include "core/widgets/text_view.h"

namespace zarn {

IconDisc::IconDisc(MaterialIcon icon, int diameter, int glyphSize, ColourFn fill, ColourFn glyph,
                   QWidget* parent)
    : QWidget(parent), icon_(icon), glyphSize_(glyphSize), fill_(std::move(fill)),
      glyph_(std::move(glyph)) {
  setFixedSize(diameter, diameter);
  setAttribute(Qt::WA_TranslucentBackground);
  // No colour is stored in the disc, so a repaint is enough to show a changed palette. With this
  // as the context, the connection ends with the disc.
  connect(uiChanges(), &UiChanges::changed, this, [this] { update(); });
}

void IconDisc::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(fill_(this));
  p.drawEllipse(QRectF(rect()));
  paintMaterialIcon(p, QRectF(rect()), icon_, glyphSize_, glyph_(this));
}

EmptyState::EmptyState(MaterialIcon icon, const QString& title, const QString& text,
                       const QString& actionLabel, std::function<void()> action, QWidget* parent)
    : QWidget(parent) {
  auto* outer = new QHBoxLayout(this);
  outer->setContentsMargins(24, 32, 24, 32);
  auto* box = new QWidget(this);
  // Long texts wrap at this width instead of spreading across a wide window.
  box->setMaximumWidth(360);
  box->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  outer->addWidget(box, 0, Qt::AlignCenter);

  auto* col = new QVBoxLayout(box);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(0);
  // Each function receives the disc itself as w when it paints, so the colours are resolved for
  // that widget.
  auto* disc = new IconDisc(
      icon, 84, 38, [](const QWidget* w) { return rc(w).brandTint; },
      [](const QWidget* w) { return rc(w).brandText; }, box);
  col->addWidget(disc, 0, Qt::AlignHCenter);
  col->addSpacing(18);
  title_ = new TextView(title, 16, 600, [](const ZarnColors& c) { return c.textPrimary; }, box);
  title_->setWordWrap(true);
  title_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  col->addWidget(title_);
  col->addSpacing(6);
  text_ = new TextView(text, 13, 400, [](const ZarnColors& c) { return c.textSecondary; }, box);
  text_->setWordWrap(true);
  text_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  col->addWidget(text_);
  // Both parts are required: a label without a function, or a function without a label, leaves
  // button_ null and adds no spacing. The function is tested before it is moved into the button.
  if (!actionLabel.isEmpty() && action) {
    col->addSpacing(18);
    button_ = new FilledButton(actionLabel, std::move(action), box);
    col->addWidget(button_, 0, Qt::AlignHCenter);
  }
}

}  // namespace zarn
