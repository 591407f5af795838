/*
 * Carries out one account request and hands back a future that ends with the status and body, or
 * with the "network" failure. Each call builds its own manager, buffer, reply and deadline timer,
 * and one finished handler settles the promise. The calling thread needs a running event loop,
 * since the timer and the reply's signals depend on it.
 */
#include "features/account/domain/account_http.h"

#include "features/account/domain/account_models.h"

#include <QBuffer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPromise>
#include <QTimer>

#include <memory>

namespace zarn {

NetworkAccountHttp::NetworkAccountHttp(int stallMs, int deadlineMs)
    : stallMs_(stallMs), deadlineMs_(deadlineMs) {}

NetworkAccountHttp::~NetworkAccountHttp() = default;

QFuture<AccountHttpAnswer> NetworkAccountHttp::send(const AccountHttpRequest& request) {
  auto promise = std::make_shared<QPromise<AccountHttpAnswer>>();
  promise->start();
  QFuture<AccountHttpAnswer> future = promise->future();

  // A fresh manager per call, deleted with its reply on every path.
  auto* manager = new QNetworkAccessManager();
  // A 3xx answer is returned with its own status instead of being followed.
  manager->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
  QNetworkRequest req(request.url);
  req.setTransferTimeout(stallMs_);
  for (const auto& h : request.headers) req.setRawHeader(h.first, h.second);
  auto* buffer = new QBuffer(manager);
  buffer->setData(request.body);
  buffer->open(QIODevice::ReadOnly);
  QNetworkReply* reply = manager->sendCustomRequest(
      req, request.method, request.body.isEmpty() && request.method == "GET" ? nullptr : buffer);

  auto* deadline = new QTimer(manager);
  deadline->setSingleShot(true);
  // Aborting makes the reply emit finished, so a missed deadline ends in the same handler below.
  QObject::connect(deadline, &QTimer::timeout, reply, [reply] { reply->abort(); });
  deadline->start(deadlineMs_);

  QObject::connect(reply, &QNetworkReply::finished, manager, [promise, reply, manager] {
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const int error = reply->error();
    // Qt's codes 1 to 99 are network-layer errors, so a transfer cut after a 200 still fails,
    // while a 404 (code 203) counts as an answer.
    if (!status.isValid() || (error > 0 && error < 100)) {
      // No HTTP answer: a socket, TLS, time-limit or abort failure.
      promise->setException(std::make_exception_ptr(AccountException(QStringLiteral("network"))));
    } else {
      promise->addResult(AccountHttpAnswer{status.toInt(), reply->readAll()});
    }
    promise->finish();
    manager->deleteLater();
  });
  return future;
}

}  // namespace zarn
