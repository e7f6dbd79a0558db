#pragma once

#include "data/connection.h"
#include "data/yeardatabase.h"
#include "platform/folders.h"

#include <QDir>

#include <QTemporaryDir>
#include <QTest>

// A throw-away installation folder with year databases made from the catalogue.
class TempYears {
public:
    TempYears() { QVERIFY2(m_dir.isValid(), "no temporary folder"); }
    // An installation folder whose name begins with `nome`: a "%1", blanks, accented letters, as a clerk's
    // folder may hold.
    explicit TempYears(const QString& nome)
        : m_dir(QDir::tempPath() + u'/' + nome + QStringLiteral("-XXXXXX")) {
        QVERIFY2(m_dir.isValid(), "no temporary folder");
    }

    QString root() const { return m_dir.path(); }
    QString yearFolder(int year) const { return m_dir.path() + QStringLiteral("/data/%1").arg(year); }

    // Creates data/<year>/ with its database; the test fails when it cannot.
    QString makeYear(int year) {
        QString error;
        const QString folder = yearFolder(year);
        if (!data::createYearDatabase(folder, &error))
            qFatal("cannot make year %d: %s", year, qPrintable(error));
        return folder;
    }

    // The main program's restore of a year, as it swaps the folders: the year's folder goes aside to
    // <folder>_copia and a copy of it takes its place, so a program that has the year open still reads
    // the file that went.
    void ripristina(int year) {
        const QString folder = yearFolder(year);
        QString error;
        if (!QDir().rename(folder, folder + QStringLiteral("_copia")) ||
            !platform::copyFolder(folder + QStringLiteral("_copia"), folder, &error))
            qFatal("cannot restore year %d: %s", year, qPrintable(error));
    }

    // A connection of its own on a year, for checking what reached the file.
    std::shared_ptr<data::Connection> inspect(int year) {
        QString error;
        auto c = data::Connection::open(data::databaseFileIn(yearFolder(year)), &error);
        if (!c)
            qFatal("cannot open year %d: %s", year, qPrintable(error));
        return c;
    }

private:
    QTemporaryDir m_dir;
};
