/*
 * Lets the user choose photos, turn, remove and filter them, and save them as one PDF. The screen
 * owns the pages and a parallel list of ids, and the grid's tiles read their page back from it by
 * index. Changes made by the user go through the screen's methods, which end in refresh() to bring
 * the widgets in line; a language or theme change goes through retext(), which remakes some
 * widgets first. Decoding and PDF building run on workers and come back to the UI thread, and a
 * busy flag blocks edits while a PDF is made.
 */
#include "features/scan/scan_screen.h"

#include "core/files/save_files.h"
#include "core/platform/clock.h"
#include "core/platform/file_dialogs.h"
#include "core/state/ui_future.h"
#include "core/theme/ui_changes.h"
#include "core/theme/zarn_colors.h"
#include "core/widgets/empty_state.h"
#include "core/widgets/layout_rules.h"
#include "core/widgets/material_icons.h"
#include "core/widgets/primary_button.h"
#include "core/widgets/text_view.h"
#include "features/converter/domain/image_converter.h"
#include "features/pdf_tools/tool_file_picker.h"
#include "features/pdf_tools/tool_messages.h"
#include "features/pdf_tools/tool_views.h"
#include "l10n/app_localizations.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QImageReader>
#include <QBuffer>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTransform>
#include <QtConcurrent>

#include <algorithm>
#include <cmath>

namespace zarn {
namespace {

constexpr int kMaxContentWidth = 820;
// An upper bound, not a fixed size: gridMetrics() adds a column before a tile would grow wider
// than this.
constexpr int kTileMaxWidth = 170;
constexpr int kTileGap = 10;
constexpr double kTileRatio = 0.75;  // width over height
constexpr int kThumbnailWidth = 400;

QStringList imageExtensions() {
  return {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"), QStringLiteral("webp"),
          QStringLiteral("bmp"), QStringLiteral("gif"),  QStringLiteral("tif"), QStringLiteral("tiff")};
}

QColor secondaryText(const ZarnColors& c) { return c.textSecondary; }

// The picture decoded upright for display, about 400 pixels wide.
QImage thumbnailOf(const QByteArray& bytes) {
  // Declared before the reader, so it is destroyed after it; the reader keeps only a pointer to
  // the buffer.
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  reader.setAutoTransform(true);
  const QSize size = reader.size();
  // The null image returned here leaves the tile with its picture icon instead of a thumbnail.
  if (!size.isValid() || size.isEmpty()) return {};
  // A picture above 200 million pixels is decoded only if its format can scale while reading,
  // which avoids holding it at full size. The product is taken in 64 bits so that large sides
  // cannot overflow an int.
  if (qint64(size.width()) * size.height() > 200'000'000 && !reader.supportsOption(QImageIOHandler::ScaledSize))
    return {};
  // Smaller pictures keep their size. 4000 x 3000 is read as 400 x 300, and the height is kept at
  // 1 or more for very flat pictures.
  if (size.width() > kThumbnailWidth)
    reader.setScaledSize(QSize(kThumbnailWidth, std::max(1, int(std::lround(double(size.height()) * kThumbnailWidth / size.width())))));
  return reader.read();
}

// A small round dark translucent button with a white glyph; its label is the tooltip.
class MiniButton : public QAbstractButton {
public:
  MiniButton(MaterialIcon icon, QWidget* parent) : QAbstractButton(parent), icon_(icon) {
    setFixedSize(30, 30);
    setCursor(Qt::PointingHandCursor);
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, isEnabled() ? (underMouse() ? 170 : 130) : 70));
    p.drawEllipse(rect());
    paintMaterialIcon(p, rect(), icon_, 18, isEnabled() ? QColor(Qt::white) : QColor(255, 255, 255, 120));
  }
  void enterEvent(QEnterEvent* e) override {
    QAbstractButton::enterEvent(e);
    // The fill depends on whether the mouse is over the button, so entering and leaving must each
    // ask for a repaint.
    update();
  }
  void leaveEvent(QEvent* e) override {
    QAbstractButton::leaveEvent(e);
    update();
  }

private:
  MaterialIcon icon_;
};

