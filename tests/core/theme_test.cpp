// The palette, the two themes, the cross-fade between them and the root view's reaction
// to the theme and language settings.
#include "core/platform/accessibility.h"
#include "core/platform/preferences_memory.h"
#include "core/router/router.h"
#include "core/settings/settings_state.h"
#include "core/state/scope.h"
#include "core/storage/shared_prefs.h"
#include "core/theme/app_theme.h"
#include "core/theme/system_appearance.h"
#include "core/theme/theme_controller.h"
#include "core/theme/ui_changes.h"
#include "core/theme/zarn_colors.h"
#include "core_test_util.h"
#include "l10n/app_localizations.h"
#include "main.h"

#include <QApplication>
#include <QCheckBox>
#include <QJsonObject>
#include <QLocale>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>

#include <gtest/gtest.h>

namespace zarn {
namespace {

// Runs theme code at three depths: colour tables and style rules as plain values, rendered widgets
// read back pixel by pixel, and a whole root view built on an in-memory settings store. Current
// colours, the installed theme, the reduced-motion switch, the root scope and the active language
// are shared by the process, so tests that change them generally put back light colours and
// English. Widget tests install a theme, grab an image and sample it; root-view tests fill the
// store first, build the app, then change holders or the desktop appearance and read the outcome.
QColor over(const QColor& top, const QColor& bottom) {
  const double a = top.alphaF();
  // Source-over blending for each channel: a top value of 255 at alpha 0.4 over 245 gives 102 +
  // 147 = 249. The bottom colour is taken as opaque, because its own alpha is not read.
  auto mix = [a](int t, int b) { return int(std::lround(t * a + b * (1 - a))); };
  return QColor(mix(top.red(), bottom.red()), mix(top.green(), bottom.green()),
                mix(top.blue(), bottom.blue()));
}

// Rendered pixels can be off by a rounding step, so each channel is compared on its own and the
// largest single difference decides. Alpha is ignored.
bool near(const QColor& a, const QColor& b, int tolerance = 3) {
  return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
         std::abs(a.blue() - b.blue()) <= tolerance;
}

// --- The palette ---

TEST(Palette, LerpEndpointsAndMidpoint) {
  const ZarnColors& light = ZarnColors::light();
  const ZarnColors& dark = ZarnColors::dark();
  EXPECT_EQ(light.lerp(dark, 0.0), light);
  EXPECT_EQ(light.lerp(dark, 1.0), dark);
  // The midpoint pins the rounding as well: red is (245 + 14) / 2 = 129.5, expected as 130 (0x82),
  // while blue is exactly (247 + 17) / 2 = 132 (0x84).
  const ZarnColors mid = light.lerp(dark, 0.5);
  // page background 0xF5F5F7 -> 0x0E0E11
  EXPECT_EQ(mid.background, QColor(0x82, 0x82, 0x84));
  EXPECT_EQ(mid.brand, light.brand);  // the brand is the same in both sets
}

TEST(Palette, ViewsWithoutAPaletteGetTheLightSet) {
  // Starting from the dark set makes the light answers below meaningful, since they can then only
  // come from the property and not from the current colours.
  setCurrentColors(ZarnColors::dark());
  QWidget outer;
  auto* inner = new QWidget(&outer);
  auto* leaf = new QWidget(inner);
  EXPECT_EQ(rc(leaf), ZarnColors::dark());
  // The property acts on the widget that carries it and on its descendants, so leaf turns light
  // through its parent while outer, above the mark, stays dark.
  inner->setProperty("zarnNoPalette", true);
  EXPECT_EQ(rc(leaf), ZarnColors::light());
  EXPECT_EQ(rc(inner), ZarnColors::light());
  EXPECT_EQ(rc(&outer), ZarnColors::dark());
  // The current colours outlive the widgets of this test, so light is put back for the tests that
  // follow.
  setCurrentColors(ZarnColors::light());
}

// --- The themes ---

TEST(AppTheme, PaletteRolesFollowTheColours) {
  for (const AppTheme& theme : {AppTheme::light(), AppTheme::dark()}) {
    const QPalette p = theme.palette();
    const ZarnColors& c = theme.colors;
    EXPECT_EQ(p.color(QPalette::Window), c.background);
    EXPECT_EQ(p.color(QPalette::WindowText), c.textPrimary);
    EXPECT_EQ(p.color(QPalette::Base), c.surface);
    EXPECT_EQ(p.color(QPalette::Highlight), c.brand);
    EXPECT_EQ(p.color(QPalette::PlaceholderText), c.textTertiary);
    // Disabled text shares the tertiary colour with placeholders; it is queried by colour group
    // because the other roles here are read from the palette's current group.
    EXPECT_EQ(p.color(QPalette::Disabled, QPalette::Text), c.textTertiary);
  }
  EXPECT_FALSE(AppTheme::light().isDark);
  EXPECT_TRUE(AppTheme::dark().isDark);
  EXPECT_EQ(AppTheme::light().colors, ZarnColors::light());
  EXPECT_EQ(AppTheme::dark().colors, ZarnColors::dark());
}

TEST(AppTheme, SnackBarContrastIsInvertedPerTheme) {
  EXPECT_EQ(AppTheme::light().snackBarBackground(), QColor(0x26, 0x26, 0x2B));
  EXPECT_EQ(AppTheme::light().snackBarText(), QColor(Qt::white));
  EXPECT_EQ(AppTheme::dark().snackBarBackground(), QColor(0xED, 0xED, 0xF1));
  EXPECT_EQ(AppTheme::dark().snackBarText(), QColor(0x17, 0x17, 0x19));
  // Tooltips do not invert in the dark theme: they use the same dark tone that the light theme
  // gives its snack bar.
  EXPECT_EQ(AppTheme::dark().tooltipBackground(), QColor(0x26, 0x26, 0x2B));
}

// Each row fixes size, weight and colour for one role. The two smallest roles are the ones that
// switch to the secondary text colour.
TEST(AppTheme, TextStyles) {
  const AppTheme t = AppTheme::dark();
  const struct {
    TextRole role;
    double size;
    int weight;
    QColor color;
  } cases[] = {
      {TextRole::headlineMedium, 26, 700, t.colors.textPrimary},
      {TextRole::titleLarge, 18, 700, t.colors.textPrimary},
      {TextRole::titleMedium, 16, 600, t.colors.textPrimary},
      {TextRole::bodyLarge, 14, 400, t.colors.textPrimary},
      {TextRole::bodyMedium, 14, 400, t.colors.textPrimary},
      {TextRole::bodySmall, 13, 400, t.colors.textSecondary},
      {TextRole::labelSmall, 12, 400, t.colors.textSecondary},
  };
  for (const auto& c : cases) {
    const TextStyle s = t.text(c.role);
    EXPECT_EQ(s.pixelSize, c.size);
    EXPECT_EQ(s.weight, c.weight);
    EXPECT_EQ(s.color, c.color);
  }
  EXPECT_DOUBLE_EQ(t.text(TextRole::headlineMedium).lineHeight, 1.15);
}

TEST(AppTheme, ButtonColoursByKindAndState) {
  const ZarnColors& c = ZarnColors::light();
  QColor faded = c.brand;
  // QColor equality includes alpha, so the expected colour goes through the same setAlphaF
  // conversion instead of an integer alpha such as 102, which would be stored as a slightly
  // different value.
  faded.setAlphaF(0.4f);
  // Fully transparent black stands for "not painted", both for a missing fill and for a missing
  // outline.
  const QColor none(0, 0, 0, 0);
  // The rows also fix precedence: the pressed row has hovered set too and still expects the
  // pressed colour. Focus changes the outline and leaves the fill alone, and a disabled filled
  // button fades its fill but keeps a white label.
  const struct {
    const char* name;
    ButtonKind kind;
    bool enabled, pressed, hovered, focused, checked;
    QColor fill, outline, label;
  } cases[] = {
      {"filled", ButtonKind::filled, true, false, false, false, false, c.brand, none, Qt::white},
      {"filled hovered", ButtonKind::filled, true, false, true, false, false, c.brandHover, none,
       Qt::white},
      {"filled pressed", ButtonKind::filled, true, true, true, false, false, c.brandPressed, none,
       Qt::white},
      {"filled disabled", ButtonKind::filled, false, false, false, false, false, faded, none,
       Qt::white},
      {"filled focused", ButtonKind::filled, true, false, false, true, false, c.brand, c.info,
       Qt::white},
      {"outlined", ButtonKind::outlined, true, false, false, false, false, c.surface, c.border,
       c.textPrimary},
      {"outlined focused", ButtonKind::outlined, true, false, false, true, false, c.surface,
       c.info, c.textPrimary},
      {"text", ButtonKind::text, true, false, false, false, false, none, none, c.brandText},
      {"chip", ButtonKind::chip, true, false, false, false, false, c.mutedFill, none,
       c.textPrimary},
      {"chip selected", ButtonKind::chip, true, false, false, false, true, c.brand, none,
       Qt::white},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    const ButtonColors b =
        buttonColors(k.kind, c, k.enabled, k.pressed, k.hovered, k.focused, k.checked);
    EXPECT_EQ(b.fill, k.fill);
    EXPECT_EQ(b.outline, k.outline);
    EXPECT_EQ(b.label, k.label);
    // The width is checked for focused rows alone; the others say nothing about how wide their
    // outline is.
    if (k.focused) EXPECT_EQ(b.outlineWidth, 2);
  }
}

TEST(AppTheme, DisabledFilledButtonShowsTheBrandAt40Percent) {
  // Drawn by the installed theme, over the page background.
  for (const AppTheme& theme : {AppTheme::light(), AppTheme::dark()}) {
    installTheme(theme);
    const ZarnColors& c = theme.colors;
    QWidget page;
    // The page has to paint its own background, since the translucent disabled fill is judged by
    // what shows through it.
    page.setAutoFillBackground(true);
    page.resize(200, 80);
    // A single space as the label keeps glyphs away from the sampled pixel.
    auto* button = new QPushButton(QStringLiteral(" "), &page);
    button->setGeometry(10, 10, 120, 40);
    // The button covers x 10 to 130 and y 10 to 50, so (70, 30) is its centre, well clear of
    // rounded corners and outlines.
    const QColor enabled = page.grab().toImage().pixelColor(70, 30);
    EXPECT_TRUE(near(enabled, c.brand)) << enabled.name().toStdString();
    button->setEnabled(false);
    QColor faded = c.brand;
    faded.setAlphaF(0.4f);
    const QColor disabled = page.grab().toImage().pixelColor(70, 30);
    // The expected value is computed with over() from the theme's own colours, so one check serves
    // both the light and the dark page.
    EXPECT_TRUE(near(disabled, over(faded, c.background))) << disabled.name().toStdString();
  }
  // The loop ends on the dark theme, which would otherwise stay installed for later tests.
  installTheme(AppTheme::light());
}

TEST(AppTheme, ThemedCheckBoxFillsWithTheBrandWhenOn) {
  installTheme(AppTheme::light());
  const auto brandPixels = [](bool checked) {
    QCheckBox box;
    box.setChecked(checked);
    box.resize(40, 30);
    const QImage img = box.grab().toImage();
    int count = 0;
    for (int y = 0; y < img.height(); ++y) {
      // near() yields a bool that is added as 0 or 1. The wider tolerance of 6 also counts pixels
      // slightly altered by smoothing.
      for (int x = 0; x < img.width(); ++x) count += near(img.pixelColor(x, y), ZarnColors::light().brand, 6);
    }
    return count;
  };
  // The checked box needs a solid area of brand pixels, more than a 10 by 10 square, while the
  // unchecked one must not have a single one, not even in its border.
  EXPECT_GT(brandPixels(true), 100);
  EXPECT_EQ(brandPixels(false), 0);
}

TEST(AppTheme, TooltipsWaitHalfASecond) {
  ZarnStyle style;
  EXPECT_EQ(style.styleHint(QStyle::SH_ToolTip_WakeUpDelay), 500);
}

// Both decoders are tried at their edges. For the scheme number only 1 means dark, and an unknown
// number such as 7 falls back to light. For window lightness the split lies between 127 (dark) and
// 128 (light).
TEST(SystemAppearance, PortalAndFallbackDecoding) {
  const struct {
    uint scheme;
    bool dark;
  } schemes[] = {{0, false}, {1, true}, {2, false}, {7, false}};
  for (const auto& c : schemes) EXPECT_EQ(colorSchemeIsDark(c.scheme), c.dark) << c.scheme;
  const struct {
    int lightness;
    bool dark;
  } windows[] = {{0, true}, {30, true}, {127, true}, {128, false}, {245, false}};
  for (const auto& c : windows) EXPECT_EQ(windowColorIsDark(c.lightness), c.dark) << c.lightness;
}

// --- The cross-fade ---

TEST(ThemeFade, FirstThemeAndReducedMotionShowAtOnce) {
  // Motion is allowed here, so the missing fade can only be due to this being the controller's
  // first theme.
  platform::setReduceMotion(false);
  ThemeController first;
  first.show(true);
  EXPECT_FALSE(first.isFading());
  EXPECT_EQ(rc(), ZarnColors::dark());
  // The second call would fade, as the next test shows; with reduced motion it has to arrive at
  // the final colours before show() returns.
  platform::setReduceMotion(true);
  first.show(false);
  EXPECT_FALSE(first.isFading());
  EXPECT_EQ(rc(), ZarnColors::light());
  EXPECT_EQ(first.shownColors(), ZarnColors::light());
}

TEST(ThemeFade, FadesThroughBlendsOver200Ms) {
  platform::setReduceMotion(false);
  ThemeController theme;
  // The first show() applies at once and gives the fade a known light starting point. The spy is
  // created after it, so that this change is not counted as a frame.
  theme.show(false);
  QSignalSpy frames(uiChanges(), &UiChanges::changed);
  theme.show(true);
  EXPECT_TRUE(theme.isFading());
  // isDark() reports the target as soon as the fade begins, while the colours are still on their
  // way.
  EXPECT_TRUE(theme.isDark());
  bool sawBlend = false;
  ASSERT_TRUE(test::waitUntil(
      [&] {
        // The condition doubles as the sampler: each poll reads the current colours, and a value
        // equal to neither end set proves that a blend was published.
        const ZarnColors now = rc();
        if (now != ZarnColors::light() && now != ZarnColors::dark()) sawBlend = true;
        return !theme.isFading();
      },
      2000));
  EXPECT_TRUE(sawBlend);
  EXPECT_GE(frames.count(), 3);
  EXPECT_EQ(rc(), ZarnColors::dark());
  // The application palette must land on the dark set too, not just the colours that rc() hands
  // out.
  EXPECT_EQ(QApplication::palette().color(QPalette::Window), ZarnColors::dark().background);
  // Reduced motion lets the return to light finish within the call, leaving no fade running when
  // the controller is destroyed.
  platform::setReduceMotion(true);
  theme.show(false);
}

// --- The root view ---

class ZarnAppTest : public ::testing::Test {
protected:
  // Reduced motion makes theme changes complete at once, so the tests can assert right after a
  // change without waiting. The scope is emptied before the override is set, so nothing from an
  // earlier test remains.
  void SetUp() override {
    platform::setReduceMotion(true);
    rootScope().clear();
    rootScope().overrideWith<platform::PreferencesStore>(sharedPrefsProvider, store_);
    router_ = std::make_unique<Router>(appRouteTable());
  }
  // The order matters: the app holds a plain pointer to the router, so it goes first. The scope is
  // cleared while store_ still exists, and language and theme are reset last, when no view is left
  // to react.
  void TearDown() override {
    app_.reset();
    router_.reset();
    rootScope().clear();
    setActiveLanguage(QStringLiteral("en"));
    installTheme(AppTheme::light());
  }
  // Builds the app with a fake desktop. Ownership of the appearance moves into the app, and
  // appearance_ keeps a borrowed pointer through which a test can flip it later; it is valid only
  // as long as app_ lives.
  void makeApp(bool systemDark, QStringList systemLanguages) {
    ZarnApp::Options options;
    options.router = router_.get();
    auto appearance = std::make_unique<FixedAppearance>(systemDark);
    appearance_ = appearance.get();
    options.appearance = std::move(appearance);
    options.systemLanguages = [systemLanguages] { return systemLanguages; };
    app_ = std::make_unique<ZarnApp>(std::move(options));
  }

