#pragma once

#include <QString>
#include <functional>

class QFocusEvent;
class QWidget;

namespace data {
class Query;
}
namespace platform {
class Prompts;
}

namespace shared {

// How a box bound to a field is left, which decides what becomes of a text it refuses.
enum class Uscita {
    Tasto,        // the clerk leaves it by the keyboard: Tab, Shift+Tab, a shortcut, Enter
    Clic,         // the clerk clicks elsewhere in the window
    Altrove,      // the focus goes without the clerk leaving the box: another window, a menu, the program
    Registrazione // the row is written or left (data::Query::updateRecord)
};

// The way a box loses the focus.
Uscita uscita(const QFocusEvent& event, const QWidget& casella);

// A text a box refused: the box keeps it, selected, so that the clerk corrects it there and nowhere else.
// Left by the clerk, the box takes the focus back and the message is shown in the standard error box; a
// click that left it does nothing more. When the row is written or left, the box takes the focus back and
// the write stops with the message (the updateRecord of `query` fails with it; whoever asked shows it).
// Left otherwise, nothing happens now: the text waits in its box, typed and not stored.
void testoRifiutato(QWidget* casella, Uscita uscita, const QString& messaggio, platform::Prompts& prompts,
                    data::Query* query);

// A refusal told as the clerk leaves a box, or a group of boxes whose values are checked together: the
// box `casella` takes the focus back, its text selected, then `avvisa` tells why; a click that left it
// does nothing more.
void rifiutoAllUscita(QWidget* casella, Uscita uscita, const std::function<void()>& avvisa);

// What the boxes bound to `query` hold (those of one part of a shared list: see Query::updateRecord),
// taken into its row before a window writes or reads it. A text a box refuses is shown, and stays in its
// box with the focus; false then, and nothing is to be written.
[[nodiscard]] bool prendiDigitato(data::Query& query, platform::Prompts& prompts, int parte = -1);

} // namespace shared
