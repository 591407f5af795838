#pragma once
// The PDF view: a scrolling, zooming view of one PDF over the engine layer.
//
//   auto* controller = new PdfViewController(this);
//   auto* view = new PdfView(controller, this);
//   PdfViewParams params;
//   params.margin = 14;
//   params.layoutPages = twoPageLayout;                  // none: continuous vertical
//   params.onReady = [this](const PdfViewDocument& doc) { ... };
//   view->setParams(params);                              // again on every redraw
//   view->setPasswordProvider([this] { return askPassword(); });
//   view->open(PdfViewSource::fromPath(path), key);       // a new key opens again
//
// Pages are rendered on the engine worker at the shown scale (device pixel ratio
// included) and kept in a cache bounded by a byte budget; only the visible pages and a
// small margin around them are requested, and requests that are no longer wanted when
// the worker reaches them are dropped. The UI thread never waits for the engine.
//
// Coordinates: "document points" are the layout's coordinates (origin at the document
// area's top left, y downwards); the view shows them at `zoom` logical pixels per point.
#include "features/viewer/layout/page_layouts.h"

#include <QAbstractScrollArea>
#include <QByteArray>
#include <QColor>
#include <QFuture>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QPainter;

namespace zarn::engine {
struct OutlineEntry;
struct EnginePageText;
}  // namespace zarn::engine

namespace zarn {

class PdfViewController;
class PdfView;

// Where the document comes from: a file path, or bytes with a source name.
struct PdfViewSource {
  std::optional<QString> path;
  QByteArray bytes;
  QString name;  // the source's name (file name for a path)

  static PdfViewSource fromPath(const QString& path);
  static PdfViewSource fromBytes(const QByteArray& bytes, const QString& sourceName);
};

// A shared handle of one open engine document with what the view knows of it. Copies
// share the document; it is closed (on the engine worker) when the last copy goes.
// A default-made handle is null.
class PdfViewDocument {
public:
  PdfViewDocument();
  bool isNull() const;
  explicit operator bool() const { return !isNull(); }

  int pageCount() const;
  // Displayed page sizes in points (rotation applied), 0-based.
  QList<QSizeF> pageSizes() const;
  QSizeF pageSize(int index) const;
  // False when the document's permissions forbid copying its text.
  bool copyAllowed() const;
  const QString& sourceName() const;

  // Engine work, run on the engine worker; the futures complete there, so continue with
  // .then(contextObject, ...).
  QFuture<QImage> renderPage(int index, int pixelWidth, int pixelHeight) const;
  // Several pages in one engine job, shared out over the engine's helper threads: page
  // indices[i] at pixelSizes[i]; a null picture for a page that could not be drawn.
  QFuture<QList<QImage>> renderPages(const QList<int>& indices, const QList<QSize>& pixelSizes) const;
  QFuture<engine::EnginePageText> loadPageText(int index) const;
  QFuture<QList<engine::OutlineEntry>> loadOutline() const;

  // Opens a document with at most one password try. Fails with the engine's
  // EnginePasswordError when a (right) password is needed, EngineFormatError when the
  // data cannot be read as a PDF.
  static QFuture<PdfViewDocument> open(const PdfViewSource& source,
                                       const std::optional<QString>& password = std::nullopt);

  bool operator==(const PdfViewDocument& other) const { return d_ == other.d_; }

