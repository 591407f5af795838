#pragma once
// The compress tool at "/compress": heavy pages re-encoded as JPEG at one of three levels,
// the sizes before and after shown, the smaller copy saved only when asked for.
#include "features/pdf_tools/domain/render/page_rendering.h"
#include "features/pdf_tools/single_pdf_tool.h"

#include <optional>

class QPushButton;

namespace zarn {

class SplitModeOption;
class TextView;

enum class CompressLevel { high, balanced, max };

// The JPEG quality and render scale (pixels per point) of a level.
struct CompressSettings {
  int quality = 70;
  double scale = 1.5;
  bool operator==(const CompressSettings&) const = default;
};
CompressSettings compressSettings(CompressLevel level);
// The saved share of the input in whole per cent, halves away from zero; 0 for an empty input.
int savedPercent(qint64 inputSize, qint64 outputSize);

class CompressScreen : public SinglePdfToolState {
  Q_OBJECT
public:
  explicit CompressScreen(QWidget* parent = nullptr);

  CompressLevel level() const { return level_; }
  void setLevel(CompressLevel level);
  const std::optional<pdf::CompressResult>& result() const { return result_; }
  QFuture<void> run() override;
  void cancel();
  QFuture<void> save();

  QList<SplitModeOption*> levelOptions() const { return levelOptions_; }
  QPushButton* saveButton() const { return save_; }
  // The result card's texts, for tests (empty without a result).
  QStringList resultTexts() const;

  QString titleA() const override;
  QString titleB() const override;
  QString subtitle() const override;
  QColor toolColor() const override { return QColor::fromRgba(0xFF16845B); }
  QString actionLabel() const override;
  MaterialIcon actionIcon() const override { return icons::compress; }
  QString progressText(int done, int total) const override;

protected:
  QWidget* buildOptions() override;
  void syncOptions() override;
  QFuture<std::optional<QByteArray>> process(const pdf::PdfSource& source) override;
  void onLoaded() override;

private:
  CompressLevel level_ = CompressLevel::balanced;
  std::optional<pdf::CompressResult> result_;
  bool cancelRequested_ = false;
  QList<SplitModeOption*> levelOptions_;
  QWidget* resultCard_ = nullptr;
  TextView* before_ = nullptr;
  TextView* after_ = nullptr;
  TextView* verdict_ = nullptr;
  TextView* replaced_ = nullptr;
  QPushButton* save_ = nullptr;
};

}  // namespace zarn
