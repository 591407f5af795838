/*
 * Builds the settings page as a scrolling column of titled cards and ties its controls to shared
 * state. A choice in the theme or language control is written to its provider, and the provider's
 * change signal sets the control in turn, so changes made elsewhere show up too. The constructor
 * creates most texts empty and retext() fills them, then and after each UI change. Clearing the
 * recent files and restarting the tour finish later, so their continuations check that the page
 * still exists and is visible before they show a message or navigate.
 */
#include "features/settings/settings_screen.h"

#include "core/router/router.h"
#include "core/settings/settings_state.h"
#include "core/state/scope.h"
#include "core/state/ui_future.h"
#include "core/theme/ui_changes.h"
#include "core/theme/zarn_colors.h"
#include "core/widgets/brand.h"
#include "core/widgets/layout_rules.h"
#include "core/widgets/material_icons.h"
#include "core/widgets/modal_overlay.h"
#include "core/widgets/motion.h"
#include "core/widgets/primary_button.h"
#include "core/widgets/round_icon_button.h"
#include "core/widgets/snack_bar.h"
#include "core/widgets/surface_panel.h"
#include "core/widgets/text_view.h"
#include "features/settings/default_viewer_card.h"
#include "features/settings/segmented_control.h"
#include "features/viewer/open/pdf_openers.h"
#include "features/whatsnew/domain/whats_new_state.h"
#include "l10n/app_localizations.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <array>

