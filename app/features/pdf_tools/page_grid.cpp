/*
 * Shows the pages of a PDF as a scrolling grid of cards and turns clicks and drags into calls to
 * the owner's callbacks; the slots change only when the owner passes new ones to setOptions.
 * Painting, hit tests and picture requests all work from the same metrics and scroll bar value, so
 * relayout must run after the width or the slot list changes. Pictures are cached by page number,
 * not by position, so a reordered card keeps its picture. They are rendered in batches, and each
 * finished batch asks for the next until the cards in view are served.
 */
#include "features/pdf_tools/page_grid.h"

#include "core/state/ui_future.h"
#include "core/theme/zarn_colors.h"
#include "core/widgets/material_icons.h"
#include "core/widgets/text_style.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QHelpEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <QToolTip>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace zarn {
namespace {

// Heights and widths inside a card. thumbnailBox and buttonBox both measure up from the card's
// bottom edge with these, so a change here moves the picture, the number and the buttons together.
constexpr double kCardPadding = 8;
constexpr double kButtonRow = 30;
constexpr double kNumberRow = 18;
constexpr double kNumberGap = 6;
constexpr double kButtonSize = 28;
constexpr int kEdgeScroll = 48;  // pixels at the top and bottom that scroll while dragging

MaterialIcon buttonIcon(PageGrid::CardButton button) {
  switch (button) {
    case PageGrid::CardButton::turnLeft: return materialIconNamed(QStringLiteral("rotate_left"));
    case PageGrid::CardButton::turnRight: return icons::rotate_right;
    case PageGrid::CardButton::remove: return materialIconNamed(QStringLiteral("delete_outline"));
  }
  // Reached only by a value outside the three cases; it yields a default icon.
  return {};
}

// The buttons to paint and hit-test. Where a button sits comes from its enum value in buttonBox,
// not from its place in this array.
constexpr PageGrid::CardButton kButtons[] = {PageGrid::CardButton::turnLeft, PageGrid::CardButton::turnRight,
                                            PageGrid::CardButton::remove};

}  // namespace

// The format that marks a drag as one of this grid's cards. Its payload is the dragged index as
// decimal text, for example "4"; drags without this format are ignored.
const char* const PageGrid::kSlotMime = "application/x-zarn-organize-slot";

// The starting order: page numbers count from 1 and nothing is turned. A count of 3 gives pages 1,
// 2, 3; zero or less gives an empty list, and the max keeps a negative count away from reserve.
QList<Slot> slotsForPages(int pageCount) {
  QList<Slot> list;
  list.reserve(std::max(0, pageCount));
  for (int page = 1; page <= pageCount; ++page) list.append(Slot{page, 0});
  return list;
}

// Adds k quarter turns, which may be negative, and brings the result into 0 to 3. The remainder of
// a negative number is negative in C++, hence the second step: 0 turned by -1 gives -1, then 3.
// The odd-turn tests in pageRect and paintCard rely on this range, because -1 % 2 is not 1.
Slot turnedSlot(Slot slot, int k) {
  slot.quarterTurns = ((slot.quarterTurns + k) % 4 + 4) % 4;
  return slot;
}

// One edit per slot in list order, so the order of the cards becomes the order of the edits and a
// page without a slot gets none.
QList<pdf::PageEdit> pageEditsFor(const QList<Slot>& pageSlots) {
  QList<pdf::PageEdit> edits;
  edits.reserve(pageSlots.size());
  for (const Slot& slot : pageSlots) edits.append(pdf::PageEdit{slot.page, slot.quarterTurns});
  return edits;
}

// Takes the smallest number of columns whose cells are no wider than kMaxCellWidth, then shares
// the width among them. A width of exactly n full cells with their gaps must give n columns; the
// small subtraction keeps a rounding error from lifting it to n + 1. Columns and cell width are at
// least 1, so later divisions hold even before the widget has a size.
GridMetrics gridMetrics(double width) {
  GridMetrics m;
  const double usable = std::max(1.0, width);
  m.columns = std::max(1, int(std::ceil((usable + GridMetrics::kSpacing) / (GridMetrics::kMaxCellWidth + GridMetrics::kSpacing) - 1e-9)));
  m.cellWidth = std::max(1.0, (usable - GridMetrics::kSpacing * (m.columns - 1)) / m.columns);
  m.cellHeight = m.cellWidth / GridMetrics::kAspect;
  return m;
}

