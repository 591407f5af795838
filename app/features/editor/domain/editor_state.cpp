/*
 * Holds the editor's overlays page by page and changes them through taps, drags, text edits, undo
 * and redo. Pointer positions come in the units of the given view size; norm() turns them into
 * page fractions from 0 to 1, while hit tests stay in view units. A drag runs through onPanStart,
 * onPanUpdate and onPanEnd, which share drawingId, dragAnchor, moving and resizing. Gestures call
 * snapshot() before they change a list, so undo returns to the state before them. Replacing page
 * text adds a group of covering patches plus one text overlay, tracked by the edit session.
 */
#include "features/editor/domain/editor_state.h"

#include <QHash>
#include <QLineF>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace zarn::editor {
namespace {

// Static, so that itemsOf can return a reference for a page without a list.
const QList<PageOverlay>& emptyList() {
  static const QList<PageOverlay> none;
  return none;
}

// The right and bottom edges are outside, so a point on the border of two touching rectangles
// belongs to one of them.
bool holds(const QRectF& r, QPointF p) {
  return r.left() <= p.x() && p.x() < r.right() && r.top() <= p.y() && p.y() < r.bottom();
}

QRectF grown(const QRectF& r, double by) { return r.adjusted(-by, -by, by, by); }

// Kinds listed here can be moved but not resized by a corner. A new kind gets handles unless it is
// added to the list.
bool hasHandles(OverlayKind kind) {
  switch (kind) {
    case OverlayKind::text:
    case OverlayKind::ink:
    case OverlayKind::line:
    case OverlayKind::arrow:
    case OverlayKind::stamp:
    case OverlayKind::note:
      return false;
    default:
      return true;
  }
}

// Tools that draw by dragging. For the others the result is empty, and a pan with them starts no
// drawing.
std::optional<OverlayKind> drawnKind(EditorTool tool) {
  switch (tool) {
    case EditorTool::highlight: return OverlayKind::highlight;
    case EditorTool::rect: return OverlayKind::rect;
    case EditorTool::ellipse: return OverlayKind::ellipse;
    case EditorTool::redact: return OverlayKind::redact;
    case EditorTool::underline: return OverlayKind::underline;
    case EditorTool::strikeout: return OverlayKind::strikeout;
    case EditorTool::ink: return OverlayKind::ink;
    case EditorTool::line: return OverlayKind::line;
    case EditorTool::arrow: return OverlayKind::arrow;
    default: return std::nullopt;
  }
}

double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

}  // namespace

// Images are compared by cache key, which is quick but strict: copies sharing their pixels match,
// while the same picture decoded twice does not.
bool sameOverlay(const PageOverlay& a, const PageOverlay& b) {
  return a.id == b.id && a.kind == b.kind && a.rect == b.rect && a.points == b.points &&
         a.text == b.text && a.fontSize == b.fontSize && a.color == b.color &&
         a.strokeWidth == b.strokeWidth && a.filled == b.filled &&
         a.image.cacheKey() == b.image.cacheKey() && a.imageBytes == b.imageBytes &&
         a.bold == b.bold && a.fontFamily == b.fontFamily && a.boxWidth == b.boxWidth &&
         a.lineHeight == b.lineHeight && a.groupId == b.groupId;
}

// Order counts: the same overlays in another order are not the same.
bool sameOverlays(const QList<PageOverlay>& a, const QList<PageOverlay>& b) {
  if (a.size() != b.size()) return false;
  for (qsizetype i = 0; i < a.size(); ++i)
    if (!sameOverlay(a[i], b[i])) return false;
  return true;
}

// Creates the page's list on first use and notes the page in pageOrder_. Even a hit test does
// this, so a page listed there may have no overlays.
QList<PageOverlay>& EditorState::items() {
  if (!overlays_.contains(page)) {
    overlays_.insert(page, {});
    pageOrder_.append(page);
  }
  return overlays_[page];
}

const QList<PageOverlay>& EditorState::itemsOf(int number) const {
  auto it = overlays_.constFind(number);
  return it == overlays_.constEnd() ? emptyList() : *it;
}

// Pages come in the order they were first touched, not by number; those whose list is empty are
// left out.
QList<int> EditorState::editedPages() const {
  QList<int> pages;
  for (int p : pageOrder_)
    if (!overlays_.value(p).isEmpty()) pages.append(p);
  return pages;
}

