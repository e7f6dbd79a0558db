/*
 * Turns Word documents into RTF or plain text, and RTF into Word 97, by running a converter found
 * on PATH. readWordDocument prefers LibreOffice, run inside a throw-away TempWorkFolder that holds
 * the converter's profile and an out folder. Without LibreOffice, a file not ending in .docx falls
 * back to antiword, whose standard output becomes plain text. convertToWordDocument goes the other
 * way: it writes the RTF into a work folder and asks LibreOffice for a Word 97 file. Each child
 * process gets at most two minutes. The work folder goes when the function returns, whatever
 * happened.
 */
#include "platform/wordconverter.h"

#include "platform/cp1252.h"
#include "platform/tempworkfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace platform {

namespace {

// Two minutes per conversion; past it the child is killed and the call fails.
constexpr int kTimeoutMs = 120000;

// soffice is tried before libreoffice, and the first one PATH resolves is taken; empty when
// neither is installed.
QString findOffice() {
    for (const char* name : {"soffice", "libreoffice"}) {
        const QString program = QStandardPaths::findExecutable(QLatin1String(name));
        if (!program.isEmpty())
            return program;
    }
    return {};
}

// Runs LibreOffice on its own throw-away profile, so that a copy the user has open is not disturbed.
bool runOffice(const QString& program, const QString& target, const QString& input, const QString& outDir,
               const QString& profile) {
    QProcess process;
    process.setProgram(program);
    // UserInstallation takes a file URL, so the profile path goes through QUrl; the input comes
    // last, and LibreOffice names its output after it inside outDir.
    process.setArguments({QStringLiteral("--headless"), QStringLiteral("--norestore"),
                          QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile).toString(),
                          QStringLiteral("--convert-to"), target, QStringLiteral("--outdir"), outDir, input});
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start();
    // On a timeout the child is killed and briefly waited for, so it has ended before the QProcess
    // is destroyed.
    if (!process.waitForFinished(kTimeoutMs)) {
        process.kill();
        process.waitForFinished(1000);
        return false;
    }
    // A crash counts as failure even if an output file was written.
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

QString failed(const QString& path) {
    return QStringLiteral("Conversione del documento Word non riuscita: ") + path;
}

} // namespace

QString noWordConverterMessage() {
    return QStringLiteral("Impossibile leggere o scrivere documenti Word: nessun programma di conversione "
                          "installato");
}

WordConversion readWordDocument(const QString& path) {
    WordConversion result;
    // Checked first, so that a missing path or a folder gets its own message rather than a
    // converter failure.
    if (!QFileInfo(path).isFile()) {
        result.error = QStringLiteral("Impossibile aprire il file ") + path;
        return result;
    }
    if (const QString office = findOffice(); !office.isEmpty()) {
        // The converter's profile and output in a folder of the programs' own, which the next start
        // removes if the program is killed meanwhile.
        const TempWorkFolder work(TempWorkFolder::Kind::WordConversion);
        const QString outDir = work.filePath(QStringLiteral("out"));
        // Each step short-circuits: an invalid work folder, a failed mkdir or a failed run all
        // leave ok false and lead to the same message.
        if (work.isValid() && QDir().mkdir(outDir) &&
            runOffice(office, QStringLiteral("rtf"), QFileInfo(path).absoluteFilePath(), outDir,
                      work.filePath(QStringLiteral("profile")))) {
            // The output is named after the input's complete base name, so report.v2.doc is
            // expected as out/report.v2.rtf.
            QFile out(outDir + QLatin1Char('/') + QFileInfo(path).completeBaseName() +
                      QStringLiteral(".rtf"));
            if (out.open(QIODevice::ReadOnly)) {
                result.rtf = out.readAll();
                // An empty output counts as a failure.
                result.ok = !result.rtf.isEmpty();
            }
        }
        if (!result.ok)
            result.error = failed(path);
        return result;
    }
    // antiword reads only the Word 97-2003 format; a .docx has no converter without LibreOffice.
    const bool openXml = QFileInfo(path).suffix().compare(QLatin1String("docx"), Qt::CaseInsensitive) == 0;
    // For a .docx, antiword is never looked up, so the empty name falls through to the
    // no-converter message.
    if (const QString antiword =
            openXml ? QString() : QStandardPaths::findExecutable(QStringLiteral("antiword"));
        !antiword.isEmpty()) {
        QProcess process;
        // -m selects antiword's UTF-8 character mapping for its text output.
        process.start(antiword, {QStringLiteral("-m"), QStringLiteral("UTF-8.txt"), path});
        if (process.waitForFinished(kTimeoutMs) && process.exitStatus() == QProcess::NormalExit &&
            process.exitCode() == 0) {
            result.plainText = decodeUtf8OrCp1252(process.readAllStandardOutput());
            result.ok = true;
        } else {
            // Also reached on a timeout, so the process is killed before it goes out of scope.
            process.kill();
            process.waitForFinished(1000);
            result.error = failed(path);
        }
        return result;
    }
    result.error = noWordConverterMessage();
    return result;
}

// The input is always named documento.rtf inside the work folder, so the output is always
// out/documento.doc, whatever the caller's names; *doc is filled only when every step has
// succeeded.
bool convertToWordDocument(const QByteArray& rtf, QByteArray* doc, QString* error) {
    const QString office = findOffice();
    if (office.isEmpty()) {
        if (error)
            *error = noWordConverterMessage();
        return false;
    }
    const TempWorkFolder work(TempWorkFolder::Kind::WordConversion);
    const QString input = work.filePath(QStringLiteral("documento.rtf"));
    const QString outDir = work.filePath(QStringLiteral("out"));
    QFile in(input);
    bool ok = work.isValid() && QDir().mkdir(outDir) && in.open(QIODevice::WriteOnly) &&
              in.write(rtf) == rtf.size();
    // Closed before LibreOffice runs, so the written bytes are on disk when it reads them.
    in.close();
    ok = ok && runOffice(office, QStringLiteral("doc:MS Word 97"), input, outDir,
                         work.filePath(QStringLiteral("profile")));
    QFile out(outDir + QStringLiteral("/documento.doc"));
    ok = ok && out.open(QIODevice::ReadOnly);
    if (ok)
        *doc = out.readAll();
    // An empty document counts as a failure.
    ok = ok && !doc->isEmpty();
    // Any failing step gives this single message; error may be null.
    if (!ok && error)
        *error = QStringLiteral("Conversione in documento Word non riuscita");
    return ok;
}

} // namespace platform
