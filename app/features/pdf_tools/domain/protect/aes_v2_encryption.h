#pragma once
// Password protection with the standard security handler, revision 4: the crypt
// filter AESV2 (AES-128 in CBC mode with PKCS#7 padding and a random 16-byte
// initialisation vector in front of every stream) and a 128-bit file key. The owner
// password is the user password itself, and every permission is granted (P = -4).
#include "core/pdf_writer/pdf_document.h"

#include <QByteArray>
#include <QString>

#include <memory>

namespace zarn::pdf {

class AesV2Encryption : public writer::PdfEncryption {
public:
  // Derives the owner and user values and the file key from the password and the
  // document's identifier (which this fixes, if it was not yet).
  AesV2Encryption(const writer::PdfWriterDocument& document, const QString& password);
  // The same for a file written by a PdfFileWriter under that identifier.
  AesV2Encryption(const QByteArray& documentId, const QString& password);

  // Makes the handler for the password and registers it on the document.
  static std::shared_ptr<const AesV2Encryption> attach(writer::PdfWriterDocument& document,
                                                       const QString& password);

  // /Filter /Standard /V 4 /R 4 /Length 128 /P -4 /O <..> /U <..>
  // /CF << /StdCF << /AuthEvent /DocOpen /CFM /AESV2 /Length 16 >> >> /StmF /StdCF /StrF /StdCF
  writer::PdfDict encryptionDictionary() const override;
  // The 16 IV bytes followed by the ciphertext, under the object's own key.
  QByteArray encrypt(const QByteArray& data, int objectNumber) const override;

  const QByteArray& fileKey() const { return fileKey_; }
  const QByteArray& ownerValue() const { return owner_; }
  const QByteArray& userValue() const { return user_; }

private:
  QByteArray documentId_;
  QByteArray owner_;
  QByteArray user_;
  QByteArray fileKey_;
};

// The key algorithms of the standard security handler, as the handler uses them.
namespace standard_security {

// The 32-byte padding string that fills short passwords.
const QByteArray& passwordPadding();

// Latin-1 when every character is below U+0100, else UTF-8; cut to 32 bytes or filled
// up to 32 with the padding string.
QByteArray padPassword(const QString& password);

QByteArray md5(const QByteArray& data);
// RC4 with a key of any length from 1 to 256 bytes.
QByteArray rc4(const QByteArray& key, const QByteArray& data);

// The owner value /O when the owner password is the user password (padded).
QByteArray ownerValue(const QByteArray& paddedPassword);
// The 16-byte file key from the padded password, /O, /P and the first /ID element.
QByteArray fileKey(const QByteArray& paddedPassword, const QByteArray& owner, qint32 permissions,
                   const QByteArray& documentId);
// The user value /U: 16 bytes of the check value, then 16 zero bytes.
QByteArray userValue(const QByteArray& fileKey, const QByteArray& documentId);
// The AES key of one object (generation 0).
QByteArray objectKey(const QByteArray& fileKey, int objectNumber);
// AES-128-CBC with PKCS#7 padding; the IV goes in front of the result.
QByteArray aesCbcEncrypt(const QByteArray& key, const QByteArray& iv, const QByteArray& data);

}  // namespace standard_security

}  // namespace zarn::pdf
