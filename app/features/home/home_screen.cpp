/*
 * Builds the home screen and the files screen and keeps both in step with the recent files, the
 * search text and the language. HomeScreen stacks six fading sections. Its rebuild refills them
 * when the language or the wide or narrow layout changes, and ends with refreshLists, which also
 * runs alone when recents or search change and renews only the continue card, quick tools and
 * recent list. Dropped PDFs go to openPdfPath, and maybeStartTour starts the guided tour after a
 * delay if its conditions still hold. FilesScreen keeps its list widget and replaces only its
 * header.
 */
#include "features/home/home_screen.h"

#include "core/files/formatting.h"
#include "core/platform/drops.h"
#include "core/router/router.h"
#include "core/settings/settings_state.h"
#include "core/state/scope.h"
#include "core/theme/ui_changes.h"
#include "core/theme/zarn_colors.h"
#include "core/widgets/badges.h"
#include "core/widgets/brand.h"
#include "core/widgets/layout_rules.h"
#include "core/widgets/material_icons.h"
#include "core/widgets/motion.h"
#include "core/widgets/paint_utils.h"
#include "core/widgets/section_header.h"
#include "core/widgets/text_style.h"
#include "core/widgets/text_view.h"
#include "core/widgets/tool_art.h"
#include "core/widgets/tool_tile.h"
#include "features/home/home_rules.h"
#include "features/home/home_widgets.h"
#include "features/recents/recent_files_notifier.h"
#include "features/recents/recent_list.h"
#include "features/shell/tour_targets.h"
#include "features/viewer/open/pdf_openers.h"
#include "l10n/app_localizations.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace zarn {
namespace {

constexpr QRgb kHeroDark = 0xFF14070A;
constexpr QRgb kHeroMiddle = 0xFF3A0A10;
constexpr QRgb kHeroLight = 0xFF8E0B12;
constexpr QRgb kPrivacyGreen = 0xFF16845B;
constexpr MaterialIcon kArrowForward{0xe5c8};

// Colours are passed to TextView as functions of the palette instead of fixed values, so they are
// not tied to the theme in force when the screen was built.
QColor primaryText(const ZarnColors& c) { return c.textPrimary; }
QColor secondaryText(const ZarnColors& c) { return c.textSecondary; }

// Empties a layout, nested layouts included, but leaves the layout itself in place for new
// content. Widgets are deleted later, not at once, because the call can come from a widget's own
// signal: the button that clears the recents sits in the very header that FilesScreen::rebuild
// empties. Until then they are still children of their parent, so they are hidden to keep them
// from showing beside their replacements. Deleting the item frees only a spacer, a nested layout
// or the wrapper around a widget, not the widget.
void clearLayout(QLayout* layout) {
  while (QLayoutItem* item = layout->takeAt(0)) {
    if (QWidget* w = item->widget()) {
      w->hide();
      w->deleteLater();
    } else if (QLayout* inner = item->layout()) {
      clearLayout(inner);
    }
    delete item;
  }
}

// Failures are logged and dropped here, because the callers are click handlers and an exception
// must not travel through Qt's event loop.
void pushTo(const QString& location) {
  try {
    appRouter().push(location);
  } catch (const std::exception& e) {
    qWarning("Navigation to %s failed: %s", qPrintable(location), e.what());
  }
}

void goTo(const QString& location) {
  try {
    appRouter().go(location);
  } catch (const std::exception& e) {
    qWarning("Navigation to %s failed: %s", qPrintable(location), e.what());
  }
}

// A text button ("See all  ›", "Clear recents") in the brand-text colour.
QPushButton* textButton(const QString& label, std::function<void()> onTap, QWidget* parent) {
  auto* b = new QPushButton(label, parent);
  b->setProperty("zarnKind", QStringLiteral("text"));
  b->setCursor(Qt::PointingHandCursor);
  // The button is also the context of the connection, so the stored action goes away together with
  // it.
  QObject::connect(b, &QPushButton::clicked, b, [onTap = std::move(onTap)] { onTap(); });
  return b;
}

// A widget that runs an action when clicked and paints through a function.
class TapBox : public QWidget {
public:
  using Paint = std::function<void(QPainter&, const TapBox*)>;
  // An empty onTap makes a box that only paints: no hand cursor, and presses change nothing. The
  // hero banner and the drop overlay are used that way.
  TapBox(Paint paint, std::function<void()> onTap, QWidget* parent = nullptr)
      : QWidget(parent), paint_(std::move(paint)), onTap_(std::move(onTap)) {
    if (onTap_) setCursor(Qt::PointingHandCursor);
    // Makes Qt repaint the box when the pointer enters or leaves, which the paint functions need
    // because they test underMouse().
    setAttribute(Qt::WA_Hover);
    connect(uiChanges(), &UiChanges::changed, this, qOverload<>(&QWidget::update));
  }
  // Public because the paint functions read it to draw the pressed look.
  bool pressed = false;

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (paint_) paint_(p, this);
  }
  void mousePressEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton && onTap_) {
      pressed = true;
      update();
    }
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    // A tap counts only if it began on this box and ends inside it, so dragging off before letting
    // go cancels it. The pressed look is reset before the action runs, since the action may leave
    // the screen or replace this very box.
    const bool hit = pressed && rect().contains(e->position().toPoint());
    pressed = false;
    update();
    if (hit && onTap_) {
      try {
        onTap_();
      } catch (const std::exception& ex) {
        qWarning("The action failed: %s", ex.what());
      }
    }
  }
  void keyPressEvent(QKeyEvent* e) override {
    if (onTap_ && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space)) {
      onTap_();
      return;
    }
    QWidget::keyPressEvent(e);
  }

