// The DOCX, XLSX and PPTX packages: their entries, in order, every XML part well-formed
// and on one line, and what the parts say.
#include "features/pdf_tools/domain/office/office_export.h"

#include "core/errors.h"
#include "office_test_util.h"

#include <gtest/gtest.h>

#include <zip.h>

using namespace zarn::pdf;
namespace t = zarn::test::office;
using t::XmlNode;

namespace {

// Builds each Office package in memory, reads its ZIP entries back and compares the parsed XML
// with exact expectations. checkPackage holds the rules common to the three formats and hands the
// entries on, and relationshipsOf and overridesOf boil the linking parts down to short lists.
// Attributes are compared as ordered lists in most places, so a change in their order fails as
// well as a change in value. Smaller tests cover empty input and characters that XML forbids.
const QByteArray kDecl = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)";
const QString kRels = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

// A small valid JPEG is not needed: the pictures are copied as they are.
const QByteArray kJpegA = QByteArray("\xFF\xD8\xFF\xE0 first picture \xFF\xD9", 21);
// The length is given by hand: 4 leading bytes, 16 of text with its spaces and 2 closing bytes
// make 22. The wording differs from the first picture, so swapped images would show.
const QByteArray kJpegB = QByteArray("\xFF\xD8\xFF\xE0 second picture \xFF\xD9", 22);

// Checks what every package shares, and returns its entries.
QList<t::RawEntry> checkPackage(const QByteArray& zip, const QStringList& expectedNames) {
  // EXPECT is used throughout, as the fatal ASSERT forms cannot be used in a function that returns
  // a value.
  const QList<t::RawEntry> entries = t::rawEntries(zip);
  EXPECT_EQ(t::entryNames(entries), expectedNames);
  for (const t::RawEntry& e : entries) {
    // Names the entry in the message of each check below that fails.
    SCOPED_TRACE(e.name.toStdString());
    // Holds for pictures too, although they are skipped by the XML checks that follow.
    EXPECT_EQ(e.method, ZIP_CM_DEFLATE);
    if (!e.name.endsWith(".xml") && !e.name.endsWith(".rels")) continue;
    EXPECT_TRUE(e.data.startsWith(kDecl));
    EXPECT_FALSE(e.data.contains('\n') || e.data.contains('\r')) << "parts are one line";
    // An empty string means that no problem was found.
    EXPECT_EQ(t::xmlProblem(e.data), QString());
    if (e.name.endsWith(".rels")) {
      const XmlNode root = t::parseXml(e.data);
      EXPECT_EQ(root.name, "Relationships");
      EXPECT_EQ(root.attr("xmlns"), "http://schemas.openxmlformats.org/package/2006/relationships");
      for (const XmlNode& rel : root.children) {
        // Exactly these three, in this order; an added TargetMode, for example, would fail.
        EXPECT_EQ(rel.attributeNames(), QStringList({"Id", "Type", "Target"}));
      }
    }
  }
  const XmlNode types = t::parseXml(t::entryData(entries, "[Content_Types].xml"));
  EXPECT_EQ(types.name, "Types");
  EXPECT_EQ(types.attr("xmlns"), "http://schemas.openxmlformats.org/package/2006/content-types");
  // The size is tested first because a failed EXPECT does not stop the function, and the two
  // indexes below would then run past the end.
  if (types.children.size() >= 2) {
    EXPECT_EQ(types.children[0].attributes,
              (QList<QPair<QString, QString>>{
                  {"Extension", "rels"},
                  {"ContentType", "application/vnd.openxmlformats-package.relationships+xml"}}));
    EXPECT_EQ(types.children[1].attributes,
              (QList<QPair<QString, QString>>{{"Extension", "xml"}, {"ContentType", "application/xml"}}));
  } else {
    ADD_FAILURE() << "content types lack their defaults";
  }
  return entries;
}

