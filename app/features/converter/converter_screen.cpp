/*
 * Shows a list of images with conversion settings and turns the selected ones into another format
 * or a single PDF. State lives in the fields; rebuild() throws the widget tree away and makes a
 * new one from them, so most handlers change a field and rebuild. rows_ and ids_ run in parallel,
 * and background work finds its row again by id, since positions can shift meanwhile. run() leads
 * to convertAndSave(), which converts a few images at a time, or to mergeToPdf(). Both set busy_,
 * which locks editing, and clear it once saving is over.
 */
#include "features/converter/converter_screen.h"

#include "core/files/formatting.h"
#include "core/files/save_files.h"
#include "core/platform/drops.h"
#include "core/platform/file_dialogs.h"
#include "core/router/router.h"
#include "core/state/ui_future.h"
#include "core/theme/ui_changes.h"
#include "core/theme/zarn_colors.h"
#include "core/widgets/layout_rules.h"
#include "core/widgets/material_icons.h"
#include "core/widgets/modal_overlay.h"
#include "core/widgets/primary_button.h"
#include "core/widgets/text_view.h"
#include "core/widgets/tool_art.h"
#include "core/widgets/upload_prompt.h"
#include "features/converter/domain/image_codec.h"
#include "features/home/tool_catalogue.h"
#include "features/pdf_tools/single_pdf_tool.h"
#include "features/pdf_tools/tool_file_picker.h"
#include "features/pdf_tools/tool_input.h"
#include "features/pdf_tools/tool_messages.h"
#include "features/pdf_tools/tool_views.h"
#include "l10n/app_localizations.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QImageReader>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPromise>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QtConcurrent>

#include <algorithm>
#include <cmath>
#include <memory>

namespace zarn {
namespace {

constexpr int kSideWidth = 340;
// Upper limit for conversions in flight at one time within a run; convertAndSave() starts the next
// image as one finishes.
constexpr int kMaxConcurrent = 3;

QStringList dropExtensions() {
  return {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"), QStringLiteral("webp"),
          QStringLiteral("bmp"), QStringLiteral("gif"),  QStringLiteral("tif"), QStringLiteral("tiff")};
}

QColor secondary(const ZarnColors& c) { return c.textSecondary; }
QColor primary(const ZarnColors& c) { return c.textPrimary; }

// Reads a preview at most 220 wide before any rotation stored in the image is applied. Returns a
// null image when the size cannot be read, and Thumb then draws an icon instead. It touches no
// widget, so addFiles() can run it on a worker thread.
QImage thumbnailOf(const QByteArray& bytes) {
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  reader.setAutoTransform(true);
  const QSize size = reader.size();
  if (!size.isValid() || size.isEmpty()) return {};
  // Without support for scaled reading the whole image would be decoded first, so above 200
  // million pixels the preview is given up. The product is computed in 64 bits because large sides
  // could overflow an int.
  if (qint64(size.width()) * size.height() > 200'000'000 && !reader.supportsOption(QImageIOHandler::ScaledSize))
    return {};
  // Narrow images keep their size. One of 4000 x 3000 is read as 220 x 165; a strip of 2200 x 3
  // would round to a height of 0, which the lower bound lifts to 1.
  if (size.width() > 220)
    reader.setScaledSize(QSize(220, std::max(1, int(std::lround(double(size.height()) * 220 / size.width())))));
  return reader.read();
}

// Gives the extension in lower case with its dot: "a/IMG.JPG" gives ".jpg". Cutting at the last
// slash first keeps a dot in a folder name from counting; without a dot the result is empty.
QString extensionOf(const QString& name) {
  const QString last = name.section(QLatin1Char('/'), -1);
  const qsizetype dot = last.lastIndexOf(QLatin1Char('.'));
  return dot >= 0 ? last.mid(dot).toLower() : QString();
}

// A thumbnail 76 x 54, cut to fill, with rounded corners.
class Thumb : public QWidget {
public:
  Thumb(const QImage& image, QWidget* parent) : QWidget(parent), image_(image) { setFixedSize(76, 54); }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), 10, 10);
    // The filled shape stays visible behind images with transparent parts and behind the
    // placeholder icon.
    p.fillPath(clip, rc(this).border);
    if (image_.isNull()) {
      paintMaterialIcon(p, rect(), icons::image, 24, rc(this).textTertiary);
      return;
    }
    // The larger of the two ratios makes the image cover the whole box, and the clip cuts off the
    // rest. For a 220 x 165 preview the ratios are 0.345 and 0.327, so it is drawn at 76 x 57 and
    // loses 1.5 at the top and at the bottom.
    const double scale = std::max(double(width()) / image_.width(), double(height()) / image_.height());
    const QSizeF drawn(image_.width() * scale, image_.height() * scale);
    p.setClipPath(clip);
    p.drawImage(QRectF(QPointF((width() - drawn.width()) / 2, (height() - drawn.height()) / 2), drawn), image_);
  }

private:
  QImage image_;
};

// A card in the surface colour; its border takes the brand colour while highlighted.
class Card : public QWidget {
public:
  explicit Card(QWidget* parent = nullptr, bool highlighted = false) : QWidget(parent), highlighted_(highlighted) {}

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ZarnColors& c = rc(this);
    p.setPen(highlighted_ ? QPen(c.brand, 2) : QPen(c.border, 1));
    p.setBrush(c.surface);
    // With an inset of 1 the two-pixel highlight still fits inside the widget; a smaller inset
    // would cut it off at the edges.
    p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 16, 16);
  }

private:
  bool highlighted_;
};

