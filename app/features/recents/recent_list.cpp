/*
 * Shows recent files as rows with a first-page thumbnail, a star and a remove menu, or an empty
 * view when there are none. RecentList recreates its rows whenever it is given files; each
 * RecentTile sends its changes to the recent-files notifier and does not alter its own copy.
 * PdfThumb answers from a shared cache when it can, else renders on the engine's worker and swaps
 * its skeleton for the page or a badge. New data therefore reaches the rows only through
 * setFiles().
 */
#include "features/recents/recent_list.h"

#include "core/files/formatting.h"
#include "core/state/ui_future.h"
#include "core/theme/ui_changes.h"
#include "core/theme/zarn_colors.h"
#include "core/widgets/badges.h"
#include "core/widgets/empty_state.h"
#include "core/widgets/material_icons.h"
#include "core/widgets/motion.h"
#include "core/widgets/paint_utils.h"
#include "core/widgets/round_icon_button.h"
#include "core/widgets/text_style.h"
#include "core/widgets/text_view.h"
#include "features/pdf_tools/domain/engine/pdf_engine.h"
#include "features/recents/recent_files_notifier.h"
#include "features/viewer/open/pdf_openers.h"
#include "l10n/app_localizations.h"

#include <QAbstractButton>
#include <QCache>
#include <QDateTime>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>
#include <QWindow>

#include <cmath>

