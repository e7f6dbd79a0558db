#pragma once

#include "tolvschede/schede/cartellaschede.h"

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace tolvschede {

class TolvSchedeApp;

// The notes of the five forms, one text file each in Schede/ (see cartellaschede.h). The window edits its
// controls only; "salva" writes them to their files.
class TFrmNote : public QDialog {
    Q_OBJECT
public:
    explicit TFrmNote(TolvSchedeApp& app);

    // The editor's "   Note " and "Note": the window, not modal, each control with its file's text (a
    // missing file leaves its control as it was).
    void Mostra();
    // "salva": each control to its own file, in the files' code page. Every file that could not be
    // written is told (false then), and so are the characters a file could not hold, saved as "?".
    [[nodiscard]] bool Salva();
    // The label over a note's control: "nota  - scheda 2 B".
    static QString etichetta(Scheda scheda);

    QPlainTextEdit* memo(Scheda scheda) const;

    QPlainTextEdit* MemoScheda1;
    QPlainTextEdit* MemoScheda2;
    QPlainTextEdit* MemoScheda2b;
    QPlainTextEdit* MemoScheda3;
    QPlainTextEdit* Memo1;      // form 4
    QPushButton* TlbClosePanel; // "salva"
    QPushButton* ToolButton2;   // "esci"

private:
    TolvSchedeApp& m_app;
};

} // namespace tolvschede
