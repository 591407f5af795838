/*
 * Works out which pages a picture export covers and what each picture file is called. The order of
 * the list from exportPages matters to pageImageNames, which takes its number width from the last
 * page.
 */
#include "features/pdf_tools/domain/page_images.h"

#include "core/errors.h"
#include "features/pdf_tools/domain/pdf_operations.h"

#include <QSet>

namespace zarn::pdf {

std::optional<QList<int>> exportPages(bool allPages, const QString& typed, int pageCount) {
  if (pageCount <= 0) return std::nullopt;
  QList<int> pages;
  if (allPages) {
    for (int p = 1; p <= pageCount; ++p) pages.append(p);
    return pages;
  }
  QList<PageRange> ranges;
  try {
    ranges = parsePageRanges(typed, pageCount);
  } catch (const FormatError&) {
    // Malformed and out-of-range text end alike, as no selection.
    return std::nullopt;
  }
  QSet<int> seen;
  for (const PageRange& range : ranges)
    for (int p = range.start; p <= range.end; ++p)
      if (!seen.contains(p)) {
        seen.insert(p);
        pages.append(p);
      }
  return pages;
}

QStringList pageImageNames(const QString& base, const QList<int>& pages, PageImageFormat format) {
  // The empty case is handled first because last() needs an element.
  const int digits = pages.isEmpty() ? 1 : int(QString::number(pages.last()).size());
  QStringList names;
  names.reserve(pages.size());
  for (int page : pages)
    names.append(QStringLiteral("%1_p%2.%3").arg(base).arg(page, digits, 10, QLatin1Char('0')).arg(extension(format)));
  return names;
}

}  // namespace zarn::pdf
