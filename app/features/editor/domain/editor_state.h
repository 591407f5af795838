#pragma once
// The page editor's state without its views: the overlays of every page, the per-page undo
// and redo history, the selection, the canvas gestures (tap and drag, in pixels of the page
// box), hit testing and handles, deletion, and the open edit of existing text.
//
// The screen owns one EditorState, calls these operations from its event handlers and
// redraws after each of them.
#include "features/editor/domain/editor_args.h"
#include "features/editor/domain/overlays.h"
#include "features/pdf_tools/domain/render/render_records.h"
#include "features/pdf_tools/domain/text/text_layout.h"

#include <QList>
#include <QMap>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <array>
#include <optional>

namespace zarn::editor {

inline constexpr quint32 kDefaultColor = 0xFF171719;
inline constexpr quint32 kHighlightYellow = 0xFFFFEB3B;
inline constexpr int kMaxUndoSteps = 60;
inline constexpr double kMinZoom = 1;
inline constexpr double kMaxZoom = 6;
inline constexpr double kZoomStep = 1.25;

// The eight colours offered by the toolbar and the text inspector, in order.
inline constexpr std::array<quint32, 8> kEditorColors = {
    0xFF171719, 0xFFE62129, 0xFF2F6FEB, 0xFF16845B, 0xFFF59E0B, 0xFF7A55E0, 0xFFFFEB3B, 0xFFEC4899,
};

// The open edit of existing text: the replacement text, its cover patches and the values
// it had when the edit was opened.
struct EditSession {
  qint64 overlayId = 0;
  QList<qint64> patchIds;
  QString startText;
  double startFontSize = 0;
  quint32 startColor = kDefaultColor;
  double startLeft = 0;
  double startTop = 0;
  bool reopened = false;
};

// Every field of two overlays alike (pictures compared by identity).
bool sameOverlay(const PageOverlay& a, const PageOverlay& b);
bool sameOverlays(const QList<PageOverlay>& a, const QList<PageOverlay>& b);

class EditorState {
public:
  // --- Document
  int pageCount = 0;
  int page = 1;
  QList<QSizeF> pageSizes;  // points, 0-based

  // --- Tools and options
  EditorTool tool = EditorTool::select;
  quint32 color = kDefaultColor;
  double strokeWidth = 0.004;
  double fontSize = 0.026;
  double zoom = 1.0;

  // --- Selection and the running drag
  std::optional<qint64> selectedId;
  std::optional<qint64> drawingId;
  std::optional<QPointF> dragAnchor;
  bool moving = false;
  bool resizing = false;
  int handle = 3;

  bool saving = false;
  bool dirty = false;

  // --- Editing existing text
  int blockLevel = 1;
  int nextGroupId = 1;
  std::optional<EditSession> edit;
  QMap<int, pdf::PageTextBlocks> blocks;
  QMap<int, pdf::RenderedPage> renders;

  // The current page's overlays (the page enters the map when first asked for).
  QList<PageOverlay>& items();
  const QList<PageOverlay>& itemsOf(int page) const;
  // Pages in the order they entered the map.
  const QList<int>& pageOrder() const { return pageOrder_; }
  // Pages whose list is not empty, in the order they entered the map.
  QList<int> editedPages() const;
  bool anyOverlay() const;
  // Every page's list (for comparing the state before and after a save).
  QMap<int, QList<PageOverlay>> allOverlays() const { return overlays_; }

  PageOverlay* find(qint64 id);
  PageOverlay* selected();
  int undoCount() const { return int(undo_.value(page).size()); }
  int redoCount() const { return int(redo_.value(page).size()); }

  // The current page's size in points, or 595 x 842 while none is known.
  QSizeF pageSizePoints() const;
  double pageHeightPoints() const { return pageSizePoints().height(); }

  // --- Canvas geometry (pixels of the page box of `size`)
  static QPointF norm(QPointF position, QSizeF size);
  const PageOverlay* hit(QPointF position, QSizeF size);
  static QList<QRectF> handleRects(const PageOverlay& overlay, QSizeF size);

  // --- Gestures. Each answers whether the state changed.
  // select, eraser and editText taps; the placing tools are the screen's.
  bool onTapUp(QPointF position, QSizeF size);
  bool startManipulating(QPointF position, QSizeF size);
  bool onPanStart(QPointF position, QSizeF size);
  bool onPanUpdate(QPointF position, QSizeF size);
  bool onPanEnd();

  // --- History of the current page
  void snapshot();
  bool undoAction();
  bool redoAction();
  // Drops the newest undo step of the current page (an unchanged edit takes its step back).
  void dropLastSnapshot();

  // Deletes the selection (its whole group for the overlays of one text edit).
  bool deleteSelected();

  // Adds a placed overlay: a snapshot, then it is appended, selected, the tool goes back to
  // select and the state is dirty.
  void place(PageOverlay overlay);

  // Makes a tool active: the selection is cleared and the highlight colour rule applied.
  // (Finishing an edit of existing text is the caller's, before this.)
  void selectTool(EditorTool next);
  static double clampZoom(double z);
  void setZoom(double z) { zoom = clampZoom(z); }
  // Moves to another page (the caller finishes an open text edit first).
  bool goToPage(int number);

  // --- Editing existing text
  const QList<pdf::TextBlock>& currentBlocks() const;
  bool editTextTap(QPointF position, QSizeF size);
  void beginEdit(const pdf::TextBlock& block);
  void reopenEdit(qint64 overlayId);
  // Closes the open edit; an unchanged one is taken back with its history step.
  bool finishEdit();
  bool restoreOriginal();
  bool editIsUnchanged() const;
  // The replacement text of the open edit, or null.
  PageOverlay* editOverlay();

private:
  QMap<int, QList<PageOverlay>> overlays_;
  QList<int> pageOrder_;
  QMap<int, QList<QList<PageOverlay>>> undo_;
  QMap<int, QList<QList<PageOverlay>>> redo_;
};

// The text colour and background colour around a page-fraction rectangle of a page
// rendered as BGRA pixels; without pixels near-black on white.
struct SampledColors {
  quint32 text = kDefaultColor;
  quint32 background = 0xFFFFFFFF;
  bool operator==(const SampledColors&) const = default;
};
SampledColors sampleColors(const pdf::RenderedPage* page, const EdgeRect& rect);

// The overlays of one edit of existing text: a cover patch per line and the replacement
// text on top (last), all of group g.
QList<PageOverlay> overlaysForTextEdit(const pdf::TextBlock& block, SampledColors colours, int group);

// The name of the saved copy: a final ".pdf" (any case) dropped, then "_editado.pdf".
QString editedFileName(const QString& displayName);

// A picture of iw x ih pixels placed centred on p with width w (page fractions) on a page
// of pw x ph points: the rectangle, pushed inside the page.
EdgeRect placedImageRect(QSizeF pixels, QPointF p, double w, QSizeF pagePoints);

// The rectangle of an image overlay given a new width v, keeping its centre and aspect
// ratio and its height within the page.
EdgeRect resizedImageRect(const EdgeRect& rect, double v);

}  // namespace zarn::editor
