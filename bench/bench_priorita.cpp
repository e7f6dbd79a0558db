// The priority operations on a synthetic year of 10,000 works: removal with its renumbering, moves in
// the three orders, and the emergency renumbering of all three orders.
#include "benchutil.h"
#include "data/connection.h"
#include "installer/installer.h"
#include "tolvproject/priorities/priorita.h"

#include <QCoreApplication>
#include <QHash>
#include <QTemporaryDir>

using tolvproject::AmbitoPriorita;
using tolvproject::Priorita;

namespace {

// The rules of the three orders over the whole body, checked in one pass.
bool ordiniCoerenti(data::Connection& db, const QString& ente, int* count) {
    QVector<QVariantList> rows;
    if (!db.rows(QStringLiteral("SELECT Id_Settore, Id_SubSettore, PrioGen, PrioSet, PrioCat FROM Progetti "
                                "WHERE Id_Ente = :e ORDER BY PrioGen"),
                 {{QStringLiteral("e"), ente}}, &rows))
        return false;
    QHash<int, int> set, cat;
    int n = 0;
    for (const QVariantList& r : rows) {
        if (r[2].toInt() != ++n || r[3].toInt() != ++set[r[0].toInt()] || r[4].toInt() != ++cat[r[1].toInt()])
            return false;
    }
    *count = n;
    return true;
}

int idAlPosto(data::Connection& db, const QString& ente, int prioGen) {
    return db
        .scalar(QStringLiteral("SELECT Id_Progetto FROM Progetti WHERE Id_Ente = :e AND PrioGen = :g"),
                {{QStringLiteral("e"), ente}, {QStringLiteral("g"), prioGen}})
        .toInt();
}

void esito(const tolvproject::EsitoPriorita& e, const char* what) {
    if (!e.fatto())
        qFatal("%s: %d %s", what, int(e.stato), qPrintable(e.errore));
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    QString error;
    const int works = 10000;
    if (!installer::makeSyntheticYear(dir.path(), 2010, works, &error))
        qFatal("%s", qPrintable(error));
    const QString ente = QString::fromLatin1(installer::BodyCode);
    auto db = data::Connection::open(data::databaseFileIn(dir.path() + QStringLiteral("/data/2010")), &error);
    if (!db)
        qFatal("%s", qPrintable(error));
    Priorita prio(db, ente);
    int n = 0;
    if (!ordiniCoerenti(*db, ente, &n) || n != works)
        qFatal("the synthetic year does not keep the priority rules");
    const int runs = 31;

    // The floor under every operation below: one transaction that writes one row, with its commit.
    const BenchResult floor = timeIt(runs, [&] {
        data::Transaction tx(*db);
        if (!db->exec(QStringLiteral("UPDATE Progetti SET PrioGen = PrioGen WHERE Id_Progetto = 1")) ||
            !tx.commit())
            qFatal("cannot write");
    });
    report(QStringLiteral("one-row write and commit (the floor)"), floor);

    // Removal of the first work: every other work moves up. Before each run a new work is added
    // (last in each order, as the card adds it) and moved to the first place.
    int daTogliere = 0;
    const BenchResult removal = timeIt(
        runs, [&] { esito(prio.eliminaProgetto(daTogliere), "removal"); },
        [&] {
            const auto p = prio.nuovo(6, 33);
            if (!p.ok() ||
                !db->exec(QStringLiteral(
                              "INSERT INTO Progetti (Id_Ente, Id_Settore, Id_SubSettore, PrioGen, "
                              "PrioSet, PrioCat, Denominazione) VALUES (:e, 6, 33, :g, :s, :c, 'nuovo')"),
                          {{QStringLiteral("e"), ente},
                           {QStringLiteral("g"), p->PrioGen},
                           {QStringLiteral("s"), p->PrioSet},
                           {QStringLiteral("c"), p->PrioCat}}))
                qFatal("cannot add a work");
            daTogliere = db->scalar(QStringLiteral("SELECT MAX(Id_Progetto) FROM Progetti")).toInt();
            esito(prio.ModifyPrioGen(daTogliere, 1), "move to first");
        });
    report(QStringLiteral("removal of the first of 10,001 works (renumbers 10,000)"), removal, 50);

    // General moves across the whole list, first to last and back.
    int chi = idAlPosto(*db, ente, 1);
    bool giu = true;
    const BenchResult lunga = timeIt(runs, [&] {
        esito(prio.ModifyPrioGen(chi, giu ? works : 1), "general move");
        giu = !giu;
    });
    report(QStringLiteral("general move 1 <-> 10,000 (passes 9,999 works)"), lunga, 20);

    for (int posti : {10, 1000, 5000}) {
        chi = idAlPosto(*db, ente, 4000);
        giu = true;
        const BenchResult r = timeIt(runs, [&] {
            esito(prio.ModifyPrioGen(chi, giu ? 4000 + posti : 4000), "general move");
            giu = !giu;
        });
        report(QStringLiteral("general move by %1 places").arg(posti), r, 20);
    }

    // Sector and category moves from first to last of their list and back.
    for (AmbitoPriorita ambito : {AmbitoPriorita::Settore, AmbitoPriorita::Categoria}) {
        const auto trovato = prio.progetto(idAlPosto(*db, ente, 1));
        if (!trovato.ok() || !trovato.valore())
            qFatal("no first work");
        const auto p = *trovato.valore();
        const int chiave = ambito == AmbitoPriorita::Settore ? p.Id_Settore : p.Id_SubSettore;
        const int m = prio.conteggio(ambito, chiave).valore();
        giu = true;
        const BenchResult r = timeIt(runs, [&] {
            esito(prio.modifica(ambito, p.Id_Progetto, giu ? m : 1), "move");
            giu = !giu;
        });
        report(QStringLiteral("%1 move 1 <-> %2 (whole %3)")
                   .arg(ambito == AmbitoPriorita::Settore ? "sector" : "category")
                   .arg(m)
                   .arg(ambito == AmbitoPriorita::Settore ? "sector" : "category"),
               r, 20);
    }

    // "Riordina tutte le priorità" on three scrambled orders (every row rewritten).
    const BenchResult tutte = timeIt(
        runs,
        [&] {
            if (const shared::Esito e = prio.RiordinaTutte(); !e.ok())
                qFatal("%s", qPrintable(e.errore()));
        },
        [&] {
            if (!db->exec(QStringLiteral("UPDATE Progetti SET PrioGen = (Id_Progetto * 7919) % 10007, "
                                         "PrioSet = (Id_Progetto * 31) % 101, PrioCat = 7")))
                qFatal("cannot scramble");
        });
    report(QStringLiteral("Riordina tutte le priorità, 10,000 scrambled works"), tutte, 300);

    if (!ordiniCoerenti(*db, ente, &n) || n != works)
        qFatal("the priority rules do not hold after the benchmark");
    return 0;
}
