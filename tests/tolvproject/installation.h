#pragma once

#include "support/tempyear.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>

// A throw-away installation folder: the settings file, the default coat of arms and year folders with
// the body's row.
class TestInstallation {
public:
    TestInstallation() = default;
    // In a folder whose name begins with `nome` (see TempYears).
    explicit TestInstallation(const QString& nome) : m_years(nome) {}

    QString root() const { return m_years.root(); }
    QString path(const QString& relative) const { return m_years.root() + u'/' + relative; }
    TempYears& years() { return m_years; }

    void writeIni(const QByteArray& text) {
        QFile f(path(QStringLiteral("Tolv.ini")));
        if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size())
            qFatal("cannot write Tolv.ini");
    }
    void writeIni(const QString& cdEnte, const QString& nome, const QString& denominazione) {
        writeIni(QStringLiteral("[DAVIDE]\r\ncdEnte=%1\r\nNome=%2\r\nDenominazione=%3\r\n")
                     .arg(cdEnte, nome, denominazione)
                     .toUtf8());
    }
    QByteArray ini() const {
        QFile f(path(QStringLiteral("Tolv.ini")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // A small bitmap of one colour, as the coat of arms files are.
    void writeBitmap(const QString& relative, const QColor& colour, QSize size = QSize(40, 44)) {
        QDir().mkpath(QFileInfo(path(relative)).path());
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        if (!image.save(path(relative), "BMP"))
            qFatal("cannot write %s", qPrintable(relative));
    }

    // data/<year> with its database, its web images folder and the body's row.
    void makeYear(int year, const QString& idEnte, const QString& password, bool webFolder = true) {
        m_years.makeYear(year);
        if (webFolder)
            QDir().mkpath(path(QStringLiteral("data/%1/internet/images").arg(year)));
        auto db = m_years.inspect(year);
        QString error;
        if (!db->exec(QStringLiteral("INSERT INTO Ente (ID_Ente, Denominazione, Nome_Ente, PassWord) "
                                     "VALUES (:id, 'Comune', :nome, :pw)"),
                      {{"id", idEnte}, {"nome", QStringLiteral("Alfa %1").arg(year)}, {"pw", password}},
                      &error))
            qFatal("cannot write the body's row: %s", qPrintable(error));
    }

    QString password(int year, const QString& idEnte) {
        return m_years.inspect(year)
            ->scalar(QStringLiteral("SELECT PassWord FROM Ente WHERE ID_Ente = :id"), {{"id", idEnte}})
            .toString();
    }

private:
    TempYears m_years;
};
