/*
 * Runs poppler's pdfinfo and pdftotext on a file and parses their text output; the PDF itself is
 * read directly only to find its fonts' ascent and descent. pdfWords turns the -bbox XHTML into
 * PdfWord records numbered by page. pdfPieces and pdfLine then search those records, so both rely
 * on the order in which pdftotext lists the words.
 */
#include "support/pdftools.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

namespace {

// A failure to start, a run longer than 60 seconds, a crash or a nonzero exit all give an empty
// string, which the callers parse to an empty result.
QString run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// &amp; is replaced last so that an escaped entity such as &amp;lt; becomes the text &lt; and is
// not turned into < as well.
QString unescape(QString s) {
    s.replace(QLatin1String("&lt;"), QLatin1String("<"));
    s.replace(QLatin1String("&gt;"), QLatin1String(">"));
    s.replace(QLatin1String("&quot;"), QLatin1String("\""));
    s.replace(QLatin1String("&apos;"), QLatin1String("'"));
    s.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return s;
}

} // namespace

// Each line is split at its first colon only, so a value holding colons, such as a date with a
// time, stays whole; lines with nothing before a colon are skipped.
QMap<QString, QString> pdfInfo(const QString& file) {
    QMap<QString, QString> fields;
    const QStringList lines = run(QStringLiteral("pdfinfo"), {file}).split(u'\n');
    for (const QString& line : lines) {
        const qsizetype colon = line.indexOf(u':');
        if (colon > 0)
            fields.insert(line.left(colon).trimmed(), line.mid(colon + 1).trimmed());
    }
    return fields;
}

// 600 / 72 converts points to 1/600 inch: a box 72 points wide becomes 600 units.
QRectF PdfWord::layoutBox() const {
    const qreal k = 600.0 / 72.0;
    return QRectF(box.left() * k, box.top() * k, box.width() * k, box.height() * k);
}

QList<PdfWord> pdfWords(const QString& file) {
    const QString html =
        run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), file, QStringLiteral("-")});
    // The alternation matches either a page start, which bumps the counter so the first page is 1,
    // or one word with its four coordinates and text; words before any page tag would get page 0.
    static const QRegularExpression tag(QStringLiteral(
        R"re(<page\b|<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    QList<PdfWord> words;
    int page = 0;
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(0).startsWith(QLatin1String("<page"))) {
            ++page;
            continue;
        }
        PdfWord w;
        w.page = page;
        // pdftotext writes the word's text XML-escaped.
        w.text = unescape(m.captured(5));
        w.box = QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                       QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()));
        words.append(w);
    }
    return words;
}

qreal pdfBoxHeightPerPoint(const QString& file) {
    QFile pdf(file);
    if (!pdf.open(QIODevice::ReadOnly))
        return 0;
    // The font descriptors, in thousandths of the type's size: /Ascent 928.2 /Descent -235.8.
    static const QRegularExpression descriptor(
        QStringLiteral("/Ascent\\s+([-\\d.]+)\\s*/Descent\\s+([-\\d.]+)"));
    qreal largest = 0;
    // Latin-1 maps every byte to one character, so binary streams cannot break the decoding. For
    // example, /Ascent 928.2 /Descent -235.8 gives (928.2 + 235.8) / 1000 = 1.164.
    for (auto it = descriptor.globalMatch(QString::fromLatin1(pdf.readAll())); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        largest = qMax(largest, (m.captured(1).toDouble() - m.captured(2).toDouble()) / 1000);
    }
    return largest;
}

// NFKC turns a ligature read back as one character, such as ﬁ, into its letters, so it compares
// equal to the word.
QStringList pdfPieces(const QList<PdfWord>& words, const QString& word) {
    QList<PdfWord> read = words;
    for (PdfWord& w : read)
        w.text = w.text.normalized(QString::NormalizationForm_KC);
    // Each word that begins `word` is tried as the first piece. The next piece is chosen among
    // words on the same page whose top lies below the last piece's top but above its bottom plus
    // its height, which start no more than 1 point right of the first piece, and which continue
    // `word` from where it was left. Of these, the topmost is taken. A first piece that cannot be
    // carried to the end is dropped, and the next candidate is tried.
    for (const PdfWord& first : std::as_const(read)) {
        if (first.text.isEmpty() || !word.startsWith(first.text))
            continue;
        QStringList pieces{first.text};
        qsizetype done = first.text.size();
        const PdfWord* last = &first;
        while (done < word.size()) {
            const PdfWord* next = nullptr;
            for (const PdfWord& w : std::as_const(read)) {
                if (w.page == first.page && w.box.top() > last->box.top() + 1 &&
                    w.box.top() < last->box.bottom() + last->box.height() &&
                    w.box.left() <= first.box.left() + 1 && !w.text.isEmpty() &&
                    word.mid(done).startsWith(w.text) && (!next || w.box.top() < next->box.top()))
                    next = &w;
            }
            if (!next)
                break;
            pieces.append(next->text);
            done += next->text.size();
            last = next;
        }
        // A word read back whole in one box also returns here, as a single piece.
        if (done == word.size())
            return pieces;
    }
    return {};
}

QList<PdfWord> pdfLine(const QList<PdfWord>& words, int page, const QString& first, int count) {
    for (qsizetype i = 0; i < words.size(); ++i) {
        // Skipping a match too close to the end makes the result exactly `count` words or empty.
        // Only the first word equal to `first` on `page` is used.
        if (words[i].page != page || words[i].text != first || i + count > words.size())
            continue;
        return words.mid(i, count);
    }
    return {};
}
