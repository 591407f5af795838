// The AES handler driven through the writer, checked by qpdf and poppler.
#include "core/pdf_writer/pdf_canvas.h"
#include "features/pdf_tools/domain/protect/aes_v2_encryption.h"
#include "pdf_writer/pdf_check.h"
#include "protect_support.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace zarn::pdf;
using namespace zarn::writer;
using namespace zarn::test;

namespace {

struct Encrypted {
  QByteArray pdf;
  QByteArray fileKey;
};

// A page of text and a picture, encrypted for the password.
Encrypted encryptedDocument(const QString& password) {
  PdfWriterDocument doc;
  const auto handler = AesV2Encryption::attach(doc, password);
  const int p = doc.addPage(300, 200);
  PdfCanvas canvas(doc, p);
  canvas.drawImage(doc.addImage(encoded(plain(20, 20, QColor(0, 90, 200)), "JPG")), QRectF(0, 100, 300, 100));
  canvas.drawText("Confidential figures", StandardFont::Helvetica, 14, QPointF(20, 40), Qt::black);
  return {doc.saveBytes(), handler->fileKey()};
}

// The value of "key = value" or "key: value" lines in qpdf's report.
QString reported(const QString& report, const QString& key) {
  const QRegularExpression re("^" + QRegularExpression::escape(key) + "\\s*[=:]\\s*(.*)$",
                              QRegularExpression::MultilineOption);
  return re.match(report).captured(1).trimmed();
}

}  // namespace

TEST(AesV2Encryption, QpdfReadsTheHandlerAsRevisionFourAes) {
  ZARN_REQUIRE_PDF_TOOLS();
  const Encrypted e = encryptedDocument("s3cret");
  PdfFile file(e.pdf);
  const ToolRun r = runTool("qpdf", {"--password=s3cret", "--show-encryption", "--show-encryption-key", file.path()});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  const QString report = QString::fromUtf8(r.out);
  EXPECT_EQ(reported(report, "R"), "4") << report.toStdString();
  EXPECT_EQ(reported(report, "P"), "-4");
  EXPECT_EQ(reported(report, "stream encryption method"), "AESv2");
  EXPECT_EQ(reported(report, "string encryption method"), "AESv2");
  // qpdf derives the same file key on its own.
  EXPECT_EQ(reported(report, "Encryption key").toLatin1(), e.fileKey.toHex());
  // The owner password is the same password: everything is allowed.
  for (const char* permission : {"extract for accessibility", "extract for any purpose", "print low resolution",
                                 "print high resolution", "modify document assembly", "modify forms",
                                 "modify annotations", "modify other"})
    EXPECT_EQ(reported(report, permission), "allowed") << permission;
  EXPECT_EQ(runTool("qpdf", {"--password=s3cret", "--check", file.path()}).exitCode, 0);
}

TEST(AesV2Encryption, OpensWithThePasswordOnlyInQpdfAndPoppler) {
  ZARN_REQUIRE_PDF_TOOLS();
  const Encrypted e = encryptedDocument("s3cret");
  PdfFile file(e.pdf);
  EXPECT_FALSE(e.pdf.contains("Confidential"));
  const struct {
    const char* label;
    QStringList args;
    bool opens;
  } cases[] = {
      {"user password", {"-upw", "s3cret"}, true},
      {"owner password", {"-opw", "s3cret"}, true},
      {"no password", {}, false},
      {"wrong password", {"-upw", "S3cret"}, false},
  };
  for (const auto& c : cases) {
    const ToolRun r = runTool("pdftotext", c.args + QStringList{file.path(), "-"});
    EXPECT_EQ(r.exitCode == 0, c.opens) << c.label << ": " << r.err.toStdString();
    if (c.opens) {
      EXPECT_TRUE(QString::fromUtf8(r.out).contains("Confidential figures")) << c.label;
    }
  }
  EXPECT_NE(runTool("qpdf", {"--check", file.path()}).exitCode, 0);
  EXPECT_NE(runTool("qpdf", {"--password=wrong", "--check", file.path()}).exitCode, 0);
  // The picture decrypts too.
  const QImage img = file.render(1, 72, {"-upw", "s3cret"});
  ASSERT_FALSE(img.isNull());
  const QColor c = img.pixelColor(150, 150);
  EXPECT_LT(std::abs(c.blue() - 200) + std::abs(c.red() - 0), 40) << c.name().toStdString();
}

