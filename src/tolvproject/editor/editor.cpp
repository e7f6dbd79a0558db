/*
 * Edits one report text of the open year, a rich-text file named after IdRelazione in the year's
 * text folder, in a maximized main window built around a rich-text view with its ruler, button
 * bar, status bar and find dialog. apriRelazioneDalNodo turns a workspace tree node into a
 * RelazioneDaAprire and calls Apri, which first settles unsaved changes, then loads the file,
 * records the leaf's sector and category on the workspace and shows the window. Modificato is the
 * shared flag: every document change sets it except while carica loads, and a successful load or
 * save or giving the changes up clears it. The save question, the close event and the year session
 * all read it; the session's callbacks ask the question only while the window is visible.
 */
#include "tolvproject/editor/editor.h"

#include "data/connection.h"
#include "data/query.h"
#include "platform/longtask.h"
#include "platform/paths.h"
#include "platform/prompts.h"
#include "platform/richtextdialogs.h"
#include "platform/richtextfile.h"
#include "platform/richtextview.h"
#include "shared/codetables.h"
#include "shared/finestra.h"
#include "shared/openyear.h"
#include "shared/sessioneanno.h"
#include "tolvproject/app/modulodati.h"
#include "tolvproject/app/tolvprojectapp.h"
#include "tolvproject/card/scheda.h"
#include "tolvproject/reports/relazioni.h"
#include "tolvproject/reports/stampe.h"
#include "tolvproject/workspace/archivio.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QMenuBar>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

