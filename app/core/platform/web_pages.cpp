/*
 * Downloads web pages through Qt's network classes, within limits on time, size and redirects, and
 * keeps one replaceable fetcher for the program. fetch starts the request and returns a future;
 * the timers and the reply's signals then all lead to one finish lambda, which settles the promise
 * and ends the transfer. These callbacks need a running event loop on the thread that called
 * fetch.
 */
#include "core/platform/web_pages.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QPromise>
#include <QTimer>

namespace zarn::platform {
namespace {

class NetworkFetcher : public WebPageFetcher {
public:
  explicit NetworkFetcher(WebFetchLimits limits) : limits_(limits) {}

  QFuture<FetchedPage> fetch(const QUrl& url) override {
    auto promise = std::make_shared<QPromise<FetchedPage>>();
    promise->start();
    QFuture<FetchedPage> future = promise->future();
    if (!isWebScheme(url)) {
      promise->setException(std::make_exception_ptr(WebFetchError("not a web address")));
      promise->finish();
      return future;
    }
    // One client per download, closed when it ends on every path.
    auto* manager = new QNetworkAccessManager;
    // Zero switches off Qt's own transfer timeout and leaves the timing to the two timers below.
    manager->setTransferTimeout(0);
    QNetworkRequest request(url);
    request.setRawHeader("user-agent", "Mozilla/5.0 Zarn");
    // With this policy Qt holds each redirect until redirectAllowed is emitted, which gives the
    // handler below the chance to check the scheme first.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(limits_.maxRedirects);
    QNetworkReply* reply = manager->get(request);
    auto done = std::make_shared<bool>(false);
    auto finish = [promise, done, manager, reply](std::exception_ptr error, FetchedPage page) {
      // Several signals can report an end to the same download; the first outcome stands.
      if (*done) return;
      *done = true;
      if (error) promise->setException(error);
      else promise->addResult(std::move(page));
      promise->finish();
      // Disconnecting comes first because abort() emits finished, which would run the handler
      // below again.
      reply->disconnect();
      reply->abort();
      // The reply and the timers are children of the manager and go with it. Deletion is deferred
      // because finish may be running inside a signal from one of them.
      manager->deleteLater();
    };
    auto fail = [finish](const char* why) { finish(std::make_exception_ptr(WebFetchError(why)), {}); };

    auto* headerTimer = new QTimer(manager);
    headerTimer->setSingleShot(true);
    QObject::connect(headerTimer, &QTimer::timeout, manager, [fail] { fail("no response in time"); });
    // One timer covers connecting and answering together, so time saved on the connection is left
    // for the response.
    headerTimer->start(limits_.connectMs + limits_.responseMs);
    QTimer::singleShot(limits_.totalMs, manager, [fail] { fail("download took too long"); });

    QObject::connect(reply, &QNetworkReply::redirected, manager, [reply, fail](const QUrl& to) {
      if (isWebScheme(to)) emit reply->redirectAllowed();
      else fail("redirect to another scheme");
    });
    QObject::connect(reply, &QNetworkReply::metaDataChanged, manager, [reply, headerTimer] {
      if (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid()) headerTimer->stop();
    });
    // A body of exactly this many bytes is accepted; one byte more fails the download.
    const qint64 cap = limits_.maxBytes;
    QObject::connect(reply, &QNetworkReply::downloadProgress, manager, [fail, cap](qint64 received, qint64) {
      if (received > cap) fail("page too large");
    });
    QObject::connect(reply, &QNetworkReply::finished, manager, [reply, finish, fail, cap] {
      const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
      if (!status.isValid()) {
        fail("no answer");
        return;
      }
      // Qt reports an error for statuses from 400 up, but those are still answers: a 404 is
      // returned as a page with status 404. Below 400 an error means that the transfer itself
      // failed.
      if (status.toInt() < 400 && reply->error() != QNetworkReply::NoError) {
        fail("broken answer");  // too many redirects, a cut body
        return;
      }
      FetchedPage page;
      // The address after any redirects, which may differ from the one requested.
      page.url = reply->url();
      page.status = status.toInt();
      page.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toString();
      page.body = reply->readAll();
      if (page.body.size() > cap) {
        fail("page too large");
        return;
      }
      finish(nullptr, std::move(page));
    });
    return future;
  }

private:
  WebFetchLimits limits_;
};

std::unique_ptr<WebPageFetcher>& installed() {
  static std::unique_ptr<WebPageFetcher> fetcher;
  return fetcher;
}

}  // namespace

bool isWebScheme(const QUrl& url) {
  const QString scheme = url.scheme().toLower();
  return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

std::unique_ptr<WebPageFetcher> makeNetworkFetcher(WebFetchLimits limits) {
  return std::make_unique<NetworkFetcher>(limits);
}

WebPageFetcher& webPageFetcher() {
  // Built on first use, and again after null has been installed.
  if (!installed()) installed() = makeNetworkFetcher();
  return *installed();
}

// Destroys the fetcher installed before, so a reference from webPageFetcher() must not be kept
// across this call.
void setWebPageFetcher(std::unique_ptr<WebPageFetcher> fetcher) { installed() = std::move(fetcher); }

}  // namespace zarn::platform
