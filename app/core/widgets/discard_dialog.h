#pragma once
// Asks before unsaved changes are dropped: a title, a message, a filled "discard" button
// and an outlined "keep" button, centred over the window. The scrim and Escape keep.
#include <QFuture>
#include <QString>

#include "core/widgets/modal_overlay.h"

class QAbstractButton;

namespace zarn {

class DiscardDialog : public DialogFrame {
  Q_OBJECT
public:
  DiscardDialog(QWidget* anyWidgetInWindow, const QString& title, const QString& message,
                const QString& discardLabel, const QString& keepLabel);

  QAbstractButton* discardButton() const { return discard_; }
  QAbstractButton* keepButton() const { return keep_; }

  // Shows the dialog; completes with true when the user chose to discard.
  static QFuture<bool> ask(QWidget* anyWidgetInWindow, const QString& title,
                           const QString& message, const QString& discardLabel,
                           const QString& keepLabel);

protected:
  QRect panelGeometry(const QRect& area) const override;

private:
  QWidget* body_;
  QAbstractButton* discard_;
  QAbstractButton* keep_;
};

}  // namespace zarn
