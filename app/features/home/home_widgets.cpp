/*
 * Paints and lays out the building blocks of the home screen: a search field, a tile grid, a
 * wrapping row and a card. The grid and the row place their children by hand instead of using a
 * QLayout. Both do so in two passes: heightForWidth measures for the parent layout, then
 * resizeEvent sets the geometry, so the two must use the same arithmetic. The search field and the
 * card look up theme colours while painting, so a UI change needs just a repaint.
 */
#include "features/home/home_widgets.h"

#include "core/theme/ui_changes.h"
#include "core/theme/zarn_colors.h"
#include "core/widgets/material_icons.h"
#include "core/widgets/text_style.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>

namespace zarn {

// --- SearchBox ---

SearchBox::SearchBox(Look look, QWidget* parent) : QWidget(parent), look_(look) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  auto* row = new QHBoxLayout(this);
  // The left margin keeps the text clear of the icon that paintEvent draws: 14 inset + 22 icon +
  // 10 gap = 46. Change it together with the icon rectangle there.
  row->setContentsMargins(14 + 22 + 10, 0, 14, 0);
  edit_ = new QLineEdit(this);
  edit_->setFrame(false);
  edit_->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; padding: 0; }"));
  edit_->setFont(zarnFont(this, 14));
  // The focus ring is drawn by this widget but focus belongs to the inner edit, so its focus
  // events are watched to trigger a repaint.
  edit_->installEventFilter(this);
  row->addWidget(edit_);
  connect(edit_, &QLineEdit::textChanged, this, &SearchBox::textChanged);
  connect(uiChanges(), &UiChanges::changed, this, qOverload<>(&QWidget::update));
}

void SearchBox::setHint(const QString& hint) {
  edit_->setPlaceholderText(hint);
  edit_->setAccessibleName(hint);
}

QSize SearchBox::sizeHint() const { return QSize(320, 46); }

bool SearchBox::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edit_ && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
    update();
  }
  return QWidget::eventFilter(watched, event);
}

void SearchBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const ZarnColors& c = rc(this);
  // The 2 px focus pen is centred on the path, so a 1 px inset keeps its outer half inside the
  // widget.
  const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
  QPainterPath path;
  path.addRoundedRect(box, look_.radius, look_.radius);
  p.fillPath(path, look_.surfaceFill ? c.surface : c.mutedFill);
  if (edit_->hasFocus()) {
    p.setPen(QPen(c.info, 2));
    p.drawPath(path);
  } else if (look_.outlined) {
    p.setPen(QPen(c.border, 1));
    p.drawPath(path);
  }
  paintMaterialIcon(p, QRectF(14, (height() - 22) / 2.0, 22, 22), icons::search, 22,
                    c.textSecondary);
}

// --- TileGrid ---

TileGrid::TileGrid(std::function<int(int)> columns, int spacing, int rowHeight, QWidget* parent)
    : QWidget(parent), columns_(std::move(columns)), spacing_(spacing), rowHeight_(rowHeight) {
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

// Takes over the tiles. Those absent from the new list are destroyed, so callers must not keep
// pointers to them; those in both lists are reused.
void TileGrid::setTiles(const QList<QWidget*>& tiles) {
  for (QWidget* t : tiles_) {
    if (!tiles.contains(t)) {
      // Deletion waits for the event loop, so the tile is hidden now to keep it from showing over
      // the new ones.
      t->hide();
      t->deleteLater();
    }
  }
  tiles_ = tiles;
  for (QWidget* t : tiles_) {
    t->setParent(this);
    // Moving a widget to a new parent hides it, so it has to be shown again.
    t->show();
  }
  place();
  updateGeometry();
}

void TileGrid::setRowHeight(int height) {
  if (height == rowHeight_) return;
  rowHeight_ = height;
  place();
  updateGeometry();
}

void TileGrid::setColumns(std::function<int(int)> columns) {
  columns_ = std::move(columns);
  place();
  updateGeometry();
}

// A positive rowHeight_ fixes every row; otherwise the tallest tile in the row decides, measured
// at the cell width. The loop bound covers a last row that is only partly filled.
int TileGrid::rowHeightOf(int row, int columns, int cellWidth) const {
  if (rowHeight_ > 0) return rowHeight_;
  int h = 0;
  for (int i = row * columns; i < std::min<int>(tiles_.size(), (row + 1) * columns); ++i) {
    QWidget* t = tiles_[i];
    const int th = t->hasHeightForWidth() ? t->heightForWidth(cellWidth) : t->sizeHint().height();
    h = std::max(h, th);
  }
  return h;
}

int TileGrid::heightForWidth(int width) const {
  if (tiles_.isEmpty()) return 0;
  const int columns = std::max(1, columns_(width));
  // Rounds up: 7 tiles in 3 columns give (7 + 2) / 3 = 3 rows.
  const int rows = (int(tiles_.size()) + columns - 1) / columns;
  const int cell = int(double(width - (columns - 1) * spacing_) / columns);
  int h = 0;
  for (int r = 0; r < rows; ++r) h += rowHeightOf(r, columns, cell);
  return h + (rows - 1) * spacing_;
}

QSize TileGrid::sizeHint() const {
  // Before the grid has a width, 600 stands in so that a height can be worked out.
  const int w = width() > 0 ? width() : 600;
  return QSize(w, heightForWidth(w));
}

QSize TileGrid::minimumSizeHint() const { return QSize(0, 0); }

void TileGrid::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  place();
}

