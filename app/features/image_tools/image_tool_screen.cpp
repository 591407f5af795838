/*
 * Runs one single-picture tool as a screen: it takes a picked, dropped or handed-over file, shows
 * a live preview and saves the processed result. Loading keeps two versions, the full decoded
 * picture and a smaller preview source. Option controls write into one shared options struct
 * through change(), which restarts a short timer; when it fires, apply() runs the current mode on
 * the preview source and the picture box shows the outcome. Saving runs the same apply() on the
 * full picture, then encodes and writes it. A busy flag spans loading and saving, and a generation
 * counter discards previews that a newer run has overtaken.
 */
#include "features/image_tools/image_tool_screen.h"

#include "core/files/formatting.h"
#include "core/files/save_files.h"
#include "core/platform/drops.h"
#include "core/platform/file_dialogs.h"
#include "core/state/ui_future.h"
#include "core/theme/ui_changes.h"
#include "core/theme/zarn_colors.h"
#include "core/widgets/layout_rules.h"
#include "core/widgets/material_icons.h"
#include "core/widgets/text_view.h"
#include "core/widgets/upload_prompt.h"
#include "features/pdf_tools/single_pdf_tool.h"
#include "features/pdf_tools/tool_file_picker.h"
#include "features/pdf_tools/tool_frame.h"
#include "features/pdf_tools/tool_input.h"
#include "features/pdf_tools/tool_messages.h"
#include "features/pdf_tools/tool_views.h"
#include "l10n/app_localizations.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace zarn {
namespace {

constexpr int kSideColumnWidth = 360;
// Wait after the latest change before a preview is computed. Each change restarts it, so dragging
// a slider costs one computation at the pause and not one for each step.
constexpr int kPreviewDebounceMs = 120;
constexpr int kMaxPictureHeight = 560;

// Ids and labels of the width chips. Loading sets the width to the picture's own, so none of these
// chips need match until the user picks one.
const QList<int> kWidthChoices = {320, 640, 800, 1080, 1280, 1920, 2560};
// The text is what the options store, and apply() splits it at the colon. "free" has to stay
// first, because the crop card gives index 0 the translated label and shows the others as they
// are.
const QStringList kRatios = {QStringLiteral("free"), QStringLiteral("1:1"), QStringLiteral("4:3"),
                             QStringLiteral("3:2"), QStringLiteral("16:9")};
// Indexed by the numeric value of ImageToolMode, so the order must follow the enum. The names also
// end up in output file names and in the screen's object name.
const QStringList kModeNames = {QStringLiteral("compress"),  QStringLiteral("resize"), QStringLiteral("crop"),
                                QStringLiteral("rotate"),    QStringLiteral("watermark"), QStringLiteral("meme"),
                                QStringLiteral("pixelate"),  QStringLiteral("edit")};

// Filter for dropped files only; the file dialog is opened with its own image type instead.
QStringList imageExtensions() {
  return {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"), QStringLiteral("webp"),
          QStringLiteral("gif"), QStringLiteral("bmp"),  QStringLiteral("tif"), QStringLiteral("tiff")};
}

// Rounds to whole percent with halves away from zero: 0.125 gives 12.5 and shows as "13 %".
QString percentText(double fraction) { return QString::number(std::lround(fraction * 100)) + QStringLiteral(" %"); }

// What decides which controls the option cards show; a change of it builds them again.
QString structureOf(const ImageToolScreen::Options& o) {
  // Joins the flags as 0 or 1, so a width-based resize with a free ratio, no tiling, JPEG and no
  // zones reads "0|1|0|0|1". Slider values are left out on purpose: including one would rebuild
  // the cards during a drag and replace the slider being held. A new option that shows or hides a
  // control has to be added here.
  return QStringLiteral("%1|%2|%3|%4|%5")
      .arg(o.byPercentage)
      .arg(o.ratio == QLatin1String("free"))
      .arg(o.wmTiled)
      .arg(o.format == ExportFormat::png)
      .arg(o.zones.isEmpty());
}

}  // namespace

// A mode beyond the list yields an empty string, since value() checks the index.
QString name(ImageToolMode mode) { return kModeNames.value(int(mode)); }

// The inverse of name(). The match is exact and case-sensitive: "crop" is found at index 2 and
// becomes that mode, while "Crop" gives nothing.
std::optional<ImageToolMode> parseImageToolMode(const QString& text) {
  const qsizetype at = kModeNames.indexOf(text);
  if (at < 0) return std::nullopt;
  return ImageToolMode(at);
}

// Builds base, mode and extension: a base of "foto" resized to PNG becomes "foto_resize.png", and
// without a file name it is "imagen_resize.png". The caller passes the extension the encoder
// reported, so a WebP export that fell back to PNG is named correctly.
QString imageToolOutputName(const QString& fileName, ImageToolMode mode, const QString& extension) {
  const QString base = fileName.isEmpty() ? QStringLiteral("imagen") : toolBaseName(fileName);
  return base + QLatin1Char('_') + name(mode) + QLatin1Char('.') + extension;
}

// --- The picture box ----------------------------------------------------------------

