#pragma once
// A PDF file written front to back: each indirect object is appended as soon as it is
// ready, in any order of numbers, and the cross-reference table and the trailer close
// the file. Numbers are handed out first, so an object may refer to one written later;
// only the bytes written so far are held.
//
//   PdfFileWriter file(encryption, documentId);
//   const int catalog = file.reserveObjects(2);       // catalogue, page tree
//   file.append(image, file.streamBytes(image, dict, jpeg, StreamFilter::AsIs));
//   ...
//   QByteArray pdf = file.finish(catalog);
#include "core/pdf_writer/pdf_objects.h"

#include <QByteArray>

#include <memory>
#include <vector>

namespace zarn::writer {

// The encryption hook. The writer writes encryptionDictionary() as an indirect object
// named by the trailer's /Encrypt, and passes the data of every stream, after its
// compression, through encrypt() with the stream's object number. Strings are never
// passed: an encrypted document carries none but /ID and those of the encryption
// dictionary, which stay clear. The calls may come from any thread, several at once,
// so an implementation must be safe to call from any thread.
class PdfEncryption {
public:
  virtual ~PdfEncryption() = default;
  virtual PdfDict encryptionDictionary() const = 0;
  virtual QByteArray encrypt(const QByteArray& data, int objectNumber) const = 0;
};

// How a stream's data is stored.
enum class StreamFilter {
  Deflate,  // compressed on saving, /Filter /FlateDecode added
  AsIs,     // written as given (the dictionary names any filter, as /DCTDecode for JPEG)
};

// 32 bytes: SHA-256 of the local time as text followed by 32 secure random bytes.
QByteArray newDocumentId();

class PdfFileWriter {
public:
  // No encryption when `encryption` is null; `documentId` is written as both elements of
  // the trailer's /ID.
  PdfFileWriter(std::shared_ptr<const PdfEncryption> encryption, QByteArray documentId);
  PdfFileWriter(const PdfFileWriter&) = delete;
  PdfFileWriter& operator=(const PdfFileWriter&) = delete;

  // Reserves `count` consecutive numbers (from 1 up) and answers the first.
  int reserveObjects(int count = 1);
  int objectCount() const { return int(offsets_.size()); }

  // The bytes of object `number`, ready to append: a stream's data compressed as its
  // filter says and encrypted. These touch nothing of the writer but its encryption, so
  // they may be made on any thread while the writer appends elsewhere.
  QByteArray objectBytes(int number, const PdfValue& value) const;
  QByteArray streamBytes(int number, PdfDict dict, QByteArray data, StreamFilter filter) const;

  // Appends the bytes made for object `number` (reserved and not yet written, else a
  // StateError).
  void append(int number, const QByteArray& bytes);
  void writeObject(int number, const PdfValue& value) { append(number, objectBytes(number, value)); }
  void writeStream(int number, PdfDict dict, QByteArray data, StreamFilter filter = StreamFilter::Deflate) {
    append(number, streamBytes(number, std::move(dict), std::move(data), filter));
  }

  // Room for a file of about that many bytes, so that filling it copies nothing.
  void reserve(qsizetype bytes) { out_.reserve(bytes); }
  qsizetype size() const { return out_.size(); }

  // Writes the encryption dictionary, the cross-reference table and the trailer with
  // /Root `root`, and hands over the file. Every reserved object must have been written
  // (else a StateError). The writer is empty afterwards.
  QByteArray finish(int root);

private:
  std::shared_ptr<const PdfEncryption> encryption_;
  QByteArray id_;
  QByteArray out_;
  std::vector<qint64> offsets_;  // by number - 1; -1 until written
};

}  // namespace zarn::writer
