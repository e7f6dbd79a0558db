// The tab "   Riepilogo finanziario   " of the observatory editor: the totals of form 1 (the row of
// RiepilogoScheda1), what the user adds to them, and the goods and services total.

#include "tolvschede/editor/schede.h"

#include "data/query.h"
#include "platform/prompts.h"
#include "shared/campoimporto.h"
#include "shared/formato.h"
#include "tolvschede/app/datamodulereg.h"
#include "tolvschede/app/tolvschedeapp.h"
#include "tolvschede/osservatorio/riepilogo.h"
#include "tolvschede/schede/lettura.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tolvschede {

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
    // Each box is named by its row and its column, whose year is the open one; its amount is in euro,
    // and no total it enters may leave what an amount holds.
    const auto casella = [&](const QString& campo, bool modificabile, const QString& riga, int anno) {
        auto* e = new QLineEdit(pagina);
        e->setAlignment(Qt::AlignRight);
        e->setMinimumWidth(110);
        e->setReadOnly(!modificabile);
        if (modificabile)
            e->setPalette(evidenziata);
        auto* importo = new shared::CampoImporto(e, scheda1, campo, m_app.prompts(), this);
        importo->setModificaConDecimali(true);
        importo->setMassimo(platform::Money::max());
        importo->setDidascalia([this, riga, anno] { return didascaliaRiepilogo(riga, anno, annoAperto()); });
        importo->setVerifica(
            [this, campo](platform::Money valore) { return verificaRiepilogo(campo, valore); });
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
            tabella->addWidget(casella(riga.campo + QString::number(k), riga.modificabile, riga.testo, k), r,
                               k);
        tabella->addWidget(casella(riga.totale, false, riga.testo, 0), r, 4);
        ++r;
    }
    auto* totali = new QLabel(kRigaTotali, pagina);
    QFont grassetto = totali->font();
    grassetto.setBold(true);
    totali->setFont(grassetto);
    tabella->addWidget(totali, r, 0);
    for (int k = 1; k <= 3; ++k)
        tabella->addWidget(casella(QStringLiteral("vSommaAnno%1").arg(k), false, kRigaTotali, k), r, k);
    tabella->addWidget(casella(QStringLiteral("vSommaTotaleTriennio"), false, kRigaTotali, 0), r, 4);
    ++r;
    // The provision is of the first year; the goods and services are of the whole triennium.
    auto* accantonamento = new QLabel(
        QStringLiteral(
            "Accantonamento di cui all'art. 12, comma 1 del D.P.R. n. 207/2010 riferito al primo anno"),
        pagina);
    accantonamento->setWordWrap(true);
    tabella->addWidget(accantonamento, r, 0);
    tabella->addWidget(casella(QStringLiteral("Accantonamento"), true, accantonamento->text(), 1), r++, 1);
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

shared::Esito TFrmSchede::verificaRiepilogo(const QString& campo, platform::Money valore) const {
    const data::Query& q = m_dm->QrScheda1;
    RigaScheda1 riga;
    RigaScheda1::Anni* anni[] = {&riga.Staziamenti_bilancio, &riga.Entrate_vincolate,      &riga.Mutui,
                                 &riga.Capitali_privati,     &riga.Trasferimento_immobili, &riga.Altro};
    for (int i = 0; i < righeRiepilogo().size(); ++i)
        for (int k = 1; k <= 3; ++k) {
            const QString nome = righeRiepilogo()[i].campo + QString::number(k);
            (*anni[i])[k - 1] = nome == campo ? valore : q.asMoney(nome);
        }
    if (const QString fuori = totaleOltreMassimo(riga, annoAperto()); !fuori.isEmpty())
        return shared::Esito::fallito(fuori);
    return {};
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
