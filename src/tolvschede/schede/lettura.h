#pragma once

#include "platform/money.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <QVector>

namespace data {
class Connection;
}

namespace tolvschede {

// The rows of one SELECT of the forms and the XML file, read once and addressed by column name. A name
// the SELECT does not give throws data::FieldError: the statement is the program's own.
class Righe {
public:
    // False with *error when the statement fails; the rows read so far are dropped.
    [[nodiscard]] bool leggi(data::Connection& db, const QString& sql, const QVariantMap& params,
                             QString* error);

    int size() const { return int(m_righe.size()); }
    bool isEmpty() const { return m_righe.isEmpty(); }

    QVariant valore(int riga, const QString& campo) const;
    bool vuoto(int riga, const QString& campo) const { return valore(riga, campo).isNull(); }
    // As the forms print a field: an empty value is an empty text, or 0.
    QString testo(int riga, const QString& campo) const { return valore(riga, campo).toString(); }
    qint64 intero(int riga, const QString& campo) const { return valore(riga, campo).toLongLong(); }
    platform::Money importo(int riga, const QString& campo) const {
        return platform::Money::fromVariant(valore(riga, campo));
    }

private:
    QString m_nome;
    QHash<QString, int> m_colonne;
    QVector<QVariantList> m_righe;
};

// The body's row of Ente (the fields the forms and the XML file print): the row of the body code, found
// without regard to case; the first row when no row has it, as the data module does.
struct DatiEnte {
    QString ID_Ente;
    QString Nome_Ente;
    QString COD_ISTAT;
    QString COD_FISC;
    qint64 Id_Amministrazione = 0; // empty counts as 0
};
[[nodiscard]] bool leggiEnte(data::Connection& db, const QString& idEnte, DatiEnte* ente, QString* error);

} // namespace tolvschede

namespace tolvschede {

// The row of RiepilogoScheda1 behind form 1 and the resources table of the XML file (euro): the row of
// the body code, else the first; all 0 when the table is empty. Index k - 1 is year k.
struct RigaScheda1 {
    using Anni = platform::Money[3];
    Anni Staziamenti_bilancio{};
    Anni Entrate_vincolate{};
    Anni Mutui{};
    Anni Capitali_privati{};
    Anni Trasferimento_immobili{};
    Anni Altro{};
    platform::Money Accantonamento;

    // The three years of a row of the form added up (vSommaBilancio, vSommaVincolate, ...).
    static platform::Money triennio(const Anni& riga) { return riga[0] + riga[1] + riga[2]; }
    // Every row of year k (1..3) added up; Accantonamento is in no total.
    platform::Money anno(int k) const;
    platform::Money totaleTriennio() const { return anno(1) + anno(2) + anno(3); }
};
[[nodiscard]] bool leggiScheda1(data::Connection& db, const QString& idEnte, RigaScheda1* riga,
                                QString* error);

} // namespace tolvschede
