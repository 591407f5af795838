/*
 * Runs one sign-in through the default browser. runBrowserSignIn makes a promise and a Bridge,
 * which listens on a loopback port, opens the browser on /login and serves the page that
 * browserSignInPage builds. The page's script posts tokens or an error to /done, and that passes
 * from read through handle to finish, which settles the promise. A timeout or a browser that does
 * not open settles it too, and ended_ lets the first of these win. The Bridge then stops
 * listening, lets its last answer out and deletes itself.
 */
#include "features/account/domain/browser_sign_in.h"

#include "core/platform/browser.h"
#include "features/account/domain/account_models.h"

#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QPromise>
#include <QRandomGenerator>
#include <QStringDecoder>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

#include <memory>

namespace zarn {

namespace {

// Wraps the text in a one-element array, since a QJsonDocument holds an array or an object but no
// bare string, then cuts the two brackets off: ["ab"] becomes "ab" with its quotes kept.
QString jsonString(const QString& s) {
  const QByteArray a = QJsonDocument(QJsonArray{s}).toJson(QJsonDocument::Compact);
  return QString::fromUtf8(a.mid(1, a.size() - 2));
}

// JSON text that may stand inside a <script> element.
QString scriptSafe(QString json) {
  // The HTML parser ends a script at its closing tag even inside a string literal. In JSON these
  // three characters can occur only within strings, where the escape means the same character, so
  // the value is unchanged.
  return json.replace(QLatin1Char('<'), QStringLiteral("\\u003c"))
      .replace(QLatin1Char('>'), QStringLiteral("\\u003e"))
      .replace(QLatin1Char('&'), QStringLiteral("\\u0026"));
}

QByteArray reason(int status) {
  switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 411: return "Length Required";
    case 413: return "Payload Too Large";
    default: return "Error";
  }
}

// One sign-in's server. It lives until the sign-in has ended and its last answer is out.
class Bridge : public QObject {
public:
  Bridge(BrowserSignInOptions options, std::shared_ptr<QPromise<QJsonObject>> promise)
      : options_(std::move(options)), promise_(std::move(promise)),
        state_(makeBrowserSignInState()) {}

  ~Bridge() override { cutAll(); }

  void start() {
    // Listening comes first because the address below needs port_. An error object without tokens
    // makes finish fail the promise with "generic".
    if (!listen()) return finish(QJsonObject{{"error", "the loopback server did not start"}});
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, [this] { finish(QJsonObject{{"error", "timeout"}}); });
    timer_.start(options_.timeoutMs);

    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(QStringLiteral("localhost"));
    url.setPort(port_);
    url.setPath(QStringLiteral("/login"));
    QUrlQuery q;
    // The state is base64url text, whose letters, digits, '-' and '_' are left as they are by
    // percent-encoding, so the page and the server see the same characters.
    q.addQueryItem(QStringLiteral("state"), QString::fromLatin1(QUrl::toPercentEncoding(state_)));
    url.setQuery(q.query(QUrl::FullyEncoded), QUrl::StrictMode);
    // The browser's result can arrive after the sign-in has ended and the bridge has deleted
    // itself, hence the guarded pointer.
    QPointer<Bridge> self(this);
    platform::browser().openUrl(url).then(this, [self](QFuture<bool> f) {
      if (!self) return;
      // Stays false when the future holds an exception, so that counts as a browser that did not
      // open.
      bool opened = false;
      try {
        opened = f.result();
      } catch (...) {
      }
      if (!opened) self->fail(QStringLiteral("generic"));
    });
  }

private:
  bool listen() {
    // Both loopback families on one port: "localhost" may resolve to either.
    for (int attempt = 0; attempt < 8; ++attempt) {
      // Port 0 lets the system choose a port for IPv4, and IPv6 then asks for the same one. If
      // that is taken, both servers are destroyed at the end of the round and the next round
      // starts with a newly chosen port.
      auto v4 = std::make_unique<QTcpServer>(this);
      if (!v4->listen(QHostAddress::LocalHost, 0)) return false;
      auto v6 = std::make_unique<QTcpServer>(this);
      if (v6->listen(QHostAddress::LocalHostIPv6, v4->serverPort())) {
        port_ = v4->serverPort();
        // From here the servers belong to the bridge as their QObject parent; the unique_ptr only
        // covers the rounds that are given up.
        servers_ = {v4.release(), v6.release()};
        break;
      }
      const bool noIpv6 = v6->serverError() != QAbstractSocket::AddressInUseError;
      // Only a port already in use is worth another round. After the eighth clash IPv4 alone is
      // used instead of failing the sign-in.
      if (noIpv6 || attempt == 7) {
        // A system without IPv6 loopback: "localhost" is 127.0.0.1 there.
        port_ = v4->serverPort();
        servers_ = {v4.release()};
        break;
      }
    }
    for (QTcpServer* s : servers_) {
      s->setMaxPendingConnections(16);
      // One signal may stand for several waiting connections, so the queue is emptied each time.
      connect(s, &QTcpServer::newConnection, this, [this, s] {
        while (QTcpSocket* socket = s->nextPendingConnection()) accept(socket);
      });
    }
    return !servers_.isEmpty();
  }

