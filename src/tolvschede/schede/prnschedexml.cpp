/*
 * A window shows the programme's XML file as indented text, builds the file in PredisponeXML and
 * copies it elsewhere in Esporta. PredisponeXML runs in three stages. First come checks on the
 * window's thread: open year, stored summary, body data, the question about the missing ID and a
 * replaced year. Then a long task opens the year on its own connection, rebuilds the summaries and
 * builds the file, handing back an XmlPredisposto. Finally, back on the window's thread, the year
 * is checked again, the summary lists are reopened, and the file is written and shown. m_file
 * names the file shown; Esporta copies from it and lascia empties it, so the two agree.
 */
#include "tolvschede/schede/prnschedexml.h"

#include "data/connection.h"
#include "platform/cp1252.h"
#include "platform/longtask.h"
#include "platform/paths.h"
#include "platform/plaintextview.h"
#include "platform/prompts.h"
#include "shared/openyear.h"
#include "shared/sessioneanno.h"
#include "tolvschede/app/datamodulereg.h"
#include "tolvschede/app/tolvschedeapp.h"
#include "tolvschede/editor/schede.h"
#include "tolvschede/osservatorio/riepilogo.h"
#include "tolvschede/schede/esportaxml.h"
#include "tolvschede/schede/lettura.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QToolButton>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace tolvschede {

namespace {

// The hourglass while the export runs, back on every path.
struct Clessidra {
    // Both the cursor change and its undo follow the object's scope, so every return after the
    // object is made restores the cursor.
    Clessidra() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Clessidra() { QApplication::restoreOverrideCursor(); }
};

const QString kMancaId =
    QStringLiteral("ATTENZIONE\r\n\r\nManca l'ID Amministrazione \n\rSe vuoi inserire l'ID "
                   "fornito dalla Regione clicca  Yes\n\rdiversamente clicca  No  per "
                   "continuare  ");

} // namespace

QString xmlLeggibile(const QByteArray& file) {
    const QString testo = platform::decodeCp1252(file);
    const qsizetype fineRiga = testo.indexOf(u'\n');
    // The first line is kept as written. With the declaration on it, "<?xml ...?>\n<a><b/></a>"
    // becomes that line, then "<a>", "  <b/>" and "</a>" on lines of their own. A file without a
    // line feed keeps no first line.
    QString out = fineRiga < 0 ? QString() : testo.left(fineRiga).trimmed() + u'\n';
    QXmlStreamReader lettore(testo);
    QXmlStreamWriter scrittore(&out);
    scrittore.setAutoFormatting(true);
    scrittore.setAutoFormattingIndent(2);
    while (!lettore.atEnd()) {
        lettore.readNext();
        // The start-document token is skipped so the writer does not add a declaration of its own
        // after the kept line.
        if (lettore.tokenType() != QXmlStreamReader::StartDocument)
            scrittore.writeCurrentToken(lettore);
    }
    // On a parse error the partial tree is dropped and the decoded text is returned whole.
    return lettore.hasError() ? testo : out;
}

TFrmPrnSchedeXML::TFrmPrnSchedeXML(TolvSchedeApp& app)
    : FinestraSchede(QStringLiteral("FrmPrnSchedeXML")), m_app(app) {
    WBSchedeXML = new platform::PlainTextView(this);
    WBSchedeXML->setObjectName(QStringLiteral("WBSchedeXML"));
    setVista(WBSchedeXML);
    connect(WBSchedeXML, &platform::PlainTextView::loadProgress, this,
            [this](qsizetype mostrati, qsizetype tutti) {
                caricamento(mostrati, tutti, QStringLiteral("caricamento del file %p%"));
            });
    connect(WBSchedeXML, &platform::PlainTextView::loadFinished, PrbCaricamento, &QWidget::hide);
    TlbScheda3 = pulsante(QStringLiteral("TlbScheda3"), QStringLiteral("   Esporta"));
    TlbColseSchede = pulsante(QStringLiteral("TlbColseSchede"), QStringLiteral("   Chiudi  XML   "));
    connect(TlbScheda3, &QToolButton::clicked, this, &TFrmPrnSchedeXML::Esporta);
    connect(TlbColseSchede, &QToolButton::clicked, this, &QDialog::hide);
    legaAllAnno(app.sessione());
}

void TFrmPrnSchedeXML::lascia() {
    m_file.clear();
    WBSchedeXML->clearText();
    FinestraSchede::lascia();
}

void TFrmPrnSchedeXML::mostraFile(const QString& file, const QString& testo) {
    m_file = file;
    WBSchedeXML->showText(testo);
    LblHeader->setText(QStringLiteral("file  XML "));
    mostra();
}

void TFrmPrnSchedeXML::Mostra() {
    QString file;
    DatiEnte ente;
    QString errore;
    if (m_app.annoAperto().isOpen() &&
        leggiEnte(*m_app.annoAperto().connection(), m_app.IdEnte(), &ente, &errore)) {
        file = fileXml(m_app.paths(), ente.COD_FISC, m_app.DataModule1->AnnoArchivio);
        if (!QFile::exists(file))
            file.clear();
    }
    QFile f(file);
    mostraFile(file, !file.isEmpty() && f.open(QIODevice::ReadOnly) ? xmlLeggibile(f.readAll()) : QString());
}

namespace {

// What the worker of "   Predispone   XML" hands back.
struct XmlPredisposto {
    // True once the rebuild succeeded, so the window reloads the summary lists even when the build
    // that followed failed or was cancelled.
    bool riepilogoRifatto = false;
    bool annullato = false;
    QString errore;
    XmlProgramma xml;
    QString leggibile; // the text the viewer shows of it
};

} // namespace

