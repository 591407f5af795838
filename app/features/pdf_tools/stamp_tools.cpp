/*
 * Holds the option panels, previews and processing of several single-document PDF tools: page
 * numbers, watermark, crop, header and footer, grayscale, and find and redact. Each screen keeps
 * its options in plain fields; the controls write to a field and call refresh(), and syncOptions()
 * writes the fields back into controls. previewSpec() returns a painter together with a key made
 * from the options that affect the picture. process() does the real work, mostly by giving
 * stampPages() a painter that draws the same thing as the preview. It returns optional bytes,
 * where an empty value means that no document was produced.
 */
#include "features/pdf_tools/stamp_tools.h"

#include "core/state/ui_future.h"
#include "core/theme/zarn_colors.h"
#include "core/widgets/text_view.h"
#include "features/pdf_tools/domain/scrub_operations.h"
#include "features/pdf_tools/domain/stamp/stamping.h"
#include "features/pdf_tools/domain/text/text_extraction.h"
#include "features/pdf_tools/tool_views.h"
#include "l10n/app_localizations.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QImage>
#include <QMap>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextBlock>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

namespace zarn {
namespace {

QWidget* column(QWidget* parent = nullptr) {
  auto* box = new QWidget(parent);
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(12);
  return box;
}

// The box must come from column(), because the cast to QVBoxLayout is not checked.
void addTo(QWidget* box, QWidget* child) { static_cast<QVBoxLayout*>(box->layout())->addWidget(child); }

QString thousandths(double v) { return QString::number(std::lround(v * 1000)); }
QString hundredths(double v) { return QString::number(std::lround(v * 100)); }
QString percent(double v) { return QString::number(std::lround(v * 100)) + QLatin1Char('%'); }

// Wraps the result in the optional type that process() returns. The step takes a plain value, so
// after a failure it is skipped and the exception travels on in the returned future.
QFuture<std::optional<QByteArray>> optionalBytes(QFuture<QByteArray> bytes) {
  return bytes.then([](const QByteArray& b) { return std::optional<QByteArray>(b); });
}

QCheckBox* toolSwitch(const QString& label, bool on, std::function<void(bool)> changed) {
  auto* box = new QCheckBox(label);
  // The state is set before the signal is connected, so building the switch does not call the
  // callback.
  box->setChecked(on);
  QObject::connect(box, &QCheckBox::toggled, box, [changed](bool value) { changed(value); });
  return box;
}

}  // namespace

// --- Page numbers ---

PageNumbersScreen::PageNumbersScreen(QWidget* parent) : SinglePdfToolState(parent) { initFrame(); }

QString PageNumbersScreen::titleA() const { return l10n().numbersTitleA(); }
QString PageNumbersScreen::titleB() const { return l10n().numbersTitleB(); }
QString PageNumbersScreen::subtitle() const { return l10n().numbersSubtitle(); }
QString PageNumbersScreen::actionLabel() const { return l10n().numbersAction(); }
MaterialIcon PageNumbersScreen::actionIcon() const {
  return materialIconNamed(QStringLiteral("format_list_numbered"));
}

QString PageNumbersScreen::numberText(int page, int pageTotal) const {
  // The start shifts the page and the total by the same amount. With start 5 and 10 pages, page 1
  // is numbered 5 and the total reads 14, so the last page still matches the total.
  return pdf::formatPageNumber(page + start_ - 1, pageTotal + start_ - 1, style_, l10n().numbersPageWord());
}

void PageNumbersScreen::paint(QPainter& canvas, QSizeF size, int page, int pageTotal) const {
  pdf::paintPageNumber(canvas, size, position_, numberText(page, pageTotal), size_);
}

// Builds the controls from the current field values. The callbacks only store the new value and
// call refresh(), while texts that depend on the document or on the start are filled in by
// syncOptions().
QWidget* PageNumbersScreen::buildOptions() {
  using pdf::NumberPosition;
  using pdf::NumberStyle;
  const AppLocalizations& t = l10n();
  QWidget* box = column();
  positionChoice_ = choiceWrap<NumberPosition>(
      position_,
      {{NumberPosition::topLeft, t.numbersTopLeft()},
       {NumberPosition::topCenter, t.numbersTopCenter()},
       {NumberPosition::topRight, t.numbersTopRight()},
       {NumberPosition::bottomLeft, t.numbersBottomLeft()},
       {NumberPosition::bottomCenter, t.numbersBottomCenter()},
       {NumberPosition::bottomRight, t.numbersBottomRight()}},
      [this](NumberPosition p) {
        position_ = p;
        refresh();
      });
  addTo(box, new OptionCard(t.numbersPosition(), positionChoice_));
  QWidget* format = column();
  styleChoice_ = choiceWrap<NumberStyle>(style_,
                                         {{NumberStyle::plain, QStringLiteral("1")},
                                          {NumberStyle::pageN, t.numbersPageWord() + QStringLiteral(" 1")},
                                          {NumberStyle::nOfTotal, QString()}},
                                         [this](NumberStyle s) {
                                           style_ = s;
                                           refresh();
                                         });
  addTo(format, styleChoice_);
  sizeSlider_ = new LabeledSlider({t.toolSize(), size_, 0.012, 0.035,
                                   [this](double v) {
                                     size_ = v;
                                     refresh();
                                   },
                                   thousandths, std::nullopt});
  addTo(format, sizeSlider_);
  auto* startRow = new QWidget;
  auto* row = new QHBoxLayout(startRow);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(10);
  row->addWidget(new TextView(t.numbersStartAt(), 14, 400, [](const ZarnColors& c) { return c.textPrimary; }), 1);
  minus_ = new QPushButton(QStringLiteral("−"));
  minus_->setProperty("zarnKind", QStringLiteral("outlined"));
  minus_->setFixedWidth(44);
  connect(minus_, &QPushButton::clicked, this, [this] {
    // The start does not go below 1. syncOptions() also disables the button at 1, and this check
    // keeps the rule independent of the button's state.
    if (start_ > 1) --start_;
    refresh();
  });
  row->addWidget(minus_);
  startText_ = new TextView(QString(), 16, 600, [](const ZarnColors& c) { return c.textPrimary; });
  startText_->setAlignment(Qt::AlignCenter);
  startText_->setMinimumWidth(36);
  row->addWidget(startText_);
  plus_ = new QPushButton(QStringLiteral("+"));
  plus_->setProperty("zarnKind", QStringLiteral("outlined"));
  plus_->setFixedWidth(44);
  connect(plus_, &QPushButton::clicked, this, [this] {
    ++start_;
    refresh();
  });
  row->addWidget(plus_);
  addTo(format, startRow);
  addTo(box, new OptionCard(t.numbersFormat(), format));
  return box;
}

// The labels passed to the style choice must keep the order used in buildOptions(), since they are
// given as a plain list without their styles.
void PageNumbersScreen::syncOptions() {
  positionChoice_->setValue(int(position_));
  styleChoice_->setValue(int(style_));
  // The chip shows the document's own count, whatever the start.
  styleChoice_->setLabels({QStringLiteral("1"), l10n().numbersPageWord() + QStringLiteral(" 1"),
                           QStringLiteral("1 / %1").arg(pageCount())});
  sizeSlider_->setValue(size_);
  startText_->setText(QString::number(start_));
  // Disabled at 1, the lowest start, and enabled again as soon as the plus button raises it.
  minus_->setEnabled(start_ > 1);
}

std::optional<SinglePdfToolState::PreviewSpec> PageNumbersScreen::previewSpec() const {
  // The painter reads the options from the screen when it paints, so it holds a guarded pointer
  // and draws nothing once the screen is gone.
  QPointer<const PageNumbersScreen> self(this);
  const int total = pageCount();
  return PreviewSpec{[self, total](QPainter& canvas, QSizeF size) {
                       if (self) self->paint(canvas, size, 1, total);
                     },
                     QVariantList{int(position_), int(style_), size_, start_, l10n().localeName()}};
}

QFuture<std::optional<QByteArray>> PageNumbersScreen::process(const pdf::PdfSource& source) {
  // The run paints with the options it started with.
  const pdf::NumberPosition position = position_;
  const double size = size_;
  const int start = start_;
  const pdf::NumberStyle style = style_;
  const QString word = l10n().numbersPageWord();
  // The capture by value takes the local copies above and not the screen, so changing a control
  // during the run cannot give later pages another look.
  pdf::StampPainter painter = [=](QPainter& canvas, QSizeF pageSize, int page, int pageTotal) {
    pdf::paintPageNumber(canvas, pageSize, position,
                         pdf::formatPageNumber(page + start - 1, pageTotal + start - 1, style, word), size);
  };
  // The empty second entry names no set of pages, unlike the redaction below, which lists the
  // pages it wants stamped.
  return optionalBytes(pdf::stampPages(source, painter, {progressCallback(), std::nullopt, 2.2}));
}

// --- Watermark ---

WatermarkScreen::WatermarkScreen(QWidget* parent) : SinglePdfToolState(parent) { initFrame(); }

QString WatermarkScreen::titleA() const { return l10n().watermarkTitleA(); }
QString WatermarkScreen::titleB() const { return l10n().watermarkTitleB(); }
QString WatermarkScreen::subtitle() const { return l10n().watermarkSubtitle(); }
QString WatermarkScreen::actionLabel() const { return l10n().watermarkAction(); }
MaterialIcon WatermarkScreen::actionIcon() const { return icons::water_drop; }
// Text made only of spaces does not count as a watermark. The trimming is just for this test; the
// painter receives the text as typed.
bool WatermarkScreen::canRun() const { return !text_.trimmed().isEmpty(); }

// The switches and sliders start from the fields, and their callbacks write to the same fields
// that previewSpec() and process() copy.
QWidget* WatermarkScreen::buildOptions() {
  const AppLocalizations& t = l10n();
  QWidget* box = column();
  textField_ = new ToolTextField(text_, t.watermarkHint(), [this](const QString& text) {
    text_ = text;
    refresh();
  });
  addTo(box, new OptionCard(t.watermarkText(), textField_));
  QWidget* look = column();
  opacity_ = new LabeledSlider({t.watermarkOpacity(), opacityValue_, 0.05, 0.6,
                                [this](double v) {
                                  opacityValue_ = v;
                                  refresh();
                                },
                                percent, std::nullopt});
  addTo(look, opacity_);
  sizeSlider_ = new LabeledSlider({t.toolSize(), size_, 0.03, 0.16,
                                   [this](double v) {
                                     size_ = v;
                                     refresh();
                                   },
                                   hundredths, std::nullopt});
  addTo(look, sizeSlider_);
  diagonal_ = toolSwitch(t.watermarkDiagonal(), diagonalOn_, [this](bool on) {
    diagonalOn_ = on;
    refresh();
  });
  addTo(look, diagonal_);
  repeat_ = toolSwitch(t.watermarkRepeat(), repeatOn_, [this](bool on) {
    repeatOn_ = on;
    refresh();
  });
  addTo(look, repeat_);
  addTo(box, new OptionCard(t.watermarkLook(), look));
  return box;
}

// Writes the fields back into the text field and the sliders, so these show the values that the
// next preview or run will use.
void WatermarkScreen::syncOptions() {
  textField_->setText(text_);
  opacity_->setValue(opacityValue_);
  sizeSlider_->setValue(size_);
}

std::optional<SinglePdfToolState::PreviewSpec> WatermarkScreen::previewSpec() const {
  const QString text = text_;
  const double opacity = opacityValue_;
  const double size = size_;
  const bool diagonal = diagonalOn_;
  const bool repeat = repeatOn_;
  // The painter owns copies of its options and does not refer to the screen, so it needs no
  // guarded pointer. The key lists the same five values; an option added to the painter has to be
  // added to the key as well.
  return PreviewSpec{[=](QPainter& canvas, QSizeF page) {
                       pdf::paintWatermark(canvas, page, diagonal, text, repeat, opacity, size);
                     },
                     QVariantList{text, opacity, size, diagonal, repeat}};
}

QFuture<std::optional<QByteArray>> WatermarkScreen::process(const pdf::PdfSource& source) {
  const QString text = text_;
  const double opacity = opacityValue_;
  const double size = size_;
  const bool diagonal = diagonalOn_;
  const bool repeat = repeatOn_;
  // Calls paintWatermark() with the same arguments as the preview. The page number and the total
  // are ignored because the mark is the same on each page.
  pdf::StampPainter painter = [=](QPainter& canvas, QSizeF page, int, int) {
    pdf::paintWatermark(canvas, page, diagonal, text, repeat, opacity, size);
  };
  return optionalBytes(pdf::stampPages(source, painter, {progressCallback(), std::nullopt, 2.2}));
}

// --- Crop ---

CropPdfScreen::CropPdfScreen(QWidget* parent) : SinglePdfToolState(parent) { initFrame(); }

QString CropPdfScreen::titleA() const { return l10n().cropTitleA(); }
QString CropPdfScreen::titleB() const { return l10n().toolTitlePdf(); }
QString CropPdfScreen::subtitle() const { return l10n().cropSubtitle(); }
QString CropPdfScreen::actionLabel() const { return l10n().cropAction(); }
MaterialIcon CropPdfScreen::actionIcon() const { return icons::crop; }
// Opposite margins must leave more than a tenth of the page. Each slider ends at 0.45, so two
// opposite ones at their maximum add up to 0.9 and block the run, while 0.45 and 0.44 leave 11%
// and pass.
bool CropPdfScreen::canRun() const { return left_ + right_ < 0.9 && top_ + bottom_ < 0.9; }

QWidget* CropPdfScreen::buildOptions() {
  const AppLocalizations& t = l10n();
  QWidget* box = column();
  // syncOptions() finds the sliders by index, so the list must hold just the current four. Entries
  // left from an earlier build would shift the indexes past its array of values.
  sliders_.clear();
  // The order is top, bottom, left, right, and syncOptions() has to list its values in the same
  // order.
  const std::pair<QString, double*> sides[] = {
      {t.cropTop(), &top_}, {t.cropBottom(), &bottom_}, {t.cropLeft(), &left_}, {t.cropRight(), &right_}};
  for (const auto& [label, value] : sides) {
    // The callback keeps a copy of the pointer to the screen's field. It must not refer to the
    // local array, which is gone when this method returns.
    double* target = value;
    auto* slider = new LabeledSlider({label, *target, 0, 0.45,
                                      [this, target](double v) {
                                        *target = v;
                                        refresh();
                                      },
                                      percent, std::nullopt});
    sliders_.append(slider);
    addTo(box, slider);
  }
  return new OptionCard(t.cropMargins(), box);
}

void CropPdfScreen::syncOptions() {
  const double values[] = {top_, bottom_, left_, right_};
  for (int i = 0; i < sliders_.size(); ++i) sliders_[i]->setValue(values[i]);
}

// Darkens what will be cut away and outlines what remains. The margins are fractions of the page,
// so the same numbers work at whatever size the canvas has.
std::optional<SinglePdfToolState::PreviewSpec> CropPdfScreen::previewSpec() const {
  const double l = left_, t = top_, r = right_, b = bottom_;
  return PreviewSpec{[=](QPainter& canvas, QSizeF size) {
                       const double w = size.width();
                       const double h = size.height();
                       const QColor band(0, 0, 0, 0xAA);
                       canvas.fillRect(QRectF(0, 0, w, t * h), band);
                       canvas.fillRect(QRectF(0, (1 - b) * h, w, b * h), band);
                       // The side bands cover only the height between the top and bottom bands.
                       // The colour is translucent, so overlapping corners would come out darker.
                       // On a 600 by 800 canvas with left 0.1, top 0.2 and bottom 0.05, the top
                       // band is 160 tall, the bottom one starts at 760, and the left one is 60
                       // wide and 600 tall.
                       canvas.fillRect(QRectF(0, t * h, l * w, (1 - t - b) * h), band);
                       canvas.fillRect(QRectF((1 - r) * w, t * h, r * w, (1 - t - b) * h), band);
                       canvas.setPen(QPen(QColor::fromRgba(0xFFE5202A), 2));
                       canvas.setBrush(Qt::NoBrush);
                       canvas.drawRect(QRectF(QPointF(l * w, t * h), QPointF((1 - r) * w, (1 - b) * h)));
                     },
                     QVariantList{l, t, r, b}};
}

QFuture<std::optional<QByteArray>> CropPdfScreen::process(const pdf::PdfSource& source) {
  // The margins go in as left, top, right, bottom, which is not the order of the sliders. All four
  // are doubles, so the compiler would not notice a swap.
  return optionalBytes(pdf::cropPages(source, progressCallback(), left_, top_, right_, bottom_));
}

// --- Header and footer ---

QString fillPageFields(const QString& text, int page, int pageTotal) {
  QString out = text;
  out.replace(QStringLiteral("[n]"), QString::number(page));
  out.replace(QStringLiteral("[total]"), QString::number(pageTotal));
  return out;
}

namespace {

// Draws both lines for the preview and for the run, so their placement agrees. The positions and
// the font size scale with the canvas.
void paintHeaderFooter(QPainter& canvas, QSizeF size, int page, int pageTotal, const QString& header,
                       const QString& footer, double factor) {
  QFont font = canvas.font();
  // The factor is a share of the page height: 0.02 on a height of 842 gives 16.84, rounded to 17
  // pixels. The lower bound of 1 is there because a pixel size must be greater than zero.
  font.setPixelSize(std::max(1, int(std::lround(factor * size.height()))));
  canvas.setFont(font);
  canvas.setPen(QColor::fromRgba(0xFF333333));
  // The text area takes 88% of the width, which leaves 6% free on each side.
  const double width = 0.88 * size.width();
  const double left = (size.width() - width) / 2;
  // The second value is the top edge of the text as a share of the page height. At 842 the header
  // starts near 25 and the footer near 796.
  const std::pair<const QString*, double> lines[] = {{&header, 0.03}, {&footer, 0.945}};
  for (const auto& [text, top] : lines) {
    if (text->trimmed().isEmpty()) continue;
    // The rectangle is as tall as the page, so the width alone decides where lines wrap. Further
    // lines grow downwards from the top edge, for the footer too.
    canvas.drawText(QRectF(left, top * size.height(), width, size.height()),
                    Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, fillPageFields(*text, page, pageTotal));
  }
}

}  // namespace

HeaderFooterScreen::HeaderFooterScreen(QWidget* parent) : SinglePdfToolState(parent) { initFrame(); }

QString HeaderFooterScreen::titleA() const { return l10n().headerTitleA(); }
QString HeaderFooterScreen::titleB() const { return l10n().headerTitleB(); }
QString HeaderFooterScreen::subtitle() const { return l10n().headerSubtitle(); }
QString HeaderFooterScreen::actionLabel() const { return l10n().headerAction(); }
// One of the two texts is enough, and the painter skips the blank one.
bool HeaderFooterScreen::canRun() const {
  return !headerText_.trimmed().isEmpty() || !footerText_.trimmed().isEmpty();
}

void HeaderFooterScreen::paint(QPainter& canvas, QSizeF size, int page, int pageTotal) const {
  paintHeaderFooter(canvas, size, page, pageTotal, headerText_, footerText_, size_);
}

// The size slider sits in the footer card, but its value sets the font size of both lines.
QWidget* HeaderFooterScreen::buildOptions() {
  const AppLocalizations& t = l10n();
  QWidget* box = column();
  header_ = new ToolTextField(headerText_, t.headerHint(), [this](const QString& text) {
    headerText_ = text;
    refresh();
  });
  addTo(box, new OptionCard(t.headerCard(), header_));
  QWidget* footer = column();
  footer_ = new ToolTextField(footerText_, t.headerHint(), [this](const QString& text) {
    footerText_ = text;
    refresh();
  });
  addTo(footer, footer_);
  addTo(footer, toolNote(t.headerNote()));
  sizeSlider_ = new LabeledSlider({t.toolSize(), size_, 0.01, 0.028,
                                   [this](double v) {
                                     size_ = v;
                                     refresh();
                                   },
                                   thousandths, std::nullopt});
  addTo(footer, sizeSlider_);
  addTo(box, new OptionCard(t.footerCard(), footer));
  return box;
}

void HeaderFooterScreen::syncOptions() {
  header_->setText(headerText_);
  footer_->setText(footerText_);
  sizeSlider_->setValue(size_);
}

std::optional<SinglePdfToolState::PreviewSpec> HeaderFooterScreen::previewSpec() const {
  const QString header = headerText_;
  const QString footer = footerText_;
  const double size = size_;
  const int total = pageCount();
  // Uses page 1 as the sample with the document's real total, so the fields in the text show what
  // the first page will get.
  return PreviewSpec{[=](QPainter& canvas, QSizeF page) {
                       paintHeaderFooter(canvas, page, 1, total, header, footer, size);
                     },
                     QVariantList{header, footer, size}};
}

QFuture<std::optional<QByteArray>> HeaderFooterScreen::process(const pdf::PdfSource& source) {
  const QString header = headerText_;
  const QString footer = footerText_;
  const double size = size_;
  // The page number and the total come from stampPages() here, so the fields are filled in anew
  // for each page, while the texts and the size stay as they were at the start.
  pdf::StampPainter painter = [=](QPainter& canvas, QSizeF page, int number, int total) {
    paintHeaderFooter(canvas, page, number, total, header, footer, size);
  };
  return optionalBytes(pdf::stampPages(source, painter, {progressCallback(), std::nullopt, 2.2}));
}

// --- Grayscale ---

void paintGrayscale(QPainter& canvas) {
  auto* image = dynamic_cast<QImage*>(canvas.device());
  if (!image || image->isNull()) return;
  // Format_ARGB32 stores colours that are not multiplied by alpha, in the QRgb layout, so the loop
  // can read and write them directly. The work happens on a separate image because the canvas is
  // still painting on the first one.
  QImage gray = image->convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < gray.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(gray.scanLine(y));
    for (int x = 0; x < gray.width(); ++x) {
      const QRgb p = line[x];
      // The weights add up to 1, so white stays 255 and greys keep their value. Pure green gives
      // 0.59 * 255 = 150.45, stored as 150.
      const int l = std::clamp(int(std::lround(0.3 * qRed(p) + 0.59 * qGreen(p) + 0.11 * qBlue(p))), 0, 255);
      line[x] = qRgba(l, l, l, qAlpha(p));
    }
  }
  canvas.save();
  // The image already has device pixels, so a scale set on the canvas must not apply to it again.
  // save() and restore() give the caller its transform and composition mode back.
  canvas.resetTransform();
  // Source mode replaces the pixels together with their alpha. The default mode would blend
  // translucent grey over the colours and let them show through.
  canvas.setCompositionMode(QPainter::CompositionMode_Source);
  canvas.drawImage(QPointF(0, 0), gray);
  canvas.restore();
}

