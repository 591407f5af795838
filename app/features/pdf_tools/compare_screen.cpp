/*
 * Takes two PDFs, has them compared page by page and lists the pages that differ. A click on a
 * slot leads through pick() to choose(), which stores the document; the button starts run(), whose
 * outcome lands in results_. Two methods turn state into widgets: refresh() updates the header,
 * slots and button, and rebuildResults() replaces the summary and cards, so state has to be set
 * before they are called. busy_ blocks new picks and runs during a comparison. The difference
 * pictures share one list that limits how many of them hold decoded pixels.
 */
#include "features/pdf_tools/compare_screen.h"

#include "core/files/formatting.h"
#include "core/platform/file_dialogs.h"
#include "core/state/ui_future.h"
#include "core/theme/ui_changes.h"
#include "core/theme/zarn_colors.h"
#include "core/widgets/layout_rules.h"
#include "core/widgets/material_icons.h"
#include "core/widgets/primary_button.h"
#include "core/widgets/text_view.h"
#include "features/pdf_tools/domain/render/page_rendering.h"
#include "features/pdf_tools/tool_file_picker.h"
#include "features/pdf_tools/tool_frame.h"
#include "features/pdf_tools/tool_input.h"
#include "features/pdf_tools/tool_messages.h"
#include "features/pdf_tools/tool_views.h"
#include "l10n/app_localizations.h"

#include <QBoxLayout>
#include <QBuffer>
#include <QFontMetrics>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>

#include <algorithm>

namespace zarn {
namespace {

// These are handed to TextView as functions, not as colour values; setContent() swaps one for the
// other on the file name.
QColor primaryText(const ZarnColors& c) { return c.textPrimary; }
QColor secondaryText(const ZarnColors& c) { return c.textSecondary; }

// The box above the cards: a tint of the success or warning colour, an icon and the text.
class SummaryBox : public QWidget {
public:
  using QWidget::QWidget;
  // Set by rebuildResults() before it asks for a repaint, because paintEvent() picks the tint from
  // it.
  bool anyChange = false;

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The colour is looked up on every paint, so a repaint is enough to show a change of anyChange
    // or of the theme.
    QColor tint = anyChange ? rc(this).warning : rc(this).success;
    tint.setAlphaF(0.12);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 14, 14);
    p.fillPath(path, tint);
  }
};

// The pictures that keep their scaled pixels: the ones painted last, at most this many.
constexpr int kPicturesWithPixels = 12;
// One list for all pictures, ordered from the longest unpainted to the latest painted, without
// duplicates. It holds plain pointers and owns nothing, so a picture has to take itself out before
// it dies.
QList<DifferencePicture*>& picturesWithPixels() {
  static QList<DifferencePicture*> list;
  return list;
}

// Asks the reader for the size alone, so a card can be laid out before its picture is decoded for
// painting. Unreadable data gives 1 by 1, which keeps the aspect calculation valid.
QSize jpegSize(const QByteArray& jpeg) {
  QBuffer buffer;
  buffer.setData(jpeg);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  const QSize size = reader.size();
  return size.isValid() ? size : QSize(1, 1);
}

}  // namespace

QString changedShareText(double ratio) {
  return QString::number(std::clamp(ratio * 100.0, 0.1, 100.0), 'f', 1);
}

// Filters without sorting, so the page order is that of the input.
QList<pdf::PageDifference> changedPages(const QList<pdf::PageDifference>& results) {
  QList<pdf::PageDifference> changed;
  for (const pdf::PageDifference& d : results)
    if (d.changed) changed.append(d);
  return changed;
}

// --- The slots ---------------------------------------------------------------------------