// (Id, Type without its namespace, Target) of every relationship of a part.
QList<QStringList> relationshipsOf(const QList<t::RawEntry>& entries, const QString& name) {
  QList<QStringList> out;
  const XmlNode root = t::parseXml(t::entryData(entries, name));
  for (const XmlNode& rel : root.children) {
    QString type = rel.attr("Type");
    // A type ending in "relationships/slide" becomes "slide". One outside this namespace stays
    // whole, so it shows up in the comparison.
    if (type.startsWith(kRels)) type = type.mid(kRels.size());
    out.append({rel.attr("Id"), type, rel.attr("Target")});
  }
  return out;
}

// PartName -> ContentType of the overrides, in order.
QList<QStringList> overridesOf(const QList<t::RawEntry>& entries) {
  QList<QStringList> out;
  const XmlNode types = t::parseXml(t::entryData(entries, "[Content_Types].xml"));
  // The Default entries, which go by file extension, are left out.
  for (const XmlNode* o : types.all("Override")) {
    out.append({o->attr("PartName"), o->attr("ContentType")});
  }
  return out;
}

}  // namespace

TEST(ExportPackages, DocxHoldsOneParagraphPerParagraphAndPageBreaks) {
  // On the first page "on here." starts in lower case and continues the line before it, while the
  // blank line sets the third paragraph apart. The second page is empty on purpose.
  const QByteArray docx = buildDocx({"Title\nThe text goes\non here.\n\nA <b> & \"c\" 'd'", "", "Last"});
  const auto entries = checkPackage(docx, {"[Content_Types].xml", "_rels/.rels", "word/document.xml"});
  EXPECT_EQ(overridesOf(entries),
            (QList<QStringList>{{"/word/document.xml",
                                 "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"}}));
  EXPECT_EQ(relationshipsOf(entries, "_rels/.rels"),
            (QList<QStringList>{{"rId1", "officeDocument", "word/document.xml"}}));

  const XmlNode doc = t::parseXml(t::entryData(entries, "word/document.xml"));
  EXPECT_EQ(doc.name, "w:document");
  EXPECT_EQ(doc.attributes, (QList<QPair<QString, QString>>{
                                {"xmlns:w", "http://schemas.openxmlformats.org/wordprocessingml/2006/main"}}));
  const XmlNode& body = doc.child("w:body");
  // Page 1: three paragraphs; page 2: only its break; page 3: its break and one paragraph.
  QStringList shape;
  // Flattens the body to one word or text per child, so that order and count are checked in a
  // single comparison.
  for (const XmlNode& c : body.children) {
    if (c.name != "w:p") {
      shape.append(c.name);
      continue;
    }
    const XmlNode& run = c.child("w:r");
    // Fatal, since the next line takes the first child. A run holds either a break or a text, not
    // both.
    ASSERT_EQ(run.children.size(), 1);
    const XmlNode& inner = run.children[0];
    if (inner.name == "w:br") {
      EXPECT_EQ(inner.attributes, (QList<QPair<QString, QString>>{{"w:type", "page"}}));
      shape.append("break");
    } else {
      EXPECT_EQ(inner.name, "w:t");
      // Without this attribute a reader may drop spaces at the ends of the text.
      EXPECT_EQ(inner.attr("xml:space"), "preserve");
      shape.append(inner.text);
    }
  }
  // The two breaks in a row come from the empty second page and the start of the third; no break
  // stands before the first page.
  EXPECT_EQ(shape, QStringList({"Title", "The text goes on here.", "A <b> & \"c\" 'd'", "break", "break",
                                "Last", "w:sectPr"}));
  const XmlNode& sect = body.child("w:sectPr");
  // Sizes are in twentieths of a point: 11906 by 16838 is A4, and the 1440 margins below are one
  // inch.
  EXPECT_EQ(sect.child("w:pgSz").attributes,
            (QList<QPair<QString, QString>>{{"w:w", "11906"}, {"w:h", "16838"}}));
  EXPECT_EQ(sect.child("w:pgMar").attributes,
            (QList<QPair<QString, QString>>{{"w:top", "1440"}, {"w:right", "1440"}, {"w:bottom", "1440"},
                                            {"w:left", "1440"}, {"w:header", "708"}, {"w:footer", "708"},
                                            {"w:gutter", "0"}}));
}

