#include "platform/htmlparts.h"

#include "platform/htmlwords.h"

#include <QRegularExpression>

#include <algorithm>
#include <set>
#include <tuple>
#include <vector>

namespace platform {

namespace {

bool endsTagName(QChar c) {
    return c.isSpace() || c == u'>' || c == u'/';
}

// Whether a tag `<name` (or `</name` with closing) starts at `at`, without regard to case.
bool tagAt(QStringView html, qsizetype at, QLatin1StringView name, bool closing = false) {
    qsizetype i = at + 1;
    if (closing) {
        if (i >= html.size() || html[i] != u'/')
            return false;
        ++i;
    }
    const qsizetype after = i + name.size();
    return after <= html.size() && html.mid(i, name.size()).compare(name, Qt::CaseInsensitive) == 0 &&
           (after == html.size() || endsTagName(html[after]));
}

// Where the next tag `<name` (or `</name` with closing) starts at or after `from`; -1 when there is none
// before `to`.
qsizetype findTag(QStringView html, QLatin1StringView name, qsizetype from, qsizetype to,
                  bool closing = false) {
    for (qsizetype at = html.indexOf(u'<', from); at >= 0 && at < to; at = html.indexOf(u'<', at + 1)) {
        if (tagAt(html, at, name, closing))
            return at;
    }
    return -1;
}

// The end of the tag that starts at `at`: the position after its '>' (the text's end when it has none).
qsizetype tagEnd(QStringView html, qsizetype at) {
    const qsizetype gt = html.indexOf(u'>', at);
    return gt < 0 ? html.size() : gt + 1;
}

// The number an attribute of a tag holds (rowspan="3", colspan=2), 1 when the tag has none.
int spanIn(QStringView tag, QLatin1StringView attribute) {
    const qsizetype at = tag.indexOf(attribute, 0, Qt::CaseInsensitive);
    if (at < 0)
        return 1;
    qsizetype i = at + attribute.size();
    while (i < tag.size() && (tag[i].isSpace() || tag[i] == u'=' || tag[i] == u'"' || tag[i] == u'\''))
        ++i;
    qsizetype j = i;
    while (j < tag.size() && tag[j].isDigit())
        ++j;
    bool ok = false;
    const int n = tag.mid(i, j - i).toInt(&ok);
    return ok && n > 0 ? n : 1;
}

// The rows of a run of rows: each from its <tr to the next (text before the first <tr stays out).
std::vector<QStringView> rowsOf(QStringView rows) {
    std::vector<QStringView> out;
    qsizetype at = findTag(rows, QLatin1StringView("tr"), 0, rows.size());
    while (at >= 0) {
        const qsizetype next = findTag(rows, QLatin1StringView("tr"), at + 3, rows.size());
        out.push_back(rows.mid(at, (next < 0 ? rows.size() : next) - at));
        at = next;
    }
    return out;
}

struct Cell {
    int column;
    qsizetype textLength = 0;
    qsizetype longestWord = 0;  // in characters
    qsizetype longestWhole = 0; // in characters, of what of a word stays whole on paper
    QString word;               // the word being read; a word goes on across tags inside it

