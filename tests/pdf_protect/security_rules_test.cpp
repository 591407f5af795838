// The key algorithms of the standard security handler, against published values.
#include "core/errors.h"
#include "features/pdf_tools/domain/protect/aes_v2_encryption.h"

#include <gtest/gtest.h>

using namespace zarn::pdf;
namespace ss = zarn::pdf::standard_security;

TEST(StandardSecurity, Rc4MatchesPublishedVectors) {
  // Each plaintext and its ciphertext have the same length because RC4 is a stream cipher: the 9
  // bytes of "Plaintext" give 18 hex digits.
  const struct {
    QByteArray key;
    QByteArray plain;
    const char* cipherHex;
  } cases[] = {
      {"Key", "Plaintext", "bbf316e8d940af0ad3"},
      {"Wiki", "pedia", "1021bf0420"},
      {"Secret", "Attack at dawn", "4543cb48deea40ac797757fb1333"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ss::rc4(c.key, c.plain).toHex(), QByteArray(c.cipherHex)) << c.key.toStdString();
    // RC4 undoes itself.
    EXPECT_EQ(ss::rc4(c.key, ss::rc4(c.key, c.plain)), c.plain);
  }
  // An empty message gives an empty result, but an empty key must throw: RC4 indexes the key
  // modulo its length, which has no meaning at length zero.
  EXPECT_EQ(ss::rc4("k", {}), QByteArray());
  EXPECT_THROW(ss::rc4({}, "x"), zarn::ArgumentError);
}

TEST(StandardSecurity, Md5MatchesPublishedValues) {
  EXPECT_EQ(ss::md5({}).toHex(), QByteArray("d41d8cd98f00b204e9800998ecf8427e"));
  EXPECT_EQ(ss::md5("abc").toHex(), QByteArray("900150983cd24fb0d6963f7d28e17f72"));
}

TEST(StandardSecurity, PasswordsArePaddedOrCutToThirtyTwoBytes) {
  const QByteArray pad = ss::passwordPadding();
  ASSERT_EQ(pad.size(), 32);
  EXPECT_EQ(pad.left(4).toHex(), QByteArray("28bf4e5e"));
  EXPECT_EQ(pad.right(4).toHex(), QByteArray("6453697a"));
  // The two accented letters take one byte each in Latin-1 but two in UTF-8, so the cut at 32
  // shows which encoding was used.
  const QString forty = QString::fromUtf8("ñandú-0123456789-abcdefghij-ABCDEFGHIJKL");
  ASSERT_EQ(forty.size(), 40);
  const struct {
    const char* label;
    QString password;
    // The expected bytes add up to 32 in each row. For example "abc" leaves room for 29 padding
    // bytes, and "é€" takes 2 + 3 bytes in UTF-8 and leaves room for 27.
    QByteArray expected;
  } cases[] = {
      {"empty", "", pad},
      {"short", "abc", "abc" + pad.left(29)},
      {"white space is a password", " ", " " + pad.left(31)},
      {"exactly 32", QString(32, 'x'), QByteArray(32, 'x')},
      {"Latin-1, one byte a character", QString::fromUtf8("ñé"), "\xF1\xE9" + pad.left(30)},
      {"40 Latin-1 characters keep their first 32", forty, forty.left(32).toLatin1()},
      {"a character above U+00FF makes it UTF-8", QString::fromUtf8("é€"), "\xC3\xA9\xE2\x82\xAC" + pad.left(27)},
      {"UTF-8 is cut to 32 bytes, even inside a character", QString(31, 'a') + QString::fromUtf8("€"),
       QByteArray(31, 'a') + "\xE2"},
  };
  for (const auto& c : cases) {
    const QByteArray got = ss::padPassword(c.password);
    EXPECT_EQ(got.size(), 32) << c.label;
    // Comparing as hex keeps a failure message readable when the bytes are not printable.
    EXPECT_EQ(got.toHex(), c.expected.toHex()) << c.label;
  }
  // Only the first 32 characters count.
  EXPECT_EQ(ss::padPassword(forty), ss::padPassword(forty.left(32)));
}

TEST(StandardSecurity, AesCbcMatchesTheNistVectorAndPadsEveryLength) {
  // SP 800-38A, F.2.1, first block.
  const QByteArray key = QByteArray::fromHex("2b7e151628aed2a6abf7158809cf4f3c");
  const QByteArray iv = QByteArray::fromHex("000102030405060708090a0b0c0d0e0f");
  const QByteArray out = ss::aesCbcEncrypt(key, iv, QByteArray::fromHex("6bc1bee22e409f96e93d7e117393172a"));
  ASSERT_EQ(out.size(), 48);  // IV, the block, a whole block of padding
  EXPECT_EQ(out.left(16), iv);
  EXPECT_EQ(out.mid(16, 16).toHex(), QByteArray("7649abac8119b246cee98e9b12e9197d"));
  for (int n : {0, 1, 15, 16, 17, 31, 32, 100}) {
    // Padding adds 1 to 16 bytes, so a full block still gets another one. With the IV in front, 15
    // bytes give 16 + 16 = 32, and 16 bytes give 16 + 32 = 48.
    const qsizetype expected = 16 + (n / 16 + 1) * 16;
    EXPECT_EQ(ss::aesCbcEncrypt(key, iv, QByteArray(n, 'a')).size(), expected) << n;
  }
  // Eight bytes is no AES key size, so the call must refuse it rather than stretch it.
  EXPECT_THROW(ss::aesCbcEncrypt(key.left(8), iv, "x"), zarn::ArgumentError);
}

TEST(StandardSecurity, ValuesAndKeysHaveTheirShapes) {
  const QByteArray padded = ss::padPassword("secret");
  const QByteArray id(32, '\x42');
  const QByteArray owner = ss::ownerValue(padded);
  EXPECT_EQ(owner.size(), 32);
  const QByteArray key = ss::fileKey(padded, owner, -4, id);
  EXPECT_EQ(key.size(), 16);
  // The file key depends on every input.
  EXPECT_NE(ss::fileKey(padded, owner, -4, QByteArray(32, '\x43')), key);
  // -4 and -8 differ in a single bit, so even the smallest change of this argument must reach the
  // key.
  EXPECT_NE(ss::fileKey(padded, owner, -8, id), key);
  EXPECT_NE(ss::fileKey(ss::padPassword("Secret"), owner, -4, id), key);
  const QByteArray user = ss::userValue(key, id);
  EXPECT_EQ(user.size(), 32);
  // The right half is fixed zero fill, so only the left 16 bytes can vary with the key and the id.
  EXPECT_EQ(user.right(16), QByteArray(16, '\0'));
  // Object keys: one per object; only the low three bytes of the number count.
  EXPECT_EQ(ss::objectKey(key, 7).size(), 16);
  EXPECT_NE(ss::objectKey(key, 7), ss::objectKey(key, 8));
  // 7 + 2^24 is 0x01000007. Its low three bytes are 07 00 00, as for 7, so both give the same key.
  EXPECT_EQ(ss::objectKey(key, 7), ss::objectKey(key, 7 + (1 << 24)));
  // Algorithm 1 with AES: MD5 of key, number (low byte first), generation, "sAlT".
  EXPECT_EQ(ss::objectKey(key, 0x030201), ss::md5(key + QByteArray::fromHex("0102030000") + "sAlT"));
}
