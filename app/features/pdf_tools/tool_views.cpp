/*
 * Provides the widgets that tool screens are assembled from: a header, a panel that starts a run,
 * a card for the chosen PDF and small option inputs. They keep display state, report what the user
 * does through std::function callbacks and receive new state through setters. Where texts or
 * colours depend on language and theme, the uiChanges() signal leads to the same method as the
 * setters, such as restyle(), retext() or rebuild(). A child that gets replaced is hidden at once
 * and deleted later, so it stays valid when the replacement starts inside one of its own signals.
 */
#include "features/pdf_tools/tool_views.h"

#include "core/router/router.h"
#include "core/theme/ui_changes.h"
#include "core/theme/zarn_colors.h"
#include "core/widgets/badges.h"
#include "core/widgets/layout_rules.h"
#include "core/widgets/material_icons.h"
#include "core/widgets/paint_utils.h"
#include "core/widgets/primary_button.h"
#include "core/widgets/round_icon_button.h"
#include "core/widgets/text_style.h"
#include "core/widgets/text_view.h"
#include "core/widgets/upload_prompt.h"
#include "features/guide/tool_guide.h"
#include "l10n/app_localizations.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace zarn {
namespace {

// Handed to TextView as functions of the palette, so no colour is fixed at the moment a text is
// built.
QColor primaryText(const ZarnColors& c) { return c.textPrimary; }
QColor secondaryText(const ZarnColors& c) { return c.textSecondary; }
QColor errorText(const ZarnColors& c) { return c.error; }


// Children laid out left to right, wrapping to new rows, with one gap between them and
// between rows.
class FlowLayout : public QLayout {
public:
  FlowLayout(QWidget* parent, int gap) : QLayout(parent), gap_(gap) {
    setContentsMargins(0, 0, 0, 0);
  }
  // A QLayout subclass has to delete its own items. takeAt(0) returns null once the list is empty,
  // which ends the loop; the widgets inside the items belong to their parent widget and aren't
  // deleted here.
  ~FlowLayout() override {
    while (QLayoutItem* item = takeAt(0)) delete item;
  }
  void addItem(QLayoutItem* item) override { items_.append(item); }
  int count() const override { return int(items_.size()); }
  // value() gives null for an index out of range, which is how Qt's layout code recognises the end
  // of the items.
  QLayoutItem* itemAt(int index) const override { return items_.value(index); }
  QLayoutItem* takeAt(int index) override {
    return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
  }
  Qt::Orientations expandingDirections() const override { return {}; }
  bool hasHeightForWidth() const override { return true; }
  // The same pass as setGeometry() with moving switched off, so the height promised for a width
  // matches the rows later laid out in it.
  int heightForWidth(int width) const override { return place(QRect(0, 0, width, 0), false); }
  void setGeometry(const QRect& rect) override {
    QLayout::setGeometry(rect);
    place(rect, true);
  }
  // The preferred size is everything in a single row: children 60 and 80 wide with a gap of 8 ask
  // for 148. Wrapping starts when less than that is given.
  QSize sizeHint() const override {
    int w = 0;
    int h = 0;
    for (QLayoutItem* item : items_) {
      w += item->sizeHint().width() + (w > 0 ? gap_ : 0);
      h = std::max(h, item->sizeHint().height());
    }
    return QSize(w, h);
  }
  QSize minimumSize() const override {
    QSize size;
    // A row can shrink to one child, so the largest child sets the minimum in each direction.
    for (QLayoutItem* item : items_) size = size.expandedTo(item->minimumSize());
    return size;
  }

private:
  // Walks the children once and returns the height used. Three children of 60 by 30 with a gap of
  // 8 in a width of 150 start at x 0 and 68; the third would end at 196, so it moves to x 0, y 38,
  // and the result is 68.
  int place(const QRect& rect, bool apply) const {
    int x = rect.x();
    int y = rect.y();
    int rowHeight = 0;
    for (QLayoutItem* item : items_) {
      const QSize hint = item->sizeHint();
      // The first child of a row stays there even if it is too wide, since wrapping it would only
      // leave an empty row. QRect::right() is x + width - 1, hence the + 1.
      if (x > rect.x() && x + hint.width() > rect.right() + 1) {
        x = rect.x();
        y += rowHeight + gap_;
        rowHeight = 0;
      }
      if (apply) item->setGeometry(QRect(QPoint(x, y), hint));
      x += hint.width() + gap_;
      rowHeight = std::max(rowHeight, hint.height());
    }
    return y + rowHeight - rect.y();
  }

