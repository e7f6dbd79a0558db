#pragma once

#include "data/connection.h"

#include <QRegularExpression>
#include <QTest>

// The warning the data layer gives for SQL it could not prepare.
inline QString sqlFaultPattern() {
    return u'^' + QRegularExpression::escape(QLatin1String(data::kSqlFaultWarning));
}

// Makes the running test function fail when the data layer reports SQL it could not prepare (a column or
// table that does not exist, a syntax error: a fault of the program) and on any warning about a field or
// column that does not exist. A test that provokes such a failure on purpose declares it with
// expectSqlFault. QTest forgets the patterns when a test function ends, so call this from init().
inline void failOnDataWarnings() {
    QTest::failOnWarning(
        QRegularExpression(sqlFaultPattern() + QStringLiteral("|no such (field|column|table)|\\bno field\\b"),
                           QRegularExpression::CaseInsensitiveOption));
}

// The SQL fault the next statement is meant to cause, by a word of SQLite's reason ("no such table:
// Bilancio").
inline void expectSqlFault(const QString& reason) {
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(sqlFaultPattern() + QStringLiteral(".*") +
                                                              QRegularExpression::escape(reason),
                                                          QRegularExpression::CaseInsensitiveOption));
}
