#pragma once

#include <QString>
#include <functional>

namespace data {
class Query;
}
namespace platform {
class Prompts;
}

namespace shared {

// The record logic of the lists of people of a body (officials, mayor and councillors): save, new,
// delete and the grid's row change, on a cached query whose rows carry Cognome and Nome. The forms
// only read their boxes into the query and call these.
class ElencoPersone {
public:
    // messaggioNuovo: what "Nuovo" says when the names of the current row are missing.
    ElencoPersone(data::Query& query, platform::Prompts& prompts, std::function<QString()> idEnte,
                  QString messaggioNuovo);

    data::Query& query() const { return m_query; }

    // Surname and first name of the current row both filled.
    bool nomiCompilati() const;

    // Writes every cached change of the list, the current row's body code set. Refused with a message
    // while a name is missing; a failed write is shown and the edits stay.
    bool Salva();
    // Saves as above, then starts a new row.
    bool Nuovo();
    // Asks, then deletes the current row and writes the deletion.
    bool Elimina();
    // A row picked in the grid (see spostaSuRiga).
    void rigaScelta(int row);

    // The record-write step of these lists: edit, body code, apply. A failure is shown, the edits stay.
    [[nodiscard]] bool Apply();

private:
    data::Query& m_query;
    platform::Prompts& m_prompts;
    std::function<QString()> m_idEnte;
    QString m_messaggioNuovo;
};

} // namespace shared
