#pragma once

#include <QPixmap>

namespace tolvproject {

// The product's pictures of the main window and the splash window, drawn rather than shipped as files.
QPixmap logoVerticale();     // 244 x 601
QPixmap nomeProdotto();      // 501 x 184
QPixmap immagineSplash();    // 150 x 277, the left side of the splash window

} // namespace tolvproject
