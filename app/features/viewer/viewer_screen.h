#pragma once
// The viewer screen, the page of "/viewer": one PDF in the PDF view, with the password
// prompt, the error view and retry, the form banner and field overlays of a fillable
// PDF, the keyboard shortcuts, the menu-command registry and the narrow frame (top bar,
// page indicator, tool strip, page bar).
//
// Every change of the state is followed by a redraw: the children are brought in line
// with ViewerState on the next turn of the event loop (several changes in one turn give
// one redraw).
#include "features/editor/domain/editor_args.h"
#include "features/viewer/forms/form_session.h"
#include "features/viewer/pdf_view/pdf_text_searcher.h"
#include "features/viewer/pdf_view/pdf_view.h"
#include "features/viewer/file_menu/file_menu_model.h"
#include "features/viewer/viewer_args.h"

#include <QDateTime>
#include <QFuture>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <tuple>

class QLineEdit;
#include <QAbstractButton>
#include <QScrollArea>
class QTimer;

namespace zarn {

class DeskRibbon;
class DeskStatusBar;
class DeskTopBar;
class DeskLeftPanel;
class DeskRightPanel;
class FileMenuOverlay;
class ModalOverlay;
class PageIndicator;
class Router;
class TextView;
class ViewerCompactButton;
class ViewerIconButton;

// One flattened bookmark: title, 1-based page (0: none) and depth.
struct ViewerOutlineEntry {
  QString title;
  int page = 0;
  int depth = 0;
  bool operator==(const ViewerOutlineEntry&) const = default;
};

// Everything the viewer's controls read and write, in one place. The desktop frame and
// the file actions work on these members too.
struct ViewerState {
  PdfViewController* viewerController = nullptr;
  PdfTextSearcher* searcher = nullptr;  // made when the first document is ready
  QString searchText;
  QString pageField = QStringLiteral("1");
  PdfViewDocument document;  // null until the view is ready
  int currentPage = 1;
  int pageCount = 0;
  bool searchOpen = false;
  bool pageIndicatorVisible = false;
  QTimer* pageIndicatorTimer = nullptr;
  bool leftPanelOpen = false;
  bool rightPanelOpen = false;
  bool ribbonExpanded = false;
  bool fullScreen = false;
  bool fileMenuOpen = false;
  bool rightPanelFloating = false;
  bool busy = false;
  ViewerArgs args;
  int layoutMode = 0;  // 0 continuous, 1 two pages, 2 horizontal
  int leftPaneTab = 0;
  bool outlineLoaded = false;
  QList<ViewerOutlineEntry> outline;
  bool outlineFailed = false;  // the last outline load failed (told apart from "none")
  int reloadKey = 0;
  int ribbonTab = 0;
  std::optional<qint64> fileSize;
  std::optional<QDateTime> modified;
  QPointer<FormSession> formSession;
  int formRevision = 0;
  std::optional<QString> password;
  int passwordAttempts = 0;
};

class ViewerScreen : public QWidget {
  Q_OBJECT
public:
  explicit ViewerScreen(ViewerArgs args, QWidget* parent = nullptr);
  ~ViewerScreen() override;

  // The record the route carried.
  const ViewerArgs& routeArgs() const { return routeArgs_; }

  ViewerState& state() { return state_; }
  const ViewerState& state() const { return state_; }
  // Schedules a redraw after a change of the state.
  void redraw();
  // Brings the children in line with the state now.
  void redrawNow();

  // Shows another open document in this viewer (nothing when it is the one shown).
  void switchTo(const ViewerArgs& other);
  // The held bytes of the document, or the whole file at its path.
  QFuture<QByteArray> readBytes() const;
  // Fills fileSize and modified.
  void loadFileInfo();
  // The password callback handed to the view.
  QFuture<std::optional<QString>> askPassword();

  // Navigation and zoom over the view.
  void goToPage(int pageNumber);
  void fitWidth();
  void fitPage();
  void zoomStep(bool in);
  int zoomPercent() const;

  // Search: the narrow frame's bar, and the desktop dialog on wide windows.
  void toggleSearch();
  void focusSearch();
  void openSearchDialog();
  void runSearch();

  // The desktop frame (windows at least 900 wide).
  bool isDesktop() const;
  bool isDocked() const;  // at least 1,180 wide: the right panel stands beside the viewer
  void setZoomPercent(double percent);
  void setLayoutMode(int mode);
  // The documents shown as tabs: the open documents, with the one shown at the end when
  // it is not listed yet.
  QList<ViewerArgs> tabsDocs() const;
  void closeTab(const ViewerArgs& document, bool active);
  void toggleToolsPanel();  // the top bar's button: docked or floating by the width
  void openMore();          // the ribbon on its "More" tab
  void loadOutline();       // the left panel's bookmarks, once per document
  void showBookmarks();     // the bookmarks dialog

  // File actions.
  void guarded(const std::function<QFuture<void>()>& action);
  void saveCopy();
  void saveFilledForm();
  void print();
  // Anchored at the control when given and laid out, else at the default place.
  void share(QWidget* anchor = nullptr);
  void openToolWithDocument(const QString& route);
  void openEditor(EditorTool tool);
  void newDocument();
  void renameFile();
  void moveFile();
  void deleteFile();
  void reopenAt(const QString& path);
  void countWords();
  void revert();
  // Leaving: close the viewer, go home, end the process. Each asks first when the form
  // has changes that were not saved.
  void closeViewer();
  void closeAll();
  void exitApp();
  FileMenuActions fileActions();
  DocumentInfo documentInfo() const;
  // The file menu over the window, on its open pane or its properties pane.
  void openFileMenu(bool propertiesPane = false);
  FileMenuOverlay* fileMenu() const { return fileMenu_; }
  // Ends the process (tests replace it).
  static void setExitHook(std::function<void(int code)> exit);
  // The name of the filled copy: the name without its last extension, " (filled)" and ".pdf".
  static QString filledCopyName(const QString& name, const QString& suffix);

