#pragma once

#include "shared/esito.h"

#include <QByteArray>
#include <QString>

namespace platform {
class Paths;
}

// The files of the folder Schede/: the five standard forms as HTML pages, one note per form, and the XML
// file of the programme. They are shared with the Windows machines of the offices: Windows-1252, no
// byte-order mark, lines ending in CR LF.
namespace tolvschede {

// The five standard forms, in the order of the viewer's buttons.
enum class Scheda { S1, S2, S2b, S3, S4 };
inline constexpr Scheda kSchede[] = {Scheda::S1, Scheda::S2, Scheda::S2b, Scheda::S3, Scheda::S4};

// "1", "2", "2b", "3", "4": how the files and the templates name a form.
QString numeroScheda(Scheda scheda);
// Schede/tmpScheda<n>.html
QString fileScheda(const platform::Paths& paths, Scheda scheda);
// Schede/MemoScheda<n>.txt
QString fileNota(const platform::Paths& paths, Scheda scheda);
// pt_<codice fiscale>_<anno>.xml, and the same in Schede/.
QString nomeFileXml(const QString& codFisc, const QString& anno);
QString fileXml(const platform::Paths& paths, const QString& codFisc, const QString& anno);

// Writes a whole file, replacing the one there only once every byte is written.
shared::Esito scriviFile(const QString& path, const QByteArray& bytes);

// The notes of the five forms, as the forms print them and the XML file carries them.
struct NoteSchede {
    QString NotaScheda1;
    QString NotaScheda2;
    QString NotaScheda2b;
    QString NotaScheda3;
    QString NotaScheda4;

    const QString& nota(Scheda scheda) const;
};

// A note file as a note: its lines, each followed by CR LF; empty when the file is missing or empty.
// The file is Windows-1252 (UTF-8 is recognised too).
QString leggiNota(const QString& path);
// The text of a note control as its file: each line followed by CR LF, Windows-1252.
QByteArray testoNotaFile(const QString& testo);
// The five notes from their files in Schede/.
NoteSchede CaricaNote(const platform::Paths& paths);

} // namespace tolvschede
