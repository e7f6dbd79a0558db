#pragma once

#include <QWidget>

class QLineEdit;
class QListView;
class QListWidget;

namespace data {
class Query;
}
namespace platform {
class Prompts;
}
namespace shared {
class CampoImporto;
class FieldBinder;
class QueryGrid;
} // namespace shared

namespace tolvschede {

// The goods and services list, the editor's tab "Forniture e servizi ": the rows of Forniture (every
// row of the year folder, whatever the body) through the data module's cached QrForniture, with the
// officials of the body (QrResponsabile) to choose from. The editor's tool bar of the tab calls the
// handlers below.
class Forniture : public QWidget {
    Q_OBJECT
public:
    Forniture(data::Query& qrForniture, data::Query& qrResponsabile, platform::Prompts& prompts,
              QWidget* parent = nullptr);
    ~Forniture() override;

    // Writes every change of the list (new, changed and deleted rows). A failure is shown and the
    // changes stay in the list.
    [[nodiscard]] bool ApplyForniture();
    // "Nuovo": a new empty row, once the current one has a description; nothing is written.
    bool TlbNuovoClick();
    // "Elimina": asks, then deletes the current row and writes the list.
    bool TlbEliminaClick();
    // "  Salva  ": writes the list, once the current row has a description.
    bool TlbOkClick();

    // The choosers.
    void tipologiaCliccata(int riga);
    void responsabileCliccato(int riga);
    void fonteCliccata(int riga);

    shared::QueryGrid* DBGridForniture = nullptr;
    QLineEdit* EdtCodAmministrazione = nullptr;
    QLineEdit* EdtTipologia = nullptr;
    QLineEdit* EdtCUI = nullptr;
    QLineEdit* EdtCPV = nullptr;
    QLineEdit* EdtDescrizione = nullptr;
    QLineEdit* EdtResponsabile = nullptr;
    QLineEdit* EdtImporto = nullptr;
    QLineEdit* EdtFonte = nullptr;
    QListWidget* LstTipologia = nullptr;
    QListView* LstResponsabili = nullptr;
    QListWidget* LstFonti = nullptr;

Q_SIGNALS:
    // A click or an arrow key on the grid: the editor refreshes its card of the projects.
    void grigliaUsata();

private:
    bool descrizioneCompilata() const;
    void messaggio(const QString& testo);
    void nascondiScelte();

    data::Query& m_forniture;
    data::Query& m_responsabili;
    platform::Prompts& m_prompts;
    shared::FieldBinder* m_binder;
    shared::CampoImporto* m_importo = nullptr;
};

} // namespace tolvschede