  QList<QLayoutItem*> items_;
  int gap_;
};

}  // namespace

TextView* toolNote(const QString& text, QWidget* parent) {
  auto* note = new TextView(text, 14, 400, secondaryText, parent);
  note->setWordWrap(true);
  return note;
}

// --- ToolHeader ---

ToolHeader::ToolHeader(const QString& titleA, const QString& titleB, const QString& subtitle,
                       QWidget* trailing, QWidget* parent)
    : QWidget(parent), titleA_(titleA), titleB_(titleB) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);
  row_ = new QHBoxLayout;
  row_->setSpacing(8);
  auto* back = new RoundIconButton(40, this);
  back->setGlyph(icons::arrow_back, [](const ZarnColors& c) { return c.textPrimary; });
  back->setObjectName(QStringLiteral("tool-back"));
  back_ = back;
  connect(back_, &QAbstractButton::clicked, this, [] {
    Router& router = appRouter();
    // With no earlier page to pop, the button leads to the tools list instead of doing nothing.
    if (router.canPop()) {
      router.pop();
    } else {
      router.go(QStringLiteral("/tools"));
    }
  });
  row_->addWidget(back_, 0, Qt::AlignVCenter);
  title_ = new QLabel(this);
  title_->setTextFormat(Qt::RichText);
  title_->setWordWrap(true);
  title_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  row_->addWidget(title_, 1, Qt::AlignVCenter);
  column->addLayout(row_);
  subtitle_ = new TextView(subtitle, 14, 400, secondaryText, this);
  subtitle_->setWordWrap(true);
  column->addWidget(subtitle_);
  guide_ = new ToolGuide(this);
  column->addWidget(guide_);
  setTrailing(trailing);
  restyle();
  connect(uiChanges(), &UiChanges::changed, this, [this] { restyle(); });
}

void ToolHeader::setTexts(const QString& titleA, const QString& titleB, const QString& subtitle) {
  titleA_ = titleA;
  titleB_ = titleB;
  subtitle_->setText(subtitle);
  restyle();
}

void ToolHeader::setTrailing(QWidget* trailing) {
  // Without this check, setting the current widget again would schedule it for deletion and then
  // keep using it.
  if (trailing_ == trailing) return;
  if (trailing_) {
    trailing_->hide();
    trailing_->deleteLater();
  }
  trailing_ = trailing;
  if (trailing_) row_->addWidget(trailing_, 0, Qt::AlignVCenter);
}

QString ToolHeader::subtitle() const { return subtitle_->text(); }

int ToolHeader::titleSize() const { return isWideLayout(this) ? 34 : 24; }

void ToolHeader::resizeEvent(QResizeEvent* e) {
  // The title is 34 in the wide layout and 24 in the narrow one, so a resize has to go through
  // restyle() as well.
  QWidget::resizeEvent(e);
  restyle();
}

void ToolHeader::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  restyle();
}

void ToolHeader::restyle() {
  const ZarnColors& c = rc(this);
  back_->setToolTip(l10n().toolBack());
  back_->setAccessibleName(l10n().toolBack());
  const int size = titleSize();
  title_->setFont(zarnFont(this, size, 700));
  // Non-breaking spaces keep the first part of the title together, so lines break in the second
  // part. They are put in after escaping, which would otherwise turn their ampersand into visible
  // text. The multi-argument arg() fills all places in one pass, so a "%1" inside a title stays as
  // it is.
  const QString html = QStringLiteral("<span style=\"color:%1\">%2</span><span style=\"color:%3\">%4</span>")
                           .arg(c.textPrimary.name(), titleA_.toHtmlEscaped().replace(QLatin1Char(' '), QStringLiteral("&nbsp;")),
                                c.brandText.name(), titleB_.toHtmlEscaped());
  // This runs on every resize, and setting a label's text can trigger another layout, so identical
  // markup isn't set again.
  if (title_->text() != html) title_->setText(html);
  // Screen readers get the plain words instead of the markup.
  title_->setAccessibleName(titleA_ + titleB_);
}

