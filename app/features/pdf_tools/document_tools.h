#pragma once
// Flatten, insert blank pages and extract text: three single-document tools on the frame.
#include "features/pdf_tools/single_pdf_tool.h"

namespace zarn {

class ChoiceWrap;
class LabeledSlider;

class FlattenPdfScreen : public SinglePdfToolState {
  Q_OBJECT
public:
  explicit FlattenPdfScreen(QWidget* parent = nullptr);

  QString titleA() const override;
  QString titleB() const override;
  QString subtitle() const override;
  QColor toolColor() const override { return QColor::fromRgba(0xFF0F8E86); }
  QString actionLabel() const override;
  QString outputSuffix() const override { return QStringLiteral("_aplanado"); }

protected:
  QWidget* buildOptions() override;
  QFuture<std::optional<QByteArray>> process(const pdf::PdfSource& source) override;
};

// Where the blank pages go.
enum class BlankWhere { start, end, after };

// The page the blank pages follow (0 before the first page).
int blankInsertionPoint(BlankWhere where, int afterPage, int pageCount);

class BlankPagesScreen : public SinglePdfToolState {
  Q_OBJECT
public:
  explicit BlankPagesScreen(QWidget* parent = nullptr);

  QString titleA() const override;
  QString titleB() const override;
  QString subtitle() const override;
  QColor toolColor() const override { return QColor::fromRgba(0xFF2F6FEB); }
  QString actionLabel() const override;
  QString outputSuffix() const override { return QStringLiteral("_con_blancas"); }

  BlankWhere where() const { return where_; }
  int afterPage() const { return afterPage_; }
  int amount() const { return amount_; }
  ChoiceWrap* whereChoice() const { return whereChoice_; }
  // The page slider (hidden unless "After page" is chosen on a document of several pages).
  LabeledSlider* afterSlider() const { return afterSlider_; }
  LabeledSlider* amountSlider() const { return amountSlider_; }

protected:
  QWidget* buildOptions() override;
  void syncOptions() override;
  void onLoaded() override;
  QFuture<std::optional<QByteArray>> process(const pdf::PdfSource& source) override;

private:
  BlankWhere where_ = BlankWhere::end;
  int afterPage_ = 1;
  int amount_ = 1;
  ChoiceWrap* whereChoice_ = nullptr;
  LabeledSlider* afterSlider_ = nullptr;
  LabeledSlider* amountSlider_ = nullptr;
};

class ExtractTextScreen : public SinglePdfToolState {
  Q_OBJECT
public:
  explicit ExtractTextScreen(QWidget* parent = nullptr);

  QString titleA() const override;
  QString titleB() const override;
  QString subtitle() const override;
  QColor toolColor() const override { return QColor::fromRgba(0xFF16845B); }
  QString actionLabel() const override;
  // Saves "<base>.txt" instead of a PDF; a document without text saves nothing.
  QFuture<void> run() override;

protected:
  QWidget* buildOptions() override;
  QFuture<std::optional<QByteArray>> process(const pdf::PdfSource& source) override;
};

}  // namespace zarn
