/*
 * Runs the editing screen for one PDF: it loads the document, turns taps, drags, keys and panel
 * controls into changes of state_, and saves the edited pages in a file. Handlers change state_
 * first and then, as a rule, call redraw(), which brings the toolbar, panels, canvas and bottom
 * bar in line with it. Slow work runs as futures whose results come back through onUi() and are
 * tied to the screen's lifetime. Page images, text blocks and saving wait until load() has filled
 * document_ and bytes_. Leaving with unsaved edits goes through confirmLeave(), which answers each
 * waiter once.
 */
#include "features/editor/editor_screen.h"

#include "core/errors.h"
#include "core/files/save_files.h"
#include "core/platform/file_dialogs.h"
#include "core/state/ui_future.h"
#include "core/state/unsaved_work.h"
#include "core/theme/ui_changes.h"
#include "core/theme/zarn_colors.h"
#include "core/widgets/layout_rules.h"
#include "core/widgets/primary_button.h"
#include "core/widgets/snack_bar.h"
#include "core/widgets/text_style.h"
#include "core/widgets/text_view.h"
#include "features/editor/domain/picture_decoding.h"
#include "features/editor/editor_canvas.h"
#include "features/editor/editor_dialogs.h"
#include "features/editor/editor_widgets.h"
#include "features/editor/signature_store.h"
#include "features/pdf_tools/tool_file_picker.h"
#include "features/pdf_tools/tool_messages.h"
#include "features/pdf_tools/domain/pdf_operations.h"
#include "features/pdf_tools/domain/render/page_rendering.h"
#include "features/pdf_tools/domain/text/text_extraction.h"
#include "l10n/app_localizations.h"

#include <QApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPromise>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <QWheelEvent>
#include <QtConcurrent>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

namespace zarn {
namespace {

using editor::OverlayKind;
using editor::PageOverlay;

// One override for all editor screens, set through setRouter(); null means the application's own
// router.
Router* routerOverride = nullptr;
Router& router() { return routerOverride ? *routerOverride : appRouter(); }

MaterialIcon glyph(const char* name) { return materialIconNamed(QString::fromLatin1(name)); }

// The label is a member function and not a text, so retext() can ask again after a change of
// language.
struct ToolInfo {
  EditorTool tool;
  const char* glyph;
  QString (AppLocalizations::*label)() const;
};

// The tool row, in order.
const QList<ToolInfo>& toolRow() {
  // The position in this list is also the index into toolButtons_: buildToolbar() makes one button
  // per entry, and retext(), redraw() and toolButton() pair the two by index. The list must
  // therefore stay the same while a screen lives.
  static const QList<ToolInfo> row = {
      {EditorTool::select, "near_me", &AppLocalizations::editorToolSelect},
      {EditorTool::editText, "edit_note", &AppLocalizations::editorToolEditText},
      {EditorTool::text, "text_fields", &AppLocalizations::editorToolText},
      {EditorTool::highlight, "border_color", &AppLocalizations::editorToolHighlight},
      {EditorTool::ink, "gesture", &AppLocalizations::editorToolInk},
      {EditorTool::rect, "crop_square", &AppLocalizations::editorToolRect},
      {EditorTool::ellipse, "circle", &AppLocalizations::editorToolEllipse},
      {EditorTool::line, "horizontal_rule", &AppLocalizations::editorToolLine},
      {EditorTool::arrow, "north_east", &AppLocalizations::editorToolArrow},
      {EditorTool::underline, "format_underlined", &AppLocalizations::editorToolUnderline},
      {EditorTool::strikeout, "strikethrough_s", &AppLocalizations::editorToolStrikeout},
      {EditorTool::stamp, "approval", &AppLocalizations::editorToolStamp},
      {EditorTool::note, "sticky_note_2", &AppLocalizations::editorToolNote},
      {EditorTool::eraser, "cleaning_services", &AppLocalizations::editorToolEraser},
      {EditorTool::redact, "hide_source", &AppLocalizations::editorToolRedact},
      {EditorTool::signature, "draw", &AppLocalizations::editorToolSignature},
      {EditorTool::image, "image", &AppLocalizations::editorToolImage},
  };
  return row;
}

// Decides whether the options strip offers the colour dots. Stamps are not among these tools
// because each brings its colour, and notes are placed in the default colour.
bool showsColours(EditorTool t) {
  switch (t) {
    case EditorTool::text: case EditorTool::highlight: case EditorTool::ink: case EditorTool::rect:
    case EditorTool::ellipse: case EditorTool::line: case EditorTool::arrow: case EditorTool::underline:
    case EditorTool::strikeout:
      return true;
    default:
      return false;
  }
}

// The tools with colours, less text and highlight, which have no stroke width to set.
bool showsThickness(EditorTool t) {
  switch (t) {
    case EditorTool::ink: case EditorTool::rect: case EditorTool::ellipse: case EditorTool::line:
    case EditorTool::arrow: case EditorTool::underline: case EditorTool::strikeout:
      return true;
    default:
      return false;
  }
}

// A click on a checkable button flips its own check mark, even on the chip already chosen. The
// refresh functions set the mark again from the state after each click, so that chip does not end
// up unmarked. TabFocus means a mouse click leaves the keyboard focus where it was.
QPushButton* chip(const QString& label, bool selected, QWidget* parent) {
  auto* b = new QPushButton(label, parent);
  b->setProperty("zarnKind", QStringLiteral("chip"));
  b->setCheckable(true);
  b->setChecked(selected);
  b->setCursor(Qt::PointingHandCursor);
  b->setFocusPolicy(Qt::TabFocus);
  return b;
}

QPushButton* textButton(const QString& label, QWidget* parent) {
  auto* b = new QPushButton(label, parent);
  b->setProperty("zarnKind", QStringLiteral("text"));
  b->setCursor(Qt::PointingHandCursor);
  b->setFocusPolicy(Qt::TabFocus);
  return b;
}

// Fractions shown on sliders of 10000 steps per unit.
constexpr int kSliderSteps = 10000;
int sliderValue(double v) { return int(std::lround(v * kSliderSteps)); }
double fromSlider(int v) { return double(v) / kSliderSteps; }

// The value is set before the caller can connect to the slider, so building one does not count as
// a change by the user.
QSlider* slider(double lo, double hi, double value, int width, QWidget* parent) {
  auto* s = new QSlider(Qt::Horizontal, parent);
  s->setRange(sliderValue(lo), sliderValue(hi));
  s->setValue(sliderValue(std::clamp(value, lo, hi)));
  s->setFixedWidth(width);
  s->setFocusPolicy(Qt::TabFocus);
  return s;
}

// A spinner drawn as a turning arc in the brand colour.
class Spinner : public QWidget {
public:
  explicit Spinner(int size, QWidget* parent) : QWidget(parent) {
    setFixedSize(size, size);
    auto* anim = new QVariantAnimation(this);
    anim->setStartValue(0.0);
    anim->setEndValue(360.0);
    anim->setDuration(1000);
    anim->setLoopCount(-1);
    connect(anim, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
      angle_ = v.toDouble();
      update();
    });
    anim->start();
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(rc(this).brand, 3, Qt::SolidLine, Qt::RoundCap));
    // Qt measures arcs in sixteenths of a degree, counter-clockwise. The minus makes the arc turn
    // clockwise, and 270 * 16 draws three quarters of the circle.
    p.drawArc(QRectF(rect()).adjusted(3, 3, -3, -3), int(-angle_ * 16), 270 * 16);
  }

private:
  double angle_ = 0;
};

// The area under the page box: paints the page's shadow.
class CanvasHolder : public QWidget {
public:
  explicit CanvasHolder(QWidget* parent) : QWidget(parent) {}
  // Filled in after construction, because the canvas needs this holder as its parent first. The
  // shadow is painted here since a child cannot paint outside its own rectangle.
  QWidget* page = nullptr;

protected:
  void paintEvent(QPaintEvent*) override {
    if (!page || !page->isVisible()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QRectF r = QRectF(page->geometry()).translated(0, 3);
    // Five rectangles, each one pixel larger than the next, are laid over each other with alpha
    // int(0.18 * 255 / 5) = 9. The middle gets all five layers and the outermost ring one, which
    // makes the edge fade out.
    for (int i = 5; i >= 1; --i) {
      p.setBrush(QColor(0, 0, 0, int(0.18 * 255 / 5)));
      p.drawRoundedRect(r.adjusted(-i, -i, i, i), i, i);
    }
  }
};

// Rows that scroll sideways: no scroll bar; the wheel moves them left and right.
class SidewaysWheel : public QObject {
public:
  explicit SidewaysWheel(QScrollArea* area) : QObject(area), area_(area) {
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Wheel events arrive at the viewport, not at the scroll area, so the filter has to sit there.
    area->viewport()->installEventFilter(this);
  }
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() != QEvent::Wheel) return false;
    auto* wheel = static_cast<QWheelEvent*>(e);
    // Touchpads report pixels and are followed as they are; a wheel notch of 120 units becomes 40
    // pixels.
    const QPoint d = wheel->pixelDelta().isNull() ? wheel->angleDelta() / 3 : wheel->pixelDelta();
    // Sideways movement wins; a plain vertical wheel is taken as sideways.
    const int step = d.x() != 0 ? d.x() : d.y();
    QScrollBar* bar = area_->horizontalScrollBar();
    // A row that fits has nothing to scroll, so the event is passed on instead of being swallowed.
    if (bar->maximum() <= 0) return false;
    bar->setValue(bar->value() - step);
    return true;
  }

private:
  QScrollArea* area_;
};

