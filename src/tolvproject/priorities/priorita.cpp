#include "tolvproject/priorities/priorita.h"

#include "data/connection.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QVariantList>
#include <QVariantMap>
#include <limits>

namespace tolvproject {

using Stato = EsitoPriorita::Stato;

namespace {

// What tells the three orders apart: the window's name of the scope, its column and its condition.
struct Ordine {
    AmbitoPriorita ambito;
    const char* testo;
    const char* colonna;
    const char* condizione;
};
constexpr Ordine kOrdini[] = {
    {AmbitoPriorita::Generale, "Generale", "PrioGen", ""},
    {AmbitoPriorita::Settore, "Settore", "PrioSet", " AND Id_Settore = :k"},
    {AmbitoPriorita::Categoria, "Categoria", "PrioCat", " AND Id_SubSettore = :k"},
};
const Ordine& ordine(AmbitoPriorita ambito) {
    return kOrdini[int(ambito)];
}

} // namespace

QString testoAmbito(AmbitoPriorita ambito) {
    return QString::fromLatin1(ordine(ambito).testo);
}

std::optional<AmbitoPriorita> ambitoDaTesto(const QString& testo) {
    for (const Ordine& o : kOrdini)
        if (testo == QLatin1String(o.testo))
            return o.ambito;
    return std::nullopt;
}

namespace {

QString condizione(AmbitoPriorita ambito) {
    return QString::fromLatin1(ordine(ambito).condizione);
}

QString colonna(AmbitoPriorita ambito) {
    return QString::fromLatin1(ordine(ambito).colonna);
}

// Works are taken in list order: by PrioGen, a work without one first, then by Id_Progetto. K is a
// work's key in that order; the bound :kmin stands for a missing PrioGen.
const QString K = QStringLiteral("(IFNULL(PrioGen, :kmin), Id_Progetto)");
constexpr qint64 kMin = std::numeric_limits<qint64>::min();
constexpr qint64 kMax = std::numeric_limits<qint64>::max();

// The first row of a SELECT; an empty list when there is none.
bool riga(data::Connection& db, const QString& sql, const QVariantMap& params, QVariantList* out,
          QString* error) {
    return db.firstRow(sql, params, out, error);
}

EsitoPriorita errore(const QString& testo) {
    return {Stato::Errore, 0, testo};
}

// A work in its scope's list: its row, the scope's length n and its place pos (from 1).
struct Posto {
    bool trovato = false;
    qint64 chiave = 0; // IFNULL(PrioGen, kMin)
    QVariant se, ca;
    int g = 0, s = 0, c = 0;
    int n = 0, pos = 0;
    QVariantMap params; // e, kmin, k (the scope), pg and pid (its key), se and ca (its sector and category)

