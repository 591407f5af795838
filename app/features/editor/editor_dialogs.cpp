/*
 * Builds the modal prompts with which the editor asks the user for something, and the small
 * widgets that sit inside them. Each constructor lays out a body, wires its buttons to accept() or
 * reject(), and passes the body to the base class. A button that yields a value stores it in
 * answer_ before accept(), because the free functions read answer() when ModalOverlay::finished
 * arrives. They connect to that signal before open(), so a close cannot slip past. A dismissal
 * leaves answer_ empty and the callback gets std::nullopt; the leave dialog passes a bool taken
 * from the result code instead.
 */
#include "features/editor/editor_dialogs.h"

#include "core/theme/ui_changes.h"
#include "core/theme/zarn_colors.h"
#include "core/widgets/primary_button.h"
#include "core/widgets/text_style.h"
#include "core/widgets/text_view.h"
#include "l10n/app_localizations.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace zarn {
namespace {

QPushButton* textButton(const QString& label, QWidget* parent) {
  auto* b = new QPushButton(label, parent);
  b->setProperty("zarnKind", QStringLiteral("text"));
  b->setCursor(Qt::PointingHandCursor);
  return b;
}

TextView* titleView(const QString& text, QWidget* parent) {
  auto* title = new TextView(text, 20, 600, [](const ZarnColors& c) { return c.textPrimary; }, parent);
  title->setWordWrap(true);
  return title;
}

// The padding and border widths here are part of the height sum in fitField(); change them
// together, or the last line of the field is cut or floats.
QString fieldSheet(const ZarnColors& c) {
  return QStringLiteral(
             "QPlainTextEdit { background: %1; color: %2; border: 1px solid %3; border-radius: 12px;"
             " padding: 6px 8px; selection-background-color: %4; }"
             "QPlainTextEdit:focus { border: 2px solid %4; }")
      .arg(c.surface.name(), c.textPrimary.name(), c.border.name(), c.brand.name());
}

// Children placed left to right and wrapped, centred on each row.
class WrapBox : public QWidget {
public:
  WrapBox(int gap, QWidget* parent) : QWidget(parent), gap_(gap) {}
  // Adding places nothing yet: it tells the layout above that the height may differ, and the items
  // get their positions in resizeEvent().
  void add(QWidget* w) {
    w->setParent(this);
    items_.append(w);
    updateGeometry();
  }
  bool hasHeightForWidth() const override { return true; }
  // A dry run of the same row breaking that resizeEvent() applies, so the height promised to the
  // layout is the height used.
  int heightForWidth(int w) const override { return place(w, false); }
  QSize sizeHint() const override { return QSize(480, place(480, false)); }

protected:
  void resizeEvent(QResizeEvent*) override { place(width(), true); }

private:
  // Breaks the items into rows and returns the total height; widgets move only when apply is set.
  // With a gap of 10 and a width of 480, items of 200, 200 and 100 give a first row of 410, since
  // 410 + 10 + 100 = 520 no longer fits. That row starts at x = (480 - 410) / 2 = 35 and the third
  // item opens the next row.
  int place(int width, bool apply) const {
    int y = 0;
    qsizetype i = 0;
    while (i < items_.size()) {
      int rowWidth = 0, rowHeight = 0;
      qsizetype j = i;
      while (j < items_.size()) {
        const QSize s = items_[j]->sizeHint();
        const int next = rowWidth + (j > i ? gap_ : 0) + s.width();
        // The first item of a row is taken even when it is wider than the box. Without the j > i
        // test such an item would leave j equal to i and the outer loop would not end.
        if (j > i && next > width) break;
        rowWidth = next;
        rowHeight = std::max(rowHeight, s.height());
        ++j;
      }
      if (apply) {
        // An item wider than the box would give a negative start; it begins at the left edge
        // instead.
        int x = std::max(0, (width - rowWidth) / 2);
        for (qsizetype k = i; k < j; ++k) {
          const QSize s = items_[k]->sizeHint();
          items_[k]->setGeometry(x, y + (rowHeight - s.height()) / 2, s.width(), s.height());
          x += s.width() + gap_;
        }
      }
      y += rowHeight + gap_;
      i = j;
    }
    // Takes off the gap added after the last row. With no items y is 0 and the difference
    // negative, so the result is held at 0.
    return std::max(0, y - gap_);
  }
  int gap_;
  QList<QWidget*> items_;
};

// One stamp of the sheet: its text in 16-pixel type of weight 800 in a frame of its colour.
class StampButton : public QAbstractButton {
public:
  StampButton(const StampChoice& stamp, QWidget* parent) : QAbstractButton(parent), stamp_(stamp) {
    setText(stamp.text);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
  }
  // Measures with the same font paintEvent() draws with. The 5 is the 2.5-pixel frame on both
  // sides, the 32 and 20 are room around the text: a text 100 wide and 22 high gives 137 by 47.
  QSize sizeHint() const override {
    const QFontMetricsF m(zarnFont(this, 16, 800));
    return QSize(int(std::ceil(m.horizontalAdvance(text()))) + 32 + 5, int(std::ceil(m.height())) + 20 + 5);
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor colour = QColor::fromRgba(stamp_.color);
    p.setPen(QPen(colour, 2.5));
    p.setBrush(underMouse() || hasFocus() ? QColor(colour.red(), colour.green(), colour.blue(), 20) : Qt::transparent);
    // Moves the outline in by half the pen width, so that the 2.5-pixel stroke stays inside the
    // widget and is not clipped.
    p.drawRoundedRect(QRectF(rect()).adjusted(1.25, 1.25, -1.25, -1.25), 8, 8);
    p.setFont(zarnFont(this, 16, 800));
    p.drawText(rect(), Qt::AlignCenter, text());
  }

private:
  StampChoice stamp_;
};

}  // namespace

