#include "tolvschede/schede/prnschedexml.h"

#include "platform/cp1252.h"
#include "platform/prompts.h"
#include "shared/openyear.h"
#include "tolvschede/app/datamodulereg.h"
#include "tolvschede/app/tolvschedeapp.h"
#include "tolvschede/schede/esportaxml.h"
#include "tolvschede/schede/lettura.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace tolvschede {

namespace {

// The hourglass while the export runs, back on every path.
struct Clessidra {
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
    QString out = fineRiga < 0 ? QString() : testo.left(fineRiga).trimmed() + u'\n';
    QXmlStreamReader lettore(testo);
    QXmlStreamWriter scrittore(&out);
    scrittore.setAutoFormatting(true);
    scrittore.setAutoFormattingIndent(2);
    while (!lettore.atEnd()) {
        lettore.readNext();
        if (lettore.tokenType() != QXmlStreamReader::StartDocument)
            scrittore.writeCurrentToken(lettore);
    }
    return lettore.hasError() ? testo : out;
}

TFrmPrnSchedeXML::TFrmPrnSchedeXML(TolvSchedeApp& app)
    : FinestraSchede(QStringLiteral("FrmPrnSchedeXML")), m_app(app) {
    WBSchedeXML = new QPlainTextEdit(this);
    WBSchedeXML->setObjectName(QStringLiteral("WBSchedeXML"));
    WBSchedeXML->setReadOnly(true);
    WBSchedeXML->setLineWrapMode(QPlainTextEdit::NoWrap);
    setVista(WBSchedeXML);
    TlbScheda3 = pulsante(QStringLiteral("TlbScheda3"), QStringLiteral("   Esporta"));
    TlbColseSchede = pulsante(QStringLiteral("TlbColseSchede"), QStringLiteral("   Chiudi  XML   "));
    connect(TlbScheda3, &QToolButton::clicked, this, &TFrmPrnSchedeXML::Esporta);
    connect(TlbColseSchede, &QToolButton::clicked, this, &QDialog::hide);
}

void TFrmPrnSchedeXML::mostraFile(const QString& file) {
    m_file = file;
    QFile f(file);
    WBSchedeXML->setPlainText(!file.isEmpty() && f.open(QIODevice::ReadOnly) ? xmlLeggibile(f.readAll())
                                                                             : QString());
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
    mostraFile(file);
}

bool TFrmPrnSchedeXML::PredisponeXML() {
    Clessidra clessidra;
    // Whatever this export leaves, the window does not go on showing the file of an earlier one.
    auto fallito = [this](const QString& errore) {
        m_file.clear();
        WBSchedeXML->clear();
        hide();
        if (!errore.isEmpty())
            m_app.prompts().error(errore);
        return false;
    };
    TDataModule1& dm = *m_app.DataModule1;
    if (!dm.ImpostaRiepilogoScheda1())
        return fallito(QString());
    data::Connection& db = *m_app.annoAperto().connection();
    DatiEnte ente;
    QString errore;
    if (!leggiEnte(db, m_app.IdEnte(), &ente, &errore))
        return fallito(errore);
    if (ente.Id_Amministrazione < 1 && m_app.prompts().question(QStringLiteral("Conferma"), kMancaId) &&
        MostraDatiComunali)
        MostraDatiComunali();
    const auto file =
        EsportaXML(db, m_app.paths(), m_app.IdEnte(), dm.AnnoArchivio.toInt(), CaricaNote(m_app.paths()));
    if (!file.ok())
        return fallito(file.errore());
    mostraFile(file.valore());
    return true;
}

bool TFrmPrnSchedeXML::Esporta() {
    QFile origine(m_file);
    if (m_file.isEmpty() || !origine.open(QIODevice::ReadOnly)) {
        m_app.prompts().error(QStringLiteral("Non c'è un file XML da esportare"));
        return false;
    }
    const QString nome = QFileInfo(m_file).fileName();
    const std::optional<QString> destinazione = m_app.prompts().saveFileName(nome, nome, QString());
    if (!destinazione || destinazione->isEmpty())
        return false;
    const shared::Esito copiato = scriviFile(*destinazione, origine.readAll());
    if (!copiato.ok())
        m_app.prompts().error(copiato.errore());
    return copiato.ok();
}

} // namespace tolvschede