private:
  Paint paint_;
  std::function<void()> onTap_;
};

// The banner's background: the dark red gradient, the studio picture at 32 % on the
// right, and a veil of the darkest colour fading out towards the right.
void paintHero(QPainter& p, const QRect& r) {
  QPainterPath clip;
  clip.addRoundedRect(QRectF(r), 20, 20);
  p.setClipPath(clip);
  QLinearGradient g(r.topLeft(), r.bottomRight());
  g.setColorAt(0, QColor::fromRgba(kHeroDark));
  g.setColorAt(0.5, QColor::fromRgba(kHeroMiddle));
  g.setColorAt(1, QColor::fromRgba(kHeroLight));
  p.fillRect(r, g);
  // Static, so the picture is read once and shared by later paints.
  static const QImage studio(QStringLiteral(":/assets/images/home_studio.jpg"));
  if (!studio.isNull()) {
    // Cover the box, aligned right.
    const double scale = std::max(double(r.width()) / studio.width(), double(r.height()) / studio.height());
    const QSizeF size(studio.width() * scale, studio.height() * scale);
    // QRect::right() is left + width - 1, so the + 1 brings the picture flush with the true right
    // edge.
    const QRectF target(r.right() + 1 - size.width(), r.top() + (r.height() - size.height()) / 2, size.width(),
                        size.height());
    p.setOpacity(0.32);
    p.drawImage(target, studio);
    p.setOpacity(1);
  }
  // The veil goes over the picture and is strongest on the left, where the headline stands: 92 %
  // at the edge, 35 % in the middle and nothing at the right.
  QLinearGradient veil(r.topLeft(), r.topRight());
  QColor dark = QColor::fromRgba(kHeroDark);
  dark.setAlphaF(0.92);
  veil.setColorAt(0, dark);
  dark.setAlphaF(0.35);
  veil.setColorAt(0.5, dark);
  dark.setAlphaF(0);
  veil.setColorAt(1, dark);
  p.fillRect(r, veil);
  p.setClipping(false);
}

// The logo turned by -0.08 radian.
class TiltedLogo : public QWidget {
public:
  explicit TiltedLogo(int size, QWidget* parent) : QWidget(parent), size_(size) {
    // The 16 px extra leave room for the turned corners: a 150 px logo turned by 0.08 radian spans
    // about 150 x (0.997 + 0.080) = 161.5 px, within the 166 px of the widget.
    setFixedSize(size + 16, size + 16);
    setAccessibleName(QStringLiteral("Zarn"));
  }

protected:
  void paintEvent(QPaintEvent*) override {
    static const QImage logo(QStringLiteral(":/assets/images/logo.png"));
    if (logo.isNull()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(width() / 2.0, height() / 2.0);
    // QPainter turns in degrees, clockwise for positive values, so this is about 4.6 degrees
    // anticlockwise around the origin set just before.
    p.rotate(-0.08 * 180.0 / M_PI);
    p.drawImage(QRectF(-size_ / 2.0, -size_ / 2.0, size_, size_), logo);
  }

private:
  int size_;
};

QPushButton* heroButton(const QString& label, MaterialIcon icon, bool filled, std::function<void()> onTap,
                        QWidget* parent) {
  auto* b = new QPushButton(label, parent);
  b->setCursor(Qt::PointingHandCursor);
  // The colours are fixed instead of taken from the theme, because the banner behind the buttons
  // looks the same in every theme.
  const QColor text = filled ? QColor::fromRgba(kHeroDark) : QColor(Qt::white);
  b->setIcon(materialQIcon(icon, 20, text));
  b->setIconSize(QSize(20, 20));
  b->setFont(zarnFont(b, 15, 600));
  b->setMinimumHeight(48);
  b->setStyleSheet(filled ? QStringLiteral("QPushButton{background:#ffffff;color:#14070A;border:none;"
                                           "border-radius:12px;padding:0 22px;}"
                                           "QPushButton:hover{background:#f1eded;}")
                          : QStringLiteral("QPushButton{background:transparent;color:#ffffff;"
                                           "border:1.5px solid rgba(255,255,255,0.85);border-radius:12px;"
                                           "padding:0 22px;}"
                                           "QPushButton:hover{background:rgba(255,255,255,0.08);}"));
  QObject::connect(b, &QPushButton::clicked, b, [onTap = std::move(onTap)] {
    try {
      onTap();
    } catch (const std::exception& e) {
      qWarning("The action failed: %s", e.what());
    }
  });
  return b;
}

// A small chip of a picture format.
class FormatChip : public QWidget {
public:
  FormatChip(const QString& label, QWidget* parent) : QWidget(parent), label_(label) {
    connect(uiChanges(), &UiChanges::changed, this, qOverload<>(&QWidget::update));
  }
  QSize sizeHint() const override {
    const QFontMetrics fm(zarnFont(this, 12, 600));
    // Leaves 10 px on each side of the text and 5 px above and below, measured in the same font
    // that paintEvent uses.
    return QSize(fm.horizontalAdvance(label_) + 20, fm.height() + 10);
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ZarnColors& c = rc(this);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 8, 8);
    p.fillPath(path, c.mutedFill);
    p.setFont(zarnFont(this, 12, 600));
    p.setPen(c.textPrimary);
    p.drawText(rect(), Qt::AlignCenter, label_);
  }

private:
  QString label_;
};

}  // namespace