// A row of controls in a strip that scrolls sideways, so it never widens its window.
QWidget* sidewaysRow(QHBoxLayout* row, QWidget* parent) {
  auto* area = new QScrollArea(parent);
  area->setFrameShape(QFrame::NoFrame);
  area->setWidgetResizable(true);
  area->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
  area->viewport()->setAutoFillBackground(false);
  new SidewaysWheel(area);
  auto* content = new QWidget;
  content->setAutoFillBackground(false);
  row->setContentsMargins(0, 0, 0, 0);
  content->setLayout(row);
  area->setWidget(content);
  // The height is fixed from the content as it stands, so the row has to be filled before it is
  // handed to this function.
  area->setFixedHeight(content->sizeHint().height());
  return area;
}

// Looks upwards from the widget, so a focused child inside a field counts as the field. The first
// field found decides, and a read-only one does not count because no typing goes into it; null
// gives false.
bool isTextField(const QWidget* w) {
  for (; w; w = w->parentWidget()) {
    if (auto* line = qobject_cast<const QLineEdit*>(w)) return !line->isReadOnly();
    if (auto* plain = qobject_cast<const QPlainTextEdit*>(w)) return !plain->isReadOnly();
    if (auto* rich = qobject_cast<const QTextEdit*>(w)) return !rich->isReadOnly();
  }
  return false;
}

enum class KeyAction { none, undo, redo, zoomIn, zoomOut, zoomReset, remove };

KeyAction keyAction(const QKeyEvent& e) {
  // Only these four modifiers are looked at. The keypad flag is dropped by the mask, so plus and
  // minus on the keypad work as well.
  const Qt::KeyboardModifiers mods = e.modifiers() & (Qt::ControlModifier | Qt::MetaModifier |
                                                      Qt::ShiftModifier | Qt::AltModifier);
  const bool command = mods & (Qt::ControlModifier | Qt::MetaModifier);
  const bool shift = mods & Qt::ShiftModifier;
  // Control and Meta are treated alike. With Alt held as well the block is skipped, and since mods
  // is not empty the last test fails too, so Ctrl+Alt+Z gives none.
  if (command && !(mods & Qt::AltModifier)) {
    switch (e.key()) {
      case Qt::Key_Z: return shift ? KeyAction::redo : KeyAction::undo;
      // Shift is let through here because on many keyboards the plus sign is Shift and the equals
      // key.
      case Qt::Key_Equal: case Qt::Key_Plus: return KeyAction::zoomIn;
      case Qt::Key_Minus: return shift ? KeyAction::none : KeyAction::zoomOut;
      case Qt::Key_0: return shift ? KeyAction::none : KeyAction::zoomReset;
      default: return KeyAction::none;
    }
  }
  if (!mods && (e.key() == Qt::Key_Delete || e.key() == Qt::Key_Backspace)) return KeyAction::remove;
  return KeyAction::none;
}

}  // namespace

void EditorScreen::setRouter(Router* r) { routerOverride = r; }

EditorScreen::EditorScreen(EditorArgs args, QWidget* parent) : QWidget(parent), args_(std::move(args)) {
  setObjectName(QStringLiteral("editor-screen"));
  setFocusPolicy(Qt::StrongFocus);
  // Has to come first: retext() and redraw() use the widgets it creates without testing for null.
  build();
  // Set directly, as there is no page to work on yet; load() fetches the text blocks at its end if
  // the tool is editText.
  state_.tool = args_.tool;
  connect(uiChanges(), &UiChanges::changed, this, [this] {
    // The panels hold texts and colours taken when they were built, as in their style sheets.
    // Clearing the keys makes redraw() build them anew rather than only refresh their values.
    optionsKey_.clear();
    inspectorKey_.clear();
    retext();
    redraw();
  });
  // Installed on the whole application, because a ShortcutOverride goes to whichever widget has
  // the focus, often a child of this screen. The destructor takes it off again.
  qApp->installEventFilter(this);
  // Closing the window with unsaved edits asks the leave dialog first.
  UnsavedWork::add(this, [self = QPointer<EditorScreen>(this)]() -> QFuture<bool> {
    if (!self || !self->state_.dirty) return QtFuture::makeReadyFuture(true);
    // The callback is stored in a std::function, which must be copyable, while a QPromise can only
    // be moved; hence the shared pointer. The future finishes either with the user's answer or, if
    // the screen goes first, with the false sent by the destructor.
    auto promise = std::make_shared<QPromise<bool>>();
    promise->start();
    self->confirmLeave([promise](bool leave) {
      promise->addResult(leave);
      promise->finish();
    });
    return promise->future();
  });
  retext();
  redraw();
  load();
}

EditorScreen::~EditorScreen() {
  qApp->removeEventFilter(this);
  UnsavedWork::remove(this);
  // Whoever still waits on the leave dialog hears that nothing was agreed.
  for (const auto& waiter : std::exchange(leaveWaiters_, {})) waiter(false);
  // The decoded pictures go with the overlays; the document with its last handle.
}

// --- Loading

void EditorScreen::load() {
  // Reads the bytes, checks them, opens the view document and only then fills the members, all in
  // one step. A failure anywhere on the way leaves them untouched and sets loadError_, which
  // redraw() shows in place of the page.
  const QString name = args_.document.name;
  QFuture<QByteArray> read;
  if (args_.document.bytes) {
    read = QtFuture::makeReadyFuture(*args_.document.bytes);
  } else {
    // A document with neither bytes nor a path ends up with an empty path here. The worker throws
    // for it just as for an unreadable file, and the last onFailed shows the general message.
    const QString path = args_.document.path.value_or(QString());
    read = QtConcurrent::run([path]() -> QByteArray {
      QFile file(path);
      if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        throw StateError(QStringLiteral("The file cannot be read"));
      return file.readAll();
    });
  }
  onUi(this, read)
      .then(this,
            [this, name](const QByteArray& bytes) {
              // The count itself is dropped. A PdfToolException raised by this call reaches the
              // first onFailed and gets its own message, before the view document is opened at
              // all.
              return onUi(this, pdf::readPageCount(pdf::PdfSource{name, bytes}))
                  .then(this,
                        [this, name, bytes](int) {
                          return onUi(this, PdfViewDocument::open(
                                                PdfViewSource::fromBytes(bytes, QStringLiteral("editor:") + name)))
                              .then(this, [this, bytes](const PdfViewDocument& doc) {
                                // The bytes are kept beside the view document, since loadRuns()
                                // and save() start from them. They have to be set before
                                // loadRuns() is called below.
                                bytes_ = bytes;
                                document_ = doc;
                                state_.pageCount = doc.pageCount();
                                state_.pageSizes = doc.pageSizes();
                                state_.items();
                                if (state_.tool == EditorTool::editText) loadRuns();
                                redraw();
                              });
                        })
                  .unwrap();
            })
      .unwrap()
      .onFailed(this,
                [this](const pdf::PdfToolException& e) {
                  // The handler for the specific type comes first. A failure it has dealt with
                  // does not reach the general one after it, which would replace the message.
                  loadError_ = pdfToolErrorMessage(l10n(), e);
                  redraw();
                })
      .onFailed(this, [this] {
        loadError_ = l10n().editorOpenFailed();
        redraw();
      });
}

// --- Building the frame

void EditorScreen::build() {
  // Stacks header, toolbar, canvas area and bottom bar. The canvas area alone has a stretch
  // factor, so it takes the height that the others leave.
  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(0, 0, 0, 0);
  column_->setSpacing(0);
  header_ = buildHeader();
  column_->addWidget(header_);
  column_->addWidget(buildToolbar());

  canvasArea_ = new EditorPanel(16, this);
  canvasArea_->setCanvasLook(true);
  auto* areaLayout = new QVBoxLayout(canvasArea_);
  areaLayout->setContentsMargins(0, 0, 0, 0);
  scroll_ = new QScrollArea(canvasArea_);
  scroll_->setObjectName(QStringLiteral("editor-canvas-scroll"));
  scroll_->setFrameShape(QFrame::NoFrame);
  // The scroll area must not size the holder: layoutCanvas() does that from the page's proportions
  // and the zoom.
  scroll_->setWidgetResizable(false);
  scroll_->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
  scroll_->viewport()->setAutoFillBackground(false);
  scroll_->viewport()->installEventFilter(this);
  scroll_->viewport()->grabGesture(Qt::PinchGesture);
  auto* holder = new CanvasHolder(nullptr);
  holder->setAutoFillBackground(false);
  canvasHolder_ = holder;
  // The canvas keeps a reference to state_ and reads it when it paints, so after a change an
  // update() is enough and nothing has to be handed over.
  canvas_ = new EditorCanvas(state_,
                             EditorCanvas::Handlers{
                                 [this](QPointF p, QSizeF s) { onTapUp(p, s); },
                                 [this](QPointF p, QSizeF s) { onPanStart(p, s); },
                                 [this](QPointF p, QSizeF s) { onPanUpdate(p, s); },
                                 [this] { onPanEnd(); },
                             },
                             canvasHolder_);
  holder->page = canvas_;
  scroll_->setWidget(canvasHolder_);
  areaLayout->addWidget(scroll_);
  // The message and the spinner are in no layout; layoutCanvas() positions them.
  canvasMessage_ = new TextView(QString(), 14, 400, [](const ZarnColors& c) { return c.textSecondary; }, canvasArea_);
  canvasMessage_->setWordWrap(true);
  canvasMessage_->setAlignment(Qt::AlignCenter);
  spinner_ = new Spinner(32, canvasArea_);
  auto* areaBox = new QWidget(this);
  auto* areaBoxLayout = new QVBoxLayout(areaBox);
  areaBoxLayout->setContentsMargins(8, 4, 8, 4);
  areaBoxLayout->addWidget(canvasArea_);
  column_->addWidget(areaBox, 1);
  // The area can change size without the screen doing so, for instance when a panel opens in the
  // toolbar; the filter then lays out the page again. It is installed after the widgets that
  // layoutCanvas() uses exist.
  canvasArea_->installEventFilter(this);

  column_->addWidget(buildBottomBar());
}