// One page: the picture as chosen (turned, not filtered), its number, turn and remove.
class PageTile : public QWidget {
public:
  // The index is fixed for the tile's life and is what both buttons pass to the screen. After a
  // removal the later pages move down by one, so the grid makes new tiles instead of keeping
  // these.
  PageTile(ScanScreen* screen, int index, QWidget* parent) : QWidget(parent), screen_(screen), index_(index) {
    setObjectName(QStringLiteral("scan-page-%1").arg(index + 1));
    rotate_ = new MiniButton(icons::rotate_right, this);
    rotate_->setObjectName(QStringLiteral("scan-rotate"));
    remove_ = new MiniButton(icons::close, this);
    remove_->setObjectName(QStringLiteral("scan-remove"));
    QObject::connect(rotate_, &QAbstractButton::clicked, this, [this] { screen_->rotatePage(index_); });
    QObject::connect(remove_, &QAbstractButton::clicked, this, [this] { screen_->removePage(index_); });
    retext();
  }

  // Also brings the buttons in line with the busy state, so it has to run when that changes and
  // not only on a change of language.
  void retext() {
    rotate_->setToolTip(l10n().scanRotate());
    remove_->setToolTip(l10n().scanRemove());
    const bool enabled = !screen_->isBusy();
    rotate_->setEnabled(enabled);
    remove_->setEnabled(enabled);
  }

protected:
  void resizeEvent(QResizeEvent*) override {
    // The remove button is placed first because the rotate button takes its position from it. In a
    // tile 156 wide they land at x = 120 and x = 86.
    remove_->move(width() - 6 - remove_->width(), 6);
    rotate_->move(remove_->x() - 4 - rotate_->width(), 6);
  }

  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const ZarnColors& c = rc(this);
    const QRectF box = QRectF(rect()).adjusted(2, 2, -2, -2);
    QPainterPath clip;
    clip.addRoundedRect(box, 12, 12);
    p.fillPath(clip, c.mutedFill);
    // Guards against a paint for a tile whose page is no longer in the list; only the box and the
    // number are drawn then.
    if (index_ < screen_->pages().size()) {
      const ScanScreen::Page& page = screen_->pages()[index_];
      if (!page.thumbnail.isNull()) {
        // The stored thumbnail stays unturned and the turn is applied at paint time, so rotating a
        // page needs no new decoding.
        const QImage turned = page.quarterTurns ? page.thumbnail.transformed(QTransform().rotate(90.0 * page.quarterTurns))
                                                : page.thumbnail;
        // Cover: the picture fills the box, cut at the longer side.
        const double scale = std::max(box.width() / turned.width(), box.height() / turned.height());
        // In a box of 150 x 200, a 400 x 300 picture gets the larger scale, 0.667, and is drawn
        // about 267 x 200. Centring it cuts some 58 pixels off each side.
        const QSizeF drawn(turned.width() * scale, turned.height() * scale);
        const QRectF target(box.center() - QPointF(drawn.width() / 2, drawn.height() / 2), drawn);
        // The saved state ends the rounded clip before the number badge is drawn.
        p.save();
        p.setClipPath(clip);
        p.drawImage(target, turned);
        p.restore();
      } else {
        paintMaterialIcon(p, box, icons::image, 36, c.textTertiary);
      }
    }
    // The page number on a dark badge at the bottom left.
    QFont font = p.font();
    font.setPixelSize(12);
    font.setWeight(QFont::DemiBold);
    p.setFont(font);
    const QString number = QString::number(index_ + 1);
    const QFontMetrics fm(font);
    // The badge is 22 wide at least and grows with the digits, leaving 7 pixels on either side of
    // a longer number.
    const QRectF badge(box.left() + 8, box.bottom() - 8 - 22, std::max(22, fm.horizontalAdvance(number) + 14), 22);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 150));
    p.drawRoundedRect(badge, 8, 8);
    p.setPen(Qt::white);
    p.drawText(badge, Qt::AlignCenter, number);
  }