// --- HomeScreen ---

HomeScreen::HomeScreen(QWidget* parent) : QWidget(parent) {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  scroll_ = new QScrollArea(this);
  preparePageScroll(scroll_);
  outer->addWidget(scroll_);
  auto* page = new QWidget;
  page->setAutoFillBackground(false);
  column_ = new QVBoxLayout(page);
  column_->setSpacing(0);
  // One entry per section, top to bottom: search field, hero, continue card, quick tools, recents
  // with image conversion, and privacy card. The rest of the class addresses sections_ and
  // holders_ by these indexes, so a new section in the middle shifts them all. The continue card
  // and the quick tools share the delay of 140 and come in together.
  const int delays[] = {0, 70, 140, 140, 210, 280};
  for (int delay : delays) {
    auto* holder = new QWidget;
    auto* box = new QVBoxLayout(holder);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    auto* section = new FadeSlideIn(holder, delay);
    sections_.append(section);
    holders_.append(box);
    column_->addWidget(section);
  }
  // Takes up the spare height, so that a short page keeps its sections at the top instead of
  // spreading them.
  column_->addStretch(1);
  scroll_->setWidget(page);

  dropOverlay_ = new TapBox(
      [](QPainter& p, const TapBox* box) {
        const ZarnColors& c = rc(box);
        const QRectF r = QRectF(box->rect()).adjusted(1, 1, -1, -1);
        QPainterPath path;
        path.addRoundedRect(r, 16, 16);
        p.fillPath(path, withOpacity(c.brandTint, 0.85));
        p.setPen(QPen(c.brand, 2));
        p.drawPath(path);
        p.setFont(zarnFont(box, 18, 700));
        p.setPen(c.brandText);
        p.drawText(box->rect(), Qt::AlignCenter | Qt::TextWordWrap, l10n().homeDropPdf());
      },
      {}, this);
  // The overlay only shows a message, so mouse events pass through it to the screen.
  dropOverlay_->setAttribute(Qt::WA_TransparentForMouseEvents);
  dropOverlay_->hide();

  drop_ = new platform::FileDropTarget(this);
  connect(drop_, &platform::FileDropTarget::draggingChanged, this, &HomeScreen::setDragging);
  connect(drop_, &platform::FileDropTarget::dropped, this, [this](const QStringList& paths) {
    setDragging(false);
    // Only the first PDF of a drop is opened; a drop without one just removes the overlay.
    if (const auto pdf = firstDroppedPdf(paths)) {
      try {
        openPdfPath(this, *pdf);
      } catch (const std::exception& e) {
        qWarning("The dropped PDF could not be opened: %s", e.what());
      }
    }
  });

  connect(&read(recentFilesProvider), &Notifier::changed, this, &HomeScreen::refreshLists);
  connect(&read(searchQueryProvider), &Notifier::changed, this, &HomeScreen::refreshLists);
  connect(uiChanges(), &UiChanges::changed, this, [this] {
    // Texts are copied into the widgets when they are built, so only a new language calls for a
    // rebuild; the painted boxes and chips repaint themselves on other changes.
    if (l10n().localeName() != language_) rebuild();
  });
  connect(&read(onboardingDoneProvider), &Notifier::changed, this, [this] {
    if (read(onboardingDoneProvider).state()) maybeStartTour();
  });
  connect(&read(tourRequestProvider), &Notifier::changed, this, [this] {
    // Waits for the event loop, so the flags are read as they stand after the code that made the
    // request has finished.
    QTimer::singleShot(0, this, [this] { maybeStartTour(); });
  });
  wide_ = isWideLayout(this);
  rebuild();
}

