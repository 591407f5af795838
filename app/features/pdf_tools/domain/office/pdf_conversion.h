#pragma once
// Turning one PDF into a file of another kind: its text into a word-processing file, a
// spreadsheet, plain text or Markdown, or its pages into a presentation of page pictures.
#include "features/pdf_tools/domain/pdf_operations.h"

#include <QByteArray>
#include <QFuture>
#include <QString>
#include <QStringList>

#include <optional>

namespace zarn::pdf {

// What a PDF is converted to.
enum class ConvertTarget { word, pptx, excel, txt, markdown };

// The route's "to" value of a target: "word", "pptx", "excel", "txt" or "markdown".
QString name(ConvertTarget target);
// The target of a "to" value (exact, lower case), or none.
std::optional<ConvertTarget> parseConvertTarget(const QString& value);
// The output file's extension: "docx", "pptx", "xlsx", "txt" or "md".
QString extension(ConvertTarget target);
// True for the targets made from the pages' text (all but the presentation).
bool readsText(ConvertTarget target);

// True when at least one page text holds more than white space.
bool hasTextLayer(const QStringList& pageTexts);

// The file made from the page texts for a text target: DOCX, XLSX of the table rows, or
// the UTF-8 bytes of the plain text or of the Markdown. ArgumentError for the presentation.
QByteArray fileFromTexts(ConvertTarget target, const QStringList& pageTexts);

// The outcome of a conversion: the file's bytes, or none when a text target found no text
// layer in the document (nothing to write).
struct Conversion {
  std::optional<QByteArray> bytes;
};

// Converts the document. Text targets read every page's text (progress after each page)
// and build the file in a background worker. The presentation renders every page as a JPEG
// (quality 88, 2 pixels per point; progress after each page) and puts one picture per slide
// at the page's size. Opening failures as readPageCount; a page that cannot be rendered
// fails with PdfToolException(unreadable).
QFuture<Conversion> convertPdf(const PdfSource& source, ConvertTarget target,
                               ProgressCallback onProgress = {});

}  // namespace zarn::pdf