QWidget* EditorScreen::buildHeader() {
  auto* header = new QWidget(this);
  auto* row = new QHBoxLayout(header);
  row->setSpacing(0);
  auto* back = new EditorIconButton(icons::arrow_back, header);
  back->setObjectName(QStringLiteral("editor-back"));
  connect(back, &QAbstractButton::clicked, this, [this] { leaveIfConfirmed(); });
  back_ = back;
  row->addWidget(back);
  row->addSpacing(4);
  // Left empty until retext() fills it in; the second half of the title is the same in every
  // language.
  titleLead_ = new TextView(QString(), 22, 700, [](const ZarnColors& c) { return c.textPrimary; }, header);
  titlePdf_ = new TextView(QStringLiteral("PDF"), 22, 700, [](const ZarnColors& c) { return c.brandText; }, header);
  row->addWidget(titleLead_);
  row->addWidget(titlePdf_);
  row->addStretch(1);
  docName_ = new TextView(args_.document.name, 12, 400, [](const ZarnColors& c) { return c.textSecondary; }, header);
  docName_->setMaxLines(1);
  docName_->setMaximumWidth(360);
  row->addWidget(docName_);
  return header;
}

QWidget* EditorScreen::buildToolbar() {
  auto* box = new QWidget(this);
  auto* boxLayout = new QVBoxLayout(box);
  boxLayout->setObjectName(QStringLiteral("editor-toolbar-margins"));
  toolbar_ = new EditorPanel(16, box);
  boxLayout->addWidget(toolbar_);
  // Holds the tool row at index 0, then the inspector, which is inserted at index 1, then the
  // options strip, which is appended. A further widget above the inspector would need that index
  // changed.
  toolbarColumn_ = new QVBoxLayout(toolbar_);
  toolbarColumn_->setContentsMargins(8, 4, 8, 4);
  toolbarColumn_->setSpacing(0);

  auto* rowScroll = new QScrollArea(toolbar_);
  rowScroll->setFrameShape(QFrame::NoFrame);
  new SidewaysWheel(rowScroll);
  rowScroll->setWidgetResizable(true);
  rowScroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
  rowScroll->viewport()->setAutoFillBackground(false);
  auto* rowWidget = new QWidget;
  rowWidget->setAutoFillBackground(false);
  auto* row = new QHBoxLayout(rowWidget);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(6);
  for (const ToolInfo& info : toolRow()) {
    auto* button = new EditorToolButton(glyph(info.glyph), rowWidget);
    button->setObjectName(QStringLiteral("editor-tool-") + name(info.tool));
    const EditorTool tool = info.tool;
    connect(button, &QAbstractButton::clicked, this, [this, tool] { selectTool(tool); });
    row->addWidget(button);
    toolButtons_.append(button);
  }
  row->addStretch(1);
  rowScroll->setWidget(rowWidget);
  rowScroll->setFixedHeight(rowWidget->sizeHint().height() + 4);
  toolbarColumn_->addWidget(rowScroll);
  return box;
}

QWidget* EditorScreen::buildBottomBar() {
  // The buttons are created without texts, which retext() and redraw() supply. The save button
  // starts in its own row, but redraw() moves it as the width demands.
  auto* box = new QWidget(this);
  auto* boxLayout = new QVBoxLayout(box);
  boxLayout->setContentsMargins(8, 4, 8, 8);
  bottomBar_ = new EditorPanel(16, box);
  boxLayout->addWidget(bottomBar_);
  bottomRows_ = new QVBoxLayout(bottomBar_);
  bottomRows_->setContentsMargins(8, 6, 8, 6);
  bottomRows_->setSpacing(4);
  bottomRow_ = new QHBoxLayout;
  bottomRow_->setSpacing(0);

  prevPage_ = new EditorIconButton(icons::chevron_left, bottomBar_);
  connect(prevPage_, &QAbstractButton::clicked, this, [this] { goToPage(state_.page - 1); });
  pageLabel_ = new TextView(QString(), 13, 500, [](const ZarnColors& c) { return c.textPrimary; }, bottomBar_);
  pageLabel_->setObjectName(QStringLiteral("editor-page-label"));
  nextPage_ = new EditorIconButton(icons::chevron_right, bottomBar_);
  connect(nextPage_, &QAbstractButton::clicked, this, [this] { goToPage(state_.page + 1); });
  zoomOut_ = new EditorIconButton(glyph("zoom_out"), bottomBar_);
  // Zooming out divides by the factor zooming in multiplies with, so a step in and a step out lead
  // back to the same zoom.
  connect(zoomOut_, &QAbstractButton::clicked, this, [this] { setZoom(state_.zoom / editor::kZoomStep); });
  zoomLabel_ = textButton(QString(), bottomBar_);
  zoomLabel_->setObjectName(QStringLiteral("editor-zoom-label"));
  connect(zoomLabel_, &QAbstractButton::clicked, this, [this] { setZoom(1); });
  zoomIn_ = new EditorIconButton(glyph("zoom_in"), bottomBar_);
  connect(zoomIn_, &QAbstractButton::clicked, this, [this] { setZoom(state_.zoom * editor::kZoomStep); });
  undo_ = new EditorIconButton(glyph("undo"), bottomBar_);
  connect(undo_, &QAbstractButton::clicked, this, [this] { undo(); });
  redo_ = new EditorIconButton(glyph("redo"), bottomBar_);
  connect(redo_, &QAbstractButton::clicked, this, [this] { redo(); });
  delete_ = new EditorIconButton(glyph("delete_outline"), bottomBar_);
  delete_->setGlyphColour([](const ZarnColors& c) { return c.error; });
  // A click on this button is meant for the overlay even while a text field has the focus, so the
  // check for typing is skipped.
  connect(delete_, &QAbstractButton::clicked, this, [this] { deleteSelected(false); });
  save_ = new FilledButton(QString(), [this] { save(); }, bottomBar_);
  save_->setObjectName(QStringLiteral("editor-save"));
  save_->setButtonIcon(glyph("save"));

  auto group = [this](std::initializer_list<QWidget*> widgets) {
    auto* g = new QHBoxLayout;
    g->setSpacing(2);
    for (QWidget* w : widgets) g->addWidget(w, 0, Qt::AlignVCenter);
    return g;
  };
  bottomRow_->addLayout(group({prevPage_, pageLabel_, nextPage_}));
  bottomRow_->addStretch(1);
  bottomRow_->addLayout(group({zoomOut_, zoomLabel_, zoomIn_}));
  bottomRow_->addStretch(1);
  bottomRow_->addLayout(group({undo_, redo_, delete_}));
  bottomRows_->addLayout(bottomRow_);
  bottomRows_->addWidget(save_);
  notice_ = new TextView(QString(), 11, 400, [](const ZarnColors& c) { return c.textTertiary; }, bottomBar_);
  notice_->setObjectName(QStringLiteral("editor-notice"));
  notice_->setWordWrap(true);
  bottomRows_->addWidget(notice_);
  return box;
}

bool EditorScreen::isWide() const { return isWideLayout(this); }

void EditorScreen::retext() {
  // Covers only what lives as long as the screen. The options strip and the inspector take their
  // texts when they are built, so after a change of language their keys must be cleared and
  // redraw() called.
  const AppLocalizations& t = l10n();
  if (auto* b = static_cast<QAbstractButton*>(back_)) {
    b->setToolTip(t.editorClose());
    b->setAccessibleName(t.editorClose());
  }
  titleLead_->setText(t.editorTitleLead());
  for (int i = 0; i < toolButtons_.size(); ++i) {
    const QString label = (t.*(toolRow()[i].label))();
    toolButtons_[i]->setText(label);
    toolButtons_[i]->setAccessibleName(label);
    // A label in another language has another width, and the row has to be told to measure the
    // button again.
    toolButtons_[i]->updateGeometry();
  }
  const std::pair<EditorIconButton*, QString> tips[] = {
      {prevPage_, t.editorPreviousPage()}, {nextPage_, t.editorNextPage()},
      {zoomOut_, t.editorZoomOut()},       {zoomIn_, t.editorZoomIn()},
      {undo_, t.editorUndo()},             {redo_, t.editorRedo()},
      {delete_, t.editorDelete()},
  };
  for (const auto& [button, tip] : tips) {
    button->setToolTip(tip);
    button->setAccessibleName(tip);
  }
}

// --- Bringing the frame in line with the state