HomeScreen::~HomeScreen() = default;

// Throws away the content of all sections and builds it again for the current language and width.
// The section frames and their holders stay, so their place in the column is kept. It is run by
// the constructor, by a language change, and by resizeEvent or showEvent when the layout has
// switched between wide and narrow.
void HomeScreen::rebuild() {
  try {
    language_ = l10n().localeName();
    wide_ = isWideLayout(this);
    const int side = wide_ ? 28 : 16;
    column_->setContentsMargins(side, wide_ ? 8 : 4, side, 32);
    // The narrow search field keeps what was typed in it across a rebuild of the screen.
    const QString typed = mobileSearch_ ? mobileSearch_->lineEdit()->text() : QString();
    // The typed text has to be read before this, while the old search field is still the current
    // one.
    for (QVBoxLayout* box : holders_) clearLayout(box);
    recentList_ = nullptr;
    quickTools_ = nullptr;
    noResults_ = nullptr;
    continueCard_ = nullptr;
    openPdf_ = nullptr;

    // 1. The search field, narrow only; the wide search sits in the shell's top bar.
    mobileSearch_ = new SearchBox(SearchBox::Look{12, false, false});
    mobileSearch_->setHint(l10n().shellSearchHint());
    // Set before the signal is connected, so putting the old text back does not write to the
    // search query.
    mobileSearch_->lineEdit()->setText(typed);
    connect(mobileSearch_, &SearchBox::textChanged, this, [](const QString& text) {
      read(searchQueryProvider).set(text);
    });
    holders_[0]->addWidget(mobileSearch_);
    holders_[0]->addSpacing(12);
    // The field is built in the wide layout too and only hidden, so its text survives a change to
    // wide and back.
    sections_[0]->setVisible(!wide_);

    // Section 2, the continue card, is left out here because refreshLists fills it.
    buildHero(holders_[1]);
    buildQuickTools(holders_[3]);
    buildRecentAndConvert(holders_[4]);
    buildInfo(holders_[5]);
    // Must come last: it fills the quick tools, the no-results text and the recent list that the
    // calls above have just created.
    refreshLists();
  } catch (const std::exception& e) {
    qWarning("The home screen could not be built: %s", e.what());
  }
}

// The banner is a TapBox without an action whose layout carries the texts and buttons. Wide and
// narrow differ in padding, font sizes and the logo, which explains why a change of layout needs a
// rebuild and not just a resize.
void HomeScreen::buildHero(QVBoxLayout* into) {
  const AppLocalizations& t = l10n();
  auto* hero = new TapBox([](QPainter& p, const TapBox* box) { paintHero(p, box->rect()); }, {});
  auto* row = new QHBoxLayout(hero);
  const int pad = wide_ ? 32 : 20;
  row->setContentsMargins(pad, pad, pad, pad);
  row->setSpacing(16);
  auto* text = new QVBoxLayout;
  text->setSpacing(0);
  auto* headline = new TextView(t.homeHeroTitle(), wide_ ? 34 : 24, 800,
                                [](const ZarnColors&) { return QColor(Qt::white); }, hero);
  headline->setWordWrap(true);
  headline->setLineHeight(1.15);
  text->addWidget(headline);
  text->addSpacing(10);
  // The white of this line is 82 % opaque, int(0.82 * 255) = 209, and like the headline it ignores
  // the theme because the banner is dark in all of them.
  auto* line = new TextView(t.homeHeroText(), wide_ ? 16 : 13, 400,
                            [](const ZarnColors&) { return QColor(255, 255, 255, int(0.82 * 255)); }, hero);
  line->setWordWrap(true);
  text->addWidget(line);
  text->addSpacing(20);
  auto* buttons = new WrapRow(12, 10, hero);
  auto* open = heroButton(t.homeOpenPdf(), icons::folder, true, [this] { pickAndOpenPdf(this); }, buttons);
  // The mark is set on the new button at each rebuild, since the previous one is discarded.
  markTourTarget(open, tour_targets::openPdf);
  openPdf_ = open;
  buttons->addItem(open);
  buttons->addItem(heroButton(t.homeCreatePdf(), icons::add, false,
                              [] { pushTo(QStringLiteral("/convert")); }, buttons));
  text->addWidget(buttons);
  // Stretch 6 against the logo's 3 gives the text about two thirds of the row; without the logo it
  // takes the full width.
  row->addLayout(text, 6);
  if (wide_) {
    row->addWidget(new TiltedLogo(150, hero), 3, Qt::AlignCenter);
  }
  into->addWidget(hero);
}