CompareSlot::CompareSlot(QWidget* parent) : QAbstractButton(parent) {
  setCursor(Qt::PointingHandCursor);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(16, 18, 16, 18);
  column->setSpacing(6);
  icon_ = new QLabel(this);
  icon_->setAlignment(Qt::AlignCenter);
  // The icon and the texts below let mouse events through, so a press anywhere on the slot reaches
  // the button itself.
  icon_->setAttribute(Qt::WA_TransparentForMouseEvents);
  column->addWidget(icon_, 0, Qt::AlignHCenter);
  label_ = new TextView(QString(), 15, 700, primaryText, this);
  label_->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
  label_->setMaxLines(1);
  column->addWidget(label_);
  name_ = new TextView(QString(), 13, 400, secondaryText, this);
  name_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  name_->setWordWrap(true);
  name_->setMaxLines(2);
  column->addWidget(name_);
  size_ = new TextView(QString(), 12, 400, secondaryText, this);
  size_->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
  size_->setMaxLines(1);
  column->addWidget(size_);
  for (QWidget* child : {static_cast<QWidget*>(label_), static_cast<QWidget*>(name_), static_cast<QWidget*>(size_)})
    child->setAttribute(Qt::WA_TransparentForMouseEvents);
}

// Rewrites the whole slot from its arguments, so refresh() can call it after any change. hasFile_
// is set first because the lines below and paintEvent() depend on it.
void CompareSlot::setContent(const QString& label, const std::optional<pdf::PdfSource>& document) {
  hasFile_ = document.has_value();
  const ZarnColors& c = rc(this);
  icon_->setPixmap(hasFile_ ? materialIcon(icons::picture_as_pdf, 34, c.brandText) : materialIcon(icons::add, 34, c.textSecondary));
  label_->setText(label);
  name_->setText(hasFile_ ? document->name : l10n().compareTapToChoose());
  name_->setColour(hasFile_ ? primaryText : secondaryText);
  // Room for two lines whatever the name, so that both slots keep one height.
  name_->setMinimumHeight(2 * QFontMetrics(name_->font()).lineSpacing() + 2);
  size_->setText(hasFile_ ? formatBytes(document->bytes.size()) : QString());
  size_->setVisible(hasFile_);
  // The child texts are joined into one name for assistive tools: label "A" with file "a.pdf"
  // gives "A: a.pdf", and an empty slot gives the label and the prompt.
  setAccessibleName(label + QStringLiteral(": ") + name_->text());
  // Showing or hiding the size line changes the layout's height, which sizeHint() passes on.
  updateGeometry();
  update();
}

QString CompareSlot::label() const { return label_->text(); }
QString CompareSlot::nameText() const { return name_->text(); }
// isVisible() is also false while a parent is hidden, so this stays empty until the slot is really
// on screen.
QString CompareSlot::sizeText() const { return size_->isVisible() ? size_->text() : QString(); }

// The vertical policy is Fixed, so this height is the one the slot gets; the width is only a
// preference.
QSize CompareSlot::sizeHint() const {
  return QSize(260, layout()->sizeHint().height());
}

QSize CompareSlot::minimumSizeHint() const { return QSize(120, layout()->minimumSize().height()); }

void CompareSlot::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const ZarnColors& c = rc(this);
  // Half the pen width: 1 for the 2 wide border, 0.5 for the 1 wide one. The stroke is centred on
  // the path, so its outer edge then meets the widget's edge without being cut off.
  const double inset = hasFile_ ? 1.0 : 0.5;
  QPainterPath path;
  path.addRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), 16, 16);
  p.fillPath(path, underMouse() && isEnabled() ? c.surfaceVariant : c.surface);
  p.setPen(QPen(hasFile_ ? c.brand : c.border, hasFile_ ? 2 : 1));
  p.drawPath(path);
  // At an inset of 3 a 2 wide pen covers 2 to 4 pixels from the edge, just inside the 0 to 2 of
  // the border on a filled slot, so both remain visible.
  if (hasFocus()) {
    p.setPen(QPen(c.info, 2));
    p.drawRoundedRect(QRectF(rect()).adjusted(3, 3, -3, -3), 13, 13);
  }
}

// --- The cards ---------------------------------------------------------------------------

