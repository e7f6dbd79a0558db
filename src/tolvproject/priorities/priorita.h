#pragma once

#include "shared/esito.h"

#include <QList>
#include <QString>
#include <QVariantMap>
#include <memory>
#include <optional>

namespace data {
class Connection;
}

namespace tolvproject {

// The three orders of a body's works: general (PrioGen over the body), sector (PrioSet within
// Id_Settore) and category (PrioCat within Id_SubSettore).
enum class AmbitoPriorita { Generale, Settore, Categoria };

// "Generale", "Settore", "Categoria": the values the card's TipoPriorita and the windows'
// AmbitoPriorita hold.
QString testoAmbito(AmbitoPriorita ambito);
std::optional<AmbitoPriorita> ambitoDaTesto(const QString& testo);

// A list of works (their Id_Progetto) as the JSON array a set-based statement reads with
// json_each(:ids).
QString idsJson(const QList<int>& ids);

// One statement in its own transaction (a savepoint inside the caller's); the number of rows it changed.
[[nodiscard]] shared::Risultato<int> eseguiInTransazione(data::Connection& db, const QString& sql,
                                                         const QVariantMap& params);

// The priorities a new work takes: last in each of its three orders.
struct NuovePriorita {
    int PrioGen = 0;
    int PrioSet = 0;
    int PrioCat = 0;
};

// A work as the priorities see it.
struct ProgettoPriorita {
    int Id_Progetto = 0;
    int Id_Settore = 0;
    int Id_SubSettore = 0;
    int PrioGen = 0;
    int PrioSet = 0;
    int PrioCat = 0;
};

// How an operation ended. A refused move changes nothing; a failed one is rolled back.
struct [[nodiscard]] EsitoPriorita {
    enum class Stato {
        Fatto,
        FuoriIntervallo, // the new value is outside 1..conteggio
        Uguale,          // the new value is the present one
        NonTrovato,      // the work is not among the body's works (of that scope)
        Errore           // the database refused; nothing was changed
    };
    Stato stato = Stato::Fatto;
    int conteggio = 0; // works of the scope the move was checked against
    QString errore;

    bool fatto() const { return stato == Stato::Fatto; }
};

// The priority operations over the body's works of one year. Every operation is one transaction on
// the given connection; inside a caller's open transaction it is a savepoint of it, so a caller can
// make the removal of a work part of its own larger change.
//
// A scope's list is the body's works of the scope ordered by PrioGen (ties by Id_Progetto, so every
// list of the program shows them in the same order). Moves and removals pass works by their place in
// that list, as the windows show it, so they behave the same on a list that has gaps or repeated
// values; the emergency renumbering is what repairs such a list.
class Priorita {
public:
    Priorita(std::shared_ptr<data::Connection> db, QString idEnte);

    const QString& idEnte() const { return m_idEnte; }
    data::Connection& connection() const { return *m_db; }

    // The priorities of a new work of this sector and category: the body's, the sector's and the
    // category's number of works + 1, counted before the new row is written.
    shared::Risultato<NuovePriorita> nuovo(int idSettore, int idSubSettore) const;

    // The work's sector, category and priorities; nothing when it is not a work of the body.
    shared::Risultato<std::optional<ProgettoPriorita>> progetto(int idProgetto) const;

    // Number of works in a scope (key: Id_Settore or Id_SubSettore; ignored for Generale).
    shared::Risultato<int> conteggio(AmbitoPriorita ambito, int chiave) const;

    // Takes the work out of the three orders (its followers move up one place in each order in which
    // they followed it) and deletes its row. NonTrovato when it is not a work of the body: then
    // nothing is renumbered or deleted.
    EsitoPriorita DeleteLastQGen(int idProgetto);
    // DeleteLastQGen and the deletion of the work's assets to be sold (Beni_Alienare), together.
    // The assets are deleted even when the work itself is gone already.
    EsitoPriorita eliminaProgetto(int idProgetto);

    // Moves of a work to place `nuova` of one order. The general move shifts the works passed by one
    // place and carries the sector and category places along; the sector and category moves turn the
    // places among the works of that sector or category only, so the other works keep theirs.
    EsitoPriorita ModifyPrioGen(int idProgetto, int nuova);
    EsitoPriorita ModifyPrioSet(int idProgetto, int nuova);
    EsitoPriorita ModifyPrioCat(int idProgetto, int nuova);
    EsitoPriorita modifica(AmbitoPriorita ambito, int idProgetto, int nuova);

    // The emergency renumbering of one scope: its priority becomes 1, 2, 3 ... in the order of
    // `ordine` (the ids as a window lists them); works of the scope missing from it follow in their
    // present order. With an empty `ordine`, in the scope's present order.
    shared::Esito rinumeraAmbito(AmbitoPriorita ambito, int chiave, const QList<int>& ordine);

    // "Riordina tutte le priorità": PrioGen 1..N in the present general order, then PrioSet and
    // PrioCat 1..n in each sector and category in that order.
    shared::Esito RiordinaTutte();

private:
    EsitoPriorita ruota(AmbitoPriorita ambito, int idProgetto, int nuova);

    std::shared_ptr<data::Connection> m_db;
    QString m_idEnte;
};

} // namespace tolvproject
