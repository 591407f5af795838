/*
 * Builds small PDFs, drives tool screens inside one shared window, and reads the resulting files
 * back with command-line tools. A test creates a ToolHarness, opens a route, loads bytes, sets the
 * save path, presses the button and waits; the waits all go through waitFor, which runs the event
 * loop on the calling thread. The window, router and root scope are shared by the whole process,
 * so the harness resets them when it starts and ends, and only one should live at a time. The
 * readers write the bytes to a temporary folder and parse what qpdf or poppler prints.
 */
#include "tool_test_util.h"

#include "core/platform/accessibility.h"
#include "core/router/router.h"
#include "core/state/scope.h"
#include "core/storage/shared_prefs.h"
#include "core/theme/app_theme.h"
#include "core/theme/ui_changes.h"
#include "core/widgets/saved_dialog.h"
#include "core/widgets/snack_bar.h"
#include "features/pdf_tools/single_pdf_tool.h"
#include "l10n/app_localizations.h"
#include "support/pdf_fixture.h"
#include "support/test_support.h"

#include <QDir>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QThread>
#include <QWidget>

namespace zarn::test {

// The length counts the data alone, not the line breaks that set it off from the keywords: for
// "abc" it is 3.
QByteArray streamObject(const QByteArray& dict, const QByteArray& data) {
  return "<< " + dict + " /Length " + QByteArray::number(data.size()) + " >>\nstream\n" + data + "\nendstream";
}

// Numbers for the catalog and page tree are reserved first and their bodies set last, because
// pages name the tree as parent while the tree lists the pages. With one plain page and no extra
// objects, the content stream is object 4 and the page object 5.
QByteArray toolPdf(const QList<ToolPage>& pages, const QByteArray& info, const QByteArray& catalogExtra,
                   const QList<QByteArray>& extra) {
  PdfObjects objects;
  const int catalog = objects.reserve();
  const int tree = objects.reserve();
  const int font = objects.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
  // These go in ahead of the pages, so their numbers do not depend on how many pages there are.
  for (const QByteArray& body : extra) objects.add(body);
  QByteArray kids;
  for (const ToolPage& p : pages) {
    QByteArray content;
    // PDF coordinates grow upwards, so the first baseline lies 72 points below the top edge. On a
    // 792-point page the lines sit at 720, 700, 680 and so on.
    double y = p.height - 72;
    for (const QString& line : p.lines) {
      // Each line has its own BT and ET. BT resets the text position, so Td gives a place on the
      // page and not an offset from the line before.
      content += "BT /F1 14 Tf 72 " + QByteArray::number(y, 'f', 2) + " Td (" + pdfLiteral(line) + ") Tj ET\n";
      y -= 20;
    }
    content += p.extraContent;
    const int stream = objects.addStream({}, content);
    // The page's number is needed before its body exists, because each annotation points back to
    // it through /P.
    const int page = objects.reserve();
    QByteArray annots;
    for (const QByteArray& a : p.annotations) {
      annots += pdfRef(objects.add("<< " + a + " /P " + pdfRef(page) + " >>")) + " ";
    }
    QByteArray body = "<< /Type /Page /Parent " + pdfRef(tree) + " /MediaBox [0 0 " +
                      QByteArray::number(p.width) + " " + QByteArray::number(p.height) +
                      "] /Resources << /Font << /F1 " + pdfRef(font) + " >> " + p.resources + " >> /Contents " + pdfRef(stream);
    // Zero is the default in PDF, so the entry is left out.
    if (p.rotate) body += " /Rotate " + QByteArray::number(p.rotate);
    if (!annots.isEmpty()) body += " /Annots [" + annots + "]";
    objects.set(page, body + " >>");
    kids += pdfRef(page) + " ";
  }
  objects.set(tree, "<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(pages.size()) + " >>");
  objects.set(catalog, "<< /Type /Catalog /Pages " + pdfRef(tree) + " " + catalogExtra + " >>");
  QByteArray file = objects.file(catalog, "1.7");
  if (!info.isEmpty()) {
    // The information dictionary goes in as one more object named by the trailer.
    PdfObjects withInfo = objects;
    // Added last, the dictionary takes the next free number and leaves the references already
    // written as they are. With one plain page it is object 6, and the trailer then reads "/Root 1
    // 0 R /Info 6 0 R".
    const int infoObject = withInfo.add("<< " + info + " >>");
    file = withInfo.file(catalog, "1.7");
    file.replace("/Root " + pdfRef(catalog), "/Root " + pdfRef(catalog) + " /Info " + pdfRef(infoObject));
  }
  return file;
}

QByteArray numberedPdf(int n) {
  QList<ToolPage> pages;
  for (int i = 1; i <= n; ++i) pages.append(ToolPage{{QStringLiteral("Page %1").arg(i)}});
  return toolPdf(pages);
}

// The condition is tested before the clock, so one that already holds succeeds even with a timeout
// of zero. It may be called many times and should have no side effects.
bool waitFor(const std::function<bool()>& done, int timeoutMs) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > timeoutMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // processEvents does not deliver deleteLater requests by itself, so without this line closed
    // screens and dialogs would stay alive during the wait.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // A short sleep keeps the loop from using a whole core and gives worker threads time to run.
    QThread::msleep(1);
  }
  // One more pass handles events that were queued while the condition was becoming true.
  QCoreApplication::processEvents();
  return true;
}