TEST(ExportPackages, DocxOfASecondPageWithoutTextEndsWithItsBreak) {
  const auto entries = t::rawEntries(buildDocx({"One.\nTwo.", "  \n"}));
  const XmlNode doc = t::parseXml(t::entryData(entries, "word/document.xml"));
  const XmlNode& body = doc.child("w:body");
  // Two paragraphs, the break of the blank page and the section properties. The white space on the
  // second page adds no paragraph of its own.
  ASSERT_EQ(body.children.size(), 4);
  EXPECT_EQ(body.children[2].all("w:br").size(), 1);
  EXPECT_EQ(body.children[3].name, "w:sectPr");
  // No pages at all still gives a valid document with only its section properties.
  const auto none = t::rawEntries(buildDocx({}));
  EXPECT_EQ(t::parseXml(t::entryData(none, "word/document.xml")).child("w:body").childNames(),
            QStringList{"w:sectPr"});
}

TEST(ExportPackages, DocxDropsCharactersXmlCannotCarry) {
  // The zero character is appended separately because a C string literal would end at it.
  const auto entries = t::rawEntries(buildDocx({QString("bell\u0007 and \u0001 nul") + QChar(0) + "."}));
  const QByteArray xml = t::entryData(entries, "word/document.xml");
  EXPECT_EQ(t::xmlProblem(xml), QString());
  // Two spaces remain before "nul": only the control character between them is removed, and the
  // spaces are not merged.
  EXPECT_EQ(t::parseXml(xml).all("w:t").front()->text, "bell and  nul.");
}

