// The scrolling PDF view and its controller.
#include "features/viewer/pdf_view/pdf_view.h"

#include "core/theme/ui_changes.h"
#include "core/widgets/banded_scroll_bar.h"
#include "core/theme/zarn_colors.h"
#include "features/pdf_tools/domain/engine/pdf_engine.h"
#include "core/state/ui_context.h"
#include "core/state/ui_future.h"
#include "features/viewer/layout/viewer_zoom.h"
#include "features/viewer/pdf_view/page_paint.h"
#include "features/viewer/pdf_view/pdf_view_data.h"
#include "features/viewer/pdf_view/pdf_view_rules.h"

#include <QApplication>
#include <QClipboard>
#include <QDebug>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QMutex>
#include <QMutexLocker>
#include <QPainter>
#include <QPointer>
#include <QRegion>
#include <QFuture>
#include <QScrollBar>
#include <QStyle>
#include <QSet>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <atomic>
#include <utility>
#include <climits>
#include <cmath>

namespace zarn {

namespace {

// In bytes. An image at the pixel limit below takes 16,000,000 x 4 = 64,000,000 bytes, so two of
// them fit in the 134,217,728 bytes given here.
constexpr qint64 kDefaultCacheBudget = 128LL * 1024 * 1024;
constexpr qint64 kMaxPagePixels = 16'000'000;  // about 64 MB for one page image
// Keeps the worker's queue short. The next page is picked only when a job comes back, so the
// choice follows the scroll position of that moment and not that of an earlier one.
constexpr int kMaxRendersInFlight = 2;
constexpr int kTextCacheLimit = 256;

// Identifies one image of a page at one pixel size. The same page at two zooms gives two different
// keys, so an outdated size can be dropped, or remembered as failed, without touching the other.
struct RenderKey {
  int page = 0;
  int width = 0;
  int height = 0;
  bool operator==(const RenderKey&) const = default;
};
// QSet finds this through the key's namespace. It has to hash no field that operator== ignores, or
// equal keys could land in different buckets.
size_t qHash(const RenderKey& k, size_t seed = 0) { return qHashMulti(seed, k.page, k.width, k.height); }

// What the view wants rendered now. A render job looks here when the worker reaches it
// and skips the work when its page or size is no longer wanted.
struct RenderGate {
  // Guards `wanted`, which the UI thread replaces while the engine worker reads it.
  QMutex mutex;
  QSet<RenderKey> wanted;
  // Counted up on the worker and read on the UI thread without the mutex, hence atomic. It lives
  // in the gate, so it starts at 0 again when reset() makes a new gate.
  std::atomic<int> dropped{0};

  bool isWanted(const RenderKey& key) {
    QMutexLocker lock(&mutex);
    return wanted.contains(key);
  }
  // Replaces the whole set and does not add to it: a queued job whose key is absent from the new
  // set is skipped when the worker gets to it.
  void setWanted(QSet<RenderKey> keys) {
    QMutexLocker lock(&mutex);
    wanted = std::move(keys);
  }
};

// `dropped` tells a skipped job from a failed render. Both carry a null image, but only the failed
// one may be put in `failed`; a skipped page can be wanted again later.
struct RenderResult {
  bool dropped = false;
  QImage image;
};

// Keeps the order and number of the boxes, so index i in the result still belongs to character i
// of the page text.
QList<QRectF> toRects(const QList<engine::CharBox>& boxes) {
  QList<QRectF> rects;
  rects.reserve(boxes.size());
  for (const engine::CharBox& b : boxes) rects.append(QRectF(QPointF(b.left, b.top), QPointF(b.right, b.bottom)));
  return rects;
}

}  // namespace

// ---------------------------------------------------------------------------

struct PdfView::Impl {
  PdfView* q;
  PdfViewSource source;
  // Counted up by reset(). Each asynchronous step remembers the value it started with and gives up
  // when it differs, so a late result of an earlier document cannot reach the present one.
  quint64 openGeneration = 0;
  PdfViewDocument document;
  bool ready = false;

  // Page rectangles in document points, independent of zoom and scroll. Indexed by 0-based page
  // number throughout, so it needs exactly one rectangle per page.
  PageLayout layout;
  double zoom = 1;
  bool zoomChosen = false;  // false until the user or the screen set a zoom
  std::optional<int> currentPage;  // 0-based

  PageImageCache cache{kDefaultCacheBudget};
  PageShadowCache shadows;
  // Shared with the render jobs: one that is still queued can look at the gate after the view is
  // gone.
  std::shared_ptr<RenderGate> gate = std::make_shared<RenderGate>();
  QSet<RenderKey> inFlight;
  // Keys that gave no image. They are not requested again until the next open(), but another zoom
  // makes a new key and so a new try.
  QSet<RenderKey> failed;
  bool renderScheduled = false;
  bool firstPaintReported = false;

  // Entries here and in `textBoxes` are added and removed together, so hasText() answers for both.
  // A page whose text could not be read has an empty entry.
  QHash<int, engine::EnginePageText> texts;
  QHash<int, QList<QRectF>> textBoxes;
  QList<int> textOrder;  // least recently loaded first
  QSet<int> textsLoading;

  std::optional<PdfTextSelection> selection;
  // A place in a page, measured from the page's top left corner and not from the view, so that it
  // stays put when the user zooms or scrolls during a drag. Page -1 means no place.
  struct Caret {
    int page = -1;
    QPointF point;  // page points
  };
  // The anchor is where the button went down, the focus where the pointer is now. The focus may
  // lie before the anchor; updateDragSelection() puts them in order.
  Caret anchor;
  Caret focus;
  bool selecting = false;

  // One parent widget per page near the view, a child of the viewport. The entry is removed at
  // once, the widget itself by deleteLater().
  QHash<int, QWidget*> hosts;
  bool updatingOverlays = false;
  bool overlaysPending = false;
  bool overlaysForced = false;

  explicit Impl(PdfView* view) : q(view) {}