namespace {

// The window is built on the first call and kept until the process ends. It becomes the parent of
// the router's navigator, and a Qt parent deletes its children, so a window owned by one harness
// would take the navigator with it.
QWidget* routerWindow() {
  static QWidget* window = [] {
    auto* w = new QWidget;
    w->resize(1200, 860);
    QWidget* nav = appRouter().rootNavigator();
    nav->setParent(w);
    nav->setGeometry(w->rect());
    w->show();
    return w;
  }();
  return window;
}

}  // namespace

// The scope is emptied before the override goes in, so nothing from an earlier test is left and
// the screens opened later find the in-memory preferences.
ToolHarness::ToolHarness() {
  platform::setReduceMotion(true);
  rootScope().clear();
  rootScope().overrideWith<platform::PreferencesStore>(sharedPrefsProvider, prefs);
  routerWindow();
}

// The order matters: overlays close, the router leaves the tool screen, and only then is the scope
// cleared, so a screen on its way out still finds its providers. All this runs before the members,
// prefs and dialogs among them, are destroyed.
ToolHarness::~ToolHarness() {
  clearOverlays();
  appRouter().go(QStringLiteral("/"));
  waitFor([] { return !appRouter().isAnimating(); }, 2000);
  rootScope().clear();
  platform::setReduceMotion(false);
}

QWidget* ToolHarness::window() const { return routerWindow(); }

void ToolHarness::resize(int width, int height) {
  routerWindow()->resize(width, height);
  // No layout ties the navigator to the window, so its size has to follow by hand.
  appRouter().rootNavigator()->setGeometry(routerWindow()->rect());
  QCoreApplication::processEvents();
}

// Null means the router has no page on top. The results of both waits are ignored, so after a
// time-out the caller still gets the top screen, perhaps not yet visible.
QWidget* ToolHarness::open(const QString& route) {
  appRouter().go(route);
  waitFor([] { return !appRouter().isAnimating(); }, 2000);
  RoutePage* page = appRouter().topPage();
  if (!page) return nullptr;
  waitFor([page] { return page->screen()->isVisible(); }, 2000);
  QCoreApplication::processEvents();
  return page->screen();
}

bool ToolHarness::waitLoaded(SinglePdfToolState* screen, const QString& name) {
  // Comparing the name lets a test load a second document and wait for that one. Loading the same
  // name twice would be met at once by the first.
  return waitFor([screen, name] { return screen->fileName() && *screen->fileName() == name; });
}

bool ToolHarness::waitIdle(SinglePdfToolState* screen) {
  // Saving and converting may take longer than loading, so the limit is twice the default. A
  // screen that has not yet become busy counts as idle.
  return waitFor([screen] { return !screen->isBusy(); }, 60000);
}

QString ToolHarness::saveTo(const QString& name) {
  // This only sets the dialog's answer; no file is created.
  dialogs.savePath = dir.filePath(name);
  return *dialogs.savePath;
}

QString ToolHarness::writeInput(const QString& name, const QByteArray& bytes) {
  return writeFile(dir, name, bytes);
}

QString ToolHarness::snackText() const {
  SnackBar* bar = currentSnackBar(routerWindow());
  // A bar that has been dismissed can still exist for a while, and it counts as gone.
  return bar && !bar->isDismissed() ? bar->text() : QString();
}

QString ToolHarness::savedMessage() const {
  for (SavedDialog* d : routerWindow()->findChildren<SavedDialog*>()) {
    // Closed dialogs may remain children of the window until they are deleted, so finding one is
    // not enough.
    if (d->isOpen()) return d->message();
  }
  return QString();
}

void ToolHarness::clearOverlays() {
  for (SavedDialog* d : routerWindow()->findChildren<SavedDialog*>()) {
    if (d->isOpen()) d->reject();
  }
  hideSnackBar(routerWindow());
  QCoreApplication::processEvents();
}

bool qpdfClean(const QByteArray& pdf, QString* report) {
  QTemporaryDir dir;
  const QString path = writeFile(dir, QStringLiteral("check.pdf"), pdf);
  const ToolRun run = runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), path});
  if (report) *report = QString::fromUtf8(run.out + run.err);
  // Both signs are needed for a pass: exit code 0 and no warning on the error stream. The report
  // is filled in either case, so a failing test can print it.
  return run.exitCode == 0 && !run.err.contains("WARNING");
}

namespace {

// The exit code is not looked at. When the tool fails, the callers' patterns find nothing in its
// output.
QString pdfinfo(const QByteArray& pdf, const QStringList& extra) {
  QTemporaryDir dir;
  const QString path = writeFile(dir, QStringLiteral("info.pdf"), pdf);
  const ToolRun run = runTool(QStringLiteral("pdfinfo"), extra + QStringList{path});
  return QString::fromUtf8(run.out);
}

}  // namespace