bool EditorState::anyOverlay() const {
  for (const auto& list : overlays_)
    if (!list.isEmpty()) return true;
  return false;
}

// Searches the current page only. The pointer goes into the live list, so find the overlay again
// after a snapshot or any change to the list.
PageOverlay* EditorState::find(qint64 id) {
  for (PageOverlay& o : items())
    if (o.id == id) return &o;
  return nullptr;
}

PageOverlay* EditorState::selected() { return selectedId ? find(*selectedId) : nullptr; }

// Page numbers start at 1 and the list at 0. A page without a known size counts as 595 x 842.
QSizeF EditorState::pageSizePoints() const {
  if (page >= 1 && page <= pageSizes.size()) return pageSizes[page - 1];
  return QSizeF(595, 842);
}

// Points outside the page land on its edge: (150, 900) in a 600 x 800 view gives (0.25, 1). A side
// that is not positive is divided by 1 instead, which avoids dividing by zero.
QPointF EditorState::norm(QPointF position, QSizeF size) {
  const double w = size.width() > 0 ? size.width() : 1;
  const double h = size.height() > 0 ? size.height() : 1;
  return QPointF(clamp01(position.x() / w), clamp01(position.y() / h));
}

// Goes from the end of the list, so the overlay added last wins where several overlap. The margin
// of 8 is in view units and makes thin shapes easier to hit.
const PageOverlay* EditorState::hit(QPointF position, QSizeF size) {
  const QList<PageOverlay>& list = items();
  for (qsizetype i = list.size() - 1; i >= 0; --i) {
    if (holds(grown(overlayBounds(list[i], size), 8), position)) return &list[i];
  }
  return nullptr;
}

// Squares of 30 units centred on the corners. Their order is a contract with onPanUpdate: 0 top
// left, 1 top right, 2 bottom left, 3 bottom right.
QList<QRectF> EditorState::handleRects(const PageOverlay& o, QSizeF size) {
  if (!hasHandles(o.kind)) return {};
  const QRectF b = overlayBounds(o, size);
  QList<QRectF> rects;
  for (QPointF corner : {b.topLeft(), b.topRight(), b.bottomLeft(), b.bottomRight()})
    rects.append(QRectF(corner - QPointF(15, 15), QSizeF(30, 30)));
  return rects;
}

// The result tells whether the tap was used. Selecting on an empty spot clears the selection and
// still counts.
bool EditorState::onTapUp(QPointF position, QSizeF size) {
  switch (tool) {
    case EditorTool::select: {
      const PageOverlay* found = hit(position, size);
      selectedId = found ? std::optional<qint64>(found->id) : std::nullopt;
      return true;
    }
    case EditorTool::eraser: {
      const PageOverlay* found = hit(position, size);
      if (!found) return false;
      // Copied first, because found points into the list that is about to change.
      const qint64 id = found->id;
      snapshot();
      QList<PageOverlay>& list = items();
      list.removeIf([id](const PageOverlay& o) { return o.id == id; });
      if (selectedId == id) selectedId.reset();
      // A session whose text or patch was erased can no longer be finished as a whole, so it ends
      // here.
      if (edit && (edit->overlayId == id || edit->patchIds.contains(id))) edit.reset();
      dirty = true;
      return true;
    }
    case EditorTool::editText:
      return editTextTap(position, size);
    default:
      return false;
  }
}

// Begins a resize or move of the selected overlay and reports whether it did. While existing text
// is being edited, only the session's own overlay can be dragged.
bool EditorState::startManipulating(QPointF position, QSizeF size) {
  PageOverlay* o = selected();
  if (!o || tool == EditorTool::ink || tool == EditorTool::eraser) return false;
  if (tool == EditorTool::editText && (!edit || edit->overlayId != o->id)) return false;
  // Handles are tested before the body because they overlap it; otherwise a press on the inner
  // part of a corner would move the overlay.
  const QList<QRectF> handles = handleRects(*o, size);
  for (int i = 0; i < handles.size(); ++i) {
    if (holds(handles[i], position)) {
      snapshot();
      resizing = true;
      handle = i;
      dragAnchor = norm(position, size);
      return true;
    }
  }
  if (holds(grown(overlayBounds(*o, size), 6), position)) {
    snapshot();
    moving = true;
    dragAnchor = norm(position, size);
    return true;
  }
  return false;
}

