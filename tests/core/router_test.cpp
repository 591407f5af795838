// The route table and the router's page stack.
#include "core/platform/accessibility.h"
#include "core/router/router.h"
#include "core/theme/zarn_colors.h"
#include "core_test_util.h"
#include "features/editor/domain/editor_args.h"
#include "features/editor/editor_screen.h"
#include "features/editor/editor_start_screen.h"
#include "features/placeholder/placeholder_page.h"
#include "core/widgets/round_icon_button.h"
#include "features/shell/app_routes.h"
#include "core/platform/preferences_memory.h"
#include "core/storage/shared_prefs.h"
#include "features/home/home_screen.h"
#include "features/shell/app_shell.h"
#include "features/shell/unknown_route_page.h"
#include "features/viewer/viewer_args.h"
#include "features/viewer/viewer_screen.h"
#include "features/viewer/file_menu/file_menu_overlay.h"

#include <QGraphicsOpacityEffect>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace zarn {
namespace {

// Drives a real Router over the app's route table inside a shown 800 by 600 window, then reads the
// outcome back from the page stack, the top page and the frame. In the stack description,
// "shell[...]" groups the pages held by the frame and a bare path is a page placed over the whole
// window. The fixture turns reduced motion on, so a navigation is settled as soon as its call
// returns; the transition tests turn it off first and wait until the router stops animating. Other
// tests need no fixture: they check route order, tool names and frame curves directly, or build a
// small router with a page that can refuse to be left.
ViewerArgs viewerArgs(const char* name = "a.pdf") {
  return ViewerArgs{QString::fromLatin1(name), QStringLiteral("/tmp/a.pdf"), std::nullopt};
}

// The helpers here describe the top page as text, so that one table of expectations can cover
// screens of unrelated types. They return null, false or an empty value when there is no top page,
// rather than dereferencing it.
class RouterTest : public ::testing::Test {
protected:
  void SetUp() override {
    // With reduced motion on, pages take their final place without a transition, so tests can
    // assert straight after a call. The setting outlives the fixture, which is why TearDown sets
    // it again after tests that turn it off.
    platform::setReduceMotion(true);
    // The home and files screens read the recent files from the preferences store.
    rootScope().clear();
    // The override has to come before the router, because the router starts on the home page and
    // that page needs a store to read.
    rootScope().overrideWith<platform::PreferencesStore>(sharedPrefsProvider, store_);
    router_ = std::make_unique<Router>(appRouteTable());
    host_ = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(host_.get());
    layout->setContentsMargins(0, 0, 0, 0);
    // Adding the navigator to the layout makes host_ its Qt parent, so resetting host_ deletes the
    // navigator and the pages under it.
    layout->addWidget(router_->rootNavigator());
    host_->resize(800, 600);
    host_->show();
  }
  void TearDown() override {
    // The window goes first, then the router, then the scope, so that the pages are gone before
    // the store entry they read from is dropped.
    host_.reset();
    router_.reset();
    rootScope().clear();
    platform::setReduceMotion(true);
  }

  // Null means either no top page or a screen of another type, since qobject_cast gives null for
  // both a null screen and a mismatch. Tests that require a placeholder must therefore assert on
  // the result before using it.
  const PlaceholderPage* placeholder() const {
    RoutePage* page = router_->topPage();
    return page ? qobject_cast<const PlaceholderPage*>(page->screen()) : nullptr;
  }
  bool unknownOnTop() const {
    RoutePage* page = router_->topPage();
    return page && qobject_cast<const UnknownRoutePage*>(page->screen());
  }
  // The unknown page and placeholders are tried first because they answer with a fixed marker or
  // with the name they carry. Any other screen is named by its meta-object, so "zarn::HomeScreen"
  // becomes "HomeScreen" by keeping the part after the last "::".
  QString screenOnTop() const {
    if (unknownOnTop()) return QStringLiteral("<unknown>");
    if (const PlaceholderPage* p = placeholder()) return p->screenName();
    // A screen that has joined the app: its class name without the namespace.
    RoutePage* page = router_->topPage();
    if (!page || !page->screen()) return QString();
    return QString::fromLatin1(page->screen()->metaObject()->className()).section(QStringLiteral("::"), -1);
  }
  // What a placeholder's detail told; the files screens tell it by their flag.
  std::optional<QString> detailOnTop() const {
    // The types are tried in turn, and a screen that matches none of them falls through to
    // nullopt. The location table treats that as having no detail to compare, which is different
    // from an empty detail.
    if (const PlaceholderPage* p = placeholder()) return p->detail();
    RoutePage* page = router_->topPage();
    if (auto* files = page ? qobject_cast<const FilesScreen*>(page->screen()) : nullptr) {
      return files->favoritesOnly() ? QStringLiteral("favourites only") : QStringLiteral("all files");
    }
    if (auto* viewer = page ? qobject_cast<const ViewerScreen*>(page->screen()) : nullptr) {
      return viewer->routeArgs().name;
    }
    if (auto* start = page ? qobject_cast<const EditorStartScreen*>(page->screen()) : nullptr) {
      return name(start->tool());
    }
    if (auto* editor = page ? qobject_cast<const EditorScreen*>(page->screen()) : nullptr) {
      // Joins both halves of the editor's arguments, so one comparison covers the document and the
      // tool: "e.pdf" with the signature tool gives "e.pdf · signature".
      return editor->args().document.name + QStringLiteral(" · ") + name(editor->args().tool);
    }
    return std::nullopt;
  }