// A tappable tile: an icon, a title and a subtitle (mode tiles) or an icon and a label
// (format tiles); the chosen one is outlined in the brand colour.
class Tile : public QWidget {
public:
  // A null subtitle selects the centred layout of a format tile, anything else the left-aligned
  // one of a mode tile. So pass QString() and not an empty literal for a format. A dimmed tile
  // still takes taps, which lets chooseFormat() answer for formats that are not available.
  Tile(MaterialIcon icon, QColor colour, int iconSize, const QString& title, const QString& subtitle, bool active,
       bool chosen, bool dim, std::function<void()> onTap, QWidget* parent)
      : QWidget(parent), active_(active), chosen_(chosen), onTap_(std::move(onTap)) {
    setCursor(Qt::PointingHandCursor);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(6);
    auto* glyph = new ToolIcon(icon, colour, iconSize, false, this);
    column->addWidget(glyph, 0, subtitle.isNull() ? Qt::AlignHCenter : Qt::AlignLeft);
    auto* t = new TextView(title, subtitle.isNull() ? 13 : 14, 600, primary, this);
    t->setMaxLines(1);
    column->addWidget(t, 0, subtitle.isNull() ? Qt::AlignHCenter : Qt::AlignLeft);
    if (!subtitle.isNull()) {
      auto* s = new TextView(subtitle, 12, 400, secondary, this);
      s->setMaxLines(1);
      column->addWidget(s);
    }
    if (dim) {
      auto* effect = new QGraphicsOpacityEffect(this);
      effect->setOpacity(0.5);
      setGraphicsEffect(effect);
    }
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ZarnColors& c = rc(this);
    // Active and chosen are separate marks: active tints the surface with the brand colour at 8
    // percent, chosen thickens the outline.
    QColor fill = active_ ? c.brand : c.surface;
    if (active_) fill.setAlphaF(0.08f);
    p.setBrush(fill);
    p.setPen(chosen_ ? QPen(c.brand, 2) : QPen(c.border, 1));
    p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 14, 14);
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    // Acts on release within the tile, so dragging off it before letting go cancels the tap. An
    // empty callback is allowed and does nothing.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && onTap_) onTap_();
  }

private:
  bool active_;
  bool chosen_;
  std::function<void()> onTap_;
};

QPushButton* textButton(const QString& label, QWidget* parent) {
  auto* b = new QPushButton(label, parent);
  b->setProperty("zarnKind", QStringLiteral("text"));
  return b;
}

QPushButton* outlinedButton(const QString& label, MaterialIcon icon, QWidget* parent) {
  auto* b = new QPushButton(label, parent);
  b->setProperty("zarnKind", QStringLiteral("outlined"));
  b->setIcon(materialQIcon(icon, 18, rc(parent).textPrimary));
  return b;
}

}  // namespace

// The position in this list is the value stored in format_ and also selects the tile's colour and
// its cell in the grid, so a new entry needs a colour in buildSettings() too. PDF has no output
// format because it takes its own path in run(); HEIC and SVG have neither a format nor the PDF
// flag.
const QList<FormatChoice>& formatChoices() {
  static const QList<FormatChoice> choices = {
      {QStringLiteral("JPG"), OutputFormat::jpg, false},  {QStringLiteral("PNG"), OutputFormat::png, false},
      {QStringLiteral("WEBP"), OutputFormat::webp, false}, {QStringLiteral("HEIC"), std::nullopt, false},
      {QStringLiteral("TIFF"), OutputFormat::tiff, false}, {QStringLiteral("BMP"), OutputFormat::bmp, false},
      {QStringLiteral("PDF"), std::nullopt, true},         {QStringLiteral("GIF"), OutputFormat::gif, false},
      {QStringLiteral("SVG"), std::nullopt, false}};
  return choices;
}

// Compares labels without regard to case, so "webp" gives 2. An unknown label or an unavailable
// format gives no value.
std::optional<int> formatChoiceFor(const QString& to) {
  const QList<FormatChoice>& choices = formatChoices();
  for (int i = 0; i < choices.size(); ++i)
    if (choices[i].label.toLower() == to.toLower() && choices[i].available()) return i;
  return std::nullopt;
}

// Counts from one and pads to three digits: index 0 gives "imagen_001". Larger numbers simply
// grow, so index 999 gives "imagen_1000".
QString numberedImageName(int index) {
  return QStringLiteral("imagen_") + QStringLiteral("%1").arg(index + 1, 3, 10, QLatin1Char('0'));
}

// Positive when the output is smaller: 1000 to 250 bytes gives 75, 1000 to 1500 gives -50. An
// empty input gives 0 instead of a division by zero.
int sizeChangePercent(qint64 input, qint64 output) {
  if (input <= 0) return 0;
  return int(std::lround(double(input - output) / double(input) * 100));
}

// The outer layout must exist before the first rebuild(), which adds the content to it. The drag
// callback rebuilds so that the list card's highlight follows dragging_.
ConverterScreen::ConverterScreen(const QString& to, QWidget* parent) : QWidget(parent), to_(to) {
  setObjectName(QStringLiteral("converter-screen"));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  drop_ = platform::watchFileDrops(this, dragging_, [this] { rebuild(); },
                                   [this](const QStringList& paths) { dropFiles(paths); });
  connect(uiChanges(), &UiChanges::changed, this, [this] { rebuild(); });
  rebuild();
}

int ConverterScreen::selectedCount() const {
  return int(std::count_if(rows_.begin(), rows_.end(), [](const Row& r) { return r.selected; }));
}

// Applies the format asked for by the caller once, after the first showing. started_ keeps a later
// showing from overwriting a format the user has picked since.
void ConverterScreen::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  if (started_) return;
  started_ = true;
  QTimer::singleShot(0, this, [this] {
    if (const std::optional<int> tile = formatChoiceFor(to_); tile && !to_.isEmpty()) {
      format_ = *tile;
      rebuild();
    }
  });
}

void ConverterScreen::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  // Rebuilds only when the width crosses between the two layouts, not at each step of a resize.
  if (isWideLayout(this) != wide_) rebuild();
}

void ConverterScreen::showMessage(const QString& text) { showToolMessage(this, text); }

// The count is left out when total_ is below 2: for a single image, and for a PDF, where
// mergeToPdf() sets total_ to 0.
QString ConverterScreen::runLabel() const {
  const AppLocalizations& t = l10n();
  if (busy_) return total_ < 2 ? t.convConverting() : t.convConvertingCount(done_, total_);
  return t.convConvertN(selectedCount());
}

// Updates the existing button in place, so progress can be shown after each image without a full
// rebuild. With nothing selected or while busy the button gets an empty action.
void ConverterScreen::refreshRunButton() {
  if (!runButton_) return;
  runButton_->setLabel(runLabel());
  runButton_->setBusy(busy_);
  runButton_->setAction(selectedCount() > 0 && !busy_ ? std::function<void()>([this] { run(); }) : std::function<void()>{});
}