// The selected overlay has the first claim on the drag, even when a drawing tool is active.
// Otherwise the select tool picks up what lies under the pointer and moves it in the same gesture,
// and a drawing tool starts a new overlay.
bool EditorState::onPanStart(QPointF position, QSizeF size) {
  if (startManipulating(position, size)) return true;
  const QPointF p = norm(position, size);
  if (tool == EditorTool::select) {
    const PageOverlay* found = hit(position, size);
    if (!found) return false;
    selectedId = found->id;
    snapshot();
    moving = true;
    dragAnchor = p;
    return true;
  }
  const std::optional<OverlayKind> kind = drawnKind(tool);
  if (!kind) return false;
  // Taken before the new overlay is added, so one undo removes the whole drawing.
  snapshot();
  PageOverlay drawing(*kind);
  drawing.color = color;
  drawing.strokeWidth = strokeWidth;
  if (*kind == OverlayKind::ink) {
    drawing.points = {p};
  } else if (*kind == OverlayKind::line || *kind == OverlayKind::arrow) {
    // Both ends start at the press; onPanUpdate moves the second one.
    drawing.points = {p, p};
    dragAnchor = p;
  } else {
    drawing.rect = EdgeRect{p.x(), p.y(), p.x(), p.y()};
    dragAnchor = p;
  }
  drawingId = drawing.id;
  items().append(drawing);
  return true;
}

// A drawing in progress comes first, then the resize or move of the selected overlay.
bool EditorState::onPanUpdate(QPointF position, QSizeF size) {
  const QPointF p = norm(position, size);
  if (drawingId) {
    PageOverlay* d = find(*drawingId);
    if (!d) return false;
    if (d->kind == OverlayKind::ink) {
      d->points.append(p);
    } else if (d->kind == OverlayKind::line || d->kind == OverlayKind::arrow) {
      if (d->points.size() >= 2) d->points[1] = p;
    } else if (dragAnchor) {
      // Spans from the fixed starting point, so the drag may go in any direction. Unlike a move or
      // resize, drawing leaves dragAnchor where it was.
      d->rect = EdgeRect::spanning(*dragAnchor, p);
    }
    return true;
  }
  PageOverlay* o = selected();
  if (!o || !dragAnchor) return false;
  // The step since the last update, not since the press, because dragAnchor follows the pointer at
  // the end.
  const QPointF d = p - *dragAnchor;
  if (resizing) {
    EdgeRect r = o->rect;
    const bool rightEdge = handle == 1 || handle == 3;
    const bool bottomEdge = handle == 2 || handle == 3;
    if (o->kind == OverlayKind::image) {
      const double oldW = r.width();
      const double oldH = r.height();
      // Only the horizontal movement sets an image's size; the height follows in proportion. At
      // 0.4 x 0.2, pulling a right handle by 0.1 gives 0.5 x 0.25. On the left the sign turns, as
      // moving left makes the image wider.
      const double newW = std::clamp(oldW + (rightEdge ? d.x() : -d.x()), 0.04, 1.0);
      const double newH = oldW > 0 ? newW * oldH / oldW : oldH;
      if (rightEdge) r.right = r.left + newW;
      else r.left = r.right - newW;
      if (bottomEdge) r.bottom = r.top + newH;
      else r.top = r.bottom - newH;
    } else {
      // The opposite edge stays put and the dragged one stops 0.01 short of it, so the rectangle
      // cannot turn inside out: with left at 0.5, the right edge stops at 0.51.
      if (rightEdge) r.right = std::max(r.left + 0.01, r.right + d.x());
      else r.left = std::min(r.right - 0.01, r.left + d.x());
      if (bottomEdge) r.bottom = std::max(r.top + 0.01, r.bottom + d.y());
      else r.top = std::min(r.bottom - 0.01, r.top + d.y());
    }
    o->rect = EdgeRect{clamp01(r.left), clamp01(r.top), clamp01(r.right), clamp01(r.bottom)};
  } else if (moving) {
    o->translate(d);
  } else {
    return false;
  }
  dragAnchor = p;
  return true;
}