  // Declared first so that it is destroyed last: the scope hands out this very object rather than
  // a copy, and the pages use it for as long as they live.
  platform::MemoryPreferencesStore store_;
  std::unique_ptr<Router> router_;
  std::unique_ptr<QWidget> host_;
};

// The comparison is of whole lists, so adding, removing or moving a shell route fails here until
// the expected list is changed to match.
TEST(RouteTable, ShellRoutesInOrder) {
  const QStringList expected = {
      "/",           "/files",          "/favorites",     "/tools",          "/convert",
      "/merge",      "/split",          "/organize",      "/pdf-to-images",  "/unlock",
      "/compress",   "/protect",        "/convert-pdf",   "/ocr",            "/scan",
      "/page-numbers", "/watermark",    "/crop",          "/rotate",         "/delete-pages",
      "/repair",     "/compare",        "/html-to-pdf",   "/office-to-pdf",  "/reverse",
      "/duplicate-pages", "/header-footer", "/grayscale", "/flatten",        "/blank-pages",
      "/extract-text", "/clean-metadata", "/find-redact", "/image-compress", "/image-resize",
      "/image-crop", "/image-rotate",   "/image-watermark", "/image-meme",   "/image-pixelate",
      "/photo-editor", "/open-editor",  "/settings",
  };
  EXPECT_EQ(shellRoutePaths(), expected);
  // The three outside routes follow the shell routes.
  const RouteTable table = appRouteTable();
  // The 43 shell paths and the three outside routes make 46, which puts the outside ones at
  // indexes 43 to 45. This has to be an ASSERT, since a shorter table would make the lines below
  // index past its end.
  ASSERT_EQ(table.routes.size(), 46u);
  EXPECT_EQ(table.routes[43].path, "/preferences");
  EXPECT_EQ(table.routes[44].path, "/edit");
  EXPECT_EQ(table.routes[45].path, "/viewer");
}

TEST_F(RouterTest, StartsAtHomeInTheFrame) {
  EXPECT_EQ(router_->topLocation(), "/");
  EXPECT_TRUE(router_->topIsInShell());
  EXPECT_EQ(screenOnTop(), "HomeScreen");
  EXPECT_EQ(router_->describeStack(), QStringList{"shell[/]"});
}

// A single router walks through the cases in order, so each go starts from the page the previous
// row left behind. That also shows that neither a root page nor an unknown page blocks the next
// navigation. A query takes part in building the page but not in the top location:
// "/convert?to=png" is reported as "/convert".
TEST_F(RouterTest, EveryLocationBuildsItsPage) {
  // Used twice: as the right record for "/edit" and as a wrong one for "/viewer", which accepts
  // only its own record type.
  const EditorArgs editorArgs{viewerArgs("e.pdf"), EditorTool::signature};
  const struct {
    QString location;
    std::any argument;
    const char* top;
    const char* screen;
    const char* detail;
    PageKind kind;
    bool inShell;
  } cases[] = {
      {"/", {}, "/", "HomeScreen", "", PageKind::fade, true},
      {"/files", {}, "/files", "FilesScreen", "all files", PageKind::fade, true},
      {"/favorites", {}, "/favorites", "FilesScreen", "favourites only", PageKind::fade, true},
      {"/tools", {}, "/tools", "ToolsScreen", "", PageKind::fade, true},
      {"/convert", {}, "/convert", "ConverterScreen", "", PageKind::fade, true},
      {"/convert?to=png", {}, "/convert", "ConverterScreen", "", PageKind::fade, true},
      {"/merge", {}, "/merge", "MergeScreen", "", PageKind::stacked, true},
      {"/split", {}, "/split", "SplitScreen", "", PageKind::stacked, true},
      {"/organize", {}, "/organize", "OrganizeScreen", "", PageKind::stacked, true},
      {"/pdf-to-images", {}, "/pdf-to-images", "PdfToImagesScreen", "", PageKind::stacked, true},
      {"/unlock", {}, "/unlock", "UnlockScreen", "", PageKind::stacked, true},
      {"/compress", {}, "/compress", "CompressScreen", "", PageKind::stacked, true},
      {"/protect", {}, "/protect", "ProtectScreen", "", PageKind::stacked, true},
      {"/convert-pdf", {}, "/convert-pdf", "ConvertPdfScreen", "", PageKind::stacked, true},
      {"/convert-pdf?to=word", {}, "/convert-pdf", "ConvertPdfScreen", "", PageKind::stacked,
       true},
      {"/ocr", {}, "/ocr", "OcrScreen", "", PageKind::stacked, true},
      {"/scan", {}, "/scan", "ScanScreen", "", PageKind::stacked, true},
      {"/page-numbers", {}, "/page-numbers", "PageNumbersScreen", "", PageKind::stacked, true},
      {"/watermark", {}, "/watermark", "WatermarkScreen", "", PageKind::stacked, true},
      {"/crop", {}, "/crop", "CropPdfScreen", "", PageKind::stacked, true},
      {"/rotate", {}, "/rotate", "RotatePdfScreen", "", PageKind::stacked, true},
      {"/delete-pages", {}, "/delete-pages", "DeletePagesScreen", "", PageKind::stacked, true},
      {"/repair", {}, "/repair", "RepairPdfScreen", "", PageKind::stacked, true},
      {"/compare", {}, "/compare", "CompareScreen", "", PageKind::stacked, true},
      {"/html-to-pdf", {}, "/html-to-pdf", "HtmlToPdfScreen", "", PageKind::stacked, true},
      {"/office-to-pdf", {}, "/office-to-pdf", "OfficeToPdfScreen", "", PageKind::stacked, true},
      {"/reverse", {}, "/reverse", "ReversePagesScreen", "", PageKind::stacked, true},
      {"/duplicate-pages", {}, "/duplicate-pages", "DuplicatePagesScreen", "", PageKind::stacked,
       true},
      {"/header-footer", {}, "/header-footer", "HeaderFooterScreen", "", PageKind::stacked, true},
      {"/grayscale", {}, "/grayscale", "GrayscalePdfScreen", "", PageKind::stacked, true},
      {"/flatten", {}, "/flatten", "FlattenPdfScreen", "", PageKind::stacked, true},
      {"/blank-pages", {}, "/blank-pages", "BlankPagesScreen", "", PageKind::stacked, true},
      {"/extract-text", {}, "/extract-text", "ExtractTextScreen", "", PageKind::stacked, true},
      {"/clean-metadata", {}, "/clean-metadata", "CleanMetadataScreen", "", PageKind::stacked,
       true},
      {"/find-redact", {}, "/find-redact", "FindRedactScreen", "", PageKind::stacked, true},
      {"/image-compress", {}, "/image-compress", "ImageToolScreen", "compress", PageKind::stacked,
       true},
      {"/image-resize", {}, "/image-resize", "ImageToolScreen", "resize", PageKind::stacked, true},
      {"/image-crop", {}, "/image-crop", "ImageToolScreen", "crop", PageKind::stacked, true},
      {"/image-rotate", {}, "/image-rotate", "ImageToolScreen", "rotate", PageKind::stacked, true},
      {"/image-watermark", {}, "/image-watermark", "ImageToolScreen", "watermark",
       PageKind::stacked, true},
      {"/image-meme", {}, "/image-meme", "ImageToolScreen", "meme", PageKind::stacked, true},
      {"/image-pixelate", {}, "/image-pixelate", "ImageToolScreen", "pixelate", PageKind::stacked,
       true},
      {"/photo-editor", {}, "/photo-editor", "ImageToolScreen", "edit", PageKind::stacked, true},
      {"/open-editor", {}, "/open-editor", "EditorStartScreen", "text", PageKind::stacked, true},
      {"/open-editor?tool=signature", {}, "/open-editor", "EditorStartScreen", "signature",
       PageKind::stacked, true},
      {"/open-editor?tool=Signature", {}, "/open-editor", "EditorStartScreen", "text",
       PageKind::stacked, true},
      {"/open-editor?tool=editText", {}, "/open-editor", "EditorStartScreen", "editText",
       PageKind::stacked, true},
      {"/open-editor?tool=", {}, "/open-editor", "EditorStartScreen", "text", PageKind::stacked,
       true},
      {"/open-editor?tool=nope&x=1", {}, "/open-editor", "EditorStartScreen", "text",
       PageKind::stacked, true},
      {"/settings", {}, "/settings", "SettingsScreen", "", PageKind::stacked, true},
      {"/preferences", {}, "/preferences", "SettingsScreen", "", PageKind::stacked, false},
      {"/viewer", viewerArgs("doc.pdf"), "/viewer", "ViewerScreen", "doc.pdf", PageKind::stacked,
       false},
      {"/edit", editorArgs, "/edit", "EditorScreen", "e.pdf · signature", PageKind::stacked,
       false},
      // Without their records the viewer and the editor fall back to home.
      {"/viewer", {}, "/", "HomeScreen", "", PageKind::fade, true},
      {"/viewer", editorArgs, "/", "HomeScreen", "", PageKind::fade, true},
      {"/viewer", QStringLiteral("a.pdf"), "/", "HomeScreen", "", PageKind::fade, true},
      {"/edit", {}, "/", "HomeScreen", "", PageKind::fade, true},
      {"/edit", viewerArgs(), "/", "HomeScreen", "", PageKind::fade, true},
      // A trailing slash names the same route.
      {"/tools/", {}, "/tools", "ToolsScreen", "", PageKind::fade, true},
      // Locations without a route.
      {"/nope", {}, "/nope", "<unknown>", "", PageKind::stacked, false},
      {"/Tools", {}, "/Tools", "<unknown>", "", PageKind::stacked, false},
      {"/tools/merge", {}, "/tools/merge", "<unknown>", "", PageKind::stacked, false},
      {"tools", {}, "tools", "<unknown>", "", PageKind::stacked, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.location.toStdString());
    router_->go(c.location, c.argument);
    EXPECT_EQ(router_->topLocation(), QString::fromLatin1(c.top));
    EXPECT_EQ(screenOnTop(), QString::fromLatin1(c.screen));
    // The detail column counts only when the top screen can supply a detail. For a HomeScreen the
    // helper returns nullopt, and the empty text in that row is not compared with anything.
    if (const auto detail = detailOnTop()) {
      // The expected text is read as UTF-8 because the editor's detail contains a middle dot,
      // which fromLatin1 would turn into two characters.
      EXPECT_EQ(*detail, QString::fromUtf8(c.detail));
    }
    // Stops the test here if there is no page, because the next line dereferences it.
    ASSERT_NE(router_->topPage(), nullptr);
    EXPECT_EQ(router_->topPage()->kind(), c.kind);
    EXPECT_EQ(router_->topIsInShell(), c.inShell);
    // One entry is left whatever the previous row showed, because go replaces the whole stack
    // instead of adding to it.
    EXPECT_EQ(router_->describeStack().size(), 1);
  }
}

// Matching is case sensitive: "editText" finds its tool while "edittext" does not. A missing or
// unmatched name, or a value under another key, gives the text tool, so the function has an answer
// for every query.
TEST(OpenEditorQuery, ToolNamedExactlyElseText) {
  const struct {
    const char* query;
    EditorTool tool;
  } cases[] = {
      {"", EditorTool::text},
      {"tool=signature", EditorTool::signature},
      {"tool=Signature", EditorTool::text},
      {"tool=select", EditorTool::select},
      {"tool=editText", EditorTool::editText},
      {"tool=edittext", EditorTool::text},
      {"tool=redact", EditorTool::redact},
      {"tool=%20text", EditorTool::text},
      {"other=signature", EditorTool::text},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(editorToolFromQuery(QUrlQuery(QString::fromLatin1(c.query))), c.tool) << c.query;
  }
}

TEST(EditorTools, NamesRoundTripInOrder) {
  const char* names[] = {"select", "text",   "highlight", "ink",       "rect",  "ellipse",
                         "redact", "signature", "image",  "line",      "arrow", "underline",
                         "strikeout", "stamp", "note",    "eraser",    "editText"};
  // The cast ties each name to the enumerator's numeric value: 0 is "select", 7 is "signature" and
  // 16 is "editText". Reordering the enumerators or inserting one in the middle breaks this test
  // even if the names still parse.
  for (int i = 0; i < 17; ++i) {
    const auto tool = static_cast<EditorTool>(i);
    EXPECT_EQ(name(tool), QString::fromLatin1(names[i]));
    EXPECT_EQ(parseEditorTool(QString::fromLatin1(names[i])), tool);
  }
  EXPECT_EQ(parseEditorTool("Text"), std::nullopt);
}

// A shell page joins the frame's group, while a root page becomes an entry of its own above it. As
// long as the root page is on top the router reports no shell frame, although the frame is still
// in the stack beneath.
TEST_F(RouterTest, PushStacksInsideTheFrameAndRootPagesCoverIt) {
  router_->push("/merge");
  EXPECT_EQ(router_->describeStack(), QStringList{"shell[/,/merge]"});
  EXPECT_EQ(router_->topLocation(), "/merge");
  router_->push("/viewer", viewerArgs());
  EXPECT_EQ(router_->describeStack(), (QStringList{"shell[/,/merge]", "/viewer"}));
  EXPECT_EQ(router_->topLocation(), "/viewer");
  EXPECT_FALSE(router_->topIsInShell());
  EXPECT_EQ(router_->topShellFrame(), nullptr);
  router_->pop();
  EXPECT_EQ(router_->topLocation(), "/merge");
  router_->pop();
  EXPECT_EQ(router_->topLocation(), "/");
  // With a single page left canPop is false, and a further pop leaves the stack as it is instead
  // of emptying it.
  EXPECT_FALSE(router_->canPop());
  router_->pop();  // the last page stays
  EXPECT_EQ(router_->describeStack(), QStringList{"shell[/]"});
}

// The future returned by push belongs to the pushed page: it stays pending while the page is open
// and receives the value given to pop.
TEST_F(RouterTest, PushCompletesWhenPopped) {
  QFuture<std::any> settings = router_->push("/settings");
  EXPECT_FALSE(settings.isFinished());
  router_->pop(std::any(QStringLiteral("saved")));
  // Waiting must succeed before result() is called, since that call would otherwise block. The
  // any_cast then throws if the value is not a QString.
  ASSERT_TRUE(test::waitFor(settings));
  EXPECT_EQ(std::any_cast<QString>(settings.result()), "saved");
}

// Both pages are removed by one go. The viewer's future still completes, so a caller waiting on a
// page that was swept away is not left hanging.
TEST_F(RouterTest, GoRemovesPushedPagesAndCompletesTheirPushes) {
  router_->push("/merge");
  QFuture<std::any> viewer = router_->push("/viewer", viewerArgs());
  router_->go("/files");
  EXPECT_EQ(router_->describeStack(), QStringList{"shell[/files]"});
  EXPECT_EQ(router_->topLocation(), "/files");
  ASSERT_TRUE(test::waitFor(viewer));
  // Finishing without a value is how a caller tells removal from a pop that carried a result. Code
  // that casts the result has to check has_value first.
  EXPECT_FALSE(viewer.result().has_value());
}

// Going to a root route leaves no shell entry at all, not even a covered one, and going to a shell
// route afterwards brings the entry back.
TEST_F(RouterTest, GoToARootRouteRemovesTheFrame) {
  router_->go("/preferences");
  EXPECT_EQ(router_->describeStack(), QStringList{"/preferences"});
  router_->go("/");
  EXPECT_EQ(router_->describeStack(), QStringList{"shell[/]"});
}

// The same frame object must survive a go, a push inside it, a root page covering it and a go that
// clears everything above. State held by the frame widget would be lost if it were rebuilt on any
// of these steps.
TEST_F(RouterTest, TheFrameStaysWhileShellPagesChange) {
  ShellFrame* frame = router_->topShellFrame();
  ASSERT_NE(frame, nullptr);
  router_->go("/tools");
  router_->push("/merge");
  router_->push("/viewer", viewerArgs());
  router_->go("/files");
  EXPECT_EQ(router_->topShellFrame(), frame);
  // The frame is told the path of its top page.
  auto* shell = qobject_cast<AppShell*>(frame);
  ASSERT_NE(shell, nullptr);
  EXPECT_EQ(shell->location(), "/files");
  // The query is dropped before the frame hears of the page, so "/compress?x=1" reaches it as
  // "/compress" and can be compared with plain route paths.
  router_->push("/compress?x=1");
  EXPECT_EQ(shell->location(), "/compress");
}

// Pushing the same path twice gives two pages with different keys, so a page is identified by its
// key and not by its path.
TEST_F(RouterTest, EachPushIsAPageOfItsOwn) {
  router_->push("/merge");
  const quint64 first = router_->topPage()->key();
  router_->push("/merge");
  EXPECT_NE(router_->topPage()->key(), first);
  EXPECT_EQ(router_->describeStack(), QStringList{"shell[/,/merge,/merge]"});
  router_->push("/viewer", viewerArgs("1.pdf"));
  router_->push("/viewer", viewerArgs("2.pdf"));
  EXPECT_EQ(router_->describeStack(), (QStringList{"shell[/,/merge,/merge]", "/viewer", "/viewer"}));
  EXPECT_EQ(detailOnTop(), "2.pdf");
}

// QPointer turns null when its object is destroyed, which lets the test tell a hidden page from a
// deleted one. The short spins give the event loop a chance to carry out pending deletions before
// the pointers are checked.
TEST_F(RouterTest, CoveredPagesKeepTheirStatePoppedOnesAreDisposed) {
  QPointer<RoutePage> home = router_->topPage();
  router_->push("/merge");
  QPointer<RoutePage> merge = router_->topPage();
  router_->push("/viewer", viewerArgs());
  QPointer<RoutePage> viewer = router_->topPage();
  test::spin(20);
  EXPECT_TRUE(home && merge && viewer);
  // A covered page is hidden but alive, and after the pop the very same object is shown again.
  EXPECT_FALSE(merge->isVisible());
  router_->pop();
  test::spin(20);
  EXPECT_TRUE(viewer.isNull());
  ASSERT_FALSE(merge.isNull());
  EXPECT_EQ(router_->topPage(), merge.data());
  EXPECT_TRUE(merge->isVisible());
  // Going elsewhere removes the whole shell stack, so the home page at the bottom is destroyed
  // along with "/merge" above it.
  router_->go("/tools");
  test::spin(20);
  EXPECT_TRUE(merge.isNull());
  EXPECT_TRUE(home.isNull());
}

// Unlike push, a go to the location already shown builds nothing new, so the page keeps its state.
TEST_F(RouterTest, GoToTheSameLocationKeepsThePage) {
  router_->go("/tools");
  QPointer<RoutePage> tools = router_->topPage();
  router_->go("/tools");
  test::spin(20);
  EXPECT_EQ(router_->topPage(), tools.data());
}

// Only the top page is swapped, and the new page's placement decides where it lands. From
// shell[/,/split], replacing with "/viewer" gives shell[/] plus a root entry, and replacing that
// with "/settings" brings the page back into the frame's group.
TEST_F(RouterTest, PushReplacementSwapsTheTopPage) {
  router_->push("/merge");
  QFuture<std::any> split = router_->pushReplacement("/split");
  EXPECT_EQ(router_->describeStack(), QStringList{"shell[/,/split]"});
  router_->pushReplacement("/viewer", viewerArgs());
  EXPECT_EQ(router_->describeStack(), (QStringList{"shell[/]", "/viewer"}));
  // This future came from the replacement that opened "/split", and it completes when that page is
  // itself replaced.
  ASSERT_TRUE(test::waitFor(split));
  router_->pushReplacement("/settings");
  EXPECT_EQ(router_->describeStack(), QStringList{"shell[/,/settings]"});
  // After this go the stack holds one page, so the replacement below swaps the bottom page and
  // still leaves a full stack.
  router_->go("/tools");
  router_->pushReplacement("/files");
  EXPECT_EQ(router_->describeStack(), QStringList{"shell[/files]"});
}

// The new page does not join the shell group under the viewer, where it would be hidden. A second
// shell entry opens above, and popping it uncovers the viewer again.
TEST_F(RouterTest, ShellPagePushedOverARootPageComesIntoView) {
  router_->push("/viewer", viewerArgs());
  router_->push("/settings");
  EXPECT_EQ(router_->topLocation(), "/settings");
  EXPECT_TRUE(router_->topIsInShell());
  EXPECT_EQ(router_->describeStack(), (QStringList{"shell[/]", "/viewer", "shell[/settings]"}));
  router_->pop();
  EXPECT_EQ(router_->topLocation(), "/viewer");
}

// Push, pop and go each announce exactly one change, hence three. A listener may count on one
// signal per navigation here.
TEST_F(RouterTest, LocationChangesAreAnnounced) {
  int heard = 0;
  QObject::connect(router_.get(), &Router::locationChanged, [&] { ++heard; });
  router_->push("/merge");
  router_->pop();
  router_->go("/tools");
  EXPECT_EQ(heard, 3);
  EXPECT_EQ(router_->location(), "/tools");
  router_->go("/convert?to=jpg");
  // location() keeps the query while topLocation() gives the bare path, so code that needs the
  // parameters has to read the former.
  EXPECT_EQ(router_->location(), "/convert?to=jpg");
  EXPECT_EQ(router_->topLocation(), "/convert");
}

TEST_F(RouterTest, PagesSitOnThePageBackground) {
  // Two opposite corners are sampled, five pixels in from the edges, to show that the background
  // fills the page in both palettes and not only behind the icon.
  for (const ZarnColors* colors : {&ZarnColors::light(), &ZarnColors::dark()}) {
    setCurrentColors(*colors);
    router_->go("/nope");  // a page that draws only its icon
    const QImage shot = router_->topPage()->grab().toImage();
    EXPECT_EQ(shot.pixelColor(5, 5), colors->background);
    EXPECT_EQ(shot.pixelColor(shot.width() - 5, shot.height() - 5), colors->background);
  }
  // The current colours are shared beyond this fixture and TearDown does not reset them, so the
  // light palette is put back here for later tests.
  setCurrentColors(ZarnColors::light());
}

// --- Transitions ---

TEST(PageTransitions, FadeAndSlideFrames) {
  // Progress follows 1 - (1 - t)^3. At t = 0.5 that is 0.875, leaving 0.125 of the rise and of the
  // slide, while the covered page has moved a third of 0.875 to the left. Times outside 0 to 1 are
  // clamped: unclamped, t = 2 would give a progress of 2, but the expected frame is the one for t
  // = 1.
  const struct {
    double t;
    double opacity;
    double rise;
    double slide;
    double covered;
  } cases[] = {
      {0.0, 0.0, 0.015, 1.0, 0.0},
      {0.5, 0.875, 0.015 * 0.125, 0.125, -0.875 / 3},
      {1.0, 1.0, 0.0, 0.0, -1.0 / 3},
      {-1.0, 0.0, 0.015, 1.0, 0.0},
      {2.0, 1.0, 0.0, 0.0, -1.0 / 3},
  };
  for (const auto& c : cases) {
    const FadeFrame f = fadePageFrame(c.t);
    EXPECT_NEAR(f.opacity, c.opacity, 1e-9) << c.t;
    EXPECT_NEAR(f.rise, c.rise, 1e-9) << c.t;
    const SlideFrame s = stackedPageFrame(c.t);
    EXPECT_NEAR(s.page, c.slide, 1e-9) << c.t;
    EXPECT_NEAR(s.covered, c.covered, 1e-9) << c.t;
  }
}

TEST_F(RouterTest, FadePageFadesInAndLeavesAtOnce) {
  // Switched off only now, so the home page from SetUp is already in place and the push is the
  // only animation running.
  platform::setReduceMotion(false);
  router_->push("/tools");
  RoutePage* tools = router_->topPage();
  auto* effect = qobject_cast<QGraphicsOpacityEffect*>(tools->graphicsEffect());
  ASSERT_NE(effect, nullptr);
  EXPECT_LT(effect->opacity(), 0.5);
  EXPECT_GT(tools->y(), 0);  // rising from below its place
  EXPECT_TRUE(router_->isAnimating());
  ASSERT_TRUE(test::waitUntil([&] { return !router_->isAnimating(); }, 2000));
  // The effect is taken off once the fade ends. Qt deletes an effect when it is removed from its
  // widget, so the earlier pointer must not be used after the wait.
  EXPECT_EQ(tools->graphicsEffect(), nullptr);
  EXPECT_EQ(tools->y(), 0);
  router_->pop();
  // A fade page has no exit animation, so the router is idle again as soon as pop returns. A
  // stacked page behaves differently, as the next test shows.
  EXPECT_FALSE(router_->isAnimating());
  EXPECT_EQ(router_->topLocation(), "/");
}

TEST_F(RouterTest, StackedPageSlidesInFromTheRightAndOutTheSameWay) {
  platform::setReduceMotion(false);
  RoutePage* home = router_->topPage();
  router_->push("/merge");
  RoutePage* merge = router_->topPage();
  // The slide begins a full page width to the right. One pixel of slack allows for rounding or for
  // a first small step already taken.
  EXPECT_GE(merge->x(), merge->width() - 1);
  ASSERT_TRUE(test::waitUntil([&] { return !router_->isAnimating(); }, 2000));
  EXPECT_EQ(merge->x(), 0);
  EXPECT_FALSE(home->isVisible());
  // Tracked by QPointer because the page outlives the pop: it stays on screen while it slides out
  // and is deleted after that.
  QPointer<RoutePage> leaving = merge;
  router_->pop();
  EXPECT_TRUE(router_->isAnimating());
  // The page below has to be shown before the slide out begins, since it is uncovered bit by bit
  // as the top page moves away.
  EXPECT_TRUE(home->isVisible());
  ASSERT_TRUE(test::waitUntil([&] { return !router_->isAnimating(); }, 2000));
  test::spin(20);
  EXPECT_TRUE(leaving.isNull());
}

// Covers both kinds of page: the fade page gets no opacity effect at all, and the stacked page is
// at x = 0 as soon as push returns.
TEST_F(RouterTest, ReducedMotionShowsPagesAtOnce) {
  platform::setReduceMotion(true);
  router_->go("/tools");
  EXPECT_FALSE(router_->isAnimating());
  EXPECT_EQ(router_->topPage()->graphicsEffect(), nullptr);
  router_->push("/merge");
  EXPECT_FALSE(router_->isAnimating());
  EXPECT_EQ(router_->topPage()->x(), 0);
}

// None of these calls waits for the one before, yet the stack must end up as if each had finished:
// "/split" is added and removed, then "/viewer" covers "/merge". The top page must also be at rest
// and visible, not stranded part way by a transition that was cut short.
TEST_F(RouterTest, ANewNavigationEndsARunningTransition) {
  platform::setReduceMotion(false);
  router_->push("/merge");
  router_->push("/split");
  router_->pop();
  router_->push("/viewer", viewerArgs());
  ASSERT_TRUE(test::waitUntil([&] { return !router_->isAnimating(); }, 2000));
  EXPECT_EQ(router_->describeStack(), (QStringList{"shell[/,/merge]", "/viewer"}));
  EXPECT_EQ(router_->topPage()->x(), 0);
  EXPECT_TRUE(router_->topPage()->isVisible());
}

}  // namespace
}  // namespace zarn

