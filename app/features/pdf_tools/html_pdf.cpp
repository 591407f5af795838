/*
 * Decodes the bytes of a web page to text, lays that text out as a PDF in memory, and derives a
 * file name and an address from what the user gives. decodePage settles on one charset name and
 * leaves the decoding to decodeWith; its text is what htmlToPdf takes. The functions keep no state
 * between calls apart from their compiled patterns, and failures leave as exceptions or as an
 * empty optional.
 */
#include "features/pdf_tools/html_pdf.h"

#include "core/platform/web_pages.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTextDocument>

namespace zarn {
namespace {

// A document that loads nothing: every picture, style sheet or other resource it asks for
// stays empty, whatever its scheme.
class SealedDocument : public QTextDocument {
public:
  using QTextDocument::QTextDocument;

protected:
  QVariant loadResource(int, const QUrl&) override { return {}; }
};

QString decodeWith(const QByteArray& charset, const QByteArray& body) {
  const QByteArray name = charset.trimmed().toLower();
  // Browsers read a page labelled Latin-1 or ASCII as Windows-1252; for the letters of
  // Latin-1 the two agree, and Qt's own decoders know Latin-1.
  if (name == "iso-8859-1" || name == "latin1" || name == "us-ascii" || name == "ascii") {
    QStringDecoder latin1(QStringConverter::Latin1);
    return latin1(body);
  }
  QStringDecoder decoder(name.constData());
  if (!decoder.isValid()) {
    // Reached only when Qt offers no decoder under this name; Latin-1 stands in, and differs only
    // for the bytes 0x80 to 0x9F.
    if (name == "windows-1252" || name == "cp1252") {
      QStringDecoder latin1(QStringConverter::Latin1);
      return latin1(body);
    }
    throw PageDecodeError("unknown charset");
  }
  // The decoder works lazily: storing the result in a QString runs it, and hasError() means
  // something only after that.
  QString text = decoder(body);
  if (decoder.hasError()) throw PageDecodeError("malformed page");
  return text;
}

}  // namespace

std::optional<QByteArray> charsetOfContentType(const QString& contentType) {
  static const QRegularExpression re(QStringLiteral("charset\\s*=\\s*[\"']?([A-Za-z0-9._:-]+)"),
                                     QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch m = re.match(contentType);
  if (!m.hasMatch()) return std::nullopt;
  return m.captured(1).toLatin1();
}

QString decodePage(const QByteArray& body, const QString& contentType) {
  std::optional<QByteArray> charset = charsetOfContentType(contentType);
  if (!charset) {
    // <meta charset="..."> or <meta http-equiv="content-type" content="...; charset=...">
    // within the first bytes of the page.
    static const QRegularExpression meta(QStringLiteral("<meta[^>]*charset\\s*=\\s*[\"']?([A-Za-z0-9._:-]+)"),
                                         QRegularExpression::CaseInsensitiveOption);
    // Latin-1 turns each byte into one character and cannot fail, so the label can be looked for
    // before the charset is known.
    const QRegularExpressionMatch m = meta.match(QString::fromLatin1(body.left(4096)));
    if (m.hasMatch()) charset = m.captured(1).toLatin1();
  }
  return decodeWith(charset.value_or(QByteArray("utf-8")), body);
}

QByteArray htmlToPdf(const QString& html, const QUrl& base) {
  // The cast gives null both without an application and with a plain QCoreApplication.
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    throw HtmlRendererUnavailable("no GUI application");
  QByteArray pdf;
  QBuffer buffer(&pdf);
  buffer.open(QIODevice::WriteOnly);
  {
    // The inner scope destroys the writer while the buffer it writes to is still open.
    QPdfWriter writer(&buffer);
    writer.setResolution(96);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                                     QPageLayout::Millimeter));
    SealedDocument doc;
    doc.setBaseUrl(base);
    doc.setHtml(html);
    // With a page size set, print() keeps this pagination instead of laying out a copy with
    // margins of its own. At 96 dots per inch the 180 mm between the margins are about 680 pixels.
    doc.setPageSize(writer.pageLayout().paintRectPixels(writer.resolution()).size());
    doc.print(&writer);
  }
  buffer.close();
  return pdf;
}

QString pdfNameForHost(const QUrl& url) {
  QString host = url.host();
  if (host.startsWith(QLatin1String("www."), Qt::CaseInsensitive)) host = host.mid(4);
  return host + QStringLiteral(".pdf");
}

std::optional<QUrl> webAddressOf(const QString& text) {
  QString t = text.trimmed();
  if (t.isEmpty()) return std::nullopt;
  if (!t.contains(QLatin1String("://"))) t.prepend(QStringLiteral("https://"));
  const QUrl url(t, QUrl::StrictMode);
  if (!url.isValid()) return std::nullopt;
  if (!platform::isWebScheme(url)) return std::nullopt;
  // Turns away one-word hosts such as "localhost".
  if (!url.host().contains(QLatin1Char('.'))) return std::nullopt;
  return url;
}

}  // namespace zarn
