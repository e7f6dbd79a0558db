/*
 * Builds the paths of the files in the forms folder from a form's number, and reads and writes
 * those files. Notes pass through righe and conCrLf both when they are read and when they are
 * written, so each line ends in CR LF whatever breaks the text had. Writing goes through
 * scriviFile, which puts the file in place only once every byte is written.
 */
#include "tolvschede/schede/cartellaschede.h"

#include "platform/cp1252.h"
#include "platform/paths.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

namespace tolvschede {

QString numeroScheda(Scheda scheda) {
    switch (scheda) {
    case Scheda::S1:
        return QStringLiteral("1");
    case Scheda::S2:
        return QStringLiteral("2");
    case Scheda::S2b:
        return QStringLiteral("2b");
    case Scheda::S3:
        return QStringLiteral("3");
    case Scheda::S4:
        return QStringLiteral("4");
    }
    // Reached only by a value outside the five enumerators. It gives an empty number, so the paths
    // come out as "tmpScheda.html" and "MemoScheda.txt".
    return {};
}

QString fileScheda(const platform::Paths& paths, Scheda scheda) {
    return paths.formsFile(QStringLiteral("tmpScheda%1.html").arg(numeroScheda(scheda)));
}

QString fileNota(const platform::Paths& paths, Scheda scheda) {
    return paths.formsFile(QStringLiteral("MemoScheda%1.txt").arg(numeroScheda(scheda)));
}

QString nomeFileXml(const QString& codFisc, const QString& anno) {
    return QStringLiteral("pt_%1_%2.xml").arg(codFisc, anno);
}

QString fileXml(const platform::Paths& paths, const QString& codFisc, const QString& anno) {
    return paths.formsFile(nomeFileXml(codFisc, anno));
}

shared::Esito scriviFile(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    // QSaveFile writes aside and commit() puts the file in place. When open, a short write or
    // commit fails, the failure carries the path and the reason, and no commit of new bytes
    // happens.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return shared::Esito::fallito(
            QStringLiteral("Impossibile scrivere il file %1:\n%2").arg(path, file.errorString()));
    return {};
}

const QString& NoteSchede::nota(Scheda scheda) const {
    switch (scheda) {
    case Scheda::S1:
        return NotaScheda1;
    case Scheda::S2:
        return NotaScheda2;
    case Scheda::S2b:
        return NotaScheda2b;
    case Scheda::S3:
        return NotaScheda3;
    case Scheda::S4:
        break;
    }
    // Both S4 and any value outside the enumerators end up here.
    return NotaScheda4;
}

namespace {

// Lines as a list of text lines knows them: a break is CR LF, LF or CR, and a last line needs none.
QStringList righe(const QString& testo) {
    // "\r\n" comes first in the alternation, so a CR LF pair counts as one break and not as CR,
    // then an empty line, then LF.
    static const QRegularExpression a_capo(QStringLiteral("\r\n|\n|\r"));
    QStringList out = testo.split(a_capo);
    // Drops the empty piece after a final break: "a\r\n" gives ["a"], and an empty text gives no
    // lines, so its note stays empty. Only one piece goes, so "a\n\n" keeps an empty second line.
    if (!out.isEmpty() && out.last().isEmpty())
        out.removeLast();
    return out;
}

QString conCrLf(const QString& testo) {
    QString out;
    for (const QString& r : righe(testo))
        out += r + QStringLiteral("\r\n");
    return out;
}

} // namespace

QString leggiNota(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return conCrLf(platform::decodeUtf8OrCp1252(file.readAll()));
}

QByteArray testoNotaFile(const QString& testo) {
    return platform::encodeCp1252(conCrLf(testo));
}

NoteSchede CaricaNote(const platform::Paths& paths) {
    NoteSchede n;
    n.NotaScheda1 = leggiNota(fileNota(paths, Scheda::S1));
    n.NotaScheda2 = leggiNota(fileNota(paths, Scheda::S2));
    n.NotaScheda3 = leggiNota(fileNota(paths, Scheda::S3));
    n.NotaScheda4 = leggiNota(fileNota(paths, Scheda::S4));
    n.NotaScheda2b = leggiNota(fileNota(paths, Scheda::S2b));
    return n;
}

} // namespace tolvschede