private:
  ScanScreen* screen_;
  int index_;
  MiniButton* rotate_;
  MiniButton* remove_;
};

// The lock and its note.
class LockNote : public QWidget {
public:
  explicit LockNote(QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    lock_ = new QLabel(this);
    lock_->setFixedSize(16, 16);
    row->addWidget(lock_, 0, Qt::AlignTop);
    text_ = new TextView(QString(), 12, 400, secondaryText, this);
    text_->setWordWrap(true);
    row->addWidget(text_, 1);
  }
  // Draws the lock again as well, because the pixmap holds the text colour of the moment; calling
  // this after a theme change recolours it.
  void setText(const QString& text) {
    text_->setText(text);
    lock_->setPixmap(materialIcon(icons::lock_outline, 16, rc(this).textSecondary));
  }

private:
  QLabel* lock_;
  TextView* text_;
};

}  // namespace

// The time goes down to the minute: a scan made at 14:07 gets a name ending in _1407.pdf.
QString scanFileName(const QDateTime& at) {
  return QStringLiteral("Escaneo_") + at.toString(QStringLiteral("yyyyMMdd_HHmm")) + QStringLiteral(".pdf");
}

// --- The grid ---------------------------------------------------------------------

ScanPageGrid::ScanPageGrid(ScanScreen* screen, QWidget* parent) : QWidget(parent), screen_(screen) {
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  // Without this flag the layout would not ask heightForWidth(), and the grid's height would not
  // follow the number of columns.
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

namespace {
struct GridMetrics {
  int columns = 1;
  double tileWidth = 0;
  double tileHeight = 0;
};
// Takes the fewest columns that keep a tile within the maximum width, then shares the width
// evenly. At 820 wide, 830 / 180 rounds up to 5 columns, so a tile is (820 - 40) / 5 = 156 wide
// and 156 / 0.75 = 208 high. A very narrow grid still gets one column.
GridMetrics gridMetrics(int width) {
  GridMetrics m;
  m.columns = std::max(1, int(std::ceil(double(width + kTileGap) / (kTileMaxWidth + kTileGap))));
  m.tileWidth = (width - (m.columns - 1) * kTileGap) / double(m.columns);
  m.tileHeight = m.tileWidth / kTileRatio;
  return m;
}
}  // namespace

int ScanPageGrid::heightForWidth(int width) const {
  if (tiles_.isEmpty()) return 0;
  const GridMetrics m = gridMetrics(width);
  // Rounds up to whole rows: 7 tiles in 5 columns need 2 rows, which at 208 high make 2 * 208 + 10
  // = 426.
  const int rows = (int(tiles_.size()) + m.columns - 1) / m.columns;
  return int(std::ceil(rows * m.tileHeight + (rows - 1) * kTileGap));
}

// Before the first layout the width may be tiny, so the height is worked out for 200 at least.
QSize ScanPageGrid::sizeHint() const { return QSize(kMaxContentWidth, heightForWidth(std::max(width(), 200))); }

// Replaces the tiles with one per page, in page order. It can run inside the click of a tile's own
// remove button, so the old tiles are hidden now and deleted later; deleting them at once would
// destroy the button that is still sending its signal.
void ScanPageGrid::rebuild() {
  for (QWidget* t : tiles_) {
    t->hide();
    t->deleteLater();
  }
  tiles_.clear();
  for (int i = 0; i < screen_->pages().size(); ++i) {
    auto* tile = new PageTile(screen_, i, this);
    // A child added to a parent that is already visible stays hidden until it is shown.
    tile->show();
    tiles_.append(tile);
  }
  place();
  // The number of rows may have changed, so the layout has to ask for the height again.
  updateGeometry();
}

// Gives null for an index outside the tiles, which the thumbnail callback in addPages() relies on.
QWidget* ScanPageGrid::tile(int index) const { return index >= 0 && index < tiles_.size() ? tiles_[index] : nullptr; }

void ScanPageGrid::resizeEvent(QResizeEvent*) { place(); }

void ScanPageGrid::place() {
  const GridMetrics m = gridMetrics(width());
  for (int i = 0; i < tiles_.size(); ++i) {
    // Fills row by row: with 5 columns, tile 6 goes to row 1, column 1.
    const int row = i / m.columns, col = i % m.columns;
    tiles_[i]->setGeometry(QRectF(col * (m.tileWidth + kTileGap), row * (m.tileHeight + kTileGap), m.tileWidth,
                                  m.tileHeight)
                               .toRect());
    static_cast<PageTile*>(tiles_[i])->retext();
    tiles_[i]->update();
  }
}

// --- The screen -------------------------------------------------------------------

ScanScreen::ScanScreen(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("scan-screen"));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea(this);
  preparePageScroll(scroll);
  outer->addWidget(scroll);
  auto* page = new QWidget;
  page->setAutoFillBackground(false);
  auto* centre = new QHBoxLayout(page);
  centre->setContentsMargins(24, 20, 24, 32);
  content_ = new QWidget(page);
  content_->setMaximumWidth(kMaxContentWidth);
  centre->addWidget(content_, 1, Qt::AlignTop | Qt::AlignHCenter);
  // The page was made without a parent; from here the scroll area owns it.
  scroll->setWidget(page);

  column_ = new QVBoxLayout(content_);
  column_->setContentsMargins(0, 0, 0, 0);
  column_->setSpacing(16);
  header_ = new ToolHeader(QString(), QString(), QString(), nullptr, content_);
  column_->addWidget(header_);
  choose_ = new QPushButton(content_);
  choose_->setObjectName(QStringLiteral("scan-choose"));
  choose_->setProperty("zarnKind", QStringLiteral("outlined"));
  choose_->setMinimumHeight(44);
  connect(choose_, &QPushButton::clicked, this, [this] { pickImages(); });
  column_->addWidget(choose_);
  empty_ = nullptr;  // made by retext()
  grid_ = new ScanPageGrid(this, content_);
  column_->addWidget(grid_);
  // Chips without choices, and the card around them, only hold the place in the column. retext()
  // swaps in the real ones at the end of the constructor.
  chips_ = choiceWrap<ScanFilter>(filter_, {}, [this](ScanFilter f) { setFilter(f); });
  chips_->setObjectName(QStringLiteral("scan-filter"));
  filterCard_ = new OptionCard(QString(), chips_, content_);
  column_->addWidget(filterCard_);
  create_ = new PrimaryButton(QString(), {}, icons::picture_as_pdf, false, content_);
  create_->setObjectName(QStringLiteral("scan-create"));
  create_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  column_->addWidget(create_);
  auto* note = new LockNote(content_);
  note->setObjectName(QStringLiteral("scan-note"));
  column_->addWidget(note);
  column_->addStretch(1);
  connect(uiChanges(), &UiChanges::changed, this, [this] { retext(); });
  // Must come last: it uses the grid, the filter card and the note, all of which have to exist and
  // be in the column by now.
  retext();
}

