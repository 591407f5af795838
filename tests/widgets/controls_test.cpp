// The filled and main buttons, tool tiles, the empty-list block, the upload box and the
// tool icon and picture.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "core/widgets/badges.h"
#include "core/widgets/empty_state.h"
#include "core/widgets/haptics.h"
#include "core/widgets/primary_button.h"
#include "core/widgets/text_view.h"
#include "core/widgets/tool_art.h"
#include "core/widgets/tool_tile.h"
#include "core/widgets/layout_rules.h"
#include "core/widgets/text_style.h"
#include "core/widgets/upload_prompt.h"
#include "widgets_fixture.h"

using namespace zarn;
using zarn::test::grabImage;
using zarn::test::near;

namespace {

// Records haptics in the order they are played, as long as the object lives. The handler is global
// and holds this object's address, so the log must not be copied or moved, and two logs at once
// would replace each other's handler.
struct HapticLog {
  std::vector<QString> events;
  HapticLog() {
    setHapticHandler([this](HapticKind k) {
      events.push_back(k == HapticKind::lightImpact ? QStringLiteral("light")
                                                    : QStringLiteral("other"));
    });
  }
  // Removes the handler before the events vector is destroyed, so a later haptic cannot write into
  // a dead log.
  ~HapticLog() { setHapticHandler({}); }
};

UploadPrompt::Options promptOptions(const QString& title) {
  UploadPrompt::Options o;
  o.title = title;
  return o;
}

}  // namespace

TEST(PrimaryButton, FillFollowsStateInBothThemes) {
  for (bool dark : {false, true}) {
    test::UiScope ui(dark);
    const ZarnColors& c = rc();
    PrimaryButton enabled(QStringLiteral("Run"), [] {});
    EXPECT_EQ(enabled.height(), 52);
    EXPECT_EQ(enabled.currentFill(), c.brand);
    // Sets the hover state directly, without needing a real pointer over the button.
    enabled.setAttribute(Qt::WA_UnderMouse, true);
    EXPECT_EQ(enabled.currentFill(), c.brandHover);
    // The hover attribute is still set here, so this also proves that pressed wins over hovered.
    enabled.setDown(true);
    EXPECT_EQ(enabled.currentFill(), c.brandPressed);

    // Disabled is the brand colour at 40 % opacity, not a grey; also as painted.
    PrimaryButton disabled(QStringLiteral("Run"));
    // Built without an action, the button starts out disabled.
    EXPECT_FALSE(disabled.isEnabled());
    const QColor fill = disabled.currentFill();
    EXPECT_EQ(fill.rgb(), c.brand.rgb());
    // 40 % of 255 is 102.
    EXPECT_EQ(fill.alpha(), 102);
    disabled.resize(160, 52);
    // The sample lies near the left edge at half of the 52 pixel height, clear of the rounded
    // corners and of the centred label.
    const QColor painted = grabImage(&disabled).pixelColor(6, 26);
    EXPECT_TRUE(near(painted, fill, 3)) << test::describe(painted).toStdString();
  }
}

// The log and the action write to the same list, which is what makes their order testable.
TEST(PrimaryButton, PressPlaysLightHapticThenRunsAction) {
  test::UiScope ui(false);
  HapticLog log;
  int runs = 0;
  PrimaryButton button(QStringLiteral("Save"), [&] {
    log.events.push_back(QStringLiteral("action"));
    ++runs;
  });
  button.resize(160, 52);
  QTest::mouseClick(&button, Qt::LeftButton);
  EXPECT_EQ(runs, 1);
  // The haptic must come first, so the user feels the press even when the action takes long.
  EXPECT_EQ(log.events, (std::vector<QString>{QStringLiteral("light"), QStringLiteral("action")}));

  // Busy alone does not disable: a busy button with an action still reacts.
  button.setBusy(true);
  QTest::mouseClick(&button, Qt::LeftButton);
  EXPECT_EQ(runs, 2);

  // Without an action it is disabled and plays nothing.
  log.events.clear();
  // An empty function takes the action away from a living button, so the count stays at 2 after
  // the next click.
  button.setAction({});
  QTest::mouseClick(&button, Qt::LeftButton);
  EXPECT_EQ(runs, 2);
  EXPECT_TRUE(log.events.empty());
}

