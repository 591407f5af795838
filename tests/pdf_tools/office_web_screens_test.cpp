// The Office-file and web-page screens driven through their views: Office fixtures and
// small pages served from a loopback server, the PDFs read back with poppler.
#include <gtest/gtest.h>

#include "core/platform/web_pages.h"
#include "core/theme/app_theme.h"
#include "core/theme/ui_changes.h"
#include "l10n/app_localizations.h"
#include "core/widgets/primary_button.h"
#include "features/pdf_tools/html_pdf.h"
#include "features/pdf_tools/office_web_screens.h"
#include "support/test_support.h"
#include "tool_test_util.h"

#include <QHostAddress>
#include <QLineEdit>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <QFile>
#include <QDir>

#include <functional>
#include <map>

namespace zarn {
namespace {

using test::ToolHarness;

// Drives the Office and web-page converters from typed address or dropped file to the text of the
// saved PDF. Office input comes from fixture files on disk; web input comes from PageServer, which
// runs in the test's own event loop, so waits have to keep that loop turning. The convert helper
// does one complete run of the web screen and returns what was shown and saved. A network fetcher
// with short limits is installed for the web test and removed at its end. Address parsing and
// charset decoding are also tested without a screen.
QByteArray fixture(const QString& name) {
  return test::readFile(QStringLiteral(ZARN_SOURCE_DIR "/tests/fixtures/office/") + name);
}

// A one-file-per-path HTTP server on 127.0.0.1. A handler writes the whole answer; one
// that writes nothing leaves the client waiting.
class PageServer {
public:
  using Handler = std::function<void(QTcpSocket*)>;
  // Port 0 lets the system pick a free port, which url() then reads back, so test runs do not
  // compete for a fixed one.
  PageServer() {
    server_.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0);
    QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
      // One signal may stand for several waiting connections, so the queue is emptied each time.
      while (QTcpSocket* s = server_.nextPendingConnection()) {
        // The buffer belongs to one connection and must outlive this handler, so the readyRead
        // lambda shares ownership of it.
        auto request = std::make_shared<QByteArray>();
        QObject::connect(s, &QTcpSocket::readyRead, s, [this, s, request] {
          request->append(s->readAll());
          // A request can arrive in pieces; nothing is answered until the blank line that ends its
          // headers is there.
          if (!request->contains("\r\n\r\n")) return;
          // The request line "GET /page HTTP/1.1" split at spaces has the path second. value(1)
          // gives an empty path instead of failing when there is no second part, and that ends in
          // the 404.
          const QByteArray path = request->split(' ').value(1);
          lastRequest = *request;
          auto it = routes.find(path);
          if (it == routes.end()) answer(s, 404, "text/html", "<h1>Not here</h1>");
          else it->second(s);
        });
      }
    });
  }
  QString url(const char* path) const {
    return QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(QLatin1String(path));
  }
  // Text in extra has to end with its own line break, because the blank line that closes the
  // headers is added straight after it.
  static void answer(QTcpSocket* s, int status, const QByteArray& type, const QByteArray& body,
                     const QByteArray& extra = {}) {
    s->write("HTTP/1.1 " + QByteArray::number(status) + " X\r\nContent-Type: " + type +
             "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n" + extra +
             "\r\n" + body);
    // Qt sends what is still buffered before it closes the connection, so the body is not cut
    // short.
    s->disconnectFromHost();
  }
  // Keyed by the path exactly as requested. A path with no entry gets a 404, which "/missing"
  // relies on.
  std::map<QByteArray, Handler> routes;
  // Holds the latest complete request, headers included, and is overwritten by the next one, so it
  // must be read before another page is fetched.
  QByteArray lastRequest;

private:
  QTcpServer server_;
};

TEST(WebAddress, FromTheTypedText) {
  struct Case {
    const char* typed;
    const char* address;  // null: refused
  };
  const Case cases[] = {
      {"example.com", "https://example.com"},
      {"  example.com/a?b=1 ", "https://example.com/a?b=1"},
      {"http://example.com", "http://example.com"},
      {"HTTPS://Example.com/x", "https://example.com/x"},
      {"localhost", nullptr},
      {"http://intranet/page", nullptr},
      {"", nullptr},
      {"   ", nullptr},
      {"ftp://example.com/file", nullptr},
      {"file:///etc/hostname", nullptr},
      {"javascript://example.com", nullptr},
      {"http://exa mple.com", nullptr},
  };
  for (const Case& c : cases) {
    const std::optional<QUrl> url = webAddressOf(QString::fromUtf8(c.typed));
    if (!c.address) EXPECT_FALSE(url) << c.typed;
    else EXPECT_EQ(url ? url->toString() : QString(), QString::fromUtf8(c.address)) << c.typed;
  }
  EXPECT_EQ(pdfNameForHost(QUrl("https://www.example.com/x")), "example.com.pdf");
  EXPECT_EQ(pdfNameForHost(QUrl("https://news.example.com")), "news.example.com.pdf");
}