namespace zarn {
namespace {

QColor primaryText(const ZarnColors& c) { return c.textPrimary; }
QColor secondaryText(const ZarnColors& c) { return c.textSecondary; }

constexpr std::array<ThemeMode, 3> kThemeModes = {ThemeMode::system, ThemeMode::light,
                                                  ThemeMode::dark};
// The language choices in order; none stands for "auto".
const QStringList kLanguageCodes = {QString(), QStringLiteral("es"), QStringLiteral("en")};

// Same order as kThemeModes, because the index of the chosen segment is used directly to look up
// the mode.
QStringList themeLabels(const AppLocalizations& t) {
  return {t.settingsThemeSystem(), t.settingsThemeLight(), t.settingsThemeDark()};
}

QStringList languageLabels(const AppLocalizations& t) {
  // The two languages are named in their own language in both interfaces.
  return {t.settingsLanguageAuto(), QStringLiteral("Español"), QStringLiteral("English")};
}

// The inverse of the lookup in kThemeModes: dark gives 2. A mode that is not in the list falls
// back to 1, the light segment.
int themeIndex(ThemeMode mode) {
  for (int i = 0; i < int(kThemeModes.size()); ++i) {
    if (kThemeModes[i] == mode) return i;
  }
  return 1;
}

// No override selects segment 0 and "es" selects 1. indexOf() gives -1 for an unknown code, which
// also ends at 0 instead of leaving the control without a selection.
int languageIndex(const std::optional<QString>& override) {
  if (!override) return 0;
  const int at = int(kLanguageCodes.indexOf(*override));
  // A stored code the control does not offer shows no language of its own: automatic.
  return at > 0 ? at : 0;
}

// An outlined button with a glyph before its label; the glyph follows the theme.
class GlyphButton : public QPushButton {
public:
  GlyphButton(MaterialIcon glyph, QWidget* parent) : QPushButton(parent), glyph_(glyph) {
    setProperty("zarnKind", QStringLiteral("outlined"));
    setCursor(Qt::PointingHandCursor);
    setIconSize(QSize(18, 18));
    recolour();
    connect(uiChanges(), &UiChanges::changed, this, [this] { recolour(); });
  }

private:
  // The icon is drawn in one fixed colour, so it has to be made again after a theme change. A null
  // glyph leaves the button with its label alone, as on the button that clears the recent files.
  void recolour() {
    if (!glyph_.isNull()) setIcon(materialQIcon(glyph_, 18, rc(this).textPrimary));
  }
  MaterialIcon glyph_;
};

// A glyph in a palette colour.
class Glyph : public QWidget {
public:
  // The colour is passed as a function and asked for at each paint, so a repaint is enough to
  // follow a new palette.
  Glyph(MaterialIcon icon, int size, std::function<QColor(const ZarnColors&)> colour, QWidget* parent)
      : QWidget(parent), icon_(icon), size_(size), colour_(std::move(colour)) {
    setFixedSize(size, size);
    connect(uiChanges(), &UiChanges::changed, this, qOverload<>(&QWidget::update));
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    paintMaterialIcon(p, QRectF(rect()), icon_, size_, colour_(rc(this)));
  }

private:
  MaterialIcon icon_;
  int size_;
  std::function<QColor(const ZarnColors&)> colour_;
};

// A line of text with a button below it.
QWidget* lineWithButton(TextView* line, QPushButton* button, QWidget* parent) {
  // The box becomes the parent of both widgets, which callers create without one, so they are
  // deleted with it.
  auto* box = new QWidget(parent);
  auto* col = new QVBoxLayout(box);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(12);
  line->setParent(box);
  button->setParent(box);
  col->addWidget(line);
  col->addWidget(button, 0, Qt::AlignLeft);
  return box;
}

TextView* wrapped(double size, QWidget* parent, TextView::ColourFn colour = secondaryText) {
  auto* t = new TextView(QString(), size, 400, std::move(colour), parent);
  t->setWordWrap(true);
  return t;
}

// The confirmation before the list is cleared: a title, the text, "Cancel" and "Clear".
class ClearRecentsDialog : public DialogFrame {
public:
  // The texts are read once, here, so an open dialog keeps the language it was opened in. Both
  // buttons end the dialog through reject() or accept(), and askToClearRecents() acts on the
  // result it reports.
  explicit ClearRecentsDialog(QWidget* anyWidgetInWindow) : DialogFrame(anyWidgetInWindow) {
    const AppLocalizations& t = l10n();
    auto* body = new QWidget;
    auto* col = new QVBoxLayout(body);
    col->setContentsMargins(24, 24, 24, 20);
    col->setSpacing(0);
    auto* title = new TextView(t.clearRecentsTitle(), 18, 700, primaryText, body);
    title->setWordWrap(true);
    col->addWidget(title);
    col->addSpacing(12);
    auto* text = new TextView(t.clearRecentsText(), 14, 400, secondaryText, body);
    text->setWordWrap(true);
    col->addWidget(text);
    col->addSpacing(24);
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    row->addStretch(1);
    cancel_ = new QPushButton(t.clearRecentsCancel(), body);
    cancel_->setProperty("zarnKind", QStringLiteral("text"));
    cancel_->setCursor(Qt::PointingHandCursor);
    connect(cancel_, &QPushButton::clicked, this, [this] { reject(); });
    row->addWidget(cancel_);
    confirm_ = new FilledButton(t.clearRecentsConfirm(), [this] { accept(); }, body);
    row->addWidget(confirm_);
    col->addLayout(row);
    setContent(body);
  }
  QPushButton* cancel_ = nullptr;
  FilledButton* confirm_ = nullptr;
};

}  // namespace

SettingsScreen::SettingsScreen(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("SettingsScreen"));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  scroll_ = new QScrollArea(this);
  preparePageScroll(scroll_);
  outer->addWidget(scroll_);

  auto* page = new QWidget;
  page->setAutoFillBackground(false);
  auto* pageRow = new QHBoxLayout(page);
  pageRow->setContentsMargins(0, 0, 0, 0);
  auto* content = new QWidget(page);
  // On a wide window the column stops at this width and stays at the left; the top alignment keeps
  // it from being stretched to the height of the viewport.
  content->setMaximumWidth(kMaxContentWidth);
  pageRow->addWidget(content, 1, Qt::AlignTop | Qt::AlignLeft);
  pageRow->addStretch(0);
  column_ = new QVBoxLayout(content);
  column_->setSpacing(0);

