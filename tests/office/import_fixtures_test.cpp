// Office files written by another program (LibreOffice, see scripts/make-office-fixtures.sh)
// read as the import should read them.
#include "features/pdf_tools/domain/office/office_import.h"

#include "support/test_support.h"

#include <gtest/gtest.h>

using namespace zarn::pdf;
using namespace zarn::pdf::office;
using Item = LayoutItem;

namespace {

// The check is an EXPECT, because gtest's ASSERT macros cannot be used in a function that returns
// a value. A missing file is reported here by name, but its empty bytes still go back to the
// caller, and the test runs on.
QByteArray fixture(const QString& name) {
  const QByteArray bytes = zarn::test::readFile(QStringLiteral(ZARN_SOURCE_DIR "/tests/fixtures/office/") + name);
  EXPECT_FALSE(bytes.isEmpty()) << "missing fixture " << name.toStdString();
  return bytes;
}

// A DOCX paragraph that is no heading: 11 points with 6 below. The comparisons take in size,
// weight and spacing as well as the text.
Item para(const QString& text) { return Item::line(text, 11, false, 6); }
Item head(const QString& text) { return Item::line(text, 16, true, 6); }

}  // namespace

TEST(ImportFixtures, ReportDocx) {
  const OfficeLayout layout = officeLayoutOf(fixture("report.docx"), "report.docx");
  ASSERT_EQ(layout.sections.size(), 1);
  // The space(8) before the last paragraph is an item of its own, not extra spacing on a
  // neighbour, so losing it would shift the list.
  EXPECT_EQ(layout.sections[0].items,
            (QList<Item>{head("Quarterly Report"), para("Sales grew in every region this quarter."),
                         para("The café in Lisbon - our smallest shop - made 5 EUR a cup."), para("North"),
                         para("Up twelve percent"), para("South"), para("Up four percent"), head("Next Steps"),
                         para("Hire two more bakers before spring."), Item::space(8),
                         para("Review the prices in June.")}));
}

TEST(ImportFixtures, BudgetXlsx) {
  const OfficeLayout layout = officeLayoutOf(fixture("budget.xlsx"), "budget.xlsx");
  ASSERT_EQ(layout.sections.size(), 2);
  // table is tested like an optional, and the lines below reach through it, so both sheets must
  // have one before the test goes on.
  ASSERT_TRUE(layout.sections[0].table && layout.sections[1].table);
  // Cells are compared as strings, numbers included. The Rent row ends in an empty string, as wide
  // as the rows above it.
  EXPECT_EQ(layout.sections[0].table->rows,
            (QList<QStringList>{{"Item", "Cost", "Notes"},
                                {"Flour", "120.5", "Bought weekly"},
                                {"Ovens", "3400", "Two new ones"},
                                {"Rent", "900", ""}}));
  EXPECT_EQ(layout.sections[1].table->rows,
            (QList<QStringList>{{"Name", "Role"}, {"Marta", "Baker"}, {"Jonas", "Cashier"}}));
}

TEST(ImportFixtures, DeckPptx) {
  const OfficeLayout layout = officeLayoutOf(fixture("deck.pptx"), "deck.pptx");
  ASSERT_EQ(layout.sections.size(), 2);
  // The first paragraph of a slide is its title, at 26 points and bold. Those after it are set at
  // 16 points with "- " put in front.
  EXPECT_EQ(layout.sections[0].items,
            (QList<Item>{Item::line("Launch Plan", 26, true, 10), Item::line("- Pick the opening date", 16, false, 10),
                         Item::line("- Print the menus", 16, false, 10)}));
  EXPECT_EQ(layout.sections[1].items,
            (QList<Item>{Item::line("Timeline", 26, true, 10), Item::line("- Week one: paint the walls", 16, false, 10),
                         Item::line("- Week two: open the doors", 16, false, 10)}));
}