    void addText(QStringView text) {
        textLength += text.size();
        for (const QChar c : text) {
            if (c.isSpace())
                endWord();
            else
                word += c;
        }
    }
    void endWord() {
        longestWord = std::max(longestWord, word.size());
        longestWhole = std::max(longestWhole, longestWholePart(word));
        word.truncate(0);
    }
};

// The cells of a row with the column each starts in, the length of its text without tags, of its longest
// word and of the longest part of a word that stays whole on paper.
std::vector<Cell> cellsOf(QStringView row) {
    std::vector<Cell> out;
    int column = 0;
    bool inCell = false;
    qsizetype textFrom = 0; // where the text of the cell being read goes on
    for (qsizetype at = row.indexOf(u'<'); at >= 0; at = row.indexOf(u'<', at + 1)) {
        const bool opens = tagAt(row, at, QLatin1StringView("td")) || tagAt(row, at, QLatin1StringView("th"));
        const bool closes =
            tagAt(row, at, QLatin1StringView("td"), true) || tagAt(row, at, QLatin1StringView("th"), true);
        if (inCell)
            out.back().addText(row.mid(textFrom, at - textFrom));
        const qsizetype end = tagEnd(row, at);
        if (inCell && (opens || closes || tagAt(row, at, QLatin1StringView("br"))))
            out.back().endWord();
        if (opens) {
            out.push_back(Cell{column, 0, 0, 0, {}});
            column += spanIn(row.mid(at, end - at), QLatin1StringView("colspan"));
            inCell = true;
        } else if (closes) {
            inCell = false;
        }
        textFrom = end;
        at = end - 1;
    }
    if (inCell) {
        out.back().addText(row.mid(textFrom));
        out.back().endWord();
    }
    return out;
}

} // namespace

QString TableParts::widthSample() const {
    return TableParts{before, start, {parts.value(0) + widestRows(parts.mid(1)).join(QString())}, after}
        .partPage(0);
}

QString TableParts::firstPage() const {
    return before + start + parts.value(0) + after;
}

QString TableParts::partPage(qsizetype i) const {
    static const QRegularExpression head(QStringLiteral("<head\\b.*</head\\s*>"),
                                         QRegularExpression::CaseInsensitiveOption |
                                             QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression body(QStringLiteral("<body\\b[^>]*>"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch b = body.match(before);
    return QStringLiteral("<html>") + head.match(before).captured() +
           (b.hasMatch() ? b.captured() : QStringLiteral("<body>")) + start + parts.value(i) +
           QStringLiteral("</table></body></html>");
}

std::optional<TableParts> cutLongTable(const QString& html, qsizetype partSize) {
    // The tables of the page that hold no other: where each starts, where its start tag ends, where its
    // end tag starts.
    struct Table {
        qsizetype start, content, end;
        bool holdsTables = false;
    };
    std::vector<Table> open;
    std::optional<Table> longest;
    const QLatin1StringView table("table");
    qsizetype at = 0;
    while (true) {
        const qsizetype opening = findTag(html, table, at, html.size());
        const qsizetype closing = findTag(html, table, at, html.size(), true);
        if (closing < 0)
            break;
        if (opening >= 0 && opening < closing) {
            if (!open.empty())
                open.back().holdsTables = true;
            open.push_back({opening, tagEnd(html, opening), -1});
            at = open.back().content;
            continue;
        }
        at = tagEnd(html, closing);
        if (open.empty())
            continue;
        Table t = open.back();
        open.pop_back();
        t.end = closing;
        if (!t.holdsTables && (!longest || t.end - t.content > longest->end - longest->content))
            longest = t;
    }
    if (!longest)
        return std::nullopt;

    const QStringView inside = QStringView(html).mid(longest->content, longest->end - longest->content);
    const std::vector<QStringView> rows = rowsOf(inside);
    if (rows.size() < 2)
        return std::nullopt;
    TableParts cut;
    cut.before = html.left(longest->start);
    cut.start = html.mid(longest->start, longest->content - longest->start);
    cut.after = html.mid(longest->end);
    // What precedes the first row goes with it.
    QString part = inside.left(rows.front().data() - inside.data()).toString();
    int spannedTo = 0; // the last row a rowspan seen so far reaches
    for (int r = 0; r < int(rows.size()); ++r) {
        const QStringView row = rows[size_t(r)];
        part += row;
        for (qsizetype s = row.indexOf(QLatin1StringView("rowspan"), 0, Qt::CaseInsensitive); s >= 0;
             s = row.indexOf(QLatin1StringView("rowspan"), s + 7, Qt::CaseInsensitive))
            spannedTo = std::max(spannedTo, r + spanIn(row.mid(s), QLatin1StringView("rowspan")) - 1);
        if (part.size() >= partSize && spannedTo <= r) {
            cut.parts.append(part);
            part.clear();
        }
    }
    if (!part.isEmpty())
        cut.parts.append(part);
    if (cut.parts.size() < 2)
        return std::nullopt;
    return cut;
}

QStringList widestRows(const QStringList& parts) {
    std::vector<QStringView> rows;
    for (const QString& part : parts) {
        const std::vector<QStringView> some = rowsOf(part);
        rows.insert(rows.end(), some.begin(), some.end());
    }
    // By column: the longest text and its row, the longest word and its row, the longest part of a word
    // kept whole on paper and its row.
    struct Widest {
        qsizetype text = -1, word = -1, whole = -1;
        size_t textRow = 0, wordRow = 0, wholeRow = 0;
    };
    std::vector<Widest> widest;
    for (size_t r = 0; r < rows.size(); ++r) {
        for (const Cell& c : cellsOf(rows[r])) {
            if (size_t(c.column) >= widest.size())
                widest.resize(size_t(c.column) + 1);
            Widest& w = widest[size_t(c.column)];
            if (c.textLength > w.text)
                std::tie(w.text, w.textRow) = std::pair{c.textLength, r};
            if (c.longestWord > w.word)
                std::tie(w.word, w.wordRow) = std::pair{c.longestWord, r};
            if (c.longestWhole > w.whole)
                std::tie(w.whole, w.wholeRow) = std::pair{c.longestWhole, r};
        }
    }
    std::set<size_t> chosen;
    for (const Widest& w : widest) {
        if (w.text >= 0)
            chosen.insert(w.textRow);
        if (w.word >= 0)
            chosen.insert(w.wordRow);
        if (w.whole >= 0)
            chosen.insert(w.wholeRow);
    }
    QStringList out;
    for (const size_t r : chosen)
        out.append(rows[r].toString());
    return out;
}

QString withNowrapCells(const QString& html) {
    QString out;
    qsizetype copied = 0;
    for (qsizetype at = html.indexOf(QLatin1StringView("<t"), 0, Qt::CaseInsensitive); at >= 0;
         at = html.indexOf(QLatin1StringView("<t"), at + 2, Qt::CaseInsensitive)) {
        if (at + 3 >= html.size() || !QStringLiteral("dDhH").contains(html[at + 2]) ||
            !endsTagName(html[at + 3]))
            continue;
        const qsizetype end = tagEnd(html, at);
        const QStringView tag = QStringView(html).mid(at, end - at);
        // The attribute itself: a word of its own among the attributes.
        qsizetype word = -1;
        for (qsizetype w = tag.indexOf(QLatin1StringView("nowrap"), 0, Qt::CaseInsensitive); w >= 0;
             w = tag.indexOf(QLatin1StringView("nowrap"), w + 6, Qt::CaseInsensitive)) {
            if (tag[w - 1].isSpace() &&
                (w + 6 >= tag.size() || endsTagName(tag[w + 6]) || tag[w + 6] == u'=')) {
                word = w;
                break;
            }
        }
        if (word < 0)
            continue;
        static const QRegularExpression style(QStringLiteral("\\sstyle\\s*=\\s*([\"'])"),
                                              QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch styled = style.match(tag);
        out += QStringView(html).mid(copied, at - copied);
        if (styled.hasMatch()) {
            const qsizetype value = styled.capturedEnd(0);
            out += tag.left(value);
            out += QLatin1StringView("white-space: nowrap; ");
            out += tag.mid(value);
        } else {
            // The attribute and its value, if it has one (nowrap="nowrap").
            static const QRegularExpression value(QStringLiteral("^\\s*=\\s*(\"[^\"]*\"|'[^']*'|[^\\s>]*)"));
            const QRegularExpressionMatch v = value.match(tag.mid(word + 6));
            out += tag.left(word);
            out += QLatin1StringView("style=\"white-space: nowrap\"");
            out += tag.mid(word + 6 + (v.hasMatch() ? v.capturedLength() : 0));
        }
        copied = end;
        at = end - 2;
    }
    if (copied == 0)
        return html;
    out += QStringView(html).mid(copied);
    return out;
}

} // namespace platform