// Replaces the whole content with widgets made from the current fields. Pointers to widgets inside
// the old content must not be kept across this call. The scroll position is carried over by hand,
// since the scroll area is new each time.
void ConverterScreen::rebuild() {
  const int scrollValue = mainScroll_ ? mainScroll_->verticalScrollBar()->value() : 0;
  if (content_) {
    // Deletion waits for the event loop because this can be running inside a signal of one of the
    // old widgets, and buildModeTiles() still reads the width of the old scroll area further down.
    content_->hide();
    content_->deleteLater();
  }
  // Cleared because they point into the old content. refreshRunButton() takes null to mean that
  // there is no button yet.
  runButton_ = nullptr;
  qualityValue_ = nullptr;
  wide_ = isWideLayout(this);
  content_ = new QWidget(this);
  layout()->addWidget(content_);
  auto* frame = new QBoxLayout(wide_ ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, content_);
  frame->setContentsMargins(0, 0, 0, 0);
  frame->setSpacing(0);

  auto scrollOf = [](QWidget* inner) {
    auto* scroll = new QScrollArea;
    preparePageScroll(scroll);
    scroll->setWidget(inner);
    return scroll;
  };
  auto* left = new QWidget;
  left->setAutoFillBackground(false);
  auto* leftColumn = new QVBoxLayout(left);
  leftColumn->setContentsMargins(24, 20, wide_ ? 12 : 24, wide_ ? 32 : 16);
  leftColumn->setSpacing(18);
  leftColumn->addWidget(buildHeader(wide_));
  leftColumn->addWidget(buildModeTiles());
  leftColumn->addWidget(buildList());

  runButton_ = new PrimaryButton(QString(), {}, icons::swap_vert, false);
  runButton_->setObjectName(QStringLiteral("converter-run"));
  runButton_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  refreshRunButton();
  QPushButton* cancel = nullptr;
  if (busy_) {
    cancel = textButton(l10n().convCancel(), nullptr);
    cancel->setObjectName(QStringLiteral("converter-cancel"));
    connect(cancel, &QPushButton::clicked, this, [this] { this->cancel(); });
  }

  if (wide_) {
    leftColumn->addStretch(1);
    mainScroll_ = scrollOf(left);
    frame->addWidget(mainScroll_, 1);
    auto* right = new QWidget;
    auto* rightColumn = new QVBoxLayout(right);
    rightColumn->setContentsMargins(12, 20, 24, 32);
    rightColumn->setSpacing(12);
    rightColumn->addWidget(buildSettings());
    rightColumn->addWidget(runButton_);
    if (cancel) rightColumn->addWidget(cancel);
    rightColumn->addWidget(buildPrivacy());
    rightColumn->addStretch(1);
    auto* rightScroll = scrollOf(right);
    // The two side margins, 12 and 24, are added to the settings' own width: 340 + 36 = 376.
    rightScroll->setFixedWidth(kSideWidth + 36);
    frame->addWidget(rightScroll, 0);
  } else {
    leftColumn->addWidget(buildSettings());
    if (cancel) leftColumn->addWidget(cancel);
    leftColumn->addWidget(buildPrivacy());
    leftColumn->addStretch(1);
    mainScroll_ = scrollOf(left);
    frame->addWidget(mainScroll_, 1);
    // In narrow windows the run button sits outside the scroll area, so it stays in view while the
    // settings scroll.
    auto* bottom = new QWidget;
    auto* bottomRow = new QVBoxLayout(bottom);
    bottomRow->setContentsMargins(16, 8, 16, 12);
    bottomRow->addWidget(runButton_);
    frame->addWidget(bottom, 0);
  }
  content_->show();
  // The new scroll area has not been laid out yet, and a value set now could be cut to its
  // unfinished range. Another rebuild may replace the area before the timer fires, hence the
  // guarded pointer.
  QTimer::singleShot(0, mainScroll_, [scroll = QPointer<QScrollArea>(mainScroll_), scrollValue] {
    if (scroll) scroll->verticalScrollBar()->setValue(scrollValue);
  });
}

QWidget* ConverterScreen::buildHeader(bool wide) {
  const AppLocalizations& t = l10n();
  auto* add = outlinedButton(t.convAddMore(), icons::add, this);
  add->setObjectName(QStringLiteral("converter-add-more"));
  add->setEnabled(!busy_);
  connect(add, &QPushButton::clicked, this, [this] { pick(); });
  if (wide) return new ToolHeader(t.convTitleA(), t.convTitleB(), t.convSubtitle(), add);
  // Narrow windows have no room beside the title: the button goes under it.
  auto* holder = new QWidget;
  auto* column = new QVBoxLayout(holder);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(10);
  column->addWidget(new ToolHeader(t.convTitleA(), t.convTitleB(), t.convSubtitle(), nullptr, holder));
  add->setParent(holder);
  column->addWidget(add, 0, Qt::AlignLeft);
  return holder;
}

// Four tiles for the image tools. The first stands for this screen, so it is marked active and has
// no route and no action; the others open their route through openTool().
QWidget* ConverterScreen::buildModeTiles() {
  const AppLocalizations& t = l10n();
  auto* holder = new QWidget;
  const struct {
    MaterialIcon icon;
    QColor colour;
    const char* route;
  } modes[] = {{icons::swap_horiz, QColor(0x2F, 0x6F, 0xEB), nullptr},
               {icons::aspect_ratio, QColor(0x0E, 0x9F, 0x6E), "/image-resize"},
               {icons::compress, QColor(0xF5, 0x9E, 0x0B), "/image-compress"},
               {icons::auto_fix_high, QColor(0x8B, 0x5C, 0xF6), "/photo-editor"}};
  // The width left after 24 on both sides, at least 200. On the first build there is no scroll
  // area and the screen's own width is used. A width of 700 leaves 652 and the tiles share the
  // row; 680 leaves 632, below 640, and the row scrolls sideways.
  const int available = std::max(200, (mainScroll_ ? mainScroll_->viewport()->width() : width()) - 48);
  const bool scrolling = available < 640;
  auto* row = new QHBoxLayout(holder);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(10);
  for (int i = 0; i < 4; ++i) {
    const char* route = modes[i].route;
    auto* tile = new Tile(modes[i].icon, modes[i].colour, 46, t.convModeTitle(i), t.convModeSubtitle(i), i == 0,
                          false, false, route ? std::function<void()>([this, route] { openTool(QString::fromLatin1(route)); })
                                              : std::function<void()>{},
                          holder);
    tile->setObjectName(QStringLiteral("converter-mode-%1").arg(i));
    if (scrolling) tile->setFixedWidth(132);
    row->addWidget(tile, scrolling ? 0 : 1);
  }
  if (!scrolling) return holder;
  row->addStretch(1);
  auto* scroll = new QScrollArea;
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->viewport()->setAutoFillBackground(false);
  scroll->setWidget(holder);
  // Fixes the height to the tiles, with a little to spare; there is no vertical bar to reach
  // anything taller.
  scroll->setFixedHeight(holder->sizeHint().height() + 4);
  return scroll;
}

