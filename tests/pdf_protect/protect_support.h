#pragma once
// Waiting for operations and making input documents for the protection tests.
#include "core/pdf_writer/pdf_layout.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFuture>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <stdexcept>

namespace zarn::test {

// Runs the event loop until the future is finished, then gives its result or rethrows
// its failure.
template <typename T>
T awaitResult(QFuture<T> future, int timeoutMs = 60000) {
  if (!QTest::qWaitFor([&] { return future.isFinished(); }, timeoutMs))
    throw std::runtime_error("the operation did not complete in time");
  QCoreApplication::processEvents();  // queued progress calls
  return future.result();
}

// A document of pages with one line of text each (sizes in points).
inline QByteArray textPdf(const QList<QSizeF>& sizes, const QString& prefix = QStringLiteral("Page")) {
  writer::PdfLayoutDocument doc;
  for (int i = 0; i < sizes.size(); ++i)
    doc.addFlow(writer::PageFormat{sizes[i].width(), sizes[i].height(), writer::EdgeInsets::all(10)},
                {writer::text(QStringLiteral("%1 %2").arg(prefix).arg(i + 1), {true, 24, {}})});
  return doc.saveBytes();
}

inline QByteArray encoded(const QImage& img, const char* format) {
  QByteArray bytes;
  QBuffer buf(&bytes);
  buf.open(QIODevice::WriteOnly);
  img.save(&buf, format, 92);
  return bytes;
}

// A picture of one colour.
inline QImage plain(int w, int h, const QColor& color) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(color);
  return img;
}

}  // namespace zarn::test
