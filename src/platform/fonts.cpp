/*
 * Points the Windows typeface names the programs ask for at installed families. For each face in
 * the table that is not itself installed, Qt's substitution for it is replaced by the first
 * installed candidate, nearest first. substituteFamily then asks Qt which family a font of that
 * name really resolves to.
 */
#include "platform/fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>

namespace platform {

namespace {

struct Substitute {
    const char* face;
    QStringList candidates; // nearest first
};

QList<Substitute> substitutes() {
    const QStringList serif{QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif")};
    const QStringList sans{QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")};
    const QStringList narrow{QStringLiteral("Liberation Sans Narrow"),
                             QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("Liberation Sans")};
    const QStringList mono{QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono")};
    return {
        {"Times New Roman", serif},
        {"Times", serif},
        {"Arial", sans},
        {"Helvetica", sans},
        // The reports ask for the screen face under a misspelt name; Windows drew it with its sans face.
        {"Ms San Serif", sans},
        {"MS Sans Serif", sans},
        {"Microsoft Sans Serif", sans},
        {"Tahoma", sans},
        {"Verdana", sans},
        {"Abadi MT Condensed Light", narrow},
        {"Arial Narrow", narrow},
        {"Courier New", mono},
        {"Courier", mono},
    };
}

} // namespace

void installFontSubstitutes() {
    const QStringList installed = QFontDatabase::families();
    for (const Substitute& s : substitutes()) {
        const QString face = QString::fromUtf8(s.face);
        // Names are compared without case. A face that is installed is skipped, and its
        // substitutions are left as they are.
        if (installed.contains(face, Qt::CaseInsensitive))
            continue; // the real face is there
        for (const QString& candidate : s.candidates) {
            if (installed.contains(candidate, Qt::CaseInsensitive)) {
                // Earlier substitutions are cleared first, so the chosen candidate is the only
                // one. When no candidate is installed, the face is left untouched.
                QFont::removeSubstitutions(face);
                QFont::insertSubstitution(face, candidate);
                break;
            }
        }
    }
}

QString substituteFamily(const QString& face) {
    // QFontInfo reports the family the font matcher picked, so any substitution installed above
    // shows here.
    return QFontInfo(QFont(face)).family();
}

} // namespace platform
