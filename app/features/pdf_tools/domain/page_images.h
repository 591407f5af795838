#pragma once
// Pages exported as picture files: which pages, and the file names they get.
#include "features/pdf_tools/domain/render/render_records.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace zarn::pdf {

// The pages of an export, 1-based: every page, or the typed pages in the order typed with
// each page kept at its first place ("4-6, 2, 5" gives 4, 5, 6, 2). None without pages or
// when the typed text is empty, malformed or names a page outside 1..pageCount.
std::optional<QList<int>> exportPages(bool allPages, const QString& typed, int pageCount);

// One name per page, in order: "<base>_p<page>.<extension>", the page number padded with
// zeros to as many digits as the last page of the list has ("9, 10" gives _p09, _p10;
// "10, 2" gives _p10, _p2).
QStringList pageImageNames(const QString& base, const QList<int>& pages, PageImageFormat format);

}  // namespace zarn::pdf
