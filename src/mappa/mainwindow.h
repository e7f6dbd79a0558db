#pragma once

#include "shared/finestraprincipale.h"

namespace mappa {

class MappaApp;

// The main window of the cartography program: the body, the choice of the year and the login. A year
// opened from its menu is shown in the viewer.
class TFrmMain : public shared::FinestraPrincipale {
    Q_OBJECT
public:
    explicit TFrmMain(MappaApp& app);

protected:
    void annoIniziale(const QString& anno) override;
    [[nodiscard]] bool apriPerLogin(const QString& anno) override;
    [[nodiscard]] bool apriAnno(const QString& anno) override;
    shared::TfrmGetPass& dialogoLogin() override;
    shared::TFrmMessaggio& moduloMessaggi() override;

private:
    MappaApp& m_app;
};

} // namespace mappa