  // 1. The header row.
  auto* header = new QWidget(content);
  auto* headerRow = new QHBoxLayout(header);
  headerRow->setContentsMargins(0, 0, 0, 0);
  headerRow->setSpacing(8);
  back_ = new RoundIconButton(40, header);
  back_->setGlyph(icons::arrow_back, primaryText);
  // Hidden until updateBackArrow() has asked the router, which happens after the first show.
  back_->hide();
  connect(back_, &QAbstractButton::clicked, this, [this] {
    // Qt does not support exceptions that leave a slot, so the handlers here catch and log them.
    try {
      routerFor(this).pop();
    } catch (const std::exception& e) {
      qWarning("The settings page could not be closed: %s", e.what());
    }
  });
  headerRow->addWidget(back_, 0, Qt::AlignVCenter);
  title_ = new TextView(QString(), 26, 700, primaryText, header);
  headerRow->addWidget(title_, 1, Qt::AlignVCenter);
  column_->addWidget(header);
  column_->addSpacing(24);

  const AppLocalizations& t = l10n();
  // 2. The cards.
  theme_ = new SegmentedControl(themeLabels(t), themeIndex(read(themeModeProvider).state()));
  connect(theme_, &SegmentedControl::chosen, this, [](int index) {
    try {
      read(themeModeProvider).set(kThemeModes[size_t(index)]);
    } catch (const std::exception& e) {
      qWarning("The theme could not be changed: %s", e.what());
    }
  });
  language_ = new SegmentedControl(languageLabels(t),
                                   languageIndex(read(localeOverrideProvider).state()));
  connect(language_, &SegmentedControl::chosen, this, [](int index) {
    try {
      // An empty code is stored as no override at all, the same state that languageIndex() maps
      // back to the first segment.
      const QString code = kLanguageCodes[index];
      read(localeOverrideProvider).set(code.isEmpty() ? std::nullopt : std::optional<QString>(code));
    } catch (const std::exception& e) {
      qWarning("The language could not be changed: %s", e.what());
    }
  });

  // This and the following card contents start without a parent; lineWithButton() or card() gives
  // them one further down.
  tourText_ = wrapped(14, nullptr);
  tourButton_ = new GlyphButton(materialIconNamed(QStringLiteral("play_arrow")), nullptr);
  connect(tourButton_, &QPushButton::clicked, this, [this] { takeTourAgain(); });

  defaultViewer_ = new DefaultViewerBody;

  whatsNewText_ = wrapped(14, nullptr);
  whatsNewButton_ = new GlyphButton(materialIconNamed(QStringLiteral("auto_awesome")), nullptr);
  connect(whatsNewButton_, &QPushButton::clicked, this, [] {
    try {
      read(whatsNewProvider).show();
    } catch (const std::exception& e) {
      qWarning("The what's-new card could not be shown: %s", e.what());
    }
  });

  auto* privacy = new QWidget;
  auto* privacyRow = new QHBoxLayout(privacy);
  privacyRow->setContentsMargins(0, 0, 0, 0);
  privacyRow->setSpacing(12);
  privacyRow->addWidget(new Glyph(icons::lock, 22, [](const ZarnColors& c) { return c.success; }, privacy),
                        0, Qt::AlignTop);
  privacyText_ = wrapped(14, privacy);
  privacyRow->addWidget(privacyText_, 1);

  dataText_ = wrapped(14, nullptr);
  clearButton_ = new GlyphButton(MaterialIcon{}, nullptr);
  connect(clearButton_, &QPushButton::clicked, this, [this] { askToClearRecents(); });

  auto* about = new QWidget;
  auto* aboutRow = new QHBoxLayout(about);
  aboutRow->setContentsMargins(0, 0, 0, 0);
  aboutRow->setSpacing(14);
  aboutRow->addWidget(new ZarnLogo(40, about), 0, Qt::AlignVCenter);
  auto* aboutText = new QVBoxLayout;
  aboutText->setSpacing(2);
  aboutText->addWidget(new TextView(QStringLiteral("Zarn"), 18, 700, primaryText, about));
  version_ = new TextView(QString(), 13, 400, secondaryText, about);
  aboutText->addWidget(version_);
  aboutRow->addLayout(aboutText, 1);