// --- ToolActionPanel ---

ToolActionPanel::ToolActionPanel(QWidget* parent) : QWidget(parent) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(14);
  card_ = new SurfacePanel(16, false, this);
  cardColumn_ = new QVBoxLayout(card_);
  cardColumn_->setContentsMargins(18, 16, 18, 16);
  cardColumn_->setSpacing(6);
  status_ = new TextView(QString(), 16, 600, primaryText, card_);
  status_->setWordWrap(true);
  status_->setMaxLines(2);
  cardColumn_->addWidget(status_);
  detail_ = new TextView(QString(), 13, 400, secondaryText, card_);
  detail_->setWordWrap(true);
  detail_->hide();
  cardColumn_->addWidget(detail_);
  auto* cancel = new QPushButton(card_);
  cancel->setProperty("zarnKind", QStringLiteral("text"));
  cancel->setObjectName(QStringLiteral("tool-cancel"));
  cancel->hide();
  // The action is looked up at the click, so setOnCancel() can replace it without reconnecting.
  connect(cancel, &QPushButton::clicked, this, [this] {
    if (cancelAction_) cancelAction_();
  });
  cancel_ = cancel;
  cardColumn_->addWidget(cancel_, 0, Qt::AlignLeft);
  column->addWidget(card_);
  button_ = new PrimaryButton(QString(), {}, icons::check, false, this);
  button_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  button_->setObjectName(QStringLiteral("tool-run"));
  column->addWidget(button_);
  auto* noteRow = new QHBoxLayout;
  noteRow->setSpacing(8);
  auto* lock = new QLabel(this);
  lock->setFixedSize(16, 16);
  lock->setObjectName(QStringLiteral("tool-lock"));
  noteRow->addWidget(lock, 0, Qt::AlignTop);
  note_ = new TextView(QString(), 12, 400, secondaryText, this);
  note_->setWordWrap(true);
  noteRow->addWidget(note_, 1);
  column->addLayout(noteRow);
  // The pixmap has its colour baked in, so it has to be made again when the theme changes, unlike
  // the texts, which take a colour function.
  auto restyleLock = [this, lock] {
    lock->setPixmap(materialIcon(icons::lock_outline, 16, rc(this).textSecondary));
  };
  restyleLock();
  retext();
  connect(uiChanges(), &UiChanges::changed, this, [this, restyleLock] {
    restyleLock();
    retext();
  });
}

void ToolActionPanel::retext() {
  note_->setText(l10n().toolPrivacyNote());
  cancel_->setText(l10n().toolCancel());
  // Cancel shows only during a run that has a cancel action; setBusy() and setOnCancel() both come
  // through here, so their order doesn't matter.
  cancel_->setVisible(busy_ && cancelAction_);
  // The busy text covers the label without overwriting label_, so the label returns when the run
  // ends, including one set during the run.
  button_->setLabel(busy_ ? l10n().toolConverting() : label_);
}

void ToolActionPanel::setStatus(const QString& status) { status_->setText(status); }

void ToolActionPanel::setDetail(const std::optional<QString>& detail) {
  detail_->setText(detail.value_or(QString()));
  // No value hides the line, while an empty string leaves it showing; detail() relies on this
  // difference.
  detail_->setVisible(detail.has_value());
}

void ToolActionPanel::setLabel(const QString& label) {
  label_ = label;
  retext();
}

void ToolActionPanel::setIcon(MaterialIcon icon) { button_->setButtonIcon(icon); }