  // --- geometry -------------------------------------------------------------
  QSizeF viewSize() const { return q->viewport()->size(); }
  // The space left of and above a document smaller than the view, which centres it. A document 600
  // wide in a view 1000 wide starts at 200; one wider than the view starts at 0 and scrolls
  // instead.
  QPointF origin() const {
    const QSizeF doc = layout.documentSize * zoom;
    const QSizeF view = viewSize();
    return QPointF(std::max(0.0, (view.width() - doc.width()) / 2),
                   std::max(0.0, (view.height() - doc.height()) / 2));
  }
  QPointF scroll() const { return QPointF(q->horizontalScrollBar()->value(), q->verticalScrollBar()->value()); }
  QPointF toView(const QPointF& doc) const { return doc * zoom - scroll() + origin(); }
  QPointF toDocument(const QPointF& view) const { return (view + scroll() - origin()) / zoom; }
  QRectF toView(const QRectF& doc) const { return QRectF(toView(doc.topLeft()), doc.size() * zoom); }
  QRectF visibleRect() const { return QRectF(toDocument(QPointF(0, 0)), viewSize() / zoom); }
  // The zoom at which the document covers the view, from the room the view has with no
  // scroll bar shown, so that the bars it brings cannot change it again.
  double cover() const {
    return settledCoverScale(q->maximumViewportSize(), layout.documentSize,
                             q->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, q));
  }

  // Has to run after each change of zoom, layout or view size and before a new scroll value is
  // set, because the bars clamp values to their range. A page 612 wide at zoom 1.5 is 918 pixels;
  // in a view of 800 the range is 0 to 118. Narrowing the range can itself move the value and so
  // lead to scrollContentsBy().
  void updateScrollBars() {
    const QSizeF doc = layout.documentSize * zoom;
    const QSize view = q->viewport()->size();
    auto* h = q->horizontalScrollBar();
    auto* v = q->verticalScrollBar();
    h->setRange(0, std::max(0, static_cast<int>(std::ceil(doc.width())) - view.width()));
    v->setRange(0, std::max(0, static_cast<int>(std::ceil(doc.height())) - view.height()));
    h->setPageStep(view.width());
    v->setPageStep(view.height());
    h->setSingleStep(40);
    v->setSingleStep(40);
  }

  // Uses the current zoom and ranges, so set those first. Targets outside the range, such as a
  // negative one in front of the first page, are clamped by the bars. The origin can be left out:
  // where it is above 0 the range is empty.
  void scrollToDocument(const QPointF& topLeft) {
    q->horizontalScrollBar()->setValue(static_cast<int>(std::lround(topLeft.x() * zoom)));
    q->verticalScrollBar()->setValue(static_cast<int>(std::lround(topLeft.y() * zoom)));
  }

  // Keeps the document point under `anchorView` in place. With the anchor at 400, scroll 100 and
  // zoom 1 that point is 500; at zoom 2 the new scroll value is 500 * 2 - 400 = 600. Near the
  // document's ends the bars clamp the value and the point shifts.
  void setZoom(double z, QPointF anchorView) {
    z = std::clamp(z, 0.1, 8.0);
    const QPointF docPoint = toDocument(anchorView);
    zoom = z;
    zoomChosen = true;
    updateScrollBars();
    const QPointF wanted = docPoint * zoom + origin() - anchorView;
    q->horizontalScrollBar()->setValue(static_cast<int>(std::lround(wanted.x())));
    q->verticalScrollBar()->setValue(static_cast<int>(std::lround(wanted.y())));
    // Called explicitly because the scroll values may come out unchanged, and then
    // scrollContentsBy() would not run.
    viewMoved();
  }

  // Builds the layout from the current params and stops early when it equals the present one, so
  // new params that leave the pages where they are do not move the view.
  void relayout() {
    const QList<QSizeF> sizes = document.pageSizes();
    const double margin = q->params_.margin;
    PageLayout next = q->params_.layoutPages ? q->params_.layoutPages(sizes, margin) : continuousLayout(sizes, margin);
    // A custom layout with a different number of rectangles is replaced, because the rest of the
    // code uses page numbers as indexes into them.
    if (next.pageRects.size() != sizes.size()) next = continuousLayout(sizes, margin);
    if (next == layout) return;
    // Keep the current page in view across a change of layout.
    const std::optional<int> keep = currentPage;
    layout = next;
    if (!zoomChosen) zoom = cover() > 0 ? cover() : 1;
    updateScrollBars();
    // The page is brought back with its margin showing; the exact place within the page is not
    // kept.
    if (keep && *keep < layout.pageRects.size()) {
      const QRectF page = layout.pageRects[*keep];
      scrollToDocument(QPointF(page.left() - margin, page.top() - margin));
    }
    viewMoved();
  }

  // --- after every move --------------------------------------------------------
  void viewMoved() {
    q->viewport()->update();
    updateOverlays(false);
    scheduleRenders();
    updateCurrentPage();
    emit q->controller_->viewChanged();
  }

  // Stores the new page before telling anyone, so a listener that scrolls from within the signal
  // or callback compares with the right value. Kept 0-based here, reported 1-based.
  void updateCurrentPage() {
    std::optional<int> page = ready ? currentPageIndex(layout.pageRects, visibleRect()) : std::nullopt;
    if (page == currentPage) return;
    currentPage = page;
    const std::optional<int> number = page ? std::optional<int>(*page + 1) : std::nullopt;
    emit q->controller_->currentPageChanged(number);
    // A copy: the callback may hand the view new settings, replacing the one running.
    if (auto callback = q->params_.onPageChanged) {
      try {
        callback(number);
      } catch (const std::exception& e) {
        qDebug() << "Page change callback failed:" << e.what();
      }
    }
  }

  // Pages whose rectangles meet `area` (document points).
  QList<int> pagesIn(const QRectF& area) const {
    // Walks all pages, since a custom layout may place them in any order. The result is in page
    // order, and a page that only touches the edge of the area is not included.
    QList<int> pages;
    for (qsizetype i = 0; i < layout.pageRects.size(); ++i) {
      if (layout.pageRects[i].intersects(area)) pages.append(static_cast<int>(i));
    }
    return pages;
  }

  // The visible area grown by half a view in every direction: pages there are rendered
  // ahead and get their overlays.
  QRectF nearArea() const {
    // A visible area of 800 x 600 points gives 1600 x 1200 around the same centre.
    const QRectF v = visibleRect();
    return v.adjusted(-v.width() / 2, -v.height() / 2, v.width() / 2, v.height() / 2);
  }