namespace zarn {
namespace {

// What a user presses lands where the window's focus is, or on the window itself.
void pressInWindow(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  // A window's focusWidget is the child that last took focus in it, even when the window is not
  // the active one, so this does not depend on the desktop giving the test window focus.
  QWidget* target = window->focusWidget() ? window->focusWidget() : window;
  QTest::keyClick(target, key, modifiers);
  test::spin(20);
}

TEST_F(RouterTest, PushedPagesAreLeftWithTheBackKeysAndTheirBackArrow) {
  // The viewer reaches its router through a static pointer, so it has to be set before a viewer
  // handles a back key. It is cleared at the end because the fixture destroys this router.
  ViewerScreen::setRouter(router_.get());
  const struct {
    const char* location;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
  } cases[] = {
      {"/merge", Qt::Key_Escape, Qt::NoModifier},       // a placeholder inside the frame
      {"/merge", Qt::Key_Left, Qt::AltModifier},
      {"/edit", Qt::Key_Escape, Qt::NoModifier},        // a placeholder over the whole window
      {"/preferences", Qt::Key_Left, Qt::AltModifier},
      {"/viewer", Qt::Key_Escape, Qt::NoModifier},      // a real screen with keys of its own
      {"/viewer", Qt::Key_Left, Qt::AltModifier},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.location) + " key " + std::to_string(c.key));
    const QString location = QString::fromLatin1(c.location);
    // The editor and the viewer need their own records; without them the route would fall back to
    // home and the location assertion below would fail.
    if (location == "/edit")
      router_->push(location, EditorArgs{viewerArgs(), EditorTool::text});
    else if (location == "/viewer")
      router_->push(location, ViewerArgs{"a.pdf", std::nullopt, QByteArray("%PDF-1.4 not really")});
    else
      router_->push(location);
    // Lets the new page settle and take focus before the key is sent, because the key goes to
    // whichever widget holds the focus.
    test::spin(20);
    ASSERT_EQ(router_->topLocation(), location);
    pressInWindow(host_.get(), c.key, c.modifiers);
    // Every round must end at home, which is also the starting point the next row relies on.
    EXPECT_EQ(router_->topLocation(), "/");
  }
  // The first page has nowhere to go back to.
  pressInWindow(host_.get(), Qt::Key_Escape);
  EXPECT_EQ(router_->describeStack(), QStringList{"shell[/]"});
  ViewerScreen::setRouter(nullptr);
}