QWidget* ConverterScreen::buildList() {
  const AppLocalizations& t = l10n();
  auto* card = new Card(nullptr, dragging_);
  card->setObjectName(QStringLiteral("converter-list"));
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(12, 12, 12, 12);
  column->setSpacing(8);
  // Without images the card holds nothing but the upload prompt, which opens the same picker as
  // the add buttons.
  if (rows_.isEmpty()) {
    UploadPrompt::Options o;
    o.title = t.convDropTitle();
    o.subtitle = t.convDropSubtitle();
    o.buttonLabel = t.convChooseImages();
    o.accent = QColor(0x0D, 0x94, 0x88);
    o.highlighted = dragging_;
    o.disabled = busy_;
    o.onTap = [this] { pick(); };
    auto* prompt = new UploadPrompt(o, card);
    prompt->setObjectName(QStringLiteral("converter-prompt"));
    column->addWidget(prompt);
    return card;
  }
  auto* titleRow = new QHBoxLayout;
  auto* title = new TextView(t.convSelected(selectedCount()), 15, 600, primary, card);
  title->setObjectName(QStringLiteral("converter-count"));
  titleRow->addWidget(title, 1);
  auto* addIcon = new QToolButton(card);
  addIcon->setIcon(materialQIcon(icons::add, 20, rc(this).textSecondary));
  addIcon->setToolTip(t.convAddMore());
  addIcon->setAutoRaise(true);
  addIcon->setEnabled(!busy_);
  connect(addIcon, &QToolButton::clicked, this, [this] { pick(); });
  titleRow->addWidget(addIcon);
  auto* clear = textButton(t.convClearAll(), card);
  clear->setObjectName(QStringLiteral("converter-clear"));
  clear->setEnabled(!busy_);
  connect(clear, &QPushButton::clicked, this, [this] { clearAll(); });
  titleRow->addWidget(clear);
  column->addLayout(titleRow);
  for (int i = 0; i < rows_.size(); ++i) column->addWidget(buildRow(i));
  auto* more = outlinedButton(t.convAddMore(), icons::photo_library, card);
  more->setEnabled(!busy_);
  more->setMinimumHeight(40);
  connect(more, &QPushButton::clicked, this, [this] { pick(); });
  column->addWidget(more);
  return card;
}

// The handlers keep the row's position. That holds because adding, removing or clearing rows
// rebuilds the list, which gives the rows new handlers with their new positions.
QWidget* ConverterScreen::buildRow(int index) {
  const AppLocalizations& t = l10n();
  const Row& r = rows_[index];
  auto* row = new QWidget;
  row->setObjectName(QStringLiteral("converter-row-%1").arg(index));
  auto* line = new QHBoxLayout(row);
  line->setContentsMargins(0, 4, 0, 4);
  line->setSpacing(10);
  auto* check = new QCheckBox(row);
  check->setObjectName(QStringLiteral("converter-check"));
  check->setChecked(r.selected);
  check->setEnabled(!busy_);
  connect(check, &QCheckBox::toggled, this, [this, index](bool on) { setSelected(index, on); });
  line->addWidget(check);
  line->addWidget(new Thumb(r.thumbnail, row));
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  auto* name = new TextView(r.name, 14, 600, primary, row);
  name->setMaxLines(1);
  texts->addWidget(name);
  QString detail = formatBytes(r.bytes.size());
  if (r.size) detail += QStringLiteral("  ·  %1 × %2").arg(r.size->first).arg(r.size->second);
  texts->addWidget(new TextView(detail, 12, 400, secondary, row));
  if (r.outputSize) {
    // The sign picks both the wording and the colour: 75 reads as smaller in the success colour,
    // -50 as 50 percent larger in the warning colour. An unchanged size counts as smaller by 0.
    const int d = sizeChangePercent(r.bytes.size(), *r.outputSize);
    const QString change = d >= 0 ? t.convSmaller(d) : t.convLarger(-d);
    auto* result = new TextView(t.convResult() + QStringLiteral(": ") + formatBytes(*r.outputSize) +
                                    QStringLiteral(" · ") + change,
                                12, 600, d >= 0 ? [](const ZarnColors& c) { return c.success; }
                                                : [](const ZarnColors& c) { return c.warning; },
                                row);
    result->setObjectName(QStringLiteral("converter-result"));
    texts->addWidget(result);
  }
  line->addLayout(texts, 1);
  // Measured on the window and not on the list, so the buttons appear from 700 upwards and a menu
  // with the same three actions below that.
  const bool wideWindow = window() && window()->width() >= 700;
  if (wideWindow) {
    const struct {
      MaterialIcon icon;
      QString tip;
      int action;
    } actions[] = {{icons::edit, t.convEdit(), 0}, {icons::crop, t.convCrop(), 1}, {icons::close, t.convRemove(), 2}};
    for (const auto& a : actions) {
      auto* b = new QToolButton(row);
      b->setAutoRaise(true);
      b->setIcon(materialQIcon(a.icon, 18, a.action == 2 ? rc(this).error : rc(this).textSecondary));
      b->setToolTip(a.tip);
      b->setObjectName(QStringLiteral("converter-row-action-%1").arg(a.action));
      b->setEnabled(!busy_);
      const int action = a.action;
      // Action 2 removes the row. The other two open the same sheet, and action 1 asks for its
      // crop entries.
      connect(b, &QToolButton::clicked, this, [this, index, action] {
        if (action == 2) removeRow(index);
        else showEditSheet(index, action == 1);
      });
      line->addWidget(b);
    }
  } else {
    auto* menuButton = new QToolButton(row);
    menuButton->setAutoRaise(true);
    menuButton->setIcon(materialQIcon(icons::more_horiz, 18, rc(this).textSecondary));
    menuButton->setToolTip(t.convEditImage());
    menuButton->setEnabled(!busy_);
    menuButton->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(menuButton);
    menu->addAction(materialQIcon(icons::edit, 18, rc(this).textPrimary), t.convEdit(), this,
                    [this, index] { showEditSheet(index, false); });
    menu->addAction(materialQIcon(icons::crop, 18, rc(this).textPrimary), t.convCrop(), this,
                    [this, index] { showEditSheet(index, true); });
    menu->addAction(materialQIcon(icons::close, 18, rc(this).error), t.convRemove(), this, [this, index] { removeRow(index); });
    menuButton->setMenu(menu);
    line->addWidget(menuButton);
  }
  return row;
}

