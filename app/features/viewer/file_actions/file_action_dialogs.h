#pragma once
// The small dialogs of the viewer's file actions, drawn over the window: the rename
// dialog, a confirmation and a message with one button.
#include <QFuture>
#include <QString>

#include <optional>

class QWidget;

namespace zarn {

// "Rename": one focused field holding `baseName`, ".pdf" shown after it, "Cancel" and
// "Done". Completes with the trimmed text after "Done", none otherwise.
QFuture<std::optional<QString>> askNewFileName(QWidget* anyWidgetInWindow, const QString& baseName);

// A question with "Cancel" and a confirming button (in the error colour when
// destructive). Completes with true only after the confirming button.
QFuture<bool> confirmAction(QWidget* anyWidgetInWindow, const QString& title, const QString& text,
                            const QString& confirmLabel, bool destructive);

// A title, a text and one button that closes it.
void showMessageDialog(QWidget* anyWidgetInWindow, const QString& title, const QString& text, const QString& button);

}  // namespace zarn
