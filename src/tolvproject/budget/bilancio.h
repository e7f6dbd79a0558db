#pragma once

#include "platform/money.h"
#include "shared/rifiuto.h"

#include <QMainWindow>
#include <array>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace data {
class Query;
}
namespace shared {
class CampoImporto;
class QueryGrid;
struct ValoreNonSalvato;
enum class Risposta;
} // namespace shared

namespace tolvproject {

class TolvProjectApp;

// The budget articulation: the cost of each work of the list spread over the three years of the
// programme (the commitments of the years y, y + 1, y + 2 of the open year y). The grid paints red every
// work whose commitments do not add up to its cost; the panel takes the current work's commitments and
// reference year, checks them when it is left or on " Salva  ", and writes them; the whole list's costs
// go into the works' years in one step; the budget-reference lists are printed from here.
//
// It works on the data module's list QrProgetti, which it shares with the workspace and the card:
// what it leaves loaded (every work of the body or the annual list) is what they show afterwards. What is
// typed here is this window's part of the list: its check writes or drops only that, and the card's
// save and drop leave it alone.
class TFrmBilancio : public QMainWindow {
    Q_OBJECT
public:
    explicit TFrmBilancio(TolvProjectApp& app);
    ~TFrmBilancio() override;

    // Shows the window over the whole screen, the whole list reloaded (FormShow).
    void Mostra();

    // The column titles of the years, caption and header, the whole list, the current work's total.
    void FormShow();
    // "Seleziona" > "Tutto il programma" and "Lista annuale": the list reloaded with the body's works
    // (all of them, or those of the annual list), by general priority. Commitments typed here and not
    // saved are asked about first (Sì / No / Annulla, as at closing), then what the card typed.
    // False when the list stays as it was.
    bool TuttoIlProgrammaClick();
    bool ListaAnnualeOpen();
    // The current work's commitment total and cost, the total shown in "   TOTALE    TRIENNIO".
    void ImpostaParametri();
    // The check of the work IdProgettoVerifica, and of every other work whose commitments were typed
    // here: commitments that differ from the cost are refused with a message, on that work, and what was
    // typed stays in the panel for the clerk to correct (the focus back in it); nothing is written.
    // Otherwise what was typed here is written. True when it was written.
    bool VerificaImpegnoSpesa();
    // Writes what was typed in this window; a failure is shown and it stays pending.
    [[nodiscard]] bool ApplyProgetto();
    // Leaving the panel: a current work with unsaved changes, or with a commitment above 0, is checked;
    // refused, the click that left the panel does nothing more.
    void PnlRisorseExit();
    // " Salva  ": the grid takes the focus, then the current work is checked (and, if right, written).
    bool BtnSalvaClick();
    // "Distrinuisci risorse per anno": each listed work's whole cost into its reference year's commitment,
    // with what was typed here, in one transaction; the list read again, the first work current. Refused,
    // nothing is written and what was typed stays, to be saved. Nothing to do on an empty list.
    bool Risorseperanno1Click();
    // A reference year picked for the current work: y, y + 1 or y + 2, the annual list flag as the card
    // sets it.
    void annoScelto(int anno);
    // Double click on the grid: the card, to look at the current work.
    void DBGrid1DblClick();

    // The window's part of the shared list: what is typed here (data::Query::Part).
    int parte() const { return m_parte; }

    // The work whose commitments are checked.
    int IdProgettoVerifica = 0;
    // The commitment total and the cost of the work last computed.
    platform::Money Totale;
    platform::Money Costo;

    QLabel* LblHeader = nullptr;
    shared::QueryGrid* DBGrid1 = nullptr;
    QWidget* PnlRisorse = nullptr;
    std::array<QLabel*, 3> LblImpegno{};
    std::array<QLineEdit*, 3> EdtImpegno{};
    QLineEdit* EdtTotale = nullptr;
    QLineEdit* EdtCosto = nullptr;
    QComboBox* CmbAnno = nullptr;
    QPushButton* BtnSalva = nullptr;
    QPushButton* BtnChiudi = nullptr;

    QAction* Risorseperanno1 = nullptr;
    QAction* MnuEsci = nullptr;
    QAction* MnuTuttoIlProgramma = nullptr;
    QAction* MnuListaAnnuale = nullptr;
    // "Stampe" > "Risorse finanziarie" and "Lista vuota", each > "Intero programma", "Lista annuale".
    QAction* MnuBilancioInteroprogramma = nullptr;
    QAction* MnuBilamncioListaannuale = nullptr;
    QAction* MnuVuotaInteroprogramma = nullptr;
    QAction* MnuVuotaListaannuale = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // "Chiudi", "Esci" and the close box: with commitments typed and not saved it asks first, Sì saving
    // them through the check, No dropping them, Annulla keeping the window.
    void closeEvent(QCloseEvent* event) override;

private:
    void creaFinestra();
    void creaMenu();
    // The titles of the years' columns and labels, the three years of the reference-year box.
    void impostaColonne();
    [[nodiscard]] bool carica(bool listaAnnuale);
    void aggiornaAnno();
    data::Query& progetti() const;
    // The question before the window closes on commitments typed and not saved (No when there are none),
    // and the answer carried out: Sì saves them through the check, No drops them; false when it stays.
    [[nodiscard]] shared::Risposta domandaChiusura();
    [[nodiscard]] bool chiudiCon(shared::Risposta risposta);
    // The answer carried out on what was typed here, the window staying; false on Annulla or a save
    // refused.
    [[nodiscard]] bool rispondi(shared::Risposta risposta);
    // VerificaImpegnoSpesa, the panel left as `uscita` says.
    bool verifica(shared::Uscita uscita);
    QList<shared::ValoreNonSalvato> nonSalvato() const;
    int annoAperto() const;

    TolvProjectApp& m_app;
    // The window's part of the shared list (data::Query::Part).
    const int m_parte;
    std::array<shared::CampoImporto*, 3> m_impegni{};
    shared::CampoImporto* m_costo = nullptr;
    // How the focus last left a box of the panel.
    shared::Uscita m_uscita = shared::Uscita::Tasto;
    bool m_salvando = false; // " Salva  " moves the focus and checks itself
};

} // namespace tolvproject