  void accept(QTcpSocket* socket) {
    // A socket is born as a child of its server; as a child of the bridge it shares the bridge's
    // lifetime, and sockets_ tells end() and maybeEnd() which connections are still open.
    socket->setParent(this);
    sockets_.append(socket);
    // A request can arrive in pieces. Each connection has its own buffer, held by the readyRead
    // handler for as long as that connection exists.
    auto buffer = std::make_shared<QByteArray>();
    connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] { read(socket, *buffer); });
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
      sockets_.removeAll(socket);
      socket->deleteLater();
      maybeEnd();
    });
  }

  // Runs on each arrival of data and parses the buffer from its start again, until the head and
  // the announced body are complete or the request is refused.
  void read(QTcpSocket* socket, QByteArray& buffer) {
    // One connection gets one answer. Later bytes are drained and dropped so that they cannot
    // start a second one.
    if (socket->property("answered").toBool()) {
      socket->readAll();
      return;
    }
    // Takes at most one byte more than the limit in total (65537), which is enough to see that a
    // request is too large without storing the rest.
    buffer.append(socket->read(kBrowserSignInBodyLimit + 1 - buffer.size()));
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    if (end < 0) {
      if (buffer.size() > kBrowserSignInBodyLimit) answer(socket, 413);
      return;
    }
    const QList<QByteArray> lines = buffer.left(end).split('\n');
    // A request line has exactly three parts, such as "GET /login?state=x HTTP/1.1". Trimming
    // removes the carriage return left by splitting at the line feed.
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    if (first.size() != 3) return answer(socket, 400);
    // Without a Content-Length header the body counts as empty, as is usual for a GET.
    qsizetype length = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
      const QByteArray line = lines[i].trimmed();
      const qsizetype colon = line.indexOf(':');
      if (colon <= 0) continue;
      const QByteArray name = line.left(colon).trimmed().toLower();
      const QByteArray value = line.mid(colon + 1).trimmed();
      if (name == "content-length") {
        bool ok = false;
        length = value.toLongLong(&ok);
        if (!ok || length < 0) return answer(socket, 400);
      } else if (name == "transfer-encoding") {
        // The end of the body is found by Content-Length alone, so a request sent with a transfer
        // encoding is refused.
        return answer(socket, 411);
      }
    }
    if (end + 4 + length > kBrowserSignInBodyLimit) return answer(socket, 413);
    // The body is not all there yet; the next readyRead tries again. With the blank line found at
    // 100 and a length of 50, 154 bytes are needed.
    if (buffer.size() < end + 4 + length) return;
    handle(socket, first[0], first[1], buffer.mid(end + 4, length));
  }

  void handle(QTcpSocket* socket, const QByteArray& method, const QByteArray& target,
              const QByteArray& body) {
    // The request target holds only path and query, so a scheme and host are put before it to let
    // QUrl take it apart.
    const QUrl url = QUrl::fromEncoded("http://localhost" + target);
    const QString path = url.path();
    const QUrlQuery query(url);
    // The state is tested before method and path, so a request without it gets the same 404 as an
    // unknown page.
    if (!url.isValid() || query.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded) != state_)
      return answer(socket, 404);
    if (method == "GET" && path == QLatin1String("/login")) {
      return answer(socket, 200, "text/html; charset=utf-8",
                    browserSignInPage(options_.provider, state_, options_.language, options_.project)
                        .toUtf8());
    }
    if (method == "POST" && path == QLatin1String("/done")) {
      // Decoding is done as a separate step because a decoding error must end in 400 before the
      // JSON is looked at.
      QStringDecoder decoder(QStringDecoder::Utf8);
      const QString text = decoder(body);
      if (decoder.hasError()) return answer(socket, 400);
      QJsonParseError error{};
      const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
      if (error.error != QJsonParseError::NoError || !doc.isObject()) return answer(socket, 400);
      const QJsonObject o = doc.object();
      // The answer must come before finish: it marks the socket as answered, and end() aborts
      // those that are not. In the other order the page would lose its "ok" and show the failure
      // text.
      answer(socket, 200, "text/plain; charset=utf-8", "ok");
      // The state inside the body has to match as well as the one in the query before the sign-in
      // can end.
      if (o.value("state").toString() == state_ && !ended_) finish(o);
      return;
    }
    answer(socket, 404);
  }

  void answer(QTcpSocket* socket, int status, const QByteArray& type = {}, const QByteArray& body = {}) {
    // Read by read(), which then drops further input, and by end(), which then spares the
    // connection.
    socket->setProperty("answered", true);
    QByteArray out = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason(status) + "\r\n";
    if (!type.isEmpty()) out += "Content-Type: " + type + "\r\n";
    out += "Content-Length: " + QByteArray::number(body.size()) +
           "\r\nCache-Control: no-store\r\nConnection: close\r\n\r\n" + body;
    socket->write(out);
    if (status == 413) {
      // The client may still be sending: its rest is read and dropped for a moment, so
      // that closing with unread data does not reset the connection before the answer.
      QTimer::singleShot(1000, socket, [socket] { socket->disconnectFromHost(); });
      return;
    }
    // Closes only after the bytes just written have been sent, unlike abort(), which drops them.
    socket->disconnectFromHost();
  }

  // Like finish(), but with an error code given directly instead of one drawn from the page's
  // answer. Does nothing once the sign-in has ended, since a promise can be settled only once.
  void fail(const QString& code) {
    if (ended_) return;
    ended_ = true;
    stop();
    promise_->setException(std::make_exception_ptr(AccountException(code)));
    promise_->finish();
    end();
  }

  void finish(const QJsonObject& o) {
    if (ended_) return;
    ended_ = true;
    stop();
    // Success needs both tokens as strings and an idToken that is not empty; anything else is
    // treated as an error answer.
    if (o.value("idToken").isString() && o.value("refreshToken").isString() &&
        !o.value("idToken").toString().isEmpty()) {
      promise_->addResult(o);
      promise_->finish();
    } else {
      // A missing error gives an empty text and so "generic", as does "timeout". Firebase's
      // "auth/popup-closed-by-user" contains "closed" and becomes "cancelled".
      const QString error = o.value("error").toVariant().toString();
      promise_->setException(std::make_exception_ptr(
          AccountException(error.contains(QLatin1String("closed")) ? QStringLiteral("cancelled")
                                                                   : QStringLiteral("generic"))));
      promise_->finish();
    }
    end();
  }

  // No new connection is taken once the sign-in has ended.
  void stop() {
    timer_.stop();
    for (QTcpServer* s : servers_) s->close();
  }

  // The answer being written goes out; every other open connection is cut, and the
  // object goes once the last one has closed (at most a second later).
  void end() {
    // Goes over a copy because abort() emits disconnected at once, and that handler removes the
    // socket from sockets_.
    for (QTcpSocket* s : QList<QTcpSocket*>(sockets_))
      if (!s->property("answered").toBool()) s->abort();
    // Covers a client that never closes its side. If the bridge has gone earlier, the timer goes
    // with it, as the bridge is its context.
    QTimer::singleShot(1000, this, [this] {
      cutAll();
      deleteLater();
    });
    maybeEnd();
  }

  void maybeEnd() {
    if (ended_ && sockets_.isEmpty() && !deleting_) {
      // Deletion is deferred because this can run inside a socket's signal handler or inside
      // start(), where the bridge is still in use.
      deleting_ = true;
      deleteLater();
    }
  }

  void cutAll() {
    for (QTcpSocket* s : QList<QTcpSocket*>(sockets_)) s->abort();
    sockets_.clear();
  }

  BrowserSignInOptions options_;
  std::shared_ptr<QPromise<QJsonObject>> promise_;
  // Made anew for each bridge and never changed, so a page from an earlier sign-in does not match.
  QString state_;
  quint16 port_ = 0;
  QList<QTcpServer*> servers_;
  QList<QTcpSocket*> sockets_;
  QTimer timer_;
  // Set once by the first of finish() and fail(); from then on both return without effect.
  bool ended_ = false;
  bool deleting_ = false;
};

}  // namespace