// Renews all texts and themed icons. Widgets with setters are updated in place, the others are
// made anew, and refresh() then restores their visibility and enabled state.
void ScanScreen::retext() {
  const AppLocalizations& t = l10n();
  header_->setTexts(t.scanTitleA(), t.scanTitleB(), t.scanSubtitle());
  choose_->setText(t.scanChooseImages());
  choose_->setIcon(materialQIcon(icons::photo_library, 20, rc(this).textPrimary));
  // The empty state and the chips carry their texts from when they were made.
  if (empty_) {
    // Deletion waits for the event loop, so the old widget is hidden at once to keep it from
    // showing beside the new one.
    empty_->hide();
    empty_->deleteLater();
  }
  empty_ = new EmptyState(icons::document_scanner, t.scanEmptyTitle(), t.scanEmptyText(), {}, {}, content_);
  empty_->setObjectName(QStringLiteral("scan-empty"));
  // Put in at the grid's index, which keeps it directly above the grid each time it is remade.
  column_->insertWidget(column_->indexOf(grid_), empty_);
  // Made with the current filter, so the user's choice survives a change of language or theme.
  auto* chips = choiceWrap<ScanFilter>(filter_,
                                       {{ScanFilter::color, t.scanFilterColor()},
                                        {ScanFilter::grayscale, t.scanFilterGrayscale()},
                                        {ScanFilter::blackWhite, t.scanFilterBlackWhite()}},
                                       [this](ScanFilter f) { setFilter(f); });
  chips->setObjectName(QStringLiteral("scan-filter"));
  auto* card = new OptionCard(t.scanFilter(), chips, content_);
  column_->replaceWidget(filterCard_, card);
  filterCard_->hide();
  filterCard_->deleteLater();
  filterCard_ = card;
  chips_ = chips;
  for (QPushButton* chip : chips_->chips()) {
    QFont f = chip->font();
    f.setWeight(QFont::DemiBold);
    chip->setFont(f);
  }
  // The note is looked up by the name set in the constructor, and the two must stay the same
  // because the result is used directly.
  findChild<LockNote*>(QStringLiteral("scan-note"))->setText(t.scanNote());
  refresh();
}