void ToolActionPanel::setBusy(bool busy) {
  busy_ = busy;
  button_->setBusy(busy);
  // The button loses its action during a run, but action_ keeps it, so setBusy(false) can hand it
  // back.
  button_->setAction(busy ? std::function<void()>{} : action_);
  if (busy) button_->setEnabled(false);
  retext();
}

void ToolActionPanel::setOnPressed(std::function<void()> action) {
  action_ = std::move(action);
  // An action set during a run is only stored in action_; the button receives it at the next
  // setBusy(false).
  button_->setAction(busy_ ? std::function<void()>{} : action_);
  if (busy_) button_->setEnabled(false);
}

void ToolActionPanel::setOnCancel(std::function<void()> action) {
  cancelAction_ = std::move(action);
  retext();
}

void ToolActionPanel::setExtra(QWidget* extra) {
  if (extra_ == extra) return;
  if (extra_) {
    extra_->hide();
    extra_->deleteLater();
  }
  extra_ = extra;
  // Goes in where Cancel stands and pushes it down: with status, detail and Cancel at 0, 1 and 2,
  // the extra takes 2 and Cancel becomes 3.
  if (extra_) cardColumn_->insertWidget(cardColumn_->indexOf(cancel_), extra_);
}

QString ToolActionPanel::status() const { return status_->text(); }

std::optional<QString> ToolActionPanel::detail() const {
  // isHidden() reports the explicit hide. isVisible() would also be false while the panel itself
  // isn't on screen, and a set detail would be lost.
  if (detail_->isHidden()) return std::nullopt;
  return detail_->text();
}

QString ToolActionPanel::shownLabel() const { return button_->label(); }

bool ToolActionPanel::canPress() const { return !busy_ && action_ && button_->isEnabled(); }

// --- PdfFileCard ---

PdfFileCard::PdfFileCard(Options options, QWidget* parent)
    : QWidget(parent), options_(std::move(options)) {
  column_ = new QVBoxLayout(this);
  // The margin leaves room for the drag outline: paintEvent() draws it 2 wide along a path inset
  // by 1, so it covers the outer 2 pixels.
  column_->setContentsMargins(2, 2, 2, 2);
  rebuild();
  connect(uiChanges(), &UiChanges::changed, this, [this] {
    rebuild();
    update();
  });
}

void PdfFileCard::setOptions(Options options) {
  options_ = std::move(options);
  rebuild();
  update();
}

QColor PdfFileCard::borderColour() const {
  return options_.dragging ? rc(this).brand : QColor(Qt::transparent);
}

