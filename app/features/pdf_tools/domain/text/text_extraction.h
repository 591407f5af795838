#pragma once
// Reading where the text of a PDF stands: search hits, runs of a page and its lines and
// paragraphs. The engine work runs on the engine worker; each call opens the source once.
#include "features/pdf_tools/domain/pdf_operations.h"
#include "features/pdf_tools/domain/text/text_layout.h"

#include <QFuture>
#include <QList>
#include <QStringList>

namespace zarn::pdf {

// Every occurrence of the terms (trimmed, lower-cased, empty ones dropped), page by page,
// term by term, in text order. No usable term completes at once with no hits, without
// opening the document. Progress (page, page count) after every page.
QFuture<QList<TextHit>> findTextHits(const PdfSource& source, const QStringList& terms,
                                     ProgressCallback onProgress);

// The runs of one page in the engine's reading order. RangeError "Page <p> outside 1..<n>".
QFuture<QList<TextRun>> readTextRuns(const PdfSource& source, int page);

// The runs, lines and paragraphs of one page. Failures as readTextRuns.
QFuture<PageTextBlocks> readTextBlocks(const PdfSource& source, int page);

}  // namespace zarn::pdf