TEST(WebAddress, PagesDecodedByTheirCharset) {
  // The literal is split because a hex escape takes in all hex digits that follow, and the letter
  // a is one. Byte F1 is ñ in windows-1252 and in iso-8859-1.
  const QByteArray spain("Espa\xf1" "a");
  EXPECT_EQ(decodePage(spain, "text/html; charset=windows-1252"), QString::fromUtf8("España"));
  // With no charset in the content type, the one in the page's meta tag decides.
  EXPECT_EQ(decodePage("<meta charset=\"iso-8859-1\">" + spain, "text/html"), QString::fromUtf8("<meta charset=\"iso-8859-1\">España"));
  EXPECT_EQ(decodePage(QString::fromUtf8("España").toUtf8(), "text/html"), QString::fromUtf8("España"));
  // With no charset named anywhere the bytes are read as UTF-8. There F1 opens a longer sequence
  // that the letter a cannot continue, so decoding throws instead of guessing.
  EXPECT_THROW(decodePage(spain, "text/html"), PageDecodeError);
  EXPECT_THROW(decodePage("x", "text/html; charset=no-such-set"), PageDecodeError);
}

TEST(OfficeToPdfScreen, ConvertsTheFixturesAndKeepsTheirText) {
  ToolHarness h;
  auto* screen = h.openTool<OfficeToPdfScreen>(QStringLiteral("/office-to-pdf"));
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->noteText(), QStringLiteral("Text, headings and tables are kept. Styles, images and the exact layout are not reproduced."));
  EXPECT_FALSE(screen->button()->isEnabled() && screen->isLoaded());
  struct Case {
    const char* file;
    const char* expected;
  };
  const Case cases[] = {{"report.docx", "Quarterly Report"}, {"budget.xlsx", "Bought weekly"}, {"deck.pptx", "Launch Plan"}};
  for (const Case& c : cases) {
    const QString name = QString::fromLatin1(c.file);
    // A PDF dropped together with the document is passed over; capitals are fine.
    const QString upper = name.left(name.indexOf('.')) + name.mid(name.indexOf('.')).toUpper();
    const QString input = h.writeInput(upper, fixture(name));
    screen->dropFiles({h.writeInput(QStringLiteral("other.pdf"), test::numberedPdf(1)), input});
    // The screen must hold the document although the PDF came first in the drop.
    ASSERT_EQ(screen->fileName(), upper);
    if (name.endsWith("xlsx")) EXPECT_TRUE(screen->noteText().startsWith("Each sheet becomes a landscape page."));
    const QString out = h.saveTo(name.left(name.indexOf('.')) + ".pdf");
    // The count is taken before the click, so that a save from an earlier round cannot satisfy the
    // wait below.
    const int saves = h.dialogs.saveCalls;
    screen->button()->click();
    ASSERT_TRUE(test::waitFor([&] { return !screen->isBusy() && h.dialogs.saveCalls > saves; }, 60000)) << c.file;
    EXPECT_EQ(h.dialogs.lastSuggestedName, name.left(name.indexOf('.')) + ".pdf");
    EXPECT_TRUE(test::textOf(test::readFile(out)).contains(QString::fromLatin1(c.expected))) << c.file;
    ASSERT_TRUE(test::waitFor([&] { return h.savedMessage().contains("Done. File saved."); }));
    h.clearOverlays();
  }
  // Markdown as Markdown, text as text: the same lines, the heading mark read only in the first.
  for (const char* name : {"notes.md", "notes.txt"}) {
    screen->dropFiles({h.writeInput(QString::fromLatin1(name), "# Title\n\nfirst point\n")});
    const QString out = h.saveTo("notes.pdf");
    // Both rounds save to notes.pdf. Removing it first keeps the second from reading the PDF left
    // by the first.
    QFile::remove(out);
    const int saves = h.dialogs.saveCalls;
    screen->button()->click();
    ASSERT_TRUE(test::waitFor([&] { return !screen->isBusy() && h.dialogs.saveCalls > saves; }, 60000));
    const QString text = test::textOf(test::readFile(out));
    EXPECT_TRUE(text.contains("first point")) << text.toStdString();
    // The mark must be gone for notes.md, where it made a heading, and still be there for
    // notes.txt.
    EXPECT_EQ(text.contains("#"), QByteArray(name).endsWith("txt")) << name << " " << text.toStdString();
    h.clearOverlays();
  }

  // A damaged document names itself in the message; nothing is saved.
  screen->dropFiles({h.writeInput("broken.docx", "not a zip at all")});
  const int before = h.dialogs.saveCalls;
  screen->button()->click();
  ASSERT_TRUE(test::waitFor([&] { return !screen->isBusy() && !h.snackText().isEmpty(); }));
  EXPECT_EQ(h.snackText(), QStringLiteral("Could not read \"broken.docx\". Check that it is a valid file."));
  EXPECT_EQ(h.dialogs.saveCalls, before);
}

