/*
 * Reads the forms' data through SQL into Righe, a table of rows addressed by column name, and
 * fills DatiEnte and RigaScheda1 from it. Each reader runs one SELECT through Righe::leggi and
 * resets its output only once that read has succeeded. When no row came back, the output keeps its
 * defaults and the call still succeeds.
 */
#include "tolvschede/schede/lettura.h"

#include "data/connection.h"
#include "data/query.h"

namespace tolvschede {

bool Righe::leggi(data::Connection& db, const QString& sql, const QVariantMap& params, QString* error) {
    // Cleared first, so a new read never mixes with the rows or columns of an earlier one.
    m_righe.clear();
    m_colonne.clear();
    // The first 40 characters name the statement in FieldError.
    m_nome = sql.left(40);
    data::Statement st(db, sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        st.bind(it.key(), it.value());
    const QStringList nomi = st.columnNames();
    // By the name as written and as lower case: the program's own names are found without a copy.
    for (int i = 0; i < nomi.size(); ++i) {
        // insert replaces an existing key, so when two columns share a name, the later column is
        // the one found.
        m_colonne.insert(nomi[i], i);
        m_colonne.insert(nomi[i].toLower(), i);
    }
    while (st.next()) {
        QVariantList riga;
        riga.reserve(nomi.size());
        for (int i = 0; i < nomi.size(); ++i)
            riga.append(st.value(i));
        m_righe.append(std::move(riga));
    }
    // Checked after the loop, so a failure midway drops every row read so far.
    if (!st.ok()) {
        m_righe.clear();
        if (error)
            *error = st.error();
        return false;
    }
    return true;
}

QVariant Righe::valore(int riga, const QString& campo) const {
    auto it = m_colonne.constFind(campo);
    if (it == m_colonne.cend())
        it = m_colonne.constFind(campo.toLower());
    if (it == m_colonne.cend())
        throw data::FieldError(m_nome, campo);
    return m_righe[riga][*it];
}

bool leggiEnte(data::Connection& db, const QString& idEnte, DatiEnte* ente, QString* error) {
    Righe r;
    // The case-insensitive match on ID_Ente sorts first; without one, the lowest rowid is taken.
    if (!r.leggi(
            db,
            QStringLiteral("SELECT ID_Ente, Nome_Ente, COD_ISTAT, COD_FISC, Id_Amministrazione FROM Ente "
                           "ORDER BY CASE WHEN UPPER(ID_Ente) = UPPER(:e) THEN 0 ELSE 1 END, rowid "
                           "LIMIT 1"),
            {{QStringLiteral("e"), idEnte}}, error))
        return false;
    *ente = DatiEnte();
    // An empty Ente table leaves a default DatiEnte and still counts as success.
    if (r.isEmpty())
        return true;
    ente->ID_Ente = r.testo(0, QStringLiteral("ID_Ente"));
    ente->Nome_Ente = r.testo(0, QStringLiteral("Nome_Ente"));
    ente->COD_ISTAT = r.testo(0, QStringLiteral("COD_ISTAT"));
    ente->COD_FISC = r.testo(0, QStringLiteral("COD_FISC"));
    ente->Id_Amministrazione = r.intero(0, QStringLiteral("Id_Amministrazione"));
    return true;
}

} // namespace tolvschede

namespace tolvschede {

platform::Money RigaScheda1::anno(int k) const {
    // k runs from 1 to 3, so i indexes 0..2 of each row.
    const int i = k - 1;
    return Staziamenti_bilancio[i] + Entrate_vincolate[i] + Mutui[i] + Capitali_privati[i] +
           Trasferimento_immobili[i] + Altro[i];
}

bool leggiScheda1(data::Connection& db, const QString& idEnte, RigaScheda1* riga, QString* error) {
    Righe r;
    // The row whose Id_Ente equals the code sorts first; otherwise the lowest rowid is taken.
    if (!r.leggi(db,
                 QStringLiteral("SELECT * FROM RiepilogoScheda1 "
                                "ORDER BY CASE WHEN Id_Ente = :e THEN 0 ELSE 1 END, rowid LIMIT 1"),
                 {{QStringLiteral("e"), idEnte}}, error))
        return false;
    *riga = RigaScheda1();
    if (r.isEmpty())
        return true;
    const std::pair<const char*, RigaScheda1::Anni*> righe[] = {
        {"Staziamenti_bilancio", &riga->Staziamenti_bilancio},
        {"Entrate_vincolate", &riga->Entrate_vincolate},
        {"Mutui", &riga->Mutui},
        {"Capitali_privati", &riga->Capitali_privati},
        {"Trasferimento_immobili", &riga->Trasferimento_immobili},
        {"Altro", &riga->Altro}};
    // Column names are built as name plus year, for example "Mutui2" for year 2 of Mutui.
    for (const auto& [nome, anni] : righe)
        for (int k = 1; k <= 3; ++k)
            (*anni)[k - 1] = r.importo(0, QString::fromLatin1(nome) + QString::number(k));
    riga->Accantonamento = r.importo(0, QStringLiteral("Accantonamento"));
    return true;
}

} // namespace tolvschede