TEST(ExportPackages, XlsxWritesNumbersTextsAndReferences) {
  TableRow wide;
  // 27 columns are the fewest that need a two-letter reference.
  for (int j = 0; j < 27; ++j) wide.append(QString::number(j));
  // The first two rows mix cells that read as numbers with some that only look like them, such as
  // "12%" and "1.234,56".
  const QList<TableRow> rows = {{"Name", "12", "1,5", "<a&b>"}, {"007", "1.234,56", "12%", "-"}, wide};
  const auto entries = checkPackage(buildXlsx(rows), {"[Content_Types].xml", "_rels/.rels", "xl/workbook.xml",
                                                      "xl/_rels/workbook.xml.rels", "xl/worksheets/sheet1.xml"});
  EXPECT_EQ(overridesOf(entries),
            (QList<QStringList>{
                {"/xl/workbook.xml", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"},
                {"/xl/worksheets/sheet1.xml",
                 "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"}}));
  EXPECT_EQ(relationshipsOf(entries, "_rels/.rels"), (QList<QStringList>{{"rId1", "officeDocument", "xl/workbook.xml"}}));
  // The target is relative to the folder of the workbook, so it does not repeat "xl/".
  EXPECT_EQ(relationshipsOf(entries, "xl/_rels/workbook.xml.rels"),
            (QList<QStringList>{{"rId1", "worksheet", "worksheets/sheet1.xml"}}));

  const XmlNode workbook = t::parseXml(t::entryData(entries, "xl/workbook.xml"));
  EXPECT_EQ(workbook.name, "workbook");
  EXPECT_EQ(workbook.attr("xmlns"), "http://schemas.openxmlformats.org/spreadsheetml/2006/main");
  EXPECT_EQ(workbook.attr("xmlns:r"), "http://schemas.openxmlformats.org/officeDocument/2006/relationships");
  // The r:id must match the Id of the worksheet relationship checked above, as that is how the
  // workbook finds its sheet.
  EXPECT_EQ(workbook.child("sheets").child("sheet").attributes,
            (QList<QPair<QString, QString>>{{"name", "PDF"}, {"sheetId", "1"}, {"r:id", "rId1"}}));

  const XmlNode sheet = t::parseXml(t::entryData(entries, "xl/worksheets/sheet1.xml"));
  EXPECT_EQ(sheet.attr("xmlns"), "http://schemas.openxmlformats.org/spreadsheetml/2006/main");
  const QList<const XmlNode*> rowNodes = sheet.child("sheetData").all("row");
  ASSERT_EQ(rowNodes.size(), 3);
  // (reference, number or text) for the first two rows.
  const QStringList expected[] = {
      {"A1", "text:Name", "B1", "12.0", "C1", "1.5", "D1", "text:<a&b>"},
      {"A2", "7.0", "B2", "text:1.234,56", "C2", "text:12%", "D2", "text:-"},
  };
  for (int r = 0; r < 2; ++r) {
    EXPECT_EQ(rowNodes[r]->attr("r"), QString::number(r + 1));
    QStringList got;
    for (const XmlNode& c : rowNodes[r]->children) {
      got.append(c.attr("r"));
      // Texts sit inside the cell itself, which is why the package has no shared strings part.
      if (c.attr("t") == "inlineStr") {
        const XmlNode& tNode = c.child("is").child("t");
        EXPECT_EQ(tNode.attr("xml:space"), "preserve");
        got.append("text:" + tNode.text);
      } else {
        // A number cell has no "t" attribute, as numeric is the default type.
        EXPECT_EQ(c.attributeNames(), QStringList{"r"});
        got.append(c.child("v").text);
      }
    }
    EXPECT_EQ(got, expected[r]);
  }
  // Index 26 is the 27th column: after Z comes AA, and the row number counts from 1.
  EXPECT_EQ(rowNodes[2]->children[26].attr("r"), "AA3");
  EXPECT_EQ(rowNodes[2]->children[26].child("v").text, "26.0");
  // Looks at the raw bytes, because the parser has already turned the entities back into
  // characters in the checks above.
  EXPECT_TRUE(t::entryData(entries, "xl/worksheets/sheet1.xml").contains("&lt;a&amp;b&gt;"));
}

TEST(ExportPackages, XlsxOfNoRowsHasAnEmptySheet) {
  const auto entries = t::rawEntries(buildXlsx({}));
  const XmlNode sheet = t::parseXml(t::entryData(entries, "xl/worksheets/sheet1.xml"));
  // The sheetData element is written even when it has no rows.
  EXPECT_EQ(sheet.childNames(), QStringList{"sheetData"});
  EXPECT_TRUE(sheet.child("sheetData").children.isEmpty());
}

TEST(ExportPackages, PptxHoldsOnePictureSlidePerPage) {
  // Sizes are in points. The first page is portrait A4 and the second the same sheet turned, so
  // the second cannot fill a slide shaped like the first.
  const QList<SlideImage> slides = {{kJpegA, 595.2756, 841.8898}, {kJpegB, 841.8898, 595.2756}};
  const auto entries = checkPackage(
      buildPptx(slides),
      {"[Content_Types].xml", "_rels/.rels", "ppt/presentation.xml", "ppt/_rels/presentation.xml.rels",
       "ppt/slideMasters/slideMaster1.xml", "ppt/slideMasters/_rels/slideMaster1.xml.rels",
       "ppt/slideLayouts/slideLayout1.xml", "ppt/slideLayouts/_rels/slideLayout1.xml.rels",
       "ppt/theme/theme1.xml", "ppt/slides/slide1.xml", "ppt/slides/_rels/slide1.xml.rels",
       "ppt/media/image1.jpeg", "ppt/slides/slide2.xml", "ppt/slides/_rels/slide2.xml.rels",
       "ppt/media/image2.jpeg"});
  // The pictures must come out byte for byte as they went in, without being encoded again.
  EXPECT_EQ(t::entryData(entries, "ppt/media/image1.jpeg"), kJpegA);
  EXPECT_EQ(t::entryData(entries, "ppt/media/image2.jpeg"), kJpegB);

  const XmlNode types = t::parseXml(t::entryData(entries, "[Content_Types].xml"));
  // The third default, after the two that checkPackage has already compared.
  EXPECT_EQ(types.children[2].attributes,
            (QList<QPair<QString, QString>>{{"Extension", "jpeg"}, {"ContentType", "image/jpeg"}}));
  const QString pml = "application/vnd.openxmlformats-officedocument.presentationml.";
  EXPECT_EQ(overridesOf(entries),
            (QList<QStringList>{{"/ppt/presentation.xml", pml + "presentation.main+xml"},
                                {"/ppt/slideMasters/slideMaster1.xml", pml + "slideMaster+xml"},
                                {"/ppt/slideLayouts/slideLayout1.xml", pml + "slideLayout+xml"},
                                {"/ppt/theme/theme1.xml", "application/vnd.openxmlformats-officedocument.theme+xml"},
                                {"/ppt/slides/slide1.xml", pml + "slide+xml"},
                                {"/ppt/slides/slide2.xml", pml + "slide+xml"}}));

  EXPECT_EQ(relationshipsOf(entries, "_rels/.rels"),
            (QList<QStringList>{{"rId1", "officeDocument", "ppt/presentation.xml"}}));
  // The master and the theme take the first two ids, so slide n gets rId(n + 2). The slide list in
  // the presentation part refers to these same ids.
  EXPECT_EQ(relationshipsOf(entries, "ppt/_rels/presentation.xml.rels"),
            (QList<QStringList>{{"rId1", "slideMaster", "slideMasters/slideMaster1.xml"},
                                {"rId2", "theme", "theme/theme1.xml"},
                                {"rId3", "slide", "slides/slide1.xml"},
                                {"rId4", "slide", "slides/slide2.xml"}}));
  EXPECT_EQ(relationshipsOf(entries, "ppt/slideMasters/_rels/slideMaster1.xml.rels"),
            (QList<QStringList>{{"rId1", "slideLayout", "../slideLayouts/slideLayout1.xml"},
                                {"rId2", "theme", "../theme/theme1.xml"}}));
  EXPECT_EQ(relationshipsOf(entries, "ppt/slideLayouts/_rels/slideLayout1.xml.rels"),
            (QList<QStringList>{{"rId1", "slideMaster", "../slideMasters/slideMaster1.xml"}}));
  // Each slide numbers its own relationships from rId1, so rId2 is the picture here but the theme
  // in the presentation part.
  EXPECT_EQ(relationshipsOf(entries, "ppt/slides/_rels/slide2.xml.rels"),
            (QList<QStringList>{{"rId1", "slideLayout", "../slideLayouts/slideLayout1.xml"},
                                {"rId2", "image", "../media/image2.jpeg"}}));

  const XmlNode pres = t::parseXml(t::entryData(entries, "ppt/presentation.xml"));
  EXPECT_EQ(pres.attributeNames(), QStringList({"xmlns:a", "xmlns:r", "xmlns:p"}));
  EXPECT_EQ(pres.childNames(), QStringList({"p:sldMasterIdLst", "p:sldIdLst", "p:sldSz", "p:notesSz"}));
  // 2147483648 is the lowest id the format allows for a master. The layout takes the next number,
  // checked further down, because masters and layouts share one range.
  EXPECT_EQ(pres.child("p:sldMasterIdLst").child("p:sldMasterId").attributes,
            (QList<QPair<QString, QString>>{{"id", "2147483648"}, {"r:id", "rId1"}}));
  const auto ids = pres.child("p:sldIdLst").children;
  ASSERT_EQ(ids.size(), 2);
  // Slide ids start at 256, the lowest the format allows, and go up by one.
  EXPECT_EQ(ids[0].attributes, (QList<QPair<QString, QString>>{{"id", "256"}, {"r:id", "rId3"}}));
  EXPECT_EQ(ids[1].attributes, (QList<QPair<QString, QString>>{{"id", "257"}, {"r:id", "rId4"}}));
  // The first page sets the size for all slides, at 12700 units to the point: 595.2756 * 12700
  // rounds to 7560000.
  EXPECT_EQ(pres.child("p:sldSz").attributes,
            (QList<QPair<QString, QString>>{{"cx", "7560000"}, {"cy", "10692000"}}));
  EXPECT_EQ(pres.child("p:notesSz").attributes,
            (QList<QPair<QString, QString>>{{"cx", "6858000"}, {"cy", "9144000"}}));

  // The landscape second page is fitted to the portrait slide and centred.
  const XmlNode slide2 = t::parseXml(t::entryData(entries, "ppt/slides/slide2.xml"));
  const XmlNode& tree = slide2.child("p:cSld").child("p:spTree");
  EXPECT_EQ(tree.childNames(), QStringList({"p:nvGrpSpPr", "p:grpSpPr", "p:pic"}));
  const XmlNode& pic = tree.child("p:pic");
  const XmlNode& nv = pic.child("p:nvPicPr").child("p:cNvPr");
  EXPECT_EQ(nv.attributes,
            (QList<QPair<QString, QString>>{{"id", "2"}, {"name", "Page 2"}, {"descr", "Page 2"}}));
  // Points to the image relationship of this slide, not to one of the presentation.
  EXPECT_EQ(pic.child("p:blipFill").child("a:blip").attr("r:embed"), "rId2");
  const XmlNode& xfrm = pic.child("p:spPr").child("a:xfrm");
  // Full width shrinks the page by 595.2756 / 841.8898, about 0.707, which makes it 5345455 high.
  // Half of the remaining 10692000 - 5345455 is 2673272.5, rounded up to 2673273.
  EXPECT_EQ(xfrm.child("a:off").attributes, (QList<QPair<QString, QString>>{{"x", "0"}, {"y", "2673273"}}));
  EXPECT_EQ(xfrm.child("a:ext").attributes,
            (QList<QPair<QString, QString>>{{"cx", "7560000"}, {"cy", "5345455"}}));
  EXPECT_EQ(slide2.childNames(), QStringList({"p:cSld", "p:clrMapOvr"}));

  const XmlNode layout = t::parseXml(t::entryData(entries, "ppt/slideLayouts/slideLayout1.xml"));
  EXPECT_EQ(layout.attr("type"), "blank");
  EXPECT_EQ(layout.child("p:cSld").attr("name"), "Blank");

  const XmlNode master = t::parseXml(t::entryData(entries, "ppt/slideMasters/slideMaster1.xml"));
  // The format fixes the order of these children, so the names are compared as a list.
  EXPECT_EQ(master.childNames(), QStringList({"p:cSld", "p:clrMap", "p:sldLayoutIdLst"}));
  EXPECT_EQ(master.child("p:clrMap").attr("accent4"), "accent4");
  EXPECT_EQ(master.child("p:sldLayoutIdLst").child("p:sldLayoutId").attr("id"), "2147483649");

  const XmlNode theme = t::parseXml(t::entryData(entries, "ppt/theme/theme1.xml"));
  EXPECT_EQ(theme.attributeNames(), QStringList({"xmlns:a", "name"}));
  const XmlNode& elements = theme.child("a:themeElements");
  EXPECT_EQ(elements.childNames(), QStringList({"a:clrScheme", "a:fontScheme", "a:fmtScheme"}));
  EXPECT_EQ(elements.child("a:clrScheme").childNames(),
            QStringList({"a:dk1", "a:lt1", "a:dk2", "a:lt2", "a:accent1", "a:accent2", "a:accent3",
                         "a:accent4", "a:accent5", "a:accent6", "a:hlink", "a:folHlink"}));
  EXPECT_EQ(elements.child("a:clrScheme").child("a:accent1").child("a:srgbClr").attr("val"), "E62129");
  QStringList widths;
  // Gathers the outline widths in document order: half a point, one point and one and a half.
  for (const XmlNode* ln : elements.all("a:ln")) widths.append(ln->attr("w"));
  EXPECT_EQ(widths, QStringList({"6350", "12700", "19050"}));
}

TEST(ExportPackages, PptxOfNoSlidesFails) {
  try {
    // A deck without pages has no first page to take the slide size from, so the builder throws,
    // unlike buildDocx and buildXlsx, which accept an empty list.
    buildPptx({});
    FAIL() << "an empty list must fail";
  } catch (const zarn::ArgumentError& e) {
    EXPECT_EQ(e.message(), "no slides");
  }
}
