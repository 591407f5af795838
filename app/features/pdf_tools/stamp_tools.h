/*
 * Puts what differs between the stamping tools into subclasses of SinglePdfToolState: each screen
 * supplies its wording, its colour, an options widget and a process step that takes a PDF source
 * and returns a future of optional bytes. Screens with settings keep them in private fields that
 * have their defaults here, beside widget pointers that start out null. The values therefore exist
 * before any widget does, while a widget accessor can return null until its field is assigned.
 * fillPageFields, paintGrayscale and redactTerms are free functions, so they can be called without
 * building a screen.
 */
#pragma once
// The stamping tools: page numbers, watermark, crop, header and footer, grayscale, and find
// and redact. Each draws onto page pictures (or cuts them) and puts the pictures in place of
// the pages; all but find and redact show a live preview of page 1.
#include "features/pdf_tools/domain/stamp/page_stamps.h"
#include "features/pdf_tools/single_pdf_tool.h"

#include <QStringList>

// Only pointers to these types appear below, so their names are enough here. Code that calls into
// a widget returned by an accessor must include the header that defines it.
class QCheckBox;
class QPlainTextEdit;
class QPushButton;

namespace zarn {

class ChoiceWrap;
class LabeledSlider;
class TextView;
class ToolTextField;

// Position, style, size and start each hold a value from construction on. canRun is not
// overridden, so the base alone decides whether this tool may run.
class PageNumbersScreen : public SinglePdfToolState {
  Q_OBJECT
public:
  explicit PageNumbersScreen(QWidget* parent = nullptr);

  QString titleA() const override;
  QString titleB() const override;
  QString subtitle() const override;
  // fromRgba reads the number as alpha, red, green, blue: FF is full opacity, then 2F, 6F and EB.
  // Without the leading FF the colour would be fully transparent.
  QColor toolColor() const override { return QColor::fromRgba(0xFF2F6FEB); }
  QString actionLabel() const override;
  MaterialIcon actionIcon() const override;
  // A fixed literal, so the suffix stays the same whatever language the interface uses.
  QString outputSuffix() const override { return QStringLiteral("_numerado"); }

  pdf::NumberPosition position() const { return position_; }
  pdf::NumberStyle style() const { return style_; }
  double size() const { return size_; }
  int start() const { return start_; }
  // The text printed on a page of a document of pageTotal pages.
  QString numberText(int page, int pageTotal) const;

  ChoiceWrap* positionChoice() const { return positionChoice_; }
  ChoiceWrap* styleChoice() const { return styleChoice_; }
  LabeledSlider* sizeSlider() const { return sizeSlider_; }
  QPushButton* minusButton() const { return minus_; }
  QPushButton* plusButton() const { return plus_; }

protected:
  QWidget* buildOptions() override;
  void syncOptions() override;
  std::optional<PreviewSpec> previewSpec() const override;
  QFuture<std::optional<QByteArray>> process(const pdf::PdfSource& source) override;

private:
  // The page and the total come in as arguments and the method is const, so drawing one page
  // leaves no state in the fields for the next one.
  void paint(QPainter& canvas, QSizeF size, int page, int pageTotal) const;

  pdf::NumberPosition position_ = pdf::NumberPosition::bottomCenter;
  pdf::NumberStyle style_ = pdf::NumberStyle::nOfTotal;
  double size_ = 0.018;
  int start_ = 1;
  ChoiceWrap* positionChoice_ = nullptr;
  ChoiceWrap* styleChoice_ = nullptr;
  LabeledSlider* sizeSlider_ = nullptr;
  QPushButton* minus_ = nullptr;
  QPushButton* plus_ = nullptr;
  TextView* startText_ = nullptr;
};

class WatermarkScreen : public SinglePdfToolState {
  Q_OBJECT
public:
  explicit WatermarkScreen(QWidget* parent = nullptr);

  QString titleA() const override;
  QString titleB() const override;
  QString subtitle() const override;
  QColor toolColor() const override { return QColor::fromRgba(0xFF7A55E0); }
  QString actionLabel() const override;
  MaterialIcon actionIcon() const override;
  bool canRun() const override;
  QString outputSuffix() const override { return QStringLiteral("_marca"); }

  ToolTextField* textField() const { return textField_; }
  LabeledSlider* opacitySlider() const { return opacity_; }
  LabeledSlider* sizeSlider() const { return sizeSlider_; }
  QCheckBox* diagonalSwitch() const { return diagonal_; }
  QCheckBox* repeatSwitch() const { return repeat_; }

protected:
  QWidget* buildOptions() override;
  void syncOptions() override;
  std::optional<PreviewSpec> previewSpec() const override;
  QFuture<std::optional<QByteArray>> process(const pdf::PdfSource& source) override;

private:
  // Starts non-empty, so there is a mark to draw before anything is typed. The default is a
  // literal and does not follow the interface language.
  QString text_ = QStringLiteral("CONFIDENCIAL");
  double opacityValue_ = 0.18;
  double size_ = 0.08;
  // The switch states are plain values kept apart from the checkbox pointers below, so they can be
  // read while those are still null.
  bool diagonalOn_ = true;
  bool repeatOn_ = false;
  ToolTextField* textField_ = nullptr;
  LabeledSlider* opacity_ = nullptr;
  LabeledSlider* sizeSlider_ = nullptr;
  QCheckBox* diagonal_ = nullptr;
  QCheckBox* repeat_ = nullptr;
};

class CropPdfScreen : public SinglePdfToolState {
  Q_OBJECT
public:
  explicit CropPdfScreen(QWidget* parent = nullptr);

