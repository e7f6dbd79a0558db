#pragma once

#include "data/connection.h"

#include <QHash>
#include <QMap>
#include <QStringList>
#include <QTest>

// Works of a year written in a compact form: "A 2 2 1 1 1; B 2 3 2 2 1" is, for each work, its name,
// Id_Settore, Id_SubSettore, PrioGen, PrioSet and PrioCat. Rows are inserted in the order given, so
// their ids ascend in that order.
namespace priofixture {

inline QHash<QString, int> inserisci(data::Connection& db, const QString& lavori,
                                     const QString& ente = QStringLiteral("001")) {
    QHash<QString, int> ids;
    for (const QString& lavoro : lavori.split(u';', Qt::SkipEmptyParts)) {
        const QStringList f = lavoro.simplified().split(u' ');
        if (f.size() != 6)
            qFatal("bad work: %s", qPrintable(lavoro));
        QString err;
        if (!db.exec(
                QStringLiteral("INSERT INTO Progetti (Id_Ente, Denominazione, Id_Settore, Id_SubSettore, "
                               "PrioGen, PrioSet, PrioCat, CostoProgetto) "
                               "VALUES (:e, :n, :s, :c, :g, :ps, :pc, 1000)"),
                {{"e", ente},
                 {"n", f[0]},
                 {"s", f[1].toInt()},
                 {"c", f[2].toInt()},
                 {"g", f[3].toInt()},
                 {"ps", f[4].toInt()},
                 {"pc", f[5].toInt()}},
                &err))
            qFatal("insert: %s", qPrintable(err));
        ids[f[0]] = db.scalar(QStringLiteral("SELECT MAX(Id_Progetto) FROM Progetti")).toInt();
    }
    return ids;
}

// The body's works as "name:gen,set,cat" sorted by name; with `nomi` (name -> id, as inserisci gives
// them) the works are named by it, whatever their Denominazione has become.
inline QString stato(data::Connection& db, const QString& ente = QStringLiteral("001"),
                     const QHash<QString, int>& nomi = {}) {
    QVector<QVariantList> rows;
    QString error;
    if (!db.rows(QStringLiteral("SELECT Denominazione, PrioGen, PrioSet, PrioCat, Id_Progetto FROM Progetti "
                                "WHERE Id_Ente = :e"),
                 {{QStringLiteral("e"), ente}}, &rows, &error))
        qFatal("stato: %s", qPrintable(error));
    QStringList out;
    for (const QVariantList& r : rows) {
        const QString nome = nomi.isEmpty() ? r.value(0).toString() : nomi.key(r.value(4).toInt());
        out.append(QStringLiteral("%1:%2,%3,%4")
                       .arg(nome, r.value(1).toString(), r.value(2).toString(), r.value(3).toString()));
    }
    out.sort();
    return out.join(u' ');
}

} // namespace priofixture