  // The pixel size follows from page size, zoom and screen scale under the pixel limit, so a
  // change of any of them can make the cached image outdated. `page` must be a valid index.
  RenderKey keyFor(int page) const {
    const QSize px = renderPixelSize(layout.pageRects[page].size(), zoom, q->viewport()->devicePixelRatioF(), kMaxPagePixels);
    return RenderKey{page, px.width(), px.height()};
  }

  // --- rendering --------------------------------------------------------------
  void scheduleRenders() {
    if (renderScheduled) return;
    renderScheduled = true;
    // Runs once the current events are handled, so a burst of scroll steps ends in a single
    // request. With `q` as context the timer does not fire after the view is destroyed.
    QTimer::singleShot(0, q, [this] {
      renderScheduled = false;
      requestRenders();
    });
  }

  // Works out what is missing near the view, publishes it through the gate and fills the free
  // render slots. What does not fit now is not remembered: the end of each job schedules this
  // again with the positions of that time.
  void requestRenders() {
    if (!ready || q->viewport()->width() <= 0 || q->viewport()->height() <= 0) {
      // An empty set makes the jobs still queued skip their work.
      gate->setWanted({});
      return;
    }
    const QRectF visible = visibleRect();
    const QList<int> shown = pagesIn(visible);
    QList<int> near = pagesIn(nearArea());
    // Visible pages first, then the others nearest to the view's centre.
    const QPointF centre = visible.center();
    // With pages 4 and 5 visible and page 3 near, page 3 comes last even if its centre is the
    // closer one. The stable sort leaves pages at equal distance in page order.
    std::stable_sort(near.begin(), near.end(), [&](int a, int b) {
      const bool va = shown.contains(a), vb = shown.contains(b);
      if (va != vb) return va;
      const QPointF da = layout.pageRects[a].center() - centre, db = layout.pageRects[b].center() - centre;
      return da.manhattanLength() < db.manhattanLength();
    });
    QSet<int> pinned(shown.cbegin(), shown.cend());
    cache.setPinned(pinned);
    QSet<RenderKey> wanted;
    QList<RenderKey> missing;
    for (int page : near) {
      const RenderKey key = keyFor(page);
      // An image at another size does not count as present: the page is rendered again, and until
      // then paintEvent() draws whatever image the cache holds for it.
      if (cache.hasSize(page, QSize(key.width, key.height)) || failed.contains(key)) continue;
      wanted.insert(key);
      missing.append(key);
    }
    // Includes the keys already in flight, since they are not in the cache yet. Without them a job
    // waiting on the worker would be dropped although its page is still needed.
    gate->setWanted(wanted);
    for (const RenderKey& key : missing) {
      if (inFlight.size() >= kMaxRendersInFlight) break;
      if (inFlight.contains(key)) continue;
      startRender(key);
    }
  }

  // The worker's part captures the engine, the gate and the key but never the view. Everything
  // that touches the view's state happens in the continuation, which has `q` as its context.
  void startRender(const RenderKey& key) {
    inFlight.insert(key);
    auto engineDoc = document.data()->engine;
    auto sharedGate = gate;
    const quint64 generation = openGeneration;
    onUi(q, engine::engineWorker().run([engineDoc, sharedGate, key]() -> RenderResult {
          // Checked when the job starts and not when it is queued: by then the user may have
          // scrolled on or changed the zoom.
          if (!sharedGate->isWanted(key)) {
            ++sharedGate->dropped;
            return RenderResult{true, {}};
          }
          // The page is opaque: seen as RGB32 (no copy) it is painted by a plain copy of its
          // rows, where ARGB32 would be converted on every paint of the UI thread.
          QImage image = engineDoc->render(key.page, key.width, key.height);
          if (!image.isNull()) image.reinterpretAsFormat(QImage::Format_RGB32);
          return RenderResult{false, std::move(image)};
        }))
        .then(q, [this, key, generation](QFuture<RenderResult> f) {
          // Leaves before `inFlight` is touched. reset() has cleared it, and the new document may
          // have an equal key of its own in there.
          if (generation != openGeneration) return;
          inFlight.remove(key);
          try {
            RenderResult result = f.result();
            if (!result.dropped) {
              if (result.image.isNull()) {
                // Without this mark the scheduleRenders() below would request the same page again
                // and again.
                failed.insert(key);
              } else {
                // Gives the image its size in logical pixels: 1600 pixels at a ratio of 2 count as
                // 800.
                result.image.setDevicePixelRatio(q->viewport()->devicePixelRatioF());
                cache.insert(key.page, result.image);
                // Repaints only this page, with 8 pixels around it for the shadow. The rectangle
                // is calculated now, as the view may have moved since the job began; value() gives
                // an empty one for an index out of range.
                q->viewport()->update(toView(layout.pageRects.value(key.page)).toAlignedRect().adjusted(-8, -8, 8, 8));
                emit q->pageRendered(key.page);
              }
            }
          } catch (const std::exception& e) {
            failed.insert(key);
            qDebug() << "Page render failed:" << e.what();
          }
          // Also after a dropped or failed job, because each of them frees a slot that the next
          // missing page can use.
          scheduleRenders();
        });
  }

  // --- text -------------------------------------------------------------------
  bool hasText(int page) const { return texts.contains(page); }

  // Starts loading a page's text unless it is there, on its way or out of range. It returns before
  // the text has arrived, so callers have to ask hasText() and be ready to be called again.
  void ensureText(int page) {
    if (!ready || page < 0 || page >= document.pageCount() || texts.contains(page) || textsLoading.contains(page)) return;
    textsLoading.insert(page);
    const quint64 generation = openGeneration;
    onUi(q, document.loadPageText(page)).then(q, [this, page, generation](QFuture<engine::EnginePageText> f) {
      if (generation != openGeneration) return;
      textsLoading.remove(page);
      engine::EnginePageText text;
      try {
        text = f.result();
      } catch (...) {
      }
      // Stored even when loading failed, as an empty text. Otherwise each move of a drag over that
      // page would start another attempt.
      texts.insert(page, text);
      textBoxes.insert(page, toRects(text.boxes));
      textOrder.append(page);
      // Loading the 257th page drops the one loaded first. Using a page does not renew its place
      // in the order.
      while (textOrder.size() > kTextCacheLimit) {
        const int old = textOrder.takeFirst();
        texts.remove(old);
        textBoxes.remove(old);
      }
      // A drag can begin before the text of its page is there; this catches up with the pointer's
      // last place.
      if (selecting) updateDragSelection();
      q->viewport()->update();
    });
  }

