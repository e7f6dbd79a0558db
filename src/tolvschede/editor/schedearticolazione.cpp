// The tab "  Articolazione finanziaria    " of the observatory editor: the codes of a work, its start and
// end of works by quarter, and its cost split over the three years.

#include "tolvschede/editor/schede.h"

#include "data/query.h"
#include "platform/prompts.h"
#include "shared/campoimporto.h"
#include "shared/fieldbinder.h"
#include "shared/formato.h"
#include "shared/querygrid.h"
#include "tolvschede/app/datamodulereg.h"
#include "tolvschede/app/tolvschedeapp.h"
#include "tolvschede/editor/scelte.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace tolvschede {

namespace {

// Rows whose commitments do not add up to their cost are drawn on red.
class RigheRosse : public QStyledItemDelegate {
public:
    // Holds a reference to the query, not a copy, and reads rows from it at paint time, so the
    // query must outlive the delegate and its grid.
    RigheRosse(data::Query& query, QObject* parent) : QStyledItemDelegate(parent), m_query(query) {}

protected:
    // The base style is filled first, so only the background is replaced. Rows past the query's
    // row count, or any row while the query is closed, keep the default look.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (!m_query.isOpen() || index.row() >= m_query.rowCount())
            return;
        // The row being edited shows what was typed in it.
        const data::RecordView riga =
            index.row() == m_query.recNo() ? m_query.record() : m_query.recordAt(index.row());
        // For example, commitments of 100, 0 and 0 against a cost of 120 paint the row red.
        // Commitments of 0, 120 and 0 leave it as it is.
        if (impegniNonTornano(riga))
            option->backgroundBrush = QBrush(Qt::red);
    }

private:
    data::Query& m_query;
};

} // namespace