  PdfView* pdfView() const { return view_; }
  // Widgets of the frame, for tests and pictures.
  QWidget* formBanner() const { return banner_; }
  ViewerCompactButton* saveFilledButton() const { return saveFilled_; }
  TextView* titleView() const { return title_; }
  TextView* pageLabel() const { return pageLabel_; }
  ViewerIconButton* previousPageButton() const { return prevPage_; }
  ViewerIconButton* nextPageButton() const { return nextPage_; }
  PageIndicator* pageIndicator() const { return indicator_; }
  QWidget* toolStrip() const { return toolStrip_; }
  QLineEdit* searchField() const { return searchField_; }
  DeskTopBar* deskTopBar() const { return deskTop_; }
  DeskRibbon* deskRibbon() const { return ribbon_; }
  DeskStatusBar* deskStatusBar() const { return statusBar_; }
  DeskLeftPanel* deskLeftPanel() const { return leftPanel_; }
  DeskRightPanel* deskRightPanel() const;  // the one shown (docked or floating), else null
  QWidget* exitFullScreenButton() const { return exitFullScreen_; }
  QWidget* busyBar() const { return busyBar_; }
  // The search dialog while it is open, else null.
  QWidget* searchDialog() const;
  // The error view while the document cannot be shown, else null.
  QWidget* errorView() const;

  // Asks the host to size the window for the first page (width, height in points);
  // answers whether it did. Tests and the host integration replace it.
  using FitWindow = std::function<QFuture<bool>(double width, double height)>;
  static void setFitWindow(FitWindow fit);
  // The router the screen navigates with (none: the app's router).
  static void setRouter(Router* router);
  static Router& navigation();

  static constexpr int kPageIndicatorMs = 1400;
  static constexpr double kMargin = 14;
  static constexpr int kDockedWidth = 1180;

protected:
  void showEvent(QShowEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void build();
  void buildShortcuts();
  void registerCommands();
  void openDocument();
  PdfViewParams params();
  QWidget* buildErrorView(QWidget* parent);
  void retry();
  void onReady(const PdfViewDocument& document);
  void onPageChanged(std::optional<int> page);
  void loadForm();
  void replaceFormSession(FormSession* session);
  void showMoreMenu();
  void layoutDesktop();
  void placeOverlays();
  // Asks before dropping a form with changes that were not saved; then runs `leave`.
  void leaveAfterAsking(std::function<void()> leave);
  void retext();

  ViewerArgs routeArgs_;
  ViewerState state_;
  bool shownOnce_ = false;
  bool disposing_ = false;
  bool redrawPending_ = false;
  bool lastWide_ = false;

  PdfView* view_ = nullptr;
  QWidget* topBar_ = nullptr;
  ViewerIconButton* back_ = nullptr;
  TextView* title_ = nullptr;
  QWidget* searchBar_ = nullptr;
  QLineEdit* searchField_ = nullptr;
  TextView* searchLabel_ = nullptr;
  ViewerIconButton* prevMatch_ = nullptr;
  ViewerIconButton* nextMatch_ = nullptr;
  ViewerIconButton* searchToggle_ = nullptr;
  ViewerIconButton* fitPageButton_ = nullptr;
  ViewerIconButton* more_ = nullptr;
  QWidget* banner_ = nullptr;
  TextView* bannerText_ = nullptr;
  ViewerCompactButton* saveFilled_ = nullptr;
  QWidget* viewerArea_ = nullptr;
  PageIndicator* indicator_ = nullptr;
  QScrollArea* toolStrip_ = nullptr;
  QList<QAbstractButton*> toolEntries_;
  QWidget* bottomBar_ = nullptr;
  ViewerIconButton* prevPage_ = nullptr;
  ViewerIconButton* nextPage_ = nullptr;
  TextView* pageLabel_ = nullptr;
  QPointer<QWidget> errorView_;
  // The desktop frame.
  QWidget* busyBar_ = nullptr;
  DeskTopBar* deskTop_ = nullptr;
  DeskRibbon* ribbon_ = nullptr;
  QWidget* deskHead_ = nullptr;
  QWidget* statusBox_ = nullptr;
  QWidget* mainRow_ = nullptr;
  QWidget* viewerBox_ = nullptr;
  QWidget* stripBar_ = nullptr;
  DeskLeftPanel* leftPanel_ = nullptr;
  DeskRightPanel* rightDocked_ = nullptr;
  DeskRightPanel* rightFloating_ = nullptr;
  DeskStatusBar* statusBar_ = nullptr;
  QWidget* exitFullScreen_ = nullptr;
  FileMenuOverlay* fileMenu_ = nullptr;
  QPointer<ModalOverlay> searchDialog_;
  int fileMenuPane_ = 0;
  // Where each document shown in a tab was left (zoom and top-left point).
  QHash<QString, PdfViewPosition> savedPositions_;
};

}  // namespace zarn
