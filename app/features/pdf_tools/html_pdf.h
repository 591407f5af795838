#pragma once
// Turning a downloaded web page into a PDF: the page's text decoded by the charset of the
// answer or of the page itself, laid out by Qt's rich-text engine (its HTML subset: text,
// headings, lists, tables, links) and printed on A4 pages. Nothing outside the page is
// loaded: no pictures, style sheets or frames, from the network or from local files.
#include <QByteArray>
#include <QString>
#include <QUrl>

#include <optional>
#include <stdexcept>

namespace zarn {

// The page's text could not be decoded.
class PageDecodeError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// The renderer cannot run here (no GUI application to lay text out).
class HtmlRendererUnavailable : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// The charset named by a Content-Type value ("text/html; charset=ISO-8859-1"), or none.
std::optional<QByteArray> charsetOfContentType(const QString& contentType);

// The page's text: the answer's charset first, else the page's own <meta> charset, else
// UTF-8. Malformed UTF-8 and an unknown charset throw PageDecodeError.
QString decodePage(const QByteArray& body, const QString& contentType);

// The PDF of the HTML text with `base` for its relative references (none is loaded).
QByteArray htmlToPdf(const QString& html, const QUrl& base);

// "<host without a leading www.>.pdf".
QString pdfNameForHost(const QUrl& url);

// The address typed in the field: trimmed, "https://" put in front when it has no "://",
// http or https only, with a dotted host; none otherwise.
std::optional<QUrl> webAddressOf(const QString& text);

}  // namespace zarn
