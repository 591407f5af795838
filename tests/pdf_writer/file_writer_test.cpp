// Files written front to back: objects in any order of numbers, the cross-reference table
// at the end, checked with qpdf and poppler.
#include "core/errors.h"
#include "core/pdf_writer/pdf_file_writer.h"
#include "pdf_check.h"

#include <gtest/gtest.h>

#include <functional>

using namespace zarn::writer;
using namespace zarn::test;

namespace {

// Builds a page dictionary that names its parent and content only by object number, so it can be
// made before either of them is written. The empty Resources is enough because the test's content
// streams only fill rectangles and use no fonts or images.
PdfDict page(int parent, int contents, double width) {
  PdfDict d;
  d.set("Type", name("Page"));
  d.set("Parent", ref(parent));
  d.set("MediaBox", PdfArray{0, 0, width, 100});
  d.set("Resources", PdfDict{});
  d.set("Contents", ref(contents));
  return d;
}

}  // namespace

TEST(PdfFileWriter, ObjectsWrittenInAnyOrderReferToOnesWrittenLater) {
  ZARN_REQUIRE_PDF_TOOLS();
  PdfFileWriter file(nullptr, newDocumentId());
  const int catalog = file.reserveObjects(2);
  // A reservation returns the first number of a consecutive run, so the tree is catalog + 1. In
  // the next run of four, pages and pages + 2 are the page dictionaries, with their contents one
  // number after each.
  const int tree = catalog + 1;
  const int pages = file.reserveObjects(4);  // two pages, each with its content
  // The second page before the first, the tree and the catalogue last.
  file.writeStream(pages + 3, PdfDict{}, "0 0 1 rg 10 10 30 30 re f");
  file.writeObject(pages + 2, page(tree, pages + 3, 300));
  file.writeStream(pages + 1, PdfDict{}, "1 0 0 rg 10 10 30 30 re f", StreamFilter::AsIs);
  file.writeObject(pages, page(tree, pages + 1, 200));
  PdfDict t;
  t.set("Type", name("Pages"));
  // Kids sets the page order, not the order of writing, so the 200-point page comes first although
  // it was written after the 300-point one.
  t.set("Kids", PdfArray{ref(pages), ref(pages + 2)});
  t.set("Count", 2);
  file.writeObject(tree, t);
  PdfDict c;
  c.set("Type", name("Catalog"));
  c.set("Pages", ref(tree));
  file.writeObject(catalog, c);
  const QByteArray pdf = file.finish(catalog);
  EXPECT_EQ(file.size(), 0) << "the writer hands its file over";

  PdfFile written(pdf);
  EXPECT_QPDF_CLEAN(written);
  EXPECT_EQ(written.pageSizes(), (QStringList{"200 x 100", "300 x 100"}));
  const QImage first = written.render(1);
  const QImage second = written.render(2);
  // PDF measures y upwards: the square from 10 to 40 on a 100-point page covers rows 60 to 90 of
  // the picture, so pixel (20, 80) lies inside it.
  EXPECT_EQ(first.pixelColor(20, 80).red(), 255);
  EXPECT_EQ(second.pixelColor(20, 80).blue(), 255);
}

TEST(PdfFileWriter, EveryNumberIsWrittenOnceAndOnlyWhenReserved) {
  const struct {
    const char* label;
    std::function<void(PdfFileWriter&)> misuse;
  } cases[] = {
      {"a number never reserved", [](PdfFileWriter& f) { f.writeObject(f.objectCount() + 1, 1); }},
      {"number 0", [](PdfFileWriter& f) { f.writeObject(0, 1); }},
      {"a number written twice", [](PdfFileWriter& f) {
         // The first write is legal, since number 2 is reserved; the second must throw.
         f.writeObject(2, 1);
         f.writeObject(2, 1);
       }},
      {"a reserved number left unwritten", [](PdfFileWriter& f) {
         // Number 2 stays unwritten, so finish has to refuse.
         f.writeObject(1, PdfDict{});
         f.finish(1);
       }},
  };
  for (const auto& c : cases) {
    PdfFileWriter file(nullptr, newDocumentId());
    // The cases count on exactly the numbers 1 and 2 being reserved, on a fresh writer each time.
    file.reserveObjects(2);
    EXPECT_THROW(c.misuse(file), zarn::StateError) << c.label;
  }
}
