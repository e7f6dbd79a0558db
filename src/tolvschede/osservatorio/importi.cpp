#include "tolvschede/osservatorio/importi.h"

namespace tolvschede {

QString sqlDiecimillesimi(const QString& colonna) {
    return QStringLiteral("CAST(ROUND(IFNULL(%1, 0) * 10000) AS INTEGER)").arg(colonna);
}

QString sqlMezzoPari(const QString& n, const QString& d) {
    // |n| = q |d| + r: q, plus one when the rest is past the half, or is the half and q is odd.
    const QString a = QStringLiteral("ABS(%1)").arg(n);
    const QString b = QStringLiteral("ABS(%1)").arg(d);
    const QString q = QStringLiteral("(%1 / %2)").arg(a, b);
    const QString r2 = QStringLiteral("(2 * (%1 % %2))").arg(a, b);
    const QString esatto =
        QStringLiteral("(CASE WHEN (%1) < 0 AND (%2) > 0 OR (%1) > 0 AND (%2) < 0 THEN -1 ELSE 1 END) * "
                       "(%3 + CASE WHEN %4 > %5 OR %4 = %5 AND %3 % 2 = 1 THEN 1 ELSE 0 END)")
            .arg(n, d, q, r2, b);
    // A product past the 64-bit integers comes out of SQLite as a floating value.
    return QStringLiteral("(CASE WHEN typeof(%1) = 'integer' AND typeof(%2) = 'integer' THEN %3 "
                          "ELSE ROUND((%1) * 1.0 / (%2)) END)")
        .arg(n, d, esatto);
}

} // namespace tolvschede
