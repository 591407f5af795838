/*
 * Builds the tool catalogue in English and Spanish and checks its make-up, its two searches, the
 * picture key of each route and where a tap on an entry leads. The earlier tests work on plain
 * lists; the last two need a widget on screen. The test that taps the entries shares the app's
 * router with the rest of the process and brings it back to "/" after each one. Counts, titles and
 * their order are written out in full, so adding, moving or renaming a tool means changing them
 * here too.
 */
#include <gtest/gtest.h>

#include "core/platform/file_dialogs_fake.h"
#include "core/router/router.h"
#include "core/widgets/snack_bar.h"
#include "features/home/tool_catalogue.h"
#include "frame_test_util.h"
#include "l10n/app_localizations.h"

#include <QMap>
#include <QWidget>

namespace zarn {
namespace {

// Callers use the result within one expression, and it is destroyed at the end of that statement.
// The catalogue built from it must therefore hold its own copies of the texts, not refer back to
// this object.
std::unique_ptr<AppLocalizations> texts(const char* language) {
  return lookupAppLocalizations(QString::fromLatin1(language));
}

QStringList titles(const QList<ToolEntry>& entries) {
  QStringList out;
  for (const ToolEntry& e : entries) out.append(e.title);
  return out;
}

TEST(ToolCatalogue, FortyEntriesInFourGroupsWithThreeNew) {
  for (const char* language : {"en", "es"}) {
    const QList<ToolEntry> catalogue = buildToolCatalog(*texts(language));
    ASSERT_EQ(catalogue.size(), 40) << language;
    QMap<ToolCategory, int> perCategory;
    QStringList fresh;
    for (const ToolEntry& e : catalogue) {
      ++perCategory[e.category];
      if (e.isNew) fresh.append(e.title);
      EXPECT_FALSE(e.title.isEmpty());
      EXPECT_FALSE(e.subtitle.isEmpty());
      EXPECT_FALSE(e.icon.isNull()) << e.title.toStdString();
      EXPECT_EQ(qAlpha(e.color), 255);
      // The tapping test below calls onTap on each entry without checking, so an empty one must be
      // caught here.
      EXPECT_TRUE(bool(e.onTap));
    }
    // 10 + 10 + 15 + 5 makes the 40 asserted above, so no entry can lie outside these four groups.
    EXPECT_EQ(perCategory[ToolCategory::organize], 10);
    EXPECT_EQ(perCategory[ToolCategory::convert], 10);
    EXPECT_EQ(perCategory[ToolCategory::edit], 15);
    EXPECT_EQ(perCategory[ToolCategory::protect], 5);
    if (QLatin1String(language) == QLatin1String("en")) {
      EXPECT_EQ(fresh, (QStringList{"Flatten PDF", "Blank pages", "Extract text"}));
      EXPECT_EQ(catalogue.first().title, QStringLiteral("Scan document"));
      EXPECT_EQ(catalogue.last().title, QStringLiteral("Photo editor"));
    } else {
      EXPECT_EQ(fresh, (QStringList{"Aplanar PDF", "Páginas en blanco", "Extraer texto"}));
      EXPECT_EQ(catalogue.first().title, QStringLiteral("Escanear documento"));
    }
  }
}

TEST(ToolCatalogue, SharedTextsInBothLanguages) {
  const QList<ToolEntry> en = buildToolCatalog(*texts("en"));
  const QList<ToolEntry> es = buildToolCatalog(*texts("es"));
  ASSERT_EQ(en.size(), es.size());
  QStringList sameTitle, sameSubtitle;
  // Entries are compared place by place, so both languages must list the same tools in the same
  // order. The size is asserted first to keep the index within both lists.
  for (qsizetype i = 0; i < en.size(); ++i) {
    EXPECT_EQ(en[i].category, es[i].category);
    EXPECT_EQ(en[i].art, es[i].art);
    EXPECT_EQ(en[i].color, es[i].color);
    if (en[i].title == es[i].title) sameTitle.append(en[i].title);
    if (en[i].subtitle == es[i].subtitle) sameSubtitle.append(en[i].subtitle);
  }
  // These are the only texts allowed to be the same in both languages. Anything else that turns up
  // here is most likely a text left untranslated.
  EXPECT_EQ(sameTitle, QStringList{"OCR"});
  EXPECT_EQ(sameSubtitle, (QStringList{"JPG, PNG, etc.", "Word, Excel, PowerPoint, TXT"}));
}

TEST(ToolCatalogue, SearchOfTheToolsScreen) {
  struct Case {
    const char* language;
    const char* query;
    QStringList expected;
  };
  // "  IMAGE " shows that outer spaces and case are ignored, and that subtitles count: "OCR" is
  // found though its title lacks the word. Accents do count, so "pagina" finds nothing, while
  // "PÁGINA" finds the same nine as "página".
  const Case cases[] = {
      {"en", "  IMAGE ", {"Image to PDF", "PDF to Image", "Edit PDF", "OCR", "Compress image",
                          "Resize image", "Crop image", "Image watermark", "Pixelate areas"}},
      {"en", "sign", {"Sign PDF"}},
      {"en", "zzz", {}},
      {"es", "página", {"Dividir PDF", "Organizar páginas", "Eliminar páginas", "Rotar PDF",
                        "Números de página", "Web a PDF", "Invertir páginas", "Duplicar páginas",
                        "Páginas en blanco"}},
      {"es", "pagina", {}},
      {"es", "PÁGINA", {"Dividir PDF", "Organizar páginas", "Eliminar páginas", "Rotar PDF",
                        "Números de página", "Web a PDF", "Invertir páginas", "Duplicar páginas",
                        "Páginas en blanco"}},
  };
  for (const auto& c : cases) {
    const QList<ToolEntry> catalogue = buildToolCatalog(*texts(c.language));
    EXPECT_EQ(titles(filterToolCatalog(catalogue, QString::fromUtf8(c.query))), c.expected)
        << c.language << " " << c.query;
  }
  const QList<ToolEntry> en = buildToolCatalog(*texts("en"));
  // A blank query means no filter and gives all 40, unlike "zzz" above, which matches nothing and
  // gives an empty list.
  EXPECT_EQ(filterToolCatalog(en, QStringLiteral("   ")).size(), 40);
  EXPECT_EQ(filterToolCatalog(en, QString()).size(), 40);
}

TEST(ToolCatalogue, SearchOfTheHomeScreenLooksAtTitlesOnly) {
  const QList<ToolEntry> en = buildToolCatalog(*texts("en"));
  // Six entries against the nine that the tools screen finds for the same word: "Edit PDF", "OCR"
  // and "Pixelate areas" match there only through their subtitles.
  EXPECT_EQ(titles(filterToolCatalogByTitle(en, QStringLiteral(" Image "))),
            (QStringList{"Image to PDF", "PDF to Image", "Compress image", "Resize image",
                         "Crop image", "Image watermark"}));
  EXPECT_EQ(filterToolCatalogByTitle(en, QStringLiteral("signature")).size(), 0);
  EXPECT_EQ(filterToolCatalogByTitle(en, QStringLiteral("")).size(), 40);
}

TEST(ToolCatalogue, PictureKeysOfRoutes) {
  // A key is usually the route without its slash, with "image-" shortened to "img-", but it cannot
  // be worked out from the route alone: "/image-edit" has none. The route must match exactly, so
  // "merge" and "/merge/" find nothing.
  const std::pair<const char*, std::optional<QString>> cases[] = {
      {"/merge", QStringLiteral("merge")},
      {"/convert", QStringLiteral("convert")},
      {"/photo-editor", QStringLiteral("photo-editor")},
      {"/image-meme", QStringLiteral("img-meme")},
      {"/image-compress", QStringLiteral("img-compress")},
      {"/unlock", std::nullopt},
      {"/protect", std::nullopt},
      {"/find-redact", std::nullopt},
      {"/edit", std::nullopt},
      {"/image-edit", std::nullopt},
      {"merge", std::nullopt},
      {"/merge/", std::nullopt},
  };
  for (const auto& [route, key] : cases) EXPECT_EQ(artForRoute(QString::fromLatin1(route)), key) << route;
}

// Taps every entry from a view on screen and notes where it led.
TEST(ToolCatalogue, EntriesPushTheirRouteOrPickForTheEditor) {
  platform::FakeFileDialogs dialogs;  // the editor entries' dialog is cancelled
  QWidget view;
  view.resize(400, 300);
  view.show();
  Router& router = appRouter();
  router.go(QStringLiteral("/"));
  const QList<ToolEntry> catalogue = buildToolCatalog(*texts("en"));
  int routes = 0;
  QStringList editorEntries;
  for (const ToolEntry& e : catalogue) {
    // Comparing the counter before and after the tap tells the two kinds of entry apart: those
    // that open the file dialog and those that push a route.
    const int picksBefore = dialogs.pickCalls;
    e.onTap(&view);
    test::pumpEvents(5);
    if (dialogs.pickCalls > picksBefore) {
      editorEntries.append(e.title);
      EXPECT_EQ(router.topLocation(), QStringLiteral("/"));  // cancelled: nothing happens
      EXPECT_EQ(dialogs.lastExtensions, QStringList{"pdf"});
      continue;
    }
    ++routes;
    const QString route = router.topLocation();
    EXPECT_NE(route, QStringLiteral("/")) << e.title.toStdString();
    EXPECT_EQ(e.art, artForRoute(route)) << route.toStdString();
    EXPECT_TRUE(router.canPop()) << "pushed, not replaced: " << route.toStdString();
    router.pop();
    // Back to the root before the next entry. Otherwise canPop() could be true because of an
    // earlier page, and a cancelled pick would not find "/" on top.
    router.go(QStringLiteral("/"));
  }
  // 37 routes and the 3 editor entries below account for all 40.
  EXPECT_EQ(routes, 37);
  EXPECT_EQ(editorEntries, (QStringList{"Edit PDF", "Sign PDF", "Cover"}));
  // "Image to PDF" opens the image converter.
  catalogue[4].onTap(&view);
  EXPECT_EQ(router.topLocation(), QStringLiteral("/convert"));
  // The router outlives this test, so it is left at the root for the next one.
  router.go(QStringLiteral("/"));
}

TEST(ToolCatalogue, ComingSoonReplacesTheNoticeOnScreen) {
  QWidget window;
  window.resize(600, 400);
  window.show();
  showComingSoon(&window, QStringLiteral("Scanner"));
  showComingSoon(&window, QStringLiteral("Printer"));
  SnackBar* bar = currentSnackBar(&window);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->text(), l10n().comingSoon(QStringLiteral("Printer")));
  int onScreen = 0;
  // A replaced notice may still be a child of the window, so the bars that are not dismissed are
  // counted, not all that are found.
  for (SnackBar* b : window.findChildren<SnackBar*>()) onScreen += b->isDismissed() ? 0 : 1;
  EXPECT_EQ(onScreen, 1);
}

}  // namespace
}  // namespace zarn
