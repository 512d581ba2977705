// A display for window tests. When DISPLAY is unset (CI runs as root with no display),
// the first call starts a private Xvfb on a free display number, points DISPLAY at it
// and keeps it for the rest of the test process; it is stopped when the process exits.
// Also selects Mesa's software OpenGL (LIBGL_ALWAYS_SOFTWARE=1).
#pragma once
#include <string>

namespace testsupport {

// True when a display is usable; otherwise `error` says why.
bool EnsureDisplay(std::string* error);

}  // namespace testsupport