// Derives the state of the widgets from the pages, the filter and the busy flag. It changes none
// of these three, so it can be called after any change to them.
void ScanScreen::refresh() {
  const AppLocalizations& t = l10n();
  const bool hasPages = !pages_.isEmpty();
  choose_->setEnabled(!busy_);
  empty_->setVisible(!hasPages);
  grid_->setVisible(hasPages);
  filterCard_->setVisible(hasPages);
  chips_->setValue(int(filter_));
  chips_->setChipsEnabled(!busy_);
  create_->setLabel(hasPages ? t.scanCreatePages(int(pages_.size())) : t.scanCreate());
  create_->setBusy(busy_);
  // With no pages, or while a PDF is being made, the button gets an empty action in place of
  // create().
  create_->setAction(hasPages && !busy_ ? std::function<void()>([this] { create(); }) : std::function<void()>{});
  // New tiles are made only when the count differs. A turn or a busy change keeps the tiles, and
  // the loop below updates them.
  if (grid_->tileCount() != pages_.size()) grid_->rebuild();
  for (int i = 0; i < grid_->tileCount(); ++i) {
    static_cast<PageTile*>(grid_->tile(i))->retext();
    grid_->tile(i)->update();
  }
}

void ScanScreen::showMessage(const QString& text) { showToolMessage(this, text); }

// Opens the picker and adds what was chosen. Failures are shown as a message, both when opening
// the picker throws and when the pick or the reading of a file fails later, so the returned future
// does not carry them on.
QFuture<void> ScanScreen::pickImages() {
  if (busy_) return QtFuture::makeReadyFuture();
  QFuture<QList<platform::PickedFile>> picking;
  try {
    picking = ToolFilePicker::pickFiles(platform::FileType::image, imageExtensions());
  } catch (...) {
    showMessage(toolFailureMessage(l10n(), std::current_exception()));
    return QtFuture::makeReadyFuture();
  }
  // Taking the future instead of its value lets result() throw inside the try block; otherwise a
  // failed pick would skip this step.
  return picking.then(this, [this](QFuture<QList<platform::PickedFile>> done) {
    try {
      const QList<platform::PickedFile> files = done.result();
      QList<QByteArray> pictures;
      // All files are read before any page is added, so if one read throws, none of this choice is
      // added.
      for (const platform::PickedFile& file : files) pictures.append(file.readBytes());
      addPages(pictures);
    } catch (...) {
      showMessage(toolFailureMessage(l10n(), std::current_exception()));
    }
  });
}

// Adds the pages at once with empty thumbnails, so the tiles appear without waiting for the
// decoding. Each thumbnail is filled in when its worker is done, in whatever order they finish.
void ScanScreen::addPages(const QList<QByteArray>& pictures) {
  if (pictures.isEmpty()) return;
  for (const QByteArray& bytes : pictures) {
    // An index could go stale while the worker runs. With ids 5, 6 and 7, removing the first page
    // moves id 7 from index 2 to index 1, and the lookup still finds it.
    const quint64 id = nextId_++;
    pages_.append(Page{bytes, 0, {}});
    ids_.append(id);
    // Thumbnails are decoded on a worker and find their page by its id.
    onUi(this, QtConcurrent::run([bytes] { return thumbnailOf(bytes); })).then(this, [this, id](const QImage& thumb) {
      const qsizetype at = ids_.indexOf(id);
      // The page was removed while its thumbnail was being decoded, so the result is dropped.
      if (at < 0) return;
      pages_[at].thumbnail = thumb;
      if (QWidget* tile = grid_->tile(int(at))) tile->update();
    });
  }
  refresh();
}

