/*
 * Searches a document's text page by page and paints the matches over the shown pages.
 * startTextSearch waits for typing to pause, then runSearch takes the controller's current
 * document and searchPage reads one page after another, adding matches as they come. Each accepted
 * start, run and reset raises generation_, and work carrying an older number drops out, so a late
 * answer cannot mix into newer results. Scrolling to a match and painting are skipped while the
 * controller shows another document.
 */
#include "features/viewer/pdf_view/pdf_text_searcher.h"

#include "core/state/ui_future.h"
#include "features/pdf_tools/domain/engine/pdf_engine.h"

#include <QAbstractScrollArea>
#include <QPainter>

namespace zarn {

namespace {

// Lower case one unit at a time, so that indices keep matching the character boxes.
QString lowerPerUnit(const QString& text) {
  QString lowered = text;
  for (QChar& c : lowered) {
    // Lowering the string as a whole can lengthen it: U+0130 becomes two units there, which would
    // shift all later indices.
    if (!c.isSurrogate()) c = c.toLower();
  }
  return lowered;
}

void repaintView(PdfViewController* controller) {
  if (controller && controller->view()) controller->view()->viewport()->update();
}

}  // namespace

// Matches do not overlap, because the search resumes behind each hit: "aa" in "aaaa" is found at 0
// and 2. Box i belongs to unit i of the text, and a match's end index is exclusive. Units beyond
// the last box still match but add nothing to the bounds.
QList<PdfTextMatch> findPageMatches(int pageIndex, const QString& pageText, const QList<QRectF>& boxes,
                                    const QString& needle) {
  QList<PdfTextMatch> found;
  if (needle.isEmpty()) return found;
  const QString haystack = lowerPerUnit(pageText);
  const QString lowered = lowerPerUnit(needle);
  qsizetype at = haystack.indexOf(lowered);
  while (at >= 0) {
    PdfTextMatch match{pageIndex, static_cast<int>(at), static_cast<int>(at + lowered.size()), QRectF()};
    for (qsizetype i = at; i < at + lowered.size() && i < boxes.size(); ++i) {
      const QRectF& b = boxes[i];
      if (b.width() <= 0 || b.height() <= 0) continue;
      match.bounds = match.bounds.isNull() ? b : match.bounds.united(b);
    }
    found.append(match);
    at = haystack.indexOf(lowered, at + lowered.size());
  }
  return found;
}

PdfTextSearcher::PdfTextSearcher(PdfViewController* controller, QObject* parent)
    : QObject(parent), controller_(controller) {
  delay_.setSingleShot(true);
  delay_.setInterval(kDelayMs);
  connect(&delay_, &QTimer::timeout, this, &PdfTextSearcher::runSearch);
}

PdfTextSearcher::~PdfTextSearcher() = default;

void PdfTextSearcher::startTextSearch(const QString& text) {
  if (text.trimmed().isEmpty()) {
    resetTextSearch();
    return;
  }
  // Old matches stay until the delay runs out and runSearch clears them. Further calls restart the
  // timer without another changed(), as searching_ is already set.
  pending_ = text;
  ++generation_;  // a search still reading pages stops here
  delay_.start();
  if (!searching_) {
    searching_ = true;
    emit changed();
  }
}

void PdfTextSearcher::resetTextSearch() {
  ++generation_;
  delay_.stop();
  pending_.clear();
  text_.clear();
  // Must be worked out before the state is cleared, or listeners would not hear of the reset.
  const bool hadAny = !matches_.isEmpty() || current_ || searching_;
  matches_.clear();
  current_.reset();
  searching_ = false;
  document_ = PdfViewDocument();
  repaintView(controller_);
  if (hadAny) emit changed();
}

void PdfTextSearcher::runSearch() {
  const quint64 generation = ++generation_;
  text_ = pending_;
  matches_.clear();
  current_.reset();
  document_ = controller_ ? controller_->document() : PdfViewDocument();
  repaintView(controller_);
  if (document_.isNull() || document_.pageCount() == 0) {
    finish(generation);
    return;
  }
  searching_ = true;
  emit changed();
  searchPage(generation, 0);
}

void PdfTextSearcher::searchPage(quint64 generation, int pageIndex) {
  if (generation != generation_) return;
  if (pageIndex >= document_.pageCount()) {
    finish(generation);
    return;
  }
  // The step takes the future itself, so a page that failed still gets here; result() then throws
  // and the search goes on to the next page.
  onUi(this, document_.loadPageText(pageIndex)).then(this, [this, generation, pageIndex](QFuture<engine::EnginePageText> f) {
    if (generation != generation_) return;
    QList<PdfTextMatch> found;
    try {
      const engine::EnginePageText text = f.result();
      QList<QRectF> boxes;
      boxes.reserve(text.boxes.size());
      for (const engine::CharBox& b : text.boxes) boxes.append(QRectF(QPointF(b.left, b.top), QPointF(b.right, b.bottom)));
      found = findPageMatches(pageIndex, text.text, boxes, text_);
    } catch (...) {
      // A page whose text cannot be read has no matches.
    }
    if (!found.isEmpty()) {
      matches_.append(found);
      // The first match becomes current at once and is brought into view. Later ones are appended
      // behind it, so its index stays right.
      if (!current_) {
        goToMatch(0);
      } else {
        repaintView(controller_);
        emit changed();
      }
    }
    searchPage(generation, pageIndex + 1);
  });
}

void PdfTextSearcher::finish(quint64 generation) {
  if (generation != generation_) return;
  searching_ = false;
  emit changed();
}

void PdfTextSearcher::goToNextMatch() {
  if (matches_.isEmpty()) return;
  const int n = static_cast<int>(matches_.size());
  // Wraps around: with 3 matches, 2 leads to (2 + 1) % 3 = 0.
  goToMatch(current_ ? (*current_ + 1) % n : 0);
}

void PdfTextSearcher::goToPrevMatch() {
  if (matches_.isEmpty()) return;
  const int n = static_cast<int>(matches_.size());
  // Adding n keeps the remainder from going negative: with 3 matches, 0 leads to (0 - 1 + 3) % 3 =
  // 2.
  goToMatch(current_ ? (*current_ - 1 + n) % n : n - 1);
}

void PdfTextSearcher::goToMatch(int index) {
  if (index < 0 || index >= matches_.size()) return;
  current_ = index;
  const PdfTextMatch& match = matches_[index];
  if (controller_ && controller_->document() == document_) {
    controller_->ensureVisible(match.pageIndex, match.bounds.adjusted(-20, -20, 20, 20));
  }
  repaintView(controller_);
  emit changed();
}

void PdfTextSearcher::paintPageMatches(QPainter& painter, const QRectF& pageRect, int pageIndex) const {
  if (matches_.isEmpty() || document_.isNull()) return;
  if (controller_ && controller_->document() != document_) return;
  const QSizeF page = document_.pageSize(pageIndex);
  if (page.isEmpty()) return;
  // Bounds are in page units: a page 600 wide painted 1200 wide gives sx = 2, so a left edge at 50
  // is drawn 100 from the page's left.
  const double sx = pageRect.width() / page.width();
  const double sy = pageRect.height() / page.height();
  const QColor yellow(0xFF, 0xEB, 0x3B, 127);
  const QColor orange(0xFF, 0x98, 0x00, 127);
  // Matches are in page order: find this page's run by binary search.
  auto first = std::lower_bound(matches_.cbegin(), matches_.cend(), pageIndex,
                                [](const PdfTextMatch& m, int p) { return m.pageIndex < p; });
  for (auto it = first; it != matches_.cend() && it->pageIndex == pageIndex; ++it) {
    const QRectF r(pageRect.left() + it->bounds.left() * sx, pageRect.top() + it->bounds.top() * sy,
                   it->bounds.width() * sx, it->bounds.height() * sy);
    const bool isCurrent = current_ && *current_ == it - matches_.cbegin();
    painter.fillRect(r, isCurrent ? orange : yellow);
  }
}

PagePaintCallback PdfTextSearcher::pagePaintCallback() const {
  // The callback may outlive the searcher; the weak pointer then makes it do nothing.
  QPointer<const PdfTextSearcher> self(this);
  return [self](QPainter& painter, const QRectF& pageRect, int pageIndex) {
    if (self) self->paintPageMatches(painter, pageRect, pageIndex);
  };
}

}  // namespace zarn
