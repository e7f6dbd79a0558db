#pragma once

#include <QDialog>
#include <QImage>
#include <functional>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;

namespace data {
class Query;
}
namespace platform {
class Prompts;
}

namespace shared {

class FieldBinder;

// The body's own record ("Dati comunali"): its Ente row and its coat of arms. The three programs show
// the same form on their own data module's Ente query (all rows; the body's row is located by Id_Ente).
// A live query is written when the row is posted; a cached one (the forms program's) is also applied.
class TFrmEnte : public QDialog {
    Q_OBJECT
public:
    enum class Variante {
        Principale,  // "Ente" with the body's name to edit; a new coat of arms is also shown by the main
                     // window
        Schede,      // "Comune/Città" with the kind of body shown; "Down Load stemma da internet "
        Cartografia, // as Schede
    };

    // cartellaImmagini: the program folder's Images/, where the coat of arms is kept.
    TFrmEnte(data::Query& qrEnte, platform::Prompts& prompts, std::function<QString()> idEnte,
             std::function<QString()> cartellaImmagini, Variante variante = Variante::Principale,
             QWidget* parent = nullptr);
    ~TFrmEnte() override;

    // Rereads the body's row and runs the form modally; Accepted after "   &OK    ".
    int showModal();

    // "   &OK    ": the row written; a failure is shown and the form stays open with what was typed.
    [[nodiscard]] bool Conferma();
    // "Inserisci stemma" and "Stemma comunale  ": a picture file chosen by the user becomes the coat of arms.
    [[nodiscard]] bool InserisciStemma();
    // "Down Load stemma da internet ": shows the stored coat of arms again; nothing is downloaded.
    [[nodiscard]] bool RicaricaStemma();

    Variante variante() const { return m_variante; }
    QImage stemma() const { return m_stemma; }

    QLineEdit* EdtNomeEnte = nullptr;   // Principale only
    QLabel* LblDenominazione = nullptr; // Schede and Cartografia only
    QLabel* LblNomeComune;
    QLabel* LblProvincia;
    QLineEdit* EdtPopResidente;
    QLineEdit* EdtTerritorio;
    QLineEdit* EdtPopStagionale;
    QLineEdit* EdtPerimetro;
    QLineEdit* EdtCodIstat;
    QLineEdit* EdtPartitaIva;
    QLineEdit* EdtIdAmministrazione;
    QLineEdit* EdtTelefono;
    QLineEdit* EdtFax;
    QLineEdit* EdtPrefisso;
    QLineEdit* EdtLatitudine;
    QLineEdit* EdtLongitudine;
    QLineEdit* EdtAltitudine;
    QLabel* ImgStemma;
    QToolButton* BtnStemma;
    QPushButton* BtnOK;
    QMenu* PopupStemma;
    QAction* MnuInserisciStemma;
    QAction* MnuDownLoadStemma = nullptr; // Schede and Cartografia only

Q_SIGNALS:
    // A new coat of arms was stored (Principale only): the main window shows it.
    void stemmaCambiato(const QImage& stemma);

private:
    void mostraStemma(const QImage& image);
    QString idEnte() const;

    data::Query& m_query;
    platform::Prompts& m_prompts;
    std::function<QString()> m_idEnte;
    std::function<QString()> m_cartellaImmagini;
    Variante m_variante;
    FieldBinder* m_binder;
    QImage m_stemma;
};

} // namespace shared
