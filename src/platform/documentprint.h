#pragma once

#include <QString>

namespace platform {

class LongTask;
class Printer;

// Prints an HTML page (the page of an HTML view) on the program's printer as one job titled `title`: laid
// out afresh on the printer's page, inside a margin of 0.4 inch, as many pages as it takes. The
// orientation is the printer's. A table too wide for the paper is printed in a smaller type, down to
// 6.5 pt; at that size its words too long for their columns break instead. Text marked nowrap never
// breaks: where it alone is too wide for the paper at 6.5 pt, the type is smaller still. No row of a
// table is cut by the end of a page, and the table's head rows (its <thead>) head every page it goes on
// to. A page of thousands of rows takes a while: it is laid out and drawn on `task`'s worker thread,
// whose progress shows the pages drawn, and Cancel drops the job. False with *error when the job was
// not done (an empty *error when the user cancelled, here or in the PDF printer's save dialog); nothing
// half-printed is handed over.
[[nodiscard]] bool printHtml(const QString& html, Printer& printer, const QString& title, LongTask& task,
                             QString* error);

} // namespace platform