// The click runs the action inside Qt's event delivery, which exceptions must not cross, so the
// button has to stop the throw itself.
TEST(PrimaryButton, FailingActionDoesNotEscape) {
  PrimaryButton button(QStringLiteral("Go"), [] { throw std::runtime_error("boom"); });
  button.resize(120, 52);
  EXPECT_NO_THROW(QTest::mouseClick(&button, Qt::LeftButton));
}

TEST(PrimaryButton, FocusRingShowsForKeyboardFocusOnly) {
  test::UiScope ui(false);
  QWidget window;
  auto* col = new QVBoxLayout(&window);
  auto* first = new PrimaryButton(QStringLiteral("First"), [] {});
  auto* second = new PrimaryButton(QStringLiteral("Second"), [] {});
  col->addWidget(first);
  col->addWidget(second);
  window.show();
  window.activateWindow();
  // A widget only holds keyboard focus in an active window, so the focus checks would fail without
  // this wait.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

  // The focus reason decides: Tab counts as keyboard focus and draws the ring, while the mouse
  // reason used below does not.
  second->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(second->hasFocus());
  EXPECT_TRUE(second->showsFocusRing());
  const QImage ringed = grabImage(second);
  // One pixel in from the left edge at half height falls on the ring. The wide tolerance of 40
  // leaves room for antialiased blending.
  const QColor edge = ringed.pixelColor(1, second->height() / 2);
  EXPECT_TRUE(near(edge, rc().info, 40)) << test::describe(edge).toStdString();

  first->setFocus(Qt::MouseFocusReason);
  EXPECT_FALSE(first->showsFocusRing());
  EXPECT_FALSE(second->showsFocusRing());
  // The same pixel is read again after focus has left, and must be back to the button's fill.
  const QColor plain = grabImage(second).pixelColor(1, second->height() / 2);
  EXPECT_TRUE(near(plain, rc().brand, 40)) << test::describe(plain).toStdString();
}

TEST(PrimaryButton, IconOrSpinnerWidensTheButton) {
  PrimaryButton bare(QStringLiteral("Open PDF"), [] {});
  PrimaryButton withIcon(QStringLiteral("Open PDF"), [] {}, icons::folder_open);
  PrimaryButton busy(QStringLiteral("Open PDF"), [] {}, {}, true);
  // All three buttons share one label, so the difference in width comes from the extra content
  // alone: 28 pixels for the icon, 26 for the spinner.
  EXPECT_EQ(withIcon.sizeHint().width(), bare.sizeHint().width() + 20 + 8);
  EXPECT_EQ(busy.sizeHint().width(), bare.sizeHint().width() + 18 + 8);
}

