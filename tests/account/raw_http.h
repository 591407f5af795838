#pragma once
// A plain HTTP/1.1 exchange on its own thread (the server under test runs on the test's
// event loop, so the client must not block it).
#include <QByteArray>
#include <QFuture>
#include <QHostAddress>
#include <QTcpSocket>
#include <QtConcurrent/QtConcurrent>

namespace zarn::test {

struct RawAnswer {
  bool connected = false;
  int status = 0;        // 0 when no status line came back
  QByteArray headers;
  QByteArray body;
};

// Sends `request` as it stands and reads until the server closes.
inline QFuture<RawAnswer> rawExchange(const QHostAddress& host, quint16 port, QByteArray request) {
  return QtConcurrent::run([host, port, request] {
    RawAnswer a;
    QTcpSocket s;
    s.connectToHost(host, port);
    if (!s.waitForConnected(3000)) return a;
    a.connected = true;
    s.write(request);
    s.waitForBytesWritten(3000);
    QByteArray in;
    while (s.state() == QAbstractSocket::ConnectedState && s.waitForReadyRead(3000)) in += s.readAll();
    in += s.readAll();
    const qsizetype end = in.indexOf("\r\n\r\n");
    const QList<QByteArray> first = in.left(in.indexOf("\r\n")).split(' ');
    if (first.size() >= 2 && first[0].startsWith("HTTP/")) a.status = first[1].toInt();
    a.headers = end < 0 ? in : in.left(end);
    a.body = end < 0 ? QByteArray() : in.mid(end + 4);
    return a;
  });
}

inline QByteArray getRequest(const QByteArray& target) {
  return "GET " + target + " HTTP/1.1\r\nHost: localhost\r\nConnection: close\r\n\r\n";
}

inline QByteArray postRequest(const QByteArray& target, const QByteArray& body) {
  return "POST " + target + " HTTP/1.1\r\nHost: localhost\r\nContent-Type: application/json\r\n"
         "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

}  // namespace zarn::test