// Pixels to render for a page so that it fills its box in either direction. A page of 595 by 842
// points in a box of 200 by 260 has factors of about 0.309 upright and 0.238 turned; the larger
// gives 184 by 260 at a ratio of 1. The result is for the unturned page, since paintCard does the
// turning.
QSize thumbnailPixelSize(const QSizeF& pagePoints, const QSizeF& box, double devicePixelRatio) {
  if (pagePoints.isEmpty() || box.isEmpty()) return QSize(1, 1);
  const double w = pagePoints.width(), h = pagePoints.height();
  // Upright and turned a quarter: the larger of the two fits, so turning needs no new picture.
  const double upright = std::min(box.width() / w, box.height() / h);
  const double turned = std::min(box.width() / h, box.height() / w);
  // PDF points are 1/72 inch, so kMaxDpi / 72 is the cap in pixels per point.
  const double scale = std::min(std::max(upright, turned) * devicePixelRatio, PageGrid::kMaxDpi / 72.0);
  return QSize(std::clamp(int(std::lround(w * scale)), 1, 4000), std::clamp(int(std::lround(h * scale)), 1, 4000));
}

// ---------------------------------------------------------------------------

PageGrid::PageGrid(QWidget* parent) : QAbstractScrollArea(parent) {
  setObjectName(QStringLiteral("organize-grid"));
  setFrameShape(QFrame::NoFrame);
  // The columns are fitted to the viewport's width, so there is nothing to scroll sideways.
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  viewport()->setAutoFillBackground(false);
  // Without tracking, move events come only while a button is held, and the hover mark and cursor
  // would not follow the pointer.
  viewport()->setMouseTracking(true);
  viewport()->setAcceptDrops(true);
  setAcceptDrops(true);
  verticalScrollBar()->setSingleStep(48);
  glow_ = new QVariantAnimation(this);
  glow_->setDuration(120);
  glow_->setStartValue(0.0);
  glow_->setEndValue(1.0);
  connect(glow_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
    dropGlow_ = v.toDouble();
    viewport()->update();
  });
  scroller_ = new QTimer(this);
  scroller_->setInterval(16);
  connect(scroller_, &QTimer::timeout, this, [this] {
    QScrollBar* bar = verticalScrollBar();
    const int before = bar->value();
    bar->setValue(before + scrollStep_);
    // The bar clamps at its ends; an unchanged value means the end is reached. The next drag move
    // near an edge starts the timer again through autoScroll.
    if (bar->value() == before) scroller_->stop();
  });
}

PageGrid::~PageGrid() = default;

// Replaces the whole state of the grid. The comparison with the old document must come before the
// assignment; a mere change of slots keeps the pictures and the scroll position.
void PageGrid::setOptions(Options options) {
  const bool newDocument = !(options.document == options_.document);
  options_ = std::move(options);
  if (newDocument) {
    pageSizes_ = options_.document.pageSizes();
    pictures_.clear();
    pictureOrder_.clear();
    // Cleared so that the new document can be requested at once, while a batch of the old one may
    // still be running. The raised generation makes that batch's result go unused.
    inFlight_.clear();
    ++generation_;
    verticalScrollBar()->setValue(0);
  }
  if (options_.busy) {
    // Forgets a press made before the work began, so that its release or a later move does
    // nothing.
    pressed_ = -1;
    setDropTarget(-1);
  }
  relayout();
  viewport()->update();
}

void PageGrid::relayout() {
  metrics_ = gridMetrics(viewport()->width());
  const int n = int(options_.pageSlots.size());
  // Division rounded up: 7 slots in 3 columns give (7 + 2) / 3 = 3 rows.
  const int rows = (n + metrics_.columns - 1) / metrics_.columns;
  const double content = rows == 0 ? 0 : rows * metrics_.cellHeight + (rows - 1) * GridMetrics::kSpacing + GridMetrics::kBottom;
  verticalScrollBar()->setRange(0, std::max(0, int(std::ceil(content)) - viewport()->height()));
  verticalScrollBar()->setPageStep(viewport()->height());
  scheduleRequest();
}