  // Turns the two drag places into a selection. While the text of either page is missing it does
  // nothing, and ensureText() calls it again once that text arrives.
  void updateDragSelection() {
    if (anchor.page < 0 || focus.page < 0) return;
    ensureText(anchor.page);
    ensureText(focus.page);
    if (!hasText(anchor.page) || !hasText(focus.page)) return;
    int a = caretIndexAt(textBoxes[anchor.page], anchor.point);
    int f = caretIndexAt(textBoxes[focus.page], focus.point);
    PdfTextSelection s;
    // Compares pages first, then characters. A drag from page 3, character 10 back to page 2,
    // character 50 becomes a selection from 2/50 to 3/10, so start never lies behind end.
    if (std::make_pair(anchor.page, a) <= std::make_pair(focus.page, f)) {
      s = PdfTextSelection{anchor.page, a, focus.page, f};
    } else {
      s = PdfTextSelection{focus.page, f, anchor.page, a};
    }
    // A click without a drag has equal ends and leaves no selection.
    setSelection(s.isEmpty() ? std::nullopt : std::optional<PdfTextSelection>(s));
  }

  void setSelection(const std::optional<PdfTextSelection>& s) {
    // Mouse moves within one character give the same selection again; they cause neither a repaint
    // nor a signal.
    if (s == selection) return;
    selection = s;
    q->viewport()->update();
    emit q->controller_->selectionChanged();
  }

  // The page under a view point, or the nearest page.
  int pageAt(const QPointF& viewPoint) const {
    const QPointF doc = toDocument(viewPoint);
    int best = -1;
    double bestDistance = 0;
    for (qsizetype i = 0; i < layout.pageRects.size(); ++i) {
      const QRectF& r = layout.pageRects[i];
      const double dx = std::max({r.left() - doc.x(), 0.0, doc.x() - r.right()});
      const double dy = std::max({r.top() - doc.y(), 0.0, doc.y() - r.bottom()});
      const double d = dx + dy;
      if (best < 0 || d < bestDistance) {
        best = static_cast<int>(i);
        bestDistance = d;
        if (d == 0) break;
      }
    }
    return best;
  }

  // --- overlays --------------------------------------------------------------
  void updateOverlays(bool force) {
    if (!ready || !q->params_.pageOverlays) {
      clearOverlays();
      return;
    }
    // An overlay may make its screen hand new settings while it is being built; that
    // update runs once this one is done.
    if (updatingOverlays) {
      overlaysPending = true;
      // A forced request is not lost when an unforced one follows before the pending pass runs.
      overlaysForced = overlaysForced || force;
      return;
    }
    updatingOverlays = true;
    updateOverlaysNow(force);
    while (overlaysPending) {
      overlaysPending = false;
      // Cleared before the pass runs, so a request made during the pass counts for the next one.
      const bool again = std::exchange(overlaysForced, false);
      updateOverlaysNow(again);
    }
    updatingOverlays = false;
  }

  void updateOverlaysNow(bool force) {
    // A copy, because the callback may replace the params while it is running.
    const PageOverlayCallback callback = q->params_.pageOverlays;
    if (!ready || !callback) {
      clearOverlays();
      return;
    }
    const QList<int> near = pagesIn(nearArea());
    const QSet<int> keep(near.cbegin(), near.cend());
    // erase() hands back the next valid iterator, so only the other branch may advance it.
    for (auto it = hosts.begin(); it != hosts.end();) {
      if (!keep.contains(it.key())) {
        // Later: the host's own widgets may be in the middle of an event.
        it.value()->hide();
        it.value()->deleteLater();
        it = hosts.erase(it);
      } else {
        ++it;
      }
    }
    for (int page : near) {
      const QRectF rect = toView(layout.pageRects[page]);
      QWidget* host = hosts.value(page);
      const bool created = host == nullptr;
      if (created) {
        host = new QWidget(q->viewport());
        host->setObjectName(QStringLiteral("page-overlays-%1").arg(page));
        hosts.insert(page, host);
      }
      const QRect geometry = rect.toAlignedRect();
      const bool resized = host->size() != geometry.size();
      host->setGeometry(geometry);
      // When only the position changed, as in scrolling, the host is moved and its overlays stay
      // as they are. They are built anew for a new host, a new size or new settings.
      if (created || resized || force) {
        try {
          // The rectangle starts at 0,0 because the overlays are placed in the host's own
          // coordinates.
          callback(page, QRectF(QPointF(0, 0), rect.size()), host);
        } catch (const std::exception& e) {
          qDebug() << "Page overlays failed:" << e.what();
        }
        // Only the overlay widgets take the pointer; the rest of the page stays
        // selectable.
        QRegion region;
        for (QObject* child : host->children()) {
          // Asks isHidden() and not isVisible(): children of a host that is not shown yet are
          // never visible, although nobody has hidden them.
          if (auto* w = qobject_cast<QWidget*>(child); w && !w->isHidden()) region += w->geometry();
        }
        if (region.isEmpty()) {
          host->hide();
        } else {
          host->setMask(region);
          host->show();
        }
      }
    }
  }

  void clearOverlays() {
    for (QWidget* host : std::as_const(hosts)) {
      host->hide();
      host->deleteLater();
    }
    hosts.clear();
  }

  // --- open -------------------------------------------------------------------
  // Stops the engine's work on the document being let go: a page that takes long to draw
  // does not hold up the worker for the next document or screen.
  void interruptDocument() {
    // Needs the document still in place, so callers run it before they let the document go.
    if (document.data() && document.data()->engine) document.data()->engine->interrupt();
  }