    int attuale(AmbitoPriorita ambito) const {
        return ambito == AmbitoPriorita::Generale ? g : ambito == AmbitoPriorita::Settore ? s : c;
    }
};

bool posto(data::Connection& db, const QString& idEnte, AmbitoPriorita ambito, int idProgetto, Posto* p,
           QString* error) {
    QVariantList r;
    p->params = {
        {QStringLiteral("e"), idEnte}, {QStringLiteral("kmin"), kMin}, {QStringLiteral("id"), idProgetto}};
    if (!riga(db,
              QStringLiteral(
                  "SELECT IFNULL(PrioGen, :kmin), Id_Settore, Id_SubSettore, PrioGen, PrioSet, PrioCat "
                  "FROM Progetti WHERE Id_Progetto = :id AND Id_Ente = :e"),
              p->params, &r, error))
        return false;
    p->trovato = !r.isEmpty();
    if (!p->trovato)
        return true;
    p->chiave = r[0].toLongLong();
    p->se = r[1];
    p->ca = r[2];
    p->g = r[3].toInt();
    p->s = r[4].toInt();
    p->c = r[5].toInt();
    p->params[QStringLiteral("k")] = ambito == AmbitoPriorita::Settore ? p->se : p->ca;
    p->params[QStringLiteral("pg")] = p->chiave;
    p->params[QStringLiteral("pid")] = idProgetto;
    p->params[QStringLiteral("se")] = p->se;
    p->params[QStringLiteral("ca")] = p->ca;
    if (!riga(db,
              QStringLiteral("SELECT COUNT(*), TOTAL(") + K +
                  QStringLiteral(" < (:pg, :pid)) FROM Progetti WHERE Id_Ente = :e") + condizione(ambito),
              p->params, &r, error))
        return false;
    p->n = r.value(0).toInt();
    p->pos = r.value(1).toInt() + 1;
    return true;
}

// The works passed by a move of `quanti` places down (avanti) or up from p: their range of keys,
// bound as :lg, :lid .. :hg, :hid (both included), with p itself included when `conP`. The last work
// passed, with its priorities, goes to *ultimo when asked for.
bool passati(data::Connection& db, AmbitoPriorita ambito, const Posto& p, bool avanti, int quanti, bool conP,
             QVariantMap* params, QVariantList* ultimo, QString* error) {
    *params = p.params;
    const bool finoInFondo = avanti ? quanti == p.n - p.pos : quanti == p.pos - 1;
    QVariant bg = avanti ? QVariant(kMax) : QVariant(kMin);
    QVariant bid = avanti ? QVariant(kMax) : QVariant(kMin);
    if (!finoInFondo || ultimo) {
        QVariantList r;
        (*params)[QStringLiteral("o")] = quanti - 1;
        if (!riga(db,
                  QStringLiteral(
                      "SELECT IFNULL(PrioGen, :kmin), Id_Progetto, PrioGen, PrioSet, PrioCat FROM Progetti "
                      "WHERE Id_Ente = :e") +
                      condizione(ambito) + QStringLiteral(" AND ") + K +
                      (avanti
                           ? QStringLiteral(" > (:pg, :pid) ORDER BY IFNULL(PrioGen, :kmin), Id_Progetto")
                           : QStringLiteral(
                                 " < (:pg, :pid) ORDER BY IFNULL(PrioGen, :kmin) DESC, Id_Progetto DESC")) +
                      QStringLiteral(" LIMIT 1 OFFSET :o"),
                  *params, &r, error))
            return false;
        if (r.isEmpty()) {
            *error = QStringLiteral("Elenco delle priorità cambiato durante l'operazione");
            return false;
        }
        bg = r[0];
        bid = r[1];
        if (ultimo)
            *ultimo = r.mid(2);
    }
    const QVariant pg = p.chiave, pid = p.params.value(QStringLiteral("pid"));
    // Keys just past p are p's own key with the next id; p's key itself when it is included.
    (*params)[QStringLiteral("lg")] = avanti ? pg : bg;
    (*params)[QStringLiteral("lid")] = avanti ? QVariant(pid.toLongLong() + (conP ? 0 : 1)) : bid;
    (*params)[QStringLiteral("hg")] = avanti ? bg : pg;
    (*params)[QStringLiteral("hid")] = avanti ? bid : QVariant(pid.toLongLong() - (conP ? 0 : 1));
    return true;
}

QString nelTratto() {
    return QStringLiteral(" AND ") + K + QStringLiteral(" >= (:lg, :lid) AND ") + K +
           QStringLiteral(" <= (:hg, :hid)");
}

// The works of the range move one place (delta -1 up, +1 down) in the general order, and in the sector
// and category orders when they share the sector or category (:se, :ca) of the work that passes them.
bool spostaPassati(data::Connection& db, QVariantMap params, int delta, QString* error) {
    params[QStringLiteral("d")] = delta;
    return db.exec(QStringLiteral("UPDATE Progetti SET PrioGen = PrioGen + :d, "
                                  "PrioSet = PrioSet + CASE WHEN Id_Settore = :se THEN :d ELSE 0 END, "
                                  "PrioCat = PrioCat + CASE WHEN Id_SubSettore = :ca THEN :d ELSE 0 END "
                                  "WHERE Id_Ente = :e") +
                       nelTratto(),
                   params, error);
}

// The start of a change to a work's places, in the open transaction tx: the work's place in the list
// of its scope. An outcome when there is nothing to change: a failure, or the work is gone.
std::optional<EsitoPriorita> inizio(const data::Transaction& tx, data::Connection& db, const QString& idEnte,
                                    AmbitoPriorita ambito, int idProgetto, Posto* p) {
    if (!tx.ok())
        return errore(tx.error());
    QString err;
    if (!posto(db, idEnte, ambito, idProgetto, p, &err))
        return errore(err);
    if (!p->trovato)
        return EsitoPriorita{Stato::NonTrovato, 0, {}};
    return std::nullopt;
}

// The same for a move to the place nuova, which must lie in the list and differ from the work's own.
std::optional<EsitoPriorita> inizioSpostamento(const data::Transaction& tx, data::Connection& db,
                                               const QString& idEnte, AmbitoPriorita ambito, int idProgetto,
                                               int nuova, Posto* p) {
    if (auto esito = inizio(tx, db, idEnte, ambito, idProgetto, p))
        return esito;
    if (nuova < 1 || nuova > p->n)
        return EsitoPriorita{Stato::FuoriIntervallo, p->n, {}};
    if (nuova == p->attuale(ambito))
        return EsitoPriorita{Stato::Uguale, p->n, {}};
    return std::nullopt;
}

// The end of a change to the places of a list of n works.
EsitoPriorita fatto(data::Transaction& tx, int n) {
    if (!tx.commit())
        return errore(tx.error());
    return {Stato::Fatto, n, {}};
}

} // namespace

shared::Risultato<int> eseguiInTransazione(data::Connection& db, const QString& sql,
                                           const QVariantMap& params) {
    data::Transaction tx(db);
    if (!tx.ok())
        return shared::Esito::fallito(tx.error());
    QString err;
    int righe = 0;
    if (!db.exec(sql, params, &err, &righe))
        return shared::Esito::fallito(err);
    if (!tx.commit())
        return shared::Esito::fallito(tx.error());
    return righe;
}

Priorita::Priorita(std::shared_ptr<data::Connection> db, QString idEnte)
    : m_db(std::move(db)), m_idEnte(std::move(idEnte)) {}

shared::Risultato<NuovePriorita> Priorita::nuovo(int idSettore, int idSubSettore) const {
    QVariantList r;
    QString err;
    if (!riga(
            *m_db,
            QStringLiteral("SELECT COUNT(*), TOTAL(Id_Settore = :s), TOTAL(Id_SubSettore = :c) FROM Progetti "
                           "WHERE Id_Ente = :e"),
            {{QStringLiteral("e"), m_idEnte},
             {QStringLiteral("s"), idSettore},
             {QStringLiteral("c"), idSubSettore}},
            &r, &err))
        return shared::Esito::fallito(err);
    return NuovePriorita{r.value(0).toInt() + 1, r.value(1).toInt() + 1, r.value(2).toInt() + 1};
}

shared::Risultato<std::optional<ProgettoPriorita>> Priorita::progetto(int idProgetto) const {
    QVariantList r;
    QString err;
    if (!riga(*m_db,
              QStringLiteral("SELECT Id_Settore, Id_SubSettore, PrioGen, PrioSet, PrioCat FROM Progetti "
                             "WHERE Id_Progetto = :id AND Id_Ente = :e"),
              {{QStringLiteral("e"), m_idEnte}, {QStringLiteral("id"), idProgetto}}, &r, &err))
        return shared::Esito::fallito(err);
    if (r.isEmpty())
        return std::optional<ProgettoPriorita>();
    return std::optional<ProgettoPriorita>(
        ProgettoPriorita{idProgetto, r[0].toInt(), r[1].toInt(), r[2].toInt(), r[3].toInt(), r[4].toInt()});
}

shared::Risultato<int> Priorita::conteggio(AmbitoPriorita ambito, int chiave) const {
    QString err;
    const QVariant n =
        m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM Progetti WHERE Id_Ente = :e") + condizione(ambito),
                     {{QStringLiteral("e"), m_idEnte}, {QStringLiteral("k"), chiave}}, &err);
    if (!err.isEmpty())
        return shared::Esito::fallito(err);
    return n.toInt();
}