// The card's place in viewport coordinates, with the scroll position already taken off. An index
// out of range gives a null rectangle, which the callers test for.
QRect PageGrid::cellRect(int index) const {
  if (index < 0 || index >= options_.pageSlots.size()) return {};
  const int row = index / metrics_.columns, column = index % metrics_.columns;
  const double x = column * (metrics_.cellWidth + GridMetrics::kSpacing);
  const double y = row * (metrics_.cellHeight + GridMetrics::kSpacing) - verticalScrollBar()->value();
  return QRectF(x, y, metrics_.cellWidth, metrics_.cellHeight).toAlignedRect().adjusted(0, 0, -1, -1);
}

// What is left for the page above the gap, number and button rows. A card 200 wide and 300 high at
// the origin gives a box at (8, 8), 184 wide and 230 high: 300 - 8 - 30 - 18 - 6 = 238 for the
// bottom edge, less 8 at the top.
QRectF PageGrid::thumbnailBox(const QRectF& card) const {
  const double bottom = card.bottom() - kCardPadding - kButtonRow - kNumberRow - kNumberGap;
  return QRectF(card.left() + kCardPadding, card.top() + kCardPadding, card.width() - 2 * kCardPadding,
                std::max(1.0, bottom - card.top() - kCardPadding));
}

QRectF PageGrid::buttonBox(const QRectF& card, CardButton button) const {
  // Three buttons spread evenly: equal space before, between and after them.
  const double gap = std::max(0.0, (card.width() - 3 * kButtonSize) / 4);
  // The enum value is the place from the left. On a card 200 wide the gap is (200 - 84) / 4 = 29,
  // so the buttons start at 29, 86 and 143.
  const int i = int(button);
  const double x = card.left() + gap + i * (kButtonSize + gap);
  const double y = card.bottom() - kCardPadding - kButtonRow + (kButtonRow - kButtonSize) / 2;
  return QRectF(x, y, kButtonSize, kButtonSize);
}

QRect PageGrid::buttonRect(int index, CardButton button) const {
  const QRect cell = cellRect(index);
  if (cell.isNull()) return {};
  return buttonBox(QRectF(cell), button).toAlignedRect();
}

QRectF PageGrid::pageRect(int index) const {
  const QRect cell = cellRect(index);
  if (cell.isNull()) return {};
  return pageRect(index, QRectF(cell));
}

// The index must be valid; the overload above checks it first. The card is passed in so that the
// drag copy can be laid out at the origin instead of at its place in the grid.
QRectF PageGrid::pageRect(int index, const QRectF& card) const {
  const Slot slot = options_.pageSlots[index];
  // Slots count pages from 1, the size list from 0. A page without a known size is laid out as 595
  // by 842 points.
  QSizeF page = pageSizes_.value(slot.page - 1, QSizeF(595, 842));
  if (slot.quarterTurns % 2 == 1) page.transpose();
  const QRectF box = thumbnailBox(card);
  const QSizeF shown = page.scaled(box.size(), Qt::KeepAspectRatio);
  return QRectF(box.center().x() - shown.width() / 2, box.center().y() - shown.height() / 2, shown.width(),
                shown.height());
}

// Returns -1 in the gaps between cards as well as outside them; buttonAt accepts that value.
int PageGrid::indexAt(const QPoint& point) const {
  const auto [first, last] = indicesInView();
  for (int i = first; i <= last; ++i)
    if (cellRect(i).contains(point)) return i;
  return -1;
}

// First and last index of the rows that touch the viewport. Nothing to show gives {0, -1}, so
// loops from first to last do not run.
std::pair<int, int> PageGrid::indicesInView() const {
  const int n = int(options_.pageSlots.size());
  if (n == 0 || viewport()->height() <= 0) return {0, -1};
  const double rowStep = metrics_.cellHeight + GridMetrics::kSpacing;
  const int top = verticalScrollBar()->value();
  // The added spacing skips a row of which only the gap below is still in view. With cells 290
  // high, spacing 10 and a scroll position of 650 this gives 660 / 300, row 2; a viewport 500 high
  // ends in row 3, and three columns make that indices 6 to 11, or fewer at the end of the list.
  const int firstRow = std::max(0, int(std::floor((top + GridMetrics::kSpacing) / rowStep)));
  const int lastRow = int(std::floor((top + viewport()->height()) / rowStep));
  const int first = firstRow * metrics_.columns;
  const int last = std::min(n - 1, (lastRow + 1) * metrics_.columns - 1);
  if (first > last) return {0, -1};
  return {first, last};
}

