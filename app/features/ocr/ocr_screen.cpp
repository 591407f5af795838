/*
 * Turns a PDF or a picture into recognized text that can be copied, saved as plain text or saved
 * as a searchable PDF. load() keeps a document only after it proved readable; run() copies it into
 * a shared Run, which the continuations pass along. For a PDF, page sizes are read first and
 * nextPage() then keeps several recognizePage() calls going; a picture takes the single step
 * recognizePicture(). Both paths end in finishRun(), which sets results_ and completes the run's
 * future. refresh() derives the widgets from the screen's fields, so a change to those fields is
 * followed by a call to it.
 */
#include "features/ocr/ocr_screen.h"

#include "core/files/formatting.h"
#include "core/files/save_files.h"
#include "core/platform/drops.h"
#include "core/state/ui_future.h"
#include "core/theme/ui_changes.h"
#include "core/theme/zarn_colors.h"
#include "core/widgets/layout_rules.h"
#include "core/widgets/material_icons.h"
#include "core/widgets/outline_button.h"
#include "core/widgets/text_style.h"
#include "core/widgets/text_view.h"
#include "features/pdf_tools/domain/pdf_operations.h"
#include "features/pdf_tools/domain/protect/protect_operations.h"
#include "features/pdf_tools/domain/render/page_rendering.h"
#include "features/pdf_tools/single_pdf_tool.h"
#include "features/pdf_tools/tool_file_picker.h"
#include "features/pdf_tools/tool_input.h"
#include "features/pdf_tools/tool_messages.h"
#include "features/pdf_tools/tool_views.h"
#include "l10n/app_localizations.h"

#include <QApplication>
#include <QBoxLayout>
#include <QBuffer>
#include <QClipboard>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPromise>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextEdit>
#include <QThread>
#include <QTimer>
#include <QtConcurrent>

#include <algorithm>