EsitoPriorita Priorita::DeleteLastQGen(int idProgetto) {
    data::Transaction tx(*m_db);
    Posto p;
    if (auto esito = inizio(tx, *m_db, m_idEnte, AmbitoPriorita::Generale, idProgetto, &p))
        return *esito;
    QString err;
    // The n - g works after it move up one place (a list with gaps may end first); its own numbers
    // go with its row.
    const int quanti = qMin(p.n - p.g, p.n - p.pos);
    if (quanti > 0) {
        QVariantMap params;
        if (!passati(*m_db, AmbitoPriorita::Generale, p, true, quanti, false, &params, nullptr, &err))
            return errore(err);
        if (!spostaPassati(*m_db, params, -1, &err))
            return errore(err);
    }
    if (!m_db->exec(QStringLiteral("DELETE FROM Progetti WHERE Id_Progetto = :id AND Id_Ente = :e"), p.params,
                    &err))
        return errore(err);
    return fatto(tx, p.n);
}

EsitoPriorita Priorita::eliminaProgetto(int idProgetto) {
    data::Transaction tx(*m_db);
    if (!tx.ok())
        return errore(tx.error());
    EsitoPriorita esito = DeleteLastQGen(idProgetto);
    if (esito.stato == Stato::Errore)
        return esito;
    QString err;
    if (!m_db->exec(QStringLiteral("DELETE FROM Beni_Alienare WHERE Id_Ente = :e AND Id_Progetto = :id"),
                    {{QStringLiteral("e"), m_idEnte}, {QStringLiteral("id"), idProgetto}}, &err))
        return errore(err);
    if (!tx.commit())
        return errore(tx.error());
    return esito;
}