  struct Data;
  explicit PdfViewDocument(std::shared_ptr<Data> d);
  const std::shared_ptr<Data>& data() const { return d_; }

private:
  std::shared_ptr<Data> d_;
};

// Asked when the document needs a password, and again after each wrong one; completes
// with the typed password or none (the open then ends with the error view).
using PasswordProvider = std::function<QFuture<std::optional<QString>>()>;

// Paints over one page after its image: `pageRect` is the page's rectangle in the
// view's widget coordinates, `pageIndex` 0-based.
using PagePaintCallback = std::function<void(QPainter& painter, const QRectF& pageRect, int pageIndex)>;

// Keeps the overlays of one page up to date. `host` is a transparent widget laid exactly
// over the page (its size is the page as shown); the callback creates, moves or removes
// child widgets of host. It is called when the page comes near the view, whenever the
// page's shown size changes and on every setParams(); a child whose objectName is
// stable can be found again and kept (with its focus). Hosts of pages far from the view
// are deleted with their children.
using PageOverlayCallback = std::function<void(int pageIndex, const QRectF& pageRect, QWidget* host)>;

// Builds the view shown when the document cannot be opened; `message` is the engine's
// description of the failure. The view takes ownership.
using ErrorViewBuilder = std::function<QWidget*(QWidget* parent, const QString& message)>;

// The settings of the view, handed again on every redraw of its screen.
struct PdfViewParams {
  double margin = 8;                     // points around and between the pages
  std::optional<QColor> backgroundColor;  // none: the palette's surface-variant colour
  PageLayoutFunction layoutPages;        // none: continuous vertical layout
  std::function<void(const PdfViewDocument& document)> onReady;
  // The current page (1-based) after every change; none when no page is in view.
  std::function<void(std::optional<int> pageNumber)> onPageChanged;
  PageOverlayCallback pageOverlays;
  QList<PagePaintCallback> pagePaintCallbacks;
  ErrorViewBuilder errorViewBuilder;
};

// A position of the view: the zoom and the document point at the view's top-left.
struct PdfViewPosition {
  double zoom = 1;
  QPointF topLeft;
  bool operator==(const PdfViewPosition&) const = default;
};

// A text selection: from (startPage, startChar) to (endPage, endChar), 0-based pages,
// character indices into the page texts, end exclusive. Normalised (start ≤ end).
struct PdfTextSelection {
  int startPage = 0;
  int startChar = 0;
  int endPage = 0;
  int endChar = 0;
  bool isEmpty() const { return startPage == endPage && startChar >= endChar; }
  bool operator==(const PdfTextSelection&) const = default;
};

// The remote control of one PdfView: readiness, zoom, positions, navigation and text
// selection. Made by the screen and handed to the view; every call is a no-op while no
// view is attached or the document is not ready (getters answer their defaults).
class PdfViewController : public QObject {
  Q_OBJECT
public:
  explicit PdfViewController(QObject* parent = nullptr);
  ~PdfViewController() override;

  bool isReady() const;
  PdfViewDocument document() const;
  PdfView* view() const { return view_; }

  // Logical pixels per point.
  double currentZoom() const;
  // The scale at which the laid-out document covers the view (0 while not ready).
  double coverScale() const;
  double minZoom() const { return 0.1; }
  double maxZoom() const { return 8.0; }
  // The laid-out document (points) and the page rectangles in it.
  QSizeF documentSize() const;
  QRectF pageRect(int pageIndex) const;
  // The document area (points) visible in the view.
  QRectF visibleRect() const;
  // The current page, 1-based; none when no page is in view.
  std::optional<int> currentPageNumber() const;

  // The zoom steps as multiples of the cover scale (defaults: defaultZoomSteps()).
  QList<double> zoomSteps() const { return zoomSteps_; }
  void setZoomSteps(const QList<double>& steps) { zoomSteps_ = steps; }
  // One zoom step up or down around the view's centre.
  void zoomUp();
  void zoomDown();
  // Sets the zoom, keeping the document point under `anchor` (view coordinates; none:
  // the view's centre) where it is.
  void setZoom(double zoom, std::optional<QPointF> anchor = std::nullopt);

  // Positions that fit the page's width, or the whole page, into the view (1-based);
  // none when not ready or the page does not exist.
  std::optional<PdfViewPosition> fitWidthPosition(int pageNumber) const;
  std::optional<PdfViewPosition> fitPagePosition(int pageNumber) const;
  void goTo(const PdfViewPosition& position);
  // Shows the page (clamped to the document) at its top, at the current zoom.
  void goToPage(int pageNumber);
  // Scrolls so that the rectangle (points, on the 0-based page) is in view.
  void ensureVisible(int pageIndex, const QRectF& rectInPage);

