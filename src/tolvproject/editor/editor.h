#pragma once

#include "platform/richtextcontrol.h"

#include <QMainWindow>

namespace shared {
enum class Risposta;
}
#include <QString>

class QAction;
class QToolBar;

namespace platform {
class FindReplaceDialog;
class RichTextButtonBar;
class RichTextRuler;
class RichTextStatusBar;
class RichTextView;
} // namespace platform

namespace shared {
struct SectorNode;
}

namespace tolvproject {

class TolvProjectApp;

// A report text as the workspace opens it: the text's id (a leaf's Id_SubSettore, or 139 for the
// general report), the window's caption and, for a leaf, the sector and category the project card
// works on when "Mostra progetti" opens it.
struct RelazioneDaAprire {
    int IdRelazione = 0;
    QString caption;
    bool foglia = false;   // a leaf of the tree: the workspace records its sector and category
    bool progetti = false; // a category: "Mostra progetti" is offered
    int idSettore = 0;
    int idSubSettore = 0;
    QString codCategoria;
    QString intestazione; // "<sector> - <leaf>"
};

// Which format a file inserted into a text is read in, by its extension (after the last dot of its
// name, without regard to case): rtf RTF, txm the control's own format, doc and docx Word, anything else
// plain text.
int formatoDaEstensione(const QString& file);

// The report-text editor: one report text of the open year (Testo/Rel<IdRelazione>.RTF), written on
// the rich-text control with its button bar, ruler and status bar; documents inserted into it, saved,
// printed two pages to a landscape sheet, and, for a category, the project card of that category.
class TFrmEditor : public QMainWindow {
    Q_OBJECT
public:
    explicit TFrmEditor(TolvProjectApp& app);
    ~TFrmEditor() override;

    // The text being edited and its file. The editor keeps the path itself, so "Salva" writes where the
    // text came from whatever else the program prints or opens in the meantime.
    int IdRelazione = 0;
    QString FileRelazione;
    // The text changed since it was loaded or saved.
    bool Modificato = false;

    // Opens a report text and shows the window. A text with unsaved changes open now is asked about
    // first ("Vuoi salvare le modifiche ...?"): Cancel, or a save that fails, keeps it and gives false.
    // A file that cannot be read is shown as an error and nothing changes.
    [[nodiscard]] bool Apri(const RelazioneDaAprire& relazione);
    // Loads the text of IdRelazione: the file when it exists, otherwise an empty text typed in Times
    // New Roman 12. False, the text left as it was, when the file cannot be read.
    [[nodiscard]] bool LoadRelazione();

    // The question about unsaved changes, with the caption in it: true when the text may be left
    // (saved, or not wanted), false for Cancel or a failed save.
    [[nodiscard]] bool chiediSalvataggio();
    // The same in two steps: the question (No when nothing changed), then what was answered done.
    [[nodiscard]] shared::Risposta domandaSalvataggio();
    [[nodiscard]] bool eseguiRisposta(shared::Risposta risposta);

    // Handlers of the menus and the buttons.
    bool MnuSalvaClick();
    bool MnuStampaClick();
    void MnuDocumentoClick();
    // Inserts a document at the cursor in the format of its extension; "Can't import file: " and the
    // text unchanged when it cannot be read.
    bool inserisciDocumento(const QString& file);
    void MnuMostraProgettiClick();
    void MnuSelezionaTuttoClick();
    void setViewMode(int mode);

    // The document side of the control, and the window that edits it.
    platform::RichTextControl Documento;
    platform::RichTextView* TXTextControl1 = nullptr;
    platform::RichTextButtonBar* ButtonBar = nullptr;
    platform::RichTextRuler* Ruler = nullptr;
    platform::RichTextStatusBar* StatusBar = nullptr;
    platform::FindReplaceDialog* FindDialog = nullptr;
    QToolBar* ToolBar1 = nullptr;

    QAction* TlbApri = nullptr;
    QAction* TlbSalva = nullptr;
    QAction* TlbStampa = nullptr;
    QAction* TlbAnnulla = nullptr;
    QAction* TlbTaglia = nullptr;
    QAction* TlbCopia = nullptr;
    QAction* TlbIncolla = nullptr;
    QAction* TlbProgetti = nullptr;

    QAction* MnuSalva = nullptr;
    QAction* MnuStampa = nullptr;
    QAction* MnuEsci = nullptr;
    QAction* MnuNormale = nullptr;
    QAction* MnuLayoutStampa = nullptr;
    QAction* MnuLayoutCentrato = nullptr;
    QAction* MnuUndo = nullptr;
    QAction* MnuRipeti = nullptr;
    QAction* MnuTaglia = nullptr;
    QAction* MnuCopia = nullptr;
    QAction* MnuIncolla = nullptr;
    QAction* MnuCancella = nullptr;
    QAction* MnuCerca = nullptr;
    QAction* MnuSostituisci = nullptr;
    QAction* MnuSelezionaTutto = nullptr;
    QAction* MnuDocumento = nullptr;
    QAction* MnuTabella = nullptr;
    QAction* MnuCarattere = nullptr;
    QAction* MnuParagrafo = nullptr;
    QAction* MnuMostraProgetti = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void creaMenu();
    void creaBarre();
    // The text of `file` into the control (an empty text when the file does not exist).
    [[nodiscard]] bool carica(const QString& file);

    TolvProjectApp& m_app;
    RelazioneDaAprire m_relazione;
    bool m_caricando = false;
};

// The workspace's double click on a node of its tree: the general report or a leaf opens its text in
// the editor (the leaf's sector, category and heading recorded on the workspace); a sector does
// nothing. True when the editor opened the text.
bool apriRelazioneDalNodo(TolvProjectApp& app, const shared::SectorNode& nodo);

} // namespace tolvproject