// The multiline option lets ^ match at the start of any output line. The result is -1 when there
// is no such line, which tells failure apart from a count.
int pageCountOf(const QByteArray& pdf) {
  const QRegularExpressionMatch m =
      QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption)
          .match(pdfinfo(pdf, {}));
  return m.hasMatch() ? m.captured(1).toInt() : -1;
}

QList<int> rotationsOf(const QByteArray& pdf) {
  const int n = pageCountOf(pdf);
  QList<int> out;
  // Given a page range, pdfinfo prints one numbered line for each page, which is the form the
  // pattern below expects.
  const QString info = pdfinfo(pdf, {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QString::number(n)});
  QRegularExpressionMatchIterator it = QRegularExpression(QStringLiteral("Page\\s+\\d+ rot:\\s+(\\d+)")).globalMatch(info);
  while (it.hasNext()) out.append(it.next().captured(1).toInt());
  return out;
}

QList<QSizeF> pageSizesOf(const QByteArray& pdf) {
  const int n = pageCountOf(pdf);
  QList<QSizeF> out;
  const QString info = pdfinfo(pdf, {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QString::number(n)});
  QRegularExpressionMatchIterator it =
      QRegularExpression(QStringLiteral("Page\\s+\\d+ size:\\s+([\\d.]+) x ([\\d.]+)")).globalMatch(info);
  while (it.hasNext()) {
    const QRegularExpressionMatch m = it.next();
    out.append(QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()));
  }
  return out;
}

QString textOf(const QByteArray& pdf, int page) {
  QTemporaryDir dir;
  const QString path = writeFile(dir, QStringLiteral("text.pdf"), pdf);
  QStringList args;
  if (page > 0) args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
  // The dash sends the text to standard output, where the run collects it.
  args << path << QStringLiteral("-");
  const ToolRun run = runTool(QStringLiteral("pdftotext"), args);
  return QString::fromUtf8(run.out).simplified();
}

QByteArray qdfOf(const QByteArray& pdf) {
  QTemporaryDir dir;
  const QString in = writeFile(dir, QStringLiteral("in.pdf"), pdf);
  const QString out = dir.filePath(QStringLiteral("out.pdf"));
  runTool(QStringLiteral("qpdf"), {QStringLiteral("--qdf"), QStringLiteral("--object-streams=disable"), in, out});
  return readFile(out);
}

QImage rasterized(const QByteArray& pdf, int page, int dpi) {
  QTemporaryDir dir;
  const QString in = writeFile(dir, QStringLiteral("in.pdf"), pdf);
  const QString out = dir.filePath(QStringLiteral("page"));
  // With -singlefile the tool adds no page number to the output name, so the picture is page.png
  // whatever page was asked for. At 36 dpi a letter page of 612 by 792 points becomes 306 by 396
  // pixels.
  const ToolRun run = runTool(QStringLiteral("pdftoppm"),
                              {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"),
                               QString::number(page), QStringLiteral("-l"), QString::number(page),
                               QStringLiteral("-singlefile"), in, out});
  if (run.exitCode != 0) return {};
  return QImage(out + QStringLiteral(".png"));
}

QByteArray encryptedWithQpdf(const QByteArray& pdf, const QString& password) {
  QTemporaryDir dir;
  const QString in = writeFile(dir, QStringLiteral("in.pdf"), pdf);
  const QString out = dir.filePath(QStringLiteral("out.pdf"));
  // The password is given twice, as user and as owner password, so the file cannot be opened
  // without it. The double dash ends the encryption options.
  runTool(QStringLiteral("qpdf"), {QStringLiteral("--encrypt"), password, password, QStringLiteral("128"),
                                   QStringLiteral("--use-aes=y"), QStringLiteral("--"), in, out});
  return readFile(out);
}

QString ShotLook::tag() const {
  return QStringLiteral("%1_%2_%3").arg(dark ? "dark" : "light", language).arg(width);
}

QList<ShotLook> shotLooks() {
  // Four of the eight combinations are enough for every pair of theme, language and width to
  // appear once.
  return {{false, "en", 1200}, {true, "es", 1200}, {false, "es", 720}, {true, "en", 720}};
}

void setLook(bool dark, const char* language) {
  installTheme(appTheme(dark));
  setActiveLanguage(QString::fromLatin1(language));
  // Listeners are told last, so they read the new theme and the new language together.
  uiChanges()->notify();
}

void shoot(ToolHarness& h, const QString& name) {
  // The condition is never true on purpose: this runs the event loop for 250 ms so that pending
  // layouts and paints finish.
  waitFor([] { return false; }, 250);
  h.window()->grab().save(QDir(qEnvironmentVariable("ZARN_SHOT_DIR")).filePath(name + QStringLiteral(".png")));
}

}  // namespace zarn::test
