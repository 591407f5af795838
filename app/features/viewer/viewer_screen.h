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
#include "features/viewer/viewer_args.h"

#include <QDateTime>
#include <QFuture>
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

  // Search (narrow frame).
  void toggleSearch();
  void focusSearch();

  // File actions.
  void guarded(const std::function<QFuture<void>()>& action);
  void saveCopy();
  void saveFilledForm();
  void print();
  void share();
  void openToolWithDocument(const QString& route);
  void openEditor(EditorTool tool);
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
  // The error view while the document cannot be shown, else null.
  QWidget* errorView() const;

  // Asks the host to size the window for the first page (width, height in points);
  // answers whether it did. Tests and the host integration replace it.
  using FitWindow = std::function<QFuture<bool>(double width, double height)>;
  static void setFitWindow(FitWindow fit);
  // The router the screen navigates with (none: the app's router).
  static void setRouter(Router* router);

  static constexpr int kPageIndicatorMs = 1400;
  static constexpr double kMargin = 14;

protected:
  void showEvent(QShowEvent*) override;
  void resizeEvent(QResizeEvent*) override;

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
  void runSearch();
  void showMoreMenu();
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
};

}  // namespace zarn