int PageGrid::picturesShown() const {
  const auto [first, last] = indicesInView();
  int shown = 0;
  for (int i = first; i <= last; ++i) {
    const auto it = pictures_.constFind(options_.pageSlots[i].page);
    // A page that failed to render has an entry with a null image, which does not count as shown.
    if (it != pictures_.constEnd() && !it->image.isNull()) ++shown;
  }
  return shown;
}

qint64 PageGrid::pictureBytes() const {
  qint64 bytes = 0;
  for (const Picture& picture : pictures_) {
    if (!picture.image.isNull()) bytes += picture.image.sizeInBytes();
    // An unturned copy may share its pixels with the picture; comparing the addresses avoids
    // counting them twice.
    if (!picture.shown.isNull() && picture.shown.constBits() != picture.image.constBits()) bytes += picture.shown.sizeInBytes();
  }
  return bytes;
}

// Measured on the first cell for all pages, because the cells share one size. The answer thus does
// not depend on where a card stands, and moving it does not trigger a new rendering.
QSize PageGrid::wantedPixels(int page) const {
  const QRect cell = cellRect(0);
  if (cell.isNull()) return {};
  return thumbnailPixelSize(pageSizes_.value(page - 1), thumbnailBox(QRectF(cell)).size(), devicePixelRatioF());
}

void PageGrid::scheduleRequest() {
  // After the layout has settled, and once for many scroll steps in one turn of the loop.
  if (requestQueued_) return;
  requestQueued_ = true;
  QTimer::singleShot(0, this, [this] {
    requestQueued_ = false;
    requestVisible();
  });
}

void PageGrid::requestVisible() {
  // A running batch ends by calling this method again, so a request turned away here for that
  // reason is made up for later. A hidden grid asks again through showEvent.
  if (options_.document.isNull() || !isVisible() || !inFlight_.isEmpty()) return;
  // One batch at a time: the cards in view that lack a picture of the size they show,
  // drawn together over the engine's threads. Cards scrolled past meanwhile are not asked.
  const auto [first, last] = indicesInView();
  QList<int> indices;
  QList<QSize> sizes;
  for (int i = first; i <= last && indices.size() < kMaxBatch; ++i) {
    const int page = options_.pageSlots[i].page;
    // The set was empty at the start, so this catches a page that stands in more than one slot of
    // the same batch.
    if (inFlight_.contains(page)) continue;
    const QSize wanted = wantedPixels(page);
    if (wanted.isEmpty()) continue;
    const auto it = pictures_.constFind(page);
    // Compares the size asked for, not the size received, so an entry with a null image also
    // counts as answered until the cell size changes.
    if (it != pictures_.constEnd() && it->wanted == wanted) continue;
    inFlight_.insert(page);
    indices.append(page - 1);
    sizes.append(wanted);
  }
  if (indices.isEmpty()) return;
  const quint64 generation = generation_;
  QPointer<PageGrid> self(this);
  onUi(this, options_.document.renderPages(indices, sizes))
      .then(this, [self, indices, sizes, generation](QFuture<QList<QImage>> done) {
        // A result for an earlier document must leave inFlight_ alone, as it may already hold the
        // pages of a newer batch.
        if (!self || generation != self->generation_) return;
        self->inFlight_.clear();
        QList<QImage> images;
        try {
          // If the rendering failed, the list stays empty and value(i) below gives null images.
          // The pages are still recorded, which keeps the request at the end from repeating the
          // same batch forever.
          images = done.result();
        } catch (...) {
        }
        for (qsizetype i = 0; i < indices.size(); ++i) {
          const int page = indices[i] + 1;
          QImage image = images.value(i);
          // A page that cannot be drawn keeps its white card; asking again would fail again.
          // Opaque pixels draw without blending.
          if (!image.isNull()) {
            image = image.convertToFormat(QImage::Format_RGB32);
            image.setDevicePixelRatio(self->devicePixelRatioF());
          }
          // The -1 matches no turn count, so the first paint builds the copy that is shown.
          self->pictures_.insert(page, Picture{image, sizes[i], {}, -1});
          // Keeps one entry per page, with the latest arrival at the end; dropFarPictures starts
          // with the oldest.
          self->pictureOrder_.removeOne(page);
          self->pictureOrder_.append(page);
          if (!image.isNull()) emit self->pictureArrived(page);
        }
        self->dropFarPictures();
        self->viewport()->update();
        self->requestVisible();
      });
}