void HomeScreen::buildQuickTools(QVBoxLayout* into) {
  const AppLocalizations& t = l10n();
  auto* section = new QWidget;
  markTourTarget(section, tour_targets::tools);
  auto* box = new QVBoxLayout(section);
  box->setContentsMargins(0, 32, 0, 0);
  box->setSpacing(12);
  box->addWidget(new SectionHeader(
      t.homeQuickTools(),
      textButton(t.homeSeeAll() + QStringLiteral("  \u203A"), [] { goTo(QStringLiteral("/tools")); }, nullptr)));
  // Copied so that the column function does not depend on this screen; a change of layout makes a
  // new grid with a new copy.
  const bool wide = wide_;
  quickTools_ = new TileGrid([wide](int w) { return quickToolColumns(wide, w); }, 12,
                             quickToolTileHeight(wide_), section);
  box->addWidget(quickTools_);
  // Stands right below the grid; refreshLists shows exactly one of the two, depending on whether a
  // tool matches the search.
  noResults_ = new TextView(t.homeNoResults(), 13, 400, secondaryText, section);
  noResults_->setWordWrap(true);
  noResults_->setContentsMargins(0, 20, 0, 20);
  box->addWidget(noResults_);
  into->addWidget(section);
}

// Puts the recent files and the image conversion card side by side when wide and one above the
// other when narrow. The recent list is created empty here and filled by refreshLists; the
// conversion card does not change until the next rebuild.
void HomeScreen::buildRecentAndConvert(QVBoxLayout* into) {
  const AppLocalizations& t = l10n();
  auto* area = new QWidget;
  // The casts give both branches the same type, which the conditional operator needs because
  // neither layout class converts to the other.
  QBoxLayout* split = wide_ ? static_cast<QBoxLayout*>(new QHBoxLayout(area))
                            : static_cast<QBoxLayout*>(new QVBoxLayout(area));
  split->setContentsMargins(0, 32, 0, 0);
  split->setSpacing(20);

  // Recent files.
  auto* recent = new QWidget(area);
  auto* recentBox = new QVBoxLayout(recent);
  recentBox->setContentsMargins(0, 0, 0, 0);
  recentBox->setSpacing(12);
  recentBox->addWidget(new SectionHeader(
      t.homeRecentFiles(),
      textButton(t.homeSeeAll() + QStringLiteral("  \u203A"), [] { goTo(QStringLiteral("/files")); }, nullptr)));
  auto* listCard = new CardBox(16, recent);
  auto* listBox = new QVBoxLayout(listCard);
  listBox->setContentsMargins(1, 4, 1, 4);
  recentList_ = new RecentList({}, std::nullopt, listCard);
  listBox->addWidget(recentList_);
  listBox->addStretch(1);
  // The conversion card gets the same minimum when wide, so the two cards line up at the bottom
  // even if the list is short.
  if (wide_) listCard->setMinimumHeight(440);
  recentBox->addWidget(listCard, 1);

  // Convert images.
  auto* convert = new QWidget(area);
  auto* convertBox = new QVBoxLayout(convert);
  convertBox->setContentsMargins(0, 0, 0, 0);
  convertBox->setSpacing(12);
  convertBox->addWidget(new SectionHeader(t.homeConvertImages(), new NewChip(t.newChipLabel())));
  auto* card = new CardBox(16, convert);
  markTourTarget(card, tour_targets::images);
  if (wide_) card->setMinimumHeight(440);
  auto* cardBox = new QVBoxLayout(card);
  cardBox->setContentsMargins(20, 20, 20, 20);
  cardBox->setSpacing(0);
  auto* line = new TextView(t.homeConvertImagesText(), 14, 400, secondaryText, card);
  line->setWordWrap(true);
  cardBox->addWidget(line);
  cardBox->addSpacing(14);
  auto* chips = new WrapRow(8, 8, card);
  for (const char* f : {"JPG", "PNG", "BMP", "GIF", "TIFF"}) chips->addItem(new FormatChip(QString::fromLatin1(f), chips));
  cardBox->addWidget(chips);
  cardBox->addSpacing(16);
  // Captured by value in the paint function; a language change rebuilds the box with the new text.
  const QString dropText = t.homeConvertImagesDrop();
  auto* dropArea = new TapBox(
      [dropText](QPainter& p, const TapBox* box) {
        const ZarnColors& c = rc(box);
        const QRectF r = QRectF(box->rect()).adjusted(0.75, 0.75, -0.75, -0.75);
        QPainterPath path;
        path.addRoundedRect(r, 12, 12);
        if (box->underMouse() || box->pressed) p.fillPath(path, withOpacity(c.brand, box->pressed ? 0.08 : 0.04));
        p.setPen(QPen(c.border, 1.5));
        p.drawPath(path);
        const double cy = r.center().y();
        // Icon and text are placed around the middle line: the icon ends 4 px above it and the
        // text starts 4 px below. In the narrow box of 150 px, with its middle at 75, the icon
        // spans 31 to 71 and the text 79 to 123.
        paintMaterialIcon(p, QRectF(r.center().x() - 20, cy - 44, 40, 40), icons::cloud_upload, 40, c.brandText);
        p.setFont(zarnFont(box, 14, 500));
        p.setPen(c.textSecondary);
        p.drawText(QRectF(r.left() + 16, cy + 4, r.width() - 32, 44), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                   dropText);
      },
      [] { pushTo(QStringLiteral("/convert")); }, card);
  dropArea->setMinimumHeight(wide_ ? 200 : 150);
  dropArea->setAccessibleName(dropText);
  // Lets the keyboard reach the box, whose key handler then takes Return, Enter and Space as a
  // tap.
  dropArea->setFocusPolicy(Qt::TabFocus);
  cardBox->addWidget(dropArea, 1);
  convertBox->addWidget(card, 1);

  // The stretches 6 and 5 share the width left after the 20 px gap: of 1120 px, 1100 remain, about
  // 600 for the recents and 500 for the conversion card.
  if (wide_) {
    split->addWidget(recent, 6, Qt::AlignTop);
    split->addWidget(convert, 5, Qt::AlignTop);
  } else {
    split->addWidget(recent);
    split->addWidget(convert);
  }
  into->addWidget(area);
}