  QString titleA() const override;
  QString titleB() const override;
  QString subtitle() const override;
  // GrayscalePdfScreen returns this same colour, so a tool cannot be told apart by its colour.
  QColor toolColor() const override { return QColor::fromRgba(0xFF16845B); }
  QString actionLabel() const override;
  MaterialIcon actionIcon() const override;
  bool canRun() const override;
  QString outputSuffix() const override { return QStringLiteral("_recortado"); }

  // The sliders in the order shown: top, bottom, left, right.
  QList<LabeledSlider*> sliders() const { return sliders_; }

protected:
  QWidget* buildOptions() override;
  void syncOptions() override;
  std::optional<PreviewSpec> previewSpec() const override;
  QFuture<std::optional<QByteArray>> process(const pdf::PdfSource& source) override;

private:
  double left_ = 0.05;
  double top_ = 0.05;
  double right_ = 0.05;
  double bottom_ = 0.05;
  // The order differs from the fields above: index 0 goes with top_, 1 with bottom_, 2 with left_
  // and 3 with right_. Code that pairs sliders and margins by index has to keep to this mapping.
  // The list is empty in a new object, so check its size before indexing.
  QList<LabeledSlider*> sliders_;
};

// Every "[n]" of the text replaced by the page number, then every "[total]" by the total.
QString fillPageFields(const QString& text, int page, int pageTotal);

// Has two independent texts and one size for both. actionIcon is not overridden, so the button
// takes the icon of the base.
class HeaderFooterScreen : public SinglePdfToolState {
  Q_OBJECT
public:
  explicit HeaderFooterScreen(QWidget* parent = nullptr);

  QString titleA() const override;
  QString titleB() const override;
  QString subtitle() const override;
  QColor toolColor() const override { return QColor::fromRgba(0xFF0F8E86); }
  QString actionLabel() const override;
  bool canRun() const override;
  QString outputSuffix() const override { return QStringLiteral("_encabezado"); }

  ToolTextField* headerField() const { return header_; }
  ToolTextField* footerField() const { return footer_; }
  LabeledSlider* sizeSlider() const { return sizeSlider_; }

protected:
  QWidget* buildOptions() override;
  void syncOptions() override;
  std::optional<PreviewSpec> previewSpec() const override;
  QFuture<std::optional<QByteArray>> process(const pdf::PdfSource& source) override;

private:
  void paint(QPainter& canvas, QSizeF size, int page, int pageTotal) const;

  // Empty by default while the footer is filled, so a new screen starts with footer text only.
  QString headerText_;
  // Kept with its fields unfilled, because the result differs per page: fillPageFields turns it
  // into "Documento · 3 / 12" for page 3 of 12.
  QString footerText_ = QStringLiteral("Documento · [n] / [total]");
  double size_ = 0.016;
  ToolTextField* header_ = nullptr;
  ToolTextField* footer_ = nullptr;
  LabeledSlider* sizeSlider_ = nullptr;
};

// Turns the canvas's picture into grayscale: each pixel takes its luminosity
// (0.3 R + 0.59 G + 0.11 B), as a saturation blend with black does.
void paintGrayscale(QPainter& canvas);

// Has no fields and no syncOptions override: there is no setting of its own to keep in step with a
// widget.
class GrayscalePdfScreen : public SinglePdfToolState {
  Q_OBJECT
public:
  explicit GrayscalePdfScreen(QWidget* parent = nullptr);

  QString titleA() const override;
  QString titleB() const override;
  QString subtitle() const override;
  QColor toolColor() const override { return QColor::fromRgba(0xFF16845B); }
  QString actionLabel() const override;
  QString outputSuffix() const override { return QStringLiteral("_grises"); }

protected:
  QWidget* buildOptions() override;
  std::optional<PreviewSpec> previewSpec() const override;
  QFuture<std::optional<QByteArray>> process(const pdf::PdfSource& source) override;
};

// The terms of the redact field: split at ",", ";" and line breaks, trimmed, empty ones
// dropped, in the order typed.
QStringList redactTerms(const QString& text);

// Does not override previewSpec, unlike the other screens here, and adds a match count as state of
// its own.
class FindRedactScreen : public SinglePdfToolState {
  Q_OBJECT
public:
  explicit FindRedactScreen(QWidget* parent = nullptr);

  QString titleA() const override;
  QString titleB() const override;
  QString subtitle() const override;
  QColor toolColor() const override { return QColor::fromRgba(0xFFE0603F); }
  QString actionLabel() const override;
  bool canRun() const override;
  QString outputSuffix() const override { return QStringLiteral("_censurado"); }

  std::optional<int> matches() const { return matches_; }
  QPlainTextEdit* termsField() const { return terms_; }
  TextView* matchesLine() const { return matchesLine_; }

protected:
  QWidget* buildOptions() override;
  void syncOptions() override;
  QFuture<std::optional<QByteArray>> process(const pdf::PdfSource& source) override;

private:
  // One string, not a list of terms; redactTerms is the function that splits such text, and a
  // comma inside a phrase makes two terms of it.
  QString termsText_;
  // Empty means that no count is held, which is not the same as a count of 0. Test has_value()
  // first: an optional holding 0 still converts to true.
  std::optional<int> matches_;
  QPlainTextEdit* terms_ = nullptr;
  TextView* matchesLine_ = nullptr;
};

}  // namespace zarn