  // Text selection.
  std::optional<PdfTextSelection> selection() const;
  bool hasSelection() const;
  void setSelection(const std::optional<PdfTextSelection>& selection);
  void clearSelection() { setSelection(std::nullopt); }
  void selectAll();
  // The selected text (pages joined by line breaks); empty without a selection.
  QFuture<QString> selectedText() const;
  // Whether the document allows copying its text.
  bool copyAllowed() const;
  // Copies the selection to the clipboard; completes with false (and copies nothing)
  // when there is no selection or copying is not allowed.
  QFuture<bool> copySelection();

signals:
  void readyChanged();
  // Zoom or scroll position changed.
  void viewChanged();
  void currentPageChanged(std::optional<int> pageNumber);
  void selectionChanged();

private:
  friend class PdfView;
  void attach(PdfView* view);
  void detach(PdfView* view);
  PdfView* view_ = nullptr;
  QList<double> zoomSteps_;
};

// The scrolling view of a document.
class PdfView : public QAbstractScrollArea {
  Q_OBJECT
public:
  explicit PdfView(PdfViewController* controller, QWidget* parent = nullptr);
  ~PdfView() override;

  PdfViewController* controller() const { return controller_; }

  // Opens the source when `key` differs from the key of the last open (the first call
  // always opens). The previous document is dropped.
  void open(const PdfViewSource& source, const QString& key);
  QString key() const { return key_; }

  void setParams(const PdfViewParams& params);
  const PdfViewParams& params() const { return params_; }
  void setPasswordProvider(PasswordProvider provider) { passwordProvider_ = std::move(provider); }

  bool isReady() const;
  PdfViewDocument document() const;
  // The failure message while the error view is shown.
  std::optional<QString> error() const { return error_; }
  QWidget* errorView() const { return errorView_; }

  // Memory budget of the rendered-page cache, in bytes.
  void setCacheBudget(qint64 bytes);
  qint64 cacheBudget() const;
  qint64 cacheBytes() const;
  // Images in the cache and render jobs waiting or running (for tests and benchmarks).
  int cachedPageCount() const;
  int pendingRenderCount() const;
  int droppedRenderCount() const;
  // True when page (0-based) has an image at the size it is shown at now.
  bool hasCurrentImage(int pageIndex) const;

  // The page's rectangle in the viewport's coordinates.
  QRectF pageRectInView(int pageIndex) const;
  // The overlay host of a page, when one exists.
  QWidget* overlayHost(int pageIndex) const;

  struct Impl;

signals:
  // A page image was painted for the first time after the document became ready.
  void firstPagePainted();
  // A rendered image arrived (for tests and benchmarks).
  void pageRendered(int pageIndex);

protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  void scrollContentsBy(int dx, int dy) override;
  void wheelEvent(QWheelEvent*) override;
  void keyPressEvent(QKeyEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseMoveEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;
  void mouseDoubleClickEvent(QMouseEvent*) override;
  bool viewportEvent(QEvent*) override;
  void changeEvent(QEvent*) override;

private:
  friend class PdfViewController;
  PdfViewController* controller_;
  PdfViewParams params_;
  PasswordProvider passwordProvider_;
  QString key_;
  bool opened_ = false;
  std::optional<QString> error_;
  QWidget* errorView_ = nullptr;
  std::unique_ptr<Impl> d_;
};

// A single page drawn to fit the widget (keeping its shape, centred): thumbnails and
// page previews. It renders on the engine worker when shown and keeps only its own
// image.
class PdfPageView : public QWidget {
  Q_OBJECT
public:
  explicit PdfPageView(QWidget* parent = nullptr);
  ~PdfPageView() override;

  // Shows page `pageNumber` (1-based) of an open document.
  void setDocument(const PdfViewDocument& document, int pageNumber);
  // Opens the source itself (one password try) and shows the page.
  void setSource(const PdfViewSource& source, int pageNumber,
                 const std::optional<QString>& password = std::nullopt);

  int pageNumber() const { return pageNumber_; }
  PdfViewDocument document() const { return document_; }
  bool hasImage() const { return !image_.isNull(); }
  bool hasFailed() const { return failed_; }
  // Colour behind the page (none: transparent).
  void setBackgroundColor(const std::optional<QColor>& color);
  // Paint callbacks over the page, as in the view.
  void setPagePaintCallbacks(const QList<PagePaintCallback>& callbacks);

  QSize sizeHint() const override;

signals:
  void rendered();

protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;

private:
  void requestImage();
  QRectF pageRect() const;

  PdfViewDocument document_;
  int pageNumber_ = 1;
  QImage image_;
  QSize requested_;
  quint64 generation_ = 0;
  bool failed_ = false;
  std::optional<QColor> background_;
  QList<PagePaintCallback> paintCallbacks_;
};

}  // namespace zarn