  // Returns the view to its state before any document. The generation goes first, so that results
  // already on their way are ignored, and the engine is interrupted while `document` still points
  // to it.
  void reset() {
    ++openGeneration;
    ready = false;
    interruptDocument();
    document = PdfViewDocument();
    layout = PageLayout();
    zoom = 1;
    zoomChosen = false;
    currentPage.reset();
    cache.clear();
    // Emptying the old gate makes the old document's queued jobs skip. The new gate is needed as
    // well: both documents can have equal keys, and with a shared gate a key wanted for the new
    // one would bring an old job back to life.
    gate->setWanted({});
    gate = std::make_shared<RenderGate>();
    inFlight.clear();
    failed.clear();
    firstPaintReported = false;
    texts.clear();
    textBoxes.clear();
    textOrder.clear();
    textsLoading.clear();
    selection.reset();
    selecting = false;
    anchor = focus = Caret{};
    clearOverlays();
    q->error_.reset();
    delete q->errorView_;
    q->errorView_ = nullptr;
    updateScrollBars();
    q->viewport()->update();
  }

  // Called without a password first, then by askPassword() with each answer, until the document
  // opens, fails in another way or the user gives up.
  void attempt(const std::optional<QString>& password) {
    const quint64 generation = openGeneration;
    // Continued on the process-long UI context and guarded: a view closed while the engine
    // opens the document must not be posted to after its end.
    QPointer<PdfView> view(q);
    PdfViewDocument::open(source, password).then(uiContext(), [this, view, generation](QFuture<PdfViewDocument> f) {
      if (!view) return;
      // The outcome is always reported on a later turn of the event loop, never inside
      // open() itself, also when the engine finished before this continuation was attached.
      QMetaObject::invokeMethod(
          q, [this, generation, f] { finishAttempt(generation, f); }, Qt::QueuedConnection);
    });
  }

  // result() rethrows what went wrong while opening. The password error has its own handler in
  // front of the general one, since it leads to a question and not to the error view.
  void finishAttempt(quint64 generation, QFuture<PdfViewDocument> f) {
    if (generation != openGeneration) return;
    try {
      becomeReady(f.result());
    } catch (const engine::EnginePasswordError& e) {
      askPassword(QString::fromUtf8(e.what()));
    } catch (const std::exception& e) {
      showError(QString::fromUtf8(e.what()));
    } catch (...) {
      showError(QString());
    }
  }

  // The answer comes later and the view keeps running meanwhile, so another document may have been
  // opened by then; the generation check discards such an answer. A wrong password comes back
  // through finishAttempt() and asks again with the new message.
  void askPassword(const QString& message) {
    if (!q->passwordProvider_) {
      showError(message);
      return;
    }
    const quint64 generation = openGeneration;
    QFuture<std::optional<QString>> answer;
    try {
      answer = q->passwordProvider_();
    } catch (const std::exception& e) {
      showError(QString::fromUtf8(e.what()));
      return;
    }
    answer.then(q, [this, generation, message](QFuture<std::optional<QString>> f) {
      if (generation != openGeneration) return;
      std::optional<QString> password;
      try {
        password = f.result();
      } catch (...) {
      }
      // No answer and a failed question are treated alike: the engine's message is shown as the
      // error.
      if (!password) {
        showError(message);
        return;
      }
      attempt(password);
    });
  }

  // Replaces an earlier error view. A plain label is used when there is no builder, when it
  // returns null or when it throws.
  void showError(const QString& message) {
    q->error_ = message;
    delete q->errorView_;
    q->errorView_ = nullptr;
    QWidget* view = nullptr;
    if (auto builder = q->params_.errorViewBuilder) {
      try {
        view = builder(q->viewport(), message);
      } catch (const std::exception& e) {
        qDebug() << "Error view failed:" << e.what();
      }
    }
    if (!view) {
      auto* label = new QLabel(message, q->viewport());
      label->setAlignment(Qt::AlignCenter);
      label->setWordWrap(true);
      view = label;
    }
    view->setParent(q->viewport());
    view->setGeometry(q->viewport()->rect());
    // Needed because a widget added to a parent that is already on screen stays hidden until it is
    // shown itself.
    view->show();
    q->errorView_ = view;
    q->viewport()->update();
  }

  // `ready` is set before the layout is made, because the overlays, renders and current page are
  // skipped while it is false.
  void becomeReady(const PdfViewDocument& doc) {
    document = doc;
    layout = PageLayout();
    ready = true;
    relayout();
    // relayout() returns early when the new layout equals the empty one; the zoom is then set
    // here.
    if (!zoomChosen) zoom = cover() > 0 ? cover() : 1;
    updateScrollBars();
    q->horizontalScrollBar()->setValue(0);
    q->verticalScrollBar()->setValue(0);
    viewMoved();
    // Announced only after layout, zoom and scroll position are in place, so listeners can
    // navigate right away. A zoom they choose is kept, as nothing below sets it again.
    emit q->controller_->readyChanged();
    if (auto callback = q->params_.onReady) {
      try {
        callback(document);
      } catch (const std::exception& e) {
        qDebug() << "Ready callback failed:" << e.what();
      }
    }
  }
};

// ---------------------------------------------------------------------------
// PdfView

PdfView::PdfView(PdfViewController* controller, QWidget* parent)
    : QAbstractScrollArea(parent), controller_(controller), d_(std::make_unique<Impl>(this)) {
  // Scroll bars are repainted on every scroll step: drawn without waiting for Qt's pool.
  setVerticalScrollBar(new BandedScrollBar(Qt::Vertical, this));
  setHorizontalScrollBar(new BandedScrollBar(Qt::Horizontal, this));
  setFrameShape(QFrame::NoFrame);
  setFocusPolicy(Qt::StrongFocus);
  // Moves without a button pressed are needed to switch between the text cursor and the arrow.
  viewport()->setMouseTracking(true);
  // Qt then does not clear the viewport first, so paintEvent() has to cover each exposed pixel
  // itself.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  if (controller_) controller_->attach(this);
  connect(uiChanges(), &UiChanges::changed, this, [this] { viewport()->update(); });
  // Page images the cache lets go of are freed on the engine worker, which made them:
  // unmapping a few megabytes can take milliseconds that a scroll step does not have.
  d_->cache.setRelease([](QImage image) {
    // The assignment inside the job gives up the image on the worker, not later wherever the job
    // object happens to be destroyed.
    engine::engineWorker().post([image = std::move(image)]() mutable { image = QImage(); });
  });
}

// The controller is detached last but while `d_` still exists, because detach() asks the view
// whether it was ready.
PdfView::~PdfView() {
  d_->gate->setWanted({});
  d_->cache.clear();
  d_->interruptDocument();
  if (controller_) controller_->detach(this);
}