// What one conversion left behind. An empty name means that no save was asked for.
struct WebRun {
  QString snack;
  QString saved;  // the text of the saved PDF, or empty
  QString name;
};

// Performs a full run on the web screen: types the address as key presses, starts with Return and
// waits until the screen is idle. It returns normally when the download fails, leaving name and
// saved empty, so the caller judges the outcome.
WebRun convert(ToolHarness& h, HtmlToPdfScreen* screen, const QString& url) {
  h.clearOverlays();
  screen->addressField()->clear();
  QTest::keyClicks(screen->addressField(), url);
  EXPECT_TRUE(screen->button()->isEnabled()) << url.toStdString();
  const QString out = h.saveTo(QStringLiteral("page.pdf"));
  // An older page.pdf must not be there to be mistaken for this run's result.
  QFile::remove(out);
  const int saves = h.dialogs.saveCalls;
  QTest::keyClick(screen->addressField(), Qt::Key_Return);
  EXPECT_TRUE(test::waitFor([&] { return !screen->isBusy(); }, 30000));
  WebRun run;
  run.snack = h.snackText();
  if (h.dialogs.saveCalls > saves) {
    run.name = h.dialogs.lastSuggestedName;
    run.saved = test::textOf(test::readFile(out));
  }
  return run;
}