void PageGrid::dropFarPictures() {
  const auto [first, last] = indicesInView();
  const int inView = std::max(0, last - first + 1);
  // Three screens of slots: with 12 cards in view at least 36 pictures are kept. The protected
  // range below spans at most the same number, so it never has to be cut to meet the limit.
  const int keep = std::max(kMinKeptPictures, 3 * inView);
  if (pictures_.size() <= keep) return;
  // Pages of the slots a screen above and below the view stay; the oldest others go.
  QSet<int> near;
  for (int i = std::max(0, first - inView); i <= std::min(int(options_.pageSlots.size()) - 1, last + inView); ++i)
    near.insert(options_.pageSlots[i].page);
  for (auto it = pictureOrder_.begin(); it != pictureOrder_.end() && pictures_.size() > keep;) {
    if (near.contains(*it)) {
      ++it;
      continue;
    }
    pictures_.remove(*it);
    it = pictureOrder_.erase(it);
  }
}

void PageGrid::resizeEvent(QResizeEvent* e) {
  QAbstractScrollArea::resizeEvent(e);
  relayout();
}

void PageGrid::showEvent(QShowEvent* e) {
  QAbstractScrollArea::showEvent(e);
  relayout();
}

// Nothing is shifted here; cellRect reads the scroll bar, so a repaint puts the cards in their new
// places. Newly uncovered cards may need pictures.
void PageGrid::scrollContentsBy(int, int) {
  viewport()->update();
  scheduleRequest();
}

std::optional<PageGrid::CardButton> PageGrid::buttonAt(int index, const QPoint& point) const {
  if (index < 0) return std::nullopt;
  for (CardButton b : kButtons)
    if (buttonRect(index, b).contains(point)) return b;
  return std::nullopt;
}

// Paints one card for both the grid and the drag copy. Although const, it updates the turned copy
// kept with the picture. forDrag only leaves out the hover mark.
void PageGrid::paintCard(QPainter& p, const QRectF& card, int index, bool forDrag) const {
  const ZarnColors& c = rc(this);
  const Slot slot = options_.pageSlots[index];
  QPainterPath path;
  path.addRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
  p.fillPath(path, c.surface);
  p.setPen(QPen(c.border, 1));
  p.setBrush(Qt::NoBrush);
  p.drawPath(path);

  // The page, turned as it will be saved, on white with a soft shadow. It stands on whole
  // pixels so that its picture, made once at the size shown, is copied without scaling.
  QRect page = pageRect(index, card).toAlignedRect();
  const auto it = pictures_.constFind(slot.page);
  const Picture* picture = it != pictures_.constEnd() && !it->image.isNull() ? &*it : nullptr;
  // Device pixels per unit of the card's coordinates. The transform counts too, because startDrag
  // scales the painter to fit the card into its copy.
  const double scale = (p.device() ? p.device()->devicePixelRatioF() : 1.0) * p.transform().m11();
  QSize target = (QSizeF(page.size()) * scale).toSize().expandedTo(QSize(1, 1));
  if (picture) {
    // A picture within a pixel or two of the place keeps its own size: no scaled copy.
    QSize natural = picture->image.size();
    if (slot.quarterTurns % 2 == 1) natural.transpose();
    if (std::abs(natural.width() - target.width()) <= 2 && std::abs(natural.height() - target.height()) <= 2) {
      target = natural;
      // The rectangle follows the picture and is centred again: 300 by 424 pixels at a scale of 2
      // take up 150 by 212 units.
      const QSize size = (QSizeF(natural) / scale).toSize();
      page = QRect(page.center().x() - size.width() / 2, page.center().y() - size.height() / 2, size.width(),
                   size.height());
    }
  }
  for (int i = 1; i <= 3; ++i) {
    // Rings only: a blend over the page's whole area would cost as much as the picture.
    const QColor shade(0, 0, 0, 24 - 6 * i);
    const QRect ring = page.adjusted(-i, -i + 2, i, i + 2);
    p.fillRect(QRect(ring.left(), ring.top(), ring.width(), 1), shade);
    p.fillRect(QRect(ring.left(), ring.bottom(), ring.width(), 1), shade);
    // The sides leave out the corner pixels that the top and bottom lines already cover; blended
    // twice, they would look darker.
    p.fillRect(QRect(ring.left(), ring.top() + 1, 1, ring.height() - 2), shade);
    p.fillRect(QRect(ring.right(), ring.top() + 1, 1, ring.height() - 2), shade);
  }
  p.fillRect(page, Qt::white);
  if (picture) {
    // Turning and scaling are done only when the turns or the size differ from the last paint. The
    // drag copy uses the same cache entry, so the next grid paint rebuilds it if the sizes differ.
    if (picture->shownTurns != slot.quarterTurns || picture->shown.size() != target) {
      QImage turned = slot.quarterTurns == 0 ? picture->image
                                             : picture->image.transformed(QTransform().rotate(90.0 * slot.quarterTurns));
      if (turned.size() != target) turned = turned.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
      // Setting the ratio would give a shared image its own pixels, so it is skipped when already
      // right. With the ratio equal to the scale, one image pixel lands on one device pixel.
      if (turned.devicePixelRatio() != scale) turned.setDevicePixelRatio(scale);
      picture->shown = turned;
      picture->shownTurns = slot.quarterTurns;
    }
    p.drawImage(page.topLeft(), picture->shown);
  }

  // The place in the result.
  const QRectF number(card.left(), thumbnailBox(card).bottom() + kNumberGap, card.width(), kNumberRow);
  p.setFont(zarnFont(this, 13, 700));
  p.setPen(c.textPrimary);
  p.drawText(number, Qt::AlignCenter, QString::number(index + 1));

  for (CardButton b : kButtons) {
    const QRectF r = buttonBox(card, b);
    const bool hot = !forDrag && !options_.busy && hovered_ && hovered_->first == index && hovered_->second == b;
    if (hot) {
      p.setPen(Qt::NoPen);
      p.setBrush(c.mutedFill);
      p.drawEllipse(r);
    }
    QColor colour = b == CardButton::remove ? c.error : c.textSecondary;
    if (options_.busy) colour.setAlphaF(0.38);
    paintMaterialIcon(p, r, buttonIcon(b), 18, colour);
  }
}