  // The order here is the order on the page and must match the titles in retext(), which are
  // assigned by position. The delay is in milliseconds and staggers the entrances from top to
  // bottom, so a card put between two others needs a delay between theirs, as 195 lies between 180
  // and 210.
  const struct {
    QWidget* content;
    int delay;
  } cards[] = {
      {theme_, 60},
      {language_, 120},
      {lineWithButton(tourText_, tourButton_, nullptr), 180},
      {defaultViewer_, 195},
      {lineWithButton(whatsNewText_, whatsNewButton_, nullptr), 210},
      {privacy, 240},
      {lineWithButton(dataText_, clearButton_, nullptr), 300},
      {about, 360},
  };
  bool first = true;
  for (const auto& c : cards) {
    // The first card needs no gap, since the header is already followed by 24.
    if (!first) column_->addSpacing(16);
    first = false;
    column_->addWidget(card(c.content, c.delay));
  }
  column_->addStretch(1);
  scroll_->setWidget(page);
  // QScrollArea::setWidget() turns the background fill on, so it has to be switched off again
  // after that call.
  page->setAutoFillBackground(false);

  // Also runs after a choice made in the control itself. That ends there: the index is already
  // selected, and setSelected() emits nothing that could write to the provider again. The language
  // connection below works the same way.
  connect(&read(themeModeProvider), &Notifier::changed, this,
          [this] { theme_->setSelected(themeIndex(read(themeModeProvider).state())); });
  connect(&read(localeOverrideProvider), &Notifier::changed, this,
          [this] { language_->setSelected(languageIndex(read(localeOverrideProvider).state())); });
  connect(uiChanges(), &UiChanges::changed, this, &SettingsScreen::retext);
  // Titles, button labels and body texts are still empty at this point. relayout() then sets the
  // column's margins, which have not been given yet either.
  retext();
  relayout();
}

// Wraps the content in a panel under an empty title and returns the animated wrapper to put in the
// column. Title and wrapper are appended to their lists, so the order of the calls fixes the index
// that retext() uses for the title.
QWidget* SettingsScreen::card(QWidget* content, int delayMs) {
  auto* panel = new SurfacePanel(16, true);
  auto* col = new QVBoxLayout(panel);
  col->setContentsMargins(18, 18, 18, 18);
  col->setSpacing(12);
  auto* title = new TextView(QString(), 18, 700, primaryText, panel);
  col->addWidget(title);
  content->setParent(panel);
  col->addWidget(content);
  cardTitles_.append(title);
  auto* entrance = new FadeSlideIn(panel, delayMs, 420);
  cards_.append(entrance);
  return entrance;
}

QAbstractButton* SettingsScreen::backButton() const { return back_; }

void SettingsScreen::retext() {
  const AppLocalizations& t = l10n();
  title_->setText(t.settingsTitle());
  back_->setToolTip(t.settingsBack());
  back_->setAccessibleName(t.settingsBack());
  const QStringList titles = {t.settingsAppearance(),        t.settingsLanguage(),
                              t.settingsTourTitle(),         t.settingsDefaultViewerTitle(),
                              t.settingsWhatsNewTitle(),     t.settingsPrivacyTitle(),
                              t.settingsDataTitle(),         t.settingsAboutTitle()};
  // Titles go by position: index 3 is the default viewer card. Both lengths are checked, so a card
  // without a title text stays untitled rather than reading past the list. The default viewer's
  // body is not touched here because it follows UI changes itself.
  for (int i = 0; i < cardTitles_.size() && i < titles.size(); ++i) cardTitles_[i]->setText(titles[i]);
  theme_->setLabels(themeLabels(t));
  language_->setLabels(languageLabels(t));
  tourText_->setText(t.settingsTourText());
  tourButton_->setText(t.settingsTourButton());
  whatsNewText_->setText(t.settingsWhatsNewText());
  whatsNewButton_->setText(t.settingsWhatsNewButton());
  privacyText_->setText(t.settingsPrivacyText());
  dataText_->setText(t.settingsDataText());
  clearButton_->setText(t.settingsClearRecents());
  version_->setText(t.appVersion());
}

