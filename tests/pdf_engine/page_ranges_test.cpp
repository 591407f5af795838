// Page-range parsing and the text forms of the operation records.
#include "features/pdf_tools/domain/pdf_operations.h"

#include <gtest/gtest.h>

#include <QSet>

using namespace zarn;
using namespace zarn::pdf;

namespace {

// One accepted input with the ranges it must give. Numbers are 1-based and both ends count, so on
// 10 pages "8-" must become {8, 10}.
struct RangeCase {
  const char* text;
  int pageCount;
  QList<PageRange> expected;
};

// One rejected input with the exact message. A piece that is not a number or range at all gives
// "bad token", while a well-formed one outside 1 to pageCount, or running backwards, gives "out of
// range".
struct FailureCase {
  const char* text;
  int pageCount;
  const char* message;
};

// Joins the labels with spaces, so {1, 3}, {5, 5} becomes "1-3 5".
QString ranges(const QList<PageRange>& list) {
  QStringList labels;
  for (const PageRange& r : list) labels << r.label();
  return labels.join(u' ');
}

}  // namespace

TEST(ParsePageRanges, AcceptsEveryFormInTheOrderWritten) {
  const RangeCase cases[] = {
      {"1-3; 5, 8-", 10, {{1, 3}, {5, 5}, {8, 10}}},
      {"3 - 4", 10, {{3, 4}}},
      {"1-2,1-2", 10, {{1, 2}, {1, 2}}},       // repeats stay
      {"2-6,4-8", 10, {{2, 6}, {4, 8}}},       // overlaps stay
      {"007", 10, {{7, 7}}},                   // leading zeros
      {"-4", 10, {{1, 4}}},                    // open start
      {"3-", 10, {{3, 10}}},                   // open end
      {"10", 10, {{10, 10}}},
      {"1-1", 1, {{1, 1}}},
      {"  5  ", 9, {{5, 5}}},
      {"5,,;;,2", 9, {{5, 5}, {2, 2}}},        // empty pieces dropped
  };
  for (const RangeCase& c : cases) {
    SCOPED_TRACE(c.text);
    // The text is compared first because it reads well in a failure report; the next check
    // compares the values themselves, which a label could mask.
    EXPECT_EQ(ranges(parsePageRanges(QString::fromLatin1(c.text), c.pageCount)), ranges(c.expected));
    EXPECT_EQ(parsePageRanges(QString::fromLatin1(c.text), c.pageCount), c.expected);
  }
}

TEST(ParsePageRanges, FailsWithTheMessageOfTheFirstFailingToken) {
  const FailureCase cases[] = {
      {"", 10, "empty"},
      {" , ;", 10, "empty"},
      {"0", 10, "out of range \"0\""},
      {"4-2", 10, "out of range \"4-2\""},
      {"11", 10, "out of range \"11\""},
      {"5-11", 10, "out of range \"5-11\""},
      {"0-3", 10, "out of range \"0-3\""},
      {"-0", 10, "out of range \"-0\""},
      {"3-", 2, "out of range \"3-\""},
      {"1", 0, "out of range \"1\""},
      {"-", 10, "bad token \"-\""},
      {"2 5", 10, "bad token \"2 5\""},
      {"a", 10, "bad token \"a\""},
      {"1--2", 10, "bad token \"1--2\""},
      {"1-2-3", 10, "bad token \"1-2-3\""},
      {"+1", 10, "bad token \"+1\""},
      {"1.5", 10, "bad token \"1.5\""},
      {"1, x, 99", 10, "bad token \"x\""},      // stops at the first failing token
      {"99, x", 10, "out of range \"99\""},
      {"99999999999999999999", 10, "out of range \"99999999999999999999\""},  // beyond 64 bits
      {"9223372036854775807", 10, "out of range \"9223372036854775807\""},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      parsePageRanges(QString::fromLatin1(c.text), c.pageCount);
      // Reached only when the parser returned normally, which for these rows is an error.
      ADD_FAILURE() << "no failure";
    } catch (const FormatError& e) {
      // The message quotes the piece without the spaces around it: "1, x, 99" reports "x". Another
      // exception type is not caught here and fails the test.
      EXPECT_EQ(e.message(), QString::fromLatin1(c.message));
    }
  }
}

// Both characters mean 3, which would be in range on 10 pages, so only the digit check can reject
// them.
TEST(ParsePageRanges, DigitsMustBeAscii) {
  // Arabic-Indic and full-width digits are not page numbers.
  EXPECT_THROW(parsePageRanges(QStringLiteral("\u0663"), 10), FormatError);
  EXPECT_THROW(parsePageRanges(QStringLiteral("\uFF13"), 10), FormatError);
}

TEST(OperationRecords, TextFormsEqualityAndHash) {
  EXPECT_EQ(PageRange({7, 7}).label(), QStringLiteral("7"));
  EXPECT_EQ(PageRange({2, 5}).label(), QStringLiteral("2-5"));
  EXPECT_EQ(PageRange({2, 5}).toString(), QStringLiteral("PageRange(2-5)"));
  EXPECT_EQ(PageRange({2, 5}), PageRange({2, 5}));
  EXPECT_NE(PageRange({2, 5}), PageRange({2, 6}));
  EXPECT_NE(PageRange({2, 5}), PageRange({3, 5}));
  // The repeated {1, 2} must collapse, which needs equal values to hash equally, while {2, 1} must
  // stay apart because the order of the ends matters.
  QSet<PageRange> set{{1, 2}, {1, 2}, {2, 1}};
  EXPECT_EQ(set.size(), 2);

  EXPECT_EQ(toString(PdfToolFailure::protectedByPassword), QStringLiteral("PdfToolFailure.protectedByPassword"));
  EXPECT_EQ(toString(PdfToolFailure::unreadable), QStringLiteral("PdfToolFailure.unreadable"));
  const PdfToolException e(PdfToolFailure::unreadable, QStringLiteral("a.pdf"));
  EXPECT_EQ(e.toString(), QStringLiteral("PdfToolException(PdfToolFailure.unreadable, a.pdf)"));
  // what() returns a C string, so the characters are compared here and not the pointers.
  EXPECT_STREQ(e.what(), "PdfToolException(PdfToolFailure.unreadable, a.pdf)");
}