// --- Text prompt

EditorTextPrompt::EditorTextPrompt(QWidget* anyWidgetInWindow, const QString& title,
                                   const QString& hint, int minLines, int maxLines)
    : DialogFrame(anyWidgetInWindow), minLines_(minLines), maxLines_(maxLines) {
  const AppLocalizations& t = l10n();
  auto* body = new QWidget;
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(24, 24, 24, 16);
  column->setSpacing(0);
  column->addWidget(titleView(title, body));
  column->addSpacing(16);
  field_ = new QPlainTextEdit(body);
  field_->setObjectName(QStringLiteral("editor-text-field"));
  field_->setPlaceholderText(hint);
  field_->setFont(zarnFont(body, 15, 400));
  field_->setStyleSheet(fieldSheet(rc(body)));
  // Tab moves on to the buttons instead of putting a tab character in the text.
  field_->setTabChangesFocus(true);
  field_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  connect(field_, &QPlainTextEdit::textChanged, this, [this] { fitField(); });
  column->addWidget(field_);
  column->addSpacing(18);
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(8);
  buttons->addStretch(1);
  cancel_ = textButton(t.editorCancel(), body);
  connect(cancel_, &QAbstractButton::clicked, this, [this] { reject(); });
  buttons->addWidget(cancel_);
  done_ = new FilledButton(t.editorDialogDone(), [this] {
    // A text of nothing but spaces becomes an empty string here, not std::nullopt, so callers have
    // to check for both.
    answer_ = field_->toPlainText().trimmed();
    accept();
  }, body);
  buttons->addWidget(done_);
  column->addLayout(buttons);
  setContent(body);
  // The empty field has sent no textChanged yet, so its first height is set by hand.
  fitField();
}

void EditorTextPrompt::fitField() {
  const QFontMetricsF m(field_->font());
  // std::clamp needs minLines_ to be no greater than maxLines_. Past maxLines_ the field stops
  // growing and its scroll bar takes over.
  const int lines = std::clamp(int(field_->document()->lineCount()), minLines_, maxLines_);
  // The 12 is the sheet's padding above and below, and the 4 leaves room for the 2-pixel focus
  // border on both sides. Three lines with a spacing of 18 give 54 + 24 = 78.
  const int h = int(std::ceil(lines * m.lineSpacing())) + 12 + 8 + 4;
  // Most keystrokes keep the number of lines, so the dialog is laid out again only when the height
  // really changes.
  if (field_->height() != h) {
    field_->setFixedHeight(h);
    relayout();
  }
}

