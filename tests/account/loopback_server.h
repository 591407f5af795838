/*
 * Listens on a port the system picks and turns the bytes of each connection into a parsed request,
 * which is added to seen and then passed to handler for the reply. All of this happens in socket
 * signals on the thread that made the server, so nothing is answered unless the test keeps the
 * event loop running, for instance through until or finishes. Set handler before the first request
 * arrives; with none set, the reply is a 404 with an empty JSON object.
 */
#pragma once
// A small HTTP server on 127.0.0.1 that answers the account's REST calls from a handler
// and records every request it saw.
#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFuture>
#include <QHostAddress>
#include <QList>
#include <QMap>
#include <QTcpServer>
#include <QTcpSocket>

#include <functional>

namespace zarn::test {

struct SeenRequest {
  QByteArray method;
  QByteArray target;                       // path and query as sent
  QMap<QByteArray, QByteArray> headers;    // names in lower case
  QByteArray body;
};

struct CannedAnswer {
  int status = 200;
  QByteArray body;
  QByteArray contentType = "application/json";
  bool silent = false;                     // accept and never answer
};

class LoopbackServer {
public:
  using Handler = std::function<CannedAnswer(const SeenRequest&)>;

  LoopbackServer() {
    server_.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server_, &QTcpServer::newConnection, [this] {
      while (QTcpSocket* s = server_.nextPendingConnection()) {
        auto* buffer = new QByteArray;
        // The reader below holds the same raw pointer, so the buffer must live exactly as long as
        // its socket.
        QObject::connect(s, &QObject::destroyed, [buffer] { delete buffer; });
        QObject::connect(s, &QTcpSocket::readyRead, s, [this, s, buffer] {
          buffer->append(s->readAll());
          const int end = buffer->indexOf("\r\n\r\n");
          if (end < 0) return;
          SeenRequest r;
          const QList<QByteArray> lines = buffer->left(end).split('\n');
          const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
          r.method = first.value(0);
          r.target = first.value(1);
          for (int i = 1; i < lines.size(); ++i) {
            const int colon = lines[i].indexOf(':');
            if (colon > 0)
              r.headers.insert(lines[i].left(colon).trimmed().toLower(),
                               lines[i].mid(colon + 1).trimmed());
          }
          const int length = r.headers.value("content-length", "0").toInt();
          // A request may arrive in several pieces, so return and wait for more until the whole
          // body is there. With the blank line at 50 and a length of 10, that takes 64 bytes.
          if (buffer->size() < end + 4 + length) return;
          r.body = buffer->mid(end + 4, length);
          buffer->clear();
          // Recorded before the handler runs, so silent and 404 answers show up in seen too.
          seen.append(r);
          const CannedAnswer a = handler ? handler(r) : CannedAnswer{404, "{}"};
          if (a.silent) return;
          QByteArray out = "HTTP/1.1 " + QByteArray::number(a.status) + " X\r\nContent-Type: " +
                           a.contentType + "\r\nContent-Length: " +
                           QByteArray::number(a.body.size()) + "\r\nConnection: close\r\n\r\n" +
                           a.body;
          s->write(out);
          // Closes only after the pending bytes of the reply are written.
          s->disconnectFromHost();
        });
        QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
      }
    });
  }

  QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort()); }

  // The requests whose target starts with prefix.
  QList<SeenRequest> seenAt(const QByteArray& prefix) const {
    QList<SeenRequest> out;
    for (const SeenRequest& r : seen)
      if (r.target.startsWith(prefix)) out.append(r);
    return out;
  }

  Handler handler;
  QList<SeenRequest> seen;

private:
  QTcpServer server_;
};

// Runs the event loop until done() holds, at most ms milliseconds; gives done().
inline bool until(const std::function<bool()>& done, int ms = 10000) {
  QDeadlineTimer deadline(ms);
  while (!done() && !deadline.hasExpired())
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  // Asks once more, so a condition met in the last pass counts even if the time is up.
  return done();
}

// Waits until the future is done.
template <class T>
bool finishes(const QFuture<T>& f, int ms = 10000) {
  return until([&] { return f.isFinished(); }, ms);
}

}  // namespace zarn::test