ImagePictureBox::ImagePictureBox(ImageToolScreen* screen, QWidget* parent) : QWidget(parent), screen_(screen) {
  QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  // Makes the layout ask heightForWidth(), so the box takes the picture's proportions as the
  // column width changes.
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
  setObjectName(QStringLiteral("image-picture"));
}

void ImagePictureBox::setImage(const QImage& image) {
  // The wanted height depends on the picture's proportions, so the layout is asked again only when
  // the size differs. Most option changes keep the size and need just a repaint.
  const bool resized = image.size() != image_.size();
  image_ = image;
  if (resized) updateGeometry();
  update();
}

// Scales the height with the width up to the cap: a 1000 x 500 picture in a 600 wide column gets
// 300, while a 500 x 2000 one would need 2400 and gets 560. Without a picture it is a fixed 200,
// which also avoids dividing by a zero width.
int ImagePictureBox::heightForWidth(int width) const {
  if (image_.isNull() || image_.width() == 0) return 200;
  return std::min(kMaxPictureHeight, int(std::lround(double(width) * image_.height() / image_.width())));
}

QSize ImagePictureBox::sizeHint() const { return QSize(600, heightForWidth(600)); }

// The area the picture really covers, in widget coordinates. Painting and the mouse handlers both
// use it, so a zone lands where it was drawn. For a 500 x 2000 picture in a 600 x 560 box the
// scale is min(1.2, 0.28), giving 140 x 560 with its left edge at 230.
QRect ImagePictureBox::pictureRect() const {
  if (image_.isNull()) return rect();
  // The image at its own aspect ratio, as large as fits, centred.
  const double scale = std::min(double(width()) / image_.width(), double(height()) / image_.height());
  const int w = int(std::lround(image_.width() * scale)), h = int(std::lround(image_.height() * scale));
  return QRect((width() - w) / 2, (height() - h) / 2, w, h);
}

void ImagePictureBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  const QRect r = pictureRect();
  // A checkerboard shows transparency.
  const int cell = 10;
  // Cells are always painted at full size, so the last row and column can reach past the picture;
  // the clip cuts them off and is lifted again before the frame is drawn.
  p.save();
  p.setClipRect(r);
  // A cell's colour follows the parity of its column plus row: the cell at offset (10, 0) has sum
  // 1 and is the darker grey, the one at (10, 10) has sum 2 and is the lighter.
  for (int y = r.top(); y < r.bottom(); y += cell)
    for (int x = r.left(); x < r.right(); x += cell)
      p.fillRect(x, y, cell, cell, ((x - r.left()) / cell + (y - r.top()) / cell) % 2 ? QColor(200, 200, 200) : QColor(240, 240, 240));
  p.restore();
  if (!image_.isNull()) p.drawImage(r, image_);
  p.setPen(QPen(rc(this).border, 1));
  p.setBrush(Qt::NoBrush);
  p.drawRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5));
  if (screen_->mode() != ImageToolMode::pixelate) return;
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(0xE5, 0x20, 0x2A), 2));
  // Zones are stored as fractions and turned back into pixels on every paint, so they follow the
  // picture when the window is resized. A zone starting at 0.1 in a 600 pixel wide picture is
  // drawn 60 pixels from its left edge.
  for (const QRectF& z : screen_->options().zones)
    p.drawRect(QRectF(r.left() + z.left() * r.width(), r.top() + z.top() * r.height(), z.width() * r.width(),
                      z.height() * r.height()));
  // The drag in progress is in widget coordinates already and needs no conversion. normalized()
  // allows dragging up or to the left.
  if (dragStart_ && dragEnd_) {
    p.setPen(QPen(QColor(0x2D, 0x62, 0xD9), 2));
    p.drawRect(QRectF(*dragStart_, *dragEnd_).normalized());
  }
}

// The only place a drag begins, so outside pixelate mode dragStart_ stays empty and the move and
// release handlers pass their events on.
void ImagePictureBox::mousePressEvent(QMouseEvent* e) {
  if (screen_->mode() != ImageToolMode::pixelate || e->button() != Qt::LeftButton) return QWidget::mousePressEvent(e);
  // Both ends start at the same point, so a click without movement ends as a zero-sized box, which
  // addZoneFromBox() turns down.
  dragStart_ = dragEnd_ = e->position();
  update();
}

void ImagePictureBox::mouseMoveEvent(QMouseEvent* e) {
  if (!dragStart_) return QWidget::mouseMoveEvent(e);
  dragEnd_ = e->position();
  update();
}

void ImagePictureBox::mouseReleaseEvent(QMouseEvent* e) {
  if (!dragStart_) return QWidget::mouseReleaseEvent(e);
  dragEnd_ = e->position();
  const QRect r = pictureRect();
  // Makes the points relative to the picture, not the widget, because the picture may be centred
  // with empty space beside it. The size passed along below comes from the same rectangle.
  const QPointF from = *dragStart_ - r.topLeft(), to = *dragEnd_ - r.topLeft();
  // The drag is cleared before the zone is handed over, so the next paint shows the stored zone
  // and no leftover drag outline.
  dragStart_.reset();
  dragEnd_.reset();
  screen_->addZoneFromBox(from, to, r.size());
  update();
}