void PageGrid::paintEvent(QPaintEvent* event) {
  QPainter p(viewport());
  p.setRenderHint(QPainter::Antialiasing);
  const ZarnColors& c = rc(this);
  if (options_.pageSlots.isEmpty()) {
    p.setFont(zarnFont(this, 13, 400));
    p.setPen(c.textSecondary);
    p.drawText(viewport()->rect().adjusted(16, 16, -16, -16), Qt::AlignCenter | Qt::TextWordWrap, options_.emptyText);
    return;
  }
  const auto [first, last] = indicesInView();
  for (int i = first; i <= last; ++i) {
    const QRect cell = cellRect(i);
    // Cards outside the area to repaint are skipped, with 3 pixels of slack around each.
    if (!cell.adjusted(-3, -3, 3, 3).intersects(event->rect())) continue;
    // Keeps the faded opacity of the dragged card from carrying over to the next ones.
    p.save();
    if (i == dragged_) p.setOpacity(0.3);
    paintCard(p, QRectF(cell), i, false);
    p.restore();
    if (i == dropTarget_ && dropGlow_ > 0) {
      QColor brand = c.brand;
      brand.setAlphaF(dropGlow_);
      p.setPen(QPen(brand, 2));
      p.setBrush(Qt::NoBrush);
      p.drawRoundedRect(QRectF(cell).adjusted(1, 1, -1, -1), 14, 14);
    }
  }
}

bool PageGrid::viewportEvent(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    const int index = indexAt(help->pos());
    const std::optional<CardButton> b = buttonAt(index, help->pos());
    if (!b) {
      QToolTip::hideText();
      event->ignore();
      return true;
    }
    const QString tip = *b == CardButton::turnLeft    ? options_.turnLeftTip
                        : *b == CardButton::turnRight ? options_.turnRightTip
                                                      : options_.deleteTip;
    // The rectangle makes the tip disappear once the pointer leaves the button.
    QToolTip::showText(help->globalPos(), tip, viewport(), buttonRect(index, *b));
    return true;
  }
  return QAbstractScrollArea::viewportEvent(event);
}

void PageGrid::mousePressEvent(QMouseEvent* e) {
  pressed_ = -1;
  pressedButton_.reset();
  if (e->button() != Qt::LeftButton || options_.busy) return;
  pressPoint_ = e->position().toPoint();
  // A press on a button is a click in waiting, a press elsewhere on a card a possible drag. Off
  // the cards this is -1 and neither follows.
  pressed_ = indexAt(pressPoint_);
  pressedButton_ = buttonAt(pressed_, pressPoint_);
}