TEST(AesV2Encryption, TheDictionaryHoldsExactlyItsEntries) {
  PdfWriterDocument doc;
  const auto handler = AesV2Encryption::attach(doc, "pw");
  EXPECT_TRUE(doc.isEncrypted());
  const QByteArray d = serialize(handler->encryptionDictionary());
  const QByteArray expected = "<</Filter /Standard /V 4 /R 4 /Length 128 /P -4 /O <" +
                              handler->ownerValue().toHex().toUpper() + "> /U <" +
                              handler->userValue().toHex().toUpper() +
                              "> /CF <</StdCF <</AuthEvent /DocOpen /CFM /AESV2 /Length 16>>>> "
                              "/StmF /StdCF /StrF /StdCF>>";
  EXPECT_EQ(d, expected);
  EXPECT_EQ(handler->userValue().right(16), QByteArray(16, '\0'));
  // The identifier the handler read is the one the trailer carries.
  doc.addPage(10, 10);
  const QByteArray pdf = doc.saveBytes();
  const QByteArray id = doc.documentId().toHex().toUpper();
  EXPECT_TRUE(pdf.contains("/ID [<" + id + "> <" + id + ">]"));
  EXPECT_TRUE(pdf.contains(expected));
}

TEST(AesV2Encryption, EveryCallDrawsAFreshInitialisationVector) {
  PdfWriterDocument doc;
  const auto handler = AesV2Encryption::attach(doc, "pw");
  const QByteArray a = handler->encrypt("same data", 5);
  const QByteArray b = handler->encrypt("same data", 5);
  EXPECT_EQ(a.size(), 32);
  EXPECT_NE(a.left(16), b.left(16));
  EXPECT_NE(a, b);
  // Two documents with the same password differ in identifier and keys.
  PdfWriterDocument other;
  const auto second = AesV2Encryption::attach(other, "pw");
  EXPECT_NE(second->fileKey(), handler->fileKey());
  EXPECT_EQ(second->ownerValue(), handler->ownerValue());  // /O depends on the password alone
}

TEST(AesV2Encryption, OnlyTheFirstThirtyTwoBytesOfThePasswordCount) {
  ZARN_REQUIRE_PDF_TOOLS();
  const QString forty = QString::fromUtf8("0123456789abcdefghijñopqrstuvwxyzABCDEFG");
  ASSERT_EQ(forty.size(), 40);
  PdfFile file(encryptedDocument(forty).pdf);
  // qpdf's unicode mode turns the password into the one-byte encoding of the file's
  // revision, as a Latin-1 password is stored.
  for (int length : {40, 32}) {
    const ToolRun r = runTool("qpdf", {"--password-mode=unicode", "--password=" + forty.left(length), "--check",
                                       file.path()});
    EXPECT_EQ(r.exitCode, 0) << length << ": " << r.err.toStdString();
  }
  EXPECT_NE(runTool("qpdf", {"--password-mode=unicode", "--password=" + forty.left(31), "--check", file.path()})
                .exitCode,
            0);
  // And poppler, with a plain ASCII password.
  const QString ascii = QString(40, 'k');
  PdfFile asciiFile(encryptedDocument(ascii).pdf);
  for (int length : {40, 32})
    EXPECT_EQ(runTool("pdftotext", {"-upw", ascii.left(length), asciiFile.path(), "-"}).exitCode, 0) << length;
  EXPECT_NE(runTool("pdftotext", {"-upw", ascii.left(31), asciiFile.path(), "-"}).exitCode, 0);
}

TEST(AesV2Encryption, APasswordBeyondLatinOneIsUtf8) {
  ZARN_REQUIRE_PDF_TOOLS();
  const QString pw = QString::fromUtf8("clé€");
  PdfFile file(encryptedDocument(pw).pdf);
  // qpdf takes the password's bytes as given: the UTF-8 bytes open the file.
  const ToolRun r = runTool("qpdf", {"--password-mode=bytes", "--password=" + pw, "--check", file.path()});
  EXPECT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
}