// --- The screen ----------------------------------------------------------------------

ImageToolScreen::ImageToolScreen(ImageToolMode mode, QWidget* parent) : QWidget(parent), mode_(mode) {
  setObjectName(QStringLiteral("image-tool-") + name(mode));
  // Set before retext() builds the option cards below, so the format chips start on the right
  // choice.
  if (mode == ImageToolMode::resize) options_.format = ExportFormat::png;
  debounce_ = new QTimer(this);
  debounce_->setSingleShot(true);
  debounce_->setInterval(kPreviewDebounceMs);
  connect(debounce_, &QTimer::timeout, this, [this] { computePreview(); });

  frame_ = std::make_unique<ToolColumns>(this, ToolColumns::Options{kSideColumnWidth});
  QWidget* page = frame_->page();
  main_ = frame_->mainColumn();
  main_->setSpacing(16);
  QWidget* sideHolder = frame_->actionHolder();
  side_ = frame_->actionColumn();

  header_ = new ToolHeader(QString(), QString(), QString(), nullptr, page);
  main_->addWidget(header_);

  spinnerBox_ = new QWidget(page);
  spinnerBox_->setFixedHeight(300);
  auto* spin = new QVBoxLayout(spinnerBox_);
  auto* bar = new QProgressBar(spinnerBox_);
  // An empty range turns the bar into an endless busy indicator, as decoding reports no progress.
  bar->setRange(0, 0);
  bar->setTextVisible(false);
  bar->setFixedWidth(160);
  spin->addWidget(bar, 0, Qt::AlignCenter);
  main_->addWidget(spinnerBox_);

  UploadPrompt::Options prompt;
  prompt.onTap = [this] { pick(); };
  prompt_ = new UploadPrompt(prompt, page);
  prompt_->setObjectName(QStringLiteral("image-prompt"));
  main_->addWidget(prompt_);

  pictureHolder_ = new QWidget(page);
  auto* pictureColumn = new QVBoxLayout(pictureHolder_);
  pictureColumn->setContentsMargins(0, 0, 0, 0);
  pictureColumn->setSpacing(8);
  box_ = new ImagePictureBox(this, pictureHolder_);
  pictureColumn->addWidget(box_);
  auto* nameRow = new QHBoxLayout;
  nameLabel_ = new QLabel(pictureHolder_);
  nameLabel_->setObjectName(QStringLiteral("image-name"));
  // File names are shown literally; left to detect the format itself, a label could render a name
  // containing tags as rich text.
  nameLabel_->setTextFormat(Qt::PlainText);
  nameLabel_->setMinimumWidth(40);
  // The label's own text width is ignored, so a long name cannot widen the column. refresh()
  // shortens the text to the width the label was given, and the full name goes into the tooltip.
  nameLabel_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  nameRow->addWidget(nameLabel_, 1);
  auto* change = new QPushButton(pictureHolder_);
  change->setObjectName(QStringLiteral("image-change"));
  change->setProperty("zarnKind", QStringLiteral("text"));
  connect(change, &QPushButton::clicked, this, [this] { pick(); });
  changeButton_ = change;
  nameRow->addWidget(change, 0);
  pictureColumn->addLayout(nameRow);
  main_->addWidget(pictureHolder_);
  auto* spacer = new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding);
  main_->addSpacerItem(spacer);
  frame_->setNarrowAnchor(spacer);

  optionsHolder_ = new QWidget(sideHolder);
  optionsColumn_ = new QVBoxLayout(optionsHolder_);
  optionsColumn_->setContentsMargins(0, 0, 0, 0);
  optionsColumn_->setSpacing(12);
  side_->addWidget(optionsHolder_);
  panel_ = new ToolActionPanel(sideHolder);
  panel_->setIcon(icons::cloud_upload);
  side_->addWidget(panel_);
  side_->addStretch(1);

  // dragging_ is shared with the drop watcher, and refresh() reads it to highlight the prompt.
  drop_ = platform::watchFileDrops(this, dragging_, [this] { refresh(); },
                                   [this](const QStringList& paths) { dropFiles(paths); });
  // Texts and icon colours are fixed when the controls are made, so a change of the interface
  // settings sets them again and rebuilds the option cards.
  connect(uiChanges(), &UiChanges::changed, this, [this] { retext(); });
  relayout();
  // Has to come last: it rebuilds the options and calls refresh(), which between them touch nearly
  // every widget created above.
  retext();
}

ImageToolScreen::~ImageToolScreen() = default;

void ImageToolScreen::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  relayout();
  // A file handed over by another screen goes through the same load() as a picked or dropped one.
  takeToolInputOnce(this, [this](const NamedBytes& handed) { load(handed.name, handed.bytes); });
}

void ImageToolScreen::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  relayout();
}

void ImageToolScreen::relayout() { frame_->relayout(); }

