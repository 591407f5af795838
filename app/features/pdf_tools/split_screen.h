#pragma once
// The split tool at "/split": every page in its own file, one file per typed range, or one
// file of the typed pages. It has a screen of its own built from the shared tool views.
#include "features/pdf_tools/domain/pdf_operations.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>

#include <optional>

#include <QAbstractButton>

class QBoxLayout;
class QLineEdit;
class QPushButton;
class QSpacerItem;
class QVBoxLayout;

namespace zarn {

class ToolColumns;

namespace platform {
class FileDropTarget;
}

class PdfFileCard;
class TextView;
class ToolActionPanel;
class ToolHeader;

enum class SplitMode { each, ranges, extract };

// The page groups a split makes and the name of each file.
struct SplitPlan {
  QList<QList<int>> groups;
  QStringList names;
  bool operator==(const SplitPlan&) const = default;
};

// each: one group per page, "<base>_p<i>.pdf"; ranges: one group per range, "<base>_<a>.pdf"
// or "<base>_<a>-<b>.pdf"; extract: one group of all ranges' pages in the order typed,
// repeats kept, "<base>_extracto.pdf".
SplitPlan planSplit(SplitMode mode, const QString& base, int pageCount, const QList<pdf::PageRange>& ranges);

// One choice of the split options: a radio mark beside the title over the subtitle.
class SplitModeOption : public QAbstractButton {
  Q_OBJECT
public:
  SplitModeOption(QWidget* parent = nullptr);
  void setTexts(const QString& title, const QString& subtitle);
  void setSelected(bool selected);
  bool isSelected() const { return selected_; }
  QString title() const;
  QSize sizeHint() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;

protected:
  void paintEvent(QPaintEvent*) override;

private:
  bool selected_ = false;
  TextView* title_;
  TextView* subtitle_;
};

class SplitScreen : public QWidget {
  Q_OBJECT
public:
  explicit SplitScreen(QWidget* parent = nullptr);
  ~SplitScreen() override;

  const std::optional<QString>& fileName() const { return fileName_; }
  int pageCount() const { return pageCount_; }
  SplitMode mode() const { return mode_; }
  bool isBusy() const { return busy_; }
  bool isLoaded() const { return bytes_.has_value(); }
  // The typed ranges against the page count, or none when they do not parse.
  std::optional<QList<pdf::PageRange>> parsedRanges() const;
  bool isReady() const;
  int outputCount() const;

  QFuture<void> load(const QString& name, const QByteArray& bytes);
  QFuture<void> pick();
  void dropFiles(const QStringList& paths);
  QFuture<void> run();
  void setMode(SplitMode mode);

  ToolHeader* header() const { return header_; }
  PdfFileCard* fileCard() const { return card_; }
  ToolActionPanel* actionPanel() const { return panel_; }
  QLineEdit* pagesField() const { return pages_; }
  QList<SplitModeOption*> modeOptions() const { return options_; }
  // The error under the pages field, or none.
  std::optional<QString> pagesError() const;
  bool isWide() const;

  static constexpr int kActionColumnWidth = 340;

protected:
  void showEvent(QShowEvent*) override;
  void resizeEvent(QResizeEvent*) override;

private:
  void refresh();
  void relayout();
  void showMessage(const QString& text);

  std::optional<QString> fileName_;
  std::optional<QByteArray> bytes_;
  int pageCount_ = 0;
  SplitMode mode_ = SplitMode::each;
  bool busy_ = false;
  bool dragging_ = false;

  std::unique_ptr<ToolColumns> frame_;
  QVBoxLayout* mainColumn_ = nullptr;
  QSpacerItem* spacer_ = nullptr;
  ToolHeader* header_ = nullptr;
  QPushButton* change_ = nullptr;
  PdfFileCard* card_ = nullptr;
  QWidget* optionsCard_ = nullptr;
  TextView* optionsTitle_ = nullptr;
  QList<SplitModeOption*> options_;
  TextView* pagesLabel_ = nullptr;
  QLineEdit* pages_ = nullptr;
  TextView* pagesError_ = nullptr;
  ToolActionPanel* panel_ = nullptr;
  platform::FileDropTarget* drop_ = nullptr;
};

}  // namespace zarn