// Ends the gesture and clears its shared state in every case. Returns whether there was a drawing,
// move or resize to finish.
bool EditorState::onPanEnd() {
  bool changed = false;
  if (drawingId) {
    const qint64 id = *drawingId;
    if (PageOverlay* d = find(id)) {
      // Drawings too small to be meant are dropped: a single ink point, a line shorter than 0.01,
      // or a shape below 0.004 in both width and height. A wide but flat shape stays.
      bool keep = false;
      if (d->kind == OverlayKind::ink) {
        keep = d->points.size() > 1;
      } else if (d->kind == OverlayKind::line || d->kind == OverlayKind::arrow) {
        keep = d->points.size() >= 2 && QLineF(d->points.first(), d->points.last()).length() >= 0.01;
      } else {
        keep = d->rect.width() >= 0.004 || d->rect.height() >= 0.004;
      }
      if (keep) {
        dirty = true;
        // A finished shape is selected for adjusting at once; an ink stroke is not, so the next
        // stroke can follow.
        if (tool != EditorTool::ink) selectedId = id;
      } else {
        items().removeIf([id](const PageOverlay& o) { return o.id == id; });
      }
      changed = true;
    }
  } else if (moving || resizing) {
    dirty = true;
    changed = true;
  }
  drawingId.reset();
  dragAnchor.reset();
  moving = false;
  resizing = false;
  return changed;
}

// Saves the current page's list as an undo step. History is kept per page, the oldest steps go
// beyond kMaxUndoSteps, and a new change makes the redo steps invalid. The saved list shares its
// data with the live one until either is modified, so a step costs little at first.
void EditorState::snapshot() {
  QList<QList<PageOverlay>>& steps = undo_[page];
  steps.append(items());
  while (steps.size() > kMaxUndoSteps) steps.removeFirst();
  redo_[page].clear();
}

// Swaps the live list with the newest step and keeps the present one for redo. The selection is
// cleared, and an edit session ends if its overlay is not in the restored list.
bool EditorState::undoAction() {
  QList<QList<PageOverlay>>& steps = undo_[page];
  if (steps.isEmpty()) return false;
  redo_[page].append(items());
  items() = steps.takeLast();
  selectedId.reset();
  if (edit && !find(edit->overlayId)) edit.reset();
  dirty = anyOverlay();
  return true;
}

bool EditorState::redoAction() {
  QList<QList<PageOverlay>>& steps = redo_[page];
  if (steps.isEmpty()) return false;
  undo_[page].append(items());
  items() = steps.takeLast();
  selectedId.reset();
  if (edit && !find(edit->overlayId)) edit.reset();
  dirty = true;
  return true;
}

void EditorState::dropLastSnapshot() {
  QList<QList<PageOverlay>>& steps = undo_[page];
  if (!steps.isEmpty()) steps.removeLast();
}

bool EditorState::deleteSelected() {
  PageOverlay* o = selected();
  if (!o) return false;
  snapshot();
  // Found again because the snapshot now shares the list's data: the next writable access
  // separates the live list, and the old pointer would then point into the saved copy.
  o = selected();
  const qint64 id = o->id;
  const std::optional<int> group = o->groupId;
  QList<PageOverlay>& list = items();
  if (group) {
    // Text that replaces page text goes together with its patches; left alone, they would keep
    // covering the original.
    list.removeIf([group](const PageOverlay& x) { return x.groupId == group; });
    if (edit && edit->overlayId == id) edit.reset();
    if (edit && !find(edit->overlayId)) edit.reset();
  } else {
    list.removeIf([id](const PageOverlay& x) { return x.id == id; });
  }
  selectedId.reset();
  dirty = anyOverlay();
  return true;
}

// The tool switches to select, so the new overlay can be moved at once.
void EditorState::place(PageOverlay overlay) {
  snapshot();
  selectedId = overlay.id;
  items().append(std::move(overlay));
  tool = EditorTool::select;
  dirty = true;
}