EsitoPriorita Priorita::ModifyPrioGen(int idProgetto, int nuova) {
    data::Transaction tx(*m_db);
    Posto p;
    if (auto esito = inizioSpostamento(tx, *m_db, m_idEnte, AmbitoPriorita::Generale, idProgetto, nuova, &p))
        return *esito;
    QString err;

    // The works passed: the |nuova - g| after it when it goes down, before it when it goes up; a list
    // with gaps may end first.
    const bool giu = nuova > p.g;
    const int quanti = qMin(qAbs(nuova - p.g), giu ? p.n - p.pos : p.pos - 1);
    int s = 0, c = 0;
    if (quanti > 0) {
        QVariantMap params;
        if (!passati(*m_db, AmbitoPriorita::Generale, p, giu, quanti, false, &params, nullptr, &err))
            return errore(err);
        QVariantList conta;
        if (!riga(*m_db,
                  QStringLiteral("SELECT TOTAL(Id_Settore = :se), TOTAL(Id_SubSettore = :ca) FROM Progetti "
                                 "WHERE Id_Ente = :e") +
                      nelTratto(),
                  params, &conta, &err))
            return errore(err);
        s = conta.value(0).toInt();
        c = conta.value(1).toInt();
        if (!spostaPassati(*m_db, params, giu ? -1 : 1, &err))
            return errore(err);
    }
    if (!m_db->exec(QStringLiteral("UPDATE Progetti SET PrioGen = :t, PrioSet = PrioSet + :ds, "
                                   "PrioCat = PrioCat + :dc WHERE Id_Progetto = :id"),
                    {{QStringLiteral("t"), nuova},
                     {QStringLiteral("ds"), giu ? s : -s},
                     {QStringLiteral("dc"), giu ? c : -c},
                     {QStringLiteral("id"), idProgetto}},
                    &err))
        return errore(err);
    return fatto(tx, p.n);
}

EsitoPriorita Priorita::ModifyPrioSet(int idProgetto, int nuova) {
    return ruota(AmbitoPriorita::Settore, idProgetto, nuova);
}

EsitoPriorita Priorita::ModifyPrioCat(int idProgetto, int nuova) {
    return ruota(AmbitoPriorita::Categoria, idProgetto, nuova);
}

EsitoPriorita Priorita::modifica(AmbitoPriorita ambito, int idProgetto, int nuova) {
    return ambito == AmbitoPriorita::Generale ? ModifyPrioGen(idProgetto, nuova)
                                              : ruota(ambito, idProgetto, nuova);
}

// A move within a sector or a category: the works passed take, one after the other, the places of
// the work before them in the list (after them, going up), and the moved work takes the places of the
// last one passed. The sector or category so keeps its set of places; only who holds which changes.
// In a sector the (PrioGen, PrioSet) pair turns and the category places are counted as in a general
// move; in a category the whole triple turns.
EsitoPriorita Priorita::ruota(AmbitoPriorita ambito, int idProgetto, int nuova) {
    data::Transaction tx(*m_db);
    Posto p;
    if (auto esito = inizioSpostamento(tx, *m_db, m_idEnte, ambito, idProgetto, nuova, &p))
        return *esito;
    QString err;
    const bool settore = ambito == AmbitoPriorita::Settore;
    const int attuale = p.attuale(ambito);

    const bool giu = nuova > attuale;
    const int quanti = qMin(qAbs(nuova - attuale), giu ? p.n - p.pos : p.pos - 1);
    if (quanti > 0) {
        // The places the moved work takes: those of the last work passed, read before anything turns.
        QVariantMap params;
        QVariantList ultimo;
        if (!passati(*m_db, ambito, p, giu, quanti, true, &params, &ultimo, &err))
            return errore(err);
        int contati = 0;
        if (settore) {
            QVariantList conta;
            if (!riga(*m_db,
                      QStringLiteral("SELECT TOTAL(Id_SubSettore = :ca) FROM Progetti WHERE Id_Ente = :e AND "
                                     "Id_Progetto <> :pid") +
                          condizione(ambito) + nelTratto(),
                      params, &conta, &err))
                return errore(err);
            contati = conta.value(0).toInt();
        }

        // Each work passed takes the places of its neighbour towards the moved work.
        const QString da = giu ? QStringLiteral("p") : QStringLiteral("q");
        const QString cat = settore
                                ? QStringLiteral("Progetti.PrioCat + CASE WHEN R.ca = :ca THEN %1 ELSE 0 END")
                                      .arg(giu ? QStringLiteral("-1") : QStringLiteral("1"))
                                : QStringLiteral("R.%1c").arg(da);
        const QString sql =
            QStringLiteral(
                "WITH R AS (SELECT Id_Progetto AS id, Id_SubSettore AS ca, "
                "LAG(PrioGen) OVER w AS pg, LAG(PrioSet) OVER w AS ps, LAG(PrioCat) OVER w AS pc, "
                "LEAD(PrioGen) OVER w AS qg, LEAD(PrioSet) OVER w AS qs, LEAD(PrioCat) OVER w AS qc "
                "FROM Progetti WHERE Id_Ente = :e") +
            condizione(ambito) + nelTratto() +
            QStringLiteral(" WINDOW w AS (ORDER BY IFNULL(PrioGen, :kmin), Id_Progetto)) "
                           "UPDATE Progetti SET PrioGen = R.%1g, PrioSet = R.%1s, PrioCat = %2 "
                           "FROM R WHERE Progetti.Id_Progetto = R.id AND R.id <> :pid")
                .arg(da, cat);
        if (!m_db->exec(sql, params, &err))
            return errore(err);

        if (!m_db->exec(QStringLiteral("UPDATE Progetti SET PrioGen = :g, PrioSet = :s, "
                                       "PrioCat = CASE WHEN :rc THEN :c ELSE PrioCat + :dc END "
                                       "WHERE Id_Progetto = :id"),
                        {{QStringLiteral("g"), ultimo.value(0)},
                         {QStringLiteral("s"), ultimo.value(1)},
                         {QStringLiteral("rc"), settore ? 0 : 1},
                         {QStringLiteral("c"), settore ? QVariant() : ultimo.value(2)},
                         {QStringLiteral("dc"), giu ? contati : -contati},
                         {QStringLiteral("id"), idProgetto}},
                        &err))
            return errore(err);
    }
    return fatto(tx, p.n);
}

