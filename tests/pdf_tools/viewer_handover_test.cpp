// The viewer hands the document it shows to a tool: the tool opens with it loaded, and
// the viewer is gone.
#include <gtest/gtest.h>

#include "core/router/router.h"
#include "features/pdf_tools/page_list_tools.h"
#include "features/pdf_tools/tool_input.h"
#include "features/viewer/viewer_args.h"
#include "features/viewer/viewer_screen.h"
#include "tool_test_util.h"

namespace zarn {
namespace {

TEST(ViewerHandOver, TheShownDocumentOpensInTheTool) {
  test::ToolHarness h;
  h.open(QStringLiteral("/"));
  appRouter().push(QStringLiteral("/viewer"), ViewerArgs{QStringLiteral("contract.pdf"), std::nullopt, test::numberedPdf(3)});
  // The location alone is not enough, since the page may still be sliding in; both conditions are
  // awaited before the top page is used.
  ASSERT_TRUE(test::waitFor([] { return appRouter().topLocation() == QStringLiteral("/viewer") && !appRouter().isAnimating(); }));
  auto* viewer = qobject_cast<ViewerScreen*>(appRouter().topPage()->screen());
  ASSERT_NE(viewer, nullptr);
  viewer->openToolWithDocument(QStringLiteral("/delete-pages"));
  ASSERT_TRUE(test::waitFor([] { return appRouter().topLocation() == QStringLiteral("/delete-pages") && !appRouter().isAnimating(); }));
  auto* tool = dynamic_cast<DeletePagesScreen*>(appRouter().topPage()->screen());
  ASSERT_NE(tool, nullptr);
  // The name has to travel with the bytes, because that is what this wait compares.
  ASSERT_TRUE(h.waitLoaded(tool, QStringLiteral("contract.pdf")));
  EXPECT_EQ(tool->pageCount(), 3);
  // No file dialog was opened, so the document can only have come from the viewer.
  EXPECT_EQ(h.dialogs.pickCalls, 0);
  // The tool must empty the shared input once it has taken it, or the next tool opened would load
  // this document too.
  EXPECT_FALSE(read(toolInputProvider).state().has_value());
  // The viewer is replaced and not merely covered, so going back does not return to it.
  EXPECT_EQ(appRouter().describeStack().join(QLatin1Char(' ')).count(QStringLiteral("/viewer")), 0);
}

}  // namespace
}  // namespace zarn
