#pragma once

#include <QString>

namespace platform {

// Maps the typefaces that the programs name (Windows faces) to the installed ones: Times New Roman and
// Arial to their metric twins in fonts-liberation, the other faces to the nearest installed family.
// Called once by each program at start, before anything is drawn.
void installFontSubstitutes();

// The installed family that `face` is drawn with after installFontSubstitutes() (for checks and logs).
QString substituteFamily(const QString& face);

} // namespace platform