// Works in two stages. Child widgets are remade only when the kind of content changes; texts, busy
// state and highlight are then applied to whichever set exists, so a change of detail alone
// creates no widgets.
void PdfFileCard::rebuild() {
  const bool showsFile = options_.fileName.has_value();
  // Compactness shapes only the file row and the accent only the prompt, so a change in the one
  // that isn't showing causes no rebuild; it is picked up when the card switches over.
  if (!built_ || showsFile != showsFile_ || (showsFile && builtCompact_ != options_.compact) ||
      (!showsFile && builtAccent_ != options_.accent)) {
    if (prompt_) {
      prompt_->hide();
      // Deletion has to wait because the rebuild may start from this widget's own tap, when onPick
      // leads back to setOptions().
      prompt_->deleteLater();
    }
    if (fileRow_) {
      fileRow_->hide();
      fileRow_->deleteLater();
    }
    // Cleared so that the update stage below can tell by null which set exists and doesn't write
    // to widgets awaiting deletion.
    prompt_ = nullptr;
    fileRow_ = nullptr;
    name_ = nullptr;
    detail_ = nullptr;
    change_ = nullptr;
    if (!showsFile) {
      UploadPrompt::Options prompt;
      prompt.title = options_.prompt;
      prompt.subtitle = l10n().toolNoPdfYet();
      // An accent that was never set is an invalid QColor, and the prompt then keeps its own
      // default.
      if (options_.accent.isValid()) prompt.accent = options_.accent;
      prompt.onTap = [this] {
        // Reads options_ at the tap instead of capturing values, so a later onPick or busy state
        // applies without a rebuild.
        if (options_.onPick && !options_.busy) options_.onPick();
      };
      prompt_ = new UploadPrompt(prompt, this);
      column_->addWidget(prompt_);
    } else {
      fileRow_ = new QWidget(this);
      auto* row = new QHBoxLayout(fileRow_);
      row->setContentsMargins(16, 14, 12, 14);
      row->setSpacing(14);
      row->addWidget(new PdfBadge(48, fileRow_), 0, Qt::AlignVCenter);
      auto* texts = new QVBoxLayout;
      texts->setSpacing(2);
      name_ = new TextView(QString(), 16, 600, primaryText, fileRow_);
      name_->setMaxLines(1);
      texts->addWidget(name_);
      detail_ = new TextView(QString(), 13, 400, secondaryText, fileRow_);
      detail_->setMaxLines(1);
      texts->addWidget(detail_);
      row->addLayout(texts, 1);
      // Both forms are driven through change_ afterwards; the compact one has just a glyph and so
      // depends on the tooltip and accessible name set below.
      if (options_.compact) {
        auto* change = new RoundIconButton(40, fileRow_);
        change->setGlyph(icons::swap_horiz, [](const ZarnColors& c) { return c.brandText; });
        change_ = change;
      } else {
        auto* change = new QPushButton(fileRow_);
        change->setProperty("zarnKind", QStringLiteral("text"));
        change_ = change;
      }
      change_->setObjectName(QStringLiteral("tool-change-pdf"));
      connect(change_, &QAbstractButton::clicked, this, [this] {
        if (options_.onPick && !options_.busy) options_.onPick();
      });
      row->addWidget(change_, 0, Qt::AlignVCenter);
      column_->addWidget(fileRow_);
    }
    built_ = true;
    showsFile_ = showsFile;
    builtCompact_ = options_.compact;
    builtAccent_ = options_.accent;
  }
  if (prompt_) {
    // Applied even when the widgets were kept, which is how a language change reaches them.
    prompt_->titleView()->setText(options_.prompt);
    prompt_->subtitleView()->setText(l10n().toolNoPdfYet());
    prompt_->setHighlighted(options_.dragging && options_.promptHighlight);
    prompt_->setDisabled(options_.busy);
  }
  if (fileRow_) {
    name_->setText(options_.fileName.value_or(QString()));
    detail_->setText(options_.detail.value_or(QString()));
    detail_->setVisible(options_.detail.has_value());
    change_->setVisible(options_.showChange);
    change_->setEnabled(!options_.busy);
    change_->setToolTip(l10n().toolChangePdf());
    change_->setAccessibleName(l10n().toolChangePdf());
    // Only the non-compact form is created as a QPushButton here; it carries visible words and an
    // icon whose colour must follow the theme.
    if (auto* text = qobject_cast<QPushButton*>(change_)) {
      text->setText(l10n().toolChangePdf());
      text->setIcon(materialQIcon(icons::swap_horiz, 18, rc(this).brandText));
    }
  }
}

void PdfFileCard::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const ZarnColors& c = rc(this);
  QPainterPath path;
  path.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 18, 18);
  p.fillPath(path, c.surface);
  if (options_.dragging) {
    // The pen is centred on the path, so half of its width falls on either side of the inset edge.
    p.setPen(QPen(c.brand, 2));
    p.drawPath(path);
  }
}

// --- OptionCard ---

OptionCard::OptionCard(const QString& title, QWidget* child, QWidget* parent)
    : SurfacePanel(16, true, parent), child_(child) {
  body_ = new QVBoxLayout(this);
  body_->setContentsMargins(16, 14, 16, 16);
  body_->setSpacing(10);
  title_ = new TextView(title, 16, 600, primaryText, this);
  title_->setWordWrap(true);
  body_->addWidget(title_);
  // The child is optional. Adding it to the layout makes this card its parent, so it is destroyed
  // along with the card.
  if (child_) body_->addWidget(child_);
}

void OptionCard::setTitle(const QString& title) { title_->setText(title); }
QString OptionCard::title() const { return title_->text(); }