EditorTextPrompt* askEditorText(QWidget* anyWidgetInWindow, const QString& title, const QString& hint,
                                int minLines, int maxLines,
                                std::function<void(std::optional<QString>)> done) {
  auto* prompt = new EditorTextPrompt(anyWidgetInWindow, title, hint, minLines, maxLines);
  // The prompt is also the context object of the connection, so the handler goes away with it and
  // the captured pointer is not used after its end.
  QObject::connect(prompt, &ModalOverlay::finished, prompt, [prompt, done](int) {
    if (done) done(prompt->answer());
  });
  prompt->open();
  prompt->field()->setFocus(Qt::OtherFocusReason);
  return prompt;
}

// --- Stamps

QList<StampChoice> editorStamps() {
  // The texts are looked up at each call, so the sheet shows the language active when it opens.
  // The colours are ARGB, with the leading FF as full opacity.
  const AppLocalizations& t = l10n();
  return {
      {t.editorStampApproved(), 0xFF1F9D55},     {t.editorStampDraft(), 0xFF8A8A93},
      {t.editorStampConfidential(), 0xFFE5202A}, {t.editorStampPaid(), 0xFF2D62D9},
      {t.editorStampCopy(), 0xFFC27A0C},         {t.editorStampRejected(), 0xFFE5202A},
  };
}

StampSheet::StampSheet(QWidget* anyWidgetInWindow) : BottomSheet(anyWidgetInWindow) {
  auto* body = new QWidget;
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(16, 20, 16, 16);
  auto* wrap = new WrapBox(10, body);
  for (const StampChoice& stamp : editorStamps()) {
    auto* button = new StampButton(stamp, wrap);
    wrap->add(button);
    buttons_.append(button);
    // The stamp is captured by value: the loop variable refers into a temporary list that is gone
    // before a click can come.
    connect(button, &QAbstractButton::clicked, this, [this, stamp] {
      answer_ = stamp;
      accept();
    });
  }
  column->addWidget(wrap);
  setSheetContent(body);
}

StampSheet* chooseStamp(QWidget* anyWidgetInWindow, std::function<void(std::optional<StampChoice>)> done) {
  auto* sheet = new StampSheet(anyWidgetInWindow);
  QObject::connect(sheet, &ModalOverlay::finished, sheet, [sheet, done](int) {
    if (done) done(sheet->answer());
  });
  sheet->open();
  return sheet;
}

// --- Leave dialog

LeaveDialog::LeaveDialog(QWidget* anyWidgetInWindow) : DialogFrame(anyWidgetInWindow) {
  const AppLocalizations& t = l10n();
  auto* body = new QWidget;
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(24, 24, 24, 16);
  column->setSpacing(0);
  column->addWidget(titleView(t.editorLeaveTitle(), body));
  column->addSpacing(12);
  auto* text = new TextView(t.editorLeaveText(), 14, 400, [](const ZarnColors& c) { return c.textSecondary; }, body);
  text->setWordWrap(true);
  column->addWidget(text);
  column->addSpacing(20);
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(8);
  buttons->addStretch(1);
  cancel_ = textButton(t.editorCancel(), body);
  connect(cancel_, &QAbstractButton::clicked, this, [this] { reject(); });
  buttons->addWidget(cancel_);
  leave_ = new FilledButton(t.editorLeave(), [this] { accept(); }, body);
  buttons->addWidget(leave_);
  column->addLayout(buttons);
  setContent(body);
}

LeaveDialog* askToLeave(QWidget* anyWidgetInWindow, std::function<void(bool)> done) {
  auto* dialog = new LeaveDialog(anyWidgetInWindow);
  // The result code says it all here, so the dialog keeps no answer; every result other than
  // Accepted counts as staying.
  QObject::connect(dialog, &ModalOverlay::finished, dialog, [done](int result) {
    if (done) done(result == ModalOverlay::Accepted);
  });
  dialog->open();
  return dialog;
}

// --- Signature pad

SignaturePadArea::SignaturePadArea(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("signature-pad-area"));
  setCursor(Qt::CrossCursor);
  QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  // Without this flag the layout would not ask heightForWidth() and the pad would lose its
  // proportions, such as 200 high at 440 wide.
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

void SignaturePadArea::clear() {
  strokes_.clear();
  update();
  emit strokesChanged();
}

