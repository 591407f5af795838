/*
 * Keeps secrets in a map and answers with futures that are already finished, so callers need no
 * worker thread. While the fail flag is set, reads, writes and removals return a future holding
 * CredentialStoreError and leave the map as it was. It does not install itself: a test passes it
 * to setCredentialStore.
 */
#pragma once
// A credential store held in memory, for tests. It can be told to fail every call.
#include "core/platform/credential_store.h"

#include <QMap>
#include <QFuture>
#include <QPromise>

namespace zarn::platform {

class MemoryCredentialStore final : public CredentialStore {
public:
  QFuture<std::optional<QString>> read(const QString& name) override {
    if (fail_) return failed<std::optional<QString>>();
    // Checked separately so that a stored empty string stays distinct from a missing name.
    if (!secrets_.contains(name)) return QtFuture::makeReadyFuture(std::optional<QString>());
    return QtFuture::makeReadyFuture(std::optional<QString>(secrets_.value(name)));
  }
  QFuture<void> write(const QString& name, const QString& secret) override {
    if (fail_) return failed<void>();
    secrets_.insert(name, secret);
    return QtFuture::makeReadyFuture();
  }
  QFuture<void> remove(const QString& name) override {
    if (fail_) return failed<void>();
    secrets_.remove(name);
    return QtFuture::makeReadyFuture();
  }

  void setFail(bool fail) { fail_ = fail; }
  const QMap<QString, QString>& secrets() const { return secrets_; }

private:
  template <class T>
  static QFuture<T> failed() {
    QPromise<T> p;
    p.start();
    // The exception must be set between start and finish to reach the future.
    p.setException(std::make_exception_ptr(CredentialStoreError(QStringLiteral("no secret service"))));
    p.finish();
    return p.future();
  }
  bool fail_ = false;
  QMap<QString, QString> secrets_;
};

}  // namespace zarn::platform
