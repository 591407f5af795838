#pragma once
// The account's HTTP client behind a small interface: one request, its whole answer.
#include <QByteArray>
#include <QFuture>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

namespace zarn {

struct AccountHttpRequest {
  QByteArray method;                              // "GET", "POST", "PATCH", "DELETE"
  QUrl url;
  QList<QPair<QByteArray, QByteArray>> headers;   // content type included
  QByteArray body;
};

struct AccountHttpAnswer {
  int status = 0;
  QByteArray body;
};

class AccountHttp {
public:
  virtual ~AccountHttp() = default;
  // Sends the request. Completes with the answer of any status; fails with
  // AccountException "network" on a socket, TLS or time-limit failure.
  virtual QFuture<AccountHttpAnswer> send(const AccountHttpRequest& request) = 0;
};

// The client over QNetworkAccessManager. A request fails as "network" when no data moves
// for stallMs (covering the connection time limit) or when it is not answered in whole
// within deadlineMs.
class NetworkAccountHttp final : public AccountHttp {
public:
  explicit NetworkAccountHttp(int stallMs = 15000, int deadlineMs = 30000);
  ~NetworkAccountHttp() override;
  QFuture<AccountHttpAnswer> send(const AccountHttpRequest& request) override;

private:
  int stallMs_;
  int deadlineMs_;
};

}  // namespace zarn
