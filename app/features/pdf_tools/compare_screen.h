#pragma once
// The compare tool at "/compare": an original and a new version, compared page by page as
// pictures; the pages that changed are listed, each with its picture of the changes in red
// over a faded copy of the original page. Nothing is saved.
#include "core/widgets/surface_panel.h"
#include "features/pdf_tools/domain/pdf_operations.h"
#include "features/pdf_tools/domain/render/render_records.h"

#include <QAbstractButton>
#include <QFuture>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QWidget>

#include <optional>

class QBoxLayout;
class QLabel;
class QVBoxLayout;

namespace zarn {

class PrimaryButton;
class TextView;
class ToolHeader;

// The changed share as the cards show it: times 100, kept within 0.1 and 100, one decimal.
QString changedShareText(double ratio);
// The pages that count as changed, in page order.
QList<pdf::PageDifference> changedPages(const QList<pdf::PageDifference>& results);

// One of the two document slots: an icon, the label, the file's name (or "Tap to choose")
// and its size; a brand border while it holds a file.
class CompareSlot : public QAbstractButton {
  Q_OBJECT
public:
  explicit CompareSlot(QWidget* parent = nullptr);

  void setContent(const QString& label, const std::optional<pdf::PdfSource>& document);
  QString label() const;
  QString nameText() const;
  QString sizeText() const;
  bool hasFile() const { return hasFile_; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

protected:
  void paintEvent(QPaintEvent*) override;

private:
  bool hasFile_ = false;
  QLabel* icon_ = nullptr;
  TextView* label_ = nullptr;
  TextView* name_ = nullptr;
  TextView* size_ = nullptr;
};

// A picture of the changes at the full width of its card, its aspect kept. The JPEG is
// decoded and scaled only while the picture is painted, and only the pictures painted
// last keep their pixels.
class DifferencePicture : public QWidget {
  Q_OBJECT
public:
  DifferencePicture(QByteArray jpeg, QSize pictureSize, QWidget* parent = nullptr);
  ~DifferencePicture() override;

  QSize pictureSize() const { return size_; }
  bool holdsPixels() const { return !scaled_.isNull(); }
  void dropPixels() { scaled_ = QPixmap(); }

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;

protected:
  void paintEvent(QPaintEvent*) override;

private:
  QByteArray jpeg_;
  QSize size_;
  QPixmap scaled_;
};

// The card of one changed page: "Page <n>", the share changed or "Only exists in one
// file", and its picture when it has one.
class DiffCard : public SurfacePanel {
  Q_OBJECT
public:
  explicit DiffCard(const pdf::PageDifference& difference, QWidget* parent = nullptr);

  int page() const { return page_; }
  QString titleText() const;
  QString shareText() const;
  DifferencePicture* picture() const { return picture_; }

private:
  int page_ = 0;
  TextView* title_ = nullptr;
  TextView* share_ = nullptr;
  DifferencePicture* picture_ = nullptr;
};

class CompareScreen : public QWidget {
  Q_OBJECT
public:
  explicit CompareScreen(QWidget* parent = nullptr);

  const std::optional<pdf::PdfSource>& original() const { return original_; }
  const std::optional<pdf::PdfSource>& newVersion() const { return newVersion_; }
  const std::optional<QList<pdf::PageDifference>>& results() const { return results_; }
  bool isBusy() const { return busy_; }
  int pagesDone() const { return pagesDone_; }
  int pagesTotal() const { return pagesTotal_; }

  // Asks for a file for the slot (0 the original, 1 the new version); cancelling keeps it.
  QFuture<void> pick(int slot);
  // Sets a slot's document as chosen, without opening it.
  void choose(int slot, const pdf::PdfSource& document);
  // Compares the two documents; does nothing without both or while a comparison runs.
  QFuture<void> run();

  ToolHeader* header() const { return header_; }
  CompareSlot* slotView(int slot) const { return slot == 0 ? originalSlot_ : newSlot_; }
  PrimaryButton* compareButton() const { return button_; }
  // The summary's text, or empty while there are no results.
  QString summaryText() const;
  QList<DiffCard*> cards() const { return cards_; }
  bool isWide() const { return wide_; }

  static constexpr int kMaxContentWidth = 900;

protected:
  void showEvent(QShowEvent*) override;
  void resizeEvent(QResizeEvent*) override;

private:
  void refresh();
  void rebuildResults();
  void relayout();

  std::optional<pdf::PdfSource> original_;
  std::optional<pdf::PdfSource> newVersion_;
  std::optional<QList<pdf::PageDifference>> results_;
  bool busy_ = false;
  int pagesDone_ = 0;
  int pagesTotal_ = 0;
  bool wide_ = false;

  QBoxLayout* centre_ = nullptr;
  QVBoxLayout* column_ = nullptr;
  ToolHeader* header_ = nullptr;
  CompareSlot* originalSlot_ = nullptr;
  CompareSlot* newSlot_ = nullptr;
  PrimaryButton* button_ = nullptr;
  QWidget* summary_ = nullptr;
  QLabel* summaryIcon_ = nullptr;
  TextView* summaryText_ = nullptr;
  QVBoxLayout* cardColumn_ = nullptr;
  QList<DiffCard*> cards_;
};

}  // namespace zarn
