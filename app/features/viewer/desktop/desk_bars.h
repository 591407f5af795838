#pragma once
// The desktop viewer's top bar (close, home, document tabs, search, tools panel,
// preferences, print, export, share) and status bar (pane buttons, page navigation,
// page layout, zoom, full screen). Both read and write the viewer screen's state and are
// brought in line with it by sync() on every redraw.
#include "features/viewer/desktop/desk_controls.h"

#include <QList>

class QHBoxLayout;
class QLineEdit;
class QScrollArea;
class QSlider;

namespace zarn {

class TextView;
class ViewerScreen;

class DeskTopBar : public DeskCard {
  Q_OBJECT
public:
  explicit DeskTopBar(ViewerScreen& screen, QWidget* parent = nullptr);
  void sync();
  void retext();

  QList<DeskDocTab*> tabs() const { return tabs_; }
  DeskIconButton* closeButton() const { return close_; }
  QAbstractButton* homeButton() const { return home_; }
  DeskIconButton* addButton() const { return add_; }
  DeskIconButton* searchButton() const { return search_; }
  DeskIconButton* toolsPanelButton() const { return toolsPanel_; }
  DeskIconButton* preferencesButton() const { return preferences_; }
  DeskIconButton* printButton() const { return print_; }
  DeskIconButton* exportButton() const { return export_; }
  DeskIconButton* shareButton() const { return share_; }

private:
  void rebuildTabs();

  ViewerScreen& screen_;
  DeskIconButton* close_;
  QAbstractButton* home_;
  QScrollArea* tabScroll_;
  QWidget* tabRow_;
  QHBoxLayout* tabLayout_;
  QList<DeskDocTab*> tabs_;
  QStringList tabKeys_;  // viewerKey of each tab, and the active one last
  DeskIconButton* add_;
  DeskIconButton* search_;
  DeskIconButton* toolsPanel_;
  DeskIconButton* preferences_;
  DeskIconButton* print_;
  DeskIconButton* export_;
  DeskIconButton* share_;
};

class DeskStatusBar : public DeskCard {
  Q_OBJECT
public:
  explicit DeskStatusBar(ViewerScreen& screen, QWidget* parent = nullptr);
  void sync();
  void retext();

  DeskIconButton* pagesButton() const { return pages_; }
  DeskIconButton* bookmarksButton() const { return bookmarks_; }
  DeskIconButton* previousButton() const { return previous_; }
  DeskIconButton* nextButton() const { return next_; }
  QLineEdit* pageField() const { return pageField_; }
  TextView* pageCountLabel() const { return pageCount_; }
  QList<DeskIconButton*> layoutButtons() const { return layouts_; }
  DeskIconButton* zoomOutButton() const { return zoomOut_; }
  DeskIconButton* zoomInButton() const { return zoomIn_; }
  QSlider* zoomSlider() const { return slider_; }
  TextView* zoomLabel() const { return percent_; }
  DeskIconButton* fullScreenButton() const { return fullScreen_; }

  static constexpr int kMinZoom = 25;
  static constexpr int kMaxZoom = 400;

private:
  ViewerScreen& screen_;
  DeskIconButton* pages_;
  DeskIconButton* bookmarks_;
  DeskIconButton* previous_;
  QLineEdit* pageField_;
  TextView* pageCount_;
  DeskIconButton* next_;
  QList<DeskIconButton*> layouts_;
  DeskIconButton* zoomOut_;
  QSlider* slider_;
  DeskIconButton* zoomIn_;
  TextView* percent_;
  DeskIconButton* fullScreen_;
  bool syncing_ = false;
  QString shownPageField_;
};

}  // namespace zarn
