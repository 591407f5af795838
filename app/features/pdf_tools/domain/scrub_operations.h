#pragma once
// Taking hidden data out of finished documents (see engine/engine_scrub.h). Both return at
// once and complete later; the work runs on the engine worker.
#include <QByteArray>
#include <QFuture>
#include <QStringList>

namespace zarn::pdf {

// Without the information dictionary, metadata streams, piece data, and the authors and
// dates of annotations.
QFuture<QByteArray> scrubAuthorsAndDates(const QByteArray& pdf);

// Without the annotations (and their form fields) that mention one of the terms, ignoring
// case.
QFuture<QByteArray> dropAnnotationsMentioning(const QByteArray& pdf, const QStringList& terms);

}  // namespace zarn::pdf