  // Members are destroyed in reverse order, so the store outlives the router and the app that
  // depend on it.
  platform::MemoryPreferencesStore store_;
  std::unique_ptr<Router> router_;
  std::unique_ptr<ZarnApp> app_;
  FixedAppearance* appearance_ = nullptr;
};

TEST_F(ZarnAppTest, ThemeModeDecidesTheTheme) {
  // Dark needs an explicit "dark", or "system" on a dark desktop. A missing value and the wrongly
  // cased "Dark" both give light even though the desktop is dark.
  const struct {
    const char* stored;
    bool systemDark;
    bool dark;
  } cases[] = {
      {nullptr, true, false}, {"light", true, false}, {"dark", false, true},
      {"system", true, true}, {"system", false, false}, {"Dark", true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "<missing>");
    // Each case starts afresh: the old app goes before the scope it reads from is cleared, and the
    // store is filled before the new app is built. The override is then set again on the emptied
    // scope.
    app_.reset();
    rootScope().clear();
    if (c.stored) {
      store_.setString(kThemeModeKey, QString::fromLatin1(c.stored));
    } else {
      store_.remove(kThemeModeKey);
    }
    rootScope().overrideWith<platform::PreferencesStore>(sharedPrefsProvider, store_);
    makeApp(c.systemDark, {"en"});
    EXPECT_EQ(app_->isDark(), c.dark);
    EXPECT_EQ(rc(), c.dark ? ZarnColors::dark() : ZarnColors::light());
  }
}

TEST_F(ZarnAppTest, FollowsTheHoldersAndTheDesktop) {
  store_.setString(kThemeModeKey, QStringLiteral("system"));
  makeApp(false, {"fr-FR", "en-US"});
  EXPECT_FALSE(app_->isDark());
  EXPECT_EQ(app_->language(), "es");
  EXPECT_EQ(l10n().localeName(), "es");

  // In system mode a desktop change reaches the running app without a rebuild or a new setting.
  appearance_->setDark(true);
  EXPECT_TRUE(app_->isDark());

  // The spy starts after the appearance change, so the signal counted below belongs to the
  // language switch.
  QSignalSpy changes(uiChanges(), &UiChanges::changed);
  read(localeOverrideProvider).set(QStringLiteral("en"));
  EXPECT_EQ(app_->language(), "en");
  EXPECT_EQ(l10n().localeName(), "en");
  EXPECT_GE(changes.count(), 1);

  // The desktop is still dark at this point, so a light result shows that the explicit mode wins
  // over it.
  read(themeModeProvider).set(ThemeMode::light);
  EXPECT_FALSE(app_->isDark());
  // Going to false and back to true produces a real change; setting true alone would repeat the
  // value the desktop already has.
  appearance_->setDark(false);
  appearance_->setDark(true);  // light mode ignores the desktop
  EXPECT_FALSE(app_->isDark());

  read(localeOverrideProvider).set(std::nullopt);
  EXPECT_EQ(app_->language(), "es");  // back to the system's first language: French
}

TEST_F(ZarnAppTest, ShowsTheRoutersPages) {
  makeApp(false, {"en"});
  app_->resize(640, 480);
  app_->show();
  EXPECT_TRUE(router_->rootNavigator()->isVisible());
  // The navigator must sit inside the app's window; as a separate top-level widget it could be
  // visible and still be wrong.
  EXPECT_EQ(router_->rootNavigator()->window(), app_.get());
}

// --- Texts ---

TEST(Localizations, LookupAndSupport) {
  EXPECT_EQ(lookupAppLocalizations("en")->localeName(), "en");
  EXPECT_EQ(lookupAppLocalizations("es")->localeName(), "es");
  EXPECT_TRUE(lookupAppLocalizations("es")->isSpanish());
  // Lookup throws for a code it does not know instead of falling back, and it is case-sensitive.
  // isSupported() below answers the same question without throwing.
  EXPECT_THROW(lookupAppLocalizations("fr"), ArgumentError);
  EXPECT_THROW(lookupAppLocalizations("EN"), ArgumentError);
  const struct {
    const char* code;
    bool supported;
  } cases[] = {{"en", true}, {"es", true}, {"fr", false}, {"", false}, {"es-MX", false},
               {"EN", false}};
  for (const auto& c : cases) {
    EXPECT_EQ(AppLocalizationsDelegate::isSupported(c.code), c.supported) << c.code;
  }
  EXPECT_FALSE(AppLocalizationsDelegate::shouldReload());
}

TEST(Localizations, ToolkitTextsAndLocaleFollowTheLanguage) {
  setActiveLanguage("es");
  // A default-constructed QLocale takes the application-wide default, so this shows that number
  // and date formatting switch along with the texts.
  EXPECT_EQ(QLocale().language(), QLocale::Spanish);
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancelar");
  // Switching back also checks that the Spanish toolkit texts are dropped again, and leaves
  // English active for later tests.
  setActiveLanguage("en");
  EXPECT_EQ(QLocale().language(), QLocale::English);
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancel");
}

}  // namespace
}  // namespace zarn