// Builds the settings card from the fields. The alpha note and the quality slider depend on the
// chosen format, which is why choosing a format rebuilds the screen. The quality survives while
// its slider is absent, since it lives in quality_.
QWidget* ConverterScreen::buildSettings() {
  const AppLocalizations& t = l10n();
  auto* card = new Card;
  card->setObjectName(QStringLiteral("converter-settings"));
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(16, 16, 16, 16);
  column->setSpacing(12);
  auto heading = [&](const QString& text) { column->addWidget(new TextView(text, 14, 600, primary, card)); };

  heading(t.convPresets());
  QList<std::pair<int, QString>> presets;
  int selectedPreset = -1;
  for (int i = 0; i < 3; ++i) {
    presets.append({i, t.convPreset(i)});
    // A preset is marked when both values match. The slider yields fractions, so quality is
    // rounded first: 79.6 matches a preset of 80. The -1 that remains otherwise means no preset
    // fits.
    if (std::lround(quality_) == kPresets[i].quality && scale_ == kPresets[i].scale) selectedPreset = i;
  }
  auto* presetChips = new ChoiceWrap(selectedPreset, presets, [this](int i) { applyPreset(i); }, card);
  presetChips->setObjectName(QStringLiteral("converter-presets"));
  presetChips->setChipsEnabled(!busy_);
  column->addWidget(presetChips);

  heading(t.convOutputFormat());
  auto* grid = new QGridLayout;
  grid->setSpacing(8);
  const QList<FormatChoice>& choices = formatChoices();
  // One colour for each entry of formatChoices(), in the same order; a shorter list would be read
  // past its end.
  const QColor tileColours[] = {QColor(0x2F, 0x6F, 0xEB), QColor(0x0E, 0x9F, 0x6E), QColor(0x8B, 0x5C, 0xF6),
                                QColor(0x64, 0x74, 0x8B), QColor(0xF5, 0x9E, 0x0B), QColor(0x06, 0xB6, 0xD4),
                                QColor(0xE5, 0x20, 0x2A), QColor(0xEC, 0x48, 0x99), QColor(0x64, 0x74, 0x8B)};
  for (int i = 0; i < choices.size(); ++i) {
    const FormatChoice& c = choices[i];
    auto* tile = new Tile(c.isPdf ? icons::picture_as_pdf : icons::image, tileColours[i], 38, c.label, QString(), false,
                          i == format_, !c.available(), [this, i] { chooseFormat(i); }, card);
    tile->setObjectName(QStringLiteral("converter-format-") + c.label);
    grid->addWidget(tile, i / 3, i % 3);
  }
  column->addLayout(grid);
  column->addWidget(toolNote(t.convHeicSvgSoon(), card));
  const FormatChoice& chosen = choices[format_];
  if (chosen.format && !keepsAlpha(*chosen.format)) {
    auto* note = toolNote(t.convNoTransparency(chosen.label), card);
    note->setObjectName(QStringLiteral("converter-alpha-note"));
    column->addWidget(note);
  }
  if (chosen.format && hasQuality(*chosen.format)) {
    LabeledSlider::Options o;
    o.label = t.convImageQuality();
    o.value = quality_;
    o.min = 10;
    o.max = 100;
    o.format = [](double v) { return QString::number(std::lround(v)) + QStringLiteral("%"); };
    o.onChanged = [this](double v) { setQuality(v); };
    auto* slider = new LabeledSlider(o, card);
    slider->setObjectName(QStringLiteral("converter-quality"));
    slider->setEnabled(!busy_);
    column->addWidget(slider);
  }
  heading(t.convOutputSize());
  auto* size = new QComboBox(card);
  size->setObjectName(QStringLiteral("converter-size"));
  const int sizes[] = {100, 75, 50, 25};
  for (int s : sizes) size->addItem(s == 100 ? t.convKeepSize() : t.convPercentOfSize(s), s);
  // findData() gives -1 for a value that is not in the list, which becomes the first entry, the
  // full size.
  const int shown = std::max(0, size->findData(scale_));
  size->setCurrentIndex(shown);
  size->setEnabled(!busy_);
  // activated is sent for a choice by the user and not for setCurrentIndex() above, so building
  // the box does not set off another rebuild.
  connect(size, &QComboBox::activated, this, [this, size](int i) { setScale(size->itemData(i).toInt()); });
  column->addWidget(size);
  heading(t.convMoreOptions());
  auto* exif = new QCheckBox(t.convKeepExif(), card);
  exif->setObjectName(QStringLiteral("converter-exif"));
  exif->setChecked(keepExif_);
  exif->setEnabled(!busy_);
  connect(exif, &QCheckBox::toggled, this, [this](bool on) { setKeepExif(on); });
  column->addWidget(exif);
  auto* rename = new QCheckBox(t.convRename(), card);
  rename->setObjectName(QStringLiteral("converter-rename"));
  rename->setChecked(rename_);
  rename->setEnabled(!busy_);
  connect(rename, &QCheckBox::toggled, this, [this](bool on) { setRename(on); });
  column->addWidget(rename);
  return card;
}

QWidget* ConverterScreen::buildPrivacy() {
  auto* row = new QWidget;
  auto* line = new QHBoxLayout(row);
  line->setContentsMargins(0, 0, 0, 0);
  line->setSpacing(8);
  auto* lock = new QLabel(row);
  lock->setPixmap(materialIcon(icons::lock_outline, 16, rc(this).textSecondary));
  line->addWidget(lock, 0, Qt::AlignTop);
  auto* text = new TextView(l10n().convPrivacy(), 12, 400, secondary, row);
  text->setWordWrap(true);
  line->addWidget(text, 1);
  return row;
}

// --- Adding and editing -------------------------------------------------------------

