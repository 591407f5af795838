#pragma once
// The scan screen: photos of paper pages, one per page, become one cleaned-up PDF. Pages
// can be turned or removed; one filter applies to the whole document; the PDF is named
// from the date and time ("Escaneo_20250307_0905.pdf").
#include "features/scan/scan_filters.h"

#include <QByteArray>
#include <QDateTime>
#include <QFuture>
#include <QImage>
#include <QList>
#include <QString>
#include <QWidget>

class QPushButton;
class QVBoxLayout;

namespace zarn {

class ChoiceWrap;
class EmptyState;
class OptionCard;
class PrimaryButton;
class ScanPageGrid;
class TextView;
class ToolHeader;

// "Escaneo_<yyyyMMdd>_<HHmm>.pdf" in both languages.
QString scanFileName(const QDateTime& at);

class ScanScreen : public QWidget {
  Q_OBJECT
public:
  struct Page {
    QByteArray bytes;
    int quarterTurns = 0;  // clockwise, 0..3
    QImage thumbnail;      // decoded for display; null until ready or when unreadable
  };

  explicit ScanScreen(QWidget* parent = nullptr);

  const QList<Page>& pages() const { return pages_; }
  ScanFilter filter() const { return filter_; }
  bool isBusy() const { return busy_; }

  // Asks for pictures and adds them in the order given.
  QFuture<void> pickImages();
  // Appends one page per picture.
  void addPages(const QList<QByteArray>& pictures);
  void rotatePage(int index);
  void removePage(int index);
  void setFilter(ScanFilter filter);
  // Makes the PDF and saves it; completes when done.
  QFuture<void> create();

  // Views, for tests.
  ToolHeader* header() const { return header_; }
  QPushButton* chooseButton() const { return choose_; }
  PrimaryButton* createButton() const { return create_; }
  ChoiceWrap* filterChips() const { return chips_; }
  OptionCard* filterCard() const { return filterCard_; }
  EmptyState* emptyState() const { return empty_; }
  ScanPageGrid* grid() const { return grid_; }

private:
  void retext();
  void refresh();
  void showMessage(const QString& text);
  void endCreate();

  QList<Page> pages_;
  ScanFilter filter_ = ScanFilter::grayscale;
  bool busy_ = false;
  quint64 nextId_ = 1;
  QList<quint64> ids_;  // one per page, so late thumbnails find their page

  ToolHeader* header_ = nullptr;
  QPushButton* choose_ = nullptr;
  EmptyState* empty_ = nullptr;
  ScanPageGrid* grid_ = nullptr;
  OptionCard* filterCard_ = nullptr;
  ChoiceWrap* chips_ = nullptr;
  PrimaryButton* create_ = nullptr;
  TextView* note_ = nullptr;
  QWidget* content_ = nullptr;
  QVBoxLayout* column_ = nullptr;
};

// The grid of page tiles: at most 170 wide, 3:4, gaps of 10, as many per row as fit.
class ScanPageGrid : public QWidget {
  Q_OBJECT
public:
  explicit ScanPageGrid(ScanScreen* screen, QWidget* parent = nullptr);
  void rebuild();
  // The tile of page i (for tests).
  QWidget* tile(int index) const;
  int tileCount() const { return int(tiles_.size()); }

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;

protected:
  void resizeEvent(QResizeEvent*) override;

private:
  void place();
  ScanScreen* screen_;
  QList<QWidget*> tiles_;
};

}  // namespace zarn
