/*
 * Derives the keys and check values of password encryption from one password and a document
 * identifier, then encrypts data object by object. The constructor runs the chain once: padded
 * password, owner value, file key, user value, each step feeding a later one. After that, the
 * dictionary publishes the owner and user values, while each encryption call mixes the file key
 * with an object number to get its own AES key. OpenSSL supplies MD5, AES and random bytes; RC4 is
 * written out here and serves only the owner and user values.
 */
#include "features/pdf_tools/domain/protect/aes_v2_encryption.h"

#include "core/errors.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <memory>

namespace zarn::pdf {

using namespace writer;

namespace standard_security {

namespace {

constexpr qint32 kPermissions = -4;  // every permission bit set
constexpr int kKeyBytes = 16;

// Low byte first, whatever the machine's byte order: -4 is 0xFFFFFFFC and becomes FC FF FF FF.
QByteArray permissionBytes(qint32 p) {
  const auto u = static_cast<quint32>(p);
  QByteArray out(4, '\0');
  for (int i = 0; i < 4; ++i) out[i] = char((u >> (8 * i)) & 0xFF);
  return out;
}

QByteArray xorEach(const QByteArray& key, int value) {
  QByteArray out = key;
  for (char& c : out) c = char(static_cast<unsigned char>(c) ^ value);
  return out;
}

}  // namespace

const QByteArray& passwordPadding() {
  static const QByteArray padding = QByteArray::fromHex(
      "28BF4E5E4E758A4164004E56FFFA01082E2E00B6D0683E802F0CA9FE6453697A");
  return padding;
}

// The limit counts bytes, not characters, so passwords that agree in their first 32 bytes give the
// same keys. "abc" becomes its 3 bytes plus the first 29 of the padding; an empty password becomes
// the padding alone.
QByteArray padPassword(const QString& password) {
  bool latin1 = true;
  for (QChar c : password) {
    if (c.unicode() > 0xFF) {
      latin1 = false;
      break;
    }
  }
  QByteArray bytes = latin1 ? password.toLatin1() : password.toUtf8();
  bytes.truncate(32);
  bytes += passwordPadding().left(32 - bytes.size());
  return bytes;
}

QByteArray md5(const QByteArray& data) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  if (EVP_Digest(data.constData(), size_t(data.size()), digest, &size, EVP_md5(), nullptr) != 1)
    throw StateError(QStringLiteral("MD5 is not available"));
  return QByteArray(reinterpret_cast<const char*>(digest), int(size));
}

// XORs the data with a key stream, so the output is as long as the input and a second call with
// the same key restores it.
QByteArray rc4(const QByteArray& key, const QByteArray& data) {
  if (key.isEmpty() || key.size() > 256) throw ArgumentError(QStringLiteral("RC4 key length"));
  std::array<unsigned char, 256> s;
  for (int i = 0; i < 256; ++i) s[size_t(i)] = static_cast<unsigned char>(i);
  const auto* k = reinterpret_cast<const unsigned char*>(key.constData());
  const int klen = int(key.size());
  for (int i = 0, j = 0; i < 256; ++i) {
    j = (j + s[size_t(i)] + k[i % klen]) & 0xFF;
    std::swap(s[size_t(i)], s[size_t(j)]);
  }
  QByteArray out(data.size(), Qt::Uninitialized);
  int i = 0;
  int j = 0;
  for (qsizetype n = 0; n < data.size(); ++n) {
    i = (i + 1) & 0xFF;
    j = (j + s[size_t(i)]) & 0xFF;
    std::swap(s[size_t(i)], s[size_t(j)]);
    const unsigned char ks = s[size_t((s[size_t(i)] + s[size_t(j)]) & 0xFF)];
    out[n] = char(static_cast<unsigned char>(data[n]) ^ ks);
  }
  return out;
}

// Hashes 51 times in all, then makes 20 RC4 passes: one with the plain key and 19 with every key
// byte XORed with 1 to 19. The result keeps the 32 bytes of the padded password.
QByteArray ownerValue(const QByteArray& paddedPassword) {
  QByteArray key = md5(paddedPassword);
  for (int i = 0; i < 50; ++i) key = md5(key);
  key.truncate(kKeyBytes);
  QByteArray o = rc4(key, paddedPassword);
  for (int i = 1; i <= 19; ++i) o = rc4(xorEach(key, i), o);
  return o;
}

// The order of the joined parts is fixed, because a reader repeats this hash from the dictionary's
// /O and /P and the file's identifier. A change to any of them gives another key.
QByteArray fileKey(const QByteArray& paddedPassword, const QByteArray& owner, qint32 permissions,
                   const QByteArray& documentId) {
  QByteArray digest = md5(paddedPassword + owner + permissionBytes(permissions) + documentId);
  for (int i = 0; i < 50; ++i) digest = md5(digest.left(kKeyBytes));
  return digest.left(kKeyBytes);
}

QByteArray userValue(const QByteArray& key, const QByteArray& documentId) {
  QByteArray x = rc4(key, md5(passwordPadding() + documentId));
  for (int i = 1; i <= 19; ++i) x = rc4(xorEach(key, i), x);
  return x.left(16) + QByteArray(16, '\0');
}

// The number goes in as three bytes, low byte first: object 258 adds 02 01 00. With a 16-byte file
// key, 25 bytes are hashed.
QByteArray objectKey(const QByteArray& key, int objectNumber) {
  QByteArray data = key;
  const auto n = static_cast<quint32>(objectNumber);
  data += char(n & 0xFF);
  data += char((n >> 8) & 0xFF);
  data += char((n >> 16) & 0xFF);
  data += QByteArray(2, '\0');  // generation 0
  data += QByteArray("sAlT", 4);
  return md5(data).left(kKeyBytes);
}

QByteArray aesCbcEncrypt(const QByteArray& key, const QByteArray& iv, const QByteArray& data) {
  if (key.size() != 16 || iv.size() != 16) throw ArgumentError(QStringLiteral("AES-128 key and IV are 16 bytes"));
  std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
  if (!ctx) throw StateError(QStringLiteral("AES is not available"));
  const auto* k = reinterpret_cast<const unsigned char*>(key.constData());
  const auto* v = reinterpret_cast<const unsigned char*>(iv.constData());
  if (EVP_EncryptInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, k, v) != 1)
    throw StateError(QStringLiteral("AES is not available"));
  // PKCS#7 padding is on by default: always 1 to 16 bytes.
  QByteArray out = iv;
  // Room for the largest padding: 20 data bytes reserve 52 and end as 48 (IV 16, ciphertext 32).
  // Empty data still yields 32 bytes.
  out.resize(iv.size() + data.size() + 16);
  auto* dst = reinterpret_cast<unsigned char*>(out.data()) + iv.size();
  int written = 0;
  int last = 0;
  if (EVP_EncryptUpdate(ctx.get(), dst, &written, reinterpret_cast<const unsigned char*>(data.constData()),
                        int(data.size())) != 1 ||
      EVP_EncryptFinal_ex(ctx.get(), dst + written, &last) != 1)
    throw StateError(QStringLiteral("AES encryption failed"));
  out.resize(iv.size() + written + last);
  return out;
}

}  // namespace standard_security

