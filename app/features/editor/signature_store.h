#pragma once
// The user's drawn signature, kept for later runs: a PNG stored in the preferences store
// under "signature_png_v1" as standard Base64 text.
#include "core/platform/preferences.h"
#include "core/state/notifier.h"
#include "core/state/scope.h"

#include <QByteArray>
#include <QFuture>
#include <QString>

#include <optional>

namespace zarn {

inline const QString kSignatureKey = QStringLiteral("signature_png_v1");

// The stored text as a signature: none for a missing or empty text and for text that is
// not valid Base64.
std::optional<QByteArray> decodeStoredSignature(const std::optional<QString>& stored);

class SignatureNotifier : public StateNotifier<std::optional<QByteArray>> {
  Q_OBJECT
public:
  // Reads the stored signature once, now.
  explicit SignatureNotifier(platform::PreferencesStore& store);

  // The signature becomes the state at once; the future completes when it is stored.
  QFuture<void> save(const QByteArray& png);
  // Forgets a stored value that turned out not to be a picture (it stays in the store
  // until a new signature replaces it).
  void forgetDamaged() { setState(std::nullopt); }

private:
  platform::PreferencesStore& store_;
};

extern const Provider<SignatureNotifier> signatureProvider;

}  // namespace zarn