// Builds the privacy card. It depends only on the language, so no pointer to it is kept and
// refreshLists does not touch it.
void HomeScreen::buildInfo(QVBoxLayout* into) {
  const AppLocalizations& t = l10n();
  auto* section = new QWidget;
  auto* box = new QVBoxLayout(section);
  box->setContentsMargins(0, 32, 0, 0);
  box->setSpacing(12);
  box->addWidget(new SectionHeader(t.homeRecommended()));
  auto* card = new CardBox(16, section);
  auto* row = new QHBoxLayout(card);
  row->setContentsMargins(20, 20, 20, 20);
  row->setSpacing(16);
  auto* icon = new ToolIcon(icons::lock_outline, QColor::fromRgba(kPrivacyGreen), 48, false, card);
  icon->setFixedSize(48, 48);
  row->addWidget(icon, 0, Qt::AlignTop);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(4);
  auto* title = new TextView(t.homePrivacyTitle(), 16, 600, primaryText, card);
  auto* text = new TextView(t.homePrivacyText(), 13, 400, secondaryText, card);
  text->setWordWrap(true);
  texts->addWidget(title);
  texts->addWidget(text);
  row->addLayout(texts, 1);
  box->addWidget(card);
  into->addWidget(section);
}

// Brings the parts that depend on data up to date without rebuilding the page. It leaves the
// search field alone, which matters because typing there leads here: a full rebuild would replace
// the field under the user's cursor and lose its focus.
void HomeScreen::refreshLists() {
  try {
    const QList<RecentFile> files = read(recentFilesProvider).state();
    const QString search = read(searchQueryProvider).state();
    const AppLocalizations& t = l10n();

    // 3. The continue card, for the newest file.
    clearLayout(holders_[2]);
    continueCard_ = nullptr;
    const bool showContinue = showsContinueCard(search, files);
    if (showContinue) {
      // first() needs a non-empty list, which showContinue guarantees.
      const RecentFile file = files.first();
      auto* card = new TapBox(
          [](QPainter& p, const TapBox* box) {
            const ZarnColors& c = rc(box);
            const QRectF r = QRectF(box->rect()).adjusted(0.5, 0.5, -0.5, -0.5);
            QPainterPath path;
            path.addRoundedRect(r, 16, 16);
            p.fillPath(path, c.surface);
            if (box->underMouse() || box->pressed) p.fillPath(path, withOpacity(c.textPrimary, box->pressed ? 0.06 : 0.03));
            p.setPen(QPen(c.border, 1));
            p.drawPath(path);
            paintMaterialIcon(p, QRectF(r.right() - 14 - 24, r.center().y() - 12, 24, 24),
                              kArrowForward, 24, c.brandText);
          },
          [this, path = file.path] { openPdfPath(this, path); });
      card->setFocusPolicy(Qt::TabFocus);
      card->setAccessibleName(t.homeContinue() + QStringLiteral(": ") + file.name);
      auto* row = new QHBoxLayout(card);
      // The right margin of 14 + 24 + 14 = 52 px keeps the texts clear of the arrow, which is
      // painted and so unknown to the layout.
      row->setContentsMargins(14, 14, 14 + 24 + 14, 14);
      row->setSpacing(14);
      auto* thumb = new PdfThumb(file.path, 64, 84, card);
      thumb->setFixedSize(64, 84);
      // The thumbnail and the texts let the mouse through, so that a press anywhere on the card
      // reaches the card itself.
      thumb->setAttribute(Qt::WA_TransparentForMouseEvents);
      row->addWidget(thumb);
      auto* texts = new QVBoxLayout;
      texts->setSpacing(4);
      texts->addStretch(1);
      auto* label = new TextView(t.homeContinue(), 12, 600, [](const ZarnColors& c) { return c.brandText; }, card);
      auto* name = new TextView(file.name, 16, 600, primaryText, card);
      name->setWordWrap(true);
      name->setMaxLines(2);
      auto* meta = new TextView(formatRelative(t, file.openedAt) + QStringLiteral(" · ") + formatBytes(file.size), 13,
                                400, secondaryText, card);
      for (TextView* v : {label, name, meta}) {
        v->setAttribute(Qt::WA_TransparentForMouseEvents);
        texts->addWidget(v);
      }
      texts->addStretch(1);
      row->addLayout(texts, 1);
      holders_[2]->addSpacing(20);
      holders_[2]->addWidget(card);
      continueCard_ = card;
    }
    // Hides the whole section, not only its content, whenever there is no card to show.
    sections_[2]->setVisible(showContinue);

    // 4. The quick tools that match on their titles.
    const QList<ToolEntry> tools = filterToolCatalogByTitle(buildToolCatalog(), search);
    QList<QWidget*> tiles;
    for (const ToolEntry& e : tools) {
      // Copied because the entry belongs to a local list that is gone when the tile is tapped. The
      // QPointer below turns null if the screen is destroyed first, and the tap then does nothing.
      auto onTap = e.onTap;
      QPointer<HomeScreen> self = this;
      tiles.append(new ToolTile(
          e.icon, QColor::fromRgba(e.color), e.title, wide_ ? e.subtitle : QString(),
          [self, onTap] {
            if (self && onTap) onTap(self);
          },
          !wide_, e.isNew ? t.newChipLabel() : QString()));
    }
    quickTools_->setTiles(tiles);
    quickTools_->setVisible(!tools.isEmpty());
    noResults_->setVisible(tools.isEmpty());

    // 5. The first recent files that match.
    const bool searching = !normalizedSearch(search).isEmpty();
    recentList_->setFiles(homeRecentFiles(files, search),
                          searching ? std::optional<QString>(t.homeNoResults()) : std::nullopt);
    // Tiles and rows may have come or gone, so the sections ask the column to measure them again.
    for (FadeSlideIn* s : sections_) s->updateGeometry();
  } catch (const std::exception& e) {
    qWarning("The home screen could not be refreshed: %s", e.what());
  }
}

