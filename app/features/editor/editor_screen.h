#pragma once
// The page editor, the screen of "/edit": one PDF shown a page at a time on a canvas, the
// overlays the user adds per page with their undo history, editing of the page's own
// text, and saving the edited pages as pictures into a new PDF.
//
// The frame: the header (back, title, name), the toolbar (tool row, text inspector,
// options row), the canvas area and the bottom bar (pages, zoom, history, save). Every
// change of the state is followed by redraw(), which brings the bars and the canvas in
// line with EditorState.
#include "core/router/router.h"
#include "features/editor/domain/editor_args.h"
#include "features/editor/domain/editor_state.h"
#include "features/viewer/pdf_view/pdf_view.h"

#include <QByteArray>
#include <QFuture>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QAbstractButton;
class QBoxLayout;
class QHBoxLayout;
class QPlainTextEdit;
class QScrollArea;
class QSlider;
class QVBoxLayout;

namespace zarn {

class ColorDot;
class EditorCanvas;
class EditorIconButton;
class EditorPanel;
class EditorToolButton;
class FilledButton;
class TextView;

class EditorScreen : public QWidget, public LeaveGuard {
  Q_OBJECT
public:
  explicit EditorScreen(EditorArgs args, QWidget* parent = nullptr);
  ~EditorScreen() override;

  const EditorArgs& args() const { return args_; }
  editor::EditorState& state() { return state_; }
  const editor::EditorState& state() const { return state_; }
  bool isLoaded() const { return !bytes_.isEmpty() && document_; }
  // The failure text shown in place of the canvas, or empty.
  QString loadErrorText() const { return loadError_; }

  // Operations of the screen (the bars and keys call these).
  void selectTool(EditorTool tool);
  void setZoom(double zoom);
  void goToPage(int page);
  void undo();
  void redo();
  void deleteSelected(bool fromKeyboard = false);
  void save();
  // The guarded way out: asks first while there are unsaved changes.
  void leaveIfConfirmed();
  void uploadImage();
  void changeSignature();
  void resizeSelectedImage(double width);
  // True while the keyboard focus is in a text field.
  bool typingInField() const;

  // LeaveGuard: a pop is refused while there are unsaved changes, and the leave dialog
  // asks instead. Navigating away and closing the window ask the same dialog; a second
  // question while it is open waits for the same answer.
  bool mayLeave() override;
  bool hasUnsavedWork() const override { return state_.dirty; }
  void confirmLeave(std::function<void(bool)> done) override;

  // Widgets, for tests and pictures.
  EditorCanvas* canvas() const { return canvas_; }
  QScrollArea* canvasScroll() const { return scroll_; }
  QList<EditorToolButton*> toolButtons() const { return toolButtons_; }
  EditorToolButton* toolButton(EditorTool tool) const;
  QAbstractButton* backButton() const;
  QAbstractButton* saveButton() const;
  EditorIconButton* undoButton() const { return undo_; }
  EditorIconButton* redoButton() const { return redo_; }
  EditorIconButton* deleteButton() const { return delete_; }
  EditorIconButton* previousPageButton() const { return prevPage_; }
  EditorIconButton* nextPageButton() const { return nextPage_; }
  EditorIconButton* zoomInButton() const { return zoomIn_; }
  EditorIconButton* zoomOutButton() const { return zoomOut_; }
  QAbstractButton* zoomLabel() const { return zoomLabel_; }
  TextView* pageLabel() const { return pageLabel_; }
  TextView* noticeLabel() const { return notice_; }
  QWidget* optionsRow() const { return options_; }
  QWidget* inspector() const { return inspector_; }
  QPlainTextEdit* inspectorField() const { return inspectorField_; }

  // The router the screen leaves through (none: the app's router).
  static void setRouter(Router* router);

protected:
  void showEvent(QShowEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  void paintEvent(QPaintEvent*) override;
  void keyPressEvent(QKeyEvent*) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void build();
  void load();
  void redraw();
  void retext();
  void layoutCanvas();
  void requestPageImage();
  void rebuildOptions();
  void rebuildInspector();
  void refreshOptionValues();
  void refreshInspectorValues();
  QWidget* buildHeader();
  QWidget* buildToolbar();
  QWidget* buildBottomBar();
  bool isWide() const;

  void onTapUp(QPointF position, QSizeF size);
  void onPanStart(QPointF position, QSizeF size);
  void onPanUpdate(QPointF position, QSizeF size);
  void onPanEnd();
  void finishEdit();
  void loadRuns();

  void addText(QPointF p);
  void addNote(QPointF p);
  void addStamp(QPointF p);
  void addImage(QPointF p);
  void addSignature(QPointF p);
  void pickImageAndPlace(QPointF p, double width);
  void placeImage(const QByteArray& bytes, QPointF p, double width,
                  std::function<void()> onFailure = {});
  void snack(const QString& message);
  // Whether a key of the editor's own shortcuts would act now.
  bool ownsShortcut(const QKeyEvent& key) const;

  EditorArgs args_;
  editor::EditorState state_;
  QByteArray bytes_;
  PdfViewDocument document_;
  QString loadError_;
  bool shownOnce_ = false;
  bool leaving_ = false;
  QPointer<QWidget> leaveDialog_;
  // Everyone waiting on the open leave dialog's answer (a back press, a navigation, the
  // window's close).
  QList<std::function<void(bool)>> leaveWaiters_;

  // Page image requests: the one in flight and the newest wanted.
  int renderSerial_ = 0;
  QSize renderedSize_;
  int renderedPage_ = 0;

  QVBoxLayout* column_ = nullptr;
  QWidget* header_ = nullptr;
  QWidget* back_ = nullptr;
  TextView* titleLead_ = nullptr;
  TextView* titlePdf_ = nullptr;
  TextView* docName_ = nullptr;
  EditorPanel* toolbar_ = nullptr;
  QVBoxLayout* toolbarColumn_ = nullptr;
  QList<EditorToolButton*> toolButtons_;
  QWidget* inspector_ = nullptr;
  QString inspectorKey_;
  QPlainTextEdit* inspectorField_ = nullptr;
  QWidget* options_ = nullptr;
  QString optionsKey_;
  EditorPanel* canvasArea_ = nullptr;
  TextView* canvasMessage_ = nullptr;
  QWidget* spinner_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  QWidget* canvasHolder_ = nullptr;
  EditorCanvas* canvas_ = nullptr;
  EditorPanel* bottomBar_ = nullptr;
  EditorIconButton* prevPage_ = nullptr;
  EditorIconButton* nextPage_ = nullptr;
  TextView* pageLabel_ = nullptr;
  EditorIconButton* zoomOut_ = nullptr;
  EditorIconButton* zoomIn_ = nullptr;
  QAbstractButton* zoomLabel_ = nullptr;
  EditorIconButton* undo_ = nullptr;
  EditorIconButton* redo_ = nullptr;
  EditorIconButton* delete_ = nullptr;
  FilledButton* save_ = nullptr;
  QBoxLayout* bottomRows_ = nullptr;
  QHBoxLayout* bottomRow_ = nullptr;
  TextView* notice_ = nullptr;
  bool lastWide_ = false;
};

}  // namespace zarn