QFuture<void> ConverterScreen::pick() {
  // Callers get a finished future when there is nothing to do, so they can chain on the result in
  // either case.
  if (busy_) return QtFuture::makeReadyFuture();
  QFuture<QList<platform::PickedFile>> picking;
  // Guards the start of the picker, which may throw before there is a future. Failures that come
  // later surface at result() in the continuation and are reported there in the same way.
  try {
    picking = ToolFilePicker::pickFiles(platform::FileType::image, {});
  } catch (...) {
    showMessage(toolFailureMessage(l10n(), std::current_exception()));
    return QtFuture::makeReadyFuture();
  }
  return picking.then(this, [this](QFuture<QList<platform::PickedFile>> done) {
    try {
      QList<std::pair<QString, QByteArray>> files;
      for (const platform::PickedFile& f : done.result()) {
        const QString ext = extensionOf(f.name);
        // HEIC files are refused by name, before reading them.
        files.append({f.name, ext == QLatin1String(".heic") || ext == QLatin1String(".heif") ? QByteArray() : f.readBytes()});
      }
      addFiles(files);
    } catch (...) {
      showMessage(toolFailureMessage(l10n(), std::current_exception()));
    }
  });
}

// Keeps the files whose extension is in the accepted list and reads them. If one cannot be read,
// the loop stops with a message, and the files read before it are still added.
void ConverterScreen::dropFiles(const QStringList& paths) {
  dragging_ = false;
  QList<std::pair<QString, QByteArray>> files;
  const QStringList fitting = dropExtensions();
  try {
    for (const QString& path : paths) {
      // The list holds bare extensions, so mid(1) takes off the dot. A file without an extension
      // gives an empty text and is passed over.
      if (!fitting.contains(extensionOf(path).mid(1))) continue;
      const platform::PickedFile file = platform::pickedFileAt(path);
      files.append({file.name, file.readBytes()});
    }
  } catch (...) {
    showMessage(toolFailureMessage(l10n(), std::current_exception()));
  }
  // Needed in addition to the rebuild in addFiles(), which returns early when no file fits and
  // would leave the highlight on the card.
  rebuild();
  addFiles(files);
}

// Adds a row for each file except HEIC, for which one message names the first such file. The rows
// appear at once with a placeholder, and the previews arrive later from worker threads. Files
// whose size cannot be read are added too and show no dimensions.
void ConverterScreen::addFiles(const QList<std::pair<QString, QByteArray>>& files) {
  std::optional<QString> heic;
  QList<Row> added;
  for (const auto& [name, bytes] : files) {
    const QString ext = extensionOf(name);
    if (ext == QLatin1String(".heic") || ext == QLatin1String(".heif")) {
      if (!heic) heic = name;
      continue;
    }
    Row row;
    row.name = name;
    row.bytes = bytes;
    row.size = readImageSize(bytes);
    added.append(row);
  }
  if (heic) showMessage(l10n().convHeic(*heic));
  if (added.isEmpty()) return;
  for (Row& row : added) {
    // Ids count upwards and are not reused, so a late result cannot land on a row added after its
    // own was removed. ids_ and rows_ must be extended and shortened together.
    const quint64 id = nextId_++;
    rows_.append(row);
    ids_.append(id);
    onUi(this, QtConcurrent::run([bytes = row.bytes] { return thumbnailOf(bytes); })).then(this, [this, id](const QImage& thumb) {
      // The row may have moved or gone while the preview was made. If its id is no longer in the
      // list, the preview is dropped.
      const qsizetype at = ids_.indexOf(id);
      if (at < 0) return;
      rows_[at].thumbnail = thumb;
      rebuild();
    });
  }
  rebuild();
}

void ConverterScreen::setSelected(int index, bool on) {
  if (busy_ || index < 0 || index >= rows_.size()) return;
  rows_[index].selected = on;
  // Waits until the checkbox has finished sending its signal, since the rebuild replaces that
  // checkbox. It is needed for the count in the title and for the run button.
  QTimer::singleShot(0, this, [this] { rebuild(); });
}

void ConverterScreen::removeRow(int index) {
  if (busy_ || index < 0 || index >= rows_.size()) return;
  // Both lists lose the same position; otherwise the ids behind it would point at the wrong rows.
  rows_.removeAt(index);
  ids_.removeAt(index);
  rebuild();
}

void ConverterScreen::clearAll() {
  if (busy_) return;
  rows_.clear();
  ids_.clear();
  rebuild();
}

// Opens a sheet with four crop shapes or four turns and flips. A click closes the sheet first and
// then applies the edit to the row.
void ConverterScreen::showEditSheet(int index, bool crop) {
  if (busy_ || index < 0 || index >= rows_.size()) return;
  const AppLocalizations& t = l10n();
  auto* sheet = new BottomSheet(this);
  auto* body = new QWidget;
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(20, 16, 20, 20);
  column->setSpacing(4);
  column->addWidget(new TextView(crop ? t.convCropTitle() : t.convEditImage(), 17, 600, primary, body));
  const QList<std::pair<QString, ImageEdit>> entries =
      crop ? QList<std::pair<QString, ImageEdit>>{{t.convSquare(), ImageEdit::cropSquare},
                                                 {QStringLiteral("4:3"), ImageEdit::crop4x3},
                                                 {QStringLiteral("3:2"), ImageEdit::crop3x2},
                                                 {QStringLiteral("16:9"), ImageEdit::crop16x9}}
           : QList<std::pair<QString, ImageEdit>>{{t.convRotateLeft(), ImageEdit::rotateLeft},
                                                 {t.convRotateRight(), ImageEdit::rotateRight},
                                                 {t.convFlipH(), ImageEdit::flipHorizontal},
                                                 {t.convFlipV(), ImageEdit::flipVertical}};
  // The id is kept instead of the position because the list can change while the sheet is open. A
  // row that has gone by then is left alone.
  const quint64 id = ids_.value(index);
  for (const auto& [label, edit] : entries) {
    auto* entry = textButton(label, body);
    entry->setObjectName(QStringLiteral("converter-edit-entry"));
    const ImageEdit chosen = edit;
    connect(entry, &QPushButton::clicked, this, [this, sheet, id, chosen] {
      sheet->accept();
      const qsizetype at = ids_.indexOf(id);
      if (at >= 0) applyEdit(int(at), chosen);
    });
    column->addWidget(entry);
  }
  sheet->setSheetContent(body);
  sheet->open();
}