void ImageToolScreen::retext() {
  const AppLocalizations& t = l10n();
  header_->setTexts(t.imageToolTitle(int(mode_)), QString(), t.imageToolSubtitle(int(mode_)));
  prompt_->titleView()->setText(t.imageToolDropPrompt());
  static_cast<QPushButton*>(changeButton_)->setText(t.imageToolChange());
  static_cast<QPushButton*>(changeButton_)->setIcon(materialQIcon(icons::swap_horiz, 18, rc(this).brandText));
  panel_->setLabel(t.imageToolSave());
  rebuildOptions();
  refresh();
}

// Brings every widget in line with the current state and changes none of that state itself, so it
// can be called after any change. Prompt, spinner and picture exclude each other: once a picture
// is loaded it stays visible even while another loads or a save runs.
void ImageToolScreen::refresh() {
  const AppLocalizations& t = l10n();
  const bool loaded = isLoaded();
  spinnerBox_->setVisible(!loaded && busy_);
  prompt_->setVisible(!loaded && !busy_);
  prompt_->setHighlighted(dragging_);
  pictureHolder_->setVisible(loaded);
  if (loaded) {
    // Until the first preview is ready, and again right after a new file is loaded, the
    // unprocessed preview source is shown.
    box_->setImage(processed_ ? *processed_ : *previewSource_);
    nameLabel_->setText(fontMetrics().elidedText(fileName_.value_or(QString()), Qt::ElideRight,
                                                 std::max(40, nameLabel_->width())));
    nameLabel_->setToolTip(fileName_.value_or(QString()));
  }
  changeButton_->setEnabled(!busy_);
  optionsHolder_->setVisible(loaded);
  // Looked up by name and checked for null, because the option controls are replaced on each
  // rebuild and this line is built in compress mode alone.
  if (auto* line = optionsHolder_->findChild<TextView*>(QStringLiteral("image-result-size"))) {
    line->setVisible(mode_ == ImageToolMode::compress && resultSize_.has_value());
    if (resultSize_) line->setText(t.imageToolResultLine(formatBytes(inputSize_), formatBytes(*resultSize_)));
  }
  if (auto* clear = optionsHolder_->findChild<QPushButton*>(QStringLiteral("image-clear-zones")))
    clear->setEnabled(!options_.zones.isEmpty());
  panel_->setStatus(loaded ? fileName_.value_or(QString()) : t.imageToolNoImage());
  panel_->setLabel(t.imageToolSave());
  panel_->setBusy(busy_);
  // An empty function takes the action away while nothing is loaded or work is running; save()
  // checks the same conditions again.
  panel_->setOnPressed(loaded && !busy_ ? std::function<void()>([this] { save(); }) : std::function<void()>{});
}

