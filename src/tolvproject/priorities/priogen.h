#pragma once

#include "data/query.h"
#include "tolvproject/priorities/priorita.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace tolvproject {

class TolvProjectApp;

// The change-of-priority dialog of the project card: the list of the work's scope and a box for the
// work's new place in it.
class TFrmPrio : public QDialog {
    Q_OBJECT
public:
    explicit TFrmPrio(TolvProjectApp& app, QWidget* parent = nullptr);
    ~TFrmPrio() override;

    // Shows the dialog modally for the work IdProgettoCorrente, which the card has written: its list
    // in the scope TipoPriorita ("Generale", "Settore" or "Categoria"). However the dialog is closed,
    // the card's list QrProgetti is then reopened on the category IdSubSettoreCorrente and put on the
    // work, so the card shows the new priorities.
    int Mostra(const QString& TipoPriorita, int IdProgettoCorrente, int IdSubSettoreCorrente);

    // "  Cambia Priorità     " and "  Chiudi".
    void CambiaPriorita();
    void Chiudi();
    // Reloads the list when it is loaded (the priorities changed), staying on the same work.
    void aggiornaLista();

    // The dialog's own list: the card's dialog and the reorder windows never share one.
    data::Query QGen{QStringLiteral("QGen")};

    QLabel* Header = nullptr;
    QTableView* DBGrid1 = nullptr;
    QLabel* LblNuovaPriorita = nullptr;
    QLineEdit* EditPriorita = nullptr;
    QPushButton* BtnCambiaPriorita = nullptr;
    QPushButton* BtnChiudi = nullptr;

    AmbitoPriorita ambito() const { return m_ambito; }

public Q_SLOTS:
    void reject() override;

private:
    [[nodiscard]] bool carica();
    void vaiAlProgetto();

    TolvProjectApp& m_app;
    AmbitoPriorita m_ambito = AmbitoPriorita::Generale;
    int m_idProgetto = 0;
    int m_idSettore = 0;
    int m_idSubSettore = 0;
    int m_idSubSettoreLista = 0;
};

} // namespace tolvproject