// Walks through the ways a tool glyph picks its look. The picture loader is global, so the test
// swaps in counting loaders and later puts the default back.
TEST(ToolIcon, PictureTintOrFallbackAsTheIconAndFileAllow) {
  int loads = 0;
  bool fail = false;
  setToolPictureLoader([&](const QString& path) {
    ++loads;
    return fail ? QImage() : QImage(path);
  });
  const QColor violet = QColor::fromRgba(0xFF7A55E0);

  {  // A tool icon shows its tool's picture.
    ToolIcon icon(icons::call_merge, violet, 44);
    EXPECT_TRUE(icon.showsPicture());
    EXPECT_EQ(icon.pictureKey(), QStringLiteral("merge"));
  }
  {  // Plain never looks a picture up.
    // Clears the count left by the block above, so zero really means that this icon asked for
    // nothing.
    loads = 0;
    ToolIcon icon(icons::call_split, violet, 44, true);
    EXPECT_EQ(icon.look(), ToolGlyphLook::tintedSquare);
    EXPECT_EQ(loads, 0);
  }
  {  // A missing picture gives the tinted square, looked up once.
    setToolPictureLoader([&](const QString&) {
      ++loads;
      return QImage();
    });
    loads = 0;
    ToolIcon icon(icons::camera_alt, violet, 44);
    EXPECT_EQ(icon.look(), ToolGlyphLook::tintedSquare);
    EXPECT_EQ(loads, 1);
    // The explicit key names the picture that camera_alt already failed to load. The count staying
    // at 1 shows that a miss is remembered across widgets and classes, not per widget.
    ToolArt art(icons::camera_alt, violet, QStringLiteral("scan"), 44);
    EXPECT_EQ(art.look(), ToolGlyphLook::tintedSquare);
    EXPECT_EQ(loads, 1);
  }
  // The loaders above capture locals by reference, so they must be gone before the test returns.
  // The checks below also need real pictures again.
  setToolPictureLoader({});
  {  // A key without a file falls back; no key falls back to the icon's own picture.
    // The home icon has no picture of its own, as the last case here shows, so nothing can replace
    // the unknown key.
    ToolArt unknown(icons::home, violet, QStringLiteral("no-such-picture"), 44);
    EXPECT_FALSE(unknown.showsPicture());
    ToolArt viaIcon(icons::lock, violet, std::nullopt, 44);
    EXPECT_TRUE(viaIcon.showsPicture());
    EXPECT_EQ(viaIcon.pictureKey(), QStringLiteral("protect"));
    ToolArt none(icons::home, violet, std::nullopt, 44);
    EXPECT_FALSE(none.showsPicture());
  }
}

TEST(ToolIcon, TintIsStrongerAndGlyphLighterInTheDarkTheme) {
  const QColor blue = QColor::fromRgba(0xFF2F6FEB);
  // The alphas are the two opacities of 255: 12 % is 30.6, rounded to 31, and 22 % is 56.1,
  // rounded to 56.
  const struct { bool dark; int alpha; } cases[] = {{false, 31}, {true, 56}};
  for (const auto& c : cases) {
    test::UiScope ui(c.dark);
    // The last argument asks for the plain form, so the tinted square is painted rather than a
    // picture.
    ToolIcon icon(icons::home, blue, 100, true);
    const QImage img = grabImage(&icon);
    // Left of the glyph, inside the square: the colour at 12 % (22 % dark).
    const QColor tint = img.pixelColor(12, 50);
    EXPECT_NEAR(tint.alpha(), c.alpha, 3) << c.dark;
    // The alpha was checked just above, so the colour is compared here as an opaque one.
    EXPECT_TRUE(near(QColor(tint.red(), tint.green(), tint.blue()), blue, 8)) << c.dark;
    // The glyph: the colour itself, or mixed 30 % toward white in the dark theme.
    const QColor expected = c.dark ? QColor::fromRgbF(blue.redF() + (1 - blue.redF()) * 0.3f,
                                                      blue.greenF() + (1 - blue.greenF()) * 0.3f,
                                                      blue.blueF() + (1 - blue.blueF()) * 0.3f)
                                   : blue;
    // The glyph's exact outline is not assumed: one matching pixel in the middle 40 by 40 area is
    // enough. Only fully opaque pixels count, which leaves out the tint and antialiased edges. In
    // the dark theme the red part, 47, becomes 47 + 208 x 0.3, about 109.
    bool found = false;
    for (int y = 30; y < 70 && !found; ++y)
      for (int x = 30; x < 70 && !found; ++x) {
        const QColor p = img.pixelColor(x, y);
        found = p.alpha() == 255 && near(p, expected, 6);
      }
    EXPECT_TRUE(found) << c.dark;
  }
}