void EditorScreen::redraw() {
  // Safe to call after any change, however small: panels are rebuilt only when their key differs,
  // and a page image is requested only when page or pixel size differ. It also runs before the
  // document is loaded and after loading has failed.
  const AppLocalizations& t = l10n();
  const bool wide = isWide();
  if (wide != lastWide_) {
    // Must be up to date before the two panels are handled, since both put lastWide_ in their keys
    // and the inspector takes a slider's width from it.
    lastWide_ = wide;
    optionsKey_.clear();
  }
  const int side = wide ? 20 : 8;
  header_->layout()->setContentsMargins(side, 8, side, 4);
  toolbar_->parentWidget()->layout()->setContentsMargins(side, 4, side, 4);
  docName_->setVisible(wide);

  for (int i = 0; i < toolButtons_.size(); ++i) toolButtons_[i]->setSelectedTool(toolRow()[i].tool == state_.tool);
  rebuildInspector();
  rebuildOptions();
  canvas_->updateCursor();

  // Canvas area.
  const bool failed = !loadError_.isEmpty();
  const bool loading = !failed && !isLoaded();
  canvasMessage_->setText(failed ? loadError_ : t.editorOpening());
  canvasMessage_->setVisible(failed || loading);
  spinner_->setVisible(loading);
  scroll_->setVisible(isLoaded());
  // Comes after the visibility changes above: the layout depends on whether the spinner is
  // visible, and no page image is requested while the canvas is hidden.
  layoutCanvas();
  canvas_->update();
  canvasHolder_->update();

  // Bottom bar.
  pageLabel_->setText(t.editorPageOf(state_.page, std::max(1, state_.pageCount)));
  prevPage_->setEnabled(state_.page >= 2);
  nextPage_->setEnabled(state_.page < state_.pageCount);
  // The small margin keeps rounding from repeated division from leaving the button enabled at what
  // is shown as 100%.
  zoomOut_->setEnabled(state_.zoom > 1.001);
  zoomIn_->setEnabled(state_.zoom < 5.99);
  zoomLabel_->setText(QString::number(std::lround(state_.zoom * 100)) + QStringLiteral("%"));
  undo_->setEnabled(state_.undoCount() > 0);
  redo_->setEnabled(state_.redoCount() > 0);
  delete_->setEnabled(state_.selected() != nullptr);
  save_->setLabel(state_.saving ? t.editorSaving() : t.editorSave());
  save_->setBusy(state_.saving);
  save_->setEnabled(!state_.saving);
  // The save button has two possible homes. It is taken out of both first, which does nothing for
  // the one it is not in, and then put where the width wants it.
  bottomRows_->removeWidget(save_);
  bottomRow_->removeWidget(save_);
  for (EditorIconButton* b : {prevPage_, nextPage_, zoomOut_, zoomIn_, undo_, redo_, delete_}) b->setSide(wide ? 40 : 32);
  pageLabel_->setPixelSize(wide ? 13 : 12, 500);
  if (wide) {
    bottomRow_->addSpacing(8);
    bottomRow_->addWidget(save_, 0, Qt::AlignVCenter);
    save_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    save_->setFixedHeight(44);
  } else {
    // Index 1 lies between the row of buttons and the notice.
    bottomRows_->insertWidget(1, save_);
    save_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    save_->setFixedHeight(48);
  }
  notice_->setText(state_.tool == EditorTool::redact ? t.editorRedactNotice() : t.editorImageNotice());
  notice_->setAlignment(wide ? (Qt::AlignLeft | Qt::AlignVCenter) : Qt::AlignCenter);
}

void EditorScreen::layoutCanvas() {
  const QRect area = canvasArea_->rect();
  // The message and the spinner sit in the middle of the area.
  const int pad = 24;
  const int msgW = std::max(1, area.width() - 2 * pad);
  const int msgH = canvasMessage_->heightForWidth(msgW);
  // The spinner and the message are centred as one block with 12 pixels between them; without the
  // spinner, after a failure, the message is centred alone.
  if (spinner_->isVisible()) {
    const int total = spinner_->height() + 12 + msgH;
    const int top = (area.height() - total) / 2;
    spinner_->move((area.width() - spinner_->width()) / 2, top);
    canvasMessage_->setGeometry(pad, top + spinner_->height() + 12, msgW, msgH);
  } else {
    canvasMessage_->setGeometry(pad, (area.height() - msgH) / 2, msgW, msgH);
  }
  if (!isLoaded()) return;

  const QSizeF points = state_.pageSizePoints();
  // Width over height of the page. A page without height would divide by zero and is treated as
  // square.
  const double r = points.height() > 0 ? points.width() / points.height() : 1;
  const double Wa = area.width();
  const double Ha = area.height();
  // Fits the page into the area less 24 pixels, first by width, then by height if it is too tall.
  // A page of 595 by 842 in an area of 1000 by 700 starts as 976 by 1381; that exceeds 676, so it
  // becomes 478 by 676.
  double w = std::max(1.0, Wa - 24);
  double h = w / r;
  if (h > Ha - 24) {
    h = std::max(1.0, Ha - 24);
    w = r * h;
  }
  const QSize box(std::max(1, int(std::lround(w * state_.zoom))), std::max(1, int(std::lround(h * state_.zoom))));
  // At zoom 1 the holder is exactly as large as the area and the bars are switched off, so a bar
  // cannot appear, shrink the viewport and upset the fit.
  const bool zoomed = state_.zoom > 1.001;
  scroll_->setHorizontalScrollBarPolicy(zoomed ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  scroll_->setVerticalScrollBarPolicy(zoomed ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  // Zoomed, the holder grows with the page plus 24 pixels but does not fall below the area, so a
  // page that is still narrower stays centred. At zoom 2 the page above is 955 by 1352 and the
  // holder 1000 by 1376.
  const QSize holder = zoomed ? QSize(std::max(area.width(), box.width() + 24), std::max(area.height(), box.height() + 24))
                              : area.size();
  if (canvasHolder_->size() != holder) canvasHolder_->resize(holder);
  const QRect pageRect(QPoint((holder.width() - box.width()) / 2, (holder.height() - box.height()) / 2), box);
  if (canvas_->geometry() != pageRect) canvas_->setGeometry(pageRect);
  requestPageImage();
}

void EditorScreen::requestPageImage() {
  // isVisibleTo() asks about the canvas within this screen, so a render can start even before the
  // screen itself is shown.
  if (!isLoaded() || !canvas_->isVisibleTo(this)) return;
  const int page = state_.page;
  const QSizeF points = state_.pageSizePoints();
  const double dpr = canvas_->devicePixelRatioF();
  // At most 220 dots per inch at zoom 1, growing with the zoom up to 3.
  const double dpi = 220 * std::clamp(state_.zoom, 1.0, 3.0);
  // A PDF point is 1/72 inch, so this is the largest allowed number of pixels per point: 220 / 72
  // = 3.06 at zoom 1.
  const double cap = dpi / 72.0;
  // Renders for the device pixels the canvas covers, up to the cap. A canvas 478 wide at a pixel
  // ratio of 2 needs 956 pixels, 1.61 per point on a page 595 wide, which gives an image of 956 by
  // 1353.
  const double scale = std::min(canvas_->width() * dpr / std::max(1.0, points.width()), cap);
  const QSize pixels(std::max(1, int(std::lround(points.width() * scale))),
                     std::max(1, int(std::lround(points.height() * scale))));
  if (page == renderedPage_ && pixels == renderedSize_) return;
  // Noted before the render is done, so the many redraws that come meanwhile do not start the same
  // one again.
  renderedPage_ = page;
  renderedSize_ = pixels;
  // Renders may finish out of order. Only the result with the newest number is used, so an old
  // page or size cannot replace a newer one.
  const int serial = ++renderSerial_;
  // Pages count from 1 in the state and from 0 in the view document.
  onUi(this, document_.renderPage(page - 1, pixels.width(), pixels.height()))
      .then(this,
            [this, serial, page](const QImage& image) {
              if (serial != renderSerial_) return;
              canvas_->setPageImage(image, page);
            })
      .onFailed(this, [this, serial] {
        // Forgetting the size lets the next layout try again. When a newer request is under way
        // its size must stay, hence the check of the number.
        if (serial == renderSerial_) renderedSize_ = QSize();
      });
}

void EditorScreen::rebuildOptions() {
  const AppLocalizations& t = l10n();
  const PageOverlay* sel = state_.selected();
  const bool imageSelected = sel && sel->kind == OverlayKind::image;
  const EditorTool tool = state_.tool;
  const bool present = showsColours(tool) || tool == EditorTool::signature || tool == EditorTool::image || imageSelected;
  // Names everything that decides which controls the strip has: tool, selected picture, language
  // and width class. While it is unchanged the widgets stay, so a slider is not destroyed in the
  // middle of its own drag.
  const QString key = present ? QStringLiteral("%1|%2|%3|%4").arg(name(tool)).arg(imageSelected ? sel->id : 0).arg(t.localeName()).arg(lastWide_)
                              : QString();
  // The key alone is not enough. After a clear() the old key is empty, just like the key for no
  // strip, and a strip that has to go would be taken for one already gone.
  if (key == optionsKey_ && (options_ != nullptr) == present) {
    refreshOptionValues();
    return;
  }
  optionsKey_ = key;
  if (options_) {
    options_->hide();
    options_->deleteLater();
    options_ = nullptr;
  }
  if (!present) return;

  auto* scroll = new QScrollArea(toolbar_);
  scroll->setObjectName(QStringLiteral("editor-options"));
  scroll->setFrameShape(QFrame::NoFrame);
  new SidewaysWheel(scroll);
  scroll->setWidgetResizable(true);
  scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
  scroll->viewport()->setAutoFillBackground(false);
  auto* content = new QWidget;
  auto* row = new QHBoxLayout(content);
  row->setContentsMargins(4, 4, 4, 6);
  row->setSpacing(0);

  if (showsColours(tool)) {
    for (size_t i = 0; i < editor::kEditorColors.size(); ++i) {
      if (i > 0) row->addSpacing(8);
      auto* dot = new ColorDot(editor::kEditorColors[i], content);
      dot->setObjectName(QStringLiteral("editor-color-%1").arg(i));
      dot->setAccessibleName(t.editorColor());
      const quint32 colour = editor::kEditorColors[i];
      connect(dot, &QAbstractButton::clicked, this, [this, colour] {
        // The choice holds for overlays placed from now on and also recolours the selected one, if
        // there is one.
        state_.color = colour;
        if (PageOverlay* o = state_.selected()) o->color = colour;
        redraw();
      });
      row->addWidget(dot);
    }
  }
  if (showsThickness(tool)) {
    row->addSpacing(8);
    auto* label = new TextView(t.editorThickness(), 12, 400, [](const ZarnColors& c) { return c.textSecondary; }, content);
    label->setMinimumWidth(label->sizeHint().width());
    row->addWidget(label);
    row->addSpacing(6);
    auto* s = slider(0.002, 0.014, state_.strokeWidth, 140, content);
    s->setObjectName(QStringLiteral("editor-thickness"));
    connect(s, &QSlider::valueChanged, this, [this](int v) {
      state_.strokeWidth = fromSlider(v);
      // The new width reaches a selected overlay only if it is ink, a rectangle or an ellipse; for
      // others only the setting for later strokes changes.
      if (PageOverlay* o = state_.selected()) {
        if (o->kind == OverlayKind::ink || o->kind == OverlayKind::rect || o->kind == OverlayKind::ellipse)
          o->strokeWidth = state_.strokeWidth;
      }
      redraw();
    });
    row->addWidget(s);
  }
  if (tool == EditorTool::text) {
    row->addSpacing(8);
    // Sizes are fractions of the page height: 0.026 on a page 842 points high is about 22 points.
    // refreshOptionValues() repeats the three numbers in the same order to mark the chosen chip,
    // so change both.
    const std::pair<QString, double> sizes[] = {
        {t.editorTextSmall(), 0.018}, {t.editorTextMedium(), 0.026}, {t.editorTextLarge(), 0.04}};
    int i = 0;
    for (const auto& [label, size] : sizes) {
      if (i++ > 0) row->addSpacing(6);
      auto* c = chip(label, std::abs(state_.fontSize - size) < 1e-9, content);
      // The counter has already moved on in the line with the spacing, so 1 is taken off to name
      // the chips 0, 1 and 2.
      c->setObjectName(QStringLiteral("editor-text-size-%1").arg(i - 1));
      const double value = size;
      connect(c, &QAbstractButton::clicked, this, [this, value] {
        state_.fontSize = value;
        redraw();
      });
      row->addWidget(c);
    }
  }
  if (tool == EditorTool::image) {
    row->addSpacing(8);
    auto* upload = new FilledButton(t.editorUploadImage(), [this] { uploadImage(); }, content);
    upload->setObjectName(QStringLiteral("editor-upload-image"));
    upload->setButtonIcon(icons::upload_file);
    row->addWidget(upload);
  }
  if (imageSelected) {
    row->addSpacing(12);
    auto* icon = new QWidget(content);
    icon->setFixedSize(18, 18);
    icon->setToolTip(t.editorImageWidth());
    // Paints the symbol from an event filter, which saves a widget class and takes the colour from
    // the theme at each paint. It returns true for paint events, so the widget's own painting is
    // skipped; the icon owns the filter.
    struct Painter : QObject {
      using QObject::QObject;
      bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::Paint) return false;
        auto* w = static_cast<QWidget*>(o);
        QPainter p(w);
        paintMaterialIcon(p, QRectF(w->rect()), icons::photo_size_select_small, 18, rc(w).textSecondary);
        return true;
      }
    };
    icon->installEventFilter(new Painter(icon));
    row->addWidget(icon);
    row->addSpacing(6);
    // The width is a fraction of the page width, from 4% to the whole page.
    auto* s = slider(0.04, 1.0, sel->rect.width(), 180, content);
    s->setObjectName(QStringLiteral("editor-image-width"));
    s->setAccessibleName(t.editorImageWidth());
    // One snapshot on the press, before the first valueChanged moves the picture, stands for the
    // whole drag; the values in between take none.
    connect(s, &QSlider::sliderPressed, this, [this] { state_.snapshot(); redraw(); });
    connect(s, &QSlider::valueChanged, this, [this](int v) { resizeSelectedImage(fromSlider(v)); });
    connect(s, &QSlider::sliderReleased, this, [this] {
      state_.dirty = true;
      redraw();
    });
    row->addWidget(s);
  }
  if (tool == EditorTool::signature) {
    row->addSpacing(8);
    auto* change = textButton(t.editorChangeSignature(), content);
    change->setObjectName(QStringLiteral("editor-change-signature"));
    // The icon is drawn in the colour of the moment; a change of theme rebuilds the strip and with
    // it the icon.
    change->setIcon(materialQIcon(glyph("draw"), 18, rc(this).brandText));
    connect(change, &QAbstractButton::clicked, this, [this] { changeSignature(); });
    row->addWidget(change);
  }
  row->addStretch(1);
  scroll->setWidget(content);
  scroll->setFixedHeight(content->sizeHint().height());
  options_ = scroll;
  toolbarColumn_->addWidget(options_);
  options_->show();
  refreshOptionValues();
}

