/*
 * Puts a two-button question on the modal frame and turns its outcome into a future. ask() opens
 * the dialog without blocking and returns at once; the discard button accepts and the keep button
 * rejects. Either way the finished signal resolves the future.
 */
#include "core/widgets/discard_dialog.h"

#include "core/theme/zarn_colors.h"
#include "core/widgets/outline_button.h"
#include "core/widgets/primary_button.h"
#include "core/widgets/text_view.h"

#include <QPromise>
#include <QVBoxLayout>

#include <memory>

namespace zarn {

DiscardDialog::DiscardDialog(QWidget* anyWidgetInWindow, const QString& title,
                             const QString& message, const QString& discardLabel,
                             const QString& keepLabel)
    : DialogFrame(anyWidgetInWindow), body_(new QWidget) {
  auto* column = new QVBoxLayout(body_);
  column->setContentsMargins(24, 24, 24, 20);
  column->setSpacing(10);
  auto* heading = new TextView(title, 18, 600, [](const ZarnColors& c) { return c.textPrimary; });
  heading->setObjectName(QStringLiteral("discardTitle"));
  heading->setWordWrap(true);
  column->addWidget(heading);
  auto* text = new TextView(message, 14, 400, [](const ZarnColors& c) { return c.textSecondary; });
  text->setObjectName(QStringLiteral("discardMessage"));
  text->setWordWrap(true);
  column->addWidget(text);
  column->addSpacing(10);
  auto* discard = new FilledButton(discardLabel, [this] { accept(); }, body_);
  // Starts from the button's own metrics, so that only the height and weight differ.
  FilledButton::Metrics m = discard->metrics();
  m.height = 44;
  m.fontWeight = 600;
  discard->setMetrics(m);
  discard->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  discard_ = discard;
  column->addWidget(discard_);
  keep_ = new OutlineButton(body_);
  keep_->setText(keepLabel);
  connect(keep_, &QAbstractButton::clicked, this, &ModalOverlay::reject);
  column->addWidget(keep_);
  setContent(body_);
}

QRect DiscardDialog::panelGeometry(const QRect& area) const {
  // The margin of 40 on each side yields to kMinWidth in a narrow area. Before that floor, a width
  // of 400 gives 320 and a width of 1000 gives 420.
  const int w = qMax(kMinWidth, qMin(420, area.width() - 80));
  // Measured at the final width, since the title and message wrap and grow taller as it shrinks.
  int h = body_->layout()->totalHeightForWidth(w);
  if (h <= 0) h = body_->layout()->totalSizeHint().height();
  // Leaves 24 free above and below: an area 400 high caps the panel at 352. The inner qMax stops
  // the cap from going negative below 48.
  h = qMin(h, qMax(0, area.height() - 48));
  return QRect(area.x() + (area.width() - w) / 2, area.y() + (area.height() - h) / 2, w, h);
}

QFuture<bool> DiscardDialog::ask(QWidget* anyWidgetInWindow, const QString& title,
                                 const QString& message, const QString& discardLabel,
                                 const QString& keepLabel) {
  // Shared by both handlers below, so it outlives this call.
  auto promise = std::make_shared<QPromise<bool>>();
  promise->start();
  auto* dialog = new DiscardDialog(anyWidgetInWindow, title, message, discardLabel, keepLabel);
  connect(dialog, &ModalOverlay::finished, dialog, [promise](int result) {
    promise->addResult(result == Accepted);
    promise->finish();
  });
  // A dialog that goes without an answer (its window closed) keeps the work.
  connect(dialog, &QObject::destroyed, [promise] {
    // Destruction also follows an answered dialog, so a promise that already has its result is
    // left alone.
    if (promise->future().isFinished()) return;
    promise->addResult(false);
    promise->finish();
  });
  dialog->open();
  return promise->future();
}

}  // namespace zarn