void EditorState::selectTool(EditorTool next) {
  tool = next;
  selectedId.reset();
  // Swaps only the two default colours: entering highlight turns the default into yellow, leaving
  // it turns yellow back. Another colour chosen by the user is kept.
  if (next == EditorTool::highlight && color == kDefaultColor) color = kHighlightYellow;
  else if (next != EditorTool::highlight && color == kHighlightYellow) color = kDefaultColor;
}

double EditorState::clampZoom(double z) {
  // std::clamp would let NaN through, so values that are not finite become the smallest zoom.
  if (!std::isfinite(z)) return kMinZoom;
  return std::clamp(z, kMinZoom, kMaxZoom);
}

bool EditorState::goToPage(int number) {
  // Page 1 stays valid while the page count is still 0. Going to the page already shown reports
  // false.
  if (number < 1 || number > std::max(1, pageCount) || number == page) return false;
  page = number;
  selectedId.reset();
  items();
  return true;
}

// --- Editing existing text

const QList<pdf::TextBlock>& EditorState::currentBlocks() const {
  static const QList<pdf::TextBlock> none;
  auto it = blocks.constFind(page);
  if (it == blocks.constEnd()) return none;
  // 0 means runs and 2 paragraphs; any other level means lines.
  switch (blockLevel) {
    case 0: return it->runs;
    case 2: return it->paragraphs;
    default: return it->lines;
  }
}

// Replacement text made earlier is tried before the page's own text, so a second tap reopens it
// instead of covering it again. A tap on neither closes the open session, and the result says
// whether there was one.
bool EditorState::editTextTap(QPointF position, QSizeF size) {
  const QList<PageOverlay>& list = items();
  for (qsizetype i = list.size() - 1; i >= 0; --i) {
    const PageOverlay& o = list[i];
    if (o.kind == OverlayKind::text && o.groupId && holds(grown(overlayBounds(o, size), 4), position)) {
      reopenEdit(o.id);
      return true;
    }
  }
  const QPointF p = norm(position, size);
  const QList<pdf::TextBlock>& blocksHere = currentBlocks();
  for (qsizetype i = blocksHere.size() - 1; i >= 0; --i) {
    const pdf::TextBlock& b = blocksHere[i];
    const double g = 0.004;
    if (b.left() - g <= p.x() && p.x() < b.right() + g && b.top() - g <= p.y() && p.y() < b.bottom() + g) {
      beginEdit(b);
      return true;
    }
  }
  return finishEdit();
}

// Makes one filled patch per line, slightly larger than the line so that no edge of the old
// letters shows, then the text. The text must stay last: it lies after its patches, and beginEdit
// takes it with last().
QList<PageOverlay> overlaysForTextEdit(const pdf::TextBlock& block, SampledColors colours, int group) {
  QList<PageOverlay> made;
  for (const pdf::LineBox& line : block.lines) {
    PageOverlay patch(OverlayKind::rect);
    patch.rect = EdgeRect{line.left - 0.0015, line.top - 0.0015, line.right + 0.0015, line.bottom + 0.0015};
    patch.filled = true;
    patch.color = colours.background;
    patch.strokeWidth = 0.001;
    patch.groupId = group;
    made.append(patch);
  }
  PageOverlay text(OverlayKind::text);
  // A line height of 0.0236 gives a size of 0.02; the limits keep odd measurements usable.
  const double size = std::clamp(block.lineHeight() / 1.18, 0.006, 0.12);
  text.rect = EdgeRect{block.left(), block.top(), block.left(), block.top()};
  text.text = block.text.trimmed();
  text.fontSize = size;
  text.color = colours.text;
  text.groupId = group;
  // Only a block of several lines gets a wrapping width and line spacing. With size 0.02 and a
  // pitch of 0.028 the spacing is 1.4.
  if (block.lines.size() > 1) {
    text.boxWidth = block.width() + 0.004;
    text.lineHeight = std::clamp(block.pitch() / size, 1.0, 2.2);
  }
  made.append(text);
  return made;
}