void PdfView::open(const PdfViewSource& source, const QString& key) {
  // The same key is ignored, so callers may repeat the call freely. `opened_` lets the first call
  // through even when its key is empty.
  if (opened_ && key == key_) return;
  opened_ = true;
  key_ = key;
  const bool wasReady = d_->ready;
  d_->reset();
  // Sent after the reset, so listeners already find isReady() false.
  if (wasReady && controller_) emit controller_->readyChanged();
  d_->source = source;
  d_->attempt(std::nullopt);
}

void PdfView::setParams(const PdfViewParams& params) {
  params_ = params;
  if (d_->ready) {
    d_->relayout();
    // Forced, because the overlay callback may be new even when the layout stayed the same.
    d_->updateOverlays(true);
  }
  viewport()->update();
}

bool PdfView::isReady() const { return d_->ready; }
PdfViewDocument PdfView::document() const { return d_->ready ? d_->document : PdfViewDocument(); }

void PdfView::setCacheBudget(qint64 bytes) { d_->cache.setBudget(bytes); }
qint64 PdfView::cacheBudget() const { return d_->cache.budget(); }
qint64 PdfView::cacheBytes() const { return d_->cache.bytes(); }
int PdfView::cachedPageCount() const { return d_->cache.count(); }
int PdfView::pendingRenderCount() const { return static_cast<int>(d_->inFlight.size()); }
int PdfView::droppedRenderCount() const { return d_->gate->dropped.load(); }
bool PdfView::hasCurrentImage(int pageIndex) const {
  if (!d_->ready || pageIndex < 0 || pageIndex >= d_->layout.pageRects.size()) return false;
  const RenderKey key = d_->keyFor(pageIndex);
  return d_->cache.hasSize(pageIndex, QSize(key.width, key.height));
}

QRectF PdfView::pageRectInView(int pageIndex) const {
  if (pageIndex < 0 || pageIndex >= d_->layout.pageRects.size()) return {};
  return d_->toView(d_->layout.pageRects[pageIndex]);
}

QWidget* PdfView::overlayHost(int pageIndex) const { return d_->hosts.value(pageIndex); }

// Paints background, shadow, page image, selection and callbacks in that order, so the callbacks
// draw on top. A page without an image is white and gets its selection and callbacks all the same.
void PdfView::paintEvent(QPaintEvent* event) {
  QPainter p(viewport());
  const ZarnColors& colors = rc(this);
  const QColor background = params_.backgroundColor.value_or(colors.surfaceVariant);
  if (!d_->ready) {
    p.fillRect(event->rect(), background);
    return;
  }
  // A page just outside the exposed area can still throw its shadow into it, hence the 8 extra
  // pixels.
  const QRectF exposed = QRectF(event->rect()).adjusted(-8, -8, 8, 8);
  const QRectF area(d_->toDocument(exposed.topLeft()), exposed.size() / d_->zoom);
  const QList<int> pages = d_->pagesIn(area);
  // The background goes only where no page is: each page covers its rectangle.
  QRegion uncovered(event->rect());
  // Uses the same rounded rectangle as the page drawing below. Rounding them differently could
  // leave a strip that neither the background nor the page paints.
  for (int page : pages) uncovered -= d_->toView(d_->layout.pageRects[page]).toAlignedRect();
  for (const QRect& r : uncovered) p.fillRect(r, background);
  bool paintedImage = false;
  for (int page : pages) {
    const QRect pageRect = d_->toView(d_->layout.pageRects[page]).toAlignedRect();
    const QRectF rect(pageRect);
    d_->shadows.paint(p, pageRect, viewport()->devicePixelRatioF());
    const QImage image = d_->cache.image(page);
    if (image.isNull()) {
      p.fillRect(pageRect, Qt::white);  // placeholder until the page is drawn
    } else {
      drawPageImage(p, pageRect, image);
      paintedImage = true;
    }
    if (d_->selection && page >= d_->selection->startPage && page <= d_->selection->endPage && d_->hasText(page)) {
      // For a selection from page 2, character 50 to page 4, character 10, page 2 is marked from
      // 50 to its end, page 3 entirely and page 4 from 0 to 10.
      const int start = page == d_->selection->startPage ? d_->selection->startChar : 0;
      const int end = page == d_->selection->endPage ? d_->selection->endChar : INT_MAX;
      QColor mark = colors.info;
      mark.setAlpha(90);
      // Taken from the rounded rectangle and not from the zoom, so that the marks fit the page as
      // drawn. A page of 600 points drawn 900 pixels wide gives 1.5, and a box at 100 is marked at
      // 150.
      const double scale = rect.width() / d_->layout.pageRects[page].width();
      for (const QRectF& r : selectionRects(d_->textBoxes[page], start, end)) {
        p.fillRect(QRectF(rect.topLeft() + r.topLeft() * scale, r.size() * scale), mark);
      }
    }
    // A copy, because a callback may hand the view new params during the loop.
    const QList<PagePaintCallback> callbacks = params_.pagePaintCallbacks;
    for (const PagePaintCallback& callback : callbacks) {
      if (!callback) continue;
      p.save();
      p.setClipRect(rect);
      try {
        callback(p, rect, page);
      } catch (const std::exception& e) {
        qDebug() << "Page paint callback failed:" << e.what();
      }
      // Reached after an exception too, so neither the clip nor a changed pen carries over to the
      // next callback or page.
      p.restore();
    }
  }
  if (paintedImage && !d_->firstPaintReported) {
    d_->firstPaintReported = true;
    // Emitted once per opened document, and only after this paint event is over, so listeners may
    // change the view.
    QTimer::singleShot(0, this, [this] { emit firstPagePainted(); });
  }
  d_->scheduleRenders();
}

void PdfView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  // Before the ready check, because the error view is shown exactly when no document is ready.
  if (errorView_) errorView_->setGeometry(viewport()->rect());
  if (!d_->ready) return;
  if (!d_->zoomChosen) d_->zoom = d_->cover() > 0 ? d_->cover() : 1;
  d_->updateScrollBars();
  d_->viewMoved();
}