void EditorScreen::refreshOptionValues() {
  if (!options_) return;
  for (ColorDot* dot : options_->findChildren<ColorDot*>()) dot->setChosen(dot->colour() == state_.color);
  if (auto* s = options_->findChild<QSlider*>(QStringLiteral("editor-thickness"))) {
    // While the user holds the slider it leads and the state follows. Writing a value back then
    // would pull the handle from under the pointer.
    if (!s->isSliderDown()) {
      // Without the blocker setValue() would send valueChanged, whose handler writes the state and
      // calls redraw(), which leads back here.
      const QSignalBlocker block(s);
      s->setValue(sliderValue(state_.strokeWidth));
    }
  }
  if (auto* s = options_->findChild<QSlider*>(QStringLiteral("editor-image-width"))) {
    if (!s->isSliderDown()) {
      if (const PageOverlay* o = state_.selected()) {
        const QSignalBlocker block(s);
        s->setValue(sliderValue(std::clamp(o->rect.width(), 0.04, 1.0)));
      }
    }
  }
  const double sizes[] = {0.018, 0.026, 0.04};
  for (int i = 0; i < 3; ++i) {
    if (auto* c = options_->findChild<QPushButton*>(QStringLiteral("editor-text-size-%1").arg(i)))
      c->setChecked(std::abs(state_.fontSize - sizes[i]) < 1e-9);
  }
}

