/*
 * Keeps the three priority orders of a body's works in Progetti: PrioGen over all of them, PrioSet
 * within each sector and PrioCat within each category. A move or delete opens a data::Transaction
 * and reads the work's place in a numbered list built by lista. It then shifts the works it
 * passes, gives the moved work its new numbers and commits; a failing step returns early with the
 * database's text. EsitoPriorita carries the length of the list concerned, so callers can report
 * the valid range. RiordinaTutte and rinumeraAmbito rebuild whole orders at once.
 */
#include "tolvproject/priorita.h"

#include "data/connection.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariantList>
#include <QVariantMap>

namespace tolvproject {

using Stato = EsitoPriorita::Stato;

QString testoAmbito(AmbitoPriorita ambito) {
    switch (ambito) {
    case AmbitoPriorita::Generale: return QStringLiteral("Generale");
    case AmbitoPriorita::Settore: return QStringLiteral("Settore");
    case AmbitoPriorita::Categoria: return QStringLiteral("Categoria");
    }
    return {};
}

// Only the exact, case-sensitive names match; any other text gives no scope.
std::optional<AmbitoPriorita> ambitoDaTesto(const QString& testo) {
    for (AmbitoPriorita a : {AmbitoPriorita::Generale, AmbitoPriorita::Settore, AmbitoPriorita::Categoria})
        if (testo == testoAmbito(a))
            return a;
    return std::nullopt;
}

namespace {

// The general scope adds no filter, so its :k parameter goes unused.
QString condizione(AmbitoPriorita ambito) {
    switch (ambito) {
    case AmbitoPriorita::Generale: return {};
    case AmbitoPriorita::Settore: return QStringLiteral(" AND Id_Settore = :k");
    case AmbitoPriorita::Categoria: return QStringLiteral(" AND Id_SubSettore = :k");
    }
    return {};
}

QString colonna(AmbitoPriorita ambito) {
    switch (ambito) {
    case AmbitoPriorita::Generale: return QStringLiteral("PrioGen");
    case AmbitoPriorita::Settore: return QStringLiteral("PrioSet");
    case AmbitoPriorita::Categoria: return QStringLiteral("PrioCat");
    }
    return {};
}

// The list L of a scope, each work with its place in it (pos, from 1) and the list's length (n).
QString lista(AmbitoPriorita ambito) {
    // The list is ordered by PrioGen then Id_Progetto even in a sector or category scope. Example:
    // works with PrioGen 1, 4, 4 get pos 1, 2, 3, with the tie going to the lower id, and n 3.
    return QStringLiteral("L AS (SELECT Id_Progetto AS id, Id_Settore AS se, Id_SubSettore AS ca, "
                          "PrioGen AS g, PrioSet AS s, PrioCat AS c, "
                          "ROW_NUMBER() OVER (ORDER BY PrioGen, Id_Progetto) AS pos, COUNT(*) OVER () AS n "
                          "FROM Progetti WHERE Id_Ente = :e") +
           condizione(ambito) + QStringLiteral(")");
}

// The first row of a SELECT; an empty list when there is none.
bool riga(data::Connection& db, const QString& sql, const QVariantMap& params, QVariantList* out,
          QString* error) {
    QSqlQuery q(db.database());
    // Forward-only is enough, as only the first row is read.
    q.setForwardOnly(true);
    if (!q.prepare(sql)) {
        *error = q.lastError().text();
        return false;
    }
    // Only the names data::sqlParameterNames finds in the text are bound; a name missing from
    // params binds a null QVariant.
    for (const QString& name : data::sqlParameterNames(sql))
        q.bindValue(u':' + name, params.value(name));
    if (!q.exec()) {
        *error = q.lastError().text();
        return false;
    }
    // out is emptied only after the query ran, so on a failure it keeps what it held.
    out->clear();
    if (q.next())
        for (int i = 0; i < q.record().count(); ++i)
            out->append(q.value(i));
    return true;
}

EsitoPriorita errore(const QString& testo) {
    return {Stato::Errore, 0, testo};
}

// A null error pointer is allowed; the text is written only when a pointer was given.
void imposta(QString* error, const QString& testo) {
    if (error)
        *error = testo;
}

// The works at places a..b of the general list move one place (delta -1 up, +1 down) in the general
// order, and in the sector and category orders when they share the sector or category of the work
// that passes them.
bool spostaPassati(data::Connection& db, const QString& idEnte, int a, int b, int delta, const QVariant& se,
                   const QVariant& ca, QString* error) {
    // An empty range moves nothing and counts as success.
    if (a > b)
        return true;
    // The places come from the list as it was before the update, so works are picked by place even
    // when their PrioGen numbers have gaps.
    return db.exec(QStringLiteral("WITH ") + lista(AmbitoPriorita::Generale) +
                       QStringLiteral(" UPDATE Progetti SET PrioGen = PrioGen + :d, "
                                      "PrioSet = PrioSet + CASE WHEN Id_Settore = :se THEN :d ELSE 0 END, "
                                      "PrioCat = PrioCat + CASE WHEN Id_SubSettore = :ca THEN :d ELSE 0 END "
                                      "WHERE Id_Progetto IN (SELECT id FROM L WHERE pos BETWEEN :a AND :b)"),
                   {{QStringLiteral("e"), idEnte},
                    {QStringLiteral("d"), delta},
                    {QStringLiteral("se"), se},
                    {QStringLiteral("ca"), ca},
                    {QStringLiteral("a"), a},
                    {QStringLiteral("b"), b}},
                   error);
}

} // namespace

Priorita::Priorita(std::shared_ptr<data::Connection> db, QString idEnte)
    : m_db(std::move(db)), m_idEnte(std::move(idEnte)) {}

// Gives the places a new work would take at the end of each order. Example: 12 works, 4 in sector
// 2 and 1 in category 7 give 13, 5 and 2. With no works at all, every place is 1.
std::optional<NuovePriorita> Priorita::nuovo(int idSettore, int idSubSettore, QString* error) const {
    QVariantList r;
    QString err;
    if (!riga(*m_db,
              QStringLiteral("SELECT COUNT(*), TOTAL(Id_Settore = :s), TOTAL(Id_SubSettore = :c) FROM Progetti "
                             "WHERE Id_Ente = :e"),
              {{QStringLiteral("e"), m_idEnte}, {QStringLiteral("s"), idSettore}, {QStringLiteral("c"), idSubSettore}},
              &r, &err)) {
        imposta(error, err);
        return std::nullopt;
    }
    return NuovePriorita{r.value(0).toInt() + 1, r.value(1).toInt() + 1, r.value(2).toInt() + 1};
}

// A missing work gives no value and leaves error untouched; only a failed query writes it.
std::optional<ProgettoPriorita> Priorita::progetto(int idProgetto, QString* error) const {
    QVariantList r;
    QString err;
    if (!riga(*m_db,
              QStringLiteral("SELECT Id_Settore, Id_SubSettore, PrioGen, PrioSet, PrioCat FROM Progetti "
                             "WHERE Id_Progetto = :id AND Id_Ente = :e"),
              {{QStringLiteral("e"), m_idEnte}, {QStringLiteral("id"), idProgetto}}, &r, &err)) {
        imposta(error, err);
        return std::nullopt;
    }
    if (r.isEmpty())
        return std::nullopt;
    return ProgettoPriorita{idProgetto,         r[0].toInt(), r[1].toInt(), r[2].toInt(),
                            r[3].toInt(),       r[4].toInt()};
}

int Priorita::conteggio(AmbitoPriorita ambito, int chiave, QString* error) const {
    return m_db
        ->scalar(QStringLiteral("SELECT COUNT(*) FROM Progetti WHERE Id_Ente = :e") + condizione(ambito),
                 {{QStringLiteral("e"), m_idEnte}, {QStringLiteral("k"), chiave}}, error)
        .toInt();
}

// The works moved are those from the next place up to pos + (n - g), stopping at the list's end.
// Example: n 5 and a work at place 2 with PrioGen 2 move places 3 to 5 up one. A last work, with g
// equal to n, moves nothing. The count returned is n before the deletion.
EsitoPriorita Priorita::DeleteLastQGen(int idProgetto) {
    data::Transaction tx(*m_db);
    if (!tx.ok())
        return errore(tx.error());
    QString err;
    QVariantList p;
    const QVariantMap chiave{{QStringLiteral("e"), m_idEnte}, {QStringLiteral("id"), idProgetto}};
    if (!riga(*m_db,
              QStringLiteral("WITH ") + lista(AmbitoPriorita::Generale) +
                  QStringLiteral(" SELECT pos, n, g, se, ca FROM L WHERE id = :id"),
              chiave, &p, &err))
        return errore(err);
    // A work missing or of another body returns before anything is changed.
    if (p.isEmpty())
        return {Stato::NonTrovato, 0, {}};
    const int pos = p[0].toInt(), n = p[1].toInt(), g = p[2].toInt();
    // The works after it move up one place; its own numbers go with its row.
    if (g < n && !spostaPassati(*m_db, m_idEnte, pos + 1, qMin(n, pos + (n - g)), -1, p[3], p[4], &err))
        return errore(err);
    if (!m_db->exec(QStringLiteral("DELETE FROM Progetti WHERE Id_Progetto = :id AND Id_Ente = :e"), chiave,
                    &err))
        return errore(err);
    if (!tx.commit())
        return errore(tx.error());
    return {Stato::Fatto, n, {}};
}

// The rows of the work in Beni_Alienare go as well. A NonTrovato result still runs that delete and
// is returned as it came.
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

// Example: a work at place 2 with PrioGen 2 moved to 5 has d 3. It passes places 3 to 5, which
// move up one, and it gains in PrioSet and PrioCat the number of those three works sharing its
// sector and category.
EsitoPriorita Priorita::ModifyPrioGen(int idProgetto, int nuova) {
    data::Transaction tx(*m_db);
    if (!tx.ok())
        return errore(tx.error());
    QString err;
    QVariantList p;
    const QVariantMap chiave{{QStringLiteral("e"), m_idEnte}, {QStringLiteral("id"), idProgetto}};
    if (!riga(*m_db,
              QStringLiteral("WITH ") + lista(AmbitoPriorita::Generale) +
                  QStringLiteral(" SELECT pos, n, g, se, ca FROM L WHERE id = :id"),
              chiave, &p, &err))
        return errore(err);
    if (p.isEmpty())
        return {Stato::NonTrovato, 0, {}};
    const int pos = p[0].toInt(), n = p[1].toInt(), g = p[2].toInt();
    // An out-of-range target and an unchanged one both report n and change nothing.
    if (nuova < 1 || nuova > n)
        return {Stato::FuoriIntervallo, n, {}};
    if (nuova == g)
        return {Stato::Uguale, n, {}};

    // The works passed: the |nuova - g| after it when it goes down, before it when it goes up; a list
    // with gaps may end first.
    const int d = qAbs(nuova - g);
    const bool giu = nuova > g;
    // Going up from place 5 with PrioGen 5 to 2 gives a 2 and b 4; qMax and qMin keep the range
    // inside the list.
    const int a = giu ? pos + 1 : qMax(1, pos - d);
    const int b = giu ? qMin(n, pos + d) : pos - 1;
    QVariantList conta;
    if (!riga(*m_db,
              QStringLiteral("WITH ") + lista(AmbitoPriorita::Generale) +
                  QStringLiteral(" SELECT TOTAL(se = :se), TOTAL(ca = :ca) FROM L WHERE pos BETWEEN :a AND :b"),
              {{QStringLiteral("e"), m_idEnte},
               {QStringLiteral("se"), p[3]},
               {QStringLiteral("ca"), p[4]},
               {QStringLiteral("a"), a},
               {QStringLiteral("b"), b}},
              &conta, &err))
        return errore(err);
    const int s = conta.value(0).toInt(), c = conta.value(1).toInt();
    // Works passed going down move up one place (-1); works passed going up move down one (+1).
    if (!spostaPassati(*m_db, m_idEnte, a, b, giu ? -1 : 1, p[3], p[4], &err))
        return errore(err);
    // The moved work's sector and category places change by the number of passed works in its own
    // sector and category, in the direction of the move.
    if (!m_db->exec(QStringLiteral("UPDATE Progetti SET PrioGen = :t, PrioSet = PrioSet + :ds, "
                                   "PrioCat = PrioCat + :dc WHERE Id_Progetto = :id"),
                    {{QStringLiteral("t"), nuova},
                     {QStringLiteral("ds"), giu ? s : -s},
                     {QStringLiteral("dc"), giu ? c : -c},
                     {QStringLiteral("id"), idProgetto}},
                    &err))
        return errore(err);
    if (!tx.commit())
        return errore(tx.error());
    return {Stato::Fatto, n, {}};
}

EsitoPriorita Priorita::ModifyPrioSet(int idProgetto, int nuova) {
    return ruota(AmbitoPriorita::Settore, idProgetto, nuova);
}

EsitoPriorita Priorita::ModifyPrioCat(int idProgetto, int nuova) {
    return ruota(AmbitoPriorita::Categoria, idProgetto, nuova);
}

EsitoPriorita Priorita::modifica(AmbitoPriorita ambito, int idProgetto, int nuova) {
    // The general order shifts the passed works, while sector and category moves rotate places
    // through ruota.
    return ambito == AmbitoPriorita::Generale ? ModifyPrioGen(idProgetto, nuova) : ruota(ambito, idProgetto, nuova);
}

// A move within a sector or a category: the works passed take, one after the other, the places of
// the work before them in the list (after them, going up), and the moved work takes the places of the
// last one passed. The sector or category so keeps its set of places; only who holds which changes.
// In a sector the (PrioGen, PrioSet) pair turns and the category places are counted as in a general
// move; in a category the whole triple turns.
EsitoPriorita Priorita::ruota(AmbitoPriorita ambito, int idProgetto, int nuova) {
    data::Transaction tx(*m_db);
    if (!tx.ok())
        return errore(tx.error());
    QString err;
    QVariantList w;
    if (!riga(*m_db,
              QStringLiteral("SELECT Id_Settore, Id_SubSettore FROM Progetti WHERE Id_Progetto = :id AND Id_Ente = :e"),
              {{QStringLiteral("e"), m_idEnte}, {QStringLiteral("id"), idProgetto}}, &w, &err))
        return errore(err);
    if (w.isEmpty())
        return {Stato::NonTrovato, 0, {}};
    const bool settore = ambito == AmbitoPriorita::Settore;
    const QVariant categoria = w[1];
    // The :k filter of lista narrows the list to the work's own sector, or to its own category.
    const QVariantMap scope{{QStringLiteral("e"), m_idEnte}, {QStringLiteral("k"), settore ? w[0] : w[1]}};
    const QString conL = QStringLiteral("WITH ") + lista(ambito);

    QVariantList p;
    QVariantMap params = scope;
    params[QStringLiteral("id")] = idProgetto;
    if (!riga(*m_db, conL + QStringLiteral(" SELECT pos, n, s, c FROM L WHERE id = :id"), params, &p, &err))
        return errore(err);
    if (p.isEmpty())
        return {Stato::NonTrovato, 0, {}};
    // attuale is the work's number in the scope's own column, while pos is its place in the scope
    // list ordered by PrioGen.
    const int pos = p[0].toInt(), n = p[1].toInt(), attuale = (settore ? p[2] : p[3]).toInt();
    if (nuova < 1 || nuova > n)
        return {Stato::FuoriIntervallo, n, {}};
    if (nuova == attuale)
        return {Stato::Uguale, n, {}};

    const int d = qAbs(nuova - attuale);
    const bool giu = nuova > attuale;
    const int a = giu ? pos + 1 : qMax(1, pos - d);
    const int b = giu ? qMin(n, pos + d) : pos - 1;
    // When no work lies beyond the moved one in the direction of the move, nothing rotates and the
    // transaction commits unchanged.
    if (a <= b) {
        // The places the moved work takes: those of the last work passed, read before anything turns.
        QVariantList ultimo;
        params = scope;
        // The last work passed is the one farthest from the moved work: place b going down, place
        // a going up.
        params[QStringLiteral("at")] = giu ? b : a;
        params[QStringLiteral("a")] = a;
        params[QStringLiteral("b")] = b;
        params[QStringLiteral("ca")] = categoria;
        if (!riga(*m_db,
                  conL + QStringLiteral(" SELECT (SELECT g FROM L WHERE pos = :at), (SELECT s FROM L WHERE pos = :at), "
                                        "(SELECT c FROM L WHERE pos = :at), "
                                        "(SELECT TOTAL(ca = :ca) FROM L WHERE pos BETWEEN :a AND :b)"),
                  params, &ultimo, &err))
            return errore(err);

        // Each work passed takes the places of its neighbour towards the moved work.
        const QString da = giu ? QStringLiteral("p") : QStringLiteral("q");
        // In a sector move, a passed work that shares the moved work's category moves one category
        // place against the direction of the move; the others keep theirs.
        const QString cat = settore ? QStringLiteral("Progetti.PrioCat + CASE WHEN R.ca = :ca THEN %1 ELSE 0 END")
                                          .arg(giu ? QStringLiteral("-1") : QStringLiteral("1"))
                                    : QStringLiteral("R.%1c").arg(da);
        // Going down, each passed work takes the previous row's values (LAG, prefix p); going up,
        // the next row's (LEAD, prefix q). Example: a sector whose places 1 to 3 hold (PrioGen,
        // PrioSet) (2,1), (5,2), (7,3), with the work at place 1 moved to PrioSet 3. That gives a
        // 2 and b 3: place 2 takes (2,1), place 3 takes (5,2), and the moved work then takes
        // (7,3).
        const QString sql =
            conL +
            QStringLiteral(", R AS (SELECT id, ca, pos, LAG(g) OVER w AS pg, LAG(s) OVER w AS ps, LAG(c) OVER w AS pc, "
                           "LEAD(g) OVER w AS qg, LEAD(s) OVER w AS qs, LEAD(c) OVER w AS qc "
                           "FROM L WINDOW w AS (ORDER BY pos)) "
                           "UPDATE Progetti SET PrioGen = R.%1g, PrioSet = R.%1s, PrioCat = %2 "
                           "FROM R WHERE Progetti.Id_Progetto = R.id AND R.pos BETWEEN :a AND :b")
                .arg(da, cat);
        // R is computed before the update, so every passed work reads its neighbour's values as
        // they were before any row changed.
        if (!m_db->exec(sql, params, &err))
            return errore(err);

        const int contati = ultimo.value(3).toInt();
        const QVariant nuovaCat = settore ? QVariant() : ultimo[2];
        // The moved work takes the last passed work's general and sector places. Its category
        // place is that work's in a category move (rc 1); in a sector move (rc 0) it is its own,
        // shifted by the passed works of its category.
        if (!m_db->exec(QStringLiteral("UPDATE Progetti SET PrioGen = :g, PrioSet = :s, "
                                       "PrioCat = CASE WHEN :rc THEN :c ELSE PrioCat + :dc END "
                                       "WHERE Id_Progetto = :id"),
                        {{QStringLiteral("g"), ultimo[0]},
                         {QStringLiteral("s"), ultimo[1]},
                         {QStringLiteral("rc"), settore ? 0 : 1},
                         {QStringLiteral("c"), nuovaCat},
                         {QStringLiteral("dc"), giu ? contati : -contati},
                         {QStringLiteral("id"), idProgetto}},
                        &err))
            return errore(err);
    }
    if (!tx.commit())
        return errore(tx.error());
    return {Stato::Fatto, n, {}};
}

// Renumbers one scope's column from 1 upwards. Example: ordine [7, 3] in a scope holding works 3,
// 4, 7 and 9, with 9 before 4 in PrioGen, gives 7 → 1, 3 → 2, 9 → 3, 4 → 4. An id listed twice
// keeps its first place. An id outside the scope is ignored, since the join starts from Progetti.
bool Priorita::rinumeraAmbito(AmbitoPriorita ambito, int chiave, const QList<int>& ordine, QString* error) {
    QJsonArray ids;
    for (int id : ordine)
        ids.append(id);
    const QString col = colonna(ambito);
    // Listed works first, in the list's order; the others after them in their present order.
    QString scope = condizione(ambito);
    // The filter's column gets the p. alias of the query below; the general scope's empty filter
    // stays empty.
    scope.replace(QStringLiteral(" AND "), QStringLiteral(" AND p."));
    // Rows that already hold their new number are not written.
    const QString sql =
        QStringLiteral("WITH J AS (SELECT CAST(value AS INTEGER) AS id, MIN(key) AS k FROM json_each(:ids) GROUP BY 1), "
                       "R AS (SELECT p.Id_Progetto AS id, ROW_NUMBER() OVER (ORDER BY J.k IS NULL, J.k, p.PrioGen, "
                       "p.Id_Progetto) AS nuovo FROM Progetti p LEFT JOIN J ON J.id = p.Id_Progetto "
                       "WHERE p.Id_Ente = :e%1) "
                       "UPDATE Progetti SET %2 = R.nuovo FROM R "
                       "WHERE Progetti.Id_Progetto = R.id AND Progetti.%2 IS NOT R.nuovo")
            .arg(scope, col);
    data::Transaction tx(*m_db);
    if (!tx.ok()) {
        imposta(error, tx.error());
        return false;
    }
    // The ids travel as one compact JSON text, such as [7,3], which json_each reads back with each
    // element's index as key.
    if (!m_db->exec(sql,
                    {{QStringLiteral("ids"), QString::fromUtf8(QJsonDocument(ids).toJson(QJsonDocument::Compact))},
                     {QStringLiteral("e"), m_idEnte},
                     {QStringLiteral("k"), chiave}},
                    error))
        return false;
    if (!tx.commit()) {
        imposta(error, tx.error());
        return false;
    }
    return true;
}

// Ties in PrioGen go to the lower Id_Progetto. Example: PrioGen 3, 3, 8 on ids 5, 2, 9 become 2 →
// 1, 5 → 2, 9 → 3. The old PrioSet and PrioCat are not consulted, and only rows that change are
// written.
bool Priorita::RiordinaTutte(QString* error) {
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
    data::Transaction tx(*m_db);
    if (!tx.ok()) {
        imposta(error, tx.error());
        return false;
    }
    if (!m_db->exec(sql, {{QStringLiteral("e"), m_idEnte}}, error))
        return false;
    if (!tx.commit()) {
        imposta(error, tx.error());
        return false;
    }
    return true;
}

} // namespace tolvproject
