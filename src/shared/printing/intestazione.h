#pragma once

#include "shared/printing/pageengine.h"

namespace shared {
class OpenYear;
}

namespace shared::printing {

// The heading of the open year's printouts: the body's display name from its Ente row (the programme's
// rule, ": " for the body "410", or always " di "), the year, and the body's coat of arms when there is
// one. Throws PrintFailure when no year is open or the row cannot be read.
Heading intestazioneAnno(const OpenYear& year, bool sempreDi);

} // namespace shared::printing