namespace ss = standard_security;

AesV2Encryption::AesV2Encryption(const PdfWriterDocument& document, const QString& password)
    : AesV2Encryption(document.documentId(), password) {}

// The order matters: the file key hashes the owner value, and the user value is encrypted under
// the file key.
AesV2Encryption::AesV2Encryption(const QByteArray& documentId, const QString& password) {
  const QByteArray padded = ss::padPassword(password);
  documentId_ = documentId;
  owner_ = ss::ownerValue(padded);
  fileKey_ = ss::fileKey(padded, owner_, ss::kPermissions, documentId_);
  user_ = ss::userValue(fileKey_, documentId_);
}

std::shared_ptr<const AesV2Encryption> AesV2Encryption::attach(PdfWriterDocument& document,
                                                               const QString& password) {
  auto handler = std::make_shared<const AesV2Encryption>(document, password);
  document.setEncryption(handler);
  return handler;
}

// The two lengths differ in unit: 16 is bytes, 128 is bits. /P must stay the constant hashed into
// the file key, or readers derive a different key.
PdfDict AesV2Encryption::encryptionDictionary() const {
  PdfDict stdCf;
  stdCf.set("AuthEvent", name("DocOpen"));
  stdCf.set("CFM", name("AESV2"));
  stdCf.set("Length", 16);
  PdfDict cf;
  cf.set("StdCF", stdCf);
  PdfDict d;
  d.set("Filter", name("Standard"));
  d.set("V", 4);
  d.set("R", 4);
  d.set("Length", 128);
  d.set("P", ss::kPermissions);
  d.set("O", hexString(owner_));
  d.set("U", hexString(user_));
  d.set("CF", cf);
  d.set("StmF", name("StdCF"));
  d.set("StrF", name("StdCF"));
  return d;
}

// A fresh IV each time makes equal data encrypt differently. Only the finished file key is read,
// which matters because protectPdf encrypts pictures on the threads that draw them.
QByteArray AesV2Encryption::encrypt(const QByteArray& data, int objectNumber) const {
  QByteArray iv(16, Qt::Uninitialized);
  if (RAND_bytes(reinterpret_cast<unsigned char*>(iv.data()), 16) != 1)
    throw StateError(QStringLiteral("No secure random bytes available"));
  return ss::aesCbcEncrypt(ss::objectKey(fileKey_, objectNumber), iv, data);
}

}  // namespace zarn::pdf
