#pragma once
// The home screen at "/": the banner with the two main actions, the card to pick up the
// last file, the whole catalogue as quick tools, the recent files beside the image
// converter's card, and the privacy note. Tools and files follow the shared search text;
// a PDF dropped onto the window opens; new users are shown the guided tour.
#include <QPointer>
#include <QWidget>

class QScrollArea;
class QVBoxLayout;

namespace zarn {

class FadeSlideIn;
class RecentList;
class SearchBox;
class TextView;
class TileGrid;

namespace platform {
class FileDropTarget;
}

class HomeScreen : public QWidget {
  Q_OBJECT
public:
  explicit HomeScreen(QWidget* parent = nullptr);
  ~HomeScreen() override;

  bool isDragging() const { return dragging_; }
  bool isWide() const { return wide_; }
  // What the screen shows, for tests and the tour.
  SearchBox* mobileSearch() const { return mobileSearch_; }
  FadeSlideIn* mobileSearchSection() const { return sections_[0]; }
  FadeSlideIn* continueSection() const { return sections_[2]; }
  QWidget* continueCard() const { return continueCard_; }
  TileGrid* quickTools() const { return quickTools_; }
  TextView* quickToolsNoResults() const { return noResults_; }
  RecentList* recentList() const { return recentList_; }
  QWidget* dropOverlay() const { return dropOverlay_; }
  QWidget* openPdfButton() const { return openPdf_; }
  QScrollArea* scrollArea() const { return scroll_; }
  // The tour attempts that reached the start (tests count them).
  int tourStarts() const { return tourStarts_; }

protected:
  void resizeEvent(QResizeEvent*) override;
  void showEvent(QShowEvent*) override;

private:
  void rebuild();
  void refreshLists();
  void setDragging(bool dragging);
  void maybeStartTour();
  void buildHero(QVBoxLayout* into);
  void buildQuickTools(QVBoxLayout* into);
  void buildRecentAndConvert(QVBoxLayout* into);
  void buildInfo(QVBoxLayout* into);

  bool dragging_ = false;
  bool wide_ = false;
  bool shownOnce_ = false;
  bool tourPending_ = false;
  int tourStarts_ = 0;
  QString language_;
  QScrollArea* scroll_ = nullptr;
  QVBoxLayout* column_ = nullptr;
  QList<FadeSlideIn*> sections_;
  QList<QVBoxLayout*> holders_;
  SearchBox* mobileSearch_ = nullptr;
  QWidget* continueCard_ = nullptr;
  QWidget* openPdf_ = nullptr;
  TileGrid* quickTools_ = nullptr;
  TextView* noResults_ = nullptr;
  RecentList* recentList_ = nullptr;
  QWidget* dropOverlay_ = nullptr;
  platform::FileDropTarget* drop_ = nullptr;
};

// The files screen at "/files" (every recent file) and "/favorites" (favourites only).
class FilesScreen : public QWidget {
  Q_OBJECT
public:
  explicit FilesScreen(bool favoritesOnly, QWidget* parent = nullptr);
  bool favoritesOnly() const { return favoritesOnly_; }
  RecentList* list() const { return list_; }
  QWidget* clearButton() const { return clear_; }
  TextView* title() const;

protected:
  void resizeEvent(QResizeEvent*) override;

private:
  void rebuild();

  bool favoritesOnly_;
  QString language_;
  QVBoxLayout* column_ = nullptr;
  QWidget* header_ = nullptr;
  QWidget* clear_ = nullptr;
  RecentList* list_ = nullptr;
};

}  // namespace zarn
