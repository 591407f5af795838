#pragma once
// Helpers of the editor tests: documents made here, the screen shown and driven with the
// pointer, and independent readings of what it saved.
#include "core/platform/preferences_memory.h"
#include "features/editor/editor_canvas.h"
#include "features/editor/editor_screen.h"

#include <QElapsedTimer>
#include <QImage>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace zarn::test {

// English, a clean scope with preferences in memory, and, at the end, no frame still
// being painted: the ground of every test that shows the editor.
class EditorTest : public testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  platform::MemoryPreferencesStore prefs_;
};

inline bool waitFor(const std::function<bool()>& done, int timeoutMs = 20000) {
  return QTest::qWaitFor(done, timeoutMs);
}

// Five US-letter pages, each with its own line of text; page 4 also holds the total.
QByteArray makeFivePagePdf();

// Shows the editor on the document and waits until its first page is on the canvas.
std::unique_ptr<EditorScreen> showEditor(const QString& name, const QByteArray& bytes,
                                         EditorTool tool = EditorTool::select, QSize size = {1100, 900});

// Adds `count` overlays of every kind, spread down the current page (enough, from 8 on, for
// the canvas to paint them in bands), and selects none.
void addSampleOverlays(EditorScreen& screen, int count = 24);

// The pixels of the canvas, as it paints now, that differ from the page and its overlays
// painted afresh with one painter.
int pixelsUnlikeOnePainter(EditorScreen& screen);

// Paints the canvas until it shows its sharp frame, not the stretched one it shows while
// the frame is painted whole on another thread.
bool waitForSharpCanvas(EditorCanvas* canvas);

// A point of the canvas at page fractions.
QPoint at(EditorScreen& screen, double fx, double fy);

// Presses, moves in steps and releases the left button on the canvas.
void dragOnCanvas(EditorScreen& screen, QPointF from, QPointF to);
void tapOnCanvas(EditorScreen& screen, QPointF fractions);

// Waits until the saved file is written and the save is over; the written bytes.
QByteArray waitForSave(EditorScreen& screen, const QString& path);

// pdfimages -list of one page: (width, height) of each picture.
QList<QSize> popplerImages(const QByteArray& pdf, int page);

// The page rendered with pdftoppm and read by tesseract (empty when it is not installed).
QString recognizedText(const QByteArray& pdf, int page);

}  // namespace zarn::test