// Discards the option cards and builds those of the current mode from options_. The controls get
// their values here once; afterwards they report changes through change() and are not written back
// to, apart from the text fields.
void ImageToolScreen::rebuildOptions() {
  while (QLayoutItem* item = optionsColumn_->takeAt(0)) {
    if (QWidget* w = item->widget()) {
      // A widget taken out of the layout still belongs to the holder and would stay on screen
      // until its delayed deletion, so it is hidden at once.
      w->hide();
      w->deleteLater();
    }
    delete item;
  }
  const AppLocalizations& t = l10n();
  auto slider = [this](const QString& label, double value, double min, double max, std::function<QString(double)> format,
                       std::function<void(Options&, double)> set) {
    LabeledSlider::Options o;
    o.label = label;
    o.value = value;
    o.min = min;
    o.max = max;
    o.format = std::move(format);
    // The setter is copied because the slider outlives this helper. Capturing the value by
    // reference in the inner function is fine, since change() calls it before returning.
    o.onChanged = [this, set](double v) { change([&](Options& opt) { set(opt, v); }); };
    return new LabeledSlider(o);
  };
  auto card = [this](const QString& title, QWidget* first) {
    auto* c = new OptionCard(title, first, optionsHolder_);
    optionsColumn_->addWidget(c);
    return c;
  };
  const Options& o = options_;
  switch (mode_) {
    // Compress has no card of its own, only the format card after the switch.
    case ImageToolMode::compress: break;
    case ImageToolMode::resize: {
      auto* by = new ChoiceWrap(o.byPercentage ? 1 : 0, {{1, t.imageToolPercentage()}, {0, t.imageToolWidth()}},
                                [this](int v) { change([v](Options& opt) { opt.byPercentage = v == 1; }); });
      OptionCard* c = card(t.imageToolTitle(int(mode_)), by);
      if (o.byPercentage) {
        c->body()->addWidget(slider(t.imageToolPercentage(), o.percentage, 5, 200,
                                    [](double v) { return QString::number(std::lround(v)) + QStringLiteral(" %"); },
                                    [](Options& opt, double v) { opt.percentage = v; }));
      } else {
        QList<std::pair<int, QString>> widths;
        for (int w : kWidthChoices) widths.append({w, QString::number(w) + QStringLiteral(" px")});
        auto* chips = new ChoiceWrap(o.widthPx, widths, [this](int v) { change([v](Options& opt) { opt.widthPx = v; }); });
        chips->setObjectName(QStringLiteral("image-widths"));
        c->body()->addWidget(chips);
      }
      break;
    }
    case ImageToolMode::crop: {
      QList<std::pair<int, QString>> ratios;
      for (int i = 0; i < kRatios.size(); ++i) ratios.append({i, i == 0 ? t.imageToolFree() : kRatios[i]});
      // A ratio that is not in the list gives -1, which max() turns into the first chip.
      auto* chips = new ChoiceWrap(int(std::max<qsizetype>(0, kRatios.indexOf(o.ratio))), ratios,
                                   [this](int v) { change([v](Options& opt) { opt.ratio = kRatios.value(v); }); });
      OptionCard* c = card(t.imageToolRatio(), chips);
      if (o.ratio == QLatin1String("free")) {
        c->body()->addWidget(slider(t.imageToolMarginLeft(), o.margins.left, 0, 0.45, percentText,
                                    [](Options& opt, double v) { opt.margins.left = v; }));
        c->body()->addWidget(slider(t.imageToolMarginTop(), o.margins.top, 0, 0.45, percentText,
                                    [](Options& opt, double v) { opt.margins.top = v; }));
        c->body()->addWidget(slider(t.imageToolMarginRight(), o.margins.right, 0, 0.45, percentText,
                                    [](Options& opt, double v) { opt.margins.right = v; }));
        c->body()->addWidget(slider(t.imageToolMarginBottom(), o.margins.bottom, 0, 0.45, percentText,
                                    [](Options& opt, double v) { opt.margins.bottom = v; }));
      }
      break;
    }
    case ImageToolMode::rotate: {
      auto* buttons = new QWidget;
      auto* row = new QGridLayout(buttons);
      row->setContentsMargins(0, 0, 0, 0);
      row->setSpacing(8);
      // The four buttons differ only in label, icon, action and name, so one loop builds them and
      // lays them out in two columns: indexes 0 to 3 land at row i / 2, column i % 2.
      const struct {
        QString label;
        MaterialIcon icon;
        std::function<void(Options&)> act;
        const char* id;
      } entries[] = {
          {t.imageToolTurnLeft(), icons::rotate_right, [](Options& opt) { opt.quarterTurns = (opt.quarterTurns + 3) % 4; }, "image-turn-left"},
          {t.imageToolTurnRight(), icons::rotate_right, [](Options& opt) { opt.quarterTurns = (opt.quarterTurns + 1) % 4; }, "image-turn-right"},
          {t.imageToolFlipH(), icons::swap_horiz, [](Options& opt) { opt.flipH = !opt.flipH; }, "image-flip-h"},
          {t.imageToolFlipV(), icons::swap_vert, [](Options& opt) { opt.flipV = !opt.flipV; }, "image-flip-v"},
      };
      int i = 0;
      for (const auto& e : entries) {
        auto* b = new QPushButton(e.label, buttons);
        b->setObjectName(QString::fromLatin1(e.id));
        b->setProperty("zarnKind", QStringLiteral("outlined"));
        b->setIcon(materialQIcon(e.icon, 18, rc(this).textPrimary));
        auto act = e.act;
        connect(b, &QPushButton::clicked, this, [this, act] { change(act); });
        row->addWidget(b, i / 2, i % 2);
        ++i;
      }
      OptionCard* c = card(t.imageToolTitle(int(mode_)), buttons);
      c->body()->addWidget(slider(t.imageToolAngle(), o.angle, -45, 45,
                                  [](double v) { return QString::number(std::lround(v)) + QStringLiteral("°"); },
                                  [](Options& opt, double v) { opt.angle = v; }));
      break;
    }
    case ImageToolMode::watermark: {
      // The texts live outside Options, so typing goes straight to recompute(). No card is
      // rebuilt, and the field being typed in stays in place.
      auto* text = new ToolTextField(watermarkText_, t.imageToolText(), [this](const QString& v) {
        watermarkText_ = v;
        recompute();
      });
      text->setObjectName(QStringLiteral("image-watermark-text"));
      OptionCard* c = card(t.imageToolText(), text);
      c->body()->addWidget(slider(t.imageToolSize(), o.wmSize, 0.02, 0.2, percentText,
                                  [](Options& opt, double v) { opt.wmSize = v; }));
      c->body()->addWidget(slider(t.imageToolOpacity(), o.wmOpacity, 0.1, 1, percentText,
                                  [](Options& opt, double v) { opt.wmOpacity = v; }));
      const QList<QColor> colours = {QColor(0xFF, 0xFF, 0xFF), QColor(0, 0, 0), QColor(0xE5, 0x20, 0x2A)};
      const int colourIndex = int(std::max<qsizetype>(0, colours.indexOf(o.wmColor)));
      c->body()->addWidget(new ChoiceWrap(colourIndex, {{0, t.imageToolWhite()}, {1, t.imageToolBlack()}, {2, t.imageToolRed()}},
                                          [this, colours](int v) { change([&](Options& opt) { opt.wmColor = colours.value(v); }); }));
      auto* tiled = new QCheckBox(t.imageToolTiled());
      tiled->setObjectName(QStringLiteral("image-tiled"));
      tiled->setChecked(o.wmTiled);
      connect(tiled, &QCheckBox::toggled, this, [this](bool on) { change([on](Options& opt) { opt.wmTiled = on; }); });
      c->body()->addWidget(tiled);
      // A tiled watermark has no single position, so the choice is hidden; the stored position is
      // kept and returns when tiling is switched off.
      if (!o.wmTiled) {
        QList<std::pair<int, QString>> positions;
        for (int p = 0; p < 5; ++p) positions.append({p, t.imageToolPosition(p)});
        c->body()->addWidget(new ChoiceWrap(int(o.wmPosition), positions, [this](int v) {
          change([v](Options& opt) { opt.wmPosition = WatermarkPos(v); });
        }));
      }
      break;
    }
    case ImageToolMode::meme: {
      auto* top = new ToolTextField(topText_, t.imageToolTopText(), [this](const QString& v) {
        topText_ = v;
        recompute();
      });
      top->setObjectName(QStringLiteral("image-top-text"));
      OptionCard* c = card(t.imageToolTitle(int(mode_)), top);
      auto* bottom = new ToolTextField(bottomText_, t.imageToolBottomText(), [this](const QString& v) {
        bottomText_ = v;
        recompute();
      });
      bottom->setObjectName(QStringLiteral("image-bottom-text"));
      c->body()->addWidget(bottom);
      break;
    }
    case ImageToolMode::pixelate: {
      OptionCard* c = card(t.imageToolTitle(int(mode_)), toolNote(t.imageToolPixelateNote()));
      c->body()->addWidget(slider(t.imageToolPixelSize(), o.block, 0.008, 0.08,
                                  [](double v) { return QString::number(v * 100, 'f', 1) + QStringLiteral(" %"); },
                                  [](Options& opt, double v) { opt.block = v; }));
      auto* clear = new QPushButton(t.imageToolClearAreas());
      clear->setObjectName(QStringLiteral("image-clear-zones"));
      clear->setProperty("zarnKind", QStringLiteral("text"));
      clear->setIcon(materialQIcon(icons::layers_clear, 18, rc(this).brandText));
      connect(clear, &QPushButton::clicked, this, [this] { change([](Options& opt) { opt.zones.clear(); }); });
      c->body()->addWidget(clear, 0, Qt::AlignLeft);
      break;
    }
    case ImageToolMode::edit: {
      QList<std::pair<int, QString>> filters;
      // The chip ids are cast straight to PhotoFilter, so they must match the enum's values.
      for (int f = 0; f < 4; ++f) filters.append({f, t.imageToolFilterName(f)});
      auto* chips = new ChoiceWrap(int(o.filter), filters, [this](int v) { change([v](Options& opt) { opt.filter = PhotoFilter(v); }); });
      OptionCard* c = card(t.imageToolFilter(), chips);
      auto twoDecimals = [](double v) { return QString::number(v, 'f', 2); };
      c->body()->addWidget(slider(t.imageToolBrightness(), o.brightness, -0.5, 0.5,
                                  [](double v) { return QString::number(std::lround(v * 100)); },
                                  [](Options& opt, double v) { opt.brightness = v; }));
      c->body()->addWidget(slider(t.imageToolContrast(), o.contrast, 0.5, 1.8, twoDecimals,
                                  [](Options& opt, double v) { opt.contrast = v; }));
      c->body()->addWidget(slider(t.imageToolSaturation(), o.saturation, 0, 2, twoDecimals,
                                  [](Options& opt, double v) { opt.saturation = v; }));
      c->body()->addWidget(slider(t.imageToolBlur(), o.blur, 0, 1, percentText, [](Options& opt, double v) { opt.blur = v; }));
      break;
    }
  }
  // Format and quality, in every mode.
  auto* formats = new ChoiceWrap(int(o.format), {{0, label(ExportFormat::jpg)}, {1, label(ExportFormat::png)}, {2, label(ExportFormat::webp)}},
                                 [this](int v) { change([v](Options& opt) { opt.format = ExportFormat(v); }); });
  formats->setObjectName(QStringLiteral("image-formats"));
  OptionCard* formatCard = card(t.imageToolFormatQuality(), formats);
  // Quality is hidden for PNG, but its value is kept for a switch back to JPEG or WebP.
  if (o.format != ExportFormat::png)
    formatCard->body()->addWidget(slider(t.imageToolQuality(), o.quality, 30, 100,
                                         [](double v) { return QString::number(std::lround(v)); },
                                         [](Options& opt, double v) { opt.quality = v; }));
  if (mode_ == ImageToolMode::compress) {
    auto* line = new TextView(QString(), 14, 600, [](const ZarnColors& c) { return c.textPrimary; });
    line->setObjectName(QStringLiteral("image-result-size"));
    line->setWordWrap(true);
    formatCard->body()->addWidget(line);
  }
}

