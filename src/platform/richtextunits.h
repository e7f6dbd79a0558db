#pragma once

namespace platform {

// Lengths held in a QTextDocument's formats (indents, spacing, tab stops, picture sizes) are pixels at
// the resolution Qt assumes for documents without a paint device, which is how QTextEdit shows them.
// RTF files and the page geometry use twips (1/1440 inch).
double formatUnitsPerInch();

inline double twipsToFormat(double twips) {
    return twips * formatUnitsPerInch() / 1440.0;
}

int formatToTwips(double value);

} // namespace platform
