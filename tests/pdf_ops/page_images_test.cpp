// The pages an export to pictures covers and the names of its files.
#include <gtest/gtest.h>

#include "features/pdf_tools/domain/page_images.h"

using namespace zarn::pdf;

namespace {

// A repeated page keeps its first place: "4-6, 2, 5" gives 4, 5, 6, 2, the later 5 being dropped.
// An open range runs to the end of the document, so "2-" of 4 pages is 2, 3, 4. Page 0, a page
// past the end, a descending range, a lone dash and blank text give no list at all, rather than an
// empty one.
TEST(ExportPages, EveryPageOrTheTypedOnesInTypedOrder) {
  const struct {
    bool all;
    const char* typed;
    int pageCount;
    std::optional<QList<int>> pages;
  } cases[] = {
      {true, "", 3, QList<int>{1, 2, 3}},
      {true, "13", 3, QList<int>{1, 2, 3}},  // the field does not count while all pages are chosen
      {true, "", 0, std::nullopt},
      {false, "1-3, 2, 5", 12, QList<int>{1, 2, 3, 5}},
      {false, "4-6, 2, 5", 12, QList<int>{4, 5, 6, 2}},
      {false, "10, 2", 12, QList<int>{10, 2}},
      {false, "2-", 4, QList<int>{2, 3, 4}},
      {false, "-2; 4", 4, QList<int>{1, 2, 4}},
      {false, "13", 12, std::nullopt},
      {false, "0", 12, std::nullopt},
      {false, "3-1", 12, std::nullopt},
      {false, "a", 12, std::nullopt},
      {false, "-", 12, std::nullopt},
      {false, "", 12, std::nullopt},
      {false, "   ", 12, std::nullopt},
      {false, "1", 0, std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(exportPages(c.all, QString::fromUtf8(c.typed), c.pageCount), c.pages)
        << c.all << " '" << c.typed << "' of " << c.pageCount;
}

// The last entry in the list sets the width, not the largest page: 7, 120 gives p007, while 10, 2
// leaves p2 unpadded. An empty list gives no names.
TEST(PageImageNames, PaddedToTheDigitsOfTheLastListedPage) {
  const struct {
    QList<int> pages;
    PageImageFormat format;
    QStringList names;
  } cases[] = {
      {{1, 2, 3, 5}, PageImageFormat::png, {"m.final_p1.png", "m.final_p2.png", "m.final_p3.png", "m.final_p5.png"}},
      {{9, 10, 11}, PageImageFormat::jpg, {"m.final_p09.jpg", "m.final_p10.jpg", "m.final_p11.jpg"}},
      {{10, 2}, PageImageFormat::png, {"m.final_p10.png", "m.final_p2.png"}},
      {{7, 120}, PageImageFormat::png, {"m.final_p007.png", "m.final_p120.png"}},
      {{}, PageImageFormat::png, {}},
  };
  // The dot in the base name checks that ".final" is kept and not cut off as an extension.
  for (const auto& c : cases) EXPECT_EQ(pageImageNames(QStringLiteral("m.final"), c.pages, c.format), c.names);
}

}  // namespace