// Qt calls this when a scroll bar's value changes. The base class is not called: the view is
// repainted as a whole instead of having its pixels shifted.
void PdfView::scrollContentsBy(int, int) { d_->viewMoved(); }

void PdfView::wheelEvent(QWheelEvent* event) {
  if (d_->ready && (event->modifiers() & Qt::ControlModifier)) {
    // A usual wheel notch is 120, so one notch up multiplies the zoom by 1.1 and one down divides
    // it by the same factor. A finer step of 60 gives about 1.05. The point under the pointer
    // stays in place.
    const double steps = event->angleDelta().y() / 120.0;
    d_->setZoom(d_->zoom * std::pow(1.1, steps), event->position());
    event->accept();
    return;
  }
  QAbstractScrollArea::wheelEvent(event);
}

void PdfView::keyPressEvent(QKeyEvent* event) {
  if ((event->modifiers() & Qt::AltModifier) && (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right)) {
    // Alt with an arrow is back and forward for the page around the view, not scrolling.
    event->ignore();
    return;
  }
  if (d_->ready) {
    if (event->matches(QKeySequence::Copy)) {
      controller_->copySelection();
      return;
    }
    if (event->matches(QKeySequence::SelectAll)) {
      controller_->selectAll();
      return;
    }
    if (const std::optional<int> step = zoomKeyStep(event->key(), event->modifiers())) {
      if (*step > 0)
        controller_->zoomUp();
      else
        controller_->zoomDown();
      return;
    }
    if (event->key() == Qt::Key_Home && event->modifiers() == Qt::NoModifier) {
      controller_->goToPage(1);
      return;
    }
    if (event->key() == Qt::Key_End && event->modifiers() == Qt::NoModifier) {
      controller_->goToPage(d_->document.pageCount());
      return;
    }
  }
  QAbstractScrollArea::keyPressEvent(event);
}

void PdfView::mousePressEvent(QMouseEvent* event) {
  if (!d_->ready || event->button() != Qt::LeftButton) {
    QAbstractScrollArea::mousePressEvent(event);
    return;
  }
  setFocus(Qt::MouseFocusReason);
  const int page = d_->pageAt(event->position());
  // Also clears the selection when the press is beside the pages.
  d_->setSelection(std::nullopt);
  if (page < 0) return;
  d_->selecting = true;
  d_->anchor = {page, d_->toDocument(event->position()) - d_->layout.pageRects[page].topLeft()};
  d_->focus = d_->anchor;
  // Loads the text early, so that it may be there by the time the pointer moves.
  d_->ensureText(page);
}

void PdfView::mouseMoveEvent(QMouseEvent* event) {
  if (!d_->ready) return;
  const int page = d_->pageAt(event->position());
  // Only the cursor shape needs the pointer to be on a page. A drag continues outside with the
  // nearest page, so the selection can follow beyond a page's edge.
  const bool overPage = page >= 0 && d_->layout.pageRects[page].contains(d_->toDocument(event->position()));
  viewport()->setCursor(overPage ? Qt::IBeamCursor : Qt::ArrowCursor);
  if (!d_->selecting || page < 0) return;
  d_->focus = {page, d_->toDocument(event->position()) - d_->layout.pageRects[page].topLeft()};
  d_->updateDragSelection();
}

void PdfView::mouseReleaseEvent(QMouseEvent* event) {
  if (d_->selecting && event->button() == Qt::LeftButton) {
    // Takes the final pointer position into the selection. This has to come before `selecting` is
    // cleared, or the move would be ignored.
    mouseMoveEvent(event);
    d_->selecting = false;
  }
}

void PdfView::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

bool PdfView::viewportEvent(QEvent* event) {
  // Keep every event handler from letting an exception reach the event loop.
  try {
    return QAbstractScrollArea::viewportEvent(event);
  } catch (const std::exception& e) {
    qDebug() << "PDF view event failed:" << e.what();
    return true;
  }
}

void PdfView::changeEvent(QEvent* event) {
  QAbstractScrollArea::changeEvent(event);
  if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) viewport()->update();
}

// ---------------------------------------------------------------------------
// PdfViewController

PdfViewController::PdfViewController(QObject* parent) : QObject(parent), zoomSteps_(defaultZoomSteps()) {}
PdfViewController::~PdfViewController() {
  if (view_) view_->controller_ = nullptr;
}

void PdfViewController::attach(PdfView* view) {
  // A controller drives one view at a time; the view it had before loses its controller.
  if (view_ && view_ != view) view_->controller_ = nullptr;
  view_ = view;
}

void PdfViewController::detach(PdfView* view) {
  // A view that has already been replaced must not cut off its successor.
  if (view_ != view) return;
  // Read before `view_` is cleared, while the signal comes after it, so that listeners see a
  // controller that is no longer ready.
  const bool wasReady = view->isReady();
  view_ = nullptr;
  if (wasReady) emit readyChanged();
}

bool PdfViewController::isReady() const { return view_ && view_->isReady(); }
PdfViewDocument PdfViewController::document() const { return view_ ? view_->document() : PdfViewDocument(); }
double PdfViewController::currentZoom() const { return isReady() ? view_->d_->zoom : 1.0; }
double PdfViewController::coverScale() const { return isReady() ? view_->d_->cover() : 0.0; }
QSizeF PdfViewController::documentSize() const { return isReady() ? view_->d_->layout.documentSize : QSizeF(); }
QRectF PdfViewController::pageRect(int pageIndex) const {
  if (!isReady()) return {};
  return view_->d_->layout.pageRects.value(pageIndex);
}
QRectF PdfViewController::visibleRect() const { return isReady() ? view_->d_->visibleRect() : QRectF(); }
std::optional<int> PdfViewController::currentPageNumber() const {
  if (!isReady() || !view_->d_->currentPage) return std::nullopt;
  return *view_->d_->currentPage + 1;
}

void PdfViewController::zoomUp() {
  if (!isReady()) return;
  setZoom(nextZoomStep(currentZoom(), coverScale(), true, zoomSteps_));
}

void PdfViewController::zoomDown() {
  if (!isReady()) return;
  setZoom(nextZoomStep(currentZoom(), coverScale(), false, zoomSteps_));
}

void PdfViewController::setZoom(double zoom, std::optional<QPointF> anchor) {
  if (!isReady()) return;
  const QPointF at = anchor.value_or(QRectF(view_->viewport()->rect()).center());
  view_->d_->setZoom(zoom, at);
}

