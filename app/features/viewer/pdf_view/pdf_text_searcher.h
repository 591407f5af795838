#pragma once
// Text search over the document of a PdfView.
//
// A search starts 500 ms after the last request (a newer request replaces an older
// one), reads the pages' text on the engine worker one page after another and compares
// it lower-cased with the lower-cased search text. A blank search text resets instead.
// When matches are found the first becomes current and is shown. `changed` is emitted
// whenever the matches, the current match or the running flag change.
#include "features/viewer/pdf_view/pdf_view.h"

#include <QList>
#include <QObject>
#include <QRectF>
#include <QString>
#include <QTimer>

#include <optional>

class QPainter;

namespace zarn {

// One match: its page (0-based), its characters [start, end) in the page text, and the
// bounding box of those characters in points on the page.
struct PdfTextMatch {
  int pageIndex = 0;
  int start = 0;
  int end = 0;
  QRectF bounds;
  bool operator==(const PdfTextMatch&) const = default;
};

class PdfTextSearcher : public QObject {
  Q_OBJECT
public:
  explicit PdfTextSearcher(PdfViewController* controller, QObject* parent = nullptr);
  ~PdfTextSearcher() override;

  static constexpr int kDelayMs = 500;

  void startTextSearch(const QString& text);
  void resetTextSearch();
  // Next or previous match, wrapping around at the ends; the match is shown.
  void goToNextMatch();
  void goToPrevMatch();
  void goToMatch(int index);

  const QList<PdfTextMatch>& matches() const { return matches_; }
  std::optional<int> currentIndex() const { return current_; }
  bool isSearching() const { return searching_; }
  QString searchText() const { return text_; }

  // The match painter: fills the matches that lie on the page, yellow and the current
  // one orange, both at alpha 127. Hand `pagePaintCallback()` to the view's params.
  void paintPageMatches(QPainter& painter, const QRectF& pageRect, int pageIndex) const;
  PagePaintCallback pagePaintCallback() const;

signals:
  void changed();

private:
  void runSearch();
  void searchPage(quint64 generation, int pageIndex);
  void finish(quint64 generation);

  PdfViewController* controller_;
  QTimer delay_;
  QString text_;
  QString pending_;
  QList<PdfTextMatch> matches_;
  std::optional<int> current_;
  bool searching_ = false;
  quint64 generation_ = 0;
  PdfViewDocument document_;
};

// The matches of `needle` (already lower-cased, not empty) in `pageText`, compared
// lower-cased, without overlaps, in text order, with the bounding box of their
// characters (boxes without area are left out).
QList<PdfTextMatch> findPageMatches(int pageIndex, const QString& pageText,
                                    const QList<QRectF>& boxes, const QString& needle);

}  // namespace zarn