GrayscalePdfScreen::GrayscalePdfScreen(QWidget* parent) : SinglePdfToolState(parent) { initFrame(); }

QString GrayscalePdfScreen::titleA() const { return l10n().grayTitleA(); }
QString GrayscalePdfScreen::titleB() const { return l10n().grayTitleB(); }
QString GrayscalePdfScreen::subtitle() const { return l10n().graySubtitle(); }
QString GrayscalePdfScreen::actionLabel() const { return l10n().grayAction(); }

QWidget* GrayscalePdfScreen::buildOptions() {
  return new OptionCard(l10n().toolHowItWorks(), toolNote(l10n().grayNote()));
}

std::optional<SinglePdfToolState::PreviewSpec> GrayscalePdfScreen::previewSpec() const {
  // There are no options to choose, so the key is a constant and only another document calls for a
  // new picture.
  return PreviewSpec{[](QPainter& canvas, QSizeF) { paintGrayscale(canvas); }, QStringLiteral("gray")};
}

QFuture<std::optional<QByteArray>> GrayscalePdfScreen::process(const pdf::PdfSource& source) {
  pdf::StampPainter painter = [](QPainter& canvas, QSizeF, int, int) { paintGrayscale(canvas); };
  return optionalBytes(pdf::stampPages(source, painter, {progressCallback(), std::nullopt, 2.2}));
}