// Escape takes away one layer per press: the first closes the open menu and leaves the location
// alone, and the second leaves the viewer.
TEST_F(RouterTest, EscapeClosesWhatCoversTheViewerBeforeLeavingIt) {
  ViewerScreen::setRouter(router_.get());
  router_->push("/viewer", ViewerArgs{"a.pdf", std::nullopt, QByteArray("%PDF-1.4 not really")});
  test::spin(20);
  auto* viewer = qobject_cast<ViewerScreen*>(router_->topPage()->screen());
  ASSERT_NE(viewer, nullptr);
  viewer->openFileMenu();
  // The menu must be visible before Escape is pressed, otherwise the first press could act on the
  // viewer itself.
  ASSERT_TRUE(test::waitUntil([&] { return viewer->fileMenu() != nullptr && viewer->fileMenu()->isVisible(); }));
  pressInWindow(host_.get(), Qt::Key_Escape);
  EXPECT_FALSE(viewer->state().fileMenuOpen);
  EXPECT_EQ(router_->topLocation(), "/viewer");
  pressInWindow(host_.get(), Qt::Key_Escape);
  EXPECT_EQ(router_->topLocation(), "/");
  ViewerScreen::setRouter(nullptr);
}

TEST_F(RouterTest, PlaceholderPagesShowABackArrowOnlyWhenPushed) {
  for (const QString& location : {QStringLiteral("/organize")}) {
    SCOPED_TRACE(location.toStdString());
    router_->push(location);
    test::spin(20);
    ASSERT_NE(placeholder(), nullptr);
    RoundIconButton* back = placeholder()->backButton();
    ASSERT_TRUE(back->isVisible());
    EXPECT_EQ(back->toolTip(), "Back");
    // The arrow has to do the same as the back keys: one click pops the pushed page and uncovers
    // home.
    QTest::mouseClick(back, Qt::LeftButton);
    test::spin(20);
    EXPECT_EQ(router_->topLocation(), "/");
  }

  // After a go this is the only page in the stack, so there is nothing for a back arrow to return
  // to and it stays hidden.
  router_->go("/compare");  // gone to, not pushed
  test::spin(20);
  ASSERT_NE(placeholder(), nullptr);
  EXPECT_FALSE(placeholder()->backButton()->isVisible());
}

}  // namespace
}  // namespace zarn

