/*
 * Template pages of the forms are read from the Qt resources under ":/schede/", with marker lines
 * replaced by the shared head and tail, and joined with CR LF. riempiModello then fills a template
 * with escaped values and with table rows that are already HTML. Each placeholder is found once in
 * the untouched template, and the output is built by copying the text between the sorted matches,
 * so inserted text is never searched again. The resources must be registered before the first
 * read, and modelloScheda does so on each call.
 */
#include "tolvschede/schede/modelli.h"

#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <vector>

// Q_INIT_RESOURCE has to be used outside any namespace; the templates live in this static library.
static void initSchedeResources() {
    // Registers the "schede" resource built into this library, so paths under ":/schede/" resolve.
    Q_INIT_RESOURCE(schede);
}

namespace tolvschede {

namespace {

// The lines of a template file; the lines "<!--testa-->" and "<!--coda-->" become those of the shared head
// and tail.
QStringList righeModello(const QString& nome) {
    QFile file(QStringLiteral(":/schede/") + nome);
    // A missing template ends the program through qFatal rather than giving an empty page.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("template %s missing", qPrintable(nome));
    static const QRegularExpression a_capo(QStringLiteral("\r?\n"));
    QStringList righe = QString::fromUtf8(file.readAll()).split(a_capo);
    // A final line break would leave an empty last line and so an extra CR LF: "a\r\nb\r\n" splits
    // into "a", "b", "" and keeps "a", "b".
    if (!righe.isEmpty() && righe.last().isEmpty())
        righe.removeLast();
    QStringList out;
    for (const QString& r : righe) {
        if (r == QStringLiteral("<!--testa-->"))
            out += righeModello(QStringLiteral("testa.html"));
        else if (r == QStringLiteral("<!--coda-->"))
            out += righeModello(QStringLiteral("coda.html"));
        else
            out += r;
    }
    return out;
}

} // namespace

QString modelloScheda(Scheda scheda) {
    initSchedeResources();
    QString out;
    for (const QString& r : righeModello(QStringLiteral("MemoScheda%1.html").arg(numeroScheda(scheda))))
        out += r + QStringLiteral("\r\n");
    return out;
}

QString testoHtml(const QString& testo) {
    QString out;
    out.reserve(testo.size());
    for (const QChar c : testo) {
        switch (c.unicode()) {
        case u'&':
            out += QLatin1String("&amp;");
            break;
        case u'<':
            out += QLatin1String("&lt;");
            break;
        case u'>':
            out += QLatin1String("&gt;");
            break;
        case u'"':
            out += QLatin1String("&quot;");
            break;
        default:
            out += c;
        }
    }
    return out;
}

QString riempiModello(const QString& modello, const QStringList& valori, const QString& righe) {
    struct Sostituzione {
        qsizetype da;
        qsizetype lunghezza;
        QString testo;
    };
    std::vector<Sostituzione> sostituzioni;
    for (int n = 0; n < valori.size(); ++n) {
        const QString segnaposto = QStringLiteral("Campo[%1]").arg(n);
        const qsizetype at = modello.indexOf(segnaposto);
        if (at >= 0)
            sostituzioni.push_back({at, segnaposto.size(), testoHtml(valori[n])});
    }
    const QString marcatore = QStringLiteral("<!--TestoRepeat-->");
    if (const qsizetype at = modello.indexOf(marcatore); at >= 0)
        sostituzioni.push_back({at, marcatore.size(), righe});
    // The matches were found in order of n, not of position. For "Campo[1] x Campo[0]" they come
    // as 11 then 0, and sorting gives 0 then 11, so the copy below only moves forward.
    std::sort(sostituzioni.begin(), sostituzioni.end(),
              [](const Sostituzione& a, const Sostituzione& b) { return a.da < b.da; });
    QString out;
    out.reserve(modello.size() + righe.size());
    qsizetype da = 0;
    for (const Sostituzione& s : sostituzioni) {
        out += QStringView(modello).mid(da, s.da - da);
        out += s.testo;
        da = s.da + s.lunghezza;
    }
    out += QStringView(modello).mid(da);
    return out;
}

} // namespace tolvschede