// Runs the edit on a worker thread with a copy of the bytes and replaces the row's image when it
// is done. Successive edits build on each other, because the result becomes the row's new source.
QFuture<void> ConverterScreen::applyEdit(int index, ImageEdit edit) {
  if (index < 0 || index >= rows_.size()) return QtFuture::makeReadyFuture();
  const quint64 id = ids_[index];
  const QString name = rows_[index].name;
  const QByteArray bytes = rows_[index].bytes;
  return onUi(this, QtConcurrent::run([bytes, edit] { return editImage(EditRequest{bytes, edit}); }))
      .then(this, [this, id, name](const std::optional<EditResult>& result) {
        const qsizetype at = ids_.indexOf(id);
        // No result means the image could not be read. The name was copied before the work began,
        // so the message can be shown even if the row has been removed since.
        if (!result) {
          showMessage(l10n().imageToolCouldNotRead(name));
          return;
        }
        if (at < 0) return;
        Row& row = rows_[at];
        row.bytes = result->bytes;
        row.size = std::make_pair(result->width, result->height);
        // The edited data may be in another format than the file was, so the name takes the
        // extension that comes with the result.
        row.name = toolBaseName(row.name) + QLatin1Char('.') + result->extension;
        row.thumbnail = thumbnailOf(row.bytes);
        rebuild();
      });
}

// --- Settings -------------------------------------------------------------------------

void ConverterScreen::chooseFormat(int index) {
  if (busy_ || index < 0 || index >= formatChoices().size()) return;
  const FormatChoice& c = formatChoices()[index];
  // An unavailable format is announced as coming later and format_ stays as it was, so run() keeps
  // a usable choice.
  if (!c.available()) {
    showComingSoon(this, c.label);
    return;
  }
  format_ = index;
  // Deferred because this is called from the mouse handler of a tile that the rebuild replaces.
  QTimer::singleShot(0, this, [this] { rebuild(); });
}

void ConverterScreen::setQuality(double quality) {
  // Holds the value to the slider's range of 10 to 100. There is no rebuild here, as it would
  // replace the slider while it is being dragged.
  quality_ = std::clamp(quality, 10.0, 100.0);
  // The slider keeps its place; only the preset chips follow.
  if (auto* chips = content_->findChild<ChoiceWrap*>(QStringLiteral("converter-presets"))) {
    int selected = -1;
    for (int i = 0; i < 3; ++i)
      if (std::lround(quality_) == kPresets[i].quality && scale_ == kPresets[i].scale) selected = i;
    chips->setValue(selected);
  }
}

void ConverterScreen::setScale(int scale) {
  // Accepts the four sizes on offer; another value, such as 60, falls back to 100, the full size.
  scale_ = scale == 75 || scale == 50 || scale == 25 ? scale : 100;
  QTimer::singleShot(0, this, [this] { rebuild(); });
}

void ConverterScreen::applyPreset(int index) {
  if (busy_ || index < 0 || index > 2) return;
  // Both values are set before the rebuild, so the preset's chip, the slider and the size box
  // agree when they are drawn again.
  quality_ = kPresets[index].quality;
  scale_ = kPresets[index].scale;
  QTimer::singleShot(0, this, [this] { rebuild(); });
}

// No rebuild is needed for these two, because nothing else on the screen depends on them and the
// checkbox already shows its new state.
void ConverterScreen::setKeepExif(bool on) { keepExif_ = on; }
void ConverterScreen::setRename(bool on) { rename_ = on; }

// Passes the first selected image on to the other tool and then replaces this screen with it. With
// nothing selected the shared input is left untouched.
void ConverterScreen::openTool(const QString& route) {
  for (const Row& r : rows_) {
    if (!r.selected) continue;
    read(toolInputProvider).set(NamedBytes{r.name, r.bytes});
    break;
  }
  appRouter().pushReplacement(route);
}

// --- Running ----------------------------------------------------------------------

void ConverterScreen::cancel() {
  if (!busy_) return;
  // Only sets a flag. Conversions already running go on to their end, and no new one starts once
  // convertAndSave() sees it.
  cancelled_ = true;
}

// Does nothing while busy or with an empty selection; mergeToPdf() relies on this, as it takes the
// first selected name. PDF is tested before the format because its entry has none.
QFuture<void> ConverterScreen::run() {
  if (busy_ || selectedCount() == 0) return QtFuture::makeReadyFuture();
  const FormatChoice& chosen = formatChoices()[format_];
  if (chosen.isPdf) return mergeToPdf();
  if (!chosen.format) return QtFuture::makeReadyFuture();
  return convertAndSave(*chosen.format);
}

namespace {

// The state of one conversion run, shared by its workers on the UI thread.
struct Batch {
  QList<int> rows;           // positions in the list, in list order
  QList<quint64> ids;
  QList<QByteArray> bytes;
  QList<QString> names;
  // A slot for each image, filled in whatever order the workers finish. Saving reads the slots
  // from first to last and so keeps the order of the list; a slot that stays empty marks a failure
  // or an image not reached.
  QList<std::optional<NamedBytes>> outputs;
  QStringList failed;
  // Position of the next image to start. Together with running it tells when the run is over.
  int next = 0;
  int running = 0;
  bool ended = false;
  QPromise<void> finished;
  // Finishes the promise once; a repeated call is ignored.
  void end() {
    if (ended) return;
    ended = true;
    finished.finish();
  }
};

}  // namespace

