#pragma once
// Small PDFs written as text by the tests themselves.
#include <QByteArray>
#include <QFuture>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <type_traits>

namespace zarn::test {

struct FixturePage {
  QStringList lines;       // drawn in 12-point Helvetica, one line under the other
  double width = 612;
  double height = 792;
  int rotate = 0;          // the page's /Rotate
  bool redBox = false;     // a square annotation whose appearance fills (100,100)-(200,200) in red
  int linkToPage = 0;      // a link annotation over the first line to this 1-based page
  QString fieldName;       // a text field widget named "<parent>.<fieldName>" when set
  bool smiley = false;     // one character whose Unicode value is U+1F600 (outside the BMP)
};

struct OutlineItem {
  QString title;
  int page = 1;            // 1-based
  QList<OutlineItem> children;
};

// A whole PDF file with a correct cross-reference table.
QByteArray makePdf(const QList<FixturePage>& pages, const QList<OutlineItem>& outline = {});

// N letter pages whose only line is "Page <i> of <N>".
QByteArray makeNumberedPdf(int pages);

// A PDF whose page tree loops back on itself, holds a font among its kids and claims
// 96 pages; the pages that can be reached are "First" (400 × 500) and "Second", which
// inherits 300 × 300 from its parent node.
// A page tree the engine's map accepts but whose /Count lies: besides its one real page
// the top node lists pages written inline (never reachable as pages) and claims a billion
// pages, which must not size anything.
QByteArray makeLyingCountPdf();
QByteArray makeTangledPageTreePdf();

// Two pages, "First" (300 × 300) and "Second" (200 × 200), whose dictionaries hold
// empty names ("/") right before numbers, null, references and booleans.
QByteArray makeEmptyNamePdf();

// A PDF whose page tree has no pages.
QByteArray makeEmptyPagesPdf();

// Two pages of 200 × 200: page 1 draws "Fine"; page 2 is the bomb (see the two below).
// The first bomb is one inline picture of 60000 × 60000 grey samples, a few bytes in the
// file and 3.6 GB once decoded.
QByteArray makeImageBombPdf();
// The second is a fan-out of form XObjects: each of `levels` forms draws the next one
// `fanOut` times, the last one a small square (fanOut^(levels-1) squares in all).
QByteArray makeFormFanOutPdf(int levels = 9, int fanOut = 8);
// The second fills the page with a tiling pattern whose cell and step are `step` points
// (a thousandth of a point: 40 000 million cells over the page).
// With `cell` above 0, the cell is that many points square while the step stays `step`;
// below 0, the pattern has no /BBox. `fill` replaces the page's fill of its whole square.
QByteArray makeTinyTilePdf(double step = 0.001, double cell = 0, const QByteArray& fill = "0 0 200 200 re f");

// `pages` pages in one flat page tree; page i (0-based) is (100 + i % 7) × (200 + i % 11)
// points and shows "Page <i + 1>".
QByteArray makeFlatTreePdf(int pages);

// One page whose only line reads "specific affluent", written with a font that draws
// "fi" and "ffl" as one glyph each (codes 1 and 2, mapped by a ToUnicode map of ours).
QByteArray makeLigaturePdf();

// `pages` pages of 300 × 400 with text, vector art (a filled triangle, a stroked curve, a
// half-transparent square) and pictures: one of the page's own (a gradient, shrunk when
// drawn; its right half is blue on every page) and one shared by all pages. The triangle
// covers (70, 250) and the page's own picture (200, 100), in page space.
QByteArray makeArtPdf(int pages);

// One 200 × 200 page in two layers: the left half is filled black in a layer that is off
// by default, the right half in one that is on. With `baseStateOff` the default config says
// /BaseState /OFF and lists the shown layer under /ON; otherwise the base state is on and
// the hidden layer is listed under /OFF.
QByteArray makeLayersPdf(bool baseStateOff);

// Nine pages "Page 1" … "Page 9" under three intermediate nodes of three pages each; the
// cross-reference entry of the middle node points at another object, so its kids are found
// only once the engine has repaired the object table.
QByteArray makeMisplacedNodePdf();
// The same nine pages, written correctly but for page 5, whose /Type reads /Pahe.
QByteArray makeDamagedPageTypePdf();

// Encrypts with qpdf (AES-128); an empty user password leaves only an owner password.
QByteArray encryptWithQpdf(const QByteArray& pdf, const QString& userPassword, const QString& ownerPassword);

// A small JPEG picture of one colour.
QByteArray makeJpeg(int width, int height, unsigned rgb);

// Waits for a future while the event loop runs (so queued progress calls arrive), and
// returns its result or throws its failure.
template <typename T>
T await(QFuture<T> future);

void spinUntil(const std::function<bool()>& done, int timeoutMs = 20000);

template <typename T>
T await(QFuture<T> future) {
  spinUntil([&] { return future.isFinished(); });
  spinUntil([] { return true; });  // deliver what was queued before completion
  if constexpr (std::is_void_v<T>) {
    future.waitForFinished();  // throws the job's failure
  } else {
    return future.result();
  }
}

// The text of one page by pdftotext, white space collapsed.
QString popplerText(const QByteArray& pdf, int page);
// Page count by qpdf.
int qpdfPageCount(const QByteArray& pdf);
// True when qpdf --check finds no fault nor warning.
bool qpdfCheckClean(const QByteArray& pdf, QString* report = nullptr);

}  // namespace zarn::test
