// The tools screen: its search, its sections and the grid inside a section.
#include "core/platform/accessibility.h"
#include "core/theme/ui_changes.h"
#include "core/widgets/motion.h"
#include "core/widgets/text_view.h"
#include "features/home/home_widgets.h"
#include "features/home/tools_screen.h"
#include "l10n/app_localizations.h"
#include "shell_test_util.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace zarn {
namespace {

// Drives a real ToolsScreen through its search box and reads back which sections and tiles remain.
// A test calls show() to build the screen in a language, type() to replace the query, and shown()
// to collect the visible titles by section. Language and reduced motion are global to the program,
// so the fixture sets motion before each test and puts English back after it. The column rule of
// the tile grid is tested at the end on a bare grid, without the fixture.
class ToolsScreenTest : public ::testing::Test {
protected:
  // Set again before each test, so one that turns motion on does not affect the next.
  void SetUp() override { platform::setReduceMotion(true); }
  void TearDown() override {
    // TearDown runs before the fixture's members are destroyed, so a screen that was shown still
    // exists when this change is announced.
    setActiveLanguage(QStringLiteral("en"));
    uiChanges()->notify();
  }
  void show(const char* language) {
    // The language has to be active before the screen is built, so that its first texts are
    // already in it.
    setActiveLanguage(QString::fromLatin1(language));
    uiChanges()->notify();
    // Each call replaces the screen, so a loop over cases starts every row with an empty search.
    screen_ = std::make_unique<ToolsScreen>();
    screen_->resize(1100, 800);
    screen_->show();
    test::spin(10);
  }
  void type(const QString& text) {
    QLineEdit* edit = screen_->searchBox()->lineEdit();
    // Clearing first makes each call replace the query instead of adding to it.
    edit->clear();
    // One character at a time, as typed (accented letters included).
    for (QChar ch : text) edit->insert(QString(ch));
    test::spin(5);
  }
  // The titles shown per section, in table order (sections left out are absent).
  QList<QStringList> shown() const {
    QList<QStringList> out;
    // Cards and their entrances are parallel lists, so one index serves both. A filtered section
    // is recognised by its hidden entrance, while its card keeps its place.
    for (int i = 0; i < screen_->cards().size(); ++i) {
      if (screen_->cardEntrances()[i]->isHidden()) continue;
      QStringList titles;
      for (ToolsScreenTile* t : screen_->cards()[i]->tiles()) titles << t->entry().title;
      out << titles;
    }
    return out;
  }
  int shownCount() const {
    int n = 0;
    for (const QStringList& s : shown()) n += s.size();
    return n;
  }
  // Null until show() has run, so show() must come before type() and shown().
  std::unique_ptr<ToolsScreen> screen_;
};

TEST_F(ToolsScreenTest, EmptyOrBlankQueryShowsEverySection) {
  show("en");
  for (const char* query : {"", "   "}) {
    type(QString::fromLatin1(query));
    const QList<QStringList> sections = shown();
    // Asserted, because the next lines index up to 3.
    ASSERT_EQ(sections.size(), 4) << query;
    EXPECT_EQ(sections[0].size(), 10);
    EXPECT_EQ(sections[1].size(), 10);
    EXPECT_EQ(sections[2].size(), 15);
    EXPECT_EQ(sections[3].size(), 5);
    EXPECT_TRUE(screen_->notice()->isHidden());
  }
}

TEST_F(ToolsScreenTest, SearchMatchesTitlesThenSubtitlesInTheActiveLanguage) {
  // The first row shows that outer spaces and case are ignored. "OCR" has no "image" in its title,
  // so it is found by its other text. The last row shows that accents count: "pagina" does not
  // find "página".
  const struct {
    const char* language;
    QString query;
    QList<QStringList> sections;
  } cases[] = {
      {"en", QStringLiteral("  IMAGE  "),
       {{"Image to PDF", "PDF to Image", "Compress image", "Resize image"},
        {"Edit PDF", "OCR", "Crop image", "Image watermark"},
        {"Pixelate areas"}}},
      {"en", QStringLiteral("sign"), {{"Sign PDF"}}},
      {"es", QStringLiteral("página"),
       {{"Dividir PDF", "Organizar páginas", "Eliminar páginas", "Rotar PDF", "Invertir páginas",
         "Duplicar páginas", "Páginas en blanco"},
        {"Web a PDF"},
        {"Números de página"}}},
      {"es", QStringLiteral("pagina"), {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE((QString::fromLatin1(c.language) + QLatin1Char(' ') + c.query).toStdString());
    show(c.language);
    type(c.query);
    EXPECT_EQ(shown(), c.sections);
    // The notice is hidden exactly when at least one section remains.
    EXPECT_EQ(screen_->notice()->isHidden(), !c.sections.isEmpty());
  }
}

TEST_F(ToolsScreenTest, NoMatchShowsTheNoticeInEachLanguage) {
  const struct {
    const char* language;
    const char* notice;
  } cases[] = {{"en", "No tools match that name."}, {"es", "No hay herramientas con ese nombre."}};
  for (const auto& c : cases) {
    show(c.language);
    type(QStringLiteral("qqqq"));
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_FALSE(screen_->notice()->isHidden());
    EXPECT_EQ(screen_->notice()->text(), QString::fromUtf8(c.notice));
    // The search box has to stay, or the query could not be corrected.
    EXPECT_FALSE(screen_->searchBox()->isHidden());
  }
}

TEST_F(ToolsScreenTest, RemainingSectionsKeepTheirEntranceDelays) {
  platform::setReduceMotion(false);
  show("en");
  type(QStringLiteral("password"));
  ASSERT_EQ(shown().size(), 1);
  // The only match is in the last section and is still found at index 3: filtering hides entrances
  // in place and does not renumber them.
  EXPECT_FALSE(screen_->cardEntrances()[3]->isHidden());
  EXPECT_TRUE(screen_->cardEntrances()[0]->isHidden());
}

TEST_F(ToolsScreenTest, QueryKeepsMatchingAfterALanguageChange) {
  show("en");
  type(QStringLiteral("merge"));
  EXPECT_EQ(shown(), (QList<QStringList>{{"Merge PDF"}}));
  setActiveLanguage(QStringLiteral("es"));
  uiChanges()->notify();
  test::spin(5);
  // "merge" is in no Spanish text; the query stays and matches against the new texts.
  EXPECT_EQ(screen_->query(), "merge");
  EXPECT_TRUE(shown().isEmpty());
  type(QStringLiteral("unir"));
  EXPECT_EQ(shown(), (QList<QStringList>{{"Unir PDF"}}));
}

TEST_F(ToolsScreenTest, TilesAreOneButtonWithTitleAndSubtitle) {
  show("en");
  type(QStringLiteral("sign"));
  // Index 2 is the section's fixed place, though it is the only one shown. value(0) gives null on
  // an empty list, so the assertion below reports that case instead of crashing.
  ToolsScreenTile* tile = screen_->cards()[2]->tiles().value(0);
  ASSERT_NE(tile, nullptr);
  EXPECT_EQ(tile->accessibleName(), "Sign PDF. Digital signature");
}

TEST(TileGrid, ColumnsFollowTheInnerWidth) {
  const struct {
    int width;
    int columns;
  } cases[] = {{519, 1}, {520, 2}, {760, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    TileGrid grid(toolsGridColumns, kToolsGridSpacing, 40);
    QList<QWidget*> tiles;
    for (int i = 0; i < 5; ++i) tiles << new QWidget;
    grid.setTiles(tiles);
    // The height has to be asked for the same width, since the number of rows depends on it.
    grid.resize(c.width, grid.heightForWidth(c.width));
    grid.show();
    test::spin(1);
    EXPECT_EQ(grid.columnCount(), c.columns);
    // Width left after the gaps, shared by the columns: 520 gives (520 - 10) / 2 = 255, and 760
    // gives (760 - 20) / 3 = 246.67. Widgets have whole-pixel widths, hence the tolerance of 1.
    const double cell = (c.width - (c.columns - 1) * 10.0) / c.columns;
    EXPECT_NEAR(tiles[0]->width(), cell, 1.0);
    // Row by row, 10 apart.
    if (c.columns > 1) EXPECT_NEAR(tiles[1]->x(), cell + 10, 1.0);
    // Division rounded up: five tiles in three columns need (5 + 2) / 3 = 2 rows, which makes 2 *
    // 40 + 10 = 90 high.
    const int rows = (5 + c.columns - 1) / c.columns;
    EXPECT_EQ(grid.heightForWidth(c.width), rows * 40 + (rows - 1) * 10);
  }
}

}  // namespace
}  // namespace zarn
