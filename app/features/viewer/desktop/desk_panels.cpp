/*
 * Paints and wires the two side panels next to the page view, reading from the ViewerState that
 * ViewerScreen owns. Clicks go straight to the screen, and the panels pick up the outcome when
 * sync() copies the state back into their widgets. retext() applies language and theme, and both
 * constructors end with it. ThumbnailList keeps its own cycle: a layout gives each entry a place,
 * the scroll position gives the pages in view, and those pages are rendered asynchronously a few
 * at a time. A generation counter ties each render to the document and width it was started for.
 */
#include "features/viewer/desktop/desk_panels.h"

#include "core/files/formatting.h"
#include "core/state/ui_future.h"
#include "core/theme/zarn_colors.h"
#include "core/widgets/layout_rules.h"
#include "core/widgets/paint_utils.h"
#include "core/widgets/text_style.h"
#include "core/widgets/text_view.h"
#include "core/widgets/tool_art.h"
#include "features/viewer/file_actions/file_rules.h"
#include "features/viewer/pdf_view/page_paint.h"
#include "features/viewer/viewer_controls.h"
#include "features/viewer/viewer_screen.h"
#include "l10n/app_localizations.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QTextLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace zarn {

namespace {

// These heights and widths are shared by layout, hit testing and painting. An entry takes 2 * 5 +
// picture + 6 + 20 + 14 pixels, so a picture 238 high makes an entry of 288.
constexpr int kSide = 10;      // space left and right of the pictures' frames
constexpr int kFrame = 5;      // 3 of space and a 2-pixel border around the picture
constexpr int kNumberGap = 6;  // between the frame and the number
constexpr int kNumberRow = 20;
constexpr int kAfter = 14;
// A soft limit: pictures within 20 pages of the view are kept even beyond this number.
constexpr int kKeepPictures = 160;

QWidget* hline(QWidget* parent) {
  auto* l = new QWidget(parent);
  l->setFixedHeight(1);
  // A plain QWidget paints no background by itself, so the line is its palette's Window colour
  // filled in. The colour is taken from the theme once, here.
  l->setAutoFillBackground(true);
  QPalette palette = l->palette();
  palette.setColor(QPalette::Window, rc(parent).border);
  l->setPalette(palette);
  return l;
}

// Text of up to two lines, cut with an ellipsis.
QStringList twoLines(const QString& text, const QFont& font, double width) {
  // The whole text is broken into lines first. What follows the first line is then joined again
  // and cut as one, so the ellipsis falls at the end of the second line: lines a, b, c, d become a
  // and "b c d", shortened to the width.
  QTextLayout layout(text, font);
  layout.beginLayout();
  QStringList lines;
  while (true) {
    QTextLine line = layout.createLine();
    if (!line.isValid()) break;
    line.setLineWidth(width);
    // A line keeps the space it was broken at, which trimmed() removes.
    lines.append(text.mid(line.textStart(), line.textLength()).trimmed());
  }
  layout.endLayout();
  const QFontMetricsF fm(font);
  if (lines.size() > 2) lines = {lines[0], fm.elidedText(lines.mid(1).join(QLatin1Char(' ')), Qt::ElideRight, width)};
  // A single word wider than the row is not broken by the layout and would stick out, so each line
  // is cut once more.
  for (QString& l : lines) l = fm.elidedText(l, Qt::ElideRight, width);
  return lines;
}

// One bookmark of the left panel: icon and title on at most two lines, indented by depth.
class BookmarkListRow : public QAbstractButton {
public:
  // An entry with no target page (page below 1) stays in the list as a disabled row: it cannot be
  // clicked or focused and its title is painted in the secondary colour.
  BookmarkListRow(const ViewerOutlineEntry& entry, QWidget* parent) : QAbstractButton(parent), entry_(entry) {
    setText(entry.title);
    setAccessibleName(entry.title);
    setEnabled(entry.page >= 1);
    setCursor(entry.page >= 1 ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setFocusPolicy(entry.page >= 1 ? Qt::TabFocus : Qt::NoFocus);
    // Hover makes Qt repaint on enter and leave. Without it the fill that depends on underMouse()
    // would not follow the mouse.
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  }
  // Depth 0 starts at 8 pixels, depth 2 at 8 + 14 * 2 = 36.
  int indent() const { return 8 + 14 * entry_.depth; }
  const ViewerOutlineEntry& entry() const { return entry_; }
  bool hasHeightForWidth() const override { return true; }
  // Must reserve the same text width as paintEvent: the indent, 26 for the icon and its gap, and 6
  // at the right. At text scale 1 a line counts int(17.55) = 17, so one line gives max(34, 27) =
  // 34 and two give 10 + 34 = 44. The lower bound of 20 keeps the width positive for deeply nested
  // entries.
  int heightForWidth(int w) const override {
    const int lines = int(twoLines(text(), zarnFont(this, 13), std::max(20, w - indent() - 26 - 6)).size());
    return std::max(34, 10 + lines * int(13 * textScaleFor(this) * 1.35));
  }
  QSize sizeHint() const override { return {180, heightForWidth(180)}; }

protected:
  void paintEvent(QPaintEvent*) override {
    const ZarnColors& c = rc(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (isEnabled() && underMouse()) {
      p.setPen(Qt::NoPen);
      p.setBrush(c.mutedFill);
      p.drawRoundedRect(QRectF(rect()).adjusted(2, 1, -2, -1), 8, 8);
    }
    if (hasFocus()) paintFocusRing(p, QRectF(rect()).adjusted(2, 1, -2, -1), 8, c.info);
    // The icon keeps a fixed top of 8, which centres its 18 pixels in a one-line row of 34. In
    // taller rows it stays near the first line while the text is centred on the whole height.
    paintMaterialIcon(p, QRectF(indent(), 8, 18, 18), viewerIcon("bookmark_border"), 18, c.textSecondary);
    const QFont font = zarnFont(this, 13);
    p.setFont(font);
    p.setPen(isEnabled() ? c.textPrimary : c.textSecondary);
    const double x = indent() + 26;
    const double w = std::max(20.0, width() - x - 6);
    // The fractional line height is used here, while heightForWidth rounds it down. Two lines take
    // 35.1 of the 44 pixels, so the rounding does not clip them.
    const double line = 13 * textScaleFor(this) * 1.35;
    const QStringList lines = twoLines(text(), font, w);
    double y = (height() - line * lines.size()) / 2;
    for (const QString& l : lines) {
      p.drawText(QRectF(x, y, w, line), Qt::AlignVCenter | Qt::AlignLeft, l);
      y += line;
    }
  }

private:
  ViewerOutlineEntry entry_;
};

// One tool card of the right panel.
class ToolCard : public QAbstractButton {
public:
  // The title is stored as the button's text, where paintEvent and accessibility find it. The
  // subtitle and the highlight have no place in QAbstractButton and are kept here.
  ToolCard(MaterialIcon icon, QRgb colour, const QString& title, const QString& subtitle, bool highlighted, QWidget* parent)
      : QAbstractButton(parent), subtitle_(subtitle), highlighted_(highlighted) {
    setText(title);
    setAccessibleName(title);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
    // The fixed height has to be set before the art is placed, because move() below reads
    // height(). The 44-pixel art then sits at 8 in a card of 60 and at 14 in one of 72.
    setFixedHeight(subtitle.isEmpty() ? 60 : 72);
    art_ = new ToolArt(icon, QColor::fromRgba(colour), std::nullopt, 44, this);
    // The art is a child widget lying over the button. Letting mouse events through makes a click
    // on it count as a click on the card.
    art_->setAttribute(Qt::WA_TransparentForMouseEvents);
    art_->move(12, (height() - 44) / 2);
  }

protected:
  void paintEvent(QPaintEvent*) override {
    const ZarnColors& c = rc(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the 1-pixel border on whole pixels, so antialiasing does not smear
    // it over two.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // The highlight wins over hover, so a highlighted card looks the same with the mouse over it.
    p.setBrush(highlighted_ ? withOpacity(c.brand, 0.07) : (underMouse() ? c.mutedFill : c.surface));
    p.setPen(QPen(highlighted_ ? withOpacity(c.brand, 0.35) : c.border, 1));
    p.drawRoundedRect(r, 12, 12);
    if (hasFocus()) paintFocusRing(p, r, 12, c.info);
    // Text starts at 68, after the margin, the art and a gap. The 34 kept free at the right hold
    // the 20-pixel chevron, which begins 30 from the edge. A card 274 wide leaves 274 - 68 - 34 =
    // 172 for text.
    const double x = 12 + 44 + 12;
    const double w = width() - x - 34;
    const QFont titleFont = zarnFont(this, 14, 600);
    const QFont subFont = zarnFont(this, 12);
    p.setFont(titleFont);
    p.setPen(c.textPrimary);
    // An empty subtitle must give no lines at all, so that the title alone is centred in the card.
    const QStringList sub = subtitle_.isEmpty() ? QStringList() : twoLines(subtitle_, subFont, w);
    const double lineT = 14 * textScaleFor(this) * 1.3;
    const double lineS = 12 * textScaleFor(this) * 1.3;
    // Title and subtitle are centred as one block. With two subtitle lines at scale 1 the block is
    // 18.2 + 31.2 = 49.4 high and starts at 11.3 in a card of 72.
    double y = (height() - lineT - lineS * sub.size()) / 2;
    p.drawText(QRectF(x, y, w, lineT), Qt::AlignVCenter | Qt::AlignLeft,
               QFontMetricsF(titleFont).elidedText(text(), Qt::ElideRight, w));
    y += lineT;
    p.setFont(subFont);
    p.setPen(c.textSecondary);
    for (const QString& l : sub) {
      p.drawText(QRectF(x, y, w, lineS), Qt::AlignVCenter | Qt::AlignLeft, l);
      y += lineS;
    }
    paintMaterialIcon(p, QRectF(width() - 30, 0, 20, height()), viewerIcon("chevron_right"), 20, c.textSecondary);
  }

private:
  ToolArt* art_;
  QString subtitle_;
  bool highlighted_;
};

// A quick action: an 18-pixel icon over a 12.5-pixel label.
class QuickTile : public QAbstractButton {
public:
  // The label is not passed in: the panel's retext() sets it, so a change of language needs no new
  // tile.
  QuickTile(const char* icon, QWidget* parent) : QAbstractButton(parent), icon_(viewerIcon(icon)) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
    setFixedHeight(58);
  }

protected:
  void paintEvent(QPaintEvent*) override {
    const ZarnColors& c = rc(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setBrush(underMouse() ? c.mutedFill : c.background);
    p.setPen(QPen(c.border, 1));
    p.drawRoundedRect(r, 12, 12);
    if (hasFocus()) paintFocusRing(p, r, 12, c.info);
    // Icon rows 9 to 29 and label rows 32 to 52 are fixed within the height of 58, so neither
    // depends on the other's size.
    paintMaterialIcon(p, QRectF(0, 9, width(), 20), icon_, 18, c.brandText);
    p.setFont(zarnFont(this, 12.5, 500));
    p.setPen(c.textPrimary);
    p.drawText(QRectF(4, 32, width() - 8, 20), Qt::AlignCenter,
               p.fontMetrics().elidedText(text(), Qt::ElideRight, width() - 8));
  }

private:
  MaterialIcon icon_;
};

// The full-width filled "Share file" button.
class ShareButton : public QAbstractButton {
public:
  explicit ShareButton(QWidget* parent) : QAbstractButton(parent) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
    setFixedHeight(42);
  }

protected:
  void paintEvent(QPaintEvent*) override {
    const ZarnColors& c = rc(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // Pressed is tested before hover because the mouse is normally still over the button while it
    // is held down.
    p.setBrush(isDown() ? c.brandPressed : (underMouse() ? c.brandHover : c.brand));
    p.drawRoundedRect(QRectF(rect()), 12, 12);
    if (hasFocus()) paintFocusRing(p, QRectF(rect()), 12, c.info);
    p.setFont(zarnFont(this, 14, 600));
    const int tw = p.fontMetrics().horizontalAdvance(text());
    // Icon, gap and label are centred as one group: 18 + 8 = 26 pixels go before the text. With a
    // width of 274 and a label of 70 the group starts at 89.
    const double x = (width() - tw - 26) / 2.0;
    paintMaterialIcon(p, QRectF(x, 0, 18, height()), viewerIcon("ios_share"), 18, Qt::white);
    p.setPen(Qt::white);
    p.drawText(QRectF(x + 26, 0, tw + 2, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
  }
};

}  // namespace

// ---------------------------------------------------------------------------
// ThumbnailList

ThumbnailList::ThumbnailList(QWidget* parent) : QAbstractScrollArea(parent) {
  setObjectName(QStringLiteral("desk-thumbnails"));
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // The viewport paints no background of its own, so the panel behind shows between the entries.
  viewport()->setAutoFillBackground(false);
  // Without tracking, moves arrive only while a button is held, and mouseMoveEvent could not
  // switch the cursor on hover.
  viewport()->setMouseTracking(true);
  verticalScrollBar()->setSingleStep(40);
}

// The panel calls this on each sync, so an unchanged document and count must return early, or the
// pictures and the scroll position would be lost each time. A null document is treated as having
// no pages.
void ThumbnailList::setDocument(const PdfViewDocument& document, int pageCount) {
  if (document == document_ && pageCount == pageCount_) return;
  document_ = document;
  pageCount_ = document ? pageCount : 0;
  images_.clear();
  imageOrder_.clear();
  inFlight_.clear();
  // Renders started for the previous document still finish later. Their callbacks compare this
  // number and drop the result, which would otherwise be stored under the same page number of the
  // new document.
  ++generation_;
  verticalScrollBar()->setValue(0);
  relayout();
  viewport()->update();
}

void ThumbnailList::setCurrentPage(int page) {
  if (page == currentPage_) return;
  // Only the marking moves; the list keeps its place.
  const int old = currentPage_;
  currentPage_ = page;
  // Both entries are repainted 2 pixels beyond their rectangle, so the old outline and pill vanish
  // and the new ones appear. A page out of range has an empty entry rectangle.
  viewport()->update(entryRect(old).adjusted(-2, -2, 2, 2));
  viewport()->update(entryRect(page).adjusted(-2, -2, 2, 2));
}

// The picture's width inside its frame: a viewport of 198 leaves 198 - 20 - 10 = 168. The minimum
// of 40 keeps sizes positive in a very narrow view.
double ThumbnailList::boxWidth() const { return std::max(40, viewport()->width() - 2 * kSide - 2 * kFrame); }

void ThumbnailList::relayout() {
  // The page at the top of the view stays there when the entries change height (a new
  // width, or the pages' real sizes arriving after the assumed ones).
  int anchorPage = 0;
  int anchorOffset = 0;
  // tops_ still holds the previous layout here and has to be read before it is cleared. A size
  // that does not fit the page count means there is no usable previous layout, and a list at the
  // very top needs no anchor.
  if (tops_.size() == pageCount_ + 1 && pageCount_ > 0 && verticalScrollBar()->value() > 0) {
    anchorPage = pagesInView().first;
    anchorOffset = verticalScrollBar()->value() - tops_[anchorPage - 1];
  }
  tops_.clear();
  boxHeights_.clear();
  const double w = boxWidth();
  int y = 8;
  const QList<QSizeF> sizes = document_.pageSizes();
  for (int i = 0; i < pageCount_; ++i) {
    // A page without a reported size gets an assumed one, so that it still has a place in the
    // list.
    const QSizeF size = i < sizes.size() ? sizes[i] : QSizeF(595, 842);
    const double ratio = size.width() > 0 ? size.height() / size.width() : 1.414;
    // The height follows the page's proportions but stays between 20 and twice the width. At width
    // 168 a page of 595 by 842 gets 238, and a very long strip stops at 336.
    const int h = std::clamp(int(std::lround(w * ratio)), 20, int(w * 2));
    tops_.append(y);
    boxHeights_.append(h);
    y += 2 * kFrame + h + kNumberGap + kNumberRow + kAfter;
  }
  // The closing element lets the last page's height be found as tops_[page] - tops_[page - 1],
  // like that of the others. It is there even with no pages.
  tops_.append(y);
  // A smaller range can move the scroll value and so call scrollContentsBy at once, which reads
  // tops_. The new layout therefore has to be complete before this line.
  verticalScrollBar()->setRange(0, std::max(0, y - viewport()->height()));
  verticalScrollBar()->setPageStep(viewport()->height());
  if (anchorPage > 0) {
    const int entry = tops_[anchorPage] - tops_[anchorPage - 1];
    // Limiting the offset to the entry's new height keeps the anchor page at the top: 250 pixels
    // into an entry that shrinks to 200 becomes 199. A negative offset, from the space above page
    // 1, becomes 0.
    verticalScrollBar()->setValue(tops_[anchorPage - 1] + std::clamp(anchorOffset, 0, entry - 1));
  }
  requestVisible();
}

// The rectangle covers frame, picture and number, but not the kAfter space to the next entry. A
// page outside 1 to pageCount_ gives a null rectangle, which guards the lookups in tops_.
QRect ThumbnailList::entryRect(int page) const {
  if (page < 1 || page > pageCount_) return {};
  const int top = tops_[page - 1] - verticalScrollBar()->value();
  return QRect(kSide, top, int(boxWidth()) + 2 * kFrame, tops_[page] - tops_[page - 1] - kAfter);
}

QRect ThumbnailList::boxRect(int page) const {
  const QRect entry = entryRect(page);
  if (entry.isNull()) return {};
  return QRect(entry.left() + kFrame, entry.top() + kFrame, int(boxWidth()), boxHeights_[page - 1]);
}

// With tops 8, 296, 584, 872, 1160 and a view from 300 to 900, the first end above 300 is 584, so
// page 2 is first. Pages 3 and 4 start at 584 and 872, above 900, and the answer is {2, 4}. For no
// pages, {0, -1} makes loops from first to last run zero times.
std::pair<int, int> ThumbnailList::pagesInView() const {
  if (pageCount_ == 0) return {0, -1};
  const int top = verticalScrollBar()->value();
  const int bottom = top + viewport()->height();
  // The first entry whose end lies below the top, then on while entries start above the bottom.
  const auto first = std::upper_bound(tops_.begin() + 1, tops_.end(), top) - tops_.begin();
  int last = int(first);
  while (last < pageCount_ && tops_[last] < bottom) ++last;
  return {int(first), std::min(last, pageCount_)};
}

int ThumbnailList::picturesShown() const {
  const auto [first, last] = pagesInView();
  int shown = 0;
  for (int p = first; p <= last; ++p)
    if (images_.contains(p)) ++shown;
  return shown;
}

// Called after a layout, after scrolling and after each finished render. It starts renders from
// the top of the view until kMaxInFlight are pending, and each completion calls it again for the
// rest. Pages scrolled past before their turn are thus never requested.
void ThumbnailList::requestVisible() {
  if (document_.isNull() || !isVisible()) return;
  const auto [first, last] = pagesInView();
  const double dpr = devicePixelRatioF();
  const QList<QSizeF> sizes = document_.pageSizes();
  for (int page = first; page <= last && inFlight_.size() < kMaxInFlight; ++page) {
    if (images_.contains(page) || inFlight_.contains(page)) continue;
    const QSizeF points = sizes.value(page - 1);
    // value() gives an invalid size for a page beyond the list. Such a size, or an empty one,
    // would break the division below, so the page is skipped.
    if (points.isEmpty()) continue;
    // At most 96 dots per inch: small pages are not blown up.
    const double limit = points.width() * kMaxDpi / 72.0;
    // A box of 168 at pixel ratio 2 asks for 336 pixels, well below the 793 that a page 595 points
    // wide allows, and the height becomes 475. A page only 72 points wide is limited to 96 pixels.
    const int pw = std::max(1, int(std::lround(std::min(boxWidth() * dpr, limit))));
    const int ph = std::max(1, int(std::lround(pw * points.height() / points.width())));
    inFlight_.insert(page);
    // The generation is copied into the callback, so it can be compared with the value current
    // when the render finishes.
    const quint64 generation = generation_;
    QPointer<ThumbnailList> self(this);
    onUi(this, document_.renderPage(page - 1, pw, ph)).then(this, [self, page, generation](QFuture<QImage> f) {
      // A stale result must return before touching inFlight_: the same page number may be pending
      // again for the new generation, and removing it would free a slot still in use.
      if (!self || generation != self->generation_) return;
      self->inFlight_.remove(page);
      QImage image;
      // result() rethrows an exception from the render. It ends here with the image still null, so
      // nothing is stored or announced.
      try {
        image = f.result();
      } catch (...) {
      }
      if (!image.isNull()) {
        self->images_.insert(page, image);
        // images_ and imageOrder_ hold the same pages and have to change together, since pictures
        // are dropped by walking the order list.
        self->imageOrder_.append(page);
        // Pictures far out of view go first once too many are kept.
        while (self->imageOrder_.size() > kKeepPictures) {
          // The view may have moved since the render began, so it is read afresh. With pages 50 to
          // 53 in view, pages 30 to 73 are spared and the oldest picture outside that span goes.
          // If all lie inside it, the loop stops and the limit is exceeded for now.
          const auto [first, last] = self->pagesInView();
          auto it = std::find_if(self->imageOrder_.begin(), self->imageOrder_.end(),
                                 [&](int p) { return p < first - 20 || p > last + 20; });
          if (it == self->imageOrder_.end()) break;
          self->images_.remove(*it);
          self->imageOrder_.erase(it);
        }
        self->viewport()->update(self->entryRect(page));
        emit self->pictureArrived(page);
      }
      self->requestVisible();
    });
  }
}

void ThumbnailList::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  // Pictures are rendered for one box width, so a new width drops them and outdates the pending
  // renders. A change of height alone keeps them. An empty tops_ means that no layout has been
  // made yet.
  const bool widthChanged = tops_.isEmpty() || event->oldSize().width() != event->size().width();
  if (widthChanged) {
    images_.clear();
    imageOrder_.clear();
    ++generation_;
    inFlight_.clear();
  }
  // Must come after the clearing above, because the layout ends by requesting the pages in view
  // and would pass over those still listed as present.
  relayout();
}

// The base class leaves moving the content to this override. Entries are placed from the scroll
// value while painting, so a full repaint is enough, followed by requests for pages newly in view.
void ThumbnailList::scrollContentsBy(int, int) {
  viewport()->update();
  requestVisible();
}

// The picture and its frame respond to the mouse, the number below does not. 0 stands for no page,
// as pages count from 1.
int ThumbnailList::pageAt(const QPoint& point) const {
  const auto [first, last] = pagesInView();
  for (int p = first; p <= last; ++p)
    if (boxRect(p).adjusted(-kFrame, -kFrame, kFrame, kFrame).contains(point)) return p;
  return 0;
}

void ThumbnailList::mousePressEvent(QMouseEvent* event) {
  const int page = pageAt(event->pos());
  // Acts on the press, not the release. The callback is optional, hence the check before the call.
  if (page > 0 && event->button() == Qt::LeftButton && onPageTap_) onPageTap_(page);
}

void ThumbnailList::mouseMoveEvent(QMouseEvent* event) {
  viewport()->setCursor(pageAt(event->pos()) > 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void ThumbnailList::paintEvent(QPaintEvent* event) {
  if (document_.isNull()) return;
  QPainter p(viewport());
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  // The shadows, pictures and outlines are fills taller than the raster engine does at
  // once: painted in bands of rows, none of them waits for the thread pool.
  paintInBands(p, event->rect(), devicePixelRatioF(), [&] { paintPages(p, event->rect()); });
}

void ThumbnailList::paintPages(QPainter& p, const QRect& area) {
  const ZarnColors& c = rc(this);
  const auto [first, last] = pagesInView();
  for (int page = first; page <= last; ++page) {
    const QRect box = boxRect(page);
    // The test reaches past the frame and the number row, so an entry is still painted when just
    // its number or outline needs it.
    if (!box.adjusted(-kFrame, -kFrame, kFrame, kFrame + kNumberGap + kNumberRow).intersects(area)) continue;
    // A soft shadow: 12 % black, 2 down, blurred over 6.
    p.setPen(Qt::NoPen);
    // Three translucent layers, each shifted 2 down and growing outwards by 1, stand for the blur.
    // One layer has an opacity of 10 / 255, about 4 %, so where all three overlap they reach about
    // 11 %, fading to one layer at the rim.
    for (int i = 3; i >= 1; --i) {
      p.setBrush(QColor(0, 0, 0, 10));
      p.drawRoundedRect(QRectF(box).adjusted(-i, -i + 2, i, i + 2), 2 + i, 2 + i);
    }
    // White paper is painted first, so a page whose picture has not arrived shows as a blank
    // sheet.
    p.fillRect(box, Qt::white);
    if (const auto it = images_.constFind(page); it != images_.constEnd()) drawPageImage(p, box, *it);
    const bool current = page == currentPage_;
    if (current) {
      p.setBrush(Qt::NoBrush);
      p.setPen(QPen(c.brand, 2));
      // The 2-pixel pen is centred 4 pixels out and covers 3 to 5, which fills exactly the border
      // part of kFrame.
      p.drawRoundedRect(QRectF(box).adjusted(-4, -4, 4, 4), 8, 8);
    }
    const QString number = QString::number(page);
    p.setFont(zarnFont(this, 12, current ? 600 : 500));
    const int tw = p.fontMetrics().horizontalAdvance(number);
    // QRect::bottom() is the last row inside the box, hence the + 1 to get the edge below it.
    const QRectF row(box.left(), box.bottom() + 1 + kFrame + kNumberGap, box.width(), kNumberRow);
    if (current) {
      // The pill is 9 pixels wider than the number on either side. Half the row height as radius
      // gives it round ends.
      const QRectF pill(row.center().x() - tw / 2.0 - 9, row.top(), tw + 18, kNumberRow);
      p.setPen(Qt::NoPen);
      p.setBrush(c.brand);
      p.drawRoundedRect(pill, kNumberRow / 2.0, kNumberRow / 2.0);
      p.setPen(Qt::white);
    } else {
      p.setPen(c.textSecondary);
    }
    p.drawText(row, Qt::AlignCenter, number);
  }
}

// ---------------------------------------------------------------------------
// Left panel

DeskLeftPanel::DeskLeftPanel(ViewerScreen& screen, QWidget* parent) : DeskCard(parent), screen_(screen) {
  setObjectName(QStringLiteral("desk-left-panel"));
  setFixedWidth(200);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(1, 8, 1, 8);
  column->setSpacing(6);
  auto* header = new QHBoxLayout;
  header->setContentsMargins(12, 0, 6, 0);
  title_ = new TextView(QString(), 14, 600, [](const ZarnColors& c) { return c.textPrimary; }, this);
  title_->setMaxLines(1);
  header->addWidget(title_, 1);
  hide_ = new DeskIconButton(viewerIcon("chevron_left"), this, 30, 20);
  hide_->setObjectName(QStringLiteral("desk-left-hide"));
  connect(hide_, &QAbstractButton::clicked, this, [this] {
    // The button just changes the state. The panel does not hide itself but leaves that to the
    // screen's redraw.
    screen_.state().leftPanelOpen = false;
    screen_.redraw();
  });
  header->addWidget(hide_);
  column->addLayout(header);

  stack_ = new QStackedLayout;
  thumbnails_ = new ThumbnailList(this);
  thumbnails_->setOnPageTap([this](int page) { screen_.goToPage(page); });
  stack_->addWidget(thumbnails_);
  bookmarksPane_ = new QWidget(this);
  auto* pane = new QVBoxLayout(bookmarksPane_);
  pane->setContentsMargins(0, 0, 0, 0);
  message_ = new TextView(QString(), 12.5, 400, [](const ZarnColors& c) { return c.textSecondary; }, bookmarksPane_);
  message_->setObjectName(QStringLiteral("desk-bookmarks-message"));
  message_->setWordWrap(true);
  message_->setAlignment(Qt::AlignCenter);
  message_->setContentsMargins(12, 0, 12, 0);
  // Message and list have equal stretch, but rebuildBookmarks shows one of them at a time, and
  // that one fills the pane.
  pane->addWidget(message_, 1);
  bookmarkScroll_ = new QScrollArea(bookmarksPane_);
  preparePageScroll(bookmarkScroll_);
  pane->addWidget(bookmarkScroll_, 1);
  stack_->addWidget(bookmarksPane_);
  column->addLayout(stack_, 1);
  // Has to come last, as it styles the thumbnails and the bookmark scroll area created above.
  retext();
}

void DeskLeftPanel::retext() {
  // An empty key never equals the one sync() builds, which contains at least the failure flag and
  // the reload number. The next sync on the bookmarks tab therefore rebuilds the rows.
  shownOutline_.clear();
  const QString bars = deskScrollBarStyle(rc(this));
  thumbnails_->setStyleSheet(bars);
  bookmarkScroll_->setStyleSheet(bars);
}

void DeskLeftPanel::rebuildBookmarks() {
  const ViewerState& s = screen_.state();
  // The row pointers are dropped before their widgets go, so rows_ does not point to deleted
  // buttons. takeWidget() hands over ownership, and deleteLater() lets a row whose click is still
  // being handled finish first.
  rows_.clear();
  if (QWidget* old = bookmarkScroll_->takeWidget()) old->deleteLater();
  const bool empty = s.outline.isEmpty();
  message_->setVisible(empty);
  bookmarkScroll_->setVisible(!empty);
  message_->setText(s.outlineFailed ? l10n().deskBookmarksUnreadable() : l10n().bookmarksEmpty());
  if (empty) return;
  auto* list = new QWidget;
  auto* rows = new QVBoxLayout(list);
  rows->setContentsMargins(4, 0, 4, 0);
  rows->setSpacing(0);
  for (const ViewerOutlineEntry& entry : s.outline) {
    auto* row = new BookmarkListRow(entry, list);
    row->setObjectName(QStringLiteral("desk-bookmark"));
    // The page number is captured by value, so a click does not depend on the outline entry still
    // existing.
    connect(row, &QAbstractButton::clicked, this, [this, page = entry.page] {
      if (page >= 1) screen_.goToPage(page);
    });
    rows->addWidget(row);
    rows_.append(row);
  }
  rows->addStretch(1);
  bookmarkScroll_->setWidget(list);
  // QScrollArea::setWidget turns background filling on, so it has to be switched off after that
  // call, not before.
  list->setAutoFillBackground(false);
}

void DeskLeftPanel::sync() {
  const ViewerState& s = screen_.state();
  title_->setText(s.leftPaneTab == 1 ? l10n().bookmarksTitle() : l10n().deskPages());
  hide_->setTip(l10n().deskHidePanel());
  if (s.leftPaneTab == 1) {
    stack_->setCurrentWidget(bookmarksPane_);
    // Asked for on each sync while this tab is shown. s refers to the live state, so whatever this
    // call changes at once is already in the key built below.
    screen_.loadOutline();
    // The key gathers what the rows show. Locale en, no failure, reload number 3 and one entry
    // Intro on page 5 at depth 0 give "en03Intro50". While it stays the same the rows are left
    // alone, which keeps their focus and the scroll position across other redraws.
    QString key = l10n().localeName() + QString::number(s.outlineFailed) + QString::number(s.reloadKey);
    for (const ViewerOutlineEntry& e : s.outline) key += e.title + QString::number(e.page) + QString::number(e.depth);
    if (key != shownOutline_ || (rows_.isEmpty() && !s.outline.isEmpty())) {
      shownOutline_ = key;
      rebuildBookmarks();
    }
  } else {
    stack_->setCurrentWidget(thumbnails_);
  }
  // The thumbnails are updated on the bookmarks tab too, so they are current when the tab changes.
  // The document goes first because marking the current page needs its layout.
  thumbnails_->setDocument(s.document, s.pageCount);
  thumbnails_->setCurrentPage(s.currentPage);
}

// ---------------------------------------------------------------------------
// Right panel

DeskRightPanel::DeskRightPanel(ViewerScreen& screen, QWidget* parent) : DeskCard(parent), screen_(screen) {
  setObjectName(QStringLiteral("desk-right-panel"));
  setFixedWidth(300);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(1, 10, 1, 12);
  column->setSpacing(0);
  auto* header = new QHBoxLayout;
  header->setContentsMargins(16, 0, 8, 6);
  title_ = new TextView(QString(), 15, 700, [](const ZarnColors& c) { return c.textPrimary; }, this);
  title_->setMaxLines(1);
  header->addWidget(title_, 1);
  hide_ = new DeskIconButton(viewerIcon("chevron_right"), this, 30, 20);
  hide_->setObjectName(QStringLiteral("desk-right-hide"));
  connect(hide_, &QAbstractButton::clicked, this, [this] {
    // Both flags: widening or narrowing the window afterwards brings no panel back.
    screen_.state().rightPanelOpen = false;
    screen_.state().rightPanelFloating = false;
    screen_.redraw();
  });
  header->addWidget(hide_);
  column->addLayout(header);

  auto* scroll = new QScrollArea(this);
  scroll_ = scroll;
  preparePageScroll(scroll);
  auto* upper = new QWidget;
  auto* upperColumn = new QVBoxLayout(upper);
  upperColumn->setContentsMargins(12, 4, 12, 8);
  upperColumn->setSpacing(8);
  // Stays empty here. rebuildCards() fills it, called from the retext() at the end.
  cardColumn_ = new QVBoxLayout;
  cardColumn_->setSpacing(8);
  upperColumn->addLayout(cardColumn_);
  upperColumn->addSpacing(6);
  upperColumn->addWidget(hline(upper));
  upperColumn->addSpacing(4);
  auto* propsHeader = new QHBoxLayout;
  docIcon_ = new QLabel(upper);
  docIcon_->setFixedSize(20, 20);
  propsHeader->addWidget(docIcon_);
  propertiesHeading_ = new TextView(QString(), 14, 600, [](const ZarnColors& c) { return c.textPrimary; }, upper);
  propsHeader->addWidget(propertiesHeading_, 1);
  upperColumn->addLayout(propsHeader);
  // The five rows are matched by index: retext() fills the labels and sync() the values, so the
  // order and number of both lists have to agree with this loop.
  for (int i = 0; i < 5; ++i) {
    auto* row = new QHBoxLayout;
    auto* label = new TextView(QString(), 12, 400, [](const ZarnColors& c) { return c.textSecondary; }, upper);
    label->setFixedWidth(84);
    auto* value = new TextView(QString(), 13, 500, [](const ZarnColors& c) { return c.textPrimary; }, upper);
    value->setMaxLines(1);
    // An ignored width hint keeps a long file name from widening the column. The value gets
    // whatever space the label leaves.
    value->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    value->setObjectName(QStringLiteral("desk-property"));
    row->addWidget(label);
    row->addWidget(value, 1);
    upperColumn->addLayout(row);
    propertyLabels_.append(label);
    propertyValues_.append(value);
  }
  upperColumn->addStretch(1);
  scroll->setWidget(upper);
  // Like the bookmarks list, this has to follow setWidget(), which turns the background on.
  upper->setAutoFillBackground(false);
  column->addWidget(scroll, 1);

  // The quick actions sit outside the scroll area, so they stay in view however far the cards are
  // scrolled.
  auto* lower = new QVBoxLayout;
  lower->setContentsMargins(12, 8, 12, 0);
  lower->setSpacing(8);
  lower->addWidget(hline(this));
  quickHeading_ = new TextView(QString(), 13, 600, [](const ZarnColors& c) { return c.textPrimary; }, this);
  lower->addWidget(quickHeading_);
  auto* tiles = new QHBoxLayout;
  tiles->setSpacing(8);
  print_ = new QuickTile("print", this);
  print_->setObjectName(QStringLiteral("desk-quick-print"));
  connect(print_, &QAbstractButton::clicked, this, [this] { screen_.print(); });
  saveAs_ = new QuickTile("download", this);
  saveAs_->setObjectName(QStringLiteral("desk-quick-save"));
  connect(saveAs_, &QAbstractButton::clicked, this, [this] { screen_.saveCopy(); });
  tiles->addWidget(print_, 1);
  tiles->addWidget(saveAs_, 1);
  lower->addLayout(tiles);
  share_ = new ShareButton(this);
  share_->setObjectName(QStringLiteral("desk-quick-share"));
  connect(share_, &QAbstractButton::clicked, this, [this] { screen_.share(); });
  lower->addWidget(share_);
  column->addLayout(lower);
  // Needs all the widgets above to exist. It fills in their texts and, on this first call, also
  // builds the cards.
  retext();
}

void DeskRightPanel::rebuildCards() {
  for (QAbstractButton* card : cards_) {
    // deleteLater() acts when control returns to the event loop. Hiding and removing the old card
    // now keeps it from showing next to its replacement.
    card->hide();
    cardColumn_->removeWidget(card);
    card->deleteLater();
  }
  cards_.clear();
  const AppLocalizations& t = l10n();
  // The actions hold this pointer, so the screen has to outlive the panel's cards.
  ViewerScreen* v = &screen_;
  struct Card {
    MaterialIcon icon;
    QRgb colour;
    QString title;
    QString subtitle;
    std::function<void()> action;
    bool highlighted;
  };
  // The order here is the order on screen. The last entry has no subtitle, which gives it the
  // lower card.
  const QList<Card> table = {
      {icons::edit, 0xFFD93A42, t.deskCardEdit(), t.deskCardEditSub(), [v] { v->openEditor(EditorTool::text); }, true},
      {viewerIcon("chat_bubble_outline"), 0xFFC77A0B, t.deskCardComment(), t.deskCardCommentSub(),
       [v] { v->openEditor(EditorTool::highlight); }, false},
      {icons::view_module, 0xFF2F6FEB, t.deskCardOrganize(), t.deskCardOrganizeSub(),
       [v] { v->openToolWithDocument(QStringLiteral("/organize")); }, false},
      {icons::swap_horiz, 0xFF7A55E0, t.deskCardConvert(), t.deskCardConvertSub(),
       [v] { v->openToolWithDocument(QStringLiteral("/convert-pdf")); }, false},
      {icons::lock, 0xFF16845B, t.deskCardProtect(), t.deskCardProtectSub(),
       [v] { v->openToolWithDocument(QStringLiteral("/protect")); }, false},
      {icons::draw, 0xFFC93F85, t.deskCardSign(), t.deskCardSignSub(), [v] { v->openEditor(EditorTool::signature); }, false},
      {icons::document_scanner, 0xFF0F8E86, t.deskCardOcr(), t.deskCardOcrSub(),
       [v] { v->openToolWithDocument(QStringLiteral("/ocr")); }, false},
      {viewerIcon("more_horiz"), 0xFF2F6FEB, t.deskCardMore(), QString(), [v] { v->openMore(); }, false},
  };
  for (const Card& card : table) {
    auto* button = new ToolCard(card.icon, card.colour, card.title, card.subtitle, card.highlighted, this);
    button->setObjectName(QStringLiteral("desk-tool-card"));
    // The table is local to this function, so the connection needs its own copy of the action.
    const auto action = card.action;
    connect(button, &QAbstractButton::clicked, this, [action] { action(); });
    // Adding the card to the layout also moves it from this panel to the scrolled content as its
    // parent.
    cardColumn_->addWidget(button);
    cards_.append(button);
  }
}

void DeskRightPanel::retext() {
  const AppLocalizations& t = l10n();
  title_->setText(t.deskPdfTools());
  hide_->setTip(t.deskHidePanel());
  scroll_->setStyleSheet(deskScrollBarStyle(rc(this)));
  propertiesHeading_->setText(t.deskDocumentProperties());
  docIcon_->setPixmap(materialIcon(viewerIcon("description"), 18, rc(this).textSecondary));
  const QStringList labels = {t.deskPropName(), t.deskPropPages(), t.deskPropFileSize(), t.deskPropFormat(),
                              t.deskPropModified()};
  // Labels are set by position and have to keep the order in which sync() lists the values.
  for (int i = 0; i < labels.size(); ++i) propertyLabels_[i]->setText(labels[i]);
  quickHeading_->setText(t.deskQuickActions());
  print_->setText(t.viewerPrint());
  print_->setAccessibleName(t.viewerPrint());
  saveAs_->setText(t.viewerSaveAs());
  saveAs_->setAccessibleName(t.viewerSaveAs());
  share_->setText(t.viewerShareFile());
  share_->setAccessibleName(t.viewerShareFile());
  // Cards take their texts when they are built, so another language needs new ones. A change of
  // theme does not, because a card reads its colours while painting.
  if (builtFor_ != t.localeName()) {
    builtFor_ = t.localeName();
    rebuildCards();
  }
}

// Compares with the label as displayed, so the caller has to pass the text in the current
// language. The value comes back as last set by sync().
QString DeskRightPanel::propertyValue(const QString& label) const {
  for (int i = 0; i < propertyLabels_.size(); ++i)
    if (propertyLabels_[i]->text() == label) return propertyValues_[i]->text();
  return {};
}

void DeskRightPanel::sync() {
  const ViewerState& s = screen_.state();
  // Shown for whatever is not known: no modification time, no file size, or a page count of 0.
  const QString dash = QStringLiteral("–");
  QString modified = dash;
  if (s.modified) {
    const QLocale locale(l10n().localeName());
    // The date as "yMMMd" gives it, then 24-hour hours and minutes.
    const QString date = l10n().isSpanish() ? locale.toString(s.modified->date(), QStringLiteral("d MMM yyyy"))
                                            : locale.toString(s.modified->date(), QStringLiteral("MMM d, yyyy"));
    // In English, 5 March 2024 at 14:07 becomes "Mar 5, 2024 14:07". Spanish puts the day first,
    // and the time part is the same for both.
    modified = date + QLatin1Char(' ') + s.modified->toString(QStringLiteral("HH:mm"));
  }
  // Same order as the labels in retext(): name, pages, size, format, modified.
  const QStringList values = {s.args.name, s.pageCount > 0 ? QString::number(s.pageCount) : dash,
                              s.fileSize ? formatBytes(*s.fileSize) : dash, QStringLiteral("PDF"), modified};
  for (int i = 0; i < values.size(); ++i) propertyValues_[i]->setText(values[i]);
}

}  // namespace zarn