QString idsJson(const QList<int>& ids) {
    QJsonArray a;
    for (int id : ids)
        a.append(id);
    return QString::fromUtf8(QJsonDocument(a).toJson(QJsonDocument::Compact));
}

shared::Esito Priorita::rinumeraAmbito(AmbitoPriorita ambito, int chiave, const QList<int>& ordine) {
    const QString col = colonna(ambito);
    // Listed works first, in the list's order; the others after them in their present order.
    QString scope = condizione(ambito);
    scope.replace(QStringLiteral(" AND "), QStringLiteral(" AND p."));
    const QString sql =
        QStringLiteral(
            "WITH J AS (SELECT CAST(value AS INTEGER) AS id, MIN(key) AS k FROM json_each(:ids) GROUP BY 1), "
            "R AS (SELECT p.Id_Progetto AS id, ROW_NUMBER() OVER (ORDER BY J.k IS NULL, J.k, p.PrioGen, "
            "p.Id_Progetto) AS nuovo FROM Progetti p LEFT JOIN J ON J.id = p.Id_Progetto "
            "WHERE p.Id_Ente = :e%1) "
            "UPDATE Progetti SET %2 = R.nuovo FROM R "
            "WHERE Progetti.Id_Progetto = R.id AND Progetti.%2 IS NOT R.nuovo")
            .arg(scope, col);
    return eseguiInTransazione(*m_db, sql,
                               {{QStringLiteral("ids"), idsJson(ordine)},
                                {QStringLiteral("e"), m_idEnte},
                                {QStringLiteral("k"), chiave}});
}

shared::Esito Priorita::RiordinaTutte() {
    // The general order first; the sector and category orders follow it, so all three agree.
    const QString sql = QStringLiteral(
        "WITH R AS (SELECT Id_Progetto AS id, "
        "ROW_NUMBER() OVER (ORDER BY PrioGen, Id_Progetto) AS g, "
        "ROW_NUMBER() OVER (PARTITION BY Id_Settore ORDER BY PrioGen, Id_Progetto) AS s, "
        "ROW_NUMBER() OVER (PARTITION BY Id_SubSettore ORDER BY PrioGen, Id_Progetto) AS c "
        "FROM Progetti WHERE Id_Ente = :e) "
        "UPDATE Progetti SET PrioGen = R.g, PrioSet = R.s, PrioCat = R.c FROM R "
        "WHERE Progetti.Id_Progetto = R.id AND (Progetti.PrioGen IS NOT R.g OR Progetti.PrioSet IS NOT R.s "
        "OR Progetti.PrioCat IS NOT R.c)");
    return eseguiInTransazione(*m_db, sql, {{QStringLiteral("e"), m_idEnte}});
}

} // namespace tolvproject
