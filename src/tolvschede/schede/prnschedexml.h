#pragma once

#include "tolvschede/schede/finestraschede.h"

#include <QString>
#include <functional>

class QToolButton;

namespace platform {
class LongTask;
class PlainTextView;
} // namespace platform

namespace tolvschede {

class TolvSchedeApp;

// The XML file of the programme (see esportaxml.h): made by the editor's "   Predispone   XML", shown
// here as a tree, and copied by "   Esporta" to a place of the user's choice.
class TFrmPrnSchedeXML : public FinestraSchede {
    Q_OBJECT
public:
    explicit TFrmPrnSchedeXML(TolvSchedeApp& app);

    // The editor's "   Predispone   XML": the question about a missing "ID Amministrazione" (Yes shows
    // the body's dialog), then, with the progress of long work and Annulla, the summaries rebuilt, the
    // notes read and the file built; once it is whole it is written to Schede/ and shown here. A failure
    // is shown: no file is written by a failed or cancelled build, and this window never shows an older
    // file as if it were the new one. A year replaced under the program meanwhile is told, and nothing is
    // written from it. True when the file was written and is shown.
    bool PredisponeXML();
    bool PredisponeXML(platform::LongTask& lavoro);
    // The window, not modal, on the file of the body and the open year when it exists (else empty).
    void Mostra();
    // "   Esporta": the file copied where the user says, replacing a file there; a failure is shown.
    bool Esporta();

    // The body's dialog ("Dati comunali"), shown modally when the user wants to type the ID.
    std::function<void()> MostraDatiComunali;

    // The file shown (empty when none).
    const QString& file() const { return m_file; }

    // The file as a tree, a line per element; a long one comes in parts (PrbCaricamento).
    platform::PlainTextView* WBSchedeXML;
    QToolButton* TlbScheda3;     // "   Esporta"
    QToolButton* TlbColseSchede; // "   Chiudi  XML   "

private:
    void mostraFile(const QString& file, const QString& testo);
    // No file to show or export.
    void lascia() override;

    TolvSchedeApp& m_app;
    QString m_file;
};

// The text the viewer shows of an XML file: its first line, then one element per line, indented by depth
// (the file itself has no indentation). A file that is not well formed is shown as it is.
QString xmlLeggibile(const QByteArray& file);

} // namespace tolvschede
