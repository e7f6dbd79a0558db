#pragma once

#include <QRegularExpression>
#include <QTest>

// Makes the running test function fail on a warning of Qt's SQL classes ("QSqlQuery::value: not positioned
// on a valid record", "QSqlDatabasePrivate::removeDatabase: connection ... is still in use") and on any
// warning about a field or column that does not exist. QTest forgets the patterns when a test function
// ends, so call this from init().
inline void failOnDataWarnings() {
    QTest::failOnWarning(
        QRegularExpression(QStringLiteral("^QSql|no such (field|column|table)|\\bno field\\b"),
                           QRegularExpression::CaseInsensitiveOption));
}