void EditorState::beginEdit(const pdf::TextBlock& block) {
  // Must come before the snapshot: finishing an untouched edit removes its overlays and the newest
  // undo step, which would otherwise be the one made below.
  finishEdit();
  const auto render = renders.constFind(page);
  const SampledColors colours = sampleColors(render == renders.constEnd() ? nullptr : &*render,
                                             EdgeRect{block.left(), block.top(), block.right(), block.bottom()});
  const int group = nextGroupId++;
  snapshot();
  const QList<PageOverlay> made = overlaysForTextEdit(block, colours, group);
  EditSession session;
  for (const PageOverlay& o : made) {
    items().append(o);
    if (o.kind == OverlayKind::rect) session.patchIds.append(o.id);
  }
  const PageOverlay& text = made.last();
  session.overlayId = text.id;
  // The starting values are kept so that editIsUnchanged can tell whether the user altered
  // anything.
  session.startText = text.text;
  session.startFontSize = text.fontSize;
  session.startColor = text.color;
  session.startLeft = block.left();
  session.startTop = block.top();
  session.reopened = false;
  edit = session;
  selectedId = text.id;
  dirty = true;
}

// Continues an earlier edit without a snapshot, as nothing changes yet. The patches are found
// again through the shared group number.
void EditorState::reopenEdit(qint64 overlayId) {
  finishEdit();
  // Looked up only now, since finishEdit may have removed this very overlay.
  PageOverlay* o = find(overlayId);
  if (!o) return;
  EditSession session;
  session.overlayId = o->id;
  for (const PageOverlay& x : items())
    if (x.kind == OverlayKind::rect && x.groupId == o->groupId) session.patchIds.append(x.id);
  session.startText = o->text;
  session.startFontSize = o->fontSize;
  session.startColor = o->color;
  session.startLeft = o->rect.left;
  session.startTop = o->rect.top;
  session.reopened = true;
  edit = session;
  selectedId = o->id;
}

PageOverlay* EditorState::editOverlay() { return edit ? find(edit->overlayId) : nullptr; }

// A reopened edit never counts as unchanged, because finishEdit would then delete a replacement
// made earlier. Sizes and positions are compared with a small tolerance, text without its outer
// spaces.
bool EditorState::editIsUnchanged() const {
  if (!edit || edit->reopened) return false;
  const QList<PageOverlay>& list = itemsOf(page);
  const PageOverlay* o = nullptr;
  for (const PageOverlay& x : list)
    if (x.id == edit->overlayId) o = &x;
  if (!o) return false;
  return o->text.trimmed() == edit->startText.trimmed() &&
         std::abs(o->fontSize - edit->startFontSize) < 1e-9 && o->color == edit->startColor &&
         !o->bold && !o->fontFamily && std::abs(o->rect.left - edit->startLeft) < 1e-9 &&
         std::abs(o->rect.top - edit->startTop) < 1e-9;
}

// Closes the session and returns false when there is none. An edit that altered nothing is taken
// out along with the newest undo step, so merely tapping on text leaves no patches behind.
bool EditorState::finishEdit() {
  if (!edit) return false;
  if (editIsUnchanged()) {
    QList<qint64> ids = edit->patchIds;
    ids.append(edit->overlayId);
    items().removeIf([&ids](const PageOverlay& o) { return ids.contains(o.id); });
    dropLastSnapshot();
    selectedId.reset();
    if (!anyOverlay()) dirty = false;
  }
  edit.reset();
  return true;
}

bool EditorState::restoreOriginal() {
  if (!edit) return false;
  QList<qint64> ids = edit->patchIds;
  ids.append(edit->overlayId);
  items().removeIf([&ids](const PageOverlay& o) { return ids.contains(o.id); });
  edit.reset();
  selectedId.reset();
  dirty = true;
  return true;
}

