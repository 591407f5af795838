#pragma once
// What each page of a document weighs on its own: the bytes that would leave the file if
// the page were replaced by something else. Runs inside engine jobs only.
#include "features/pdf_tools/domain/engine/pdf_engine.h"

#include <QList>

namespace zarn::engine {

// For every page, in order: the stored length of its content streams, plus that of every
// stream its resources and annotation appearances reach (pictures, forms, fonts, patterns)
// that no other page reaches. What several pages share (a font used throughout, a logo on
// every page) counts against none of them.
QList<qint64> pageOwnWeights(const EngineDocument& document);

}  // namespace zarn::engine