void EditorScreen::rebuildInspector() {
  const AppLocalizations& t = l10n();
  const bool present = state_.tool == EditorTool::editText;
  // Holds the id of the overlay being edited but not its text or style. Typing therefore keeps the
  // same field and cursor, while opening another text builds a new panel.
  const QString key = present ? QStringLiteral("%1|%2|%3").arg(state_.edit ? state_.edit->overlayId : 0).arg(t.localeName()).arg(lastWide_)
                              : QString();
  if (key == inspectorKey_ && (inspector_ != nullptr) == present) {
    refreshInspectorValues();
    return;
  }
  inspectorKey_ = key;
  if (inspector_) {
    inspector_->hide();
    // Deletion is put off because this can run inside a signal of one of the panel's own widgets,
    // as with "Done". The panel is hidden at once, and the pointer to the field is dropped as the
    // field goes with it.
    inspector_->deleteLater();
    inspector_ = nullptr;
    inspectorField_ = nullptr;
  }
  if (!present) return;

  auto* panel = new QWidget(toolbar_);
  panel->setObjectName(QStringLiteral("editor-inspector"));
  auto* outer = new QVBoxLayout(panel);
  outer->setContentsMargins(4, 4, 4, 6);
  // The panel has two faces: without an open edit it offers the choice of word, line or paragraph
  // with a hint, with one it shows the text field and the style controls.
  if (!state_.edit) {
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    row->addWidget(new TextView(t.editorPick(), 13, 500, [](const ZarnColors& c) { return c.textSecondary; }, panel));
    const QString levels[] = {t.editorLevelWord(), t.editorLevelLine(), t.editorLevelParagraph()};
    for (int level = 0; level < 3; ++level) {
      auto* c = chip(levels[level], state_.blockLevel == level, panel);
      c->setObjectName(QStringLiteral("editor-level-%1").arg(level));
      connect(c, &QAbstractButton::clicked, this, [this, level] {
        state_.blockLevel = level;
        redraw();
      });
      row->addWidget(c);
    }
    auto* hint = new TextView(QString(), 12, 400, [](const ZarnColors& c) { return c.textSecondary; }, panel);
    hint->setObjectName(QStringLiteral("editor-inspector-hint"));
    hint->setWordWrap(true);
    row->addWidget(hint, 1);
    outer->addLayout(row);
  } else {
    auto* frame = new QFrame(panel);
    frame->setObjectName(QStringLiteral("editor-inspector-frame"));
    const ZarnColors& c = rc(this);
    frame->setStyleSheet(QStringLiteral("QFrame#editor-inspector-frame { background: %1; border: 1px solid %2; border-radius: 12px; }")
                             .arg(c.background.name(), c.border.name()));
    auto* col = new QVBoxLayout(frame);
    col->setContentsMargins(10, 10, 10, 10);
    col->setSpacing(8);
    inspectorField_ = new QPlainTextEdit(frame);
    inspectorField_->setObjectName(QStringLiteral("editor-inspector-field"));
    inspectorField_->setPlaceholderText(t.editorEditTextHint());
    inspectorField_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    inspectorField_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    inspectorField_->setFont(zarnFont(this, 14, 400));
    inspectorField_->setStyleSheet(QStringLiteral("QPlainTextEdit { background: %1; color: %2; border: 1px solid %3; border-radius: 10px; padding: 4px 6px; }")
                                       .arg(c.surface.name(), c.textPrimary.name(), c.border.name()));
    // Filled before textChanged is connected, so showing the text does not count as typing.
    if (const PageOverlay* o = state_.editOverlay()) inspectorField_->setPlainText(o->text);
    // The field grows from one to five lines.
    auto fit = [field = inspectorField_] {
      const QFontMetricsF m(field->font());
      // Three lines with a spacing of 17 give 51 + 24 = 75 pixels.
      const int lines = std::clamp(int(field->document()->lineCount()), 1, 5);
      field->setFixedHeight(int(std::ceil(lines * m.lineSpacing())) + 24);
    };
    fit();
    connect(inspectorField_, &QPlainTextEdit::textChanged, this, [this, fit] {
      fit();
      if (PageOverlay* o = state_.editOverlay()) {
        // The text goes straight into the overlay. The redraw() that follows finds field and
        // overlay equal and does not set the field again, so the cursor stays where it is.
        o->text = inspectorField_->toPlainText();
        redraw();
      }
    });
    col->addWidget(inspectorField_);

    auto* sizes = new QHBoxLayout;
    sizes->setSpacing(8);
    // Turns points into a fraction of the page height: 12 points on a page 842 high is 0.01425.
    // The clamp holds the fraction itself, so the limits in points depend on the page, here about
    // 3.4 to 168.
    auto setPoints = [this](double pts) {
      if (PageOverlay* o = state_.editOverlay()) {
        o->fontSize = std::clamp(pts / state_.pageHeightPoints(), 0.004, 0.2);
        redraw();
      }
    };
    auto points = [this] {
      const PageOverlay* o = state_.editOverlay();
      return o ? o->fontSize * state_.pageHeightPoints() : 12.0;
    };
    auto* smaller = new EditorIconButton(glyph("text_decrease"), frame);
    smaller->setObjectName(QStringLiteral("editor-smaller"));
    smaller->setToolTip(t.editorSmallerText());
    smaller->setAccessibleName(t.editorSmallerText());
    // The buttons step by a whole point and start from the exact size, not from the rounded label;
    // stepping down stops at 4.
    connect(smaller, &QAbstractButton::clicked, this, [setPoints, points] { setPoints(std::max(4.0, points() - 1)); });
    sizes->addWidget(smaller);
    // The text is there only to be measured: it sets the minimum width, so the controls beside it
    // do not shift as digits change. refreshInspectorValues() replaces it before the user sees it.
    auto* sizeLabel = new TextView(QStringLiteral("88.8 pt"), 13, 500, [](const ZarnColors& c) { return c.textPrimary; }, frame);
    sizeLabel->setObjectName(QStringLiteral("editor-size-label"));
    sizeLabel->setMinimumWidth(sizeLabel->sizeHint().width());
    sizes->addWidget(sizeLabel);
    auto* bigger = new EditorIconButton(glyph("text_increase"), frame);
    bigger->setObjectName(QStringLiteral("editor-bigger"));
    bigger->setToolTip(t.editorBiggerText());
    bigger->setAccessibleName(t.editorBiggerText());
    connect(bigger, &QAbstractButton::clicked, this, [setPoints, points] { setPoints(points() + 1); });
    sizes->addWidget(bigger);
    auto* s = new QSlider(Qt::Horizontal, frame);
    s->setObjectName(QStringLiteral("editor-size-slider"));
    // In tenths of a point, so from 4 to 96. Setting the range moves the slider from 0 to 40 and
    // sends valueChanged; that must happen before the connection below, or opening the panel would
    // shrink the text.
    s->setRange(40, 960);
    s->setFixedWidth(lastWide_ ? 180 : 120);
    connect(s, &QSlider::valueChanged, this, [setPoints](int v) { setPoints(v / 10.0); });
    sizes->addWidget(s);
    auto* bold = chip(t.editorBold(), false, frame);
    bold->setObjectName(QStringLiteral("editor-bold"));
    connect(bold, &QAbstractButton::clicked, this, [this] {
      if (PageOverlay* o = state_.editOverlay()) {
        o->bold = !o->bold;
        redraw();
      }
    });
    sizes->addWidget(bold);
    // No family stands for the first chip. refreshInspectorValues() compares the overlay with the
    // same three values in the same order, so the two lists have to agree.
    const std::pair<QString, std::optional<QString>> families[] = {
        {QStringLiteral("Sans"), std::nullopt},
        {QStringLiteral("Serif"), QStringLiteral("Times New Roman")},
        {QStringLiteral("Mono"), QStringLiteral("Courier New")}};
    int fi = 0;
    for (const auto& [label, family] : families) {
      auto* f = chip(label, false, frame);
      f->setObjectName(QStringLiteral("editor-family-%1").arg(fi++));
      const std::optional<QString> value = family;
      connect(f, &QAbstractButton::clicked, this, [this, value] {
        if (PageOverlay* o = state_.editOverlay()) {
          o->fontFamily = value;
          redraw();
        }
      });
      sizes->addWidget(f);
    }
    sizes->addStretch(1);
    col->addWidget(sidewaysRow(sizes, frame));

    auto* colours = new QHBoxLayout;
    colours->setSpacing(8);
    // Shows the colour the text had when the edit began, so the user can return to it after trying
    // others.
    auto* original = new ColorDot(state_.edit->startColor, frame);
    original->setObjectName(QStringLiteral("editor-original-color"));
    original->setDropperMark(true);
    original->setToolTip(t.editorOriginalColor());
    original->setAccessibleName(t.editorOriginalColor());
    connect(original, &QAbstractButton::clicked, this, [this] {
      if (PageOverlay* o = state_.editOverlay()) {
        o->color = state_.edit->startColor;
        redraw();
      }
    });
    colours->addWidget(original);
    for (size_t i = 0; i < editor::kEditorColors.size(); ++i) {
      auto* dot = new ColorDot(editor::kEditorColors[i], frame);
      dot->setObjectName(QStringLiteral("editor-edit-color-%1").arg(i));
      dot->setAccessibleName(t.editorColor());
      const quint32 colour = editor::kEditorColors[i];
      connect(dot, &QAbstractButton::clicked, this, [this, colour] {
        if (PageOverlay* o = state_.editOverlay()) {
          o->color = colour;
          redraw();
        }
      });
      colours->addWidget(dot);
    }
    colours->addSpacing(8);
    auto* restore = textButton(t.editorRestore(), frame);
    restore->setObjectName(QStringLiteral("editor-restore"));
    connect(restore, &QAbstractButton::clicked, this, [this] {
      state_.restoreOriginal();
      redraw();
    });
    colours->addWidget(restore);
    // Ending the edit changes the panel's key, so this redraw() replaces the panel that holds the
    // button being clicked.
    auto* done = new FilledButton(t.editorEditDone(), [this] {
      finishEdit();
      redraw();
    }, frame);
    done->setObjectName(QStringLiteral("editor-edit-done"));
    colours->addWidget(done);
    colours->addStretch(1);
    col->addWidget(sidewaysRow(colours, frame));
    col->addWidget(new TextView(t.editorDragToMove(), 12, 400, [](const ZarnColors& c) { return c.textTertiary; }, frame));
    outer->addWidget(frame);
  }
  inspector_ = panel;
  // Between the tool row and the options strip.
  toolbarColumn_->insertWidget(1, inspector_);
  inspector_->show();
  refreshInspectorValues();
  if (inspectorField_) {
    // Waits for the event loop, so the click that opened the edit is finished before the focus
    // moves. The field is the context object, so the call is dropped if the panel is rebuilt
    // first.
    QTimer::singleShot(0, inspectorField_, [field = QPointer<QPlainTextEdit>(inspectorField_)] {
      if (field) {
        field->setFocus(Qt::OtherFocusReason);
        field->moveCursor(QTextCursor::End);
      }
    });
  }
}

void EditorScreen::refreshInspectorValues() {
  if (!inspector_) return;
  const AppLocalizations& t = l10n();
  if (auto* hint = inspector_->findChild<TextView*>(QStringLiteral("editor-inspector-hint"))) {
    // Only a page that has been read and has no runs is reported as having no text. While the
    // reading is still under way there is no entry, and the usual hint is shown.
    const auto it = state_.blocks.constFind(state_.page);
    const bool noText = it != state_.blocks.constEnd() && it->runs.isEmpty();
    hint->setText(noText ? t.editorNoEditableText() : t.editorTapToEdit());
  }
  for (int level = 0; level < 3; ++level) {
    if (auto* c = inspector_->findChild<QPushButton*>(QStringLiteral("editor-level-%1").arg(level)))
      c->setChecked(state_.blockLevel == level);
  }
  const PageOverlay* o = state_.editOverlay();
  if (!o) return;
  const double pts = o->fontSize * state_.pageHeightPoints();
  // One decimal below 10 points, none from there on: 9.5 is shown as "9.5 pt" and 12.3 as "12 pt".
  if (auto* label = inspector_->findChild<TextView*>(QStringLiteral("editor-size-label")))
    label->setText(QString::number(pts, 'f', pts < 10 ? 1 : 0) + QStringLiteral(" pt"));
  if (auto* s = inspector_->findChild<QSlider*>(QStringLiteral("editor-size-slider"))) {
    if (!s->isSliderDown()) {
      const QSignalBlocker block(s);
      // The slider is rounded to tenths and held to its range, but with its signals blocked none
      // of that flows back, so a text of 120 points keeps its size while the slider stands at 96.
      s->setValue(int(std::lround(std::clamp(pts, 4.0, 96.0) * 10)));
    }
  }
  if (auto* b = inspector_->findChild<QPushButton*>(QStringLiteral("editor-bold"))) b->setChecked(o->bold);
  const std::optional<QString> families[] = {std::nullopt, QStringLiteral("Times New Roman"), QStringLiteral("Courier New")};
  for (int i = 0; i < 3; ++i) {
    if (auto* f = inspector_->findChild<QPushButton*>(QStringLiteral("editor-family-%1").arg(i)))
      f->setChecked(o->fontFamily == families[i]);
  }
  if (auto* dot = inspector_->findChild<ColorDot*>(QStringLiteral("editor-original-color")))
    dot->setChosen(o->color == state_.edit->startColor);
  for (size_t i = 0; i < editor::kEditorColors.size(); ++i) {
    if (auto* dot = inspector_->findChild<ColorDot*>(QStringLiteral("editor-edit-color-%1").arg(i)))
      dot->setChosen(o->color == editor::kEditorColors[i]);
  }
  // The two differ after a change from outside the field, such as restoring the original. The
  // comparison matters, because setPlainText() throws away the cursor and the field's own undo
  // history.
  if (inspectorField_ && inspectorField_->toPlainText() != o->text) {
    const QSignalBlocker block(inspectorField_);
    inspectorField_->setPlainText(o->text);
  }
}

// --- Operations

EditorToolButton* EditorScreen::toolButton(EditorTool tool) const {
  for (int i = 0; i < toolButtons_.size(); ++i)
    if (toolRow()[i].tool == tool) return toolButtons_[i];
  return nullptr;
}

QAbstractButton* EditorScreen::backButton() const { return static_cast<QAbstractButton*>(back_); }
QAbstractButton* EditorScreen::saveButton() const { return save_; }

void EditorScreen::selectTool(EditorTool tool) {
  // Choosing editText requests the text of the page and does not end an edit here; for every other
  // tool the open edit is finished before the state changes tools.
  if (tool == EditorTool::editText) {
    state_.tool = tool;
    loadRuns();
  } else {
    finishEdit();
  }
  state_.selectTool(tool);
  redraw();
}