// --- Find and redact ---

QStringList redactTerms(const QString& text) {
  QStringList terms;
  for (const QString& piece : text.split(QRegularExpression(QStringLiteral("[,;\\r\\n]")))) {
    const QString term = piece.trimmed();
    if (!term.isEmpty()) terms.append(term);
  }
  return terms;
}

FindRedactScreen::FindRedactScreen(QWidget* parent) : SinglePdfToolState(parent) { initFrame(); }

QString FindRedactScreen::titleA() const { return l10n().redactTitleA(); }
QString FindRedactScreen::titleB() const { return l10n().redactTitleB(); }
QString FindRedactScreen::subtitle() const { return l10n().redactSubtitle(); }
QString FindRedactScreen::actionLabel() const { return l10n().redactAction(); }
bool FindRedactScreen::canRun() const { return !redactTerms(termsText_).isEmpty(); }

QWidget* FindRedactScreen::buildOptions() {
  const AppLocalizations& t = l10n();
  QWidget* box = column();
  terms_ = new QPlainTextEdit(termsText_);
  terms_->setPlaceholderText(t.redactHint());
  // Tab moves to the next control instead of typing a tab character into the list of terms.
  terms_->setTabChangesFocus(true);
  auto fit = [this] {
    // The field grows from one to three lines.
    const int blocks = terms_->document()->blockCount();
    const int lines = std::clamp(blocks, 1, 3);
    terms_->setVerticalScrollBarPolicy(blocks > 3 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    terms_->setFixedHeight(terms_->fontMetrics().lineSpacing() * lines +
                           int(2 * terms_->document()->documentMargin()) + 2 * terms_->frameWidth() + 20);
  };
  fit();
  connect(terms_, &QPlainTextEdit::textChanged, this, [this, fit] {
    termsText_ = terms_->toPlainText();
    // The count belongs to the terms of the last search, so an edit discards it and syncOptions()
    // hides the line.
    matches_.reset();
    fit();
    refresh();
  });
  addTo(box, terms_);
  addTo(box, toolNote(t.redactNote()));
  matchesLine_ = new TextView(QString(), 14, 600, [](const ZarnColors& c) { return c.textPrimary; });
  addTo(box, matchesLine_);
  return new OptionCard(t.redactCard(), box);
}

void FindRedactScreen::syncOptions() {
  matchesLine_->setVisible(matches_.has_value());
  if (matches_) matchesLine_->setText(l10n().redactMatches(*matches_));
}

// Runs in two stages: a search for the terms, then stamping of the pages that had hits. The terms
// are copied first, so the search and the later annotation step use the same list even if the
// field is edited meanwhile.
QFuture<std::optional<QByteArray>> FindRedactScreen::process(const pdf::PdfSource& source) {
  const QStringList terms = redactTerms(termsText_);
  QPointer<FindRedactScreen> self(this);
  return onUi(this, pdf::findTextHits(source, terms, progressCallback()))
      .then(this, [self, source, terms](const QList<pdf::TextHit>& hits) -> QFuture<std::optional<QByteArray>> {
        // The count is shown as soon as the search ends, before the pages are stamped.
        if (self) {
          self->matches_ = int(hits.size());
          self->refresh();
        }
        if (hits.isEmpty()) {
          if (self) self->showMessage(l10n().redactNotFound());
          // No hits means no new document. The empty optional says so without being an error, and
          // the message tells the user why.
          return QtFuture::makeReadyFuture(std::optional<QByteArray>());
        }
        QMap<int, QList<pdf::TextHit>> byPage;
        // Grouping by page lets the painter look up its own hits, and the map's keys become the
        // set of pages to stamp.
        for (const pdf::TextHit& hit : hits) byPage[hit.page].append(hit);
        pdf::StampPainter painter = [byPage](QPainter& canvas, QSizeF size, int page, int) {
          // Hit edges are fractions of the page. Each box grows on all sides by 0.2% of the page
          // height, about 1.7 units on a height of 842, so that it covers slightly more than the
          // found text.
          const double grow = 0.002 * size.height();
          for (const pdf::TextHit& hit : byPage.value(page)) {
            canvas.fillRect(QRectF(QPointF(hit.left * size.width() - grow, hit.top * size.height() - grow),
                                   QPointF(hit.right * size.width() + grow, hit.bottom * size.height() + grow)),
                            Qt::black);
          }
        };
        const QList<int> keys = byPage.keys();
        pdf::StampOptions options;
        // Limits stamping to the pages that have hits, so the others are not turned into pictures.
        options.pages = QSet<int>(keys.begin(), keys.end());
        options.scale = 2.4;
        // The pages with matches become pictures; annotations and form fields elsewhere
        // that hold a term would still carry it, so they go too.
        return pdf::stampPages(source, painter, options)
            .then([terms](const QByteArray& stamped) { return pdf::dropAnnotationsMentioning(stamped, terms); })
            .unwrap()
            .then([](const QByteArray& b) { return std::optional<QByteArray>(b); });
      })
      .unwrap();
}

}  // namespace zarn
