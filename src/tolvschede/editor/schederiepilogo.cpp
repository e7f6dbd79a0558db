// The tab "   Riepilogo finanziario   " of the observatory editor: the totals of form 1 (the row of
// RiepilogoScheda1), what the user adds to them, and the goods and services total.

#include "tolvschede/editor/schede.h"

#include "data/query.h"
#include "platform/prompts.h"
#include "shared/campoimporto.h"
#include "shared/formato.h"
#include "tolvschede/app/datamodulereg.h"
#include "tolvschede/app/tolvschedeapp.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tolvschede {

namespace {

struct RigaRiepilogo {
    QString testo;
    QString campo;  // the yearly fields are campo + 1, 2, 3
    QString totale; // the triennium's sum
    bool modificabile;
};

const QList<RigaRiepilogo>& righeRiepilogo() {
    static const QList<RigaRiepilogo> righe = {
        {QStringLiteral("Stanziamenti di bilancio"), QStringLiteral("Staziamenti_bilancio"),
         QStringLiteral("vSommaBilancio"), true},
        {QStringLiteral("Entrate aventi destinazione vincolata per legge"),
         QStringLiteral("Entrate_vincolate"), QStringLiteral("vSommaVincolate"), true},
        {QStringLiteral("Entrate acquisite mediante contrazione di mutuo"), QStringLiteral("Mutui"),
         QStringLiteral("vSommaMutuo"), true},
        {QStringLiteral("Entrate acquisite mediante apporti di capitali privati"),
         QStringLiteral("Capitali_privati"), QStringLiteral("vSommaCapitali_privati"), false},
        {QStringLiteral("Trasferimento di immobili art. 53, commi 6-7 decreto legislativo n. 163/2006"),
         QStringLiteral("Trasferimento_immobili"), QStringLiteral("vSommaTrasferimento_immobili"), false},
        {QStringLiteral("Altro"), QStringLiteral("Altro"), QStringLiteral("vSommaAltro"), true},
    };
    return righe;
}

} // namespace

QWidget* TFrmSchede::creaSchedaRiepilogo() {
    auto* scorrimento = new QScrollArea(PgcSchede);
    scorrimento->setWidgetResizable(true);
    scorrimento->setFrameShape(QFrame::NoFrame);
    auto* pagina = new QWidget;
    scorrimento->setWidget(pagina);
    auto* colonna = new QVBoxLayout(pagina);

    auto* titolo = new QLabel(QStringLiteral("riepilogo finanziario "), pagina);
    QFont grande = titolo->font();
    grande.setPointSize(grande.pointSize() + 4);
    grande.setBold(true);
    titolo->setFont(grande);
    colonna->addWidget(titolo);

    QPalette evidenziata = palette();
    evidenziata.setColor(QPalette::Base, palette().color(QPalette::ToolTipBase));
    data::Query& scheda1 = m_dm->QrScheda1;
    const auto casella = [&](const QString& campo, bool modificabile) {
        auto* e = new QLineEdit(pagina);
        e->setAlignment(Qt::AlignRight);
        e->setMinimumWidth(110);
        e->setReadOnly(!modificabile);
        if (modificabile)
            e->setPalette(evidenziata);
        auto* importo = new shared::CampoImporto(e, scheda1, campo, m_app.prompts(), this);
        importo->setModificaConDecimali(true);
        EdtRiepilogo.insert(campo, e);
        return e;
    };

    auto* tabella = new QGridLayout;
    for (int k = 0; k < 3; ++k) {
        LblRiepilogoAnno[k] = new QLabel(QStringLiteral("impegni anno "), pagina);
        tabella->addWidget(LblRiepilogoAnno[k], 0, k + 1, Qt::AlignCenter);
    }
    tabella->addWidget(new QLabel(QStringLiteral("   TOTALE    TRIENNIO"), pagina), 0, 4, Qt::AlignCenter);
    int r = 1;
    for (const RigaRiepilogo& riga : righeRiepilogo()) {
        auto* etichetta = new QLabel(riga.testo, pagina);
        etichetta->setWordWrap(true);
        tabella->addWidget(etichetta, r, 0);
        for (int k = 1; k <= 3; ++k)
            tabella->addWidget(casella(riga.campo + QString::number(k), riga.modificabile), r, k);
        tabella->addWidget(casella(riga.totale, false), r, 4);
        ++r;
    }
    auto* totali = new QLabel(QStringLiteral("TOTALI"), pagina);
    QFont grassetto = totali->font();
    grassetto.setBold(true);
    totali->setFont(grassetto);
    tabella->addWidget(totali, r, 0);
    for (int k = 1; k <= 3; ++k)
        tabella->addWidget(casella(QStringLiteral("vSommaAnno%1").arg(k), false), r, k);
    tabella->addWidget(casella(QStringLiteral("vSommaTotaleTriennio"), false), r, 4);
    ++r;
    // The provision is of the first year; the goods and services are of the whole triennium.
    auto* accantonamento = new QLabel(
        QStringLiteral(
            "Accantonamento di cui all'art. 12, comma 1 del D.P.R. n. 207/2010 riferito al primo anno"),
        pagina);
    accantonamento->setWordWrap(true);
    tabella->addWidget(accantonamento, r, 0);
    tabella->addWidget(casella(QStringLiteral("Accantonamento"), true), r++, 1);
    EdtTotaleForniture = new QLineEdit(pagina);
    EdtTotaleForniture->setReadOnly(true);
    EdtTotaleForniture->setAlignment(Qt::AlignRight);
    tabella->addWidget(new QLabel(QStringLiteral("Totale forniture e servizi  "), pagina), r, 0);
    tabella->addWidget(EdtTotaleForniture, r, 4);
    tabella->setColumnStretch(0, 3);
    for (int k = 1; k <= 4; ++k)
        tabella->setColumnStretch(k, 1);
    colonna->addLayout(tabella);
    colonna->addWidget(new QLabel(QStringLiteral("Inserire eventuali valori nei campi evidenziati"), pagina));
    colonna->addStretch();
    return scorrimento;
}

bool TFrmSchede::AggiornaRiepilogo() {
    // Until the rebuild has succeeded the total shown may be of another year (the one shown before).
    EdtTotaleForniture->clear();
    if (!ApplicaSelezione(Selezione::ProgettiTriennio) || !m_dm->ImpostaRiepilogoScheda1())
        return false;
    // The goods and services as they are stored now, summed exactly over their sources.
    data::Query& gruppi = m_dm->QrFornitureGroup;
    gruppi.close();
    if (!gruppi.open()) {
        errore(gruppi.lastError());
        return false;
    }
    platform::Money totale;
    for (int r = 0; r < gruppi.rowCount(); ++r)
        totale += platform::Money::fromVariant(gruppi.valueAt(r, u"SUM OF Importo"));
    EdtTotaleForniture->setText(shared::formatN(totale, 12, 2));
    return true;
}

bool TFrmSchede::TlbSalvaRiepilogoClick() {
    if (!m_dm->ApplyScheda1())
        return false;
    // The rebuild computes every value again but Altro and Accantonamento.
    return AggiornaRiepilogo();
}

} // namespace tolvschede