DifferencePicture::DifferencePicture(QByteArray jpeg, QSize pictureSize, QWidget* parent)
    : QWidget(parent), jpeg_(std::move(jpeg)), size_(pictureSize) {
  QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

// Without this, the shared list would keep a dangling pointer and a later paint would call
// dropPixels() on it.
DifferencePicture::~DifferencePicture() { picturesWithPixels().removeAll(this); }

// Calculated in double to avoid integer truncation: a 600 by 800 picture at width 300 gives 400.
// The two lower bounds prevent a division by zero and a height of zero.
int DifferencePicture::heightForWidth(int width) const {
  return std::max(1, int(std::lround(double(width) * size_.height() / std::max(1, size_.width()))));
}

QSize DifferencePicture::sizeHint() const { return QSize(size_.width(), heightForWidth(size_.width())); }

void DifferencePicture::paintEvent(QPaintEvent*) {
  const qreal dpr = devicePixelRatioF();
  // The size in device pixels: a 300 by 400 widget at a ratio of 2 needs 600 by 800. The kept
  // pixmap is reused only while it has exactly this size, so a resize or a denser display causes a
  // new decode.
  const QSize wanted = (QSizeF(size()) * dpr).toSize();
  if (scaled_.isNull() || scaled_.size() != wanted) {
    QImage decoded;
    decoded.loadFromData(jpeg_, "JPEG");
    // Data that can't be decoded leaves the widget blank and outside the shared list; the next
    // paint tries again.
    if (decoded.isNull()) return;
    // The widget's height already follows the picture's aspect. Scaling to exactly the wanted size
    // also makes the size check above succeed next time; a result one pixel off would mean
    // decoding on every paint.
    scaled_ = QPixmap::fromImage(decoded.scaled(wanted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    scaled_.setDevicePixelRatio(dpr);
  }
  // Moving this picture to the end before trimming means it can't lose the pixels it is about to
  // draw. When a thirteenth picture is painted, the one painted longest ago gives up its own and
  // decodes again if it comes back into view.
  QList<DifferencePicture*>& kept = picturesWithPixels();
  kept.removeAll(this);
  kept.append(this);
  while (kept.size() > kPicturesWithPixels) kept.takeFirst()->dropPixels();
  QPainter p(this);
  p.drawPixmap(0, 0, scaled_);
  // A hairline keeps the page's edge visible on a light card.
  p.setPen(QPen(rc(this).border, 1));
  p.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

DiffCard::DiffCard(const pdf::PageDifference& difference, QWidget* parent)
    : SurfacePanel(14, true, parent), page_(difference.page) {
  const AppLocalizations& t = l10n();
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(16, 14, 16, 16);
  column->setSpacing(12);
  auto* row = new QHBoxLayout;
  row->setSpacing(12);
  title_ = new TextView(t.comparePage(difference.page), 15, 700, primaryText, this);
  title_->setMaxLines(1);
  row->addWidget(title_, 1);
  // A page found in only one file has no share to show, so the ratio is ignored for it.
  share_ = new TextView(difference.missing ? t.compareOnlyInOne() : t.compareChangedShare(changedShareText(difference.ratio)),
                        13, 500, secondaryText, this);
  share_->setMaxLines(1);
  share_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  row->addWidget(share_, 0);
  column->addLayout(row);
  // Without an image the card is just its title row and picture() stays null.
  if (difference.image) {
    picture_ = new DifferencePicture(*difference.image, jpegSize(*difference.image), this);
    column->addWidget(picture_);
  }
}

QString DiffCard::titleText() const { return title_->text(); }
QString DiffCard::shareText() const { return share_->text(); }

// --- The screen --------------------------------------------------------------------------

CompareScreen::CompareScreen(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("compare-screen"));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea(this);
  preparePageScroll(scroll);
  outer->addWidget(scroll);
  // Created without a parent because setWidget() below hands it to the scroll area, which then
  // owns it.
  auto* page = new QWidget;
  page->setAutoFillBackground(false);
  centre_ = new QHBoxLayout(page);
  auto* content = new QWidget(page);
  content->setMaximumWidth(kMaxContentWidth);
  centre_->addWidget(content, 1, Qt::AlignTop | Qt::AlignHCenter);
  scroll->setWidget(page);

  column_ = new QVBoxLayout(content);
  column_->setContentsMargins(0, 0, 0, 0);
  column_->setSpacing(16);
  header_ = new ToolHeader(QString(), QString(), QString(), nullptr, content);
  column_->addWidget(header_);

  auto* slotRow = new QHBoxLayout;
  slotRow->setSpacing(12);
  originalSlot_ = new CompareSlot(content);
  originalSlot_->setObjectName(QStringLiteral("compare-original"));
  newSlot_ = new CompareSlot(content);
  newSlot_->setObjectName(QStringLiteral("compare-new"));
  slotRow->addWidget(originalSlot_, 1);
  slotRow->addWidget(newSlot_, 1);
  column_->addLayout(slotRow);
  connect(originalSlot_, &QAbstractButton::clicked, this, [this] { pick(0); });
  connect(newSlot_, &QAbstractButton::clicked, this, [this] { pick(1); });

  button_ = new PrimaryButton(QString(), {}, icons::compare, false, content);
  button_->setObjectName(QStringLiteral("compare-run"));
  button_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  column_->addWidget(button_);

  // SummaryBox is known only in this source file, so the member is a plain QWidget pointer and
  // rebuildResults() casts it back.
  auto* summary = new SummaryBox(content);
  summary_ = summary;
  summary_->setObjectName(QStringLiteral("compare-summary"));
  auto* summaryRow = new QHBoxLayout(summary_);
  summaryRow->setContentsMargins(16, 14, 16, 14);
  summaryRow->setSpacing(12);
  summaryIcon_ = new QLabel(summary_);
  summaryRow->addWidget(summaryIcon_, 0, Qt::AlignVCenter);
  summaryText_ = new TextView(QString(), 15, 600, primaryText, summary_);
  summaryText_->setWordWrap(true);
  summaryRow->addWidget(summaryText_, 1);
  column_->addWidget(summary_);
  // The cards get a layout of their own, so that appended ones stay between the summary and the
  // final stretch.
  cardColumn_ = new QVBoxLayout;
  cardColumn_->setSpacing(12);
  column_->addLayout(cardColumn_);
  column_->addStretch(1);

  // Icons are pixmaps drawn in a fixed colour and texts are already translated, so both have to be
  // made again after a change of the interface.
  connect(uiChanges(), &UiChanges::changed, this, [this] {
    rebuildResults();
    refresh();
  });
  relayout();
  rebuildResults();
  refresh();
}

void CompareScreen::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  relayout();
  // A document handed over to the tool becomes the original, by the same route as a picked one.
  takeToolInputOnce(this, [this](const NamedBytes& handed) { choose(0, pdf::PdfSource{handed.name, handed.bytes}); });
}

void CompareScreen::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  relayout();
}

void CompareScreen::relayout() {
  wide_ = isWideLayout(this);
  const int side = wide_ ? 28 : 16;
  centre_->setContentsMargins(side, 20, side, 32);
}

QFuture<void> CompareScreen::pick(int slot) {
  if (busy_) return QtFuture::makeReadyFuture();
  // The screen may be gone by the time a file has been chosen and loaded; the guarded pointer then
  // turns the callback into a no-op.
  QPointer<CompareScreen> self(this);
  return ToolFilePicker::pickAndLoad(this, platform::FileType::custom, {QStringLiteral("pdf")},
                                     [self, slot](const QString& name, const QByteArray& bytes) {
                                       if (self) self->choose(slot, pdf::PdfSource{name, bytes});
                                       return QtFuture::makeReadyFuture();
                                     });
}

// Replaces what the slot held; any slot number other than 0 means the new version. The refresh
// enables the button once both documents are there.
void CompareScreen::choose(int slot, const pdf::PdfSource& document) {
  (slot == 0 ? original_ : newVersion_) = document;
  refresh();
}

QFuture<void> CompareScreen::run() {
  if (!original_ || !newVersion_ || busy_) return QtFuture::makeReadyFuture();
  // Set before the refresh, which reads it to disable the slots and remove the button's action.
  // Clearing the results as well takes the old summary and cards away while the new comparison
  // runs.
  busy_ = true;
  results_.reset();
  pagesDone_ = 0;
  rebuildResults();
  refresh();
  QPointer<CompareScreen> self(this);
  auto progress = [self](int done, int total) {
    if (!self) return;
    self->pagesDone_ = done;
    self->pagesTotal_ = total;
    self->refresh();
  };
  QFuture<QList<pdf::PageDifference>> comparing;
  // Covers a failure thrown by the call itself, before there is a future to carry it. busy_ has to
  // be cleared here too, or the screen would stay locked.
  try {
    comparing = pdf::comparePdfs(*original_, *newVersion_, progress);
  } catch (...) {
    busy_ = false;
    refresh();
    showToolMessage(this, toolFailureMessage(l10n(), std::current_exception()));
    return QtFuture::makeReadyFuture();
  }
  // Taking the future instead of its value lets this step run after a failure as well: result()
  // rethrows, the message is shown, and busy_ is still cleared. results_ then remains empty from
  // the reset above, so no summary appears.
  return onUi(this, comparing).then(this, [this](QFuture<QList<pdf::PageDifference>> done) {
    try {
      results_ = done.result();
    } catch (...) {
      showToolMessage(this, toolFailureMessage(l10n(), std::current_exception()));
    }
    busy_ = false;
    rebuildResults();
    refresh();
  });
}

QString CompareScreen::summaryText() const { return results_ ? summaryText_->text() : QString(); }

void CompareScreen::refresh() {
  const AppLocalizations& t = l10n();
  header_->setTexts(t.compareTitleA(), t.toolTitlePdf(), t.compareSubtitle());
  originalSlot_->setContent(t.compareOriginal(), original_);
  newSlot_->setContent(t.compareNewVersion(), newVersion_);
  originalSlot_->setEnabled(!busy_);
  newSlot_->setEnabled(!busy_);
  button_->setLabel(busy_ ? t.toolProcessing(pagesDone_, pagesTotal_) : t.compareAction());
  button_->setBusy(busy_);
  const bool ready = original_ && newVersion_ && !busy_;
  // An empty function leaves the button without an action until both documents are chosen and
  // nothing is running.
  button_->setAction(ready ? std::function<void()>([this] { run(); }) : std::function<void()>{});
}

void CompareScreen::rebuildResults() {
  for (DiffCard* card : cards_) {
    // deleteLater() waits for the event loop, so without hiding them the old cards could still
    // show beside the new ones.
    card->hide();
    card->deleteLater();
  }
  cards_.clear();
  summary_->setVisible(results_.has_value());
  // With no results the summary is hidden and the old cards are gone, so nothing is left to build.
  // An empty list of changes is different: it goes on and reports that there are no differences.
  if (!results_) return;
  const AppLocalizations& t = l10n();
  const QList<pdf::PageDifference> changed = changedPages(*results_);
  auto* summary = static_cast<SummaryBox*>(summary_);
  summary->anyChange = !changed.isEmpty();
  const ZarnColors& c = rc(this);
  summaryIcon_->setPixmap(changed.isEmpty() ? materialIcon(icons::check_circle, 24, c.success)
                                            : materialIcon(QStringLiteral("difference"), 24, c.warning));
  // The summary sets the changed pages against all compared entries, such as 3 and 10, while cards
  // are made for the 3 only.
  summaryText_->setText(changed.isEmpty() ? t.compareNoDifferences()
                                          : t.compareSummary(int(changed.size()), int(results_->size())));
  summary_->update();
  for (const pdf::PageDifference& d : changed) {
    auto* card = new DiffCard(d, summary_->parentWidget());
    card->setObjectName(QStringLiteral("compare-card-%1").arg(d.page));
    cardColumn_->addWidget(card);
    cards_.append(card);
  }
}

}  // namespace zarn
