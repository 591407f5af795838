/*
 * Keeps one signature both as notifier state and as Base64 text in the preferences store. The
 * constructor decodes the stored text once. After that, save sets the state first and then starts
 * the write, so listeners see the new picture before it is stored.
 */
#include "features/editor/signature_store.h"

#include "core/storage/shared_prefs.h"

namespace zarn {

std::optional<QByteArray> decodeStoredSignature(const std::optional<QString>& stored) {
  if (!stored || stored->isEmpty()) return std::nullopt;
  // Without the abort flag, stray characters would be skipped and damaged text would decode to
  // wrong bytes.
  const auto decoded = QByteArray::fromBase64Encoding(
      stored->toLatin1(), QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
  if (!decoded || decoded.decoded.isEmpty()) return std::nullopt;
  // Text outside Latin-1 cannot be Base64 either.
  if (QString::fromLatin1(stored->toLatin1()) != *stored) return std::nullopt;
  return decoded.decoded;
}

SignatureNotifier::SignatureNotifier(platform::PreferencesStore& store)
    : StateNotifier(decodeStoredSignature(store.getString(kSignatureKey))), store_(store) {}

QFuture<void> SignatureNotifier::save(const QByteArray& png) {
  setState(png);
  return store_.setString(kSignatureKey, QString::fromLatin1(png.toBase64()));
}

const Provider<SignatureNotifier> signatureProvider(
    QStringLiteral("signatureProvider"), [](Scope& scope) {
      return std::make_shared<SignatureNotifier>(scope.read(sharedPrefsProvider));
    });

}  // namespace zarn
