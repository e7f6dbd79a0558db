#pragma once

#include "data/connection.h"
#include "tolvproject/statistics/statistichelogica.h"

#include <QStringList>
#include <QTest>

// The works the statistics are tested on: three of the body "001" (two in the annual list), and one of
// the body "002" that no sum of "001" may count.
namespace statfixture {

struct Lavoro {
    const char* ente;
    int settore;      // 2 Agricoltura, 6 Edilizia
    int tipo;         // 1 Manutenzione, 7 Opera nuova
    int livello;      // 1 Preliminare, 3 Esecutiva, 5 Stima dei costi
    const char* zona; // nullptr: none
    const char* alienare;
    const char* conforme;
    const char* annuale;
    double proprio, regione, stato, cee, alieni;
};

inline const Lavoro kLavori[] = {
    {"001", 2, 1, 1, "Centro", "no", "si", "si", 100, 40, 0, 0, 0},
    {"001", 2, 7, 5, "Centro", "si", "no", "no", 0, 0, 60, 0, 20},
    {"001", 6, 7, 3, nullptr, "no", "si", "si", 0, 0, 0, 30, 0},
    {"002", 6, 2, 2, "Altrove", "no", "si", "si", 1000, 0, 0, 0, 0},
};

inline void inserisci(data::Connection& db) {
    for (const Lavoro& l : kLavori) {
        QString error;
        if (!db.exec(
                QStringLiteral(
                    "INSERT INTO Progetti (Id_Ente, Denominazione, Id_Settore, TipoProgetto, "
                    "LivelloProgetto, "
                    "Zona, FinAlieni, ConformitaUrbanistica, RealizazioneAnnoincorso, SpesaProprio, "
                    "SpesaRegione, SpesaStato, SpesaCEE, SpesaAlieni, CostoProgetto) VALUES (:e, 'Opera', "
                    ":s, :t, :l, :z, :fa, :cu, :ra, :p, :r, :st, :c, :a, :costo)"),
                {{"e", l.ente},
                 {"s", l.settore},
                 {"t", l.tipo},
                 {"l", l.livello},
                 {"z", l.zona ? QVariant(QString::fromLatin1(l.zona)) : QVariant()},
                 {"fa", l.alienare},
                 {"cu", l.conforme},
                 {"ra", l.annuale},
                 {"p", l.proprio},
                 {"r", l.regione},
                 {"st", l.stato},
                 {"c", l.cee},
                 {"a", l.alieni},
                 {"costo", l.proprio + l.regione + l.stato + l.cee + l.alieni}},
                &error))
            qFatal("insert: %s", qPrintable(error));
    }
}

// The points of a chart as "label=value label=value", values whole.
inline QString stato(const tolvproject::statistiche::DatiGrafico& dati) {
    QStringList out;
    for (const auto& p : dati.punti)
        out.append(p.etichetta + u'=' + QString::number(qRound64(p.valore)));
    return out.join(u' ');
}

} // namespace statfixture