void ImageToolScreen::showMessage(const QString& text) { showToolMessage(this, text); }

QString ImageToolScreen::watermarkText() const { return watermarkText_; }
QString ImageToolScreen::topText() const { return topText_; }
QString ImageToolScreen::bottomText() const { return bottomText_; }

// Stores the text even when no field exists, as in the other modes, and updates the field where
// there is one. Calling recompute() more than once is harmless, since it only restarts the timer.
void ImageToolScreen::setWatermarkText(const QString& text) {
  watermarkText_ = text;
  if (auto* field = findChild<ToolTextField*>(QStringLiteral("image-watermark-text"))) field->setText(text);
  recompute();
}

void ImageToolScreen::setMemeTexts(const QString& top, const QString& bottom) {
  topText_ = top;
  bottomText_ = bottom;
  if (auto* field = findChild<ToolTextField*>(QStringLiteral("image-top-text"))) field->setText(top);
  if (auto* field = findChild<ToolTextField*>(QStringLiteral("image-bottom-text"))) field->setText(bottom);
  recompute();
}

// The single way controls alter options_. It compares the structure before and after the update,
// so cards are rebuilt only when other controls are needed, and it always schedules a new preview.
void ImageToolScreen::change(const std::function<void(Options&)>& update) {
  const QString before = structureOf(options_);
  update(options_);
  // Rebuilt later: the control that called us may be one of those replaced.
  if (structureOf(options_) != before)
    QTimer::singleShot(0, this, [this] {
      rebuildOptions();
      refresh();
    });
  refresh();
  // Zones are painted from the options and not from the image, so the box needs a repaint even
  // before a new preview arrives.
  box_->update();
  recompute();
}

