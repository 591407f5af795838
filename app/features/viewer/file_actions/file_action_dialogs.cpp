/*
 * Builds three small dialogs for file actions: one asks for a name, one asks for a yes or no, one
 * shows a message. Each starts from makeDialog, adds its own content and buttons, and opens the
 * frame. The two that ask return a future at once; a button stores the answer and closes the
 * frame, and the frame's finished signal then delivers whatever was stored. Since the stored
 * answer starts as "no name" or "no", closing a dialog in any other way counts as cancelling.
 */
#include "features/viewer/file_actions/file_action_dialogs.h"

#include "core/theme/zarn_colors.h"
#include "core/widgets/modal_overlay.h"
#include "core/widgets/paint_utils.h"
#include "core/widgets/primary_button.h"
#include "core/widgets/text_style.h"
#include "core/widgets/text_view.h"
#include "features/viewer/desktop/desk_controls.h"
#include "l10n/app_localizations.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPromise>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

namespace zarn {

namespace {

// A filled button in the error colour, for an action that cannot be undone.
class DangerButton : public QAbstractButton {
public:
  DangerButton(const QString& label, QWidget* parent) : QAbstractButton(parent) {
    setText(label);
    setAccessibleName(label);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // Makes Qt repaint the button when the pointer enters or leaves; paintEvent picks its colour
    // from underMouse() and would otherwise show an outdated one.
    setAttribute(Qt::WA_Hover);
  }
  // Leaves 24 pixels on each side of the label, so a text 60 wide gives a button of 108. The font
  // must be the one used in paintEvent, or the label may not fit.
  QSize sizeHint() const override { return {QFontMetrics(zarnFont(this, 14, 500)).horizontalAdvance(text()) + 48, 40}; }

protected:
  void paintEvent(QPaintEvent*) override {
    const ZarnColors& c = rc(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // Pressed is tested before hovered, because the pointer is normally over the button during a
    // press and the darker shade should win.
    p.setBrush(isDown() ? c.error.darker(120) : (underMouse() ? c.error.darker(108) : c.error));
    p.drawRoundedRect(QRectF(rect()), 12, 12);
    if (hasFocus()) paintFocusRing(p, QRectF(rect()), 12, c.info);
    p.setFont(zarnFont(this, 14, 500));
    p.setPen(Qt::white);
    p.drawText(rect(), Qt::AlignCenter, text());
  }
};

// Plain pointers for the caller to fill the dialog with; the struct owns none of them. The actions
// row has no parent until the caller adds it to the column.
struct Dialog {
  DialogFrame* frame;
  QVBoxLayout* column;
  QHBoxLayout* actions;
};

// Returns an unopened dialog that holds only its heading. The caller adds its content to the
// column, then the actions row last so that the buttons end up at the bottom, and then opens the
// frame.
Dialog makeDialog(QWidget* anyWidgetInWindow, const QString& title, const QString& objectName) {
  auto* frame = new DialogFrame(anyWidgetInWindow);
  frame->setObjectName(objectName);
  auto* body = new QWidget;
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(24, 22, 20, 14);
  column->setSpacing(14);
  auto* heading = new TextView(title, 19, 600, [](const ZarnColors& c) { return c.textPrimary; }, body);
  heading->setObjectName(QStringLiteral("dialog-title"));
  heading->setWordWrap(true);
  column->addWidget(heading);
  auto* actions = new QHBoxLayout;
  actions->setSpacing(8);
  // Added before any button, so the stretch pushes the buttons to the right edge.
  actions->addStretch(1);
  frame->setContent(body);
  return {frame, column, actions};
}

}  // namespace

// The future gives the trimmed text on confirmation and no value on cancelling. An empty field
// still counts as confirmed and gives an empty string, so the caller has to check for that. The
// ".pdf" beside the field is only shown; it is not part of the result.
QFuture<std::optional<QString>> askNewFileName(QWidget* anyWidgetInWindow, const QString& baseName) {
  const AppLocalizations& t = l10n();
  Dialog d = makeDialog(anyWidgetInWindow, t.fileMenuRename(), QStringLiteral("rename-dialog"));
  QWidget* body = d.frame->content();
  auto* row = new QHBoxLayout;
  auto* field = new QLineEdit(baseName, body);
  field->setObjectName(QStringLiteral("rename-field"));
  field->setFont(zarnFont(body, 15));
  field->setMinimumWidth(280);
  const ZarnColors& c = rc(anyWidgetInWindow);
  field->setStyleSheet(QStringLiteral("QLineEdit { background: %1; color: %2; border: 1px solid %3; border-radius: 10px;"
                                      " padding: 6px 10px; } QLineEdit:focus { border: 2px solid %4; }")
                           .arg(c.background.name(), c.textPrimary.name(), c.border.name(), c.info.name()));
  row->addWidget(field, 1);
  row->addWidget(new TextView(QStringLiteral(".pdf"), 15, 500, [](const ZarnColors& c) { return c.textSecondary; }, body));
  d.column->addLayout(row);
  auto* cancel = new DeskTextButton(t.fileCancel(), body);
  cancel->setObjectName(QStringLiteral("dialog-cancel"));
  auto* done = new FilledButton(t.fileDone(), {}, body);
  done->setObjectName(QStringLiteral("dialog-confirm"));
  d.actions->addWidget(cancel);
  d.actions->addWidget(done);
  d.column->addLayout(d.actions);

  // Shared, because this function returns while the dialog is still open and the promise has to
  // live on in the finished handler. If the frame were destroyed without that signal, the promise
  // would go with it and Qt would cancel the future.
  auto promise = std::make_shared<QPromise<std::optional<QString>>>();
  promise->start();
  auto answer = std::make_shared<std::optional<QString>>();
  DialogFrame* frame = d.frame;
  // The answer is stored before accept(), since the finished handler reads it when the frame
  // closes.
  done->setAction([frame, field, answer] {
    *answer = field->text().trimmed();
    frame->accept();
  });
  // Enter goes through the button, so both ways of confirming share one path.
  QObject::connect(field, &QLineEdit::returnPressed, done, [done] { done->click(); });
  QObject::connect(cancel, &QAbstractButton::clicked, frame, [frame] { frame->reject(); });
  // Accepting and rejecting both end here. The result code is ignored, because the stored answer
  // already tells them apart.
  QObject::connect(frame, &ModalOverlay::finished, frame, [promise, answer](int) {
    promise->addResult(*answer);
    promise->finish();
  });
  frame->open();
  field->selectAll();
  field->setFocus(Qt::OtherFocusReason);
  return promise->future();
}

// The future gives true only when the confirm button was clicked. The destructive flag changes
// just the look of that button, not how the answer is delivered.
QFuture<bool> confirmAction(QWidget* anyWidgetInWindow, const QString& title, const QString& text,
                            const QString& confirmLabel, bool destructive) {
  const AppLocalizations& t = l10n();
  Dialog d = makeDialog(anyWidgetInWindow, title, QStringLiteral("confirm-dialog"));
  QWidget* body = d.frame->content();
  auto* message = new TextView(text, 14, 400, [](const ZarnColors& c) { return c.textSecondary; }, body);
  message->setObjectName(QStringLiteral("dialog-text"));
  message->setWordWrap(true);
  d.column->addWidget(message);
  auto* cancel = new DeskTextButton(t.fileCancel(), body);
  cancel->setObjectName(QStringLiteral("dialog-cancel"));
  // The cast gives both branches a common type; the conditional operator cannot find one between
  // two unrelated button classes by itself.
  QAbstractButton* confirm = destructive ? static_cast<QAbstractButton*>(new DangerButton(confirmLabel, body))
                                         : new FilledButton(confirmLabel, {}, body);
  confirm->setObjectName(QStringLiteral("dialog-confirm"));
  d.actions->addWidget(cancel);
  d.actions->addWidget(confirm);
  d.column->addLayout(d.actions);
  auto promise = std::make_shared<QPromise<bool>>();
  promise->start();
  auto yes = std::make_shared<bool>(false);
  DialogFrame* frame = d.frame;
  QObject::connect(confirm, &QAbstractButton::clicked, frame, [frame, yes] {
    *yes = true;
    frame->accept();
  });
  QObject::connect(cancel, &QAbstractButton::clicked, frame, [frame] { frame->reject(); });
  QObject::connect(frame, &ModalOverlay::finished, frame, [promise, yes](int) {
    promise->addResult(*yes);
    promise->finish();
  });
  frame->open();
  // Cancel gets the focus, so a Space key pressed by habit does not confirm the action.
  cancel->setFocus(Qt::OtherFocusReason);
  return promise->future();
}

// Returns nothing and does not tell the caller when the message is dismissed, so it suits notices
// that no later step depends on.
void showMessageDialog(QWidget* anyWidgetInWindow, const QString& title, const QString& text, const QString& button) {
  Dialog d = makeDialog(anyWidgetInWindow, title, QStringLiteral("message-dialog"));
  QWidget* body = d.frame->content();
  auto* message = new TextView(text, 15, 500, [](const ZarnColors& c) { return c.textPrimary; }, body);
  message->setObjectName(QStringLiteral("dialog-text"));
  message->setWordWrap(true);
  d.column->addWidget(message);
  auto* ok = new FilledButton(button, {}, body);
  ok->setObjectName(QStringLiteral("dialog-confirm"));
  DialogFrame* frame = d.frame;
  ok->setAction([frame] { frame->accept(); });
  d.actions->addWidget(ok);
  d.column->addLayout(d.actions);
  frame->open();
  ok->setFocus(Qt::OtherFocusReason);
}

}  // namespace zarn