void SignaturePadArea::paintEvent(QPaintEvent*) {
  const ZarnColors& c = rc(this);
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  QPainterPath shape;
  shape.addRoundedRect(r, 12, 12);
  // The ground stays white whatever the theme; only the border and the hint follow the theme's
  // colours.
  p.fillPath(shape, Qt::white);
  p.setPen(QPen(c.border, 1));
  p.drawPath(shape);
  if (strokes_.isEmpty()) {
    p.setPen(c.textTertiary);
    p.setFont(zarnFont(this, 15, 400));
    p.drawText(rect(), Qt::AlignCenter, l10n().editorSignatureHint());
  }
  // A drag that leaves the pad still sends its points here, so the clip keeps the strokes inside
  // the rounded frame.
  p.setClipPath(shape);
  editor::paintSignatureStrokes(p, strokes_);
}

void SignaturePadArea::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  // Each press opens a new stroke with one point, and moves add to the last stroke. The signal is
  // sent here and not on each move, as the pad's buttons depend only on whether there is a stroke
  // at all.
  strokes_.append({e->position()});
  update();
  emit strokesChanged();
}

void SignaturePadArea::mouseMoveEvent(QMouseEvent* e) {
  // The button can be down while the list is empty, and last() needs an element.
  if (!(e->buttons() & Qt::LeftButton) || strokes_.isEmpty()) return;
  strokes_.last().append(e->position());
  update();
}

SignaturePad::SignaturePad(QWidget* anyWidgetInWindow) : ModalOverlay(anyWidgetInWindow) {
  const AppLocalizations& t = l10n();
  body_ = new QWidget;
  auto* column = new QVBoxLayout(body_);
  column->setContentsMargins(20, 20, 20, 20);
  column->setSpacing(0);
  column->addWidget(titleView(t.editorSignatureTitle(), body_));
  column->addSpacing(12);
  area_ = new SignaturePadArea(body_);
  column->addWidget(area_);
  column->addSpacing(16);
  auto* row = new QHBoxLayout;
  row->setSpacing(0);
  clear_ = textButton(t.editorSignatureClear(), body_);
  connect(clear_, &QAbstractButton::clicked, this, [this] { area_->clear(); });
  row->addWidget(clear_);
  row->addStretch(1);
  cancel_ = textButton(t.editorCancel(), body_);
  connect(cancel_, &QAbstractButton::clicked, this, [this] { reject(); });
  row->addWidget(cancel_);
  row->addSpacing(8);
  use_ = new FilledButton(t.editorSignatureUse(), [this] { use(); }, body_);
  row->addWidget(use_);
  column->addLayout(row);
  setContent(body_);
  connect(area_, &SignaturePadArea::strokesChanged, this, [this] { refresh(); });
  // Nothing is drawn yet, so this first call turns off "Clear" and "Use signature".
  refresh();
}

void SignaturePad::refresh() {
  const bool any = !area_->strokes().isEmpty();
  clear_->setEnabled(any);
  use_->setEnabled(any && !busy_);
}

void SignaturePad::use() {
  if (area_->strokes().isEmpty() || area_->size().isEmpty()) return;
  // Stays set: the pad closes after this, so the button is not offered a second time.
  busy_ = true;
  refresh();
  const QByteArray png = editor::signaturePng(area_->strokes(), QSizeF(area_->size()));
  if (!isOpen()) return;
  // When the encoding yields nothing, answer_ stays empty and the callback hears std::nullopt,
  // although the pad was accepted.
  if (!png.isEmpty()) answer_ = png;
  accept();
}

QRect SignaturePad::panelGeometry(const QRect& area) const {
  // The panel is 520 wide at most and keeps 20 pixels free on each side: an area of 1000 gives 520
  // at x = 240, an area of 400 gives 360 at x = 20. The height follows from the width, because the
  // drawing area grows with it.
  const int w = std::max(1, std::min(520, area.width() - 40));
  const int h = std::min(body_->layout()->totalHeightForWidth(w), area.height() - 40);
  return QRect(area.x() + (area.width() - w) / 2, area.y() + (area.height() - h) / 2, w, h);
}

SignaturePad* showSignaturePad(QWidget* anyWidgetInWindow,
                               std::function<void(std::optional<QByteArray>)> done) {
  auto* pad = new SignaturePad(anyWidgetInWindow);
  QObject::connect(pad, &ModalOverlay::finished, pad, [pad, done](int) {
    if (done) done(pad->answer());
  });
  pad->open();
  return pad;
}

}  // namespace zarn