// Turns a drag in picture pixels into a zone of fractions. In a 600 x 300 picture, a drag from
// (60, 30) to (300, 150) becomes the zone from (0.1, 0.1) to (0.5, 0.5), which fits the preview
// and the full picture alike. A side of 8 pixels or less counts as a slip and adds nothing.
void ImageToolScreen::addZoneFromBox(QPointF from, QPointF to, QSizeF box) {
  const QRectF r = QRectF(from, to).normalized();
  if (r.width() > 8 && r.height() > 8 && box.width() > 0 && box.height() > 0) {
    auto clamp01 = [](double v) { return std::clamp(v, 0.0, 1.0); };
    // A drag may end outside the picture, so each edge is held within 0 to 1.
    const QRectF zone(QPointF(clamp01(r.left() / box.width()), clamp01(r.top() / box.height())),
                      QPointF(clamp01(r.right() / box.width()), clamp01(r.bottom() / box.height())));
    change([zone](Options& opt) { opt.zones.append(zone); });
    return;
  }
  recompute();
}

void ImageToolScreen::recompute() { debounce_->start(); }

// Starts the current mode's operation on any picture, which is why preview and save give the same
// look. Options are read during the call, so later changes don't affect work already started. It
// can fail by throwing here or through the returned future, and callers handle both.
QFuture<QImage> ImageToolScreen::apply(const QImage& image) const {
  const Options& o = options_;
  switch (mode_) {
    case ImageToolMode::compress: return QtFuture::makeReadyFuture(image);
    case ImageToolMode::resize: {
      // A percentage scales whatever picture comes in, while a width fixes the result: with 800
      // chosen, a 4000 x 3000 original and its 1100 x 825 preview both become 800 x 600.
      const double factor = o.byPercentage ? o.percentage / 100.0 : double(o.widthPx) / image.width();
      return resizeTo(image, int(std::lround(image.width() * factor)), int(std::lround(image.height() * factor)));
    }
    case ImageToolMode::crop: {
      if (o.ratio == QLatin1String("free")) return cropMargins(image, o.margins);
      const QStringList parts = o.ratio.split(QLatin1Char(':'));
      // Takes "16:9" apart into 16 and 9. The margins are fractions, so they are worked out afresh
      // for the size of the picture given.
      const Margins m = ratioMargins(image.width(), image.height(), parts.value(0).toInt(), parts.value(1).toInt());
      return cropMargins(image, m);
    }
    case ImageToolMode::rotate: return rotateFlip(image, o.quarterTurns, o.angle, o.flipH, o.flipV);
    case ImageToolMode::watermark:
      return watermark(image, watermarkText_, o.wmColor, o.wmOpacity, o.wmSize, o.wmPosition, o.wmTiled);
    case ImageToolMode::meme: return meme(image, topText_, bottomText_);
    case ImageToolMode::pixelate: return pixelate(image, o.zones, o.block);
    // The blur slider runs from 0 to 1 and is scaled to at most 0.03 for the operation, so its
    // middle passes 0.015.
    case ImageToolMode::edit: return photoEdit(image, o.filter, o.blur * 0.03, o.brightness, o.contrast, o.saturation);
  }
  return QtFuture::makeReadyFuture(image);
}