namespace zarn {
namespace {

// A page holding unsaved work that answers the leave question when the test says so.
class GuardedPage : public QWidget, public LeaveGuard {
public:
  // The single source for both mayLeave and hasUnsavedWork, so the two answers cannot contradict
  // each other.
  bool dirty = true;
  int asked = 0;
  bool mayLeave() override { return !dirty; }
  bool hasUnsavedWork() const override { return dirty; }
  void confirmLeave(std::function<void(bool)> done) override {
    ++asked;
    // The callback is kept rather than called, which holds the navigation open until the test
    // calls answer.
    pending_ = std::move(done);
  }
  void answer(bool agreed) {
    // The flag is cleared before the callback runs, so a router that checks mayLeave again while
    // carrying on finds the page free to leave.
    if (agreed) dirty = false;
    // Moving the callback out first leaves pending_ empty and keeps the function alive in a
    // temporary for the whole call, even if that call destroys this page. A question must be
    // pending, since calling an empty std::function throws.
    std::exchange(pending_, {})(agreed);
  }

private:
  std::function<void(bool)> pending_;
};

// Uses a small table of root pages, so the expected stacks are plain paths. From [/a, /guarded],
// an agreed go leaves [/b] and an agreed pushReplacement leaves [/a, /b].
TEST(RouterLeaveGuard, GoingOrReplacingAwayFromUnsavedWorkWaitsForTheAnswer) {
  platform::setReduceMotion(true);
  // The table's builder assigns this on each visit to "/guarded", so it follows the newest guarded
  // page and turns null if that page is destroyed.
  QPointer<GuardedPage> guarded;
  auto plain = [](const RouteState&) -> QWidget* { return new QWidget; };
  RouteTable table;
  table.initialLocation = QStringLiteral("/a");
  table.routes = {
      {QStringLiteral("/a"), PageKind::stacked, RoutePlacement::root, plain, {}},
      {QStringLiteral("/b"), PageKind::stacked, RoutePlacement::root, plain, {}},
      {QStringLiteral("/guarded"), PageKind::stacked, RoutePlacement::root,
       [&guarded](const RouteState&) -> QWidget* { return guarded = new GuardedPage; }, {}},
  };
  const struct {
    const char* how;
    std::function<QFuture<std::any>(Router&)> leave;
    QStringList after;
  } cases[] = {
      {"go", [](Router& r) { r.go("/b"); return QFuture<std::any>(); }, {"/b"}},
      {"pushReplacement", [](Router& r) { return r.pushReplacement("/b"); }, {"/a", "/b"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    // A fresh router for each row keeps one way of leaving from affecting the other. It is
    // declared before the host, so the window and its pages are destroyed first, as in the
    // fixture.
    Router router(table);
    QWidget host;
    (new QVBoxLayout(&host))->addWidget(router.rootNavigator());
    host.show();
    router.push("/guarded");
    ASSERT_TRUE(guarded);
    const QStringList before{"/a", "/guarded"};

    // Nothing moves while the question is open, nor when the user keeps the work.
    QFuture<std::any> replaced = c.leave(router);
    EXPECT_EQ(guarded->asked, 1);
    EXPECT_EQ(router.describeStack(), before);
    guarded->answer(false);
    EXPECT_EQ(router.describeStack(), before);
    // A refused replacement cancels its future, so the caller is not left waiting for a page that
    // will not open. The go row passes a default-built QFuture, which Qt creates as canceled, so
    // the check holds there too.
    if (replaced.isValid()) EXPECT_TRUE(replaced.isCanceled());

    // Agreeing lets the navigation go ahead.
    c.leave(router);
    // The earlier refusal is not remembered: the page is still dirty, so the second attempt asks
    // again.
    EXPECT_EQ(guarded->asked, 2);
    guarded->answer(true);
    EXPECT_EQ(router.describeStack(), c.after);

    // A guard with nothing to lose is not asked.
    router.push("/guarded");
    guarded->dirty = false;
    c.leave(router);
    // The second push built a new page whose counter starts at zero, and it stays there because
    // the page was clean when the navigation began.
    EXPECT_EQ(guarded->asked, 0);
  }
}

}  // namespace
}  // namespace zarn