TEST(HtmlToPdfScreen, PagesFromALoopbackServer) {
  const QString failed = QStringLiteral("The page could not be downloaded. Check the address and your connection.");
  PageServer server;
  QByteArray hostname = test::readFile(QStringLiteral("/etc/hostname")).trimmed();
  // Each string contains the empty string, so an empty host name would make the check that the PDF
  // lacks it fail.
  if (hostname.isEmpty()) hostname = "no-host-name-here";
  // Both images point at a local file, one by a relative path and one by a file URL. The saved
  // text must not contain that file's content.
  server.routes["/page"] = [](QTcpSocket* s) {
    PageServer::answer(s, 200, "text/html; charset=utf-8",
                       "<html><body><h1>Bakery news</h1><p>Fresh bread daily.</p>"
                       "<img src=\"../../../etc/hostname\"><img src=\"file:///etc/hostname\"></body></html>");
  };
  // Redirects to an absolute address on the same server. The port is known only at run time, so
  // the header is built when the request comes in.
  server.routes["/moved"] = [&server](QTcpSocket* s) {
    PageServer::answer(s, 302, "text/html", "moved", "Location: " + server.url("/page").toUtf8() + "\r\n");
  };
  server.routes["/latin"] = [](QTcpSocket* s) {
    PageServer::answer(s, 200, "text/html; charset=windows-1252", "<p>Hola Espa\xf1" "a</p>");
  };
  server.routes["/to-file"] = [](QTcpSocket* s) {
    PageServer::answer(s, 302, "text/html", "moved", "Location: file:///etc/hostname\r\n");
  };
  // Gives no Content-Length and keeps sending 64 KiB pieces, so the response has no end of its
  // own. Sixteen pieces make up the 1 << 20 bytes allowed below.
  server.routes["/endless"] = [](QTcpSocket* s) {
    s->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\n\r\n");
    // The socket owns the timer, so the writing stops when the socket is destroyed.
    auto* timer = new QTimer(s);
    QObject::connect(timer, &QTimer::timeout, s, [s] { s->write(QByteArray(64 * 1024, 'a')); });
    timer->start(1);
  };
  // Takes the request and never replies, which leaves it to the fetcher's time limits to end the
  // run.
  server.routes["/silent"] = [](QTcpSocket*) {};

  ToolHarness h;
  platform::WebFetchLimits limits;
  // Short limits let the failing pages finish well inside the 30 seconds that convert waits.
  limits.connectMs = 500;
  limits.responseMs = 500;
  limits.totalMs = 5000;
  limits.maxBytes = 1 << 20;
  platform::setWebPageFetcher(platform::makeNetworkFetcher(limits));
  auto* screen = h.openTool<HtmlToPdfScreen>(QStringLiteral("/html-to-pdf"));
  ASSERT_NE(screen, nullptr);
  EXPECT_FALSE(screen->button()->isEnabled());
  // A name without a dot is refused while typing, so the button stays off and no request is needed
  // to find out.
  QTest::keyClicks(screen->addressField(), "intranet");
  EXPECT_EQ(screen->error(), QStringLiteral("Type a valid address, like https://example.com"));
  EXPECT_FALSE(screen->button()->isEnabled());

  WebRun run = convert(h, screen, server.url("/page"));
  EXPECT_EQ(run.name, "127.0.0.1.pdf");
  EXPECT_TRUE(run.saved.contains("Bakery news Fresh bread daily.")) << run.saved.toStdString();
  EXPECT_FALSE(run.saved.contains(QString::fromUtf8(hostname)));
  // The request is put in lower case first, so the check does not depend on how the header name is
  // written.
  EXPECT_TRUE(server.lastRequest.toLower().contains("user-agent: mozilla/5.0 zarn"));
  EXPECT_TRUE(test::waitFor([&] { return h.savedMessage().contains("Done. File saved."); }));

  run = convert(h, screen, server.url("/moved"));
  EXPECT_TRUE(run.saved.contains("Bakery news")) << run.saved.toStdString();

  run = convert(h, screen, server.url("/latin"));
  EXPECT_TRUE(run.saved.contains(QString::fromUtf8("Hola España"))) << run.saved.toStdString();

  // An HTTP error, a redirect to a file, an endless body and a silent server must all end in the
  // same message and without a save.
  for (const char* path : {"/missing", "/to-file", "/endless", "/silent"}) {
    run = convert(h, screen, server.url(path));
    EXPECT_EQ(run.snack, failed) << path;
    EXPECT_TRUE(run.name.isEmpty()) << path;
  }
  // A failed run leaves the address in the field, so it can be corrected or tried again.
  EXPECT_EQ(screen->addressField()->text(), server.url("/silent"));
  // The fetcher is set through a free function, so it would otherwise remain in place after this
  // test.
  platform::setWebPageFetcher(nullptr);
}

// Pictures for looking at both screens: written only when ZARN_SHOT_DIR names a folder.
TEST(OfficeWebShots, DISABLED_Screens) {
  if (qEnvironmentVariableIsEmpty("ZARN_SHOT_DIR")) GTEST_SKIP() << "set ZARN_SHOT_DIR to write pictures";
  const QDir dir(qEnvironmentVariable("ZARN_SHOT_DIR"));
  QDir().mkpath(dir.path());
  ToolHarness h;
  h.resize(1100, 760);
  for (const bool dark : {false, true}) {
    for (const char* language : {"en", "es"}) {
      installTheme(appTheme(dark));
      setActiveLanguage(QString::fromLatin1(language));
      uiChanges()->notify();
      const QString tail = QStringLiteral("%1-%2").arg(dark ? "dark" : "light", language);
      auto* office = h.openTool<OfficeToPdfScreen>(QStringLiteral("/office-to-pdf"));
      ASSERT_NE(office, nullptr);
      // The condition is never true, so this just runs the event loop for 300 ms and lets the
      // screen settle before the grab.
      test::waitFor([] { return false; }, 300);
      h.window()->grab().save(dir.filePath("office-empty-" + tail + ".png"));
      office->dropFiles({h.writeInput("budget.xlsx", fixture("budget.xlsx"))});
      test::waitFor([] { return false; }, 200);
      h.window()->grab().save(dir.filePath("office-file-" + tail + ".png"));
      auto* web = h.openTool<HtmlToPdfScreen>(QStringLiteral("/html-to-pdf"));
      ASSERT_NE(web, nullptr);
      QTest::keyClicks(web->addressField(), "intranet");
      test::waitFor([] { return false; }, 300);
      h.window()->grab().save(dir.filePath("web-" + tail + ".png"));
    }
  }
  // Theme and language outlive the harness, so both go back to light and English.
  installTheme(appTheme(false));
  setActiveLanguage(QStringLiteral("en"));
  uiChanges()->notify();
}

}  // namespace
}  // namespace zarn