void EditorScreen::setZoom(double zoom) {
  state_.setZoom(zoom);
  redraw();
}

void EditorScreen::goToPage(int page) {
  // Key and button handlers pass page - 1 or page + 1 unchecked, so the range is tested here. The
  // same page is refused too, as it would end an open edit for nothing.
  if (page < 1 || page > state_.pageCount || page == state_.page) return;
  // The open edit belongs to the page being left, so it is finished before the page number
  // changes; loadRuns() reads that number and has to come after.
  finishEdit();
  state_.goToPage(page);
  if (state_.tool == EditorTool::editText) loadRuns();
  redraw();
}

void EditorScreen::undo() {
  state_.undoAction();
  redraw();
}

void EditorScreen::redo() {
  state_.redoAction();
  redraw();
}

void EditorScreen::deleteSelected(bool fromKeyboard) {
  // In a text field Delete and Backspace belong to the text; the overlay must survive them.
  if (fromKeyboard && typingInField()) return;
  state_.deleteSelected();
  redraw();
}

bool EditorScreen::typingInField() const { return isTextField(QApplication::focusWidget()); }

void EditorScreen::finishEdit() {
  state_.finishEdit();
}

void EditorScreen::loadRuns() {
  if (!isLoaded()) return;
  // The page number is copied, so a result that arrives after the user has moved on is still filed
  // under its own page.
  const int page = state_.page;
  // A page is read once and then kept. An entry appears only when the reading has succeeded, so
  // after a failure the next call tries again.
  if (state_.blocks.contains(page)) return;
  const pdf::PdfSource source{args_.document.name, bytes_};
  onUi(this, pdf::readTextBlocks(source, page))
      .then(this, [this, page](const pdf::PageTextBlocks& blocks) {
        state_.blocks.insert(page, blocks);
        redraw();
      })
      .onFailed(this, [] {});
  // Independent of the text blocks: either result may come first, and a failure of one does not
  // affect the other.
  onUi(this, pdf::renderPageBgra(source, page, 1.5))
      .then(this, [this, page](const pdf::RenderedPage& rendered) { state_.renders.insert(page, rendered); })
      .onFailed(this, [] {});
}

// --- Gestures

void EditorScreen::onTapUp(QPointF position, QSizeF size) {
  // Turns pixels of the page box into fractions of the page, so a tap at 239, 338 on a box of 478
  // by 676 becomes 0.5, 0.5 and holds at any zoom.
  const QPointF p = editor::EditorState::norm(position, size);
  // The five placing tools ask for something first and place it later, in a callback. The other
  // tools are handled by the state, which reports whether anything changed.
  switch (state_.tool) {
    case EditorTool::text: addText(p); return;
    case EditorTool::note: addNote(p); return;
    case EditorTool::stamp: addStamp(p); return;
    case EditorTool::image: addImage(p); return;
    case EditorTool::signature: addSignature(p); return;
    default: break;
  }
  if (state_.onTapUp(position, size)) redraw();
}

void EditorScreen::onPanStart(QPointF position, QSizeF size) {
  if (state_.onPanStart(position, size)) redraw();
}

void EditorScreen::onPanUpdate(QPointF position, QSizeF size) {
  // Moves come in quick succession, so only the canvas is repainted; onPanEnd() brings the buttons
  // and panels up to date with a full redraw().
  if (state_.onPanUpdate(position, size)) {
    canvas_->update();
  }
}

void EditorScreen::onPanEnd() {
  state_.onPanEnd();
  redraw();
}

// --- Placing

void EditorScreen::addText(QPointF p) {
  const AppLocalizations& t = l10n();
  QPointer<EditorScreen> self(this);
  askEditorText(this, t.editorAddTextTitle(), t.editorAddTextHint(), 1, 4, [self, p](std::optional<QString> text) {
    // Cancelling gives no text and "Done" on a blank field gives an empty one; neither places
    // anything, nor does an answer that comes after the screen was hidden or destroyed.
    if (!self || !self->isVisible() || !text || text->isEmpty()) return;
    PageOverlay o(OverlayKind::text);
    // Both corners are the tapped point: the rectangle starts as a mere position without a size.
    o.rect = editor::EdgeRect{p.x(), p.y(), p.x(), p.y()};
    o.text = *text;
    // Size and colour are read when the dialog is answered, not when it was opened.
    o.fontSize = self->state_.fontSize;
    o.color = self->state_.color;
    self->state_.place(std::move(o));
    self->redraw();
  });
}

void EditorScreen::addNote(QPointF p) {
  const AppLocalizations& t = l10n();
  QPointer<EditorScreen> self(this);
  askEditorText(this, t.editorNoteTitle(), t.editorNoteHint(), 2, 5, [self, p](std::optional<QString> text) {
    if (!self || !self->isVisible() || !text || text->isEmpty()) return;
    PageOverlay o(OverlayKind::note);
    o.rect = editor::EdgeRect{p.x(), p.y(), p.x(), p.y()};
    o.text = *text;
    // Notes have a fixed size and colour and do not follow the settings of the text tool.
    o.fontSize = 0.02;
    o.color = editor::kDefaultColor;
    self->state_.place(std::move(o));
    self->redraw();
  });
}

void EditorScreen::addStamp(QPointF p) {
  QPointer<EditorScreen> self(this);
  chooseStamp(this, [self, p](std::optional<StampChoice> stamp) {
    if (!self || !self->isVisible() || !stamp) return;
    PageOverlay o(OverlayKind::stamp);
    o.rect = editor::EdgeRect{p.x(), p.y(), p.x(), p.y()};
    o.text = stamp->text;
    o.fontSize = 0.03;
    o.color = stamp->color;
    self->state_.place(std::move(o));
    self->redraw();
  });
}

void EditorScreen::addImage(QPointF p) { pickImageAndPlace(p, 0.3); }

// There is no tap to go by, so the picture goes to a fixed point, in the middle across and
// slightly above the middle down, and is wider than a tapped one.
void EditorScreen::uploadImage() { pickImageAndPlace(QPointF(0.5, 0.45), 0.4); }

void EditorScreen::pickImageAndPlace(QPointF p, double width) {
  QPointer<EditorScreen> self(this);
  ToolFilePicker::pickFile(platform::FileType::image, {})
      .then(this,
            [self, p, width](const std::optional<platform::PickedFile>& picked) {
              if (!self || !self->isVisible() || !picked) return;
              // The reader is copied out, since the picked file is gone when the worker runs. A
              // missing reader gives empty bytes, which then go through the decoding like any
              // others.
              auto read = picked->readBytes;
              onUi(self.data(), QtConcurrent::run([read] { return read ? read() : QByteArray(); }))
                  .then(self.data(),
                        [self, p, width](const QByteArray& bytes) {
                          if (!self || !self->isVisible()) return;
                          self->placeImage(bytes, p, width);
                        })
                  .onFailed(self.data(), [] {});
            })
      .onFailed(this, [] {});
}

// Decodes the picture off to the side and places it when that is done. The overlay carries both
// the decoded image and the original bytes. The page is the one shown at that moment, not the one
// shown when the picture was chosen.
void EditorScreen::placeImage(const QByteArray& bytes, QPointF p, double width,
                              std::function<void()> onFailure) {
  QPointer<EditorScreen> self(this);
  onUi(this, editor::decodePlacedPicture(bytes))
      .then(this,
            [self, bytes, p, width](const QImage& image) {
              if (!self || !self->isVisible()) return;
              PageOverlay o(OverlayKind::image);
              o.rect = editor::placedImageRect(QSizeF(image.size()), p, width, self->state_.pageSizePoints());
              o.image = image;
              o.imageBytes = bytes;
              self->state_.place(std::move(o));
              self->redraw();
            })
      .onFailed(this, [onFailure] {
        // Only the stored signature passes a handler; for the other callers a picture that cannot
        // be decoded is dropped silently.
        if (onFailure) onFailure();
      });
}

void EditorScreen::addSignature(QPointF p) {
  SignatureNotifier& store = read(signatureProvider);
  QPointer<EditorScreen> self(this);
  // With a stored signature the pad is skipped and the picture is placed straight at the tap, 0.28
  // of the page wide.
  if (const std::optional<QByteArray>& stored = store.state()) {
    // A stored value that is no picture counts as none: the pad is offered again.
    placeImage(*stored, p, 0.28, [self, p] {
      if (!self || !self->isVisible()) return;
      // Has to come before the second try, which would otherwise take the same stored value and
      // fail again.
      read(signatureProvider).forgetDamaged();
      self->addSignature(p);
    });
    return;
  }
  showSignaturePad(this, [self, p](std::optional<QByteArray> png) {
    if (!self || !self->isVisible() || !png) return;
    // Storing and placing are independent: if the signature cannot be stored, it is still placed
    // this once.
    read(signatureProvider).save(*png).onFailed([] {});
    self->placeImage(*png, p, 0.28);
  });
}

void EditorScreen::changeSignature() {
  QPointer<EditorScreen> self(this);
  showSignaturePad(this, [self](std::optional<QByteArray> png) {
    if (!self || !self->isVisible() || !png) return;
    // Only replaces the stored signature. Those already placed carry their own image and stay as
    // they are.
    read(signatureProvider).save(*png).onFailed([] {});
  });
}

void EditorScreen::resizeSelectedImage(double width) {
  PageOverlay* o = state_.selected();
  if (!o || o->kind != OverlayKind::image) return;
  o->rect = editor::resizedImageRect(o->rect, width);
  redraw();
}

// --- Saving