void PageGrid::mouseMoveEvent(QMouseEvent* e) {
  const QPoint point = e->position().toPoint();
  const int index = indexAt(point);
  const std::optional<CardButton> b = buttonAt(index, point);
  std::optional<std::pair<int, CardButton>> hovered;
  if (b) hovered = std::make_pair(index, *b);
  if (hovered != hovered_) {
    hovered_ = hovered;
    viewport()->update();
  }
  viewport()->setCursor(b && !options_.busy ? Qt::PointingHandCursor
                        : index >= 0 && !options_.busy ? Qt::OpenHandCursor
                                                       : Qt::ArrowCursor);
  if (!(e->buttons() & Qt::LeftButton) || pressed_ < 0 || pressedButton_ || options_.busy) return;
  if ((point - pressPoint_).manhattanLength() < QApplication::startDragDistance()) return;
  const int from = pressed_;
  // Cleared first, because startDrag does not return until the drag has ended.
  pressed_ = -1;
  startDrag(from, pressPoint_);
}

void PageGrid::mouseReleaseEvent(QMouseEvent* e) {
  const int index = pressed_;
  const std::optional<CardButton> pressedButton = pressedButton_;
  // Reset before the callback runs, since that may call setOptions and change the cards; the work
  // goes on with the local copies.
  pressed_ = -1;
  pressedButton_.reset();
  if (e->button() != Qt::LeftButton || index < 0 || !pressedButton || options_.busy) return;
  // Press and release must meet on the same button of the same card; sliding off before letting go
  // cancels the click.
  if (buttonAt(indexAt(e->position().toPoint()), e->position().toPoint()) != pressedButton) return;
  if (indexAt(e->position().toPoint()) != index) return;
  switch (*pressedButton) {
    case CardButton::turnLeft:
      // Three quarter turns clockwise equal one to the left, which keeps the number passed on
      // positive.
      if (options_.onRotate) options_.onRotate(index, 3);
      break;
    case CardButton::turnRight:
      if (options_.onRotate) options_.onRotate(index, 1);
      break;
    case CardButton::remove:
      if (options_.onDelete) options_.onDelete(index);
      break;
  }
}

void PageGrid::leaveEvent(QEvent* e) {
  QAbstractScrollArea::leaveEvent(e);
  if (hovered_) {
    hovered_.reset();
    viewport()->update();
  }
}

void PageGrid::startDrag(int index, const QPoint& grabbedAt) {
  const QRect cell = cellRect(index);
  if (cell.isNull()) return;
  // A copy of the card at a fixed size, slightly see-through and raised with a shadow.
  constexpr int kShadow = 10;
  const double dpr = devicePixelRatioF();
  QImage picture((QSizeF(kDragSize.width() + 2 * kShadow, kDragSize.height() + 2 * kShadow) * dpr).toSize(),
                 QImage::Format_ARGB32_Premultiplied);
  picture.setDevicePixelRatio(dpr);
  picture.fill(Qt::transparent);
  {
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF card(kShadow, kShadow, kDragSize.width(), kDragSize.height());
    p.setPen(Qt::NoPen);
    // Five stacked layers, from 10 down to 2, each with alpha 8; they overlap most near the card,
    // so the shadow darkens towards it.
    for (int i = kShadow; i >= 1; i -= 2) {
      p.setBrush(QColor(0, 0, 0, 8));
      p.drawRoundedRect(card.adjusted(-i / 2.0, -i / 2.0 + 3, i / 2.0, i / 2.0 + 3), 14 + i / 2.0, 14 + i / 2.0);
    }
    p.setOpacity(0.92);
    // The card drawn at its grid size, scaled into the copy.
    p.translate(card.topLeft());
    p.scale(kDragSize.width() / double(cell.width()), kDragSize.height() / double(cell.height()));
    paintCard(p, QRectF(0, 0, cell.width(), cell.height()), index, true);
  }
  auto* data = new QMimeData;
  // The drag takes over the data, and Qt deletes the drag when it is done, so neither is deleted
  // here.
  data->setData(QString::fromLatin1(kSlotMime), QByteArray::number(index));
  auto* drag = new QDrag(this);
  drag->setMimeData(data);
  drag->setPixmap(QPixmap::fromImage(picture));
  // Converts the grabbed point to the copy's scale, so that the same spot of the card stays under
  // the pointer. If the copy is half as wide as the cell, a grab 50 from the left gives 10 + 25 =
  // 35.
  const QPointF within = grabbedAt - cell.topLeft();
  drag->setHotSpot(QPoint(kShadow + int(within.x() * kDragSize.width() / cell.width()),
                          kShadow + int(within.y() * kDragSize.height() / cell.height())));
  // exec runs an event loop of its own, in which the grid may be destroyed; no member may be
  // touched afterwards without this check.
  QPointer<PageGrid> self(this);
  dragged_ = index;
  viewport()->update();
  drag->exec(Qt::MoveAction);
  if (!self) return;
  dragged_ = -1;
  scroller_->stop();
  setDropTarget(-1);
  viewport()->update();
}

