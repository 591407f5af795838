#include "core/platform/browser.h"

#include <QObject>
#include <QProcess>
#include <QPromise>
#include <QStandardPaths>
#include <QTimer>

#include <memory>

namespace zarn::platform {

namespace {

Browser*& installed() {
  static Browser* browser = nullptr;
  return browser;
}

}  // namespace

Browser& browser() {
  static DesktopBrowser desktop;
  return installed() ? *installed() : desktop;
}

void setBrowser(Browser* browser) { installed() = browser; }

QFuture<bool> DesktopBrowser::openUrl(const QUrl& url) {
  auto promise = std::make_shared<QPromise<bool>>();
  promise->start();
  QFuture<bool> result = promise->future();
  auto settle = [promise, settled = std::make_shared<bool>(false)](bool ok) {
    if (*settled) return;
    *settled = true;
    promise->addResult(ok);
    promise->finish();
  };
  const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
  if (program.isEmpty() || !url.isValid()) {
    settle(false);
    return result;
  }
  // xdg-open hands the address to the browser and ends; a browser that it runs in its
  // place keeps it waiting, so after a few seconds without a failure it counts as opened.
  auto* process = new QProcess;
  QObject::connect(process, &QProcess::finished, process,
                   [process, settle](int code, QProcess::ExitStatus status) {
                     process->deleteLater();
                     settle(status == QProcess::NormalExit && code == 0);
                   });
  QObject::connect(process, &QProcess::errorOccurred, process,
                   [process, settle](QProcess::ProcessError error) {
                     if (error == QProcess::FailedToStart) {
                       process->deleteLater();
                       settle(false);
                     }
                   });
  QTimer::singleShot(4000, process, [settle] { settle(true); });
  process->start(program, {url.toString(QUrl::FullyEncoded)});
  return result;
}

}  // namespace zarn::platform
