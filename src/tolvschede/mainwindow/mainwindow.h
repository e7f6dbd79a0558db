#pragma once

#include "shared/finestraprincipale.h"

namespace tolvschede {

class TolvSchedeApp;

// The main window of the forms program: the body's label and coat of arms, the choice of the programme
// year, "Fine", "Tabelle" > "Dati comunali", and the login at its first activation. The login opens the
// body's row of the current year; a chosen year opens the data module on its folder and shows the
// editor of the observatory rows over this window.
class TFrmMain : public shared::FinestraPrincipale {
    Q_OBJECT
public:
    explicit TFrmMain(TolvSchedeApp& app);

    QMenu* MnuTabelle = nullptr;
    QAction* MnuDaticomunali = nullptr;
    // "Dati comunali": the body's record, modal (before a year is opened, the current year's row).
    void MnuDaticomunaliClick();

    // The editor's "Progetti  tolv  ": asks "Vuoi trasferire i progetti tolv ..." and on Yes transfers.
    // True when the transfer was made.
    [[nodiscard]] bool ConfermaTrasferisciProgetti();
    // Rebuilds the body's observatory rows from the programme of the open year (see
    // osservatorio/trasferimento.h), then reopens the data module's QrProgetti and
    // QrProgettiOsservatorio on the body's rows. A failure is shown; nothing has changed then.
    [[nodiscard]] bool TrasferisciProgetti();

Q_SIGNALS:
    // A year chosen from the menu is open: the data module points at it.
    void annoAperto(const QString& anno);

protected:
    void annoIniziale(const QString& anno) override;
    [[nodiscard]] bool apriPerLogin(const QString& anno) override;
    [[nodiscard]] bool apriAnno(const QString& anno) override;
    shared::TfrmGetPass& dialogoLogin() override;
    shared::TFrmMessaggio& moduloMessaggi() override;

private:
    TolvSchedeApp& m_app;
};

} // namespace tolvschede
