// The in-memory ZIP writer and the bounded reader, including hostile archives.
#include "features/pdf_tools/domain/office/zip_archive.h"

#include "core/errors.h"
#include "office_test_util.h"

#include <gtest/gtest.h>

#include <zip.h>

using namespace zarn::pdf::office;
using zarn::FormatError;
namespace t = zarn::test::office;

namespace {

// Patches the uncompressed size that the local header and the central directory give for
// the first entry of an archive written by us (no ZIP64 fields).
QByteArray withDeclaredSize(QByteArray zip, quint32 size) {
  // Writes size as four little-endian bytes, the order ZIP uses: 100 becomes 64 00 00 00 in hex.
  auto put32 = [&](qsizetype at) {
    for (int k = 0; k < 4; ++k) zip[at + k] = char((size >> (8 * k)) & 0xFF);
  };
  EXPECT_TRUE(zip.startsWith("PK\x03\x04"));
  // The uncompressed size sits 22 bytes into a local header and 24 bytes into a central directory
  // record. Both are patched so that they agree with each other and only the data contradicts
  // them.
  put32(22);
  // The first central record describes the first entry, the same one whose local header starts the
  // archive.
  const qsizetype central = zip.indexOf(QByteArray("PK\x01\x02", 4));
  EXPECT_GT(central, 0);
  put32(central + 24);
  return zip;
}

}  // namespace

TEST(ZipArchive, WritesEntriesInOrderDeflatedAndReadsThemBack) {
  // The names are deliberately not in alphabetical order, so a writer that sorted them would fail.
  // The binary entry needs its explicit length because it contains a zero byte, and the empty one
  // checks that even no content is stored as deflate.
  const QList<ZipEntry> entries = {
      {"z-last-by-name.xml", "<a/>"},
      {"[Content_Types].xml", QByteArray(5000, 'x')},
      {"dir/empty.bin", QByteArray()},
      {"dir/binary.jpeg", QByteArray("\xFF\xD8\x00\x01\xFF\xD9", 6)},
  };
  const QByteArray zip = writeZip(entries);

  const QList<t::RawEntry> raw = t::rawEntries(zip);
  // Stops here on a mismatch, since the loop below indexes both lists with the same i.
  ASSERT_EQ(raw.size(), entries.size()) << "libzip could not read what we wrote";
  for (qsizetype i = 0; i < entries.size(); ++i) {
    EXPECT_EQ(raw[i].name, entries[i].name);
    EXPECT_EQ(raw[i].method, ZIP_CM_DEFLATE) << raw[i].name.toStdString();
    EXPECT_EQ(raw[i].data, entries[i].data) << raw[i].name.toStdString();
  }

  ZipReader reader(zip);
  EXPECT_EQ(reader.names(), t::entryNames(raw));
  ASSERT_EQ(reader.find("dir/binary.jpeg"), 3);
  // Entry 3 is read before entry 1, so reads must not depend on archive order.
  EXPECT_EQ(reader.read(3), entries[3].data);
  EXPECT_EQ(reader.read(1), entries[1].data);
  EXPECT_FALSE(reader.find("dir").has_value());
  EXPECT_FALSE(reader.find("DIR/EMPTY.BIN").has_value()) << "names match exactly";
}

TEST(ZipArchive, SameInputGivesSameBytes) {
  const QList<ZipEntry> entries = {{"a.xml", "<a/>"}, {"b.xml", "<b/>"}};
  EXPECT_EQ(writeZip(entries), writeZip(entries));
}

TEST(ZipArchive, FindGivesTheFirstOfTwoEqualNames) {
  // libzip refuses duplicate names when writing, so the second entry is renamed in place.
  QByteArray zip = writeZip({{"word/document.xml", "first"}, {"word/documenX.xml", "second"}});
  qsizetype at = 0;
  while ((at = zip.indexOf("word/documenX.xml", at)) >= 0) zip[at + 11] = 't';
  ZipReader reader(zip);
  ASSERT_EQ(reader.names().size(), 2);
  ASSERT_EQ(reader.find("word/document.xml"), 0);
  EXPECT_EQ(reader.read(0), "first");
}

TEST(ZipArchive, BrokenArchivesFailAsFormatErrors) {
  const QByteArray good = writeZip({{"a.txt", QByteArray(4000, 'a') + "tail"}});
  QByteArray corrupted = good;
  // Flip bytes inside the compressed data (after the 30-byte header and the name).
  for (qsizetype i = 40; i < 48 && i < corrupted.size(); ++i) corrupted[i] = char(corrupted[i] ^ 0x5A);

  const struct {
    const char* what;
    QByteArray bytes;
  } cases[] = {
      {"empty", QByteArray()},
      {"text", QByteArray("just some text, not an archive")},
      {"truncated", good.left(good.size() / 2)},
      {"pdf", QByteArray("%PDF-1.7\n%\xE2\xE3\xCF\xD3\n")},
  };
  // These fail in the constructor already. The truncated one has lost the end of the file, where a
  // ZIP keeps its directory.
  for (const auto& c : cases) {
    EXPECT_THROW(ZipReader{c.bytes}, FormatError) << c.what;
  }

  ZipReader reader(corrupted);
  EXPECT_THROW(reader.read(0), FormatError) << "damaged data must not read as content";
  // The archive has one entry, so index 5 is out of range and has to end in the same exception
  // type as damaged data.
  EXPECT_THROW(reader.read(5), FormatError) << "no such entry";
}

TEST(ZipArchive, EntryDeclaredLargerThanTheLimitIsRefusedUnread) {
  const QByteArray bomb = t::zipBomb();
  ASSERT_LT(bomb.size(), 1024 * 1024);
  ZipReader reader(bomb);
  // Opening and listing still work; the refusal comes with the read.
  ASSERT_EQ(reader.names(), QStringList{"word/document.xml"});
  EXPECT_THROW(reader.read(0), FormatError);
}

TEST(ZipArchive, EntryThatInflatesPastItsDeclaredSizeFails) {
  // The headers claim 100 bytes; the data inflates to a megabyte.
  const QByteArray honest = writeZip({{"xl/worksheets/sheet1.xml", QByteArray(1024 * 1024, ' ')}});
  const QByteArray lying = withDeclaredSize(honest, 100);
  ZipReader reader(lying);
  // The declared 100 bytes are far below any size limit in these tests, so the failure has to come
  // from comparing the real output with the declared size.
  EXPECT_THROW(reader.read(0), FormatError);
}

TEST(ZipArchive, ReadsOfOneArchiveShareATotalBudget) {
  const QByteArray zip = writeZip({{"a", QByteArray(800, 'a')}, {"b", QByteArray(800, 'b')}});
  // Each entry's 800 bytes fit under 1000, but the two together make 1600 and pass 1500, so the
  // second read fails although the first succeeded.
  ZipReader reader(zip, ZipLimits{1000, 1500});
  EXPECT_EQ(reader.read(0).size(), 800);
  EXPECT_THROW(reader.read(1), FormatError);

  // One byte less than the entry needs, with a total of 1 GiB that cannot be the cause of the
  // failure.
  ZipReader perEntry(zip, ZipLimits{799, 1LL << 30});
  EXPECT_THROW(perEntry.read(0), FormatError);
}
