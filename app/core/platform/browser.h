#pragma once
// Opening an address in the desktop's default browser, launched as a program of its own
// (xdg-open). Tests install FakeBrowser.
#include <QFuture>
#include <QUrl>

namespace zarn::platform {

class Browser {
public:
  virtual ~Browser() = default;
  // Completes with true once the desktop took the address, false when it could not.
  virtual QFuture<bool> openUrl(const QUrl& url) = 0;
};

// The browser in force: the one installed with setBrowser, else DesktopBrowser.
Browser& browser();
void setBrowser(Browser* browser);

class DesktopBrowser final : public Browser {
public:
  QFuture<bool> openUrl(const QUrl& url) override;
};

}  // namespace zarn::platform