namespace tolvproject {

// The extension is upper-cased before the compare, so "nota.Docx" is read as Word, while a name
// with no dot has an empty suffix and is read as plain text.
int formatoDaEstensione(const QString& file) {
    const QString estensione = QFileInfo(file).suffix().toUpper();
    if (estensione == QLatin1String("RTF"))
        return platform::RtfFormat;
    if (estensione == QLatin1String("TXM"))
        return platform::ControlFormat;
    // A Word document of today's format is converted like one of the old; read as text it would be the
    // bytes of a zip archive.
    if (estensione == QLatin1String("DOC") || estensione == QLatin1String("DOCX"))
        return platform::WordFormat;
    return platform::PlainTextFormat;
}

TFrmEditor::TFrmEditor(TolvProjectApp& app) : m_app(app) {
    setObjectName(QStringLiteral("FrmEditor"));
    // Single border with the system menu only.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setWindowState(Qt::WindowMaximized);
    // The base character format is set on the document before the view over it is made, so the
    // view starts with it.
    carattereBase(Documento);

    // The view must exist before the ruler, status bar, find dialog, bars and menus, since each of
    // them is built on it or connected to it.
    TXTextControl1 = new platform::RichTextView(Documento, this);
    TXTextControl1->setObjectName(QStringLiteral("TXTextControl1"));
    Ruler = new platform::RichTextRuler(*TXTextControl1, this);
    auto* centro = new QWidget(this);
    auto* colonna = new QVBoxLayout(centro);
    colonna->setContentsMargins(0, 0, 0, 0);
    colonna->setSpacing(0);
    colonna->addWidget(Ruler);
    colonna->addWidget(TXTextControl1, 1);
    setCentralWidget(centro);
    StatusBar = new platform::RichTextStatusBar(*TXTextControl1, this);
    setStatusBar(StatusBar);
    FindDialog = new platform::FindReplaceDialog(*TXTextControl1, app.prompts(), this);

    creaBarre();
    creaMenu();
    // Loading or clearing the document also emits contentsChanged; m_caricando keeps those from
    // counting as a change.
    connect(Documento.document(), &QTextDocument::contentsChanged, this, [this] {
        if (!m_caricando)
            Modificato = true;
    });
    // When the session closes the year it lists this text as unsaved while Modificato is set, and
    // asks or acts only when the window is visible. After a Si or No has been carried out,
    // Modificato is false, so the close() that follows passes closeEvent without asking a second
    // time. A failed save or Annulla returns false before close is reached.
    app.sessione().registra(
        this,
        {.nonSalvato = [this]() -> QList<shared::ValoreNonSalvato> {
             if (!Modificato)
                 return {};
             return {{windowTitle(), {}, {}, QStringLiteral("il testo modificato")}};
         },
         .abbandona =
             [this] {
                 Modificato = false; // the text goes with its year: nothing is written
                 hide();
             },
         .domanda = [this] { return isVisible() ? domandaSalvataggio() : shared::Risposta::No; },
         .risposta = [this](shared::Risposta r) { return !isVisible() || (eseguiRisposta(r) && close()); }});
}

// Members are destroyed before the QWidget base deletes its children, so without this the view and
// bars would outlive Documento.
TFrmEditor::~TFrmEditor() {
    // The widgets go while the document they show is still there.
    qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
}

void TFrmEditor::creaBarre() {
    ButtonBar = new platform::RichTextButtonBar(*TXTextControl1, this);
    addToolBar(ButtonBar);
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    addToolBar(ToolBar1);
    // azione is a reference to one of the Tlb members, so the loop below fills those pointers in.
    struct Bottone {
        QAction*& azione;
        QStyle::StandardPixmap standard; // SP_CustomBase: none of the style's
        const char* tema;
        const char* testo;
        // "short|long": the short part is the tip, the long one goes to the status bar.
        const char* suggerimento;
        std::function<void()> clic;
    };
    const Bottone bottoni[] = {
        {TlbApri, QStyle::SP_DialogOpenButton, "document-open", "Apri", "Apri un file esistente",
         [this] { MnuDocumentoClick(); }},
        {TlbSalva, QStyle::SP_DialogSaveButton, "document-save", "Salva", "Salva il file corrente",
         [this] { MnuSalvaClick(); }},
        {TlbStampa, QStyle::SP_CustomBase, "document-print", "Stampa", "Print|Print current file",
         [this] { MnuStampaClick(); }},
        // Never enabled: undo is on the menu.
        {TlbAnnulla, QStyle::SP_ArrowBack, "edit-undo", "Annulla", "Annulla l'ultima operazione", {}},
        {TlbTaglia, QStyle::SP_CustomBase, "edit-cut", "Taglia", "Taglia", [this] { TXTextControl1->cut(); }},
        {TlbCopia, QStyle::SP_CustomBase, "edit-copy", "Copia", "Copia", [this] { TXTextControl1->copy(); }},
        {TlbIncolla, QStyle::SP_CustomBase, "edit-paste", "Incolla", "Incolla",
         [this] { TXTextControl1->paste(); }},
        {TlbProgetti, QStyle::SP_DirOpenIcon, "folder-open", "Progetti", "Apri Archivio Progetti",
         [this] { MnuMostraProgettiClick(); }},
    };
    for (const Bottone& b : bottoni) {
        // The theme's icon comes first; the style's icon stands in only when one is named, so an
        // SP_CustomBase entry with no theme icon has none.
        QIcon icona = QIcon::fromTheme(QString::fromLatin1(b.tema));
        if (icona.isNull() && b.standard != QStyle::SP_CustomBase)
            icona = style()->standardIcon(b.standard);
        b.azione = ToolBar1->addAction(icona, QString::fromUtf8(b.testo));
        // Without a "|" the first and last parts are the same whole text: "Print|Print current
        // file" gives the tip "Print" and the status text "Print current file", while "Apri" gives
        // "Apri" for both.
        const QStringList suggerimento = QString::fromUtf8(b.suggerimento).split(u'|');
        b.azione->setToolTip(suggerimento.first());
        b.azione->setStatusTip(suggerimento.last());
        // An entry with no handler, as TlbAnnulla, is shown but disabled.
        if (b.clic)
            connect(b.azione, &QAction::triggered, this, b.clic);
        else
            b.azione->setEnabled(false);
    }
}

void TFrmEditor::creaMenu() {
    QMenu* relazione = menuBar()->addMenu(QStringLiteral("&Relazione"));
    MnuSalva = relazione->addAction(QStringLiteral("&Salva"));
    MnuSalva->setShortcut(QKeySequence::Save);
    MnuStampa = relazione->addAction(QStringLiteral("Stampa"));
    relazione->addSeparator();
    MnuEsci = relazione->addAction(QStringLiteral("E&sci"));
    connect(MnuSalva, &QAction::triggered, this, &TFrmEditor::MnuSalvaClick);
    connect(MnuStampa, &QAction::triggered, this, &TFrmEditor::MnuStampaClick);
    connect(MnuEsci, &QAction::triggered, this, &QWidget::close);

    QMenu* visualizza = menuBar()->addMenu(QStringLiteral("Visualizza"));
    // The group is exclusive, so checking one view mode unchecks the other two.
    auto* modi = new QActionGroup(this);
    MnuNormale = visualizza->addAction(QStringLiteral("Normale"));
    MnuLayoutStampa = visualizza->addAction(QStringLiteral("Layout di stampa"));
    MnuLayoutCentrato = visualizza->addAction(QStringLiteral("Layout di stampa centrato"));
    const QList<QAction*> voci{MnuNormale, MnuLayoutStampa, MnuLayoutCentrato};
    for (int modo = 0; modo < voci.size(); ++modo) {
        voci[modo]->setCheckable(true);
        modi->addAction(voci[modo]);
        // The position in voci is the mode passed on: Normale 0, Layout di stampa 1, Layout di
        // stampa centrato 2.
        connect(voci[modo], &QAction::triggered, this, [this, modo] { setViewMode(modo); });
    }
    MnuNormale->setChecked(true);

    // The text control takes the usual keys for these itself.
    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    MnuUndo = edit->addAction(QStringLiteral("Undo"));
    MnuRipeti = edit->addAction(QStringLiteral("Ripeti"));
    edit->addSeparator();
    MnuTaglia = edit->addAction(QStringLiteral("&Taglia"));
    MnuCopia = edit->addAction(QStringLiteral("C&opia"));
    MnuIncolla = edit->addAction(QStringLiteral("&Incolla"));
    MnuCancella = edit->addAction(QStringLiteral("&Cancella"));
    edit->addSeparator();
    MnuCerca = edit->addAction(QStringLiteral("Cerca"));
    MnuSostituisci = edit->addAction(QStringLiteral("Sostituisci"));
    edit->addSeparator();
    MnuSelezionaTutto = edit->addAction(QStringLiteral("Seleziona tutto"));
    connect(MnuUndo, &QAction::triggered, TXTextControl1, &QTextEdit::undo);
    connect(MnuRipeti, &QAction::triggered, TXTextControl1, &QTextEdit::redo);
    connect(MnuTaglia, &QAction::triggered, TXTextControl1, &QTextEdit::cut);
    connect(MnuCopia, &QAction::triggered, TXTextControl1, &QTextEdit::copy);
    connect(MnuIncolla, &QAction::triggered, TXTextControl1, &QTextEdit::paste);
    // textCursor returns a copy, but the copy works on the same document, so the selection is
    // removed from the text.
    connect(MnuCancella, &QAction::triggered, this,
            [this] { TXTextControl1->textCursor().removeSelectedText(); });
    connect(MnuCerca, &QAction::triggered, this,
            [this] { FindDialog->showFor(platform::FindReplaceDialog::Find); });
    connect(MnuSostituisci, &QAction::triggered, this,
            [this] { FindDialog->showFor(platform::FindReplaceDialog::Replace); });
    connect(MnuSelezionaTutto, &QAction::triggered, this, &TFrmEditor::MnuSelezionaTuttoClick);

    QMenu* inserisci = menuBar()->addMenu(QStringLiteral("&Inserisci"));
    MnuDocumento = inserisci->addAction(QStringLiteral("&Documento"));
    MnuTabella = inserisci->addAction(QStringLiteral("Tabella")); // offered, does nothing
    connect(MnuDocumento, &QAction::triggered, this, &TFrmEditor::MnuDocumentoClick);

    QMenu* formato = menuBar()->addMenu(QStringLiteral("Format"));
    MnuCarattere = formato->addAction(QStringLiteral("Carattere"));
    MnuParagrafo = formato->addAction(QStringLiteral("Paragrafo"));
    connect(MnuCarattere, &QAction::triggered, this,
            [this] { platform::chooseFont(*TXTextControl1, m_app.prompts()); });
    connect(MnuParagrafo, &QAction::triggered, this,
            [this] { platform::editParagraphs(*TXTextControl1, m_app.prompts()); });

    QMenu* progetti = menuBar()->addMenu(QStringLiteral("Progetti"));
    MnuMostraProgetti = progetti->addAction(QStringLiteral("Mostra progetti"));
    connect(MnuMostraProgetti, &QAction::triggered, this, &TFrmEditor::MnuMostraProgettiClick);

    menuBar()->addMenu(QStringLiteral("info"));
}

// --- the text ----------------------------------------------------------------------------------------

bool TFrmEditor::carica(const QString& file) {
    // Set around both branches and cleared before the error return, so a failed load still leaves
    // the flag off.
    m_caricando = true;
    bool letto = true;
    // A file that does not exist is not an error: it is treated as a new text, so letto stays
    // true.
    if (QFileInfo(file).isFile()) {
        // A failed load leaves the control as it was.
        letto = Documento.load(file, platform::RtfFormat);
    } else {
        // A new text starts empty and the next typing takes this format; the clear emits no change
        // because m_caricando is set.
        Documento.clear();
        QTextCharFormat carattere;
        carattere.setFontFamilies(QStringList{QStringLiteral("Times New Roman")});
        carattere.setFontPointSize(12);
        TXTextControl1->setCurrentCharFormat(carattere);
    }
    m_caricando = false;
    if (!letto) {
        m_app.prompts().error(Documento.errorString());
        return false;
    }
    // Only a successful load moves the cursor and clears Modificato; a failed one leaves the
    // previous text and its flag as they were.
    TXTextControl1->moveCursor(QTextCursor::Start);
    Modificato = false;
    return true;
}

bool TFrmEditor::LoadRelazione() {
    // Only the file name of the report path is used; the folder is the year's text folder, found
    // on disk first and the file then looked up inside it.
    const shared::OpenYear& anno = m_app.annoAperto();
    // A year brought over from Windows may spell the folder or the file in other case: read and save
    // where they are, a new file in the folder there is.
    const QString nome = QFileInfo(anno.paths().reportText(anno.year(), IdRelazione)).fileName();
    const QString file =
        platform::Paths::resolveExisting(platform::Paths::resolveExisting(anno.textDir()) + u'/' + nome);
    if (!carica(file))
        return false;
    FileRelazione = file;
    return true;
}

// The question comes before anything changes, so answering Annulla leaves the current text, its
// file and the window untouched.
bool TFrmEditor::Apri(const RelazioneDaAprire& relazione) {
    if (!chiediSalvataggio())
        return false;
    // LoadRelazione reads the IdRelazione member, so it is set first and put back on failure;
    // FileRelazione only changes on success, so Salva still writes the old text's file.
    const int prima = IdRelazione;
    IdRelazione = relazione.IdRelazione;
    if (!LoadRelazione()) {
        IdRelazione = prima;
        return false;
    }
    // Stored only once the text is loaded, since MnuMostraProgettiClick reads it later to find the
    // category.
    m_relazione = relazione;
    // The general report is not a leaf, so the workspace's current sector and category are left
    // alone for it.
    if (relazione.foglia) {
        TFrmArchivio& ws = *m_app.FrmArchivio;
        ws.IdSubSettoreCorrente = relazione.idSubSettore;
        ws.IdSettoreCorrente = relazione.idSettore;
        ws.CodCategoriaCorrente = relazione.codCategoria;
        ws.IntestazioneSettoreCategoria = relazione.intestazione;
    }
    // Both the menu item and the toolbar button are enabled only for a category.
    MnuMostraProgetti->setEnabled(relazione.progetti);
    TlbProgetti->setEnabled(relazione.progetti);
    setWindowTitle(relazione.caption);
    shared::mostraATuttoSchermo(this);
    raise();
    activateWindow();
    TXTextControl1->setFocus();
    return true;
}

bool TFrmEditor::chiediSalvataggio() {
    return eseguiRisposta(domandaSalvataggio());
}

// An unchanged text gives No without any dialog, so callers go ahead at once.
shared::Risposta TFrmEditor::domandaSalvataggio() {
    if (!Modificato)
        return shared::Risposta::No;
    return shared::chiediSalvataggio(m_app.prompts(), this, QStringLiteral("Conferma"),
                                     QStringLiteral("Vuoi salvare le modifiche %1?").arg(windowTitle()));
}

// Si saves only when something changed and passes on the save's result; No drops the changes so
// the next question is skipped; Annulla gives false.
bool TFrmEditor::eseguiRisposta(shared::Risposta risposta) {
    switch (risposta) {
    case shared::Risposta::Si:
        return !Modificato || MnuSalvaClick();
    case shared::Risposta::No:
        Modificato = false; // the changes are given up: not asked about again
        return true;
    case shared::Risposta::Annulla:
        break;
    }
    return false;
}

// Ignoring the event keeps the window open with its text when the user cancels or the save fails.
void TFrmEditor::closeEvent(QCloseEvent* event) {
    if (!chiediSalvataggio()) {
        event->ignore();
        return;
    }
    FindDialog->hide();
    event->accept();
}

// --- menus -------------------------------------------------------------------------------------------

bool TFrmEditor::MnuSalvaClick() {
    // Nothing has been opened yet when there is no file: false with no message.
    if (FileRelazione.isEmpty())
        return false;
    const QString cartella = QFileInfo(FileRelazione).absolutePath();
    // mkpath also succeeds when the folder is already there, and creates any missing parent
    // folders.
    if (!QDir().mkpath(cartella)) {
        m_app.prompts().error(QStringLiteral("Impossibile creare la cartella ") +
                              QDir::toNativeSeparators(cartella));
        return false;
    }
    // Written whole to a new file that then takes the old one's place.
    if (!Documento.save(FileRelazione, platform::RtfFormat)) {
        m_app.prompts().error(Documento.errorString());
        return false;
    }
    Modificato = false;
    return true;
}

// The view is disabled so the text cannot be edited while it is being printed, and re-enabled
// whatever the result.
bool TFrmEditor::MnuStampaClick() {
    TXTextControl1->setEnabled(false);
    ReportState stato;
    Stampe stampe(m_app.printer(), m_app.annoAperto(), stato, m_app.prompts());
    const bool stampato = stampaTestoEditor(stampe, Documento, IdRelazione);
    TXTextControl1->setEnabled(true);
    return stampato;
}

void TFrmEditor::MnuDocumentoClick() {
    // A cancelled file dialog gives no value, and then nothing is inserted.
    const auto file = m_app.prompts().openFileName(
        QStringLiteral("Insert Text"), QString(),
        QStringLiteral("RTF Format (*.rtf);;DOC Format (*.doc *.docx);;Text (*.txt);;Txm (*.txm)"));
    if (file)
        inserisciDocumento(*file);
}

bool TFrmEditor::inserisciDocumento(const QString& file) {
    // The file is read off the window's thread: a Word document goes through a converter that may take
    // its time.
    const int formato = formatoDaEstensione(file);
    // letto carries either the read contents in value or, when the read failed, the reason in
    // error.
    platform::LongTask lettura(this);
    const auto letto =
        lettura.run(QStringLiteral("Inserimento di %1").arg(QFileInfo(file).fileName()),
                    [&](platform::Progress&) { return platform::readTextFile(file, formato); });
    // Inserting is done on the window's thread with the wait cursor, after the read has finished.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QTextCursor cursore = TXTextControl1->textCursor();
    // A failed read skips the insert; the message below then shows the read's error instead of the
    // document's.
    const bool inserito = letto.value && Documento.insertContents(cursore, *letto.value);
    QApplication::restoreOverrideCursor();
    if (!inserito) {
        // The reason follows, so that a missing Word converter or an unreadable file is told apart.
        m_app.prompts().error(QStringLiteral("Can't import file: ") + file + QStringLiteral("\n\n") +
                              (letto.value ? Documento.errorString() : letto.error));
        return false;
    }
    // The copy that received the contents becomes the view's cursor.
    TXTextControl1->setTextCursor(cursore);
    return true;
}

void TFrmEditor::MnuSelezionaTuttoClick() {
    TXTextControl1->selectAll();
}

void TFrmEditor::setViewMode(int mode) {
    TXTextControl1->setViewMode(mode);
}

// Opens the project card for this text's category, but only when the text is a category and its
// leaf is still in the sector tree.
void TFrmEditor::MnuMostraProgettiClick() {
    if (!m_relazione.progetti)
        return;
    const shared::SectorNode* foglia = shared::sectorTreeLeaf(m_relazione.idSubSettore);
    if (!foglia)
        return;
    // The card works on this text's category, whatever the workspace selected since it was opened.
    TFrmArchivio& ws = *m_app.FrmArchivio;
    ws.IdSubSettoreCorrente = m_relazione.idSubSettore;
    ws.IdSettoreCorrente = m_relazione.idSettore;
    ws.CodCategoriaCorrente = m_relazione.codCategoria;
    ws.IntestazioneSettoreCategoria = m_relazione.intestazione;
    const shared::SectorNode* selezionato = ws.nodoSelezionato();
    // When the leaf is already the selected node, selecting it again would change nothing, so the
    // change handler is run directly to reload.
    if (selezionato && selezionato->position == foglia->position)
        ws.TreeViewArchivioCambia();
    else
        ws.selezionaNodo(foglia->position);
    // The list was kept when the user chose to keep unsaved edits of the card: the card stays as it is.
    const data::Query& lista = m_app.FrmModuloDati->QrProgetti;
    // The card opens only when the project list is open, AmbitoStampa is 3 and the list was read
    // for this text's sub-sector; otherwise the editor stays as it is.
    if (!lista.isOpen() || ws.AmbitoStampa != 3 ||
        lista.param(QStringLiteral("vIdSettore")).toInt() != m_relazione.idSubSettore)
        return;
    m_app.FrmScheda->Mostra(TFrmScheda::Modalita::Completa);
    // Closing goes through closeEvent, so unsaved text is asked about; if that is cancelled the
    // editor stays open behind the card.
    close();
}

// --- opening from the workspace ----------------------------------------------------------------------

bool apriRelazioneDalNodo(TolvProjectApp& app, const shared::SectorNode& nodo) {
    using Kind = shared::SectorNode::Kind;
    // A sector node, or no year open, opens nothing and gives false.
    shared::OpenYear& anno = app.annoAperto();
    if (nodo.kind == Kind::Sector || !anno.isOpen())
        return false;
    const QString titolo =
        QStringLiteral("Tolv anno ") + app.FrmModuloDati->AnnoArchivio + QStringLiteral(" - ");
    RelazioneDaAprire relazione;
    // The general report takes the fixed id and leaves foglia and progetti false, so the workspace
    // is not changed and Mostra progetti stays disabled.
    if (nodo.kind == Kind::GeneralReport) {
        relazione.IdRelazione = shared::GeneralReportId;
        relazione.caption = titolo + QStringLiteral("Relazione generale");
        return app.FrmEditor->Apri(relazione);
    }
    QString error;
    QVariantList riga;
    // A failed query is shown and gives false; a query that finds no row succeeds with riga empty.
    if (!anno.connection()->firstRow(
            QStringLiteral("SELECT Id_subSettore, Id_settore, Cod_Categoria FROM SubSettori "
                           "WHERE Id_subSettore = :id"),
            {{QStringLiteral("id"), nodo.idSubSettore}}, &riga, &error)) {
        app.prompts().error(error);
        return false;
    }
    const shared::SectorNode* settore = shared::sectorTreeTop(nodo.idSettore);
    relazione.foglia = true;
    relazione.progetti = nodo.kind == Kind::Category;
    // With no row the node's own ids are used and codCategoria ends up empty, since value(2) of an
    // empty list is an invalid variant.
    relazione.IdRelazione = riga.isEmpty() ? nodo.idSubSettore : riga.value(0).toInt();
    // The text's id and the sub-sector are the same number, so Mostra progetti looks up the leaf
    // by IdRelazione.
    relazione.idSubSettore = relazione.IdRelazione;
    relazione.idSettore = riga.isEmpty() ? nodo.idSettore : riga.value(1).toInt();
    relazione.codCategoria = riga.value(2).toString();
    // A node whose sector is not found in the tree still gets a heading, with an empty sector
    // part: " - <leaf>".
    relazione.intestazione = (settore ? settore->text : QString()) + QStringLiteral(" - ") + nodo.text;
    relazione.caption = titolo + relazione.intestazione;
    return app.FrmEditor->Apri(relazione);
}

} // namespace tolvproject
