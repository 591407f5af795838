/*
 * Puts itself in place through setSharing when constructed and empties that slot when destroyed,
 * so code that asks sharing() reaches it in between without being changed.
 */
#pragma once
// Sharing that records what it was offered. Installs itself while it lives.
#include "core/platform/sharing.h"

#include <QFuture>
#include <QList>

#include <stdexcept>

namespace zarn::platform {

class FakeSharing final : public Sharing {
public:
  struct Offer {
    QString path;
    QString mimeType;
    QString title;
    QRect anchor;
  };

  FakeSharing() { setSharing(this); }
  // Resets to null, not to an object installed earlier, so lifetimes of two fakes should not
  // overlap.
  ~FakeSharing() override { setSharing(nullptr); }
  FakeSharing(const FakeSharing&) = delete;
  FakeSharing& operator=(const FakeSharing&) = delete;

  QList<Offer> offers;
  bool fail = false;

  QFuture<void> shareFile(const QString& path, const QString& mimeType, const QString& title,
                          const QRect& anchor) override {
    // Recorded before fail is looked at, so refused offers are listed too.
    offers.append(Offer{path, mimeType, title, anchor});
    if (fail) return QtFuture::makeExceptionalFuture(std::make_exception_ptr(std::runtime_error("no mail program")));
    return QtFuture::makeReadyFuture();
  }
};

}  // namespace zarn::platform
