// The tool guide: which routes have one, its steps in both languages, and its one stored
// open-or-closed state shared by every tool screen.
#include <gtest/gtest.h>

#include "features/guide/tool_guide.h"
#include "features/guide/tool_guide_data.h"
#include "features/pdf_tools/page_list_tools.h"
#include "core/router/router.h"
#include "features/pdf_tools/tool_views.h"
#include "l10n/app_localizations.h"
#include "tool_test_util.h"

#include <QAbstractButton>

namespace zarn {
namespace {

// Checks which route paths give a ToolGuide a key, a picture and steps, and how its open or closed
// state is shared. The first test drives bare guides and the step lookup with no screen around
// them. The second clicks the guide's header button on one tool screen and expects the next screen
// to start from the stored preference, in another language. The last follows the header's back
// button, with a page beneath it and without one.
TEST(GuideData, RoutesKeysAndPictures) {
  struct Case {
    const char* route;
    const char* key;
    const char* picture;
  };
  const Case cases[] = {
      {"/merge", "Merge", "merge"},
      {"/unlock", "Unlock", "unlock"},
      {"/image-meme", "ImageMeme", "img-meme"},
      {"/rotate", "Rotate", nullptr},
      {"/grayscale", "Grayscale", nullptr},
  };
  for (const Case& c : cases) {
    ToolGuide guide;
    guide.setRoutePath(QString::fromLatin1(c.route));
    EXPECT_TRUE(guide.hasGuide()) << c.route;
    EXPECT_EQ(guide.guideKey(), QString::fromLatin1(c.key)) << c.route;
    if (c.picture) EXPECT_EQ(guide.pictureKey(), QString::fromLatin1(c.picture)) << c.route;
    EXPECT_EQ(guide.stepTexts().size(), 3) << c.route;
  }
  // Besides tool routes with no guide, the list holds the root and an empty path. Without a guide
  // the widget has maximum height 0, so it takes no room.
  for (const char* none : {"/find-redact", "/header-footer", "/clean-metadata", "/open-editor", "/", ""}) {
    ToolGuide guide;
    guide.setRoutePath(QString::fromLatin1(none));
    EXPECT_FALSE(guide.hasGuide()) << none;
    EXPECT_EQ(guide.maximumHeight(), 0) << none;
    // guideSteps takes a key such as "Rotate", so a route path serves here as an unknown key,
    // which must give an empty list.
    EXPECT_TRUE(guideSteps(*lookupAppLocalizations(QStringLiteral("en")), QString::fromLatin1(none)).isEmpty());
  }
  const auto es = lookupAppLocalizations(QStringLiteral("es"));
  EXPECT_EQ(guideSteps(*es, QStringLiteral("Rotate")),
            (QStringList{QStringLiteral("Abre el PDF"), QStringLiteral("Elige páginas y ángulo"), QStringLiteral("Gira y guarda")}));
}

TEST(GuideOnScreens, ClosingItOnceClosesItOnTheNextToolScreens) {
  test::ToolHarness h;
  auto* rotate = h.openTool<RotatePdfScreen>(QStringLiteral("/rotate"));
  ASSERT_NE(rotate, nullptr);
  ToolGuide* guide = rotate->header()->guide();
  ASSERT_TRUE(test::waitFor([guide] { return guide->hasGuide(); }));
  EXPECT_TRUE(guide->isOpen());  // a fresh install shows it open
  EXPECT_EQ(guide->headerButton()->accessibleName(), QStringLiteral("Show or hide the guide"));
  EXPECT_EQ(guide->stepTexts().first(), QStringLiteral("Open the PDF"));
  // Closing must also write the preference, because the next screen learns of it from there.
  guide->headerButton()->click();
  EXPECT_FALSE(guide->isOpen());
  EXPECT_EQ(h.prefs.getBool(kToolGuideCollapsedKey), std::optional<bool>(true));

  // Switching language between the screens shows that the collapsed state does not depend on it,
  // while the steps follow it.
  setActiveLanguage(QStringLiteral("es"));
  auto* remove = h.openTool<DeletePagesScreen>(QStringLiteral("/delete-pages"));
  ToolGuide* next = remove->header()->guide();
  ASSERT_TRUE(test::waitFor([next] { return next->hasGuide(); }));
  EXPECT_FALSE(next->isOpen());
  EXPECT_EQ(next->stepTexts(), (QStringList{QStringLiteral("Abre el PDF"), QStringLiteral("Indica las páginas"),
                                            QStringLiteral("Elimina y guarda")}));
  next->headerButton()->click();
  EXPECT_TRUE(next->isOpen());
  // Reopening stores an explicit false, which differs from the empty optional of a key that was
  // never set.
  EXPECT_EQ(h.prefs.getBool(kToolGuideCollapsedKey), std::optional<bool>(false));
  // The language is not held by the harness, and the English texts expected by other tests need it
  // put back.
  setActiveLanguage(QStringLiteral("en"));
}

}  // namespace
}  // namespace zarn

namespace zarn {
namespace {

TEST(ToolHeaderBack, PopsWhenItCanAndOtherwiseGoesToTheTools) {
  test::ToolHarness h;
  h.open(QStringLiteral("/"));
  appRouter().push(QStringLiteral("/rotate"));
  // The location can change while the page transition still runs, so both are awaited before the
  // top page is used.
  ASSERT_TRUE(test::waitFor([] { return appRouter().topLocation() == QStringLiteral("/rotate") && !appRouter().isAnimating(); }));
  auto* pushed = dynamic_cast<RotatePdfScreen*>(appRouter().topPage()->screen());
  ASSERT_NE(pushed, nullptr);
  EXPECT_EQ(pushed->header()->backButton()->toolTip(), QStringLiteral("Back"));
  pushed->header()->backButton()->click();
  ASSERT_TRUE(test::waitFor([] { return appRouter().topLocation() == QStringLiteral("/") && !appRouter().isAnimating(); }));

  auto* alone = h.openTool<RotatePdfScreen>(QStringLiteral("/rotate"));
  // This makes sure the fallback is what gets tested: with nothing to pop, back must lead to
  // "/tools".
  ASSERT_FALSE(appRouter().canPop());
  alone->header()->backButton()->click();
  ASSERT_TRUE(test::waitFor([] { return appRouter().topLocation() == QStringLiteral("/tools") && !appRouter().isAnimating(); }));
}

}  // namespace
}  // namespace zarn