// Takes the darkest pixel inside the rectangle as the text colour and the commonest colour just
// around it as the background. Without a render, or with too few bytes for its size, the defaults
// are returned.
SampledColors sampleColors(const pdf::RenderedPage* page, const EdgeRect& rect) {
  SampledColors out;
  if (!page || page->width <= 0 || page->height <= 0 ||
      page->bgra.size() < qsizetype(page->width) * page->height * 4)
    return out;
  const int w = page->width;
  const int h = page->height;
  auto px = [&](int x, int y) {
    const uchar* p = reinterpret_cast<const uchar*>(page->bgra.constData()) + (qsizetype(y) * w + x) * 4;
    return std::array<int, 3>{p[2], p[1], p[0]};  // r, g, b
  };
  const int x0 = std::clamp(int(std::lround(rect.left * w)), 0, w - 1);
  const int x1 = std::clamp(int(std::lround(rect.right * w)), 0, w - 1);
  const int y0 = std::clamp(int(std::lround(rect.top * h)), 0, h - 1);
  const int y1 = std::clamp(int(std::lround(rect.bottom * h)), 0, h - 1);

  // Above any possible brightness (at most 255), so the first pixel is always taken.
  double lowest = 1e9;
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      const auto c = px(x, y);
      const double luma = 0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2];
      if (luma < lowest) {
        lowest = luma;
        out.text = 0xFF000000u | (quint32(c[0]) << 16) | (quint32(c[1]) << 8) | quint32(c[2]);
      }
    }
  }

  QList<int> order;  // buckets in the order first counted
  QHash<int, int> counts;
  auto count = [&](int x, int y) {
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    const auto c = px(x, y);
    // Groups similar shades, eight levels per channel to a bucket, so slight noise does not split
    // the background into many colours.
    const int bucket = ((c[0] / 8) << 10) | ((c[1] / 8) << 5) | (c[2] / 8);
    if (!counts.contains(bucket)) order.append(bucket);
    counts[bucket] += 1;
  };
  // Walks a frame two pixels outside the rectangle, away from the letters; count() skips points
  // off the page.
  for (int x = x0 - 2; x <= x1 + 2; ++x) {
    count(x, y0 - 2);
    count(x, y1 + 2);
  }
  for (int y = y0 - 2; y <= y1 + 2; ++y) {
    count(x0 - 2, y);
    count(x1 + 2, y);
  }
  if (order.isEmpty()) return out;
  int best = order.first();
  // On a tie the bucket counted first wins, which keeps the result independent of the hash order.
  for (int bucket : order)
    if (counts[bucket] > counts[best]) best = bucket;
  // The middle of the bucket stands for it: 200 falls into bucket 25 and comes back as 204.
  const quint32 r = ((best >> 10) & 31) * 8 + 4;
  const quint32 g = ((best >> 5) & 31) * 8 + 4;
  const quint32 b = (best & 31) * 8 + 4;
  out.background = 0xFF000000u | (r << 16) | (g << 8) | b;
  return out;
}

// "Report.PDF" becomes "Report_editado.pdf"; a name without the ending just gets the suffix.
QString editedFileName(const QString& displayName) {
  QString base = displayName;
  if (base.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) base.chop(4);
  return base + QStringLiteral("_editado.pdf");
}

EdgeRect placedImageRect(QSizeF pixels, QPointF p, double w, QSizeF pagePoints) {
  const double iw = std::max(1.0, pixels.width());
  const double ih = std::max(1.0, pixels.height());
  // Width and height are fractions of different page sides, hence the page's own ratio: a 200 x
  // 100 picture at w = 0.4 on a 600 x 800 page gets 0.5 * 0.4 * 0.75 = 0.15.
  const double h = (ih / iw) * w * (pagePoints.width() / std::max(1e-9, pagePoints.height()));
  // Centred on the point, then shifted to stay on the page. A picture larger than the page starts
  // at 0.
  const double left = std::clamp(p.x() - w / 2, 0.0, std::max(0.0, 1 - w));
  const double top = std::clamp(p.y() - h / 2, 0.0, std::max(0.0, 1 - h));
  return EdgeRect{left, top, left + w, top + h};
}

EdgeRect resizedImageRect(const EdgeRect& rect, double v) {
  const double r = rect.width() > 0 ? rect.height() / rect.width() : 1;
  // The widest size whose height still fits: at twice as high as wide, 0.5. The minimum of 0.04
  // wins over it for very tall pictures, which also keeps the clamp's limits in order.
  const double largest = std::min(1.0, 1 / std::max(r, 0.0001));
  const double width = std::clamp(v, 0.04, std::max(0.04, largest));
  const double height = r * width;
  const double cx = (rect.left + rect.right) / 2;
  const double cy = (rect.top + rect.bottom) / 2;
  const double left = std::clamp(cx - width / 2, 0.0, std::max(0.0, 1 - width));
  const double top = std::clamp(cy - height / 2, 0.0, std::max(0.0, 1 - height));
  return EdgeRect{left, top, left + width, top + height};
}

}  // namespace zarn::editor
