#pragma once

#include <QString>

class QTextDocument;

namespace platform {

class Printer;

// Prints a rich-text document (the page of an HTML view) on the program's printer as one job titled
// `title`: laid out afresh on the printer's page, inside a margin of 0.4 inch, as many pages as it takes.
// The orientation is the printer's. False with *error when the job could not be done (an empty *error
// when the user cancelled the PDF printer's save dialog); nothing half-printed is handed over.
[[nodiscard]] bool printDocument(const QTextDocument& document, Printer& printer, const QString& title,
                                 QString* error);

} // namespace platform
