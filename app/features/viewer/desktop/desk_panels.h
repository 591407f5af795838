#pragma once
// The desktop viewer's side panels: on the left the page thumbnails or the bookmarks
// list, on the right the "PDF tools" cards, the document's properties and the quick
// actions.
#include "features/viewer/desktop/desk_controls.h"
#include "features/viewer/pdf_view/pdf_view.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QImage>
#include <QList>
#include <QSet>

#include <functional>

class QPainter;
class QLabel;
class QScrollArea;
class QStackedLayout;
class QVBoxLayout;

namespace zarn {

class TextView;
class ViewerScreen;
struct ViewerOutlineEntry;

// The page thumbnails: a scrolling list of every page whose entries are drawn, and their
// pictures rendered on the engine worker, only while they are in view.
class ThumbnailList : public QAbstractScrollArea {
  Q_OBJECT
public:
  explicit ThumbnailList(QWidget* parent = nullptr);
  void setDocument(const PdfViewDocument& document, int pageCount);
  void setCurrentPage(int page);
  void setOnPageTap(std::function<void(int page)> tap) { onPageTap_ = std::move(tap); }

  int currentPage() const { return currentPage_; }
  // The entry of page n (1-based) in viewport coordinates, and its picture box.
  QRect entryRect(int page) const;
  QRect boxRect(int page) const;
  // Pages (1-based) that have a picture, and renders in flight.
  bool hasPicture(int page) const { return images_.contains(page); }
  int picturesShown() const;
  int pendingRenders() const { return int(inFlight_.size()); }
  // The pages in view, first and last (1-based); {0, -1} when none.
  std::pair<int, int> pagesInView() const;

  static constexpr int kMaxDpi = 96;
  static constexpr int kMaxInFlight = 3;

signals:
  void pictureArrived(int page);

protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  void scrollContentsBy(int dx, int dy) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseMoveEvent(QMouseEvent*) override;

private:
  void paintPages(QPainter& painter, const QRect& area);
  void relayout();
  void requestVisible();
  int pageAt(const QPoint& point) const;
  double boxWidth() const;

  PdfViewDocument document_;
  int pageCount_ = 0;
  int currentPage_ = 1;
  std::function<void(int)> onPageTap_;
  QList<int> tops_;  // top of each entry in content coordinates; one more for the end
  QList<int> boxHeights_;
  QHash<int, QImage> images_;
  QList<int> imageOrder_;  // oldest first, for dropping pictures far out of view
  QSet<int> inFlight_;
  quint64 generation_ = 0;
};

class DeskLeftPanel : public DeskCard {
  Q_OBJECT
public:
  explicit DeskLeftPanel(ViewerScreen& screen, QWidget* parent = nullptr);
  void sync();
  void retext();

  ThumbnailList* thumbnails() const { return thumbnails_; }
  TextView* title() const { return title_; }
  // The bookmarks rows in list order, and the text shown without rows.
  QList<QAbstractButton*> bookmarkRows() const { return rows_; }
  TextView* bookmarksMessage() const { return message_; }
  DeskIconButton* hideButton() const { return hide_; }

private:
  void rebuildBookmarks();

  ViewerScreen& screen_;
  TextView* title_;
  DeskIconButton* hide_;
  QStackedLayout* stack_;
  ThumbnailList* thumbnails_;
  QWidget* bookmarksPane_;
  QScrollArea* bookmarkScroll_;
  TextView* message_;
  QList<QAbstractButton*> rows_;
  QString shownOutline_;
};

class DeskRightPanel : public DeskCard {
  Q_OBJECT
public:
  explicit DeskRightPanel(ViewerScreen& screen, QWidget* parent = nullptr);
  void sync();
  void retext();

  QList<QAbstractButton*> cards() const { return cards_; }
  DeskIconButton* hideButton() const { return hide_; }
  // The value shown for the property row labelled so, or an empty text.
  QString propertyValue(const QString& label) const;
  QAbstractButton* printTile() const { return print_; }
  QAbstractButton* saveAsTile() const { return saveAs_; }
  QAbstractButton* shareButton() const { return share_; }

private:
  void rebuildCards();

  ViewerScreen& screen_;
  TextView* title_;
  DeskIconButton* hide_;
  QVBoxLayout* cardColumn_;
  QList<QAbstractButton*> cards_;
  QScrollArea* scroll_;
  TextView* propertiesHeading_;
  QLabel* docIcon_;
  QList<TextView*> propertyLabels_;
  QList<TextView*> propertyValues_;
  TextView* quickHeading_;
  QAbstractButton* print_;
  QAbstractButton* saveAs_;
  QAbstractButton* share_;
  QString builtFor_;
};

}  // namespace zarn