// Builds the tab from two parts. On the left is a narrow grid of work names from the observatory
// query. On the right is a scrollable column with the codes, the quarter fields, the three
// commitments with their total, and the cost, year and name. The quarter choice panel is created
// hidden inside that column, and the page goes back to the caller.
QWidget* TFrmSchede::creaSchedaArticolazione() {
    auto* pagina = new QWidget(PgcSchede);
    DBGridProgetti1 = new shared::QueryGrid(
        osservatorio(), {{QStringLiteral("Denominazione"), QStringLiteral("Progetti  n. 0"), {}, false}},
        pagina);
    DBGridProgetti1->setObjectName(QStringLiteral("DBGridProgetti1"));
    DBGridProgetti1->setMinimumWidth(200);
    DBGridProgetti1->setMaximumWidth(280);
    // The delegate is parented to the grid, so it is destroyed with it. It shares the same
    // observatory query the grid shows.
    DBGridProgetti1->setItemDelegate(new RigheRosse(osservatorio(), DBGridProgetti1));
    collegaGriglia(DBGridProgetti1);

    auto* scorrimento = new QScrollArea(pagina);
    scorrimento->setWidgetResizable(true);
    scorrimento->setFrameShape(QFrame::NoFrame);
    auto* destra = new QWidget;
    m_articolazione = destra;
    scorrimento->setWidget(destra);
    auto* colonna = new QVBoxLayout(destra);

    auto* titolo = new QLabel(QStringLiteral("articolazione finanziaria"), destra);
    QFont grande = titolo->font();
    grande.setPointSize(grande.pointSize() + 4);
    grande.setBold(true);
    titolo->setFont(grande);
    colonna->addWidget(titolo);

    auto* codici = new QFormLayout;
    EdtCodAmministrazione = m_binder->lineEdit(destra, QStringLiteral("CodAmministrazione"));
    EdtCUI = m_binder->lineEdit(destra, QStringLiteral("CUI"));
    codici->addRow(QStringLiteral("Codice interno Amministrazione"), EdtCodAmministrazione);
    codici->addRow(QStringLiteral("Codice unico intervento"), EdtCUI);
    colonna->addLayout(codici);

    // Start and end side by side: the quarter panel opens under either with its width and leaves the
    // other in view.
    auto* tempo = new QGroupBox(QStringLiteral("Tempo stimato per la  esecuzione lavori"), destra);
    auto* lt = new QHBoxLayout(tempo);
    EdtTrimInizio = m_binder->lineEdit(tempo, QStringLiteral("vTrimInizio"));
    EdtTrimFine = m_binder->lineEdit(tempo, QStringLiteral("vTrimFine"));
    const std::pair<QString, QLineEdit*> trimestri[] = {
        {QStringLiteral("Trim/Anno Inizio lavori  "), EdtTrimInizio},
        {QStringLiteral("Trim/Anno Fine lavori"), EdtTrimFine}};
    for (const auto& [testo, campo] : trimestri) {
        // These fields never take typing, so a value reaches the record only through
        // salvaTrimestre.
        campo->setReadOnly(true); // chosen in the quarter panel
        campo->setFixedWidth(260);
        auto* etichetta = new QLabel(testo, tempo);
        etichetta->setBuddy(campo);
        lt->addWidget(etichetta);
        lt->addWidget(campo);
        lt->addSpacing(24);
    }
    lt->addStretch();
    colonna->addWidget(tempo);

    auto* risorse =
        new QGroupBox(QStringLiteral("RISORSE FINANZIARIE  (espresse in migliaia di euro )"), destra);
    auto* lr = new QGridLayout(risorse);
    // One column per year. k + 1 gives the field suffix, so k = 0 binds Impegno_Spesa_Anno1 and k
    // = 2 binds Impegno_Spesa_Anno3.
    for (int k = 0; k < 3; ++k) {
        LblImpegno[k] = new QLabel(QStringLiteral("importo anno "), risorse);
        EdtImpegno[k] = new QLineEdit(risorse);
        EdtImpegno[k]->setAlignment(Qt::AlignRight);
        auto* importo = new shared::CampoImporto(EdtImpegno[k], osservatorio(),
                                                 QStringLiteral("Impegno_Spesa_Anno%1").arg(k + 1),
                                                 m_app.prompts(), this);
        importo->setModificaConDecimali(true);
        // Leaving any of the three amounts refreshes the triennium total, which is not bound to a
        // field.
        connect(importo, &shared::CampoImporto::lasciato, this, &TFrmSchede::ImpostaParametri);
        LblImpegno[k]->setBuddy(EdtImpegno[k]);
        lr->addWidget(LblImpegno[k], 0, k);
        lr->addWidget(EdtImpegno[k], 1, k);
    }
    // Bound to no field: its text is set only by ImpostaParametri.
    EdtTotaleTriennio = new QLineEdit(risorse);
    EdtTotaleTriennio->setReadOnly(true);
    EdtTotaleTriennio->setAlignment(Qt::AlignRight);
    lr->addWidget(new QLabel(QStringLiteral("   TOTALE    TRIENNIO"), risorse), 0, 3);
    lr->addWidget(EdtTotaleTriennio, 1, 3);
    colonna->addWidget(risorse);

    auto* lavoro = new QFormLayout;
    // Read-only because CostoProgetto is written by CalcolaCostoProgetto from the nine source
    // amounts, not typed here.
    EdtCostoArticolazione = m_binder->lineEdit(destra, QStringLiteral("CostoProgetto"));
    EdtCostoArticolazione->setReadOnly(true);
    EdtCostoArticolazione->setAlignment(Qt::AlignRight);
    EdtCostoArticolazione->setMaximumWidth(160);
    // Here the year is typed: the commitments stay as they are.
    EdtAnnoArticolazione = m_binder->lineEdit(destra, QStringLiteral("Tolv_Anno"));
    EdtAnnoArticolazione->setMaximumWidth(80);
    LblDenominazioneArticolazione = new QLabel(destra);
    LblDenominazioneArticolazione->setWordWrap(true);
    m_binder->show(LblDenominazioneArticolazione, QStringLiteral("Denominazione"));
    lavoro->addRow(QStringLiteral("Costo progetto "), EdtCostoArticolazione);
    lavoro->addRow(QStringLiteral("Anno riferimento"), EdtAnnoArticolazione);
    lavoro->addRow(LblDenominazioneArticolazione);
    colonna->addLayout(lavoro);
    colonna->addStretch();

    // A child of the right column rather than a layout member, so it can float over the other
    // widgets when mostraSotto places it.
    PnlTrimestre = new QFrame(destra);
    PnlTrimestre->setFrameShape(QFrame::Panel);
    PnlTrimestre->setFrameShadow(QFrame::Raised);
    PnlTrimestre->setAutoFillBackground(true);
    LstTrimestri = new QListWidget(PnlTrimestre);
    LstTrimestri->addItems({QStringLiteral("1°  trimestre"), QStringLiteral("2°  trimestre"),
                            QStringLiteral("3°  trimestre"), QStringLiteral("4°  trimestre")});
    LstAnniTrimestre = new QListWidget(PnlTrimestre);
    // Three year rows with no text set here. salvaTrimestre turns the chosen row's text into the
    // year, and an empty text gives 0.
    LstAnniTrimestre->addItems({QString(), QString(), QString()});
    for (QListWidget* l : {LstTrimestri, LstAnniTrimestre}) {
        l->setFixedHeight(altezzaScelta(l, 0, 4));
        l->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        // As narrow as its items: the panel takes the field's width.
        l->setMinimumWidth(l->sizeHintForColumn(0) + 2 * l->frameWidth() + 4);
        // The Ignored horizontal policy lets the panel follow the clicked field's width rather
        // than the lists' hints.
        l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    }
    BtnSalvaTrimestre = new QPushButton(QStringLiteral("salva"), PnlTrimestre);
    BtnEsciTrimestre = new QPushButton(QStringLiteral("esci"), PnlTrimestre);
    auto* lp = new QGridLayout(PnlTrimestre);
    lp->addWidget(LstTrimestri, 0, 0);
    lp->addWidget(LstAnniTrimestre, 0, 1);
    lp->addWidget(BtnSalvaTrimestre, 1, 0);
    lp->addWidget(BtnEsciTrimestre, 1, 1);
    PnlTrimestre->hide();
    // Each quarter field opens the same panel under itself and records which of the two is being
    // chosen.
    alClic(EdtTrimInizio, [this] { trimestreCliccato(TrimestreInizio); });
    alClic(EdtTrimFine, [this] { trimestreCliccato(TrimestreFine); });
    connect(BtnSalvaTrimestre, &QPushButton::clicked, this, &TFrmSchede::salvaTrimestre);
    connect(BtnEsciTrimestre, &QPushButton::clicked, this, &TFrmSchede::esciTrimestre);

    // The grid stays between 200 and 280 pixels wide, and stretch factor 1 gives all the remaining
    // width to the scroll area.
    auto* riga = new QHBoxLayout(pagina);
    riga->addWidget(DBGridProgetti1);
    riga->addWidget(scorrimento, 1);
    return pagina;
}

