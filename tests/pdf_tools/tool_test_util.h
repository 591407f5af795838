#pragma once
// Helpers of the tool-screen tests: small PDFs written as text, the app router in a window
// with preferences in memory and fake file dialogs, and independent readers of the output
// (qpdf and poppler's tools).
#include "core/platform/file_dialogs_fake.h"
#include "core/platform/preferences_memory.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

class QWidget;

namespace zarn {
class SinglePdfToolState;
}

namespace zarn::test {

struct ToolPage {
  QStringList lines;  // drawn in 14-point Helvetica from the top, one under the other
  double width = 612;
  double height = 792;
  int rotate = 0;
  QList<QByteArray> annotations;  // annotation dictionaries (without << >>) on this page
  QByteArray extraContent;        // content-stream operators drawn after the text
  QByteArray resources;           // more entries of the page's resource dictionary
};

// A PDF of the pages; `info` is the body of a document information dictionary (optional),
// `catalogExtra` more entries of the catalog. Objects 1, 2 and 3 are the catalog, the page
// tree and the font; the `objects` given follow as 4, 5, ... so that pages can name them.
QByteArray toolPdf(const QList<ToolPage>& pages, const QByteArray& info = {},
                   const QByteArray& catalogExtra = {}, const QList<QByteArray>& objects = {});
// A stream object's body: "<< dict /Length n >> stream ... endstream".
QByteArray streamObject(const QByteArray& dict, const QByteArray& data);
// n letter pages whose only line is "Page <i>".
QByteArray numberedPdf(int n);

// Runs the event loop until done() holds (at most timeoutMs); false on time-out.
bool waitFor(const std::function<bool()>& done, int timeoutMs = 30000);

// The app router's pages in a window of its own, with an empty preferences store in the
// root scope and fake file dialogs for as long as the harness lives.
class ToolHarness {
public:
  ToolHarness();
  ~ToolHarness();
  ToolHarness(const ToolHarness&) = delete;
  ToolHarness& operator=(const ToolHarness&) = delete;

  // Goes to the route and answers the screen on top once it is shown.
  QWidget* open(const QString& route);
  template <class S>
  S* openTool(const QString& route) {
    return dynamic_cast<S*>(open(route));
  }
  // Waits until the screen has a document loaded with that name.
  bool waitLoaded(SinglePdfToolState* screen, const QString& name);
  // Waits until the frame is no longer busy.
  bool waitIdle(SinglePdfToolState* screen);
  // The window the pages are shown in.
  QWidget* window() const;
  void resize(int width, int height);

  // The path the next save dialog answers (in the harness's folder).
  QString saveTo(const QString& name);
  // A file written into the harness's folder, for drops and picks.
  QString writeInput(const QString& name, const QByteArray& bytes);
  // The text of the snack bar on screen, or empty.
  QString snackText() const;
  // The message of the saved dialog on screen, or empty when none is open.
  QString savedMessage() const;
  // Closes open dialogs and snack bars.
  void clearOverlays();

  platform::FakeFileDialogs dialogs;
  platform::MemoryPreferencesStore prefs;
  QTemporaryDir dir;
};

// Independent readers.
bool qpdfClean(const QByteArray& pdf, QString* report = nullptr);
int pageCountOf(const QByteArray& pdf);
// The /Rotate of every page as poppler reports it.
QList<int> rotationsOf(const QByteArray& pdf);
// Page sizes in points as pdfinfo reports them.
QList<QSizeF> pageSizesOf(const QByteArray& pdf);
// The text of one page (all pages when 0), white space collapsed.
QString textOf(const QByteArray& pdf, int page = 0);
// The file as `qpdf --qdf --object-streams=disable` writes it: streams uncompressed.
QByteArray qdfOf(const QByteArray& pdf);
// One page rendered by pdftoppm (null when it fails).
QImage rasterized(const QByteArray& pdf, int page, int dpi = 36);
QByteArray encryptedWithQpdf(const QByteArray& pdf, const QString& password);

// Pictures of screens, to look at them: written only when ZARN_SHOT_DIR names a folder.
struct ShotLook {
  bool dark;
  const char* language;
  int width;
  // "light_en_1200", for file names.
  QString tag() const;
};
// Both themes, both languages, wide and narrow, in four pictures.
QList<ShotLook> shotLooks();
// Installs the theme and language (light English puts the suite back).
void setLook(bool dark, const char* language);
// The harness window's grab, once its views have settled, as <ZARN_SHOT_DIR>/<name>.png.
void shoot(ToolHarness& h, const QString& name);

}  // namespace zarn::test
