/*
 * Writes and reads ZIP archives in memory through libzip, turning its error codes into exceptions.
 * Writing builds the archive in a buffer source, closes it, then reads the finished bytes back
 * from that same source. Reading opens the archive once, records the entry names by index, and
 * serves each entry through size checks against limits shared by all reads of that reader. On both
 * sides the code must keep track of who owns a libzip source, since that changes when a call
 * succeeds.
 */
#include "features/pdf_tools/domain/office/zip_archive.h"

#include "core/errors.h"

#include <zip.h>

#include <ctime>
#include <memory>

namespace zarn::pdf::office {

namespace {

// A fixed modification time keeps the same input giving the same bytes.
constexpr time_t kEntryTime = 1704067200;  // 2024-01-01 00:00:00 UTC

// Releases one reference to a source, so the buffer in writeZip goes away on every exit,
// exceptions included.
struct SourceCloser {
  void operator()(zip_source_t* s) const { zip_source_free(s); }
};

QString zipMessage(zip_error_t* error) {
  return QString::fromUtf8(zip_error_strerror(error));
}

}  // namespace

QByteArray writeZip(const QList<ZipEntry>& entries) {
  zip_error_t error;
  zip_error_init(&error);
  std::unique_ptr<zip_source_t, SourceCloser> target(zip_source_buffer_create(nullptr, 0, 0, &error));
  if (!target) {
    const QString message = zipMessage(&error);
    zip_error_fini(&error);
    throw StateError("Could not create the archive: " + message);
  }
  zip_t* za = zip_open_from_source(target.get(), ZIP_TRUNCATE, &error);
  if (!za) {
    const QString message = zipMessage(&error);
    zip_error_fini(&error);
    throw StateError("Could not create the archive: " + message);
  }
  zip_error_fini(&error);
  // The archive would free the target on close; we still need to read it afterwards.
  zip_source_keep(target.get());

  // Always throws, so the code after a call to it is not reached. The message is copied first
  // because zip_discard frees the archive that holds it.
  auto fail = [&](const QString& what) {
    const QString message = QString::fromUtf8(zip_strerror(za));
    zip_discard(za);
    throw StateError(what + ": " + message);
  };

  for (const ZipEntry& entry : entries) {
    // libzip copies nothing: the source points at the entry's bytes until zip_close.
    zip_source_t* src = zip_source_buffer(za, entry.data.constData(),
                                          zip_uint64_t(entry.data.size()), 0);
    if (!src) fail("Could not add " + entry.name);
    const QByteArray name = entry.name.toUtf8();
    const zip_int64_t index = zip_file_add(za, name.constData(), src, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
      // A source that zip_file_add refused still belongs to the caller; once added, it belongs to
      // the archive.
      zip_source_free(src);
      fail("Could not add " + entry.name);
    }
    // The ZIP format keeps the Unix mode in the upper 16 bits of the external attributes, hence
    // the shift; 0100644 is a regular file with rw-r--r--.
    if (zip_set_file_compression(za, zip_uint64_t(index), ZIP_CM_DEFLATE, 6) < 0 ||
        zip_file_set_mtime(za, zip_uint64_t(index), kEntryTime, 0) < 0 ||
        zip_file_set_external_attributes(za, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX,
                                         (0100644u) << 16) < 0) {
      fail("Could not add " + entry.name);
    }
  }
  // Compression and writing happen here, so the entries must stay alive until now. A failed close
  // leaves the archive open, which is why fail can still read its message and discard it; after
  // success it is gone and later errors throw directly.
  if (zip_close(za) < 0) fail("Could not write the archive");

  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_source_stat(target.get(), &st) < 0 || zip_source_open(target.get()) < 0) {
    throw StateError("Could not read the written archive");
  }
  QByteArray out;
  out.resize(qsizetype(st.size));
  const zip_int64_t got = zip_source_read(target.get(), out.data(), st.size);
  zip_source_close(target.get());
  if (got < 0 || zip_uint64_t(got) != st.size) {
    throw StateError("Could not read the written archive");
  }
  return out;
}

ZipReader::ZipReader(const QByteArray& bytes, ZipLimits limits)
    : bytes_(bytes), limits_(limits) {
  // libzip takes no bytes at all for an empty archive; an empty file is none.
  if (bytes_.isEmpty()) throw FormatError("not a ZIP archive");
  zip_error_t error;
  zip_error_init(&error);
  // The source points into bytes_ without owning it, so bytes_ must stay unchanged while the
  // archive is open.
  zip_source_t* src = zip_source_buffer_create(bytes_.constData(), zip_uint64_t(bytes_.size()),
                                               0, &error);
  if (!src) {
    zip_error_fini(&error);
    throw FormatError("not a ZIP archive");
  }
  archive_ = zip_open_from_source(src, ZIP_RDONLY, &error);
  if (!archive_) {
    // A failed open leaves the source with the caller. The destructor does not run when a
    // constructor throws, so cleanup is done by hand.
    zip_source_free(src);
    zip_error_fini(&error);
    throw FormatError("not a ZIP archive");
  }
  zip_error_fini(&error);
  const zip_int64_t count = zip_get_num_entries(archive_, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* name = zip_get_name(archive_, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
    // A missing name still takes a place, because find and read use the position in this list as
    // the archive index.
    names_.append(name ? QString::fromUtf8(name) : QString());
  }
}

ZipReader::~ZipReader() {
  if (archive_) zip_discard(archive_);
}

std::optional<int> ZipReader::find(const QString& name) const {
  const qsizetype i = names_.indexOf(name);
  if (i < 0) return std::nullopt;
  return int(i);
}

QByteArray ZipReader::read(int index) {
  if (index < 0 || index >= names_.size()) throw FormatError("no such entry");
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_stat_index(archive_, zip_uint64_t(index), 0, &st) < 0 || !(st.valid & ZIP_STAT_SIZE)) {
    throw FormatError("damaged archive");
  }
  // The total is compared by subtraction: with the default limits and 250 MiB already read, 6 MiB
  // remain, so a 10 MiB entry fails although it is under the 64 MiB entry limit.
  if (st.size > zip_uint64_t(limits_.maxEntryBytes) ||
      qint64(st.size) > limits_.maxTotalBytes - totalRead_) {
    throw FormatError("archive entry too large");
  }
  const qint64 declared = qint64(st.size);
  zip_file_t* file = zip_fopen_index(archive_, zip_uint64_t(index), 0);
  if (!file) throw FormatError("damaged archive");

  QByteArray out;
  out.resize(qsizetype(declared));
  qint64 filled = 0;
  bool ok = true;
  // One zip_fread may return fewer bytes than asked for. Data that ends early leaves the loop with
  // filled below declared, which fails further down.
  while (filled < declared) {
    const zip_int64_t got = zip_fread(file, out.data() + filled, zip_uint64_t(declared - filled));
    if (got < 0) { ok = false; break; }
    if (got == 0) break;
    filled += got;
  }
  // Anything beyond the declared size means the archive lies about the entry.
  if (ok) {
    char probe;
    const zip_int64_t extra = zip_fread(file, &probe, 1);
    if (extra != 0) ok = false;
  }
  zip_fclose(file);
  if (!ok || filled != declared) throw FormatError("damaged archive");
  // Reading the same entry twice counts twice.
  totalRead_ += declared;
  return out;
}

}  // namespace zarn::pdf::office
