#pragma once
// The editor's dialogs: the text prompt of "Add text" and "Sticky note", the stamp sheet,
// the leave dialog and the signature pad. Each opens over the window and answers once
// through its callback (also when it is dismissed).
#include "features/editor/domain/signature_drawing.h"

#include "core/widgets/modal_overlay.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

class QAbstractButton;
class QPlainTextEdit;

namespace zarn {

class TextView;

// A dialog with a title, one growing text field and "Cancel" / "Done". Answers the text
// trimmed, or none when cancelled.
class EditorTextPrompt : public DialogFrame {
  Q_OBJECT
public:
  EditorTextPrompt(QWidget* anyWidgetInWindow, const QString& title, const QString& hint,
                   int minLines, int maxLines);
  QPlainTextEdit* field() const { return field_; }
  QAbstractButton* doneButton() const { return done_; }
  QAbstractButton* cancelButton() const { return cancel_; }
  std::optional<QString> answer() const { return answer_; }

private:
  void fitField();
  QPlainTextEdit* field_ = nullptr;
  QAbstractButton* done_ = nullptr;
  QAbstractButton* cancel_ = nullptr;
  std::optional<QString> answer_;
  int minLines_;
  int maxLines_;
};
EditorTextPrompt* askEditorText(QWidget* anyWidgetInWindow, const QString& title, const QString& hint,
                                int minLines, int maxLines,
                                std::function<void(std::optional<QString>)> done);

// The six stamps, in order: the text in the active language and the colour.
struct StampChoice {
  QString text;
  quint32 color = 0;
  bool operator==(const StampChoice&) const = default;
};
QList<StampChoice> editorStamps();

// The sheet of the six stamps; answers the chosen one, or none when closed otherwise.
class StampSheet : public BottomSheet {
  Q_OBJECT
public:
  explicit StampSheet(QWidget* anyWidgetInWindow);
  QList<QAbstractButton*> stampButtons() const { return buttons_; }
  std::optional<StampChoice> answer() const { return answer_; }

private:
  QList<QAbstractButton*> buttons_;
  std::optional<StampChoice> answer_;
};
StampSheet* chooseStamp(QWidget* anyWidgetInWindow, std::function<void(std::optional<StampChoice>)> done);

// "Leave without saving?": answers true for "Leave", false for "Cancel" or a dismissal.
class LeaveDialog : public DialogFrame {
  Q_OBJECT
public:
  explicit LeaveDialog(QWidget* anyWidgetInWindow);
  QAbstractButton* leaveButton() const { return leave_; }
  QAbstractButton* cancelButton() const { return cancel_; }

private:
  QAbstractButton* leave_ = nullptr;
  QAbstractButton* cancel_ = nullptr;
};
LeaveDialog* askToLeave(QWidget* anyWidgetInWindow, std::function<void(bool)> done);

class SignaturePadArea;

// The signature pad: draw with the pointer, then "Use signature" answers the PNG.
class SignaturePad : public ModalOverlay {
  Q_OBJECT
public:
  explicit SignaturePad(QWidget* anyWidgetInWindow);
  SignaturePadArea* area() const { return area_; }
  QAbstractButton* useButton() const { return use_; }
  QAbstractButton* clearButton() const { return clear_; }
  QAbstractButton* cancelButton() const { return cancel_; }
  std::optional<QByteArray> answer() const { return answer_; }

protected:
  QRect panelGeometry(const QRect& area) const override;

private:
  void refresh();
  void use();
  QWidget* body_ = nullptr;
  SignaturePadArea* area_ = nullptr;
  QAbstractButton* use_ = nullptr;
  QAbstractButton* clear_ = nullptr;
  QAbstractButton* cancel_ = nullptr;
  bool busy_ = false;
  std::optional<QByteArray> answer_;
};
SignaturePad* showSignaturePad(QWidget* anyWidgetInWindow,
                               std::function<void(std::optional<QByteArray>)> done);

// The drawing area of the pad (2.2 : 1).
class SignaturePadArea : public QWidget {
  Q_OBJECT
public:
  explicit SignaturePadArea(QWidget* parent = nullptr);
  const QList<editor::SignatureStroke>& strokes() const { return strokes_; }
  void clear();
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int w) const override { return int(w / 2.2); }
  QSize sizeHint() const override { return QSize(440, 200); }

signals:
  void strokesChanged();

protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseMoveEvent(QMouseEvent*) override;

private:
  QList<editor::SignatureStroke> strokes_;
};

}  // namespace zarn
