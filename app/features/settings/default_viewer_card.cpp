/*
 * Shows the answer to whether the app opens PDF files by default as a line of text with either a
 * check mark or a button at its end. The first question from refresh() and the one that follows a
 * press in makeDefault() both store the answer in default_ and call rebuild(), which swaps the end
 * widget and lets arrange() place it. rebuild() reads default_ and busy_, so both must be set
 * before it is called.
 */
#include "features/settings/default_viewer_card.h"

#include "core/theme/ui_changes.h"
#include "core/theme/zarn_colors.h"
#include "core/widgets/material_icons.h"
#include "core/widgets/primary_button.h"
#include "core/widgets/text_view.h"
#include "features/viewer/incoming_files.h"
#include "l10n/app_localizations.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>

namespace zarn {
namespace {

QColor primaryText(const ZarnColors& c) { return c.textPrimary; }

// The filled check circle in the success colour.
class CheckMark : public QWidget {
public:
  explicit CheckMark(QWidget* parent) : QWidget(parent) {
    setFixedSize(28, 28);
    connect(uiChanges(), &UiChanges::changed, this, qOverload<>(&QWidget::update));
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    paintMaterialIcon(p, QRectF(rect()), icons::check_circle, 28, rc(this).success);
  }
};

}  // namespace

DefaultViewerBody::DefaultViewerBody(QWidget* parent) : QWidget(parent) {
  row_ = new QBoxLayout(QBoxLayout::LeftToRight, this);
  row_->setContentsMargins(0, 0, 0, 0);
  row_->setSpacing(16);
  text_ = new TextView(QString(), 14, 400, primaryText, this);
  text_->setWordWrap(true);
  row_->addWidget(text_, 1);
  // A language change needs new texts but no other widgets, so rebuild() is not called. button_ is
  // null while the check mark is shown.
  connect(uiChanges(), &UiChanges::changed, this, [this] {
    const AppLocalizations& t = l10n();
    text_->setText(default_ ? t.defaultViewerIsDefault() : t.defaultViewerOffer());
    if (button_) button_->setLabel(t.defaultViewerMake());
  });
  rebuild();
  // Until the answer comes default_ is false, so the card starts with the offer and its button.
  refresh();  // not waited for
}

void DefaultViewerBody::rebuild() {
  const AppLocalizations& t = l10n();
  text_->setText(default_ ? t.defaultViewerIsDefault() : t.defaultViewerOffer());
  if (default_) {
    if (button_) {
      // deleteLater() leaves the widget alive until the event loop runs again; hiding it takes it
      // out of the row at once.
      button_->hide();
      button_->deleteLater();
      button_ = nullptr;
    }
    if (!mark_) {
      mark_ = new CheckMark(this);
      row_->addWidget(mark_, 0, Qt::AlignVCenter);
    }
  } else {
    if (mark_) {
      mark_->hide();
      mark_->deleteLater();
      mark_ = nullptr;
    }
    if (!button_) {
      button_ = new FilledButton(t.defaultViewerMake(), {}, this);
      row_->addWidget(button_, 0, Qt::AlignVCenter);
    }
    // Disabled while a request runs.
    if (busy_) button_->setAction({});
    else button_->setAction([this] { makeDefault(); });
  }
  arrange();
}

void DefaultViewerBody::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  arrange();
}

void DefaultViewerBody::arrange() {
  // The text keeps at least 240 beside the button; a narrower card puts the button below.
  QWidget* end = button_ ? static_cast<QWidget*>(button_) : mark_;
  // A 150 wide button with spacing 16 needs 150 + 16 + 240 = 406, so a 400 wide card stacks. The
  // check mark stays beside the text at any width.
  const int needed = (end ? end->sizeHint().width() + row_->spacing() : 0) + 240;
  const bool stacked = button_ && width() < needed;
  row_->setDirection(stacked ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
  row_->setSpacing(stacked ? 12 : 16);
  if (end) row_->setAlignment(end, stacked ? Qt::AlignLeft : Qt::AlignVCenter);
}

void DefaultViewerBody::refresh() {
  QPointer<DefaultViewerBody> self(this);
  // With this as context the continuation runs in the widget's thread, where rebuild() may touch
  // widgets.
  IncomingFiles::isDefault().then(this, [self](bool answer) {
    if (!self) return;
    self->default_ = answer;
    self->rebuild();
  });
}

void DefaultViewerBody::makeDefault() {
  if (busy_) return;
  try {
    // Set before rebuild(), which then takes the button's action away, so a second press starts
    // nothing.
    busy_ = true;
    rebuild();
    QPointer<DefaultViewerBody> self(this);
    // The host's answer is not used: a fresh question decides what the card shows.
    IncomingFiles::setDefault()
        .then(this, [](bool) { return IncomingFiles::isDefault(); })
        .unwrap()
        .then(this, [self](bool answer) {
          if (!self) return;
          self->default_ = answer;
          self->busy_ = false;
          self->rebuild();
        });
  } catch (const std::exception& e) {
    qWarning("The default viewer could not be asked for: %s", e.what());
    busy_ = false;
    rebuild();
  }
}

}  // namespace zarn
