// What the user does in the boxes of the project card: type and level, the funding sources and their
// amounts, private capital, the pick lists and the annual list.

#include "tolvproject/card/scheda.h"

#include "data/query.h"
#include "platform/prompts.h"
#include "tolvproject/workspace/archivio.h"
#include "tolvproject/app/modulodati.h"
#include "tolvproject/app/tolvprojectapp.h"

#include <QCheckBox>
#include <QFrame>
#include <QLineEdit>
#include <QListWidget>

namespace tolvproject {

namespace {

const QString kSi = QStringLiteral("si");
const QString kNo = QStringLiteral("no");

} // namespace

// --- --------------------------------------------------------------------

void TFrmScheda::tipoCliccato(int codice, bool spuntato) {
    // Unticking writes nothing, so a type or level stays stored until another box is ticked.
    if (!spuntato)
        return; // unticking a box writes nothing
    // The boxes act as a single choice: every box but the one keyed by codice is unticked, and
    // only codice reaches the row.
    for (auto it = ChkTipo.cbegin(); it != ChkTipo.cend(); ++it)
        it.value()->setChecked(it.key() == codice);
    // On a refused write the box stays ticked while the row keeps its previous code; only the
    // reason is shown.
    if (!progetti().setValue(u"TipoProgetto", codice))
        errore(progetti().lastError());
}

void TFrmScheda::livelloCliccato(int codice, bool spuntato) {
    if (!spuntato)
        return;
    for (auto it = ChkLivello.cbegin(); it != ChkLivello.cend(); ++it)
        it.value()->setChecked(it.key() == codice);
    if (!progetti().setValue(u"LivelloProgetto", codice))
        errore(progetti().lastError());
}

void TFrmScheda::fonteCliccata(int fonte, bool spuntata) {
    data::Query& p = progetti();
    // With the list closed or no current row there is nothing to write, and the box keeps whatever
    // the user did to it.
    if (!p.isOpen() || p.recNo() < 0)
        return;
    // fonte indexes fontiFinanziamento, ChkFonte and EdtImporto alike, so it must lie in [0,
    // NumeroFonti).
    const FonteFinanziamento& f = fontiFinanziamento()[fonte];
    // Ticking only sets the flag; the amount is entered afterwards, through the amount box.
    if (spuntata) {
        if (!p.setValue(f.flag, kSi))
            errore(p.lastError());
        return;
    }
    // Unticking a source that holds an amount asks f.domanda first, and a refusal ticks the box
    // again. With no amount, only the flag is cleared below.
    if (p.asMoney(f.importo) > platform::Money()) {
        if (!m_app.prompts().question(QStringLiteral("Messaggio"), f.domanda)) {
            ChkFonte[fonte]->setChecked(true);
            return;
        }
        // The assets go first: when they cannot, the work and its assets stay as they were (the reason
        // is shown).
        if (fonte == FonteAlieni) {
            // EliminaAlieni works on the workspace's IdProgettoCorrente, so the card's current
            // work is recorded there first.
            m_app.FrmArchivio->IdProgettoCorrente = p.asInt(u"Id_Progetto");
            if (!EliminaAlieni()) {
                ChkFonte[fonte]->setChecked(true);
                return;
            }
        }
        // The amount is cleared before the flag. If this write fails, the flag stays "si" and the
        // box is ticked again, so the box and the row still agree.
        if (!p.setValue(f.importo, 0.0)) {
            errore(p.lastError());
            ChkFonte[fonte]->setChecked(true);
            return;
        }
        // Private financing also carries its mode of private capital, which is cleared along with
        // the amount, both in the row and in its box.
        if (fonte == FonteProjectFinancing) {
            if (!p.setValue(u"ModCapitalePrivato", QString()))
                errore(p.lastError());
            EdtCapitalePrivato->clear();
        }
    }
    // When clearing the flag fails, the box is set back from what the row holds.
    if (!p.setValue(f.flag, kNo)) {
        errore(p.lastError());
        ChkFonte[fonte]->setChecked(p.asString(f.flag) == kSi);
    }
}

void TFrmScheda::importoCliccato(int fonte) {
    data::Query& p = progetti();
    if (!p.isOpen() || p.recNo() < 0)
        return;
    const FonteFinanziamento& f = fontiFinanziamento()[fonte];
    // On a ticked source the click only matters for the assets source, which opens its asset list.
    // On an unticked source the amount is nulled and the user is sent to the source's box.
    if (p.asString(f.flag) == kSi) {
        if (fonte == FonteAlieni)
            apriBeniAlieni();
        return;
    }
    if (!p.setValue(f.importo, QVariant()))
        errore(p.lastError());
    ChkFonte[fonte]->setFocus();
    notifica(QStringLiteral("\n\r\n\rSeleziona prima la fonte di finanziamento"));
}

void TFrmScheda::capitalePrivatoRilasciato() {
    data::Query& p = progetti();
    QCheckBox* box = ChkFonte[FonteProjectFinancing];
    // The mode panel appears only for a ticked private financing with no amount yet. In every
    // other case it is hidden.
    const bool mostra = p.isOpen() && p.recNo() >= 0 && box->isChecked() &&
                        p.asMoney(fontiFinanziamento()[FonteProjectFinancing].importo) == platform::Money();
    if (!mostra) {
        PnlCapitalePrivato->hide();
        return;
    }
    // The panel sits 10 pixels below the box, with the box's position mapped into the central
    // widget's coordinates.
    const QPoint sotto = box->mapTo(centralWidget(), QPoint(0, box->height() + 10));
    PnlCapitalePrivato->move(sotto);
    PnlCapitalePrivato->raise();
    PnlCapitalePrivato->show();
}

void TFrmScheda::modalitaCliccata(int riga) {
    // A single click only previews the mode's text; nothing is written until the double click.
    if (QListWidgetItem* item = LstCapitalePrivato->item(riga))
        EdtCapitalePrivato->setText(item->text());
}

void TFrmScheda::modalitaScelta(int riga) {
    QListWidgetItem* item = LstCapitalePrivato->item(riga);
    // The item's UserRole data is stored, not its shown text. On a refused write the panel stays
    // open and no error is shown.
    if (!item || !progetti().setValue(u"ModCapitalePrivato", item->data(Qt::UserRole)))
        return;
    PnlCapitalePrivato->hide();
    EdtImporto[FonteProjectFinancing]->setFocus();
}

void TFrmScheda::zonaScelta(int riga) {
    data::Query& zone = m_app.FrmModuloDati->QrZone;
    // riga is a row of QrZone; a row outside it, or a closed list, is ignored. The zone's
    // Denominazione text is stored, not its key.
    if (!zone.isOpen() || riga < 0 || riga >= zone.rowCount())
        return;
    if (!progetti().setValue(u"Zona", zone.valueAt(riga, u"Denominazione")))
        errore(progetti().lastError());
}

void TFrmScheda::responsabileScelto(int riga) {
    data::Query& r = m_app.FrmModuloDati->QrResponsabile;
    if (!r.isOpen() || riga < 0 || riga >= r.rowCount())
        return;
    const QString testo =
        testoResponsabile(r.valueAt(riga, u"Titolo").toString(), r.valueAt(riga, u"Nome").toString(),
                          r.valueAt(riga, u"Cognome").toString());
    if (!progetti().setValue(u"Responsabile", testo))
        errore(progetti().lastError());
}

void TFrmScheda::annoScelto(int anno) {
    // The annual-list flag follows the year: choosing the year that is open ticks it, and any
    // other year clears it.
    if (!impostaAnnoRiferimento(progetti(), anno, annoAperto())) {
        errore(progetti().lastError());
        return;
    }
    // The year list closes, and focus moves on, only after a successful write.
    LstAnni->hide();
    ChkListaAnnuale->setFocus();
}

void TFrmScheda::listaAnnualeCliccata(bool spuntata) {
    data::Query& p = progetti();
    if (!p.isOpen() || p.recNo() < 0)
        return;
    // A row being inserted has no commitments to clear.
    const bool inInserimento = p.state() == data::Query::State::Insert;
    bool ok = p.setValue(u"RealizazioneAnnoincorso", spuntata ? kSi : kNo);
    // Unticking a stored row also clears its three years' commitments and Rif_Bilancio. Ticking
    // clears nothing.
    if (ok && !spuntata && !inInserimento)
        ok = azzeraImpegni(p);
    if (!ok)
        errore(p.lastError());
}

} // namespace tolvproject