// The caller's thread must run an event loop for the sockets and timers. The bridge has no owner
// and deletes itself. The future is taken before start(), which may already settle the promise
// when listening fails.
QFuture<QJsonObject> runBrowserSignIn(const BrowserSignInOptions& options) {
  auto promise = std::make_shared<QPromise<QJsonObject>>();
  promise->start();
  QFuture<QJsonObject> result = promise->future();
  auto* bridge = new Bridge(options, promise);
  bridge->start();
  return result;
}

// Compares the first two letters without regard to case: "en_US" and "EN-gb" give "en", while "fr"
// and an empty code give "es".
QString browserSignInLanguage(const QString& systemLanguage) {
  return systemLanguage.left(2).toLower() == QLatin1String("en") ? QStringLiteral("en")
                                                                 : QStringLiteral("es");
}

QString makeBrowserSignInState() {
  QByteArray bytes(18, Qt::Uninitialized);
  // Draws from the operating system's generator; bounded(256) yields 0 to 255, so each byte can
  // take any value.
  for (char& b : bytes) b = char(QRandomGenerator::system()->bounded(256));
  return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QString browserSignInPage(const QString& provider, const QString& state, const QString& language,
                          const QJsonObject& project) {
  const bool es = language == QLatin1String("es");
  const QString heading = es ? QStringLiteral("Inicia sesión en Zarn") : QStringLiteral("Sign in to Zarn");
  const QString button = es ? QStringLiteral("Continuar con Google") : QStringLiteral("Continue with Google");
  const QString okText = es ? QStringLiteral("Listo. Ya puedes volver a la app y cerrar esta pestaña.")
                            : QStringLiteral("Done. You can go back to the app and close this tab.");
  const QString failText = es ? QStringLiteral("No se pudo iniciar sesión. Vuelve a la app e inténtalo de nuevo.")
                              : QStringLiteral("Sign-in failed. Go back to the app and try again.");
  // The provider name only selects one of three fixed expressions and is not itself written into
  // the script. An unknown name falls back to Google.
  QString providerJs;
  if (provider == QLatin1String("apple"))
    providerJs = QStringLiteral("new firebase.auth.OAuthProvider('apple.com')");
  else if (provider == QLatin1String("microsoft"))
    providerJs = QStringLiteral("new firebase.auth.OAuthProvider('microsoft.com')");
  else
    providerJs = QStringLiteral("new firebase.auth.GoogleAuthProvider()");
  const QString config = scriptSafe(QString::fromUtf8(QJsonDocument(project).toJson(QJsonDocument::Compact)));
  const QString stateJs = scriptSafe(jsonString(state));
  const QString okJs = scriptSafe(jsonString(okText));
  const QString failJs = scriptSafe(jsonString(failText));
  const QString sdk = QStringLiteral("https://www.gstatic.com/firebasejs/10.12.2/");

  QString page;
  page += QStringLiteral("<!DOCTYPE html>\n<html lang=\"") + (es ? "es" : "en") + QStringLiteral("\">\n<head>\n");
  page += QStringLiteral("<meta charset=\"utf-8\">\n<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n");
  page += QStringLiteral("<title>Zarn</title>\n<style>\n"
                         "body{margin:0;min-height:100vh;display:flex;align-items:center;justify-content:center;"
                         "background:#f4f4f6;font-family:system-ui,sans-serif;color:#171719}\n"
                         ".card{background:#fff;border-radius:20px;padding:36px 40px;box-shadow:0 8px 30px rgba(0,0,0,.08);"
                         "text-align:center;max-width:360px}\n"
                         "h1{font-size:22px;margin:0 0 24px}\n"
                         "button{font:inherit;font-size:16px;padding:12px 22px;border-radius:12px;border:1px solid #d8d8de;"
                         "background:#fff;cursor:pointer}\nbutton:hover{background:#f4f4f6}\n"
                         "#msg{margin-top:18px;min-height:1.4em;color:#55555f}\n</style>\n");
  // The compat builds define the global firebase object used by the script below. The app part has
  // to load before the auth part, which attaches itself to it.
  page += QStringLiteral("<script src=\"") + sdk + QStringLiteral("firebase-app-compat.js\"></script>\n");
  page += QStringLiteral("<script src=\"") + sdk + QStringLiteral("firebase-auth-compat.js\"></script>\n");
  page += QStringLiteral("</head>\n<body>\n<div class=\"card\">\n<h1>") + heading.toHtmlEscaped() +
          QStringLiteral("</h1>\n<button id=\"go\" type=\"button\">") + button.toHtmlEscaped() +
          QStringLiteral("</button>\n<p id=\"msg\"></p>\n</div>\n<script>\n");
  page += QStringLiteral("const state = ") + stateJs + QStringLiteral(";\n");
  page += QStringLiteral("firebase.initializeApp(") + config + QStringLiteral(");\n");
  // send() puts the state in the query and in the body, since handle() checks both. The popup is
  // opened from a click because browsers block popups that no user action started.
  page += QStringLiteral(
      "function send(o){o.state=state;return fetch('/done?state='+encodeURIComponent(state),"
      "{method:'POST',headers:{'Content-Type':'application/json'},body:JSON.stringify(o)});}\n"
      "document.getElementById('go').addEventListener('click',async()=>{\n"
      "  const msg=document.getElementById('msg');\n"
      "  try{\n"
      "    const r=await firebase.auth().signInWithPopup(");
  page += providerJs;
  page += QStringLiteral(
      ");\n"
      "    const idToken=await r.user.getIdToken();\n"
      "    await send({idToken:idToken,refreshToken:r.user.refreshToken});\n"
      "    document.getElementById('go').style.display='none';\n"
      "    msg.textContent=");
  page += okJs;
  // A failure at any step lands here and its code is posted to end the sign-in. If that post fails
  // as well, the error is swallowed so that the message still appears.
  page += QStringLiteral(
      ";\n"
      "  }catch(e){\n"
      "    try{await send({error:String((e&&e.code)||e)});}catch(_){}\n"
      "    msg.textContent=");
  page += failJs;
  page += QStringLiteral(";\n  }\n});\n</script>\n</body>\n</html>\n");
  return page;
}

}  // namespace zarn
