/*
 * Queues two document clean-ups on the engine worker and hands back their futures.
 */
#include "features/pdf_tools/domain/scrub_operations.h"

#include "features/pdf_tools/domain/engine/engine_scrub.h"
#include "features/pdf_tools/domain/engine/pdf_engine.h"

namespace zarn::pdf {

QFuture<QByteArray> scrubAuthorsAndDates(const QByteArray& pdf) {
  // The bytes are captured by value, because the caller's reference may be gone by the time the
  // worker runs.
  return engine::engineWorker().run([pdf] { return engine::scrubAuthorsAndDates(pdf); });
}

QFuture<QByteArray> dropAnnotationsMentioning(const QByteArray& pdf, const QStringList& terms) {
  return engine::engineWorker().run([pdf, terms] { return engine::dropAnnotationsMentioning(pdf, terms); });
}

}  // namespace zarn::pdf
