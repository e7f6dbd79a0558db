#pragma once

#include <QImage>

namespace installer {

// The default coat of arms of an installation: a shield of our own drawing (per pale azure and gold,
// a silver tower, a mural crown), 24-bit, as the programs expect Images/stm.bmp to be.
QImage defaultCoatOfArms();

} // namespace installer
