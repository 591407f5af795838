/*
 * Holds reduced motion and text scale as process-wide values in function-local statics, which the
 * getters and setters share by reference.
 */
#include "core/platform/accessibility.h"

#include <QByteArray>
#include <QtGlobal>

namespace zarn::platform {
namespace {

bool& motionFlag() {
  // The environment is read once, on first access; later changes to the variable have no effect.
  static bool flag = qgetenv("ZARN_REDUCE_MOTION") == QByteArray("1");
  return flag;
}

double& scaleFactor() {
  static double factor = 1.0;
  return factor;
}

}  // namespace

bool reduceMotion() { return motionFlag(); }
void setReduceMotion(bool on) { motionFlag() = on; }
double textScaleFactor() { return scaleFactor(); }
// Zero, negative and NaN factors fail the comparison and become 1.0.
void setTextScaleFactor(double factor) { scaleFactor() = factor > 0 ? factor : 1.0; }

}  // namespace zarn::platform