bool TFrmPrnSchedeXML::PredisponeXML() {
    platform::LongTask lavoro(m_app.FrmSchede.get());
    return PredisponeXML(lavoro);
}

bool TFrmPrnSchedeXML::PredisponeXML(platform::LongTask& lavoro) {
    // Whatever this export leaves, the window does not go on showing the file of an earlier one.
    auto fallito = [this](const QString& errore) {
        lascia();
        if (!errore.isEmpty())
            m_app.prompts().error(errore);
        return false;
    };
    TDataModule1& dm = *m_app.DataModule1;
    shared::OpenYear& anno = m_app.annoAperto();
    if (!anno.isOpen())
        return fallito(QStringLiteral("L'archivio dell'anno %1 non è aperto").arg(dm.AnnoArchivio));
    // What was typed on the summary is stored first: the rebuild keeps it.
    if (!dm.ApplyScheda1())
        return fallito(QString());
    DatiEnte ente;
    QString errore;
    if (!leggiEnte(*anno.connection(), m_app.IdEnte(), &ente, &errore))
        return fallito(errore);
    // Asked before the work starts, which then runs to its end without a question.
    if (ente.Id_Amministrazione < 1 && m_app.prompts().question(QStringLiteral("Conferma"), kMancaId) &&
        MostraDatiComunali)
        MostraDatiComunali();
    // A year replaced while the question or the body's dialog was open (the main program's restore) is
    // told before anything else, and nothing is made from the year that went.
    if (m_app.sessione().verificaSostituito())
        return fallito(QString());

    // The summaries rebuilt and the file built off the window's thread, on a connection of the work's own.
    const platform::Paths paths = m_app.paths();
    const QString idEnte = m_app.IdEnte();
    const QString annoXml = anno.year();
    const NoteSchede note = CaricaNote(paths);
    auto esito =
        lavoro.run(QStringLiteral("Predisposizione del file XML"),
                   [paths, idEnte, annoXml, note](platform::Progress& avanzamento) {
                       XmlPredisposto r;
                       // A failure to open leaves riepilogoRifatto false and the error set, so
                       // nothing is reloaded afterwards.
                       shared::OpenYear proprio(paths);
                       proprio.setIdEnte(idEnte);
                       if (!proprio.open(annoXml, &r.errore))
                           return r;
                       data::Connection& db = *proprio.connection();
                       avanzamento.setLabel(QStringLiteral("Riepilogo dei progetti"));
                       const shared::Esito rifatto = ImpostaRiepilogoScheda1(db, idEnte, annoXml.toInt());
                       if (!rifatto.ok()) {
                           r.errore = rifatto.errore();
                           return r;
                       }
                       r.riepilogoRifatto = true;
                       avanzamento.setLabel(QStringLiteral("Opere del file XML"));
                       // A cancel during the rebuild skips the build entirely.
                       auto xml = avanzamento.cancelRequested()
                                      ? shared::Risultato<XmlProgramma>::fallito(QString())
                                      : costruisciXml(db, idEnte, annoXml.toInt(), note, &avanzamento);
                       // Checked after the build as well, so a cancel outranks any build error.
                       r.annullato = avanzamento.cancelRequested();
                       if (r.annullato)
                           return r;
                       if (!xml.ok()) {
                           r.errore = xml.errore();
                           return r;
                       }
                       // The readable text is made here, off the window's thread.
                       r.leggibile = xmlLeggibile(xml->byte);
                       r.xml = std::move(xml.valore());
                       return r;
                   });
    // An empty value means the task itself failed; its error is shown.
    if (!esito.value)
        return fallito(esito.error);
    const XmlPredisposto& r = *esito.value;
    // A year replaced while the work ran is told first, and the file made meanwhile is not written.
    if (m_app.sessione().verificaSostituito())
        return fallito(QString());
    Clessidra clessidra;
    // The lists of the summaries show the rebuild (a failure is shown there).
    if (r.riepilogoRifatto && !dm.riapriRiepiloghi())
        return fallito(QString());
    if (r.annullato) // nothing written
        return fallito(QString());
    if (!r.errore.isEmpty())
        return fallito(r.errore);
    // Written only now, after every check has passed.
    const QString file = paths.formsFile(r.xml.nomeFile);
    if (const shared::Esito scritto = scriviFile(file, r.xml.byte); !scritto.ok())
        return fallito(scritto.errore());
    mostraFile(file, r.leggibile);
    return true;
}

bool TFrmPrnSchedeXML::Esporta() {
    QFile origine(m_file);
    // An empty name and an unreadable file get the same message.
    if (m_file.isEmpty() || !origine.open(QIODevice::ReadOnly)) {
        m_app.prompts().error(QStringLiteral("Non c'è un file XML da esportare"));
        return false;
    }
    const QString nome = QFileInfo(m_file).fileName();
    const std::optional<QString> destinazione = m_app.prompts().saveFileName(nome, nome, QString());
    // No name, or an empty one, is taken as a cancel and shows nothing.
    if (!destinazione || destinazione->isEmpty())
        return false;
    // The bytes are copied unchanged, code page included.
    const shared::Esito copiato = scriviFile(*destinazione, origine.readAll());
    if (!copiato.ok())
        m_app.prompts().error(copiato.errore());
    return copiato.ok();
}

} // namespace tolvschede
