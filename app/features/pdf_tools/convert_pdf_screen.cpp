/*
 * Lets the user pick a target format for a PDF, converts the document and passes the outcome on
 * for saving. The choice lists feed both the tiles on the screen and the rows of the format sheet,
 * and either way a tap ends in setTarget(), which changes target_ and calls refresh(). refresh()
 * is where state reaches the widgets: card, tiles and action panel are all rewritten from the
 * members. Tiles exist only once load() has brought a document, while the sheet may be answered
 * before that; the target is kept and marked when the tiles appear. run() copies what it needs
 * first, then reports progress back through refresh().
 */
#include "features/pdf_tools/convert_pdf_screen.h"

#include "core/files/formatting.h"
#include "core/state/ui_future.h"
#include "core/theme/ui_changes.h"
#include "core/theme/zarn_colors.h"
#include "core/widgets/material_icons.h"
#include "core/widgets/modal_overlay.h"
#include "core/widgets/surface_panel.h"
#include "core/widgets/text_view.h"
#include "core/widgets/tool_art.h"
#include "features/pdf_tools/single_pdf_tool.h"
#include "features/pdf_tools/tool_messages.h"
#include "features/pdf_tools/tool_views.h"
#include "core/router/router.h"
#include "l10n/app_localizations.h"

#include <QBoxLayout>
#include <QGraphicsOpacityEffect>
#include <QHideEvent>
#include <QLabel>
#include <QPainter>
#include <QTimer>