// The overlay lies outside the page layout, so it is placed by hand, 12 px inside the screen, and
// raised above the scroll area each time it appears.
void HomeScreen::setDragging(bool dragging) {
  dragging_ = dragging;
  dropOverlay_->setGeometry(rect().adjusted(12, 12, -12, -12));
  dropOverlay_->setVisible(dragging);
  if (dragging) dropOverlay_->raise();
}

void HomeScreen::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  dropOverlay_->setGeometry(rect().adjusted(12, 12, -12, -12));
  // Most resizes stay on one side of the limit between wide and narrow; only crossing it is worth
  // a rebuild.
  if (isWideLayout(this) != wide_) rebuild();
  for (FadeSlideIn* s : sections_) s->updateGeometry();
}

void HomeScreen::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // The width may have changed since the constructor chose a layout, so the choice is checked
  // again before the screen is seen.
  if (isWideLayout(this) != wide_) rebuild();
  // Later visits do not try the tour on their own; after the first show, only the onboarding flag
  // or a tour request does.
  if (shownOnce_) return;
  shownOnce_ = true;
  // After the first frame.
  QTimer::singleShot(0, this, [this] { maybeStartTour(); });
}

// Starts the tour in two stages. The first checks that the screen is visible, onboarding is done
// and the tour has not been taken, then waits kTourDelayMs. The second checks again, because
// within those 900 ms the user may have left the screen, another tour may have opened or the tour
// may have been marked as done. Several triggers can call this close together; tourPending_ lets
// only one wait run at a time.
void HomeScreen::maybeStartTour() {
  try {
    if (!isVisible() || !read(onboardingDoneProvider).state() || read(tourDoneProvider).state()) return;
    if (tourPending_) return;  // an attempt is already waiting
    tourPending_ = true;
    QPointer<HomeScreen> self = this;
    QTimer::singleShot(kTourDelayMs, this, [self] {
      if (!self) return;
      // Cleared before the checks below, so an attempt that gives up does not block the next one.
      self->tourPending_ = false;
      if (!self->isVisible()) return;
      TourLauncher& launcher = tourLauncher();
      if (!launcher.start) return;
      if (launcher.isShowing && launcher.isShowing()) return;
      if (read(tourDoneProvider).state()) return;
      ++self->tourStarts_;
      // Starting does not mark the tour as done; that is left to the callback handed to the
      // launcher, so until it runs a later trigger may try again.
      launcher.start(self, homeTourSteps(l10n()), [] {
        try {
          read(tourDoneProvider).set(true);
        } catch (const std::exception& e) {
          qWarning("The tour flag could not be stored: %s", e.what());
        }
      });
    });
  } catch (const std::exception& e) {
    qWarning("The tour could not start: %s", e.what());
  }
}

