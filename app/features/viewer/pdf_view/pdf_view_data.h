#pragma once
// What a PdfViewDocument shares between its copies (private to the view's sources).
#include "features/pdf_tools/domain/engine/pdf_engine.h"
#include "features/viewer/pdf_view/pdf_view.h"

#include <memory>

namespace zarn {

struct PdfViewDocument::Data {
  std::shared_ptr<engine::EngineDocument> engine;
  QList<QSizeF> pageSizes;
  bool copyAllowed = true;
  QString name;
};

}  // namespace zarn