namespace zarn {
namespace {

constexpr QRgb kFavoriteAmber = 0xFFC77A0B;
constexpr int kThumbWidth = 38;
constexpr int kThumbHeight = 50;

// Entries are inserted at the default cost of 1, so the limit means 256 images; beyond it QCache
// deletes the least recently used. The cache owns its images.
QCache<QString, QImage>& thumbCache() {
  static QCache<QString, QImage> cache(256);
  return cache;
}

// The same file at the same size and age draws the same thumbnail.
QString thumbKey(const QString& path, const QFileInfo& info, int w, int h, double dpr) {
  return QStringLiteral("%1|%2|%3|%4x%5@%6")
      .arg(path)
      .arg(info.lastModified().toMSecsSinceEpoch())
      .arg(info.size())
      .arg(w)
      .arg(h)
      .arg(dpr);
}

// Draws page 1 fitted into w x h logical pixels at the pixel ratio, at no more than maxDpi.
QImage renderFirstPage(const QString& path, int w, int h, double dpr, int maxDpi) {
  engine::EngineDocument doc = engine::EngineDocument::openFile(path);
  // Each throw here leaves the thumbnail without an image and ends in the caller's failure branch,
  // which shows the badge.
  if (doc.pageCount() < 1) throw engine::EngineFormatError(QStringLiteral("No pages"));
  const engine::EnginePage page = doc.page(0);
  if (page.width <= 0 || page.height <= 0) throw engine::EngineFormatError(QStringLiteral("Empty page"));
  // The smaller ratio keeps the whole page inside the box. A 612 x 792 page in 38 x 50 at ratio 2
  // gives min(76 / 612, 100 / 792), about 0.124, so 76 x 98 pixels. A scale of 1 is 72 dpi, hence
  // the cap of maxDpi / 72.
  double scale = std::min(w * dpr / page.width, h * dpr / page.height);
  scale = std::min(scale, maxDpi / 72.0);
  // A very long or narrow page could round to 0 pixels on one side, so each side is at least 1.
  const int pw = std::max(1, int(std::lround(page.width * scale)));
  const int ph = std::max(1, int(std::lround(page.height * scale)));
  QImage image = doc.render(0, pw, ph);
  if (image.isNull()) throw engine::EngineFormatError(QStringLiteral("Page not drawn"));
  // Lets the painting code read the image's size in logical pixels.
  image.setDevicePixelRatio(dpr);
  return image;
}

// The lookup by name runs once; a fixed code point stands in when the name gives no icon.
MaterialIcon historyGlyph() {
  static const MaterialIcon icon = [] {
    const MaterialIcon named = materialIconNamed(QStringLiteral("history"));
    return named.isNull() ? MaterialIcon{0xe889} : named;
  }();
  return icon;
}

}  // namespace

// ---------------------------------------------------------------------------
// PdfThumb

PdfThumb::PdfThumb(const QString& path, int width, int height, QWidget* parent)
    : QWidget(parent), path_(path), width_(width), height_(height) {
  setFixedSize(width, height);
  connect(uiChanges(), &UiChanges::changed, this, [this] { update(); });

  const QFileInfo info(path);
  if (!info.isFile()) {
    showBadge();  // a file that is gone opens nothing
    return;
  }
  // The window handle is null until the native window exists; the application's ratio is used
  // then. The ratio is part of the cache key, so images for different ratios stay apart.
  const double dpr = parent && parent->window()->windowHandle()
                         ? parent->window()->windowHandle()->devicePixelRatio()
                         : qGuiApp->devicePixelRatio();
  const QString key = thumbKey(path, info, width, height, dpr);
  if (const QImage* cached = thumbCache().object(key)) {
    showPage(*cached);
    return;
  }
  // Stays as content_ until showPage() or showBadge() deletes it.
  auto* skeleton = new Skeleton(0, this);
  skeleton->setGeometry(rect().adjusted(1, 1, -1, -1));
  content_ = skeleton;
  const int maxDpi = maxDpiForWidth(width);
  // The render job captures plain values and not the widget, because it runs on the worker while
  // the widget may go away. The callbacks take the widget as their context, since they touch it.
  onUi(this, engine::engineWorker().run(
                 [path, width, height, dpr, maxDpi] { return renderFirstPage(path, width, height, dpr, maxDpi); }))
      .then(this,
            [this, key](const QImage& image) {
              // The cache takes over its own QImage and may evict it at any later insert, so the
              // page is shown from the result and not from the cached pointer.
              thumbCache().insert(key, new QImage(image));
              showPage(image);
            })
      .onFailed(this, [this] { showBadge(); });
}

void PdfThumb::clearCache() { thumbCache().clear(); }

void PdfThumb::showBadge() {
  delete content_;
  look_ = Look::badge;
  page_ = QImage();
  // The badge is a square as wide as the thumbnail, centred vertically: at 38 x 50 it sits at y =
  // 6. It needs an explicit show() because a child added to a visible parent stays hidden.
  auto* badge = new PdfBadge(width_, this);
  badge->setFixedSize(width_, width_);
  badge->move(0, (height_ - width_) / 2);
  badge->show();
  content_ = badge;
  update();
  emit settled();
}

void PdfThumb::showPage(const QImage& image) {
  delete content_;
  content_ = nullptr;
  look_ = Look::page;
  // QImage shares its data, so this copy is cheap and survives eviction from the cache.
  page_ = image;
  update();
  emit settled();
}

void PdfThumb::paintEvent(QPaintEvent*) {
  // The badge child draws itself, without the white sheet and border; the loading look does get
  // them, behind the skeleton.
  if (look_ == Look::badge) return;
  const ZarnColors& c = rc(this);
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  // The half-pixel inset centres the 1-wide border on whole pixels.
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  QPainterPath clip;
  clip.addRoundedRect(box, 6, 6);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  p.drawPath(clip);
  if (look_ == Look::page && !page_.isNull()) {
    p.save();
    p.setClipPath(clip);
    const QSizeF size = page_.deviceIndependentSize();
    // Fits the page again, now to the inset box: a 38 x 49 page in 37 x 49 is scaled by 37 / 38
    // and centred. The clip rounds its corners and is restored before the border is drawn over its
    // edge.
    const double s = std::min(box.width() / size.width(), box.height() / size.height());
    const QSizeF fitted(size.width() * s, size.height() * s);
    const QRectF target(box.center().x() - fitted.width() / 2, box.center().y() - fitted.height() / 2,
                        fitted.width(), fitted.height());
    p.drawImage(target, page_);
    p.restore();
  }
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(c.border, 1));
  p.drawPath(clip);
}

// ---------------------------------------------------------------------------
// RecentTile