// --- ChoiceWrap ---

ChoiceWrap::ChoiceWrap(int value, QList<std::pair<int, QString>> options,
                       std::function<void(int)> onSelected, QWidget* parent)
    : QWidget(parent), value_(value), onSelected_(std::move(onSelected)) {
  auto* flow = new FlowLayout(this, 8);
  for (const auto& [v, label] : options) {
    auto* chip = new QPushButton(label, this);
    chip->setProperty("zarnKind", QStringLiteral("chip"));
    chip->setCheckable(true);
    chip->setChecked(v == value_);
    chip->setCursor(Qt::PointingHandCursor);
    // Copied to a plain variable because a C++17 lambda can't capture a structured binding.
    const int chipValue = v;
    // clicked fires for the user's presses but not for setChecked(), so setValue() can update the
    // chips without reporting a selection.
    connect(chip, &QPushButton::clicked, this, [this, chipValue] { select(chipValue); });
    flow->addWidget(chip);
    // values_ and chips_ run in parallel: an index in one refers to the same choice in the other,
    // which setValue() and chipFor() depend on.
    values_.append(v);
    chips_.append(chip);
  }
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  // Tells the parent layout that the height depends on the width, because narrower means more
  // rows.
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

void ChoiceWrap::setValue(int value) {
  value_ = value;
  // Every chip is written, so at most the matching ones stay checked; a value that has no chip
  // leaves them all unchecked.
  for (int i = 0; i < chips_.size(); ++i) chips_[i]->setChecked(values_[i] == value_);
}

void ChoiceWrap::setLabels(const QStringList& labels) {
  // Stops at the shorter list: surplus labels are ignored and chips without a new label keep their
  // old one.
  for (int i = 0; i < chips_.size() && i < labels.size(); ++i) chips_[i]->setText(labels[i]);
  // New texts have new widths, so the rows have to be worked out again.
  if (layout()) layout()->invalidate();
}

void ChoiceWrap::setChipsEnabled(bool enabled) {
  for (QPushButton* chip : chips_) chip->setEnabled(enabled);
}

QPushButton* ChoiceWrap::chipFor(int value) const {
  const int index = int(values_.indexOf(value));
  return index >= 0 ? chips_[index] : nullptr;
}

QStringList ChoiceWrap::labels() const {
  QStringList out;
  for (QPushButton* chip : chips_) out << chip->text();
  return out;
}

void ChoiceWrap::select(int value) {
  // A press on the chip already chosen makes Qt uncheck it, and setValue() checks it again, so the
  // choice can't be cleared by pressing. It also runs before the callback, which therefore sees
  // the new state; the callback fires for a repeated choice too.
  setValue(value);
  if (onSelected_) onSelected_(value);
}

// --- LabeledSlider ---

LabeledSlider::LabeledSlider(Options options, QWidget* parent)
    : QWidget(parent), options_(std::move(options)) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);
  auto* row = new QHBoxLayout;
  label_ = new TextView(options_.label, 14, 400, primaryText, this);
  row->addWidget(label_, 1);
  valueText_ = new TextView(QString(), 14, 600, primaryText, this);
  valueText_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  row->addWidget(valueText_, 0);
  column->addLayout(row);
  slider_ = new QSlider(Qt::Horizontal, this);
  // QSlider handles integers only, so it runs over step numbers from 0 to steps(), and valueAt()
  // and positionOf() translate to and from the real range.
  slider_->setRange(0, steps());
  column->addWidget(slider_);
  connect(slider_, &QSlider::valueChanged, this, [this](int position) {
    if (syncing_) return;
    options_.value = valueAt(position);
    valueText_->setText(valueText());
    if (options_.onChanged) options_.onChanged(options_.value);
  });
  // Places the handle and fills in the value text without calling onChanged.
  setValue(options_.value);
}

int LabeledSlider::steps() const {
  // Without a positive number of divisions the slider uses 1000 steps, fine enough to feel
  // continuous.
  return options_.divisions && *options_.divisions > 0 ? *options_.divisions : 1000;
}

