#pragma once

#include <QIcon>
#include <QList>

namespace shared {

// The tool-bar pictures of the main windows' ImageList2, addressed by index by the tool bars of the
// other forms. Twenty 16 x 16 pictures on white:
//   0 new          1 open          2 close        3 save          4 delete
//   5 print        6 confirm       7 cancel       8 first         9 previous
//  10 next        11 last         12 help        13 find         14 reload
//  15 back        16 forward      17 up          18 information  19 folder
QList<QIcon> imageList2();

// The message form's ImageList1: 0 a cross ("No"), 1 a question mark, 2 a tick ("Si", "OK").
QList<QIcon> imageList1();

} // namespace shared