namespace zarn {
namespace {

using pdf::ConvertTarget;

const QColor kBlue(0x2F, 0x6F, 0xEB);
const QColor kGreen(0x16, 0x84, 0x5B);
const QColor kAmber(0xC7, 0x7A, 0x0B);
const QColor kTeal(0x0F, 0x8E, 0x86);
const QColor kViolet(0x7A, 0x55, 0xE0);
const QColor kPink(0xC9, 0x3F, 0x85);

QColor primaryText(const ZarnColors& c) { return c.textPrimary; }
QColor secondaryText(const ZarnColors& c) { return c.textSecondary; }

}  // namespace

// The last figure is the index of the choice's title and description, so it must move together
// with its entry. The list is used in this order for the tiles and, with one more entry, for the
// sheet.
QList<ConvertChoice> convertScreenChoices() {
  return {
      {ConvertTarget::word, icons::description, kBlue, 0},
      {ConvertTarget::excel, materialIconNamed(QStringLiteral("table_chart")), kGreen, 1},
      {ConvertTarget::pptx, materialIconNamed(QStringLiteral("slideshow")), kAmber, 2},
      {ConvertTarget::txt, icons::notes, kGreen, 3},
      {ConvertTarget::markdown, materialIconNamed(QStringLiteral("code")), kViolet, 4},
  };
}

QList<ConvertChoice> convertSheetChoices() {
  QList<ConvertChoice> choices = convertScreenChoices();
  // Position 3 is the text target. On the screen it shares its green with the spreadsheet entry;
  // reordering the list above would recolour another entry here.
  choices[3].colour = kTeal;
  // A picture glyph without a tool picture, so that the entry keeps its own colour.
  choices.append({std::nullopt, materialIconNamed(QStringLiteral("photo")), kPink, 5});
  return choices;
}

// --- A choice -----------------------------------------------------------------------

ConvertChoiceTile::ConvertChoiceTile(const ConvertChoice& choice, Look look, QWidget* parent)
    : QAbstractButton(parent), choice_(choice), look_(look) {
  setObjectName(look == Look::tile ? QStringLiteral("convert-target") : QStringLiteral("convert-sheet-entry"));
  // Makes Qt repaint the button when the pointer enters or leaves, which the sheet row's hover
  // fill in paintEvent() relies on.
  setAttribute(Qt::WA_Hover);
  setCursor(Qt::PointingHandCursor);
  // Reachable by Tab as well as by click, hence the focus marks in paintEvent().
  setFocusPolicy(Qt::StrongFocus);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(12, 10, 12, 10);
  row->setSpacing(12);
  row->addWidget(new ToolIcon(choice.icon, choice.colour, look == Look::tile ? 42 : 44, false, this), 0,
                 Qt::AlignVCenter);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  title_ = new TextView(QString(), 15, 600, primaryText, this);
  title_->setMaxLines(1);
  description_ = new TextView(QString(), 13, 400, secondaryText, this);
  description_->setWordWrap(true);
  texts->addWidget(title_);
  texts->addWidget(description_);
  row->addLayout(texts, 1);
  if (look == Look::sheetRow) {
    auto* chevron = new QLabel(this);
    chevron->setPixmap(materialIcon(icons::chevron_right, 22, rc(this).textTertiary));
    row->addWidget(chevron, 0, Qt::AlignVCenter);
  }
  // Icon, texts and chevron would otherwise take the pointer, and clicks on them might miss the
  // button. This has to come after the last child is created, as it covers just those that exist
  // now.
  for (QWidget* w : findChildren<QWidget*>()) w->setAttribute(Qt::WA_TransparentForMouseEvents);
  retext();
}

void ConvertChoiceTile::retext() {
  const AppLocalizations& t = l10n();
  title_->setText(t.convertChoiceTitle(choice_.textIndex));
  description_->setText(t.convertChoiceDescription(choice_.textIndex));
  // paintEvent() never draws the button's own text, the labels do that; it is set so that the
  // button still carries its title. The accessible name joins title and description, as in "Title.
  // Description".
  setText(title_->text());
  setAccessibleName(title_->text() + QStringLiteral(". ") + description_->text());
}

void ConvertChoiceTile::setSelected(bool selected) {
  // Spares a repaint, since refresh() calls this for every tile, also at each progress report.
  if (selected_ == selected) return;
  selected_ = selected;
  update();
}

void ConvertChoiceTile::changeEvent(QEvent* e) {
  QAbstractButton::changeEvent(e);
  if (e->type() != QEvent::EnabledChange) return;
  if (isEnabled()) {
    // The widget owns its effect: setting null deletes the fade, and setting a new one replaces
    // the old.
    setGraphicsEffect(nullptr);
  } else {
    auto* fade = new QGraphicsOpacityEffect(this);
    fade->setOpacity(0.55);
    setGraphicsEffect(fade);
  }
}

void ConvertChoiceTile::paintEvent(QPaintEvent*) {
  const ZarnColors& c = rc(this);
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // Inset by half the 1.5 wide pen, so the whole stroke falls inside the widget and is not clipped
  // at its edge.
  const QRectF box = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
  if (look_ == Look::tile) {
    p.setPen(selected_ ? QPen(c.brand, 1.5) : Qt::NoPen);
    p.setBrush(selected_ ? c.brandTint : c.mutedFill);
    p.drawRoundedRect(box, 12, 12);
  } else if (underMouse() || hasFocus()) {
    p.setPen(Qt::NoPen);
    p.setBrush(c.mutedFill);
    p.drawRoundedRect(box, 12, 12);
  }
  // Drawn last and on the same rectangle, so on a tile that is both selected and focused the focus
  // ring covers the brand frame, while the tint still shows the selection.
  if (hasFocus() && look_ == Look::tile) {
    p.setPen(QPen(c.info, 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(box, 12, 12);
  }
}

// --- The screen -----------------------------------------------------------------------

ConvertPdfScreen::ConvertPdfScreen(const QString& to, QWidget* parent) : OwnToolScreen(parent) {
  setObjectName(QStringLiteral("convert-pdf-screen"));
  // A missing or unknown name leaves target_ at its default, word, and targetFromRoute_ false, so
  // showEvent() will ask.
  if (const std::optional<ConvertTarget> wanted = pdf::parseConvertTarget(to)) {
    target_ = *wanted;
    targetFromRoute_ = true;
  }
  setAccent(kBlue);
  actionPanel()->setIcon(icons::swap_horiz);
  // The tiles take their colours and icons when they are built, so a change of the interface needs
  // new ones; refresh() then puts selection and enabled state back on them.
  connect(uiChanges(), &UiChanges::changed, this, [this] {
    if (isLoaded()) buildOptions();
    refresh();
  });
  refresh();
}

ConvertPdfScreen::~ConvertPdfScreen() { closeSheet(); }

void ConvertPdfScreen::hideEvent(QHideEvent* e) {
  // Another page covers the screen (a minimised window is a spontaneous hide and keeps it).
  if (!e->spontaneous()) closeSheet();
  OwnToolScreen::hideEvent(e);
}

void ConvertPdfScreen::closeSheet() {
  // sheet_ turns null when the sheet is deleted, not when it closes, so a sheet that is already
  // closed has to be ruled out by isOpen().
  if (sheet_ && sheet_->isOpen()) sheet_->reject();
}

void ConvertPdfScreen::resizeEvent(QResizeEvent* e) {
  OwnToolScreen::resizeEvent(e);
  spaceColumns();
}

void ConvertPdfScreen::spaceColumns() {
  // Depends on the current width, so it runs after the base class has handled each resize and
  // show.
  const bool wide = frameColumns().isWide();
  frameColumns().columns()->setContentsMargins(wide ? 28 : 16, 8, wide ? 28 : 16, 32);
  frameColumns().columns()->setSpacing(20);
  frameColumns().mainColumn()->setSpacing(wide ? 16 : 14);
}

void ConvertPdfScreen::showEvent(QShowEvent* e) {
  OwnToolScreen::showEvent(e);
  spaceColumns();
  // Asked once in the screen's life: coming back to it after a hide does not open the sheet again.
  if (asked_) return;
  asked_ = true;
  // After the frame has taken a handed-over document: the sheet opens while it loads.
  if (!targetFromRoute_) QTimer::singleShot(0, this, [this] { askFormat(); });
}

ConvertChoiceTile* ConvertPdfScreen::tileFor(ConvertTarget target) const {
  for (ConvertChoiceTile* tile : tiles_) {
    // An entry without a target never equals one. With no tiles built yet the loop is empty and
    // the result is null.
    if (tile->choice().target == target) return tile;
  }
  return nullptr;
}

void ConvertPdfScreen::setTarget(ConvertTarget target) {
  // The target shown stays the one being converted until the run ends.
  if (busy_) return;
  target_ = target;
  refresh();
}

void ConvertPdfScreen::buildOptions() {
  auto* card = new SurfacePanel(16, true);
  card->setObjectName(QStringLiteral("convert-targets"));
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(14, 14, 14, 14);
  column->setSpacing(8);
  // The pointers to the former card's tiles must go before the new ones are added, as refresh()
  // and tileFor() use whatever is listed.
  tiles_.clear();
  for (const ConvertChoice& choice : convertScreenChoices()) {
    auto* tile = new ConvertChoiceTile(choice, ConvertChoiceTile::Look::tile, card);
    // Every entry of the screen's list has a target; the one without is added only for the sheet.
    // The value is copied because the click comes long after this loop's list is gone.
    const ConvertTarget target = *choice.target;
    connect(tile, &QAbstractButton::clicked, this, [this, target] { setTarget(target); });
    column->addWidget(tile);
    tiles_.append(tile);
  }
  auto* note = new QWidget(card);
  auto* line = new QHBoxLayout(note);
  line->setContentsMargins(2, 6, 2, 0);
  line->setSpacing(8);
  auto* glyph = new QLabel(note);
  glyph->setPixmap(materialIcon(materialIconNamed(QStringLiteral("info_outline")), 18, rc(this).warning));
  line->addWidget(glyph, 0, Qt::AlignTop);
  line->addWidget(toolNote(l10n().convertLayoutNote(), note), 1);
  column->addWidget(note);
  setOptions(card);
}

void ConvertPdfScreen::refresh() {
  const AppLocalizations& t = l10n();
  header()->setTexts(t.convertTitleA(), t.toolTitlePdf(), t.convertSubtitle());
  // The size is read only when a document is loaded, as bytes_ is empty before.
  refreshCard(isLoaded() ? std::optional<QString>(t.toolPagesDetail(pageCount_, formatBytes(bytes_->size())))
                         : std::nullopt);
  for (ConvertChoiceTile* tile : tiles_) {
    tile->setSelected(tile->choice().target == target_);
    tile->setEnabled(!busy_);
  }
  ToolActionPanel* panel = actionPanel();
  panel->setStatus(fileName_.value_or(t.toolNoPdfYet()));
  panel->setLabel(t.convertButton());
  panel->setBusy(busy_);
  panel->setDetail(busy_ ? std::optional<QString>(t.protectExporting(pagesDone_, pagesTotal_)) : std::nullopt);
  // An empty function leaves the button without an action while there is nothing to convert or a
  // run is on; run() checks the same conditions itself.
  panel->setOnPressed(isLoaded() && !busy_ ? std::function<void()>([this] { run(); }) : std::function<void()>{});
}

QFuture<void> ConvertPdfScreen::load(const QString& name, const QByteArray& bytes) {
  return countPagesThenLoad(this, name, bytes, [this, name, bytes](int count) {
    // Has to be read before the members below are set. Only the first document builds the tiles;
    // later ones reuse them and keep the chosen target.
    const bool first = !isLoaded();
    fileName_ = name;
    bytes_ = bytes;
    pageCount_ = count;
    if (first) buildOptions();
    refresh();
  });
}

QFuture<void> ConvertPdfScreen::run() {
  if (!isLoaded() || busy_) return QtFuture::makeReadyFuture();
  // The run keeps to what is loaded now, also when another document is dropped meanwhile.
  const ConvertTarget target = target_;
  const pdf::PdfSource source{*fileName_, *bytes_};
  const QString outName = toolBaseName(*fileName_) + QLatin1Char('.') + pdf::extension(target);
  // Finds the target's text index, so that the message for a PDF without text fits the format: for
  // Excel that is 1. It is worked out now because target_ may have changed by the time it is
  // shown.
  const QString noText = l10n().convertNoTextLayer([target] {
    for (const ConvertChoice& c : convertScreenChoices())
      if (c.target == target) return c.textIndex;
    return 0;
  }());
  // Sets the counter to none of all pages, so the figures of an earlier run do not show before the
  // first report.
  pagesDone_ = 0;
  pagesTotal_ = pageCount_;
  // Progress reports may still come when the screen has been destroyed; they are then dropped.
  QPointer<ConvertPdfScreen> self(this);
  return runToSave(
      [this, self, source, target, outName, noText] {
        return onUi(this, pdf::convertPdf(source, target,
                                          [self](int done, int total) {
                                            if (!self) return;
                                            self->pagesDone_ = done;
                                            self->pagesTotal_ = total;
                                            self->refresh();
                                          }))
            .then(this, [this, outName, noText](const pdf::Conversion& conversion) -> std::optional<NamedBytes> {
              // No bytes means that nothing could be converted: the user is told, and no file is
              // passed on.
              if (!conversion.bytes) {
                showMessage(noText);
                return std::nullopt;
              }
              return NamedBytes{outName, *conversion.bytes};
            });
      },
      l10n().convertSaved());
}

// --- The format sheet -------------------------------------------------------------------

void ConvertPdfScreen::askFormat() {
  // A sheet that still exists blocks a second one. The visibility is checked here because
  // showEvent() calls this with a delay, in which the screen may have been hidden.
  if (sheet_ || !isVisible()) return;
  const AppLocalizations& t = l10n();
  auto* sheet = new BottomSheet(this, 1.0);
  sheet->setObjectName(QStringLiteral("convert-format-sheet"));
  auto* body = new QWidget;
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(20, 20, 20, 20);
  column->setSpacing(4);
  auto* title = new TextView(t.convertSheetTitle(), 20, 700, primaryText, body);
  title->setWordWrap(true);
  title->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  column->addWidget(title);
  auto* line = new TextView(t.convertSheetLine(), 14, 400, secondaryText, body);
  line->setWordWrap(true);
  line->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  column->addWidget(line);
  column->addSpacing(12);
  for (const ConvertChoice& choice : convertSheetChoices()) {
    auto* row = new ConvertChoiceTile(choice, ConvertChoiceTile::Look::sheetRow, body);
    // Captures the choice by value, since the list it comes from lives only as long as the loop.
    connect(row, &QAbstractButton::clicked, this, [this, sheet, choice] {
      sheet->accept();
      // After the sheet has closed, and only while the screen is still there.
      QTimer::singleShot(0, this, [this, choice] { chooseFromSheet(choice); });
    });
    column->addWidget(row);
  }
  sheet->setSheetContent(body);
  sheet_ = sheet;
  sheet->open();
}

void ConvertPdfScreen::chooseFromSheet(const ConvertChoice& choice) {
  // The images entry has no conversion of its own and leads to another tool, so this screen is
  // replaced and target_ stays untouched.
  if (!choice.target) {
    appRouter().pushReplacement(QStringLiteral("/pdf-to-images"));
    return;
  }
  setTarget(*choice.target);
}

}  // namespace zarn
