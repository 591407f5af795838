#pragma once
// The desktop's secure credential store: secrets kept under a name, outside the
// preferences. The desktop implementation talks to the Secret Service (libsecret); tests
// install MemoryCredentialStore.
#include "core/errors.h"

#include <QFuture>
#include <QString>

#include <optional>

namespace zarn::platform {

// The store could not be reached or refused the request.
class CredentialStoreError : public ZarnError {
public:
  using ZarnError::ZarnError;
};

class CredentialStore {
public:
  virtual ~CredentialStore() = default;
  // The secret kept under name, or nothing when there is none.
  virtual QFuture<std::optional<QString>> read(const QString& name) = 0;
  // Keeps secret under name, replacing an earlier one.
  virtual QFuture<void> write(const QString& name, const QString& secret) = 0;
  // Forgets the secret under name (no failure when there was none).
  virtual QFuture<void> remove(const QString& name) = 0;
};

// The store in force: the one installed with setCredentialStore, else the Secret Service.
CredentialStore& credentialStore();
void setCredentialStore(CredentialStore* store);

// Items of the Secret Service's default collection, with the attributes
// application = "zarn" and name = the given name. Each call runs on a short-lived worker.
class SecretServiceCredentialStore final : public CredentialStore {
public:
  QFuture<std::optional<QString>> read(const QString& name) override;
  QFuture<void> write(const QString& name, const QString& secret) override;
  QFuture<void> remove(const QString& name) override;
};

}  // namespace zarn::platform
