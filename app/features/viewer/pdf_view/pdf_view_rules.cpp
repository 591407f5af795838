/*
 * Answers questions for a PDF view from plain data: what the file's bytes say about permissions,
 * where a caret or a selection falls among character boxes, how large a page is rendered and which
 * rendered pages stay in memory. The permission code searches the bytes backwards for keys and
 * object headers, because a later definition replaces an earlier one. The geometry functions keep
 * no state. The image cache keeps a running byte total and a use counter, and ends in trim() when
 * an image comes in or its limits change.
 */
#include "features/viewer/pdf_view/pdf_view_rules.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace zarn {

namespace {

bool isPdfWhite(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0'; }
bool isPdfDelimiter(char c) {
  return isPdfWhite(c) || c == '/' || c == '<' || c == '>' || c == '[' || c == ']' || c == '(' ||
         c == ')' || c == '{' || c == '}' || c == '%';
}
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// May return s.size(), so a caller must check the position before it indexes the bytes there.
qsizetype skipWhite(const QByteArray& s, qsizetype i) {
  while (i < s.size() && isPdfWhite(s[i])) ++i;
  return i;
}

// The unsigned integer at i (none when there is no digit); i moves past it.
std::optional<qint64> readUnsigned(const QByteArray& s, qsizetype& i) {
  const qsizetype start = i;
  // At most 12 digits are read, which keeps the value far below the 64-bit limit; further digits
  // stay unread at i.
  qint64 value = 0;
  while (i < s.size() && isDigit(s[i]) && i - start < 12) value = value * 10 + (s[i++] - '0');
  if (i == start) return std::nullopt;
  return value;
}

// The dictionary text that starts with "<<" at i, up to its matching ">>".
QByteArray dictionaryAt(const QByteArray& s, qsizetype i) {
  if (s.mid(i, 2) != "<<") return {};
  int depth = 0;
  for (qsizetype j = i; j + 1 < s.size(); ++j) {
    if (s[j] == '(') {  // skip a literal string with its escapes and nested brackets
      int parens = 1;
      for (++j; j < s.size() && parens > 0; ++j) {
        // An escaped character is passed over, so in "(a\)b)" only the last bracket closes the
        // string.
        if (s[j] == '\\') ++j;
        else if (s[j] == '(') ++parens;
        else if (s[j] == ')') --parens;
      }
      // The inner loop ends one past the closing bracket; stepping back makes up for the outer
      // loop's own ++j.
      --j;
      continue;
    }
    if (s[j] == '<' && s[j + 1] == '<') {
      ++depth;
      ++j;
    } else if (s[j] == '>' && s[j + 1] == '>') {
      // In "<</A<</B 1>>>>" the depth runs 1, 2, 1, 0. Each pair is consumed whole, so four
      // closing brackets count as two ends, not three.
      if (--depth == 0) return s.mid(i, j + 2 - i);
      ++j;
    }
  }
  return {};
}

// Position of the last "/Name" key followed by a delimiter at or before `from`.
qsizetype lastKey(const QByteArray& s, const QByteArray& key, qsizetype from = -1) {
  qsizetype at = s.lastIndexOf(key, from);
  while (at >= 0) {
    const qsizetype after = at + key.size();
    // A search for "/P" must not stop at "/Perms": the byte after the key has to end the name.
    if (after >= s.size() || isPdfDelimiter(s[after])) return at;
    // Going on from at - 1 would pass -1, which means the end of the array, and the search would
    // start over without end.
    if (at == 0) break;
    at = s.lastIndexOf(key, at - 1);
  }
  return -1;
}

// The dictionary of object "num gen obj", the last definition in the file.
QByteArray objectDictionary(const QByteArray& s, qint64 num, qint64 gen) {
  const QByteArray head = QByteArray::number(num) + ' ' + QByteArray::number(gen);
  qsizetype at = s.lastIndexOf(head);
  while (at >= 0) {
    // A digit before the match means a longer number: "2 0 obj" is also found inside "12 0 obj".
    const bool startsClean = at == 0 || !isDigit(s[at - 1]);
    qsizetype i = skipWhite(s, at + head.size());
    if (startsClean && i > at + head.size() && s.mid(i, 3) == "obj") {
      i = skipWhite(s, i + 3);
      return dictionaryAt(s, i);
    }
    if (at == 0) break;
    at = s.lastIndexOf(head, at - 1);
  }
  return {};
}

}  // namespace

std::optional<qint32> pdfPermissionFlags(const QByteArray& pdf) {
  const qsizetype key = lastKey(pdf, "/Encrypt");
  if (key < 0) return std::nullopt;
  qsizetype i = skipWhite(pdf, key + 8);
  QByteArray dict;
  // The value is either the dictionary itself or a reference such as "12 0 R", which is looked up
  // by its two numbers.
  if (pdf.mid(i, 2) == "<<") {
    dict = dictionaryAt(pdf, i);
  } else {
    const auto num = readUnsigned(pdf, i);
    i = skipWhite(pdf, i);
    const auto gen = readUnsigned(pdf, i);
    i = skipWhite(pdf, i);
    if (!num || !gen || i >= pdf.size() || pdf[i] != 'R') return std::nullopt;
    dict = objectDictionary(pdf, *num, *gen);
  }
  if (dict.isEmpty()) return std::nullopt;
  const qsizetype p = lastKey(dict, "/P");
  if (p < 0) return std::nullopt;
  qsizetype j = skipWhite(dict, p + 2);
  bool negative = false;
  if (j < dict.size() && (dict[j] == '-' || dict[j] == '+')) negative = dict[j++] == '-';
  const auto value = readUnsigned(dict, j);
  if (!value) return std::nullopt;
  // Written either as a signed 32-bit value or as its unsigned form.
  const qint64 v = negative ? -*value : *value;
  // -64 and 4294967232 have the same low 32 bits, 0xffffffc0, so both come out as -64.
  return static_cast<qint32>(static_cast<quint32>(v & 0xffffffffLL));
}

bool pdfAllowsCopy(const QByteArray& pdf) {
  const auto flags = pdfPermissionFlags(pdf);
  // With -44 (low byte 0xD4) the bit is set; with -64 (low byte 0xC0) it is not.
  return !flags || (*flags & 0x10) != 0;
}

int caretIndexAt(const QList<QRectF>& boxes, const QPointF& point) {
  int best = -1;
  double bestDistance = std::numeric_limits<double>::max();
  for (qsizetype i = 0; i < boxes.size(); ++i) {
    const QRectF& b = boxes[i];
    if (b.width() <= 0 || b.height() <= 0) continue;
    // Vertical distance weighs more, so a point between lines picks its own line.
    const double dx = point.x() < b.left() ? b.left() - point.x() : point.x() > b.right() ? point.x() - b.right() : 0;
    const double dy = point.y() < b.top() ? b.top() - point.y() : point.y() > b.bottom() ? point.y() - b.bottom() : 0;
    // A box 10 to the side on the point's own line costs 10 and beats one straight below at a
    // distance of 3, which costs 12. On a tie the earlier box stays.
    const double distance = dx + 4 * dy;
    if (distance < bestDistance) {
      bestDistance = distance;
      best = static_cast<int>(i);
    }
  }
  if (best < 0) return 0;
  return point.x() < boxes[best].center().x() ? best : best + 1;
}

QList<QRectF> selectionRects(const QList<QRectF>& boxes, int start, int end) {
  QList<QRectF> rects;
  start = std::max(start, 0);
  end = std::min<int>(end, static_cast<int>(boxes.size()));
  for (int i = start; i < end; ++i) {
    const QRectF& b = boxes[i];
    if (b.width() <= 0 || b.height() <= 0) continue;
    if (!rects.isEmpty()) {
      QRectF& last = rects.last();
      const double overlap = std::min(last.bottom(), b.bottom()) - std::max(last.top(), b.top());
      // Half of the lower box is enough, so a raised character of height 4 inside a line of height
      // 10 still joins it.
      const bool sameLine = overlap > 0.5 * std::min(last.height(), b.height());
      // A box that starts left of the rectangle or lies two heights away begins a new one: at
      // height 10 a gap of 19 joins and a gap of 20 does not.
      if (sameLine && b.left() >= last.left() - 0.5 && b.left() - last.right() < 2 * b.height()) {
        last = last.united(b);
        continue;
      }
    }
    rects.append(b);
  }
  return rects;
}

QSize renderPixelSize(const QSizeF& points, double zoom, double devicePixelRatio, qint64 maxPixels) {
  double w = points.width() * zoom * devicePixelRatio;
  double h = points.height() * zoom * devicePixelRatio;
  if (w * h > static_cast<double>(maxPixels) && w > 0 && h > 0) {
    // The root spreads the reduction over both sides: 2000 × 1000 with a limit of 500000 gives
    // 0.5, so 1000 × 500.
    const double f = std::sqrt(static_cast<double>(maxPixels) / (w * h));
    w *= f;
    h *= f;
  }
  return QSize(std::max(1, static_cast<int>(std::lround(w))), std::max(1, static_cast<int>(std::lround(h))));
}

void PageImageCache::setBudget(qint64 bytes) {
  budget_ = bytes;
  trim();
}

void PageImageCache::setPinned(const QSet<int>& pages) {
  pinned_ = pages;
  trim();
}

void PageImageCache::insert(int page, const QImage& image) {
  remove(page);
  if (image.isNull()) return;
  Entry entry;
  entry.image = image;
  entry.bytes = image.sizeInBytes();
  entry.lastUse = ++clock_;
  entries_.insert(page, entry);
  bytes_ += entry.bytes;
  // The new image has the highest lastUse, so among unpinned pages it is the last to be dropped.
  trim();
}

QImage PageImageCache::image(int page) {
  auto it = entries_.find(page);
  if (it == entries_.end()) return {};
  it->lastUse = ++clock_;
  return it->image;
}

bool PageImageCache::hasSize(int page, const QSize& size) const {
  auto it = entries_.constFind(page);
  return it != entries_.constEnd() && it->image.size() == size;
}

void PageImageCache::remove(int page) {
  auto it = entries_.find(page);
  if (it == entries_.end()) return;
  bytes_ -= it->bytes;
  // The image is moved out and the entry erased before the callback runs, so a callback that asks
  // the cache sees it already updated.
  QImage image = std::move(it->image);
  entries_.erase(it);
  if (release_) release_(std::move(image));
}

void PageImageCache::clear() {
  QHash<int, Entry> entries = std::exchange(entries_, {});
  bytes_ = 0;
  if (release_) {
    for (Entry& entry : entries) release_(std::move(entry.image));
  }
}

void PageImageCache::trim() {
  while (bytes_ > budget_) {
    int victim = -1;
    quint64 oldest = std::numeric_limits<quint64>::max();
    for (auto it = entries_.cbegin(); it != entries_.cend(); ++it) {
      if (pinned_.contains(it.key())) continue;
      if (it->lastUse < oldest) {
        oldest = it->lastUse;
        victim = it.key();
      }
    }
    if (victim < 0) return;  // only pinned pages left
    remove(victim);
  }
}

std::optional<int> zoomKeyStep(int key, Qt::KeyboardModifiers modifiers) {
  // Shift is how most layouts type "+" and "_"; the keypad flag says where the key sits.
  const Qt::KeyboardModifiers rest = modifiers & ~(Qt::ShiftModifier | Qt::KeypadModifier);
  if (rest != Qt::ControlModifier) return std::nullopt;
  if (key == Qt::Key_Plus || key == Qt::Key_Equal) return 1;
  if (key == Qt::Key_Minus || key == Qt::Key_Underscore) return -1;
  return std::nullopt;
}

}  // namespace zarn
