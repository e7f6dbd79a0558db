/*
 * A non-modal dialog edits the five form notes, one plain text control per form under its label,
 * with a button to save and one to hide. Mostra loads each existing note file into the control
 * that memo picks for its form, turning CR LF into line feeds. Salva writes every control back,
 * and gathers the files that failed and the characters the code page lacked into one error and one
 * warning. Hiding the dialog leaves the typed text in the controls; the next Mostra replaces it
 * only for forms whose file exists.
 */
#include "tolvschede/schede/note.h"

#include "platform/cp1252.h"
#include "platform/prompts.h"
#include "shared/finestra.h"
#include "tolvschede/app/tolvschedeapp.h"

#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tolvschede {

TFrmNote::TFrmNote(TolvSchedeApp& app) : m_app(app) {
    setObjectName(QStringLiteral("FrmNote"));
    setWindowTitle(QStringLiteral("Note"));
    setModal(false);
    auto* colonna = new QVBoxLayout(this);
    auto aggiungi = [&](const QString& nome, const QString& etichetta) {
        colonna->addWidget(new QLabel(etichetta, this));
        auto* m = new QPlainTextEdit(this);
        m->setObjectName(nome);
        m->setMinimumSize(560, 60);
        // Stretch 1 lets the five controls share any extra height equally.
        colonna->addWidget(m, 1);
        return m;
    };
    MemoScheda1 = aggiungi(QStringLiteral("MemoScheda1"), etichetta(Scheda::S1));
    MemoScheda2 = aggiungi(QStringLiteral("MemoScheda2"), etichetta(Scheda::S2));
    MemoScheda2b = aggiungi(QStringLiteral("MemoScheda2b"), etichetta(Scheda::S2b));
    MemoScheda3 = aggiungi(QStringLiteral("MemoScheda3"), etichetta(Scheda::S3));
    Memo1 = aggiungi(QStringLiteral("Memo1"), etichetta(Scheda::S4));
    TlbClosePanel = new QPushButton(QStringLiteral("salva"), this);
    TlbClosePanel->setObjectName(QStringLiteral("TlbClosePanel"));
    ToolButton2 = new QPushButton(QStringLiteral("esci"), this);
    ToolButton2->setObjectName(QStringLiteral("ToolButton2"));
    colonna->addLayout(shared::rigaPulsanti({TlbClosePanel, ToolButton2}));
    resize(640, 720);

    connect(TlbClosePanel, &QPushButton::clicked, this, &TFrmNote::Salva);
    connect(ToolButton2, &QPushButton::clicked, this, &QDialog::hide);
}

QString TFrmNote::etichetta(Scheda scheda) {
    switch (scheda) {
    case Scheda::S1:
        return QStringLiteral("nota  - scheda 1");
    case Scheda::S2:
        return QStringLiteral("nota  - scheda 2");
    case Scheda::S2b:
        return QStringLiteral("nota  - scheda 2 B");
    case Scheda::S3:
        return QStringLiteral("nota  - scheda 3");
    case Scheda::S4:
        // S4 and any value outside the enumerators reach the return below the switch.
        break;
    }
    return QStringLiteral("nota  - scheda 4");
}

QPlainTextEdit* TFrmNote::memo(Scheda scheda) const {
    switch (scheda) {
    case Scheda::S1:
        return MemoScheda1;
    case Scheda::S2:
        return MemoScheda2;
    case Scheda::S2b:
        return MemoScheda2b;
    case Scheda::S3:
        return MemoScheda3;
    case Scheda::S4:
        break;
    }
    return Memo1;
}

void TFrmNote::Mostra() {
    for (Scheda s : kSchede) {
        const QString file = fileNota(m_app.paths(), s);
        if (!QFile::exists(file))
            continue;
        // One line of the control per line of the file; saving gives the same file back.
        QString testo = leggiNota(file);
        // Only one trailing CR LF goes: "a\r\nb\r\n" becomes "a\r\nb" and then "a\nb".
        if (testo.endsWith(QStringLiteral("\r\n")))
            testo.chop(2);
        memo(s)->setPlainText(testo.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    }
    show();
    raise();
    activateWindow();
}

bool TFrmNote::Salva() {
    QStringList errori;
    QStringList persi; // by note: the characters its file could not hold
    for (Scheda s : kSchede) {
        const QString testo = memo(s)->toPlainText();
        // Each note is written even after an earlier one failed, so one bad file does not keep the
        // others unsaved.
        const shared::Esito e = scriviFile(fileNota(m_app.paths(), s), testoNotaFile(testo));
        if (!e.ok())
            errori.append(e.errore());
        else if (const QStringList fuori = platform::charactersOutsideCp1252(testo); !fuori.isEmpty())
            persi.append(etichetta(s) + QStringLiteral(": ") + fuori.join(u' '));
    }
    // The files keep the code page the forms and the XML file are read in; what it lacks is told.
    if (!persi.isEmpty())
        m_app.prompts().message(
            platform::Prompts::Icon::Warning, QStringLiteral("Messaggio"),
            QStringLiteral("Questi caratteri non si possono scrivere nelle note e sono stati salvati come "
                           "\"?\":\n") +
                persi.join(u'\n'));
    if (!errori.isEmpty())
        m_app.prompts().error(errori.join(QStringLiteral("\n\n")));
    // Lost characters alone still give true; only a failed write gives false.
    return errori.isEmpty();
}

} // namespace tolvschede