void ScanScreen::rotatePage(int index) {
  if (busy_ || index < 0 || index >= pages_.size()) return;
  // Clockwise, and back to 0 after the third turn. Only the count changes; the picture's bytes are
  // turned when the PDF is made.
  pages_[index].quarterTurns = (pages_[index].quarterTurns + 1) % 4;
  refresh();
}

void ScanScreen::removePage(int index) {
  if (busy_ || index < 0 || index >= pages_.size()) return;
  pages_.removeAt(index);
  // Both lists must lose the same index, since the id at a position is what ties a late thumbnail
  // to the page there.
  ids_.removeAt(index);
  // Rebuilding first makes the tile count match again, so refresh() does not build the tiles a
  // second time.
  grid_->rebuild();
  refresh();
}

// Only stores the choice: the tiles go on showing unfiltered pictures, and the filter is applied
// when create() prepares the pages.
void ScanScreen::setFilter(ScanFilter filter) {
  if (busy_) return;
  filter_ = filter;
  refresh();
}

void ScanScreen::endCreate() {
  busy_ = false;
  refresh();
}

// Builds the PDF on a worker, offers it for saving and reports the result. The busy flag is set
// before the work starts, which turns a second call into a finished future and keeps the pages
// from being turned or removed until endCreate().
QFuture<void> ScanScreen::create() {
  if (pages_.isEmpty() || busy_) return QtFuture::makeReadyFuture();
  busy_ = true;
  refresh();
  // The worker gets its own list of requests and does not touch the screen's pages. The byte
  // arrays are implicitly shared, so this does not copy the pictures.
  QList<ScanRequest> requests;
  for (const Page& page : pages_) requests.append(ScanRequest{page.bytes, filter_, page.quarterTurns});
  // One page after another on a worker, then the PDF from the prepared pages.
  QFuture<std::optional<QByteArray>> building = QtConcurrent::run([requests]() -> std::optional<QByteArray> {
    ImagesToPdfRequest pdf;
    for (const ScanRequest& request : requests) {
      std::optional<QByteArray> jpeg = prepareScanPage(request);
      // One page that cannot be prepared ends the whole run without a PDF, so a document with
      // missing pages is not saved.
      if (!jpeg) return std::nullopt;
      pdf.images.append(*jpeg);
    }
    return imagesToPdf(pdf);
  });
  const QString name = scanFileName(platform::clock().now());
  QPointer<ScanScreen> self(this);
  return onUi(this, building)
      .then(this,
            [this, name](QFuture<std::optional<QByteArray>> done) -> QFuture<void> {
              // If the worker threw, result() throws again here, and the last step turns it into a
              // message.
              const std::optional<QByteArray> pdf = done.result();
              if (!pdf) {
                showMessage(l10n().scanUnreadable());
                return QtFuture::makeReadyFuture();
              }
              return saveFiles({NamedBytes{name, *pdf}}).then(this, [this](const SaveOutcome& outcome) {
                // Nothing is shown when no file was saved.
                if (outcome.count > 0) showSaved(this, describeSave(l10n(), outcome, l10n().scanSaved()));
              });
            })
      .unwrap()
      .then(this, [this](QFuture<void> done) {
        try {
          // The future is already finished, so this does not block; it only rethrows a failure
          // from the earlier steps.
          done.waitForFinished();
        } catch (...) {
          showMessage(toolFailureMessage(l10n(), std::current_exception()));
        }
        // Reached after success, an unreadable page and a caught failure alike, so the controls
        // are enabled again in each case.
        endCreate();
      });
}

}  // namespace zarn
