#pragma once
// The organize tool's grid of page cards: one card per page of the result, each with its
// thumbnail (turned as it will be saved), its place and buttons to turn it left or right
// or delete it. A card dragged onto another moves there.
//
// Only the cards in view are drawn, and only their pages are rendered, on the engine
// worker, one batch at a time; pictures of pages far out of view are dropped once more than a
// few screens' worth are kept, so memory stays bounded however long the document is.
#include "features/pdf_tools/domain/pdf_operations.h"
#include "features/viewer/pdf_view/pdf_view.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QImage>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

class QMimeData;
class QTimer;
class QVariantAnimation;

namespace zarn {

// One page of the organized result: the 1-based source page and the clockwise quarter
// turns (0 to 3) added on top of the page's own rotation.
struct Slot {
  int page = 1;
  int quarterTurns = 0;
  bool operator==(const Slot&) const = default;
};

// One slot per page, in the document's order, unturned.
QList<Slot> slotsForPages(int pageCount);
// The slot turned by k clockwise quarter turns (3 turns it left).
Slot turnedSlot(Slot slot, int k);
// The edits that save the slots, in order.
QList<pdf::PageEdit> pageEditsFor(const QList<Slot>& pageSlots);

// The grid's cells for a width: the fewest columns that keep every cell at most 190 pixels
// wide with 14 pixels between them, every cell as wide as the others and 1 / 0.66 times as high.
struct GridMetrics {
  int columns = 1;
  double cellWidth = 0;
  double cellHeight = 0;
  static constexpr double kMaxCellWidth = 190;
  static constexpr double kSpacing = 14;
  static constexpr double kAspect = 0.66;
  static constexpr double kBottom = 8;
};
GridMetrics gridMetrics(double width);

// Pixel size of a page picture that stays sharp in a box of `box` logical pixels whichever
// way the page is turned, at no more than 110 dots per inch (device pixels included).
QSize thumbnailPixelSize(const QSizeF& pagePoints, const QSizeF& box, double devicePixelRatio);

class PageGrid : public QAbstractScrollArea {
  Q_OBJECT
public:
  enum class CardButton { turnLeft, turnRight, remove };

  struct Options {
    PdfViewDocument document;
    QList<Slot> pageSlots;
    bool busy = false;
    std::function<void(int from, int to)> onMove;
    std::function<void(int index, int quarterTurns)> onRotate;
    std::function<void(int index)> onDelete;
    QString turnLeftTip;
    QString turnRightTip;
    QString deleteTip;
    QString emptyText;
  };

  explicit PageGrid(QWidget* parent = nullptr);
  ~PageGrid() override;

  void setOptions(Options options);
  const Options& options() const { return options_; }

  // Geometry in viewport coordinates; empty for an index outside the slots.
  QRect cellRect(int index) const;
  QRect buttonRect(int index, CardButton button) const;
  // Where the page is drawn inside the card (its shown shape, turned).
  QRectF pageRect(int index) const;
  // The slot under a viewport point, or -1.
  int indexAt(const QPoint& point) const;
  // The slots in view, first and last; {0, -1} when none.
  std::pair<int, int> indicesInView() const;

  // Page pictures (1-based source pages) held and drawn.
  bool hasPicture(int page) const { return pictures_.contains(page) && !pictures_[page].image.isNull(); }
  int picturesShown() const;
  int picturesHeld() const { return int(pictures_.size()); }
  qint64 pictureBytes() const;
  int pendingRenders() const { return int(inFlight_.size()); }
  // The slot a dragged card would land on, or -1.
  int dropTarget() const { return dropTarget_; }
  // The slot whose card is being dragged, or -1.
  int draggedIndex() const { return dragged_; }

  // Pages drawn in one engine job (only one job is out at a time).
  static constexpr int kMaxBatch = 48;
  static constexpr int kMinKeptPictures = 60;
  static constexpr double kMaxDpi = 110;
  static constexpr QSize kDragSize{130, 170};
  static const char* const kSlotMime;

signals:
  void pictureArrived(int page);

protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  void scrollContentsBy(int dx, int dy) override;
  void showEvent(QShowEvent*) override;
  bool viewportEvent(QEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseMoveEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;
  void leaveEvent(QEvent*) override;
  void dragEnterEvent(QDragEnterEvent*) override;
  void dragMoveEvent(QDragMoveEvent*) override;
  void dragLeaveEvent(QDragLeaveEvent*) override;
  void dropEvent(QDropEvent*) override;

private:
  struct Picture {
    QImage image;
    QSize wanted;  // the size it was asked at
    // The picture turned and sized as last drawn, kept for the next paint.
    mutable QImage shown;
    mutable int shownTurns = -1;
  };

  void relayout();
  void requestVisible();
  void scheduleRequest();
  void dropFarPictures();
  void paintCard(QPainter& p, const QRectF& card, int index, bool forDrag) const;
  QRectF thumbnailBox(const QRectF& card) const;
  QRectF pageRect(int index, const QRectF& card) const;
  QRectF buttonBox(const QRectF& card, CardButton button) const;
  std::optional<CardButton> buttonAt(int index, const QPoint& point) const;
  QSize wantedPixels(int page) const;
  void startDrag(int index, const QPoint& grabbedAt);
  void setDropTarget(int index);
  void autoScroll(const QPoint& point);
  int acceptableTarget(const QMimeData* data, const QPoint& point) const;

  Options options_;
  GridMetrics metrics_;
  QList<QSizeF> pageSizes_;  // of the document, displayed (own rotation applied)
  QHash<int, Picture> pictures_;
  QList<int> pictureOrder_;  // oldest first
  QSet<int> inFlight_;
  quint64 generation_ = 0;
  bool requestQueued_ = false;

  int pressed_ = -1;
  QPoint pressPoint_;
  std::optional<CardButton> pressedButton_;
  std::optional<std::pair<int, CardButton>> hovered_;
  int dragged_ = -1;
  int dropTarget_ = -1;
  double dropGlow_ = 0;
  QVariantAnimation* glow_ = nullptr;
  QTimer* scroller_ = nullptr;
  int scrollStep_ = 0;
};

}  // namespace zarn
