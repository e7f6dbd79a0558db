#pragma once

#include "data/connection.h"
#include "support/tempyear.h"

#include <QRegularExpression>
#include <QStringList>
#include <QTest>
#include <QVariantMap>

// Rows of a year written and read in a compact form: "CostoProgetto=300 Impegno_Spesa_Anno1=100" gives
// the named fields their values: "~" for an empty one, a number as a number, 'text' in quotes as text
// (blanks written "_").
namespace osfixture {

inline QVariantMap campi(const QString& testo) {
    QVariantMap out;
    for (const QString& coppia : testo.split(u' ', Qt::SkipEmptyParts)) {
        const qsizetype uguale = coppia.indexOf(u'=');
        if (uguale < 1)
            qFatal("bad field: %s", qPrintable(coppia));
        QString valore = coppia.mid(uguale + 1).replace(u'_', u' ');
        bool numero = false;
        const double d = valore.toDouble(&numero);
        if (valore.startsWith(u'\'') && valore.endsWith(u'\''))
            out.insert(coppia.left(uguale), valore.mid(1, valore.size() - 2));
        else if (valore == QStringLiteral("~"))
            out.insert(coppia.left(uguale), QVariant());
        else if (numero)
            out.insert(coppia.left(uguale), d);
        else
            out.insert(coppia.left(uguale), valore);
    }
    return out;
}

// Inserts a row; gives its key.
inline qint64 inserisci(data::Connection& db, const QString& tabella, const QVariantMap& valori) {
    QStringList colonne, segnaposti;
    QVariantMap params;
    int i = 0;
    for (auto it = valori.cbegin(); it != valori.cend(); ++it, ++i) {
        colonne.append(u'"' + it.key() + u'"');
        segnaposti.append(QStringLiteral(":p%1").arg(i));
        params.insert(QStringLiteral("p%1").arg(i), it.value());
    }
    QString error;
    const QString sql = colonne.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(tabella)
                                          : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                                .arg(tabella, colonne.join(u','), segnaposti.join(u','));
    if (!db.exec(sql, params, &error))
        qFatal("insert into %s: %s", qPrintable(tabella), qPrintable(error));
    return db.lastInsertId();
}
inline qint64 inserisci(data::Connection& db, const QString& tabella, const QString& testo) {
    return inserisci(db, tabella, campi(testo));
}

// A row of a body in a table that has Id_Ente.
inline qint64 dellEnte(data::Connection& db, const QString& tabella, const QString& testo,
                       const QString& ente) {
    QVariantMap valori = campi(testo);
    valori.insert(QStringLiteral("Id_Ente"), ente);
    return inserisci(db, tabella, valori);
}

// The year the services are run for, and the body.
inline constexpr int Y = 2030;
inline const QString kEnte = QStringLiteral("001");

// A new year folder for each test.
class AnnoNuovo {
public:
    data::Connection& db() { return *m_db; }
    void nuovo() {
        m_db.reset();
        m_years.makeYear(++m_folder);
        m_db = m_years.inspect(m_folder);
    }
    void chiudi() { m_db.reset(); }

private:
    TempYears m_years;
    int m_folder = 2100;
    std::shared_ptr<data::Connection> m_db;
};

// Some fields of the rows of a query as "a,b,c" per row, rows joined by "; ". Reals print as whole
// numbers when they are, an empty value as "~".
inline QString righe(data::Connection& db, const QString& sql, const QVariantMap& params = {}) {
    QVector<QVariantList> rows;
    QString error;
    if (!db.rows(sql, params, &rows, &error))
        qFatal("%s: %s", qPrintable(sql), qPrintable(error));
    QStringList out;
    for (const QVariantList& r : rows) {
        QStringList celle;
        for (const QVariant& v : r)
            celle.append(v.isNull() ? QStringLiteral("~")
                         : v.metaType().id() == QMetaType::Double
                             ? QString::number(v.toDouble(), 'f', 4)
                                   .remove(QRegularExpression(QStringLiteral("\\.?0+$")))
                             : v.toString());
        out.append(celle.join(u','));
    }
    return out.join(QStringLiteral("; "));
}

} // namespace osfixture
