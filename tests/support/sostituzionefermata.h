#pragma once

#include "data/connection.h"
#include "data/yeardatabase.h"
#include "platform/folders.h"

#include <QTest>

// A year replaced as the main program's restore replaces it, stopped after step `passo` of the swap as a
// kill or a power cut stops it: the new year, the old one with its body's Nome_Ente set to `nome`, made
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
