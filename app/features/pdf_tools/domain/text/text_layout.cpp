/*
 * Turns the character boxes of a page into search hits and text runs, and the runs into lines and
 * paragraphs. Characters and boxes are paired by index, which is why lower-casing must keep the
 * length of the text. Positions leave here as fractions of the page, and the grouping multiplies
 * them back into points, because its limits are set against text height. Grouping goes upwards:
 * sorted runs form lines, sorted lines form paragraphs, and each step needs the order made by the
 * one before.
 */
#include "features/pdf_tools/domain/text/text_layout.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace zarn::pdf {

namespace {

// The union of the character boxes added to it.
struct BoxUnion {
  // False until the first box arrives; a union that started from the zero edges would stretch to
  // the page's corner.
  bool any = false;
  double left = 0, top = 0, right = 0, bottom = 0;

  void add(const engine::CharBox& b) {
    if (!any) {
      left = b.left, top = b.top, right = b.right, bottom = b.bottom;
      any = true;
    } else {
      left = std::min(left, b.left);
      top = std::min(top, b.top);
      right = std::max(right, b.right);
      bottom = std::max(bottom, b.bottom);
    }
  }
};

// A stable merge sort that stays safe with an ordering that is not transitive (the
// near-equal tops of runs): it never reads outside the list, whatever the comparison says.
template <typename T, typename Less>
void safeStableSort(QList<T>& items, Less less) {
  const qsizetype n = items.size();
  if (n < 2) return;
  QList<T> buffer(n);
  // Sorted stretches of width items are merged in pairs; 5 items take passes of width 1, 2 and 4.
  // The min calls cut the last pair short, possibly to no right half at all.
  for (qsizetype width = 1; width < n; width *= 2) {
    for (qsizetype lo = 0; lo < n; lo += 2 * width) {
      const qsizetype mid = std::min(lo + width, n);
      const qsizetype hi = std::min(lo + 2 * width, n);
      // The right item goes first only when it is strictly less, so equal items keep their order.
      qsizetype i = lo, j = mid, k = lo;
      while (i < mid && j < hi) buffer[k++] = less(items[j], items[i]) ? items[j++] : items[i++];
      while (i < mid) buffer[k++] = items[i++];
      while (j < hi) buffer[k++] = items[j++];
    }
    // The pass has filled the whole buffer, so the old list can serve as scratch space for the
    // next one.
    std::swap(items, buffer);
  }
}

LineBox boxOf(const TextRun& run) {
  return LineBox{.bottom = run.bottom, .left = run.left, .right = run.right, .top = run.top};
}

// Needs at least one run, as the first one seeds the box.
LineBox unionOf(const QList<TextRun>& runs) {
  LineBox box = boxOf(runs.first());
  for (const TextRun& r : runs) {
    box.left = std::min(box.left, r.left);
    box.top = std::min(box.top, r.top);
    box.right = std::max(box.right, r.right);
    box.bottom = std::max(box.bottom, r.bottom);
  }
  return box;
}

// For an even count this takes the upper of the two middle values: 10, 12, 14, 20 gives 14. The
// list must not be empty.
double medianAt(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

// --- TextBlock ---

double TextBlock::left() const {
  // Infinity lets the first line's edge win; the test at the return keeps it from leaving a block
  // without lines.
  double v = std::numeric_limits<double>::infinity();
  for (const LineBox& l : lines) v = std::min(v, l.left);
  return lines.isEmpty() ? 0 : v;
}

double TextBlock::top() const {
  double v = std::numeric_limits<double>::infinity();
  for (const LineBox& l : lines) v = std::min(v, l.top);
  return lines.isEmpty() ? 0 : v;
}

double TextBlock::right() const {
  double v = -std::numeric_limits<double>::infinity();
  for (const LineBox& l : lines) v = std::max(v, l.right);
  return lines.isEmpty() ? 0 : v;
}

double TextBlock::bottom() const {
  double v = -std::numeric_limits<double>::infinity();
  for (const LineBox& l : lines) v = std::max(v, l.bottom);
  return lines.isEmpty() ? 0 : v;
}

double TextBlock::width() const { return right() - left(); }

double TextBlock::lineHeight() const {
  if (lines.isEmpty()) return 0;
  std::vector<double> heights;
  heights.reserve(size_t(lines.size()));
  for (const LineBox& l : lines) heights.push_back(l.bottom - l.top);
  return medianAt(std::move(heights));
}

double TextBlock::pitch() const {
  if (lines.size() < 2) return lineHeight();
  std::vector<double> tops;
  tops.reserve(size_t(lines.size()));
  for (const LineBox& l : lines) tops.push_back(l.top);
  // Sorting keeps the steps from being negative. Tops at 0.10, 0.12, 0.14 and 0.20 give steps of
  // 0.02, 0.02 and 0.06, so the pitch is 0.02 and one wide gap does not move it.
  std::sort(tops.begin(), tops.end());
  std::vector<double> steps;
  for (size_t i = 1; i < tops.size(); ++i) steps.push_back(tops[i] - tops[i - 1]);
  return medianAt(std::move(steps));
}

// --- Search ---

QString lowerAligned(const QString& text) {
  QString out = text;
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n;) {
    // A surrogate pair is lowered as one character, because its halves have no lower case of their
    // own.
    const qsizetype len = (text.at(i).isHighSurrogate() && i + 1 < n && text.at(i + 1).isLowSurrogate()) ? 2 : 1;
    const QString one = text.mid(i, len);
    const QString lower = one.toLower();
    if (lower.size() == len && lower != one)
      for (qsizetype k = 0; k < len; ++k) out[i + k] = lower.at(k);
    i += len;
  }
  return out;
}

QStringList searchTerms(const QStringList& terms) {
  QStringList out;
  for (const QString& t : terms) {
    const QString trimmed = t.trimmed();
    // Lowered by the same function as the page text, so a character kept in its upper case there
    // is kept here too and still matches.
    if (!trimmed.isEmpty()) out.append(lowerAligned(trimmed));
  }
  return out;
}

QList<TextHit> findHitsInPage(const engine::EnginePageText& pageText, const QStringList& terms,
                              int page, double pageWidth, double pageHeight) {
  QList<TextHit> hits;
  const qsizetype n = std::min(pageText.text.size(), pageText.boxes.size());
  if (n == 0) return hits;
  const QString text = lowerAligned(pageText.text.left(n));
  for (const QString& term : terms) {
    // An empty term would match at each position, and a step of its size would never move on.
    if (term.isEmpty()) continue;
    // The next search starts behind the match: "aa" in "aaaa" is found at 0 and 2, not at 1.
    for (qsizetype k = text.indexOf(term); k >= 0; k = text.indexOf(term, k + term.size())) {
      BoxUnion box;
      for (qsizetype i = k; i < k + term.size() && i < n; ++i) {
        const engine::CharBox& b = pageText.boxes.at(i);
        if (!b.isEmpty()) box.add(b);
      }
      // A match made only of characters with empty boxes has no place on the page, so it gives no
      // hit.
      if (!box.any) continue;
      hits.append(TextHit{page, box.left / pageWidth, box.top / pageHeight, box.right / pageWidth,
                          box.bottom / pageHeight});
    }
  }
  return hits;
}

// --- Runs ---

QList<TextRun> textRunsFromChars(const engine::EnginePageText& pageText, double pageWidth,
                                 double pageHeight) {
  QList<TextRun> runs;
  const qsizetype n = std::min(pageText.text.size(), pageText.boxes.size());

  QString buffer;
  BoxUnion bounds;
  double h = 0, c = 0, r = 0;  // the previous character's height, vertical centre, right edge

  // Closes the run, dropping it if blank. h, c and r keep their old values, which does no harm:
  // they are read only while bounds.any is set, and the character that sets it also renews them.
  auto endRun = [&] {
    if (bounds.any && !buffer.trimmed().isEmpty())
      runs.append(TextRun{bounds.left / pageWidth, bounds.top / pageHeight, bounds.right / pageWidth,
                          bounds.bottom / pageHeight, buffer});
    buffer.clear();
    bounds = BoxUnion();
  };

  for (qsizetype i = 0; i < n; ++i) {
    const QChar ch = pageText.text.at(i);
    const engine::CharBox& box = pageText.boxes.at(i);
    if (ch == u'\n' || ch == u'\r') {
      endRun();
      continue;
    }
    if (box.isEmpty()) {
      // A space without a box joins the text but leaves bounds and the previous edge alone, so the
      // next gap is still measured from the last character that has a box.
      if (ch == u' ' && !buffer.isEmpty()) buffer.append(u' ');
      continue;
    }
    const double centre = (box.top + box.bottom) / 2;
    if (bounds.any) {
      const double gap = box.left - r;
      // After a character 10 points high, the run ends when the centre moves by 6 or more, the gap
      // exceeds 18 or the text jumps back by more than 30. Smaller steps back, as with overlapping
      // letters, stay in the run.
      if (std::abs(centre - c) >= 0.6 * h || gap > 1.8 * h || gap < -3.0 * h) endRun();
    }
    buffer.append(ch);
    bounds.add(box);
    h = box.bottom - box.top;
    c = centre;
    r = box.right;
  }
  endRun();
  return runs;
}

// --- Grouping ---

PageTextBlocks groupTextBlocks(const QList<TextRun>& runs, double W, double H) {
  PageTextBlocks result;
  for (const TextRun& run : runs) result.runs.append(TextBlock{run.text, {boxOf(run)}});

  // Reading order: by top, with tops closer than 0.004 counting as one row, then by left.
  QList<TextRun> ordered = runs;
  // Nearness does not carry over: tops 0.100 and 0.103 share a row, as do 0.103 and 0.106, but
  // 0.100 and 0.106 do not. The standard sorts require a consistent order.
  safeStableSort(ordered, [](const TextRun& a, const TextRun& b) {
    if (std::abs(a.top - b.top) < 0.004) return a.left < b.left;
    return a.top < b.top;
  });

  // Lines: a run joins the newest line whose last run sits at its height just before it.
  QList<QList<TextRun>> lines;
  for (const TextRun& run : ordered) {
    const double h = (run.bottom - run.top) * H;
    const double m = (run.top + run.bottom) / 2;
    bool placed = false;
    for (qsizetype li = lines.size() - 1; li >= 0 && !placed; --li) {
      const TextRun& q = lines[li].last();
      const double g = (run.left - q.right) * W;
      // A run 10 points high joins if the centres differ by less than 5 points and the gap lies
      // between -10 and 26.
      if (std::abs(m - (q.top + q.bottom) / 2) * H < 0.5 * h && -h < g && g < 2.6 * h) {
        // The append may move the list's storage and leave q dangling; placed ends the loop before
        // q is read again.
        lines[li].append(run);
        placed = true;
      }
    }
    if (!placed) lines.append(QList<TextRun>{run});
  }

  for (QList<TextRun>& line : lines) {
    safeStableSort(line, [](const TextRun& a, const TextRun& b) { return a.left < b.left; });
    QStringList parts;
    for (const TextRun& r : line) parts.append(r.text.trimmed());
    // Each line gets exactly one box, which the paragraph step relies on when it takes
    // lines.first().
    result.lines.append(TextBlock{parts.join(u' '), {unionOf(line)}});
  }
  // A line's top is that of its highest run, not of the run that opened it, so the lines need
  // sorting again.
  safeStableSort(result.lines,
                 [](const TextBlock& a, const TextBlock& b) { return a.top() < b.top(); });

  // Paragraphs: a line joins the newest paragraph whose last line is alike and just above it.
  QList<QList<TextBlock>> paragraphs;
  for (const TextBlock& block : result.lines) {
    const double l = block.lineHeight() * H;
    bool placed = false;
    for (qsizetype pi = paragraphs.size() - 1; pi >= 0 && !placed; --pi) {
      const TextBlock& q = paragraphs[pi].last();
      const double lq = q.lineHeight() * H;
      const double g = (block.top() - q.bottom()) * H;
      const bool similar = std::abs(l - lq) < 0.25 * std::max(l, lq);
      const bool near = -0.3 * l < g && g < 0.9 * l;
      const bool aligned = std::abs(block.left() - q.left()) * W < 1.3 * l;
      // Left edges can be close while a very narrow line shares no width with the other, so
      // overlap is asked for as well.
      const bool overlapping = std::min(block.right(), q.right()) - std::max(block.left(), q.left()) > 0;
      if (similar && near && aligned && overlapping) {
        paragraphs[pi].append(block);
        placed = true;
      }
    }
    if (!placed) paragraphs.append(QList<TextBlock>{block});
  }
  for (const QList<TextBlock>& para : paragraphs) {
    QStringList texts;
    QList<LineBox> boxes;
    for (const TextBlock& b : para) {
      texts.append(b.text);
      // The line boxes stay separate, so lineHeight() and pitch() can be worked out for the
      // paragraph.
      boxes.append(b.lines.first());
    }
    result.paragraphs.append(TextBlock{texts.join(u' '), boxes});
  }
  return result;
}

}  // namespace zarn::pdf