// --- FilesScreen ---

FilesScreen::FilesScreen(bool favoritesOnly, QWidget* parent)
    : QWidget(parent), favoritesOnly_(favoritesOnly) {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea(this);
  preparePageScroll(scroll);
  outer->addWidget(scroll);
  auto* page = new QWidget;
  page->setAutoFillBackground(false);
  column_ = new QVBoxLayout(page);
  column_->setSpacing(12);
  auto* card = new CardBox(16, page);
  auto* cardBox = new QVBoxLayout(card);
  cardBox->setContentsMargins(1, 4, 1, 4);
  list_ = new RecentList({}, std::nullopt, card);
  cardBox->addWidget(list_);
  header_ = new QWidget(page);
  // The layout installs itself on header_, so no pointer is kept; rebuild reaches it through
  // header_->layout().
  new QVBoxLayout(header_);
  header_->layout()->setContentsMargins(0, 0, 0, 0);
  column_->addWidget(header_);
  column_->addWidget(card);
  column_->addStretch(1);
  scroll->setWidget(page);
  connect(&read(recentFilesProvider), &Notifier::changed, this, &FilesScreen::rebuild);
  connect(&read(searchQueryProvider), &Notifier::changed, this, &FilesScreen::rebuild);
  connect(uiChanges(), &UiChanges::changed, this, [this] {
    if (l10n().localeName() != language_) rebuild();
  });
  // Runs last in the constructor because it needs column_, header_ and list_.
  rebuild();
}

TextView* FilesScreen::title() const {
  auto* header = header_->findChild<SectionHeader*>();
  return header ? header->titleView() : nullptr;
}

// Replaces the header and hands the list new files. The header has to be made anew since its title
// depends on the language and its button on whether there are recents; the list widget stays and
// only gets new content.
void FilesScreen::rebuild() {
  try {
    const AppLocalizations& t = l10n();
    language_ = t.localeName();
    const int side = isWideLayout(this) ? 28 : 16;
    column_->setContentsMargins(side, 8, side, 32);
    const QList<RecentFile> files = read(recentFilesProvider).state();
    const QString search = read(searchQueryProvider).state();
    clearLayout(header_->layout());
    clear_ = nullptr;
    // Depends on all recents, not on the filtered ones, so the button also stands above a search
    // without results. With no recents clear_ stays null and the header is built without a button.
    if (!files.isEmpty()) {
      clear_ = textButton(t.filesClearRecents(), [] {
        try {
          // Clearing can bring rebuild to run inside this click and discard the button;
          // clearLayout deletes it later, after the click has been handled.
          clearRecentFiles();
        } catch (const std::exception& e) {
          qWarning("The recent files could not be cleared: %s", e.what());
        }
      }, nullptr);
    }
    header_->layout()->addWidget(new SectionHeader(favoritesOnly_ ? t.favoritesTitle() : t.filesTitle(), clear_));
    const bool searching = !normalizedSearch(search).isEmpty();
    list_->setFiles(filterRecentFiles(files, search, favoritesOnly_),
                    searching ? std::optional<QString>(t.homeNoResults()) : std::nullopt);
  } catch (const std::exception& e) {
    qWarning("The files screen could not be built: %s", e.what());
  }
}

void FilesScreen::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  // Only the side margins depend on the width here, so crossing the wide limit needs no rebuild.
  const int side = isWideLayout(this) ? 28 : 16;
  column_->setContentsMargins(side, 8, side, 32);
}

}  // namespace zarn
