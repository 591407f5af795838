/*
 * Assembles a PDF in one byte array, noting where each object starts so that the closing table can
 * point to it. Numbers must be reserved first, each appended exactly once, and finish() called
 * last. objectBytes() and streamBytes() only build bytes; append() is what changes the file and
 * the offsets.
 */
#include "core/pdf_writer/pdf_file_writer.h"

#include "core/errors.h"

#include <QDateTime>

#include <openssl/rand.h>
#include <openssl/sha.h>
#include <zlib.h>

#include <algorithm>
#include <utility>

namespace zarn::writer {

namespace {

QByteArray deflate(const QByteArray& data) {
  // The bound covers the worst case, data that does not shrink. compress2() takes size as the room
  // available and sets it to the length used, hence the resize below.
  uLongf size = compressBound(uLong(data.size()));
  QByteArray out(qsizetype(size), Qt::Uninitialized);
  const int rc = compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                           reinterpret_cast<const Bytef*>(data.constData()), uLong(data.size()), 6);
  if (rc != Z_OK) throw StateError(QStringLiteral("Stream compression failed"));
  out.resize(qsizetype(size));
  return out;
}

QByteArray xrefEntry(qint64 offset, bool inUse) {
  // Each entry must be exactly 20 bytes, as readers find entries by multiplication: offset 15
  // gives 0000000015, then 10 more bytes with the line end.
  QByteArray line = QByteArray::number(offset).rightJustified(10, '0');
  line += inUse ? " 00000 n\r\n" : " 65535 f\r\n";
  return line;
}

QByteArray objectHead(int number) { return QByteArray::number(number) + " 0 obj\n"; }

constexpr char kObjectEnd[] = "\nendobj\n";

}  // namespace

QByteArray newDocumentId() {
  QByteArray seed = QDateTime::currentDateTime().toString(Qt::ISODateWithMs).toUtf8();
  QByteArray random(32, Qt::Uninitialized);
  if (RAND_bytes(reinterpret_cast<unsigned char*>(random.data()), 32) != 1)
    throw StateError(QStringLiteral("No secure random bytes available"));
  seed += random;
  QByteArray digest(SHA256_DIGEST_LENGTH, Qt::Uninitialized);
  SHA256(reinterpret_cast<const unsigned char*>(seed.constData()), size_t(seed.size()),
         reinterpret_cast<unsigned char*>(digest.data()));
  return digest;
}

PdfFileWriter::PdfFileWriter(std::shared_ptr<const PdfEncryption> encryption, QByteArray documentId)
    : encryption_(std::move(encryption)), id_(std::move(documentId)) {
  // The four bytes above 127 in the second line mark the file as binary for tools that guess. The
  // header is 15 bytes long, so the first object starts at offset 15.
  out_ = "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n";
}

int PdfFileWriter::reserveObjects(int count) {
  const int first = int(offsets_.size()) + 1;
  // A negative count reserves nothing but still answers the next free number.
  offsets_.resize(offsets_.size() + size_t(std::max(0, count)), -1);
  return first;
}

QByteArray PdfFileWriter::objectBytes(int number, const PdfValue& value) const {
  return objectHead(number) + serialize(value, encryption_ != nullptr) + kObjectEnd;
}

QByteArray PdfFileWriter::streamBytes(int number, PdfDict dict, QByteArray data, StreamFilter filter) const {
  if (filter == StreamFilter::Deflate) {
    // Compression comes before encryption, because encrypted data hardly shrinks.
    data = deflate(data);
    dict.set("Filter", name("FlateDecode"));
  }
  if (encryption_) data = encryption_->encrypt(data, number);
  // Set after both steps, since each can change the size and /Length counts the stored bytes.
  dict.set("Length", qint64(data.size()));
  const QByteArray head = objectHead(number) + serialize(dict, encryption_ != nullptr) + "\nstream\n";
  static constexpr char tail[] = "\nendstream\nendobj\n";
  QByteArray bytes;
  bytes.reserve(head.size() + data.size() + qsizetype(sizeof tail));
  bytes += head;
  bytes += data;
  bytes += tail;
  return bytes;
}

void PdfFileWriter::append(int number, const QByteArray& bytes) {
  if (number < 1 || number > int(offsets_.size()))
    throw StateError(QStringLiteral("Object %1 was not reserved").arg(number));
  qint64& offset = offsets_[size_t(number - 1)];
  if (offset >= 0) throw StateError(QStringLiteral("Object %1 is written already").arg(number));
  // Taken before the bytes go in, so it points at the object's head.
  offset = out_.size();
  // Grown here, in place: when appending outgrows the array, Qt copies it into a new
  // one, holding the file twice for a moment.
  if (out_.capacity() - out_.size() < bytes.size())
    out_.reserve(std::max(out_.size() + bytes.size(), out_.capacity() + out_.capacity() / 2));
  out_ += bytes;
}

QByteArray PdfFileWriter::finish(int root) {
  // An unwritten object would have no offset to put in the table.
  for (size_t i = 0; i < offsets_.size(); ++i)
    if (offsets_[i] < 0) throw StateError(QStringLiteral("Object %1 was never written").arg(i + 1));
  int encryptNumber = 0;
  if (encryption_) {
    // Takes the number after the last reserved one: with 7 objects it is 8, and /Size becomes 9,
    // counting the free entry 0.
    encryptNumber = reserveObjects(1);
    append(encryptNumber, objectHead(encryptNumber) + serialize(encryption_->encryptionDictionary()) + kObjectEnd);
  }

  // Must be read before the table is added, because startxref gives the table's own position.
  const qint64 xref = out_.size();
  const int size = int(offsets_.size()) + 1;
  out_ += "xref\n0 " + QByteArray::number(size) + "\n";
  out_ += xrefEntry(0, false);
  for (qint64 off : offsets_) out_ += xrefEntry(off, true);

  PdfDict trailer;
  trailer.set("Size", size);
  trailer.set("Root", ref(root));
  if (encryption_) trailer.set("Encrypt", ref(encryptNumber));
  trailer.set("ID", PdfArray{hexString(id_), hexString(id_)});
  out_ += "trailer\n" + serialize(trailer) + "\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
  // Spare room of up to 1 MiB is kept, as squeezing may copy the whole array.
  if (out_.capacity() - out_.size() > (1 << 20)) out_.squeeze();  // the room not used goes back
  offsets_.clear();
  return std::exchange(out_, QByteArray());
}

}  // namespace zarn::writer