void TileGrid::place() {
  if (tiles_.isEmpty() || width() <= 0) return;
  const int columns = std::max(1, columns_(width()));
  const double cell = double(width() - (columns - 1) * spacing_) / columns;
  int y = 0;
  const int rows = (int(tiles_.size()) + columns - 1) / columns;
  for (int r = 0; r < rows; ++r) {
    const int h = rowHeightOf(r, columns, int(cell));
    for (int c = 0; c < columns; ++c) {
      const int i = r * columns + c;
      if (i >= tiles_.size()) break;
      // Both edges are rounded from the exact position, so errors don't add up across the row.
      // With width 321, 3 columns and spacing 10, a cell is 100.33: the tiles span 0-100, 110-211
      // and 221-321, ending exactly at the right edge.
      const int left = int(std::round(c * (cell + spacing_)));
      const int right = int(std::round(c * (cell + spacing_) + cell));
      tiles_[i]->setGeometry(left, y, right - left, h);
    }
    y += h + spacing_;
  }
}

// --- WrapRow ---

WrapRow::WrapRow(int spacing, int runSpacing, QWidget* parent)
    : QWidget(parent), spacing_(spacing), runSpacing_(runSpacing) {
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

void WrapRow::addItem(QWidget* child) {
  child->setParent(this);
  items_.append(child);
  updateGeometry();
}

// Measures and places with one loop, so the height reported matches the layout; geometry is set
// only when apply is true.
int WrapRow::arrange(int width, bool apply) const {
  int x = 0, y = 0, lineH = 0;
  for (QWidget* item : items_) {
    if (item->isHidden() && apply) continue;
    const QSize s = item->sizeHint().expandedTo(item->minimumSize()).expandedTo(item->minimumSizeHint());
    const int w = std::min(s.width(), width);
    // The x > 0 test stops an item from wrapping off an empty line. At width 100 with spacing 8,
    // items of 60 and 50 split: the second would end at 68 + 50 = 118.
    if (x > 0 && x + w > width) {
      x = 0;
      y += lineH + runSpacing_;
      lineH = 0;
    }
    if (apply) item->setGeometry(x, y, w, s.height());
    x += w + spacing_;
    lineH = std::max(lineH, s.height());
  }
  return y + lineH;
}

int WrapRow::heightForWidth(int width) const { return arrange(width, false); }

// Prefers a single line: the item widths plus the gaps between them.
QSize WrapRow::sizeHint() const {
  int w = 0;
  for (QWidget* item : items_) {
    w += item->sizeHint().expandedTo(item->minimumSize()).width() + (w ? spacing_ : 0);
  }
  return QSize(w, arrange(std::max(w, 1), false));
}

QSize WrapRow::minimumSizeHint() const { return QSize(0, 0); }

void WrapRow::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  arrange(width(), true);
}

// --- CardBox ---

CardBox::CardBox(double radius, QWidget* parent) : QWidget(parent), radius_(radius) {
  connect(uiChanges(), &UiChanges::changed, this, qOverload<>(&QWidget::update));
}

void CardBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const ZarnColors& c = rc(this);
  // The half-pixel inset centres the 1 px border on whole pixels, so its straight edges stay
  // sharp.
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  QPainterPath path;
  path.addRoundedRect(box, radius_, radius_);
  p.fillPath(path, fill_ ? fill_(this) : c.surface);
  p.setPen(QPen(c.border, 1));
  p.drawPath(path);
}

}  // namespace zarn
