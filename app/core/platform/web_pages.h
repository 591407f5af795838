#pragma once
// Downloading one web page over HTTP or HTTPS. The app uses the network client below;
// tests may install another fetcher. Only http and https addresses are fetched, also
// after a redirect.
#include <QByteArray>
#include <QFuture>
#include <QString>
#include <QUrl>

#include <memory>
#include <stdexcept>

namespace zarn::platform {

// The page as the server answered it: its final address, status, content type and body.
struct FetchedPage {
  QUrl url;
  int status = 0;
  QString contentType;
  QByteArray body;
};

// No answer: a refused or failed connection, a time limit passed, a body over the cap or
// an address that is not http or https.
class WebFetchError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

struct WebFetchLimits {
  int connectMs = 15000;        // until the connection stands
  int responseMs = 30000;       // until the status and headers arrive
  int totalMs = 60000;          // the whole download
  qint64 maxBytes = 20 << 20;   // the body
  int maxRedirects = 5;
};

class WebPageFetcher {
public:
  virtual ~WebPageFetcher() = default;
  // Fails with WebFetchError; an error status is an answer, not a failure.
  virtual QFuture<FetchedPage> fetch(const QUrl& url) = 0;
};

// The fetcher on QNetworkAccessManager, sending "user-agent: Mozilla/5.0 Zarn". It lives
// on the thread that calls fetch (the GUI thread).
std::unique_ptr<WebPageFetcher> makeNetworkFetcher(WebFetchLimits limits = {});

// The fetcher in use (the network one unless a test installed another).
WebPageFetcher& webPageFetcher();
// Installs a fetcher (none restores the network one).
void setWebPageFetcher(std::unique_ptr<WebPageFetcher> fetcher);

bool isWebScheme(const QUrl& url);

}  // namespace zarn::platform
