#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QWidget;

namespace data {
class Query;
}
namespace platform {
class Prompts;
}

namespace shared {

class OpenYear;

// A value typed and not saved, named as the clerk knows it: the row it belongs to (a work's name), the
// caption of its box and what was typed. Two windows on one list name a value once (row and field).
struct ValoreNonSalvato {
    QString riga;
    QString campo; // the field; empty for what is not a field (a text being edited)
    QString didascalia;
    QString valore;
};

enum class Risposta { Si, No, Annulla };

// What a window of the open year does at the session's steps; each step is optional.
//
// The year's windows close (another year, a restore, another program started, the workspace left) in two
// rounds, so that one Annulla keeps them all: every window with typed work is asked first (`domanda`),
// and only when none answered Annulla does each act on its answer (`risposta`); the saves come first, so
// that a save its checks refuse keeps the year and every window not yet closed.
struct FinestraAnno {
    // One step, for a window with nothing to ask about: it hides (false: it stays, and the year with it).
    // It runs in the second round, after the windows that asked.
    std::function<bool()> chiudi = {};
    // What was typed and not saved; nothing is stored or asked.
    std::function<QList<ValoreNonSalvato>()> nonSalvato = {};
    // The year went under the program: the window lets go of what it holds of it, writing nothing.
    std::function<void()> abbandona = {};
    // The question about what was typed in the window and not saved: Sì, No or Annulla (Escape and the
    // close box); No when there is nothing to ask about. Nothing is saved or dropped yet.
    std::function<Risposta()> domanda = {};
    // The answer carried out: Sì saves the window's own work through its own checks (false when they
    // refuse: the window stays, and the year), No drops only the window's own work; the window hides.
    std::function<bool(Risposta)> risposta = {};
};

// The open year of a program with the windows that show it: the one way a year is changed, the year's
// windows closed, and a year that another program replaced (the main program's restore) found and told.
//
// Each window that shows the year joins once; the session closes them in the order they joined, so a
// window added later cannot be left out and no window closes another.
//
// A year replaced under the program is found at the user's next press or key outside any dialog: the
// clerk is told before anything else happens, with what was typed and not saved named; the windows let go
// of the year that went without writing anything into the restored one; the year is opened again and the
// press or key that found it does nothing more.
class SessioneAnno : public QObject {
    Q_OBJECT
public:
    SessioneAnno(OpenYear& anno, platform::Prompts& prompts, QObject* parent = nullptr);
    ~SessioneAnno() override;

    // The program's steps that open a year once its database is open (its data module's); false when
    // they failed, the reason shown.
    void setPassiApertura(std::function<bool(const QString& anno)> apri) { m_apri = std::move(apri); }
    // How the program opens and shows a year again after a restore replaced it (its year menu's way).
    void setRiapertura(std::function<bool(const QString& anno)> riapri) { m_riapri = std::move(riapri); }

    // Windows close first; the lists they share (the workspace's) are asked about after them.
    enum class Turno { Finestra, Elenco };
    // Joins a window until it is destroyed.
    void registra(QObject* finestra, FinestraAnno passi, Turno turno = Turno::Finestra);

    // Closes the year's windows: every one asked first, then each acting on its answer; false when one
    // stays (Annulla anywhere: every window stays as it was).
    [[nodiscard]] bool chiudiFinestre();
    // Opens another year: the year's windows close first, then the program's steps run. A year whose
    // steps fail is not open: the year open before comes back through the same steps. False when the
    // year did not change.
    [[nodiscard]] bool cambiaAnno(const QString& anno);
    // True from the start of a change of year to its end: the year closing then is not the program's end
    // of work on a year.
    bool cambioInCorso() const { return m_cambio; }

    // The year open was replaced under the program: it is told, let go of and opened again. True when it
    // was (whatever called this does nothing more).
    bool verificaSostituito();

Q_SIGNALS:
    // A change of year asked for `richiesto` is over: `aperto` is open (the year before when `richiesto`
    // did not open; empty when none is).
    void annoCambiato(const QString& richiesto, const QString& aperto);
    // A year replaced under the program has been opened again.
    void riaperto(const QString& anno);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Partecipante {
        QPointer<QObject> finestra;
        FinestraAnno passi;
        Turno turno;
    };
    QList<Partecipante> partecipanti() const;

    OpenYear& m_anno;
    platform::Prompts& m_prompts;
    QList<Partecipante> m_partecipanti;
    std::function<bool(const QString&)> m_apri;
    std::function<bool(const QString&)> m_riapri;
    bool m_cambio = false;
    bool m_verificando = false;
};

// The question before a window closes on what was typed and not saved: Sì, No or Annulla (Escape and the
// close box answer Annulla). A standard message box, named "DomandaSalvataggio".
Risposta chiediSalvataggio(platform::Prompts& prompts, QWidget* finestra, const QString& titolo,
                           const QString& testo);

// A box bound to a field of a list: its caption and the text typed in it and not stored yet.
struct CasellaLegata {
    QString campo;
    QString didascalia;
    std::optional<QString> nonSalvato;
};

// A list a window shows, with what names its rows (its field `campoNome`, `senzaNome` when they have
// none), the part of it that is the window's (data::Query::Part; -1: all of it), and the captions of the
// fields the window changes without a box bound to them (check boxes, pick lists), by field.
struct ElencoRighe {
    const data::Query* query;
    QString campoNome;
    QString senzaNome = QStringLiteral("(senza nome)");
    int parte = -1;
    QHash<QString, QString> didascalie = {};
};

// What a list holds typed by the user and not saved: the text typed in its boxes and not stored yet (the
// current row's), and every field of the list's part that the user changed in its cache (not what the
// program set: defaults, values worked out from others); fields named by their boxes' captions.
QList<ValoreNonSalvato> valoriNonSalvati(const ElencoRighe& elenco, const QList<CasellaLegata>& caselle = {});
// What a window holds typed and not saved on the lists it shows, its boxes (the FieldBinder and
// CampoImporto among its children) naming the fields and giving what was typed in them.
QList<ValoreNonSalvato> valoriNonSalvati(const QObject& finestra, const QList<ElencoRighe>& elenchi);
// The window's boxes (the FieldBinder and CampoImporto among its children) show their rows again: what
// was typed in them and not stored goes, a text they refused too. For a window that gives up its own
// work while the list it shares keeps another's: a text left waiting in a hidden box would refuse the
// other window's writes.
void scartaDigitato(const QObject& finestra);

// The message of a year replaced under the program, naming what was not saved by the captions the clerk
// sees (never by a field's name), or saying that nothing typed was lost.
QString messaggioAnnoSostituito(const QString& anno, const QList<ValoreNonSalvato>& persi);

} // namespace shared