namespace zarn {

// ---------------------------------------------------------------------------
// Rules

std::optional<QStringList> ocrLanguageTags(OcrLanguage language) {
  // The order of the tags carries the choice: the chosen language comes first and the other stays
  // as the second. Automatic yields no list at all, which is different from an empty one.
  switch (language) {
    case OcrLanguage::automatic: return std::nullopt;
    case OcrLanguage::es: return QStringList{QStringLiteral("es-ES"), QStringLiteral("en-US")};
    case OcrLanguage::en: return QStringList{QStringLiteral("en-US"), QStringLiteral("es-ES")};
  }
  return std::nullopt;
}

// Pages whose text is only whitespace are left out, so they leave no run of blank lines behind:
// "A\n", "  " and "B" give "A", one blank line, "B".
QString ocrFullText(const QList<OcrPageResult>& results) {
  QStringList pages;
  for (const OcrPageResult& r : results) {
    const QString text = r.page.text.trimmed();
    if (!text.isEmpty()) pages << text;
  }
  return pages.join(QStringLiteral("\n\n"));
}

// Decodes the picture and encodes it again as JPEG, so recognition and the searchable PDF get one
// upright, opaque format whatever was loaded. Gives nothing if decoding or encoding fails. It
// touches no widget, which lets recognizePicture() run it on a pool thread.
std::optional<OcrPicture> ocrPicture(const QByteArray& bytes) {
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  reader.setAutoTransform(true);  // EXIF orientation
  const QImage image = reader.read();
  if (image.isNull()) return std::nullopt;
  QImage flat = image;
  // JPEG has no alpha channel, so transparent areas are painted onto white first. The painter
  // lives only inside this block and has therefore finished before the picture is saved.
  if (image.hasAlphaChannel()) {
    flat = QImage(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter p(&flat);
    p.drawImage(0, 0, image);
  }
  OcrPicture picture;
  QBuffer out(&picture.jpeg);
  out.open(QIODevice::WriteOnly);
  if (!flat.save(&out, "JPEG", 92)) return std::nullopt;
  // Width and height are the page size for the searchable PDF, not pixels: a picture 800 pixels
  // wide gets a page width of 600.
  picture.width = flat.width() * 0.75;
  picture.height = flat.height() * 0.75;
  return picture;
}

namespace {

QColor ocrAccent() { return QColor::fromRgba(0xFFC93F85); }

// The name alone decides between the PDF and the picture path, in any letter case: "SCAN.PDF"
// counts as a PDF.
bool isPdfName(const QString& name) { return name.toLower().endsWith(QLatin1String(".pdf")); }

// A text button in the brand-text colour.
class TextButton : public QPushButton {
public:
  explicit TextButton(QWidget* parent) : QPushButton(parent) {
    setCursor(Qt::PointingHandCursor);
    setFlat(true);
    setFixedHeight(40);
  }

protected:
  void paintEvent(QPaintEvent*) override {
    const ZarnColors& c = rc(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (underMouse() || isDown()) {
      QPainterPath path;
      path.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 10, 10);
      p.fillPath(path, c.brandTint);
    }
    p.setFont(zarnFont(this, 14, 600));
    p.setPen(c.brandText);
    p.drawText(rect(), Qt::AlignCenter, text());
  }
};

// An outlined button with an icon before its label.
class IconOutlineButton : public OutlineButton {
public:
  IconOutlineButton(MaterialIcon icon, QWidget* parent) : OutlineButton(parent), icon_(icon) {}

protected:
  void paintEvent(QPaintEvent* e) override {
    const QString label = text();
    setText(QString());  // the frame without its centred label
    OutlineButton::paintEvent(e);
    setText(label);
    const ZarnColors& c = rc(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QFont font = zarnFont(this, 14, 600);
    const int textWidth = QFontMetrics(font).horizontalAdvance(label);
    // Icon (20), gap (8) and label are centred as one group. With a button 200 wide and a label of
    // 72 the group is 100 wide, so the icon starts at 50 and the label at 78.
    const int total = 20 + 8 + textWidth;
    const int x = (width() - total) / 2;
    paintMaterialIcon(p, QRectF(x, 0, 20, height()), icon_, 20, c.brandText);
    p.setFont(font);
    p.setPen(c.brandText);
    p.drawText(QRect(x + 28, 0, textWidth + 2, height()), Qt::AlignVCenter | Qt::AlignLeft, label);
  }

private:
  MaterialIcon icon_;
};

}  // namespace

// ---------------------------------------------------------------------------
// The progress card

OcrProgressCard::OcrProgressCard(QWidget* parent) : QWidget(parent) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setMinimumHeight(sizeHint().height());
}

// The height is that of the thumbnail plus the 14 above and below it, 124 in all; paintEvent()
// places the thumbnail by the same numbers, so the two change together.
QSize OcrProgressCard::sizeHint() const { return {320, 96 + 2 * 14}; }

void OcrProgressCard::setImage(const QByteArray& jpeg) {
  // Cover crop into 72 × 96 (at the screen's pixel ratio). The page picture is decoded
  // straight at about the card's size (the JPEG decoder scales as it reads), so a page
  // of several megapixels costs the UI thread a few milliseconds, not a full decode.
  const qreal ratio = devicePixelRatioF();
  const QSize box(qRound(72 * ratio), qRound(96 * ratio));
  QBuffer buffer;
  buffer.setData(jpeg);
  QImageReader reader(&buffer);
  // The size is read from the header and must be known before read(), because the scaled size only
  // affects a decode still to come. At ratio 1 a page of 1000 × 1400 is decoded at 144 × 201,
  // twice the box, then scaled to 72 × 100 and cropped by 2 rows at the top and 2 at the bottom.
  const QSize full = reader.size();
  if (full.isValid() && !full.isEmpty())
    reader.setScaledSize(full.scaled(box * 2, Qt::KeepAspectRatioByExpanding));
  QImage image = reader.read();
  // An undecodable picture leaves the thumbnail as it was.
  if (image.isNull()) return;
  image = image.scaled(box, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
  image = image.copy((image.width() - box.width()) / 2, (image.height() - box.height()) / 2,
                     box.width(), box.height());
  thumbnail_ = QPixmap::fromImage(image);
  // The pixmap holds device pixels; with the ratio set it draws at 72 × 96 logical units, so it
  // fits the frame in paintEvent() on dense screens as well.
  thumbnail_.setDevicePixelRatio(ratio);
  update();
}

// The title counts from one and follows the number of finished pages: with 2 of 5 done it is made
// for page 3. Pages are recognized side by side, so this need not be the page in the thumbnail.
void OcrProgressCard::setProgress(int done, int count) {
  done_ = done;
  count_ = count;
  title_ = l10n().ocrPage(done + 1);
  update();
}

// Gives nothing while the count is unknown, which also keeps the division away from zero; 3 of 4
// pages give 0.75.
std::optional<double> OcrProgressCard::value() const {
  if (count_ <= 0) return std::nullopt;
  return std::clamp(double(done_) / count_, 0.0, 1.0);
}

void OcrProgressCard::paintEvent(QPaintEvent*) {
  const ZarnColors& c = rc(this);
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath card;
  // The half-pixel inset centres the 1-wide border on pixel rows, so it stays sharp and is not cut
  // off at the widget's edge.
  card.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
  p.fillPath(card, c.surface);
  p.setPen(QPen(c.border, 1));
  p.drawPath(card);

  const QRectF thumb(14, 14, 72, 96);
  QPainterPath thumbShape;
  thumbShape.addRoundedRect(thumb, 8, 8);
  p.save();
  p.setClipPath(thumbShape);
  p.fillRect(thumb, c.mutedFill);
  if (!thumbnail_.isNull()) p.drawPixmap(thumb.topLeft(), thumbnail_);
  p.restore();

  const double left = thumb.right() + 16;
  const double right = width() - 16;
  p.setFont(zarnFont(this, 15, 600));
  p.setPen(c.textPrimary);
  p.drawText(QRectF(left, 30, right - left, 24), Qt::AlignLeft | Qt::AlignVCenter, title_);
  // On a card 320 wide the track runs from 102 to 304. The lower bound of zero keeps a very narrow
  // card from getting a track of negative width.
  const QRectF track(left, 66, std::max(0.0, right - left), 6);
  QPainterPath trackShape;
  trackShape.addRoundedRect(track, 3, 3);
  p.fillPath(trackShape, c.mutedFill);
  // Indeterminate while the count is unknown: a third of the track.
  const double fraction = value().value_or(0.33);
  if (fraction > 0) {
    QPainterPath bar;
    bar.addRoundedRect(QRectF(track.left(), track.top(), track.width() * fraction, track.height()), 3, 3);
    p.fillPath(bar, c.brand);
  }
}

// ---------------------------------------------------------------------------
// The screen

struct OcrScreen::Run {
  // The run works on its own name, bytes and kind, taken when it starts, so its later steps do not
  // depend on the screen's fields for the document.
  QString name;
  QByteArray bytes;
  bool isPdf = true;
  QList<pdf::PageSize> sizes;
  // The results in page order, filled when the run ends and handed to results_ by finishRun().
  QList<OcrPageResult> collected;
  // PDF pages: several are recognized at once, each kept at its place until all are in.
  QList<std::optional<OcrPageResult>> pages;
  // launched counts pages handed to recognizePage() and is also the index of the next one;
  // inFlight counts those not yet back; finished counts those that came back with a result.
  int launched = 0;
  int inFlight = 0;
  int finished = 0;
  // Set once the outcome of a PDF run is decided. Pages still under way then come back without
  // touching the screen, and finishRun() is not entered again by them.
  bool ended = false;
  // Finished by finishRun() for success, failure and cancellation alike. Failures are shown as
  // messages, so whoever waits on run() gets no exception from it.
  QPromise<void> done;
};

namespace {

// Pages recognized at once: one per core (the host recognizes each on a thread of its
// own), at most sixteen, so a run holds only a few page pictures.
int pagesInFlight() { return std::clamp(QThread::idealThreadCount(), 1, 16); }

}  // namespace

OcrScreen::OcrScreen(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("OcrScreen"));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea(this);
  preparePageScroll(scroll);
  outer->addWidget(scroll);
  auto* page = new QWidget;
  page->setAutoFillBackground(false);
  columns_ = new QBoxLayout(QBoxLayout::TopToBottom, page);
  columns_->setContentsMargins(24, 20, 24, 32);
  columns_->setSpacing(24);
  auto* main = new QVBoxLayout;
  main->setSpacing(16);
  columns_->addLayout(main, 1);
  side_ = new QWidget(page);
  auto* side = new QVBoxLayout(side_);
  side->setContentsMargins(0, 0, 0, 0);
  side->setSpacing(12);
  columns_->addWidget(side_, 0);
  scroll->setWidget(page);
  page->setAutoFillBackground(false);

  header_ = new ToolHeader(QString(), QString(), QString(), nullptr, page);
  main->addWidget(header_);
  PdfFileCard::Options card;
  card.accent = ocrAccent();
  card.onPick = [this] { pick(); };
  fileCard_ = new PdfFileCard(card, page);
  main->addWidget(fileCard_);
  progress_ = new OcrProgressCard(page);
  progress_->setObjectName(QStringLiteral("ocrProgress"));
  main->addWidget(progress_);

  // The language card: the three chips and the on-device note.
  auto* languageBody = new QWidget;
  auto* languageColumn = new QVBoxLayout(languageBody);
  languageColumn->setContentsMargins(0, 0, 0, 0);
  languageColumn->setSpacing(10);
  // The labels are empty here; retext() fills them in by position, so its list has to keep the
  // order of these three choices.
  chips_ = choiceWrap<OcrLanguage>(language_, {{OcrLanguage::automatic, {}}, {OcrLanguage::es, {}}, {OcrLanguage::en, {}}},
                                   [this](OcrLanguage l) { setLanguage(l); }, languageBody);
  languageColumn->addWidget(chips_);
  auto* noteRow = new QHBoxLayout;
  noteRow->setSpacing(6);
  auto* lock = new QWidget(languageBody);
  lock->setFixedSize(16, 16);
  // The lock is a bare widget whose icon is drawn by this screen's eventFilter(), which recognizes
  // it by the object name set on the next line.
  lock->installEventFilter(this);
  lock->setObjectName(QStringLiteral("ocrLock"));
  noteRow->addWidget(lock, 0, Qt::AlignVCenter);
  deviceNote_ = new TextView(QString(), 13, 400, [](const ZarnColors& c) { return c.textSecondary; }, languageBody);
  deviceNote_->setWordWrap(true);
  noteRow->addWidget(deviceNote_, 1);
  languageColumn->addLayout(noteRow);
  languageCard_ = new OptionCard(QString(), languageBody, page);
  main->addWidget(languageCard_);

  // The result card: the text, selectable, scrolling within at most 360.
  auto* resultBody = new QWidget;
  auto* resultColumn = new QVBoxLayout(resultBody);
  resultColumn->setContentsMargins(0, 0, 0, 0);
  resultText_ = new QTextEdit(resultBody);
  resultText_->setObjectName(QStringLiteral("ocrText"));
  resultText_->setReadOnly(true);
  resultText_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  resultText_->setFrameShape(QFrame::NoFrame);
  // Without sideways scrolling the text wraps at the viewport's width, the same width
  // fitResultHeight() measures with.
  resultText_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  resultText_->viewport()->setAutoFillBackground(false);
  resultColumn->addWidget(resultText_);
  noText_ = new TextView(QString(), 14, 400, [](const ZarnColors& c) { return c.textSecondary; }, resultBody);
  noText_->setWordWrap(true);
  resultColumn->addWidget(noText_);
  resultCard_ = new OptionCard(QString(), resultBody, page);
  main->addWidget(resultCard_);
  main->addStretch(1);

  panel_ = new ToolActionPanel(side_);
  panel_->setIcon(icons::document_scanner);
  side->addWidget(panel_);
  cancel_ = new TextButton(side_);
  cancel_->setObjectName(QStringLiteral("ocrCancel"));
  connect(cancel_, &QAbstractButton::clicked, this, [this] { cancel(); });
  side->addWidget(cancel_);
  // Adds each button to the side column as it is made, so the order of the three calls below is
  // the order on screen.
  auto outline = [this, side](MaterialIcon icon, const char* name, auto action) {
    auto* b = new IconOutlineButton(icon, side_);
    b->setObjectName(QString::fromLatin1(name));
    connect(b, &QAbstractButton::clicked, this, action);
    side->addWidget(b);
    return b;
  };
  copy_ = outline(icons::content_copy, "ocrCopy", [this] { copyText(); });
  saveTxt_ = outline(icons::notes, "ocrSaveTxt", [this] { saveText(); });
  saveSearchable_ = outline(icons::picture_as_pdf, "ocrSaveSearchable", [this] { saveSearchable(); });
  side->addStretch(1);

  drop_ = platform::watchFileDrops(this, dragging_, [this] { refresh(); },
                                   [this](const QStringList& paths) { dropFiles(paths); });
  connect(uiChanges(), &UiChanges::changed, this, [this] { retext(); });
  // retext() ends in refresh(), which reaches the cards, the panel and the buttons, so it may run
  // only after all of them have been created.
  retext();
  relayout();
}

OcrScreen::~OcrScreen() = default;

void OcrScreen::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  relayout();
  if (tookHandOver_) return;
  // Set before the timer fires, so that hiding and showing the screen again cannot queue a second
  // take.
  tookHandOver_ = true;
  // After the first frame the screen takes the document handed over to it, once.
  QPointer<OcrScreen> self(this);
  QTimer::singleShot(0, this, [self] {
    if (!self) return;
    if (std::optional<NamedBytes> handed = read(toolInputProvider).take()) self->load(handed->name, handed->bytes);
  });
}

void OcrScreen::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  relayout();
  fitResultHeight();
}