RecentTile::RecentTile(const RecentFile& file, Scope& scope, QWidget* parent)
    : QWidget(parent), file_(file), scope_(scope) {
  setAttribute(Qt::WA_Hover);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  setAccessibleName(file.name);

  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(14, 10, 14, 10);
  row->setSpacing(0);
  thumb_ = new PdfThumb(file.path, kThumbWidth, kThumbHeight, this);
  row->addWidget(thumb_, 0, Qt::AlignVCenter);
  row->addSpacing(14);

  auto* text = new QVBoxLayout;
  text->setSpacing(2);
  name_ = new TextView(file.name, 15, 500, [](const ZarnColors& c) { return c.textPrimary; }, this);
  name_->setMaxLines(1);
  // Ignoring the width hint stops a long name from widening the row; the text column takes what
  // the thumbnail and buttons leave.
  name_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  meta_ = new TextView(QString(), 12, 400, [](const ZarnColors& c) { return c.textSecondary; }, this);
  meta_->setMaxLines(1);
  meta_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  text->addWidget(name_);
  text->addWidget(meta_);
  row->addLayout(text, 1);

  auto* star = new RoundIconButton(40, this);
  // The star's look is fixed when the tile is built, so a toggle shows once the list rebuilds its
  // tiles.
  if (file.favorite) {
    star->setGlyph(icons::star, [](const ZarnColors&) { return QColor::fromRgba(kFavoriteAmber); });
  } else {
    star->setGlyph(icons::star_border, [](const ZarnColors& c) { return c.textSecondary; });
  }
  star_ = star;
  connect(star_, &QAbstractButton::clicked, this, [this] {
    // Exceptions must not escape a slot into Qt's event loop, so they end here.
    try {
      scope_.read(recentFilesProvider).toggleFavorite(file_.path);
    } catch (...) {
    }
  });
  row->addWidget(star_, 0, Qt::AlignVCenter);

  auto* more = new RoundIconButton(40, this);
  more->setGlyph(icons::more_horiz, [](const ZarnColors& c) { return c.textSecondary; });
  menuButton_ = more;
  menu_ = new QMenu(this);
  remove_ = menu_->addAction(QString());
  connect(remove_, &QAction::triggered, this, [this] {
    try {
      scope_.read(recentFilesProvider).remove(file_.path);  // the file itself is untouched
    } catch (...) {
    }
  });
  connect(menuButton_, &QAbstractButton::clicked, this, [this] {
    // popup() returns at once, so the menu runs without a nested event loop; it opens at the
    // button's lower left corner.
    menu_->popup(menuButton_->mapToGlobal(QPoint(0, menuButton_->height())));
  });
  row->addWidget(menuButton_, 0, Qt::AlignVCenter);

  connect(uiChanges(), &UiChanges::changed, this, [this] { retext(); });
  retext();
}

QString RecentTile::subtitle() const { return meta_->text(); }

// Runs at construction and on each UI change. The relative time is worked out only then, and the
// menu's style sheet holds literal colours, so a theme change has to write it again.
void RecentTile::retext() {
  const AppLocalizations& t = l10n();
  meta_->setText(formatRelative(t, file_.openedAt) + QStringLiteral(" · ") + formatBytes(file_.size));
  star_->setToolTip(t.recentFavorite());
  menuButton_->setToolTip(t.recentRemove());
  remove_->setText(t.recentRemove());
  const ZarnColors& c = rc(this);
  menu_->setStyleSheet(QStringLiteral("QMenu { background: %1; color: %2; border: 1px solid %3;"
                                      " border-radius: 8px; padding: 4px; }"
                                      "QMenu::item { padding: 8px 16px; border-radius: 6px; }"
                                      "QMenu::item:selected { background: %4; }")
                           .arg(c.surface.name(), c.textPrimary.name(), c.border.name(),
                                c.mutedFill.name()));
  update();
}

void RecentTile::open() {
  try {
    openPdfPath(this, scope_, file_.path);
  } catch (...) {
    // Opening reports its own failures.
  }
}

void RecentTile::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) pressed_ = true;
  e->accept();
}

void RecentTile::mouseReleaseEvent(QMouseEvent* e) {
  // A tap needs a left press that began on this tile and a release inside it; dragging off before
  // letting go cancels it.
  const bool tap = pressed_ && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
  pressed_ = false;
  e->accept();
  if (tap) open();
}

void RecentTile::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space) {
    open();
    return;
  }
  // Other keys go to the base class so that they can travel on to the parent.
  QWidget::keyPressEvent(e);
}

void RecentTile::enterEvent(QEnterEvent* e) {
  hovered_ = true;
  update();
  QWidget::enterEvent(e);
}