void ImageToolScreen::computePreview() {
  if (!previewSource_) return;
  // Each run takes a new number. Operations can finish out of order, and a result whose number is
  // no longer the latest is dropped, so an old preview cannot replace a newer one.
  const int number = ++generation_;
  QFuture<QImage> working;
  try {
    working = apply(*previewSource_);
  } catch (...) {
    return;
  }
  // Taking the future itself, not its value, makes this run after a failure as well; result() then
  // rethrows inside the try block. With the screen as context, the continuation does not run once
  // the screen is gone.
  onUi(this, working).then(this, [this, number](QFuture<QImage> done) {
    try {
      if (number != generation_ || !isVisible()) return;
      processed_ = done.result();
      refresh();
      if (mode_ != ImageToolMode::compress || !full_) return;
      // Compress shows the picture unchanged; what it previews is the file size. That needs a real
      // encoding of the full picture, as the smaller preview would give a far lower number. The
      // generation is checked again because options may change meanwhile.
      onUi(this, exportImage(*full_, options_.format, int(std::lround(options_.quality)))).then(this, [this, number](const ExportResult& r) {
        if (number != generation_) return;
        resultSize_ = r.bytes.size();
        refresh();
      });
    } catch (...) {
      // A preview that cannot be made leaves the last one shown.
    }
  });
}

// Decodes, then shrinks, and replaces the current picture only when both are done, so an
// unreadable file leaves the previous picture and its options as they were.
QFuture<void> ImageToolScreen::load(const QString& fileName, const QByteArray& bytes) {
  busy_ = true;
  refresh();
  QPointer<ImageToolScreen> self(this);
  return onUi(this, decodeToUi(bytes)).then(this, [this, fileName, bytes](const std::optional<QImage>& picture) -> QFuture<void> {
    if (!picture) {
      busy_ = false;
      refresh();
      showMessage(l10n().imageToolCouldNotRead(fileName));
      return QtFuture::makeReadyFuture();
    }
    const QImage full = *picture;
    return onUi(this, downscale(full)).then(this, [this, fileName, bytes, full](const QImage& preview) {
      fileName_ = fileName;
      inputSize_ = bytes.size();
      full_ = full;
      previewSource_ = preview;
      processed_.reset();
      resultSize_.reset();
      // Resizing by width starts at the picture's own width, so a factor of 1 and no change. Zones
      // are dropped because they marked places in the previous picture; the other options carry
      // over.
      options_.widthPx = std::clamp(full.width(), 1, 8000);
      options_.zones.clear();
      busy_ = false;
      rebuildOptions();
      refresh();
      recompute();
    });
  }).unwrap();
}

QFuture<void> ImageToolScreen::pick() {
  if (busy_) return QtFuture::makeReadyFuture();
  return ToolFilePicker::pickAndLoad(this, platform::FileType::image, {},
                                     [this](const QString& name, const QByteArray& bytes) { return load(name, bytes); });
}

void ImageToolScreen::dropFiles(const QStringList& paths) {
  // A drop ends the drag, so the highlight is removed before loading starts.
  dragging_ = false;
  refresh();
  ToolFilePicker::loadFirstDropped(this, paths, imageExtensions(),
                                   [this](const QString& name, const QByteArray& bytes) { return load(name, bytes); });
}

// Applies the options to the full picture, encodes it and hands the bytes to saveFiles(). busy_
// blocks a second save and has to be cleared on every way out: a throw here, a failure later in
// the chain, or completion.
QFuture<void> ImageToolScreen::save() {
  if (!full_ || busy_) return QtFuture::makeReadyFuture();
  busy_ = true;
  refresh();
  // Name, format and quality are captured now, because the controls stay usable while the work
  // runs and a later change must not mix into this save.
  const QString sourceName = fileName_.value_or(QString());
  const ExportFormat format = options_.format;
  const int quality = int(std::lround(options_.quality));
  QFuture<QImage> applying;
  try {
    applying = apply(*full_);
  } catch (...) {
    busy_ = false;
    refresh();
    showMessage(toolFailureMessage(l10n(), std::current_exception()));
    return QtFuture::makeReadyFuture();
  }
  // Each step returns another future, and unwrap() flattens it so the next step waits for the
  // inner work. A failure in any step skips the steps that take values and reaches the last one,
  // which takes the future.
  return onUi(this, applying)
      .then(this, [this, format, quality](const QImage& done) { return onUi(this, exportImage(done, format, quality)); })
      .unwrap()
      .then(this,
            [this, sourceName](const ExportResult& exported) -> QFuture<void> {
              const QString outName = imageToolOutputName(sourceName, mode_, exported.extension);
              return saveFiles({NamedBytes{outName, exported.bytes}})
                  .then(this, [this, exported](const SaveOutcome& outcome) {
                    busy_ = false;
                    refresh();
                    if (exported.fellBackToPng) showMessage(l10n().imageToolWebpFallback());
                    // With a count of zero nothing was written, so no saved message appears.
                    if (outcome.count > 0) showSaved(this, describeSave(l10n(), outcome, l10n().imageToolOneSaved()));
                  });
            })
      .unwrap()
      .then(this, [this](QFuture<void> done) {
        try {
          // The chain has already finished here; the call is made because it rethrows a stored
          // exception, which is then shown as a message.
          done.waitForFinished();
        } catch (...) {
          busy_ = false;
          refresh();
          showMessage(toolFailureMessage(l10n(), std::current_exception()));
        }
      });
}

}  // namespace zarn