void OcrScreen::relayout() {
  const bool wide = isWideLayout(this);
  // resizeEvent() comes here on each resize, so nothing is done unless the layout flips. The
  // direction is compared too, because wide_ alone does not prove that the columns were already
  // arranged that way.
  if (wide == wide_ && columns_->direction() == (wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom)) return;
  wide_ = wide;
  columns_->setDirection(wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
  columns_->setAlignment(side_, wide ? Qt::AlignTop : Qt::Alignment());
  if (wide) {
    side_->setFixedWidth(kSideWidth);
  } else {
    // setFixedWidth() pinned both the minimum and the maximum, so both have to be released for the
    // side column to fill the width again below the main one.
    side_->setMinimumWidth(0);
    side_->setMaximumWidth(QWIDGETSIZE_MAX);
  }
}

void OcrScreen::retext() {
  const AppLocalizations& t = l10n();
  header_->setTexts(t.ocrTitleLead(), t.ocrTitleAccent(), t.ocrSubtitle());
  languageCard_->setTitle(t.ocrLanguageTitle());
  chips_->setLabels({t.ocrLanguageAuto(), t.ocrLanguageSpanish(), t.ocrLanguageEnglish()});
  deviceNote_->setText(t.ocrOnDevice());
  resultCard_->setTitle(t.ocrResultTitle());
  noText_->setText(t.ocrNoText());
  cancel_->setText(t.ocrCancel());
  copy_->setText(t.ocrCopy());
  saveTxt_->setText(t.ocrSaveTxt());
  saveSearchable_->setText(t.ocrSaveSearchable());
  panel_->setLabel(t.ocrRun());
  // refresh() builds translated texts of its own, such as the card's prompt and detail and the
  // panel's status, so a language change has to pass through it as well.
  refresh();
}

bool OcrScreen::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Paint && watched->objectName() == QLatin1String("ocrLock")) {
    auto* w = static_cast<QWidget*>(watched);
    QPainter p(w);
    paintMaterialIcon(p, QRectF(w->rect()), icons::lock_outline, 16, rc(w).textSecondary);
    // Returning true ends the paint event here; all other events go on to the default handling.
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

// Brings the widgets in line with the fields. It may be called at any time after construction and
// as often as needed, since it reads the state and does not advance a run.
void OcrScreen::refresh() {
  const AppLocalizations& t = l10n();
  const bool loaded = bytes_.has_value();
  PdfFileCard::Options card = fileCard_->options();
  card.compact = false;
  card.accent = ocrAccent();
  card.prompt = t.ocrPrompt();
  card.onPick = [this] { pick(); };
  card.fileName = fileName_;
  card.detail = loaded ? std::optional<QString>(t.toolPagesDetail(pageCount_, formatBytes(bytes_->size())))
                       : std::nullopt;
  card.dragging = dragging_;
  card.busy = busy_;
  fileCard_->setOptions(card);

  // The card waits for the first rendered page. recognizePicture() sets no current image, so a
  // picture run shows its progress in the panel only.
  progress_->setVisible(busy_ && currentImage_.has_value());
  progress_->setProgress(pagesDone_, runPageCount_);

  languageCard_->setVisible(loaded);
  chips_->setValue(static_cast<int>(language_));
  chips_->setChipsEnabled(!busy_);

  const QString text = fullText();
  resultCard_->setVisible(!results_.isEmpty());
  resultText_->setVisible(!text.isEmpty());
  noText_->setVisible(text.isEmpty());
  // Setting the text again would drop the reader's selection and scroll position, and refresh()
  // runs for many other reasons, so it is replaced only when it differs.
  if (resultText_->toPlainText() != text) {
    resultText_->setPlainText(text);
    resultText_->setFont(zarnFont(this, 14));
    resultText_->setStyleSheet(QStringLiteral("QTextEdit { background: transparent; color: %1; }")
                                   .arg(rc(this).textPrimary.name()));
    fitResultHeight();
  }

  // load() sets the name together with the bytes, so a loaded document has a name to dereference
  // here.
  panel_->setStatus(loaded ? *fileName_ : t.toolNoPdfYet());
  panel_->setDetail(busy_ ? std::optional<QString>(t.ocrProgress(pagesDone_, runPageCount_)) : std::nullopt);
  panel_->setBusy(busy_);
  panel_->setOnPressed(loaded ? std::function<void()>([this] { run(); }) : std::function<void()>{});
  cancel_->setVisible(busy_);
  const bool hasText = std::any_of(results_.cbegin(), results_.cend(), [](const OcrPageResult& r) { return !r.page.isEmpty(); });
  copy_->setVisible(hasText);
  saveTxt_->setVisible(hasText);
  saveSearchable_->setVisible(hasText);
}

// Lays the text out at the visible width first, because its height depends on the wrapping. A text
// 200 high gets 204, one 900 high is held at 360 and scrolls, and a tiny one still gets 24.
void OcrScreen::fitResultHeight() {
  if (!resultText_) return;
  resultText_->document()->setTextWidth(resultText_->viewport()->width());
  const int content = qCeil(resultText_->document()->size().height()) + 4;
  resultText_->setFixedHeight(std::clamp(content, 24, 360));
}

void OcrScreen::showMessage(const QString& text) { showToolMessage(this, text); }

// Replaces the document only after it was found readable, and the results of the previous one go
// with it. The returned future ends after the fields are set or the message is shown.
QFuture<void> OcrScreen::load(const QString& name, const QByteArray& bytes) {
  if (isPdfName(name)) {
    QFuture<int> counting;
    try {
      // The call can throw at once or fail later through its future, so the error is handled here
      // and again in the continuation, where result() rethrows it.
      counting = pdf::readPageCount(pdf::PdfSource{name, bytes});
    } catch (...) {
      showMessage(toolFailureMessage(l10n(), std::current_exception()));
      return QtFuture::makeReadyFuture();
    }
    return onUi(this, counting).then(this, [this, name, bytes](QFuture<int> done) {
      try {
        const int count = done.result();
        fileName_ = name;
        bytes_ = bytes;
        isPdf_ = true;
        pageCount_ = count;
        results_.clear();
        refresh();
      } catch (...) {
        // What was loaded before stays loaded.
        showMessage(toolFailureMessage(l10n(), std::current_exception()));
      }
    });
  }
  // Only checks, off the UI thread, that the format is known and the size is not empty. The pixels
  // are decoded later, in ocrPicture(), so a damaged picture can pass here and fail in the run.
  return onUi(this, QtConcurrent::run([bytes] {
           QBuffer buffer;
           buffer.setData(bytes);
           buffer.open(QIODevice::ReadOnly);
           return QImageReader(&buffer).canRead() && !QImageReader(&buffer).size().isEmpty();
         }))
      .then(this, [this, name, bytes](bool readable) {
        if (!readable) return showMessage(l10n().ocrUnreadable(name));
        fileName_ = name;
        bytes_ = bytes;
        isPdf_ = false;
        // A picture counts as a single page, which the detail line and the progress rely on.
        pageCount_ = 1;
        results_.clear();
        refresh();
      });
}

void OcrScreen::pick() {
  QFuture<std::optional<platform::PickedFile>> picking;
  try {
    picking = ToolFilePicker::pickFile(platform::FileType::custom, kExtensions);
  } catch (...) {
    return showMessage(toolFailureMessage(l10n(), std::current_exception()));
  }
  picking.then(this, [this](QFuture<std::optional<platform::PickedFile>> done) {
    try {
      const std::optional<platform::PickedFile> file = done.result();
      // An empty result means no file was chosen, and the present document stays without a
      // message.
      if (file) load(file->name, file->readBytes());
    } catch (...) {
      showMessage(toolFailureMessage(l10n(), std::current_exception()));
    }
  });
}

void OcrScreen::dropFiles(const QStringList& paths) {
  // Cleared before the paths are looked at, so the drag highlight also goes away when the drop
  // holds nothing usable. Of several dropped files one is loaded.
  dragging_ = false;
  refresh();
  const std::optional<QString> path = platform::firstWithExtension(paths, kExtensions);
  if (!path) return;  // nothing fitting: ignored without a message
  try {
    const platform::PickedFile file = platform::pickedFileAt(*path);
    load(file.name, file.readBytes());
  } catch (...) {
    showMessage(toolFailureMessage(l10n(), std::current_exception()));
  }
}

void OcrScreen::setLanguage(OcrLanguage language) {
  // The language is read anew for each page, so a change in mid-run would give one document pages
  // recognized under different settings.
  if (busy_) return;
  language_ = language;
  refresh();
}

// Starts recognition of the loaded document; with none loaded, or a run under way, it does nothing
// and returns a finished future. busy_ is set before any work starts, which is what turns a second
// call away.
QFuture<void> OcrScreen::run() {
  if (!bytes_ || busy_) return QtFuture::makeReadyFuture();
  auto state = std::make_shared<Run>();
  state->name = *fileName_;
  state->bytes = *bytes_;
  state->isPdf = isPdf_;
  state->done.start();
  QFuture<void> finished = state->done.future();
  busy_ = true;
  cancelRequested_ = false;
  pagesDone_ = 0;
  // For a PDF this is provisional: once the page sizes are read, their number takes its place.
  runPageCount_ = isPdf_ ? pageCount_ : 1;
  results_.clear();
  refresh();
  if (!state->isPdf) {
    recognizePicture(state);
    return finished;
  }
  QFuture<QList<pdf::PageSize>> sizing;
  try {
    sizing = pdf::readPageSizes(pdf::PdfSource{state->name, state->bytes});
  } catch (...) {
    finishRun(state, std::current_exception());
    return finished;
  }
  onUi(this, sizing).then(this, [this, state](QFuture<QList<pdf::PageSize>> done) {
    try {
      state->sizes = done.result();
      runPageCount_ = int(state->sizes.size());
      // One empty slot per page, made before the first launch, because recognizePage() stores its
      // result by index.
      state->pages.resize(state->sizes.size());
      nextPage(state);
    } catch (...) {
      finishRun(state, std::current_exception());
    }
  });
  return finished;
}

// Tops up the pages under way and detects the end. With a limit of 4 and 10 pages the first call
// launches pages 0 to 3, and each page that returns calls again and lets one more start. After a
// cancel nothing new starts, and the last page to return ends the run.
void OcrScreen::nextPage(std::shared_ptr<Run> state) {
  if (state->ended) return;
  const int count = int(state->sizes.size());
  while (!cancelRequested_ && state->inFlight < pagesInFlight() && state->launched < count)
    recognizePage(state, state->launched++);
  if (state->inFlight > 0) return;
  // Reached with no page under way. A PDF without pages ends here on the first call, as 0 finished
  // equals 0 pages.
  if (cancelRequested_ || state->finished == count) {
    state->ended = true;
    // Pages finish in any order, but walking the slots restores the document's order. After a
    // cancel some slots are still empty and are skipped.
    for (const std::optional<OcrPageResult>& page : state->pages)
      if (page) state->collected.append(*page);
    finishRun(state, nullptr);
  }
}

void OcrScreen::recognizePage(std::shared_ptr<Run> state, int index) {
  // Counted before anything can fail, so a page that fails to start is taken off again by failed()
  // like any other.
  ++state->inFlight;
  // The first failure ends the whole run; later ones only lower the count.
  auto failed = [this, state](std::exception_ptr failure) {
    --state->inFlight;
    if (state->ended) return;
    state->ended = true;
    finishRun(state, failure);
  };
  pdf::RenderPagesOptions options;
  options.jpgQuality = 90;
  QFuture<QList<QByteArray>> rendering;
  try {
    // The index counts from zero while the renderer takes page numbers from one, so index 0 asks
    // for page 1.
    rendering = pdf::renderPdfPages(pdf::PdfSource{state->name, state->bytes}, {index + 1},
                                    pdf::PageImageFormat::jpg, kRenderScale, options);
  } catch (...) {
    return failed(std::current_exception());
  }
  onUi(this, rendering)
      .then(this,
            [this, state](const QList<QByteArray>& images) {
              const QByteArray image = images.value(0);
              // A page of a run that has already ended must not bring its picture back onto the
              // screen.
              if (!state->ended) {
                currentImage_ = image;
                progress_->setImage(image);
                refresh();
              }
              // The tags are read at each page; the chips are locked while busy.
              return OcrService::recognize(image, ocrLanguageTags(language_))
                  .then(this, [image](const OcrPage& page) { return std::make_pair(image, page); });
            })
      .unwrap()
      .then(this, [this, state, index, failed](QFuture<std::pair<QByteArray, OcrPage>> done) {
        try {
          // An error in rendering or recognition skips the step above and is rethrown here, before
          // the count is lowered, so failed() lowers it instead.
          const auto [image, page] = done.result();
          --state->inFlight;
          if (state->ended) return;
          // The page's size comes from the PDF itself, not from the pixels of the rendered
          // picture.
          const pdf::PageSize size = state->sizes[index];
          state->pages[index] = OcrPageResult{image, size.width, size.height, page};
          pagesDone_ = ++state->finished;
          refresh();
          nextPage(state);
        } catch (...) {
          failed(std::current_exception());
        }
      });
}

// The one-page counterpart of nextPage() and recognizePage(). It has no step at which to stop
// early, so a cancel takes effect when finishRun() looks at the flag.
void OcrScreen::recognizePicture(std::shared_ptr<Run> state) {
  onUi(this, QtConcurrent::run(ocrPicture, state->bytes))
      .then(this,
            [this, state](const std::optional<OcrPicture>& picture) {
              // Thrown rather than reported on the spot, so it passes through the same catch below
              // as an error of the recognizer.
              if (!picture) throw OcrFailure(QStringLiteral("Could not read the image"));
              return OcrService::recognize(picture->jpeg, ocrLanguageTags(language_))
                  .then(this, [picture](const OcrPage& page) { return std::make_pair(*picture, page); });
            })
      .unwrap()
      .then(this, [this, state](QFuture<std::pair<OcrPicture, OcrPage>> done) {
        try {
          const auto [picture, page] = done.result();
          state->collected.append(OcrPageResult{picture.jpeg, picture.width, picture.height, page});
          pagesDone_ = 1;
          finishRun(state, nullptr);
        } catch (...) {
          finishRun(state, std::current_exception());
        }
      });
}

// The common end of a run. The flags are reset before refresh() so that the controls unlock, and
// the future is finished last so that whoever waits on it finds the final state.
void OcrScreen::finishRun(std::shared_ptr<Run> state, std::exception_ptr failure) {
  const AppLocalizations& t = l10n();
  busy_ = false;
  currentImage_.reset();
  // Checked before the failure: a page that fails after a cancel is reported as a cancellation,
  // not as an error.
  if (cancelRequested_) {
    // Everything recognized in this run is dropped.
    results_.clear();
    showMessage(t.ocrCancelled());
  } else if (failure) {
    results_.clear();
    try {
      // The type inside an exception_ptr can only be told by rethrowing it, and that type picks
      // the message.
      std::rethrow_exception(failure);
    } catch (const OcrUnavailable&) {
      showMessage(t.ocrUnavailable());
    } catch (const OcrFailure& f) {
      showMessage(t.ocrFailed(f.message()));
    } catch (...) {
      showMessage(toolFailureMessage(t, std::current_exception()));
    }
  } else {
    results_ = state->collected;
    // Also true for an empty list, so a document without pages gets the same message as one
    // without text.
    const bool none = std::all_of(results_.cbegin(), results_.cend(), [](const OcrPageResult& r) { return r.page.isEmpty(); });
    if (none) showMessage(t.ocrNoText());
  }
  cancelRequested_ = false;
  refresh();
  state->done.finish();
}

void OcrScreen::copyText() {
  QApplication::clipboard()->setText(fullText());
  showMessage(l10n().ocrCopied());
}

// Writes the same joined text the result card shows, as UTF-8. An outcome with a count of zero
// brings no message.
QFuture<void> OcrScreen::saveText() {
  if (!fileName_ || results_.isEmpty()) return QtFuture::makeReadyFuture();
  const QString name = toolBaseName(*fileName_) + QStringLiteral(".txt");
  QPointer<OcrScreen> self(this);
  return saveFiles({NamedBytes{name, fullText().toUtf8()}})
      .then(this, [self](const SaveOutcome& outcome) {
        if (self && outcome.count > 0) showSaved(self, describeSave(l10n(), outcome, l10n().viewerFileSaved()));
      })
      .onFailed(this, [this] { showMessage(toolFailureMessage(l10n(), std::current_exception())); });
}

// Builds a new PDF from the recognized pictures, each with its size and its lines placed by their
// boxes; the bytes of the loaded file are not used. The pages are copied out of results_ first, so
// clearing it during the build does no harm.
QFuture<void> OcrScreen::saveSearchable() {
  if (!fileName_ || results_.isEmpty()) return QtFuture::makeReadyFuture();
  QList<pdf::SearchablePage> pages;
  for (const OcrPageResult& r : results_) {
    pdf::SearchablePage page{r.image, r.width, r.height, {}};
    for (const OcrLine& line : r.page.lines)
      page.lines.append({line.text, line.box.left(), line.box.top(), line.box.width(), line.box.height()});
    pages.append(page);
  }
  const QString name = toolBaseName(*fileName_) + QStringLiteral("_buscable.pdf");
  QPointer<OcrScreen> self(this);
  QFuture<QByteArray> building;
  try {
    building = pdf::buildSearchablePdf(pages);
  } catch (...) {
    showMessage(toolFailureMessage(l10n(), std::current_exception()));
    return QtFuture::makeReadyFuture();
  }
  return onUi(this, building)
      .then(this, [name](const QByteArray& pdf) { return saveFiles({NamedBytes{name, pdf}}); })
      .unwrap()
      .then(this, [self](const SaveOutcome& outcome) {
        if (self && outcome.count > 0) showSaved(self, describeSave(l10n(), outcome, l10n().viewerFileSaved()));
      })
      .onFailed(this, [this] { showMessage(toolFailureMessage(l10n(), std::current_exception())); });
}

}  // namespace zarn