// The index a drop at this point would move to, or -1. The source index is checked against the
// present list, which may have changed during the drag, and a card is no target for itself.
int PageGrid::acceptableTarget(const QMimeData* data, const QPoint& point) const {
  if (options_.busy || !data->hasFormat(QString::fromLatin1(kSlotMime))) return -1;
  bool ok = false;
  const int from = data->data(QString::fromLatin1(kSlotMime)).toInt(&ok);
  const int to = indexAt(point);
  if (!ok || to < 0 || to == from || from < 0 || from >= options_.pageSlots.size()) return -1;
  return to;
}

void PageGrid::setDropTarget(int index) {
  // Drag moves arrive continually; without this return each one would restart the glow and it
  // would never reach full strength.
  if (index == dropTarget_) return;
  dropTarget_ = index;
  glow_->stop();
  dropGlow_ = 0;
  if (index >= 0) glow_->start();
  viewport()->update();
}

void PageGrid::autoScroll(const QPoint& point) {
  const int h = viewport()->height();
  // In a viewport 600 high, points above 48 scroll up and points below 552 scroll down, 12 pixels
  // every 16 ms. If the zones overlap in a low viewport, up wins.
  scrollStep_ = point.y() < kEdgeScroll ? -12 : point.y() > h - kEdgeScroll ? 12 : 0;
  if (scrollStep_ == 0) scroller_->stop();
  else if (!scroller_->isActive()) scroller_->start();
}

void PageGrid::dragEnterEvent(QDragEnterEvent* e) {
  if (!e->mimeData()->hasFormat(QString::fromLatin1(kSlotMime)) || options_.busy) {
    e->ignore();
    return;
  }
  // Accepted even between cards, because Qt sends no move events after a refused entry and the
  // drag could then not reach a card.
  e->acceptProposedAction();
  setDropTarget(acceptableTarget(e->mimeData(), e->position().toPoint()));
}

void PageGrid::dragMoveEvent(QDragMoveEvent* e) {
  if (!e->mimeData()->hasFormat(QString::fromLatin1(kSlotMime))) {
    e->ignore();
    return;
  }
  const QPoint point = e->position().toPoint();
  autoScroll(point);
  const int target = acceptableTarget(e->mimeData(), point);
  setDropTarget(target);
  // Acceptance is decided anew for each move, so the cursor shows a refusal over gaps and over the
  // dragged card itself.
  if (target >= 0) e->acceptProposedAction();
  else e->ignore();
}

void PageGrid::dragLeaveEvent(QDragLeaveEvent*) {
  scroller_->stop();
  setDropTarget(-1);
}

void PageGrid::dropEvent(QDropEvent* e) {
  scroller_->stop();
  // Worked out again rather than taken from dropTarget_, since the timer may have scrolled the
  // cards under a pointer at rest since the last move.
  const int to = acceptableTarget(e->mimeData(), e->position().toPoint());
  setDropTarget(-1);
  if (to < 0) {
    e->ignore();
    return;
  }
  e->acceptProposedAction();
  const int from = e->mimeData()->data(QString::fromLatin1(kSlotMime)).toInt();
  if (options_.onMove) {
    // The cards change with the move; leave the drag's own handler first.
    auto move = options_.onMove;
    // The callback is copied because setOptions may replace the options before the timer fires.
    // With the grid as context, the call is dropped if the grid is gone by then.
    QTimer::singleShot(0, this, [move, from, to] { move(from, to); });
  }
}

}  // namespace zarn
