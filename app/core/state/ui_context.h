#pragma once
// A context on the UI thread for continuing futures whose screen may be gone by the time
// they finish. Qt 6.4 posts such a continuation to its context object from the worker
// thread without guarding the object's end, so a screen used as the context and closed
// meanwhile (or the application object at exit) is posted to after its end. This object
// is never destroyed; the continuation checks its screen itself (a QPointer, read on the
// UI thread):
//
//   job.then(uiContext(), [self = QPointer(this)](Result r) { if (!self) return; ... });
#include <QObject>

namespace zarn {

// Made on first use, which must be on the UI thread (or once the application exists).
QObject* uiContext();

}  // namespace zarn