double LabeledSlider::valueAt(int position) const {
  if (options_.max <= options_.min) return options_.min;
  // For a range of 10 to 20 in 5 divisions, position 2 gives 10 + 10 * 2 / 5 = 14.
  return options_.min + (options_.max - options_.min) * double(position) / steps();
}

int LabeledSlider::positionOf(double value) const {
  // An empty or reversed range would divide by zero below and break std::clamp(), which needs its
  // bounds in order.
  if (options_.max <= options_.min) return 0;
  const double clamped = std::clamp(value, options_.min, options_.max);
  // Rounds to the nearest step: in a range of 10 to 20 with 5 divisions, 14.4 comes to 2.2 and
  // lands on position 2.
  return int(std::lround((clamped - options_.min) / (options_.max - options_.min) * steps()));
}

void LabeledSlider::setValue(double value) {
  // The value is kept exactly as given, even outside the range or between steps; only the handle
  // is clamped and rounded. The text shows the given value until the user moves the handle.
  options_.value = value;
  // Mutes the valueChanged handler, which would otherwise replace the value with the rounded one
  // and report it as the user's change.
  syncing_ = true;
  slider_->setValue(positionOf(value));
  syncing_ = false;
  valueText_->setText(valueText());
}

void LabeledSlider::setLabel(const QString& label) {
  options_.label = label;
  label_->setText(label);
}

void LabeledSlider::setRange(double min, double max, std::optional<int> divisions) {
  options_.min = min;
  options_.max = max;
  options_.divisions = divisions;
  // A smaller range can push the handle to a new position and emit valueChanged. Unmuted, that
  // would overwrite options_.value before setValue() below places it in the new range.
  syncing_ = true;
  slider_->setRange(0, steps());
  syncing_ = false;
  setValue(options_.value);
}

QString LabeledSlider::valueText() const {
  return options_.format ? options_.format(options_.value) : QString::number(options_.value);
}

QString LabeledSlider::label() const { return label_->text(); }

// --- ToolTextField ---

ToolTextField::ToolTextField(const QString& text, const QString& hint,
                             std::function<void(const QString&)> onChanged, QWidget* parent)
    : QWidget(parent), onChanged_(std::move(onChanged)) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);
  // The starting text is set before textChanged is connected, so it isn't reported through
  // onChanged_.
  edit_ = new QLineEdit(text, this);
  edit_->setPlaceholderText(hint);
  edit_->setClearButtonEnabled(false);
  column->addWidget(edit_);
  error_ = new TextView(QString(), 12, 400, errorText, this);
  error_->setWordWrap(true);
  error_->hide();
  column->addWidget(error_);
  connect(edit_, &QLineEdit::textChanged, this, [this](const QString& t) {
    if (onChanged_) onChanged_(t);
  });
}

void ToolTextField::setHint(const QString& hint) { edit_->setPlaceholderText(hint); }

void ToolTextField::setError(const std::optional<QString>& error) {
  error_->setText(error.value_or(QString()));
  error_->setVisible(error.has_value());
  const bool flagged = error.has_value();
  // Style sheet rules that depend on a property are evaluated when a widget is polished, so a
  // change needs unpolish() and polish(). An unset property reads as false, so a field without an
  // error skips this work.
  if (edit_->property("zarnError").toBool() != flagged) {
    edit_->setProperty("zarnError", flagged);
    edit_->style()->unpolish(edit_);
    edit_->style()->polish(edit_);
  }
}

void ToolTextField::setText(const QString& text) {
  // QLineEdit::setText() moves the cursor to the end, so writing back the text just typed must not
  // reach it. A different text does, and is reported through onChanged_ like typing.
  if (edit_->text() != text) edit_->setText(text);
}

QString ToolTextField::text() const { return edit_->text(); }

std::optional<QString> ToolTextField::error() const {
  // Asks for the explicit hide, so an error set before the field is on screen is still returned.
  if (error_->isHidden()) return std::nullopt;
  return error_->text();
}

}  // namespace zarn
