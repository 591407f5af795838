#pragma once
// A browser that records the addresses it was asked to open and hands each to a handler
// (tests use it to play the page's part). Installs itself while it lives.
#include "core/platform/browser.h"

#include <QList>

#include <functional>

namespace zarn::platform {

class FakeBrowser final : public Browser {
public:
  FakeBrowser() { setBrowser(this); }
  ~FakeBrowser() override { setBrowser(nullptr); }
  FakeBrowser(const FakeBrowser&) = delete;
  FakeBrowser& operator=(const FakeBrowser&) = delete;

  QFuture<bool> openUrl(const QUrl& url) override {
    opened.append(url);
    if (fail) return QtFuture::makeReadyFuture(false);
    if (onOpen) onOpen(url);
    return QtFuture::makeReadyFuture(true);
  }

  QList<QUrl> opened;
  bool fail = false;
  std::function<void(const QUrl&)> onOpen;
};

}  // namespace zarn::platform
