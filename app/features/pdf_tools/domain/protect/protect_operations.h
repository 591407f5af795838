#pragma once
// New PDFs made of page pictures: a password-protected copy of a document, and a
// searchable PDF of scanned pages with the recognised lines as invisible text.
//
// Both return at once and complete later; protectPdf must be started on a thread with
// an event loop (the UI thread), where its progress callback is called. Its pictures are
// encrypted on the threads that draw them and appended to the file on the caller's
// thread, in page order, as they arrive; buildSearchablePdf's writer encodes on a worker
// of its own.
#include "features/pdf_tools/domain/pdf_operations.h"

#include <QByteArray>
#include <QFuture>
#include <QList>
#include <QString>

namespace zarn::pdf {

// One recognised line: its text and its box in fractions of the page's width and
// height, origin at the top left.
struct SearchableLine {
  QString text;
  double left = 0;
  double top = 0;
  double width = 0;
  double height = 0;
};

// One page of a searchable PDF: its picture (JPEG or PNG), its size in points and the
// lines recognised on it.
struct SearchablePage {
  QByteArray image;
  double width = 0;
  double height = 0;
  QList<SearchableLine> lines;
};

// Every page rendered as a JPEG (quality 85) at `scale` pixels per point, each shown on
// a page of the source page's size, encrypted with AES-128 for the password (as user
// and owner password). Fails with ArgumentError "password is empty" before anything
// is opened, and as readPageSizes and renderPdfPages do. Only the file written so far
// and the pages being drawn are held; cancelling the future stops the drawing.
QFuture<QByteArray> protectPdf(const PdfSource& source, const QString& password, ProgressCallback onProgress,
                               double scale);

// One page per entry: the picture stretched over the page, and each line whose text is
// not blank written invisibly, stretched to fill its box. Fails with ArgumentError
// "no pages" for an empty list; a picture that cannot be decoded is a FormatError.
QFuture<QByteArray> buildSearchablePdf(const QList<SearchablePage>& pages);

}  // namespace zarn::pdf
