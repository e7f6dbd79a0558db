#pragma once

#include "data/connection.h"
#include "mappa/mappaapp.h"
#include "mappa/modulodati.h"
#include "support/environment.h"
#include "tolvproject/installation.h"

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QStringList>
#include <QTest>
#include <memory>

// Works and zones of a year for the cartography program, written in a compact form.
namespace mappafixture {

// An installation of the body "001", "Comune" of "Alfa" (password "segreta"), with the year 2026.
inline std::unique_ptr<TestInstallation> installazione() {
    auto inst = std::make_unique<TestInstallation>();
    inst->writeIni(QStringLiteral("001"), QStringLiteral("Alfa"), QStringLiteral("Comune"));
    inst->makeYear(2026, QStringLiteral("001"), QStringLiteral("SEGRETA"));
    return inst;
}

// The program on an installation of installazione(), on 9 March 2026.
inline std::unique_ptr<mappa::MappaApp> programma(const TestInstallation& inst, platform::Prompts& prompts) {
    return std::make_unique<mappa::MappaApp>(prompts, testEnvironment(inst.root(), QDate(2026, 3, 9)));
}

// The same with the year 2026 open, as the login leaves it.
inline std::unique_ptr<mappa::MappaApp> programmaAperto(const TestInstallation& inst,
                                                        platform::Prompts& prompts) {
    auto app = programma(inst, prompts);
    app->setIdEnte(QStringLiteral("001"));
    app->FrmModuloDati->AnnoArchivio = QStringLiteral("2026");
    if (!app->FrmModuloDati->Inizializza_Database())
        qFatal("the year 2026 did not open");
    return app;
}

// A zone of the body; its ID_Zona.
inline int zona(data::Connection& db, const QString& nome, const QString& ente = QStringLiteral("001")) {
    QString err;
    if (!db.exec(QStringLiteral("INSERT INTO Zone (Id_Ente, Denominazione) VALUES (:e, :n)"),
                 {{"e", ente}, {"n", nome}}, &err))
        qFatal("zone: %s", qPrintable(err));
    return int(db.lastInsertId());
}

// "A|Centro|1|100,100; B|Centro|2|0,0" is, for each work, its name, zone, PrioGen and GeoX,GeoY. Rows are
// inserted in the order given. Name -> Id_Progetto.
inline QHash<QString, int> lavori(data::Connection& db, const QString& testo,
                                  const QString& ente = QStringLiteral("001")) {
    QHash<QString, int> ids;
    for (const QString& lavoro : testo.split(u';', Qt::SkipEmptyParts)) {
        const QStringList f = lavoro.trimmed().split(u'|');
        const QStringList xy = f.value(3).split(u',');
        if (f.size() != 4 || xy.size() != 2)
            qFatal("bad work: %s", qPrintable(lavoro));
        QString err;
        if (!db.exec(
                QStringLiteral("INSERT INTO Progetti (Id_Ente, Denominazione, Id_Settore, Id_SubSettore, "
                               "PrioGen, PrioSet, PrioCat, CostoProgetto, Zona, GeoX, GeoY, TipoProgetto, "
                               "LivelloProgetto) VALUES (:e, :n, 2, 2, :g, 1, 1, 1234, :z, :x, :y, 7, 2)"),
                {{"e", ente},
                 {"n", f[0]},
                 {"z", f[1]},
                 {"g", f[2].toInt()},
                 {"x", xy[0].toInt()},
                 {"y", xy[1].toInt()}},
                &err))
            qFatal("insert: %s", qPrintable(err));
        ids[f[0]] = int(db.lastInsertId());
    }
    return ids;
}

// Every work's label position, "A:100,100 B:0,0", by name.
inline QString posizioni(data::Connection& db) {
    QVector<QVariantList> rows;
    if (!db.rows(QStringLiteral("SELECT Denominazione, GeoX, GeoY FROM Progetti ORDER BY Denominazione"), {},
                 &rows))
        qFatal("posizioni");
    QStringList out;
    for (const QVariantList& r : rows)
        out << QStringLiteral("%1:%2,%3").arg(r[0].toString(), r[1].toString(), r[2].toString());
    return out.join(u' ');
}

// A zone map of one colour.
inline void scriviMappa(const QString& file, QSize size, const QColor& colore = Qt::white) {
    QDir().mkpath(QFileInfo(file).path());
    QImage image(size, QImage::Format_RGB32);
    image.fill(colore);
    if (!image.save(file, "JPEG"))
        qFatal("cannot write %s", qPrintable(file));
}

// Near red, as JPEG leaves it.
inline bool rosso(QRgb c) {
    return qRed(c) > 200 && qGreen(c) < 80 && qBlue(c) < 80;
}

} // namespace mappafixture