namespace {

// The pages' overlays alike, ignoring pages that hold none.
bool sameEdits(const QMap<int, QList<PageOverlay>>& a, const QMap<int, QList<PageOverlay>>& b) {
  // Lists the pages that hold an overlay, in rising order because a QMap is sorted, so two such
  // lists can be compared directly. A page whose last overlay was deleted thus equals one that
  // never had any.
  auto nonEmpty = [](const QMap<int, QList<PageOverlay>>& m) {
    QList<int> pages;
    for (auto it = m.cbegin(); it != m.cend(); ++it)
      if (!it->isEmpty()) pages.append(it.key());
    return pages;
  };
  const QList<int> pa = nonEmpty(a);
  if (pa != nonEmpty(b)) return false;
  for (int p : pa)
    if (!editor::sameOverlays(a.value(p), b.value(p))) return false;
  return true;
}

}  // namespace

void EditorScreen::save() {
  if (!isLoaded() || state_.saving || !isVisible()) return;
  // The list of pages is fixed here. A page first edited while the save runs is not included; the
  // comparison at the end then differs and the document stays marked as changed.
  const QList<int> pages = state_.editedPages();
  if (pages.isEmpty()) {
    snack(l10n().editorNothingToSave());
    return;
  }
  state_.saving = true;
  state_.selectedId.reset();
  redraw();

  const pdf::PdfSource source{args_.document.name, bytes_};
  // What the save begins with: the changed flag is cleared afterwards only when nothing
  // changed while it ran, so an edit made meanwhile is never marked as saved.
  const QMap<int, QList<PageOverlay>> atStart = state_.allOverlays();
  // Shared by the steps and the final call, which run one after another long after save() has
  // returned.
  auto images = std::make_shared<QMap<int, QByteArray>>();
  QPointer<EditorScreen> self(this);

  // The common end of success and failure: it clears the saving flag, without which no further
  // save could start. A PdfToolException is shown to the user, other errors end the save without a
  // message.
  auto finish = [self](std::exception_ptr error) {
    if (!self) return;
    self->state_.saving = false;
    if (error) {
      try {
        std::rethrow_exception(error);
      } catch (const pdf::PdfToolException& e) {
        self->snack(pdfToolErrorMessage(l10n(), e));
      } catch (...) {
      }
    }
    self->redraw();
  };

  auto written = [self, source, atStart, finish](const QByteArray& pdfBytes) {
    if (!self) return;
    saveFiles({NamedBytes{editor::editedFileName(source.name), pdfBytes}})
        .then(self.data(),
              [self, atStart, finish](const SaveOutcome& outcome) {
                if (!self) return;
                // A count of 0 means that no file was written; the changed flag then stays and no
                // message appears.
                if (outcome.count > 0) {
                  if (sameEdits(atStart, self->state_.allOverlays())) self->state_.dirty = false;
                  if (self->isVisible())
                    showSaved(self, describeSave(l10n(), outcome, l10n().editorSavedMessage()));
                }
                finish(nullptr);
              })
        .onFailed(self.data(), [finish] { finish(std::current_exception()); });
  };

  // One page after the other: render, paint its overlays as they are now, encode.
  auto step = std::make_shared<std::function<void(int)>>();
  *step = [self, source, pages, images, finish, written, step](int index) {
    if (!self) return;
    // The end of the chain. For pages 2 and 5 the indexes 0 and 1 handle one page each, and index
    // 2 puts both pictures into the document and goes on to writing the file.
    if (index >= pages.size()) {
      onUi(self.data(), pdf::replacePagesWithImages(source, *images))
          .then(self.data(), written)
          .onFailed(self.data(), [finish] { finish(std::current_exception()); });
      return;
    }
    const int page = pages[index];
    onUi(self.data(), pdf::renderPageBgra(source, page, 2.5))
        .then(self.data(),
              [self, page](const pdf::RenderedPage& rendered) {
                // Takes the overlays as they are when this page's turn comes, not those from the
                // start. An edit made in the meantime may thus be in the file, and the document is
                // still marked as changed, so at worst it is saved twice.
                return onUi(self.data(), editor::compositePageToJpeg(rendered, self->state_.itemsOf(page), 92));
              })
        .unwrap()
        .then(self.data(),
              [images, page, step, index](const QByteArray& jpeg) {
                images->insert(page, jpeg);
                (*step)(index + 1);
              })
        .onFailed(self.data(), [finish, step] {
          *step = nullptr;
          finish(std::current_exception());
        });
  };
  (*step)(0);
}

void EditorScreen::snack(const QString& message) {
  // The message before is removed first, so the new one shows at once.
  hideSnackBar(this);
  showSnackBar(this, message);
}

// --- Leaving

void EditorScreen::confirmLeave(std::function<void(bool)> done) {
  // With nothing unsaved the answer is given at once, before this function returns; callers must
  // be ready for that.
  if (!state_.dirty) {
    if (done) done(true);
    return;
  }
  // Joined before looking for an open dialog, so several askers, such as the back button and the
  // closing window, share one dialog and each gets its answer.
  if (done) leaveWaiters_.append(std::move(done));
  if (auto* open = qobject_cast<ModalOverlay*>(leaveDialog_.data()); open && open->isOpen()) return;  // already asking
  QPointer<EditorScreen> self(this);
  leaveDialog_ = askToLeave(this, [self](bool leave) {
    if (!self) return;
    if (leave) {
      // Cleared before the waiters are called: one of them may ask mayLeave() again, which has to
      // say yes now and not open a second dialog.
      self->state_.dirty = false;
      self->redraw();
    }
    // The list is emptied before the calls, so a waiter that asks again adds to a fresh list and
    // not to the one being walked through.
    for (const auto& waiter : std::exchange(self->leaveWaiters_, {})) waiter(leave);
  });
}

void EditorScreen::leaveIfConfirmed() {
  QPointer<EditorScreen> self(this);
  confirmLeave([self](bool leave) {
    if (!leave || !self || !self->isVisible()) return;
    // Leaves from the event loop and not from within the dialog's own signal, as removing the
    // screen there could destroy objects still in use further up the call.
    QTimer::singleShot(0, self, [self] {
      if (self) router().pop();
    });
  });
}

// The answer is needed at once, but the user's is not there yet. So a changed document says no and
// opens the dialog; if the user agrees, leaveIfConfirmed() removes the screen itself.
bool EditorScreen::mayLeave() {
  if (!state_.dirty) return true;
  leaveIfConfirmed();
  return false;
}

// --- Events

void EditorScreen::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // The focus is taken only the first time, so that keys work without a click; on later shows it
  // stays where it was.
  if (!shownOnce_) {
    shownOnce_ = true;
    setFocus(Qt::OtherFocusReason);
  }
  redraw();
}

void EditorScreen::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  // Crossing the limit between wide and narrow moves the save button and rebuilds panels, so a new
  // layout of the canvas alone would not do.
  redraw();
}

void EditorScreen::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), rc(this).background);
}

// Tells which keys the editor claims before the menus. Zoom keys are claimed even while typing;
// undo, redo and delete are left to a text field that has the focus.
bool EditorScreen::ownsShortcut(const QKeyEvent& key) const {
  switch (keyAction(key)) {
    case KeyAction::none: return false;
    case KeyAction::zoomIn: case KeyAction::zoomOut: case KeyAction::zoomReset: return true;
    default: return !typingInField();
  }
}

void EditorScreen::keyPressEvent(QKeyEvent* e) {
  switch (keyAction(*e)) {
    case KeyAction::undo:
      // While the user types, the key changes nothing here, yet it is accepted below and does not
      // travel on to the parent.
      if (!typingInField()) undo();
      break;
    case KeyAction::redo:
      if (!typingInField()) redo();
      break;
    case KeyAction::zoomIn: setZoom(state_.zoom * editor::kZoomStep); break;
    case KeyAction::zoomOut: setZoom(state_.zoom / editor::kZoomStep); break;
    case KeyAction::zoomReset: setZoom(1); break;
    case KeyAction::remove: deleteSelected(true); break;
    case KeyAction::none: QWidget::keyPressEvent(e); return;
  }
  e->accept();
}

bool EditorScreen::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride) {
    // Menu shortcuts would otherwise take the editor's own keys first.
    auto* w = qobject_cast<QWidget*>(watched);
    // The filter sees the events of the whole application; only those for this screen or a widget
    // inside it count, and only while it is visible.
    if (w && isVisible() && (w == this || isAncestorOf(w))) {
      auto* key = static_cast<QKeyEvent*>(event);
      if (ownsShortcut(*key)) {
        // Accepting a ShortcutOverride tells Qt not to trigger a shortcut; the key then arrives as
        // an ordinary press and ends up in keyPressEvent().
        key->accept();
        return true;
      }
    }
    return false;
  }
  if (watched == scroll_->viewport()) {
    if (event->type() == QEvent::Wheel) {
      auto* wheel = static_cast<QWheelEvent*>(event);
      // Without Control or Meta the event goes on to the scroll area and moves the page as usual.
      if (wheel->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) {
        // Qt's delta is positive when scrolling up; a wheel notch counts as 50 pixels.
        const double up = wheel->pixelDelta().isNull() ? wheel->angleDelta().y() * 50.0 / 120.0
                                                       : wheel->pixelDelta().y();
        // The exponential makes equal turns multiply the zoom by equal factors: one notch up is
        // exp(50 / 300) = 1.18, and one notch down undoes it.
        setZoom(state_.zoom * std::exp(up / 300.0));
        wheel->accept();
        return true;
      }
    } else if (event->type() == QEvent::NativeGesture) {
      auto* gesture = static_cast<QNativeGestureEvent*>(event);
      if (gesture->gestureType() == Qt::ZoomNativeGesture && gesture->value() != 0) {
        // The gesture sends small relative changes, which are damped: a value of 0.25 multiplies
        // the zoom by 1.02.
        setZoom(state_.zoom * (1 + gesture->value() * 0.08));
        return true;
      }
    }
  }
  // The event is only observed and still passed on, as the area's own layout needs it too.
  if (watched == canvasArea_ && event->type() == QEvent::Resize) layoutCanvas();
  return QWidget::eventFilter(watched, event);
}

}  // namespace zarn