// Returns early while the tab is not built yet. Otherwise it shows the exact sum of the current
// record's three commitments, or clears the field when there is no current row.
void TFrmSchede::ImpostaParametri() {
    if (!EdtTotaleTriennio)
        return;
    EdtTotaleTriennio->setText(rigaCorrente() ? shared::formatN(totaleTriennio(osservatorio().record()), 8, 0)
                                              : QString());
}

// Closes any other open choice first. It then stores the mode that salvaTrimestre reads and resets
// both lists to their first rows, so a stale selection never carries over. The panel opens under
// the matching field at its hinted height.
void TFrmSchede::trimestreCliccato(int modo) {
    nascondiScelte();
    ModoTrimestre = modo;
    LstTrimestri->setCurrentRow(0);
    LstAnniTrimestre->setCurrentRow(0);
    QLineEdit* campo = modo == TrimestreInizio ? EdtTrimInizio : EdtTrimFine;
    mostraSotto(PnlTrimestre, campo, PnlTrimestre->sizeHint().height());
}

bool TFrmSchede::salvaTrimestre() {
    // The panel closes before any check, so it is gone even when nothing is stored.
    PnlTrimestre->hide();
    if (!rigaCorrente() || LstTrimestri->currentRow() < 0 || LstAnniTrimestre->currentRow() < 0)
        return false;
    data::Query& q = osservatorio();
    const int anno = LstAnniTrimestre->currentItem()->text().toInt();
    // Any mode other than TrimestreFine is treated as the start.
    const auto modo = ModoTrimestre == TrimestreFine ? TrimestreFine : TrimestreInizio;
    const QString campo = modo == TrimestreInizio ? QStringLiteral("TrimInizio") : QStringLiteral("TrimFine");
    // Year then quarter: year 2027 with the third row (index 2) stores "20273" in TrimInizio or
    // TrimFine. A refused write shows the query's error and warns of nothing.
    if (!q.setValue(campo, valoreTrimestre(anno, LstTrimestri->currentRow() + 1))) {
        errore(q.lastError());
        return false;
    }
    // Only warnings: the value stays stored.
    for (const QString& avviso : avvisiTrimestri(modo, q.asString(u"TrimInizio"), q.asString(u"TrimFine"),
                                                 q.asInt(u"Tolv_Anno"), anno, annoAperto()))
        m_app.prompts().showMessage(avviso);
    return true;
}

void TFrmSchede::esciTrimestre() {
    // Nothing is written: the panel only closes.
    PnlTrimestre->hide();
}

} // namespace tolvschede