// Only calculates; goTo() makes the move. A page 600 wide with margin 8 in a view 924 wide gives
// 924 / 616 = 1.5. Page numbers count from 1, and one out of range gives no position.
std::optional<PdfViewPosition> PdfViewController::fitWidthPosition(int pageNumber) const {
  if (!isReady() || pageNumber < 1 || pageNumber > view_->d_->layout.pageRects.size()) return std::nullopt;
  const QRectF page = view_->d_->layout.pageRects[pageNumber - 1];
  const double m = view_->params_.margin;
  const QSizeF view = view_->d_->viewSize();
  if (view.width() <= 0 || page.width() <= 0) return std::nullopt;
  const double zoom = std::clamp(view.width() / (page.width() + 2 * m), minZoom(), maxZoom());
  return PdfViewPosition{zoom, QPointF(page.left() - m, page.top() - m)};
}

std::optional<PdfViewPosition> PdfViewController::fitPagePosition(int pageNumber) const {
  if (!isReady() || pageNumber < 1 || pageNumber > view_->d_->layout.pageRects.size()) return std::nullopt;
  const QRectF page = view_->d_->layout.pageRects[pageNumber - 1];
  const double m = view_->params_.margin;
  const QSizeF view = view_->d_->viewSize();
  if (view.isEmpty() || page.isEmpty()) return std::nullopt;
  // The smaller ratio wins so that both directions fit. With 620 x 820 including margins in a view
  // of 1240 x 820, the ratios are 2 and 1, and the zoom is 1.
  const double zoom = std::clamp(std::min(view.width() / (page.width() + 2 * m), view.height() / (page.height() + 2 * m)),
                                 minZoom(), maxZoom());
  // Half the view in document points at the new zoom, taken off the page's centre, puts the page
  // in the middle.
  const QPointF topLeft = page.center() - QPointF(view.width(), view.height()) / (2 * zoom);
  return PdfViewPosition{zoom, topLeft};
}

void PdfViewController::goTo(const PdfViewPosition& position) {
  if (!isReady()) return;
  auto* d = view_->d_.get();
  d->zoom = std::clamp(position.zoom, minZoom(), maxZoom());
  d->zoomChosen = true;
  // The ranges have to match the new zoom before scrolling, or the old ones could cut the target
  // short.
  d->updateScrollBars();
  d->scrollToDocument(position.topLeft);
  d->viewMoved();
}

void PdfViewController::goToPage(int pageNumber) {
  if (!isReady()) return;
  auto* d = view_->d_.get();
  const int count = static_cast<int>(d->layout.pageRects.size());
  if (count == 0) return;
  // Numbers beyond the ends are clamped to the first or last page. The zoom is left as it is.
  const QRectF page = d->layout.pageRects[clampPageNumber(pageNumber, count) - 1];
  const double m = view_->params_.margin;
  d->scrollToDocument(QPointF(page.left() - m, page.top() - m));
  d->viewMoved();
}

void PdfViewController::ensureVisible(int pageIndex, const QRectF& rectInPage) {
  if (!isReady() || pageIndex < 0 || pageIndex >= view_->d_->layout.pageRects.size()) return;
  auto* d = view_->d_.get();
  const QRectF target = rectInPage.translated(d->layout.pageRects[pageIndex].topLeft());
  const QRectF visible = d->visibleRect();
  // Nothing moves while the target is entirely in view. Otherwise its centre goes to the middle of
  // the view, as far as the scroll ranges allow.
  if (visible.contains(target)) return;
  d->scrollToDocument(target.center() - QPointF(visible.width(), visible.height()) / 2);
  d->viewMoved();
}

std::optional<PdfTextSelection> PdfViewController::selection() const {
  return isReady() ? view_->d_->selection : std::nullopt;
}
bool PdfViewController::hasSelection() const { return selection().has_value(); }

void PdfViewController::setSelection(const std::optional<PdfTextSelection>& selection) {
  if (!isReady()) return;
  view_->d_->setSelection(selection);
}

void PdfViewController::selectAll() {
  if (!isReady()) return;
  const int count = view_->d_->document.pageCount();
  if (count == 0) return;
  // The length of the last page's text is not known here; INT_MAX stands for its end and is
  // clamped when the text is read.
  view_->d_->setSelection(PdfTextSelection{0, 0, count - 1, INT_MAX});
}

// Reads the pages from the engine on the worker and not from the view's text cache, so a long
// selection does not depend on what is loaded. An engine exception ends up in the future.
QFuture<QString> PdfViewController::selectedText() const {
  const std::optional<PdfTextSelection> s = selection();
  if (!s) return QtFuture::makeReadyFuture(QString());
  auto engineDoc = view_->d_->document.data()->engine;
  const PdfTextSelection sel = *s;
  return engine::engineWorker().run([engineDoc, sel]() -> QString {
    QStringList parts;
    for (int page = sel.startPage; page <= sel.endPage; ++page) {
      const QString text = engineDoc->text(page).text;
      const qsizetype start = page == sel.startPage ? std::clamp<qsizetype>(sel.startChar, 0, text.size()) : 0;
      // The lower bound is `start`, so the length cannot become negative. For "hello" with start 2
      // and end INT_MAX the end becomes 5 and the part is "llo".
      const qsizetype end = page == sel.endPage ? std::clamp<qsizetype>(sel.endChar, start, text.size()) : text.size();
      parts.append(text.mid(start, end - start));
    }
    return parts.join(QLatin1Char('\n'));
  });
}

bool PdfViewController::copyAllowed() const { return isReady() && view_->d_->document.copyAllowed(); }

// The result is true only once the text has been handed to the clipboard. A forbidden copy, an
// empty selection and a failed read all give false, so callers need not handle exceptions. The
// continuation runs with the controller as its context.
QFuture<bool> PdfViewController::copySelection() {
  if (!copyAllowed() || !hasSelection()) return QtFuture::makeReadyFuture(false);
  return onUi(this, selectedText()).then(this, [](QFuture<QString> f) {
    try {
      QGuiApplication::clipboard()->setText(f.result());
      return true;
    } catch (...) {
      return false;
    }
  });
}

}  // namespace zarn