// The rows cover a full tile, one without a subtitle, and a compact one that is given a subtitle
// but must neither show nor announce it.
TEST(ToolTile, ShowsItsTextsAndReadsAsOneButton) {
  test::UiScope ui(false);
  const QColor teal = QColor::fromRgba(0xFF0F8E86);
  int taps = 0;
  const struct {
    bool compact;
    QString subtitle;
    QString newLabel;
    QString name;
  } cases[] = {
      {false, QStringLiteral("Lock annotations and forms"), QStringLiteral("New"),
       QStringLiteral("Flatten PDF. Lock annotations and forms")},
      {false, QString(), QString(), QStringLiteral("Flatten PDF")},
      {true, QStringLiteral("ignored in the compact form"), QString(), QStringLiteral("Flatten PDF")},
  };
  for (const auto& c : cases) {
    ToolTile tile(icons::layers_clear, teal, QStringLiteral("Flatten PDF"), c.subtitle,
                  [&] { ++taps; }, c.compact, c.newLabel);
    tile.resize(200, 140);
    EXPECT_EQ(tile.accessibleName(), c.name);
    EXPECT_EQ(tile.subtitleView() != nullptr, !c.compact && !c.subtitle.isEmpty());
    EXPECT_EQ(tile.newChip() != nullptr, !c.newLabel.isEmpty());
    if (tile.newChip()) {
      // Showing the tile makes its layout run, so the chip has its final position before it is
      // measured.
      tile.show();
      const QRect chip = tile.newChip()->geometry();
      EXPECT_EQ(chip.top(), 8);
      // QRect::right() is the last pixel inside the rectangle, hence the extra 1. In a tile 200
      // wide a chip ending at pixel 191 leaves 200 - 191 - 1 = 8.
      EXPECT_EQ(tile.width() - chip.right() - 1, 8);
    }
    EXPECT_TRUE(tile.toolIcon()->showsPicture());
    EXPECT_EQ(tile.toolIcon()->glyphSize(), 44);
    // A tap anywhere on the card, also over its texts, runs the action.
    const int before = taps;
    QTest::mouseClick(&tile, Qt::LeftButton, {}, tile.titleView()->geometry().center());
    EXPECT_EQ(taps, before + 1);
  }
}

TEST(ToolTile, TextsStayUnderTheCappedScale) {
  test::UiScope ui(false);
  // Asks for more than the tile permits: the title must stop at 1.15 instead of following 1.3.
  platform::setTextScaleFactor(1.3);
  ToolTile tile(icons::crop, Qt::green, QStringLiteral("Crop PDF"), QString(), {}, false);
  EXPECT_DOUBLE_EQ(textScaleFor(tile.titleView()), 1.15);
}

TEST(EmptyState, ButtonOnlyWithLabelAndAction) {
  test::UiScope ui(false);
  int runs = 0;
  const struct { QString label; bool withAction; bool button; } cases[] = {
      {QStringLiteral("Open PDF"), true, true},
      {QStringLiteral("Open PDF"), false, false},
      {QString(), true, false},
  };
  for (const auto& c : cases) {
    std::function<void()> action;
    // Without this the function stays empty, which is how the widget is told that there is no
    // action.
    if (c.withAction) action = [&] { ++runs; };
    EmptyState state(icons::inbox, QStringLiteral("No files"), QStringLiteral("Open one"), c.label,
                     action);
    ASSERT_EQ(state.button() != nullptr, c.button) << c.label.toStdString();
    if (state.button()) {
      state.resize(400, 400);
      state.show();
      QTest::mouseClick(state.button(), Qt::LeftButton);
      // runs is shared by all rows, but only the first one has a button, so the total is 1.
      EXPECT_EQ(runs, 1);
    }
  }
}

TEST(UploadPrompt, DefaultTextsInEitherLanguage) {
  const struct { const char* lang; const char* subtitle; const char* button; } cases[] = {
      {"en", "or drag and drop it here", "Choose file"},
      {"es", "o arrástralo y suéltalo aquí", "Elegir archivo"}};
  for (const auto& c : cases) {
    test::UiScope ui(false, QString::fromLatin1(c.lang));
    UploadPrompt prompt(promptOptions(QStringLiteral("Pick a PDF")));
    // The Spanish texts contain accented letters, so they are decoded as UTF-8; the language codes
    // above are plain ASCII.
    EXPECT_EQ(prompt.subtitleView()->text(), QString::fromUtf8(c.subtitle));
    EXPECT_EQ(prompt.button()->label(), QString::fromUtf8(c.button));
  }
  // Given texts win over the defaults, and a language change keeps them.
  test::UiScope ui(false);
  UploadPrompt::Options o = promptOptions(QStringLiteral("Pick"));
  o.subtitle = QStringLiteral("Any PDF");
  o.buttonLabel = QStringLiteral("Browse");
  UploadPrompt prompt(o);
  // The prompt is already built when the language changes, so this tests the refresh of a living
  // widget, not the choice made in its constructor.
  setActiveLanguage(QStringLiteral("es"));
  uiChanges()->notify();
  EXPECT_EQ(prompt.subtitleView()->text(), QStringLiteral("Any PDF"));
  EXPECT_EQ(prompt.button()->label(), QStringLiteral("Browse"));
}

