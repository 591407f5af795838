#pragma once
// The system's accessibility settings as App uses them.

namespace zarn::platform {

// True when the system asks for reduced motion: animations show their end state at once.
bool reduceMotion();

// Tests and the settings reader set the value; it starts from the environment variable
// ZARN_REDUCE_MOTION ("1" means on) until the desktop's setting has been read.
void setReduceMotion(bool on);

// The text scale factor (1.0 by default).
double textScaleFactor();
void setTextScaleFactor(double factor);

}  // namespace zarn::platform
