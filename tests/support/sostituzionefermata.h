#pragma once

#include "data/connection.h"
#include "data/yeardatabase.h"
#include "platform/folders.h"
#include "shared/finestraprincipale.h"
#include "shared/programma.h"
#include "support/sceltaanno.h"
#include "support/scriptedprompts.h"

#include <QDir>
#include <QTest>

// A year replaced as the main program's restore replaces it, stopped after step `passo` of the swap as a
// kill or a power cut stops it: the new year (the old one with its body's Nome_Ente set to `nome`) made
// beside data/<anno> and moved in, the old year going to data/<anno>_copia.
inline void sostituzioneFermata(const QString& cartellaAnno, const QString& nome, int passo) {
    platform::FolderReplacement sostituzione(cartellaAnno, data::isYearFolder);
    QVERIFY2(sostituzione.valid(), qPrintable(sostituzione.error()));
    QString errore;
    QVERIFY2(platform::copyFolder(cartellaAnno, sostituzione.content(), &errore), qPrintable(errore));
    {
        auto db = data::Connection::open(data::databaseFileIn(sostituzione.content()), &errore);
        QVERIFY2(db, qPrintable(errore));
        QVERIFY(db->exec(QStringLiteral("UPDATE Ente SET Nome_Ente = :n"), {{QStringLiteral("n"), nome}}));
    }
    bool fermata = false;
    QVERIFY(!sostituzione.swapIn(platform::FolderReplacement::Old::KeepAsCopy, &errore, [&](int n) {
        fermata = n == passo;
        return !fermata;
    }));
    QVERIFY(fermata);
}

// The cases of a program started first after such a swap of data/2026 (whose body is "Alfa 2026"), in a
// data/ that also holds `altriAnni`: stopped before the year moved, the swap is undone; once it had moved,
// it is finished.
inline void casiSostituzioneFermata(const QStringList& altriAnni) {
    QTest::addColumn<int>("passo");
    QTest::addColumn<QString>("titolo");
    QTest::addColumn<QStringList>("dati"); // what data/ then holds
    QTest::newRow("before the year moved")
        << 1 << "   Comune di Alfa 2026" << altriAnni + QStringList{"2026"};
    QTest::newRow("with the year moved aside")
        << 2 << "   Comune di Ripristinato" << altriAnni + QStringList{"2026", "2026_copia"};
}

// One case of casiSostituzioneFermata: the swap stopped, then the program's start (its main window's first
// show and the login with `password`) opens the current year, saying nothing, and leaves no work folder.
inline void avvioDopoSostituzioneFermata(const QString& radice, shared::Programma& programma,
                                         shared::FinestraPrincipale& finestra, ScriptedPrompts& prompts,
                                         const QString& password) {
    QFETCH(int, passo);
    QFETCH(QString, titolo);
    QFETCH(QStringList, dati);
    sostituzioneFermata(radice + QStringLiteral("/data/2026"), QStringLiteral("Ripristinato"), passo);
    accediScegliendo(finestra, prompts, password, QString());
    QVERIFY(!programma.terminated());
    QCOMPARE(finestra.windowTitle(), titolo);
    QCOMPARE(prompts.messages(), QStringList());
    QCOMPARE(QDir(radice + QStringLiteral("/data"))
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             dati);
}