void RecentTile::leaveEvent(QEvent* e) {
  hovered_ = false;
  update();
  QWidget::leaveEvent(e);
}

void RecentTile::focusInEvent(QFocusEvent* e) {
  // The ring marks focus reached with the keyboard only.
  keyboardFocus_ = e->reason() == Qt::TabFocusReason || e->reason() == Qt::BacktabFocusReason;
  update();
  QWidget::focusInEvent(e);
}

void RecentTile::focusOutEvent(QFocusEvent* e) {
  keyboardFocus_ = false;
  update();
  QWidget::focusOutEvent(e);
}

void RecentTile::paintEvent(QPaintEvent*) {
  const ZarnColors& c = rc(this);
  QPainter p(this);
  if (hovered_ || pressed_) p.fillRect(rect(), withOpacity(c.textPrimary, pressed_ ? 0.08 : 0.04));
  if (hasFocus() && keyboardFocus_) {
    p.setRenderHint(QPainter::Antialiasing);
    paintFocusRing(p, QRectF(rect()).adjusted(2, 2, -2, -2), 8, c.info);
  }
}

// ---------------------------------------------------------------------------
// RecentList

RecentList::RecentList(const QList<RecentFile>& files, const std::optional<QString>& emptyText,
                       QWidget* parent)
    : RecentList(files, emptyText, rootScope(), parent) {}

RecentList::RecentList(const QList<RecentFile>& files, const std::optional<QString>& emptyText,
                       Scope& scope, QWidget* parent)
    : QWidget(parent), scope_(scope), files_(files), emptyText_(emptyText) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(1);  // room for the dividers between rows
  connect(uiChanges(), &UiChanges::changed, this, [this] {
    // Tiles refresh their own texts, but the empty view gets its strings when it is built and must
    // be made anew. The repaint is for the divider colour.
    if (files_.isEmpty()) rebuild();
    update();
  });
  rebuild();
}

void RecentList::setFiles(const QList<RecentFile>& files, const std::optional<QString>& emptyText) {
  files_ = files;
  emptyText_ = emptyText;
  rebuild();
}

void RecentList::rebuild() {
  auto* column = static_cast<QVBoxLayout*>(layout());
  // Deletion is deferred because a rebuild can be set off from a tile's own star or menu handler,
  // which is still running. The loop below deletes only the layout items, not the widgets.
  for (RecentTile* tile : tiles_) tile->deleteLater();
  tiles_.clear();
  if (empty_) empty_->deleteLater();
  empty_ = nullptr;
  while (column->count() > 0) delete column->takeAt(0);

  if (!files_.isEmpty()) {
    column->setContentsMargins(0, 0, 0, 0);
    for (const RecentFile& f : files_) {
      auto* tile = new RecentTile(f, scope_, this);
      tiles_.append(tile);
      column->addWidget(tile);
    }
  } else if (emptyText_) {
    auto* text = new TextView(*emptyText_, 12, 400, [](const ZarnColors& c) { return c.textSecondary; }, this);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    // Only the plain text has outer padding; the other two branches reset the margins because the
    // layout is reused.
    column->setContentsMargins(16, 28, 16, 28);
    column->addWidget(text);
    empty_ = text;
  } else {
    const AppLocalizations& t = l10n();
    // The guarded pointer turns the button's action into nothing if the list has been destroyed.
    QPointer<RecentList> self(this);
    auto* state = new EmptyState(historyGlyph(), t.recentEmptyTitle(), t.recentEmptyText(),
                                 t.recentOpenPdf(),
                                 [self] {
                                   if (self) pickAndOpenPdf(self, self->scope_);
                                 },
                                 this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(state, 0, Qt::AlignHCenter);
    empty_ = state;
  }
  updateGeometry();
  update();
}

void RecentList::paintEvent(QPaintEvent*) {
  if (tiles_.size() < 2) return;
  QPainter p(this);
  const QColor border = rc(this).border;
  // A 1-high divider between rows, none before the first.
  for (qsizetype i = 1; i < tiles_.size(); ++i) {
    // The layout's spacing of 1 leaves this line free above each later tile: a first row 70 high
    // puts the second at y = 71 and the divider at y = 70.
    const QRect g = tiles_[i]->geometry();
    p.fillRect(QRect(0, g.top() - 1, width(), 1), border);
  }
}

}  // namespace zarn