// Runs on show and on each resize, since the answer of isWideLayout() can change with the window.
// Wide pages get 28 at the sides and 12 on top, others 16 and 8; the bottom stays at 32.
void SettingsScreen::relayout() {
  const bool wide = isWideLayout(this);
  const int side = wide ? 28 : 16;
  column_->setContentsMargins(side, wide ? 12 : 8, side, 32);
}

void SettingsScreen::updateBackArrow() {
  // The back arrow only on a page that can be left backwards: one that was pushed.
  bool canGoBack = false;
  // When the router cannot be reached the exception is swallowed and canGoBack stays false, so the
  // arrow is hidden.
  try {
    Router& router = routerFor(this);
    const RoutePage* top = router.topPage();
    // A page to pop is not enough: this screen must also lie inside the topmost page. When another
    // page is on top, or there is none, the arrow would not belong to this screen.
    canGoBack = router.canPop() && top && top->isAncestorOf(this);
  } catch (const std::exception&) {
  }
  back_->setVisible(canGoBack);
}

void SettingsScreen::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  relayout();
  // The router may be in the middle of changing its stack: ask it once it is done.
  QTimer::singleShot(0, this, [this] {
    // The page can be shown many times, and without this flag each show would add one more
    // connection and one more update for every location change.
    if (!watchingRouter_) {
      watchingRouter_ = true;
      connect(&routerFor(this), &Router::locationChanged, this, [this] {
        // Put off by one turn of the event loop for the same reason as above: the stack may still
        // be changing when the signal arrives.
        QTimer::singleShot(0, this, [this] { updateBackArrow(); });
      });
    }
    updateBackArrow();
  });
}

void SettingsScreen::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  relayout();
}

void SettingsScreen::takeTourAgain() {
  try {
    QPointer<SettingsScreen> self(this);
    // The continuation takes the future itself instead of a value, so it also runs when storing
    // failed. By then the future is finished, and waitForFinished() does not block but throws the
    // stored exception again.
    onUi(this, read(tourDoneProvider).set(false)).then(this, [self](QFuture<void> stored) {
      try {
        stored.waitForFinished();
      } catch (const std::exception& e) {
        // The flag holds for this run even when it could not be stored.
        qWarning("The tour flag could not be stored: %s", e.what());
      }
      // The request is placed before the move to "/" and does not depend on the page. The move is
      // left out when the user has gone elsewhere in the meantime, so they are not pulled away
      // from where they are.
      read(tourRequestProvider).request();
      if (self && self->isVisible()) routerFor(self.data()).go(QStringLiteral("/"));
    });
  } catch (const std::exception& e) {
    qWarning("The guided tour could not be started again: %s", e.what());
  }
}

void SettingsScreen::askToClearRecents() {
  // busy_ is raised once the dialog has been accepted and lowered when clearing has ended; a press
  // in between opens no second dialog.
  if (busy_) return;
  try {
    // The message is in the language of the moment the button was pressed.
    const QString done = l10n().recentsCleared();
    auto* dialog = new ClearRecentsDialog(this);
    QPointer<SettingsScreen> self(this);
    connect(dialog, &ModalOverlay::finished, this, [self, done](int result) {
      // Cancelling, or any other result than Accepted, leaves the list and busy_ as they were.
      if (!self || result != ModalOverlay::Accepted) return;
      self->busy_ = true;
      onUi(self.data(), clearRecentFiles()).then(self.data(), [self, done](QFuture<void> cleared) {
        if (!self) return;
        // Lowered before the result is looked at, so a failure does not leave the button without
        // effect.
        self->busy_ = false;
        try {
          cleared.waitForFinished();
        } catch (const std::exception& e) {
          qWarning("The recent files list could not be stored: %s", e.what());
        }
        // On a hidden page the message is dropped. Otherwise the bar that may still be showing is
        // removed first, so the new message takes its place.
        if (!self->isVisible()) return;
        hideSnackBar(self);
        showSnackBar(self, done);
      });
    });
    dialog->open();
  } catch (const std::exception& e) {
    busy_ = false;
    qWarning("The recent files could not be cleared: %s", e.what());
  }
}

}  // namespace zarn
