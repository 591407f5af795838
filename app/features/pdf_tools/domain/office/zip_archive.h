#pragma once
// ZIP archives held in memory, over libzip: a writer that Deflate-compresses every entry
// in the order it was added, and a reader whose reads are bounded so that a hostile
// archive (a zip bomb, or sizes that lie) cannot exhaust memory.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

struct zip;  // libzip's archive handle

namespace zarn::pdf::office {

// One entry to write: its name inside the archive and its bytes.
struct ZipEntry {
  QString name;
  QByteArray data;
};

// Writes the entries, in list order, as one ZIP archive with Deflate for every entry.
// Throws StateError when libzip refuses (which only happens on an out-of-memory).
QByteArray writeZip(const QList<ZipEntry>& entries);

// Bounds for reading one archive.
struct ZipLimits {
  qint64 maxEntryBytes = 64LL * 1024 * 1024;   // one entry, uncompressed
  qint64 maxTotalBytes = 256LL * 1024 * 1024;  // all reads of one archive together
};

// A read-only view of an archive held in memory. Every failure (not a ZIP archive,
// damaged data, an entry over the limits) throws FormatError.
class ZipReader {
public:
  explicit ZipReader(const QByteArray& bytes, ZipLimits limits = {});
  ~ZipReader();
  ZipReader(const ZipReader&) = delete;
  ZipReader& operator=(const ZipReader&) = delete;

  // The entry names in the archive's own order.
  const QStringList& names() const { return names_; }

  // The index of the first entry whose name equals name exactly, or nothing.
  std::optional<int> find(const QString& name) const;

  // The whole uncompressed content of entry index. The entry's declared size is checked
  // against the limits before anything is decompressed, and no more than that size is
  // ever decompressed: data that runs past it fails as damaged.
  QByteArray read(int index);

private:
  QByteArray bytes_;  // the archive; libzip reads it in place
  ZipLimits limits_;
  qint64 totalRead_ = 0;
  ::zip* archive_ = nullptr;
  QStringList names_;
};

}  // namespace zarn::pdf::office
