#pragma once

#include <QSize>

namespace platform {

// Asks the display for another screen mode, through xrandr where the session has an X display and the
// tool is installed. True when xrandr accepted the mode; callers may ignore the result. A size of zero
// (or less) in either direction is refused without asking anyone.
[[nodiscard]] bool setDisplayMode(int width, int height);

// The size of the primary screen in device pixels (the unit of a display mode); empty without a screen.
QSize primaryScreenSize();

} // namespace platform
