#pragma once

class QWidget;

namespace shared {

// Shows a window over the whole screen: maximised where a window manager honours it, and sized to the
// screen in any case (a bare X server has none to maximise it).
void mostraATuttoSchermo(QWidget* window);

} // namespace shared