// Copies the selected images and the settings into a batch, converts them with a limited number in
// flight, then saves the results together. The returned future finishes after saving, or earlier
// if the run is cancelled or yields nothing.
QFuture<void> ConverterScreen::convertAndSave(OutputFormat format) {
  auto batch = std::make_shared<Batch>();
  for (int i = 0; i < rows_.size(); ++i) {
    if (!rows_[i].selected) continue;
    batch->rows.append(i);
    batch->ids.append(ids_[i]);
    batch->bytes.append(rows_[i].bytes);
    batch->names.append(rows_[i].name);
  }
  const int n = int(batch->rows.size());
  batch->outputs.resize(n);
  busy_ = true;
  cancelled_ = false;
  done_ = 0;
  total_ = n;
  rebuild();
  const int quality = int(std::lround(quality_));
  // The settings are fixed here for the whole run, so changing one meanwhile does not give a mix
  // of outputs. The bytes stay empty until a copy of this request is filled for an image.
  const ConversionRequest base{QByteArray(), format, quality, scale_, keepExif_};
  const bool rename = rename_;
  QPointer<ConverterScreen> self(this);
  batch->finished.start();
  QFuture<void> all = batch->finished.future();

  // Each worker takes the next position until none is left or the run is cancelled.
  auto startNext = std::make_shared<std::function<void()>>();
  // The function refers to itself weakly. A strong reference inside its own closure would be a
  // cycle, and the batch with its image data would not be freed.
  std::weak_ptr<std::function<void()>> weakStart = startNext;
  *startNext = [self, batch, base, rename, n, weakStart]() {
    if (!self) return;
    // Fills the free places. With five images the first call starts 0, 1 and 2; each one that
    // finishes calls this again, which starts 3 and then 4. Cancelling stops the loop from
    // starting more.
    while (batch->running < kMaxConcurrent && batch->next < n && !self->cancelled_) {
      const int i = batch->next++;
      ++batch->running;
      ConversionRequest request = base;
      request.bytes = batch->bytes[i];
      onUi(self.data(), QtConcurrent::run([request] { return convertImage(request); }))
          .then(self.data(),
                [rename, i, batch](const ConversionResult& result) -> std::optional<NamedBytes> {
                  if (result.failed || !result.bytes) return std::nullopt;
                  // The number comes from the position in the batch and not from the order of
                  // finishing. If the second of three images fails, the files are imagen_001 and
                  // imagen_003.
                  const QString stem = rename ? numberedImageName(i) : toolBaseName(batch->names[i]);
                  return NamedBytes{stem + QLatin1Char('.') + result.extension, *result.bytes};
                })
          .then(self.data(), [self, batch, i, weakStart](QFuture<std::optional<NamedBytes>> done) {
            std::optional<NamedBytes> file;
            try {
              // An exception from the conversion skips the naming step above and is rethrown here,
              // so it counts as a failed image and does not stop the run.
              file = done.result();
            } catch (...) {
              file.reset();
            }
            // The place is freed before startNext is called again; otherwise the loop would still
            // see it as taken and the end test could not succeed.
            --batch->running;
            if (!self) return;
            if (file) {
              batch->outputs[i] = file;
              // Rows are found by id here as well, and the size is stored for the result line,
              // which appears at the next rebuild.
              const qsizetype at = self->ids_.indexOf(batch->ids[i]);
              if (at >= 0) self->rows_[at].outputSize = file->bytes.size();
            } else {
              batch->failed.append(batch->names[i]);
            }
            // Counts failures too, so the label reaches the total in a run that is not cancelled.
            ++self->done_;
            self->refreshRunButton();
            if (auto next = weakStart.lock()) (*next)();
          });
    }
    // The run is over when nothing is in flight and nothing more will start. After a cancel this
    // waits for the running conversions, so none of them reports into a later run.
    if (batch->running == 0 && (batch->next >= n || self->cancelled_)) batch->end();
  };
  (*startNext)();

  // This closure holds the strong reference to startNext that keeps it alive between conversions;
  // without it the weak pointers would expire and the run would stop after the first images.
  // unwrap() makes the returned future wait for the saving step as well.
  return all.then(this, [this, batch, startNext]() -> QFuture<void> {
    // A cancelled run saves nothing, not even the images that were already converted.
    if (cancelled_) {
      busy_ = false;
      cancelled_ = false;
      rebuild();
      showMessage(l10n().convCancelled());
      return QtFuture::makeReadyFuture();
    }
    QList<NamedBytes> files;
    for (const auto& slot : batch->outputs)
      if (slot) files.append(*slot);
    const std::optional<QString> firstFailed = batch->failed.isEmpty() ? std::nullopt : std::optional<QString>(batch->failed.first());
    // With no output there is nothing to save, so the run ends here with a message about the first
    // failure.
    if (files.isEmpty()) {
      busy_ = false;
      rebuild();
      if (firstFailed) showMessage(l10n().imageToolCouldNotRead(*firstFailed));
      return QtFuture::makeReadyFuture();
    }
    // busy_ is held until saving ends, whether it works or throws. A partial success gives two
    // messages: what was saved and then the first image that failed.
    return saveFiles(files).then(this, [this, firstFailed](QFuture<SaveOutcome> saved) {
      busy_ = false;
      rebuild();
      try {
        const SaveOutcome outcome = saved.result();
        if (outcome.count > 0) showSaved(this, describeSave(l10n(), outcome, l10n().convFilesSaved(outcome.count)));
        if (firstFailed) showMessage(l10n().imageToolCouldNotRead(*firstFailed));
      } catch (...) {
        showMessage(toolFailureMessage(l10n(), std::current_exception()));
      }
    });
  }).unwrap();
}

// Puts the selected images, in list order, into one document on a worker thread and saves it.
// names runs parallel to the images so that a failing position can be turned back into a file
// name.
QFuture<void> ConverterScreen::mergeToPdf() {
  ImagesToPdfRequest request;
  QStringList names;
  for (const Row& r : rows_) {
    if (!r.selected) continue;
    request.images.append(r.bytes);
    names.append(r.name);
  }
  busy_ = true;
  done_ = 0;
  total_ = 0;
  rebuild();
  // Without renaming the document takes the name of the first selected image: "beach.png" first in
  // the selection gives "beach.pdf".
  const QString outName = rename_ ? QStringLiteral("imagenes.pdf") : toolBaseName(names.first()) + QStringLiteral(".pdf");
  struct Built {
    std::optional<QByteArray> pdf;
    int failed = -1;
  };
  return onUi(this, QtConcurrent::run([request] {
           Built b;
           // Exceptions become an empty result here, because the next step takes a plain value and
           // would be skipped by one, leaving busy_ set.
           try {
             b.pdf = imagesToPdf(request, &b.failed);
           } catch (...) {
             b.pdf.reset();
           }
           return b;
         }))
      .then(this,
            [this, names, outName](const Built& built) -> QFuture<void> {
              // built.failed is the position of the unreadable image, or still -1 if none was
              // reported. The lower bound of 0 then names the first image.
              if (!built.pdf) {
                busy_ = false;
                rebuild();
                // Named after the image that could not be read.
                showMessage(l10n().imageToolCouldNotRead(names.value(std::max(0, built.failed))));
                return QtFuture::makeReadyFuture();
              }
              // As in convertAndSave(), the screen stays busy until saving has ended, and a count
              // of 0 shows no message.
              return saveFiles({NamedBytes{outName, *built.pdf}}).then(this, [this](QFuture<SaveOutcome> saved) {
                busy_ = false;
                rebuild();
                try {
                  const SaveOutcome outcome = saved.result();
                  if (outcome.count > 0) showSaved(this, describeSave(l10n(), outcome, l10n().scanSaved()));
                } catch (...) {
                  showMessage(toolFailureMessage(l10n(), std::current_exception()));
                }
              });
            })
      .unwrap();
}

}  // namespace zarn