TEST(UploadPrompt, DisabledIgnoresTapsHighlightedIsTinted) {
  test::UiScope ui(false);
  int taps = 0;
  QWidget window;
  window.resize(800, 900);
  auto* col = new QVBoxLayout(&window);
  UploadPrompt::Options o = promptOptions(QStringLiteral("Pick a PDF"));
  o.onTap = [&] { ++taps; };
  auto* prompt = new UploadPrompt(o);
  col->addWidget(prompt);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  EXPECT_GE(prompt->height(), uploadPromptMinHeight(900));

  // This point is in the corner of the box, away from the button. Box and button each run the same
  // action once per click, so a button click that also counted for the box would give 3 instead of
  // 2.
  QTest::mouseClick(prompt, Qt::LeftButton, {}, QPoint(10, 10));
  QTest::mouseClick(prompt->button(), Qt::LeftButton);
  EXPECT_EQ(taps, 2);

  // Disabling must silence both ways in, the box and its button, so the count stays at 2.
  prompt->setDisabled(true);
  QTest::mouseClick(prompt, Qt::LeftButton, {}, QPoint(10, 10));
  QTest::mouseClick(prompt->button(), Qt::LeftButton);
  EXPECT_EQ(taps, 2);

  EXPECT_EQ(prompt->currentFill().alpha(), 0);
  // The prompt is still disabled here, so the highlight is shown to work independently of that
  // state.
  prompt->setHighlighted(true);
  EXPECT_EQ(prompt->currentFill(), rc().brandTint);
  // Near the top edge and centred, the sample hits the background above the prompt's content.
  const QColor painted = grabImage(prompt).pixelColor(prompt->width() / 2, 12);
  EXPECT_TRUE(near(painted, rc().brandTint, 2)) << test::describe(painted).toStdString();
}

TEST(UploadPrompt, MinimumHeightFollowsTheWindow) {
  QWidget window;
  auto* col = new QVBoxLayout(&window);
  auto* prompt = new UploadPrompt(promptOptions(QStringLiteral("Pick")));
  col->addWidget(prompt);
  window.resize(800, 1200);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  // The minimum comes from the height of the window, 1200 here, not from the prompt's own content.
  EXPECT_EQ(prompt->minimumHeight(), 640);
  window.resize(800, 700);
  // The resize has to reach the prompt before its minimum is read again. A shorter window must
  // lower the minimum as well, from 640 to 370.
  QCoreApplication::processEvents();
  EXPECT_EQ(prompt->minimumHeight(), 370);
}

TEST(PdfBadge, BrandSquareWithWhiteLabel) {
  for (bool dark : {false, true}) {
    test::UiScope ui(dark);
    PdfBadge badge(48);
    const QImage img = grabImage(&badge);
    // Centred and 3 pixels from the top, this point is inside the square but above the label.
    EXPECT_EQ(img.pixelColor(24, 3).rgb(), rc().brand.rgb());
    // Counts pure white pixels only, so blended edges do not help. More than 20 of them proves the
    // label was painted.
    int white = 0;
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 48; ++x) white += img.pixelColor(x, y) == QColor(Qt::white);
    EXPECT_GT(white, 20);
    // The corners are cut: 0.25 x size.
    EXPECT_LT(img.pixelColor(0, 0).alpha(), 30);
  }
}
