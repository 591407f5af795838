#pragma once
// Independent checks of PDFs with qpdf and poppler's tools.
#include <QByteArray>
#include <QList>
#include <QSizeF>
#include <QString>

namespace zarn::test {

// True when `qpdf --check` finds no errors or warnings.
bool qpdfClean(const QByteArray& pdf, QString* report = nullptr);

// The page sizes in points pdfinfo reports (empty when it fails).
QList<QSizeF> popplerPageSizes(const QByteArray& pdf);

// The text pdftotext reads from one page (all pages when page is 0).
QString popplerText(const QByteArray& pdf, int page = 0);

}  // namespace zarn::test
