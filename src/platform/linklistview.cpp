/*
 * Turns a page's HTML into flat lines that each hold at most one link, and shows them in a list
 * view that reports clicks and Enter on link text. pageLines scans the text once. It decodes
 * character references, skips comments and hidden elements, starts or ends a link at each a tag,
 * and breaks lines at block tags. Text goes through LineBuilder, which collapses blanks and splits
 * the lines. The Model holds the lines and the length of the longest one. The Delegate paints each
 * line with layoutOf, and anchorRectAt uses that same layout, so the hit area of a link is exactly
 * where its text is drawn.
 */
#include "platform/linklistview.h"

#include "platform/cp1252.h"

#include <QAbstractListModel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace platform {

namespace {

// U+00A0 counts as a blank too, so a no-break space collapses like any other blank.
bool isSpace(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f' || c == QChar(0xA0);
}

// Tags that begin a new line of the page, opening or closing.
bool breaksLine(QStringView tag) {
    // A linear scan over a short table; callers pass the tag name already lowercased.
    static const char* const kBlocks[] = {
        "address", "article", "aside",  "blockquote", "body",  "br",    "center", "dd", "div",
        "dl",      "dt",      "footer", "form",       "h1",    "h2",    "h3",     "h4", "h5",
        "h6",      "header",  "hr",     "html",       "li",    "main",  "nav",    "ol", "p",
        "pre",     "section", "table",  "tbody",      "tfoot", "thead", "tr",     "ul", "caption"};
    for (const char* block : kBlocks)
        if (tag == QLatin1String(block))
            return true;
    return false;
}

// Tags whose content is not shown.
bool hidesContent(QStringView tag) {
    return tag == u"script" || tag == u"style" || tag == u"head" || tag == u"title" || tag == u"noscript" ||
           tag == u"template";
}

// A character reference at `at` (which holds '&'): the text it stands for, and where it ends. Unknown ones
// are taken as written.
QString reference(QStringView html, qsizetype at, qsizetype* next) {
    const qsizetype semicolon = html.indexOf(u';', at);
    // Without a ';', or with one more than ten characters away, the '&' is plain text and reading
    // resumes just after it. For example, in "AT&T 5" the output is "&" and then "T 5".
    if (semicolon < 0 || semicolon - at > 10) {
        *next = at + 1;
        return QStringLiteral("&");
    }
    const QStringView name = html.mid(at + 1, semicolon - at - 1);
    *next = semicolon + 1;
    if (name == u"amp")
        return QStringLiteral("&");
    if (name == u"lt")
        return QStringLiteral("<");
    if (name == u"gt")
        return QStringLiteral(">");
    if (name == u"quot")
        return QStringLiteral("\"");
    if (name == u"apos")
        return QStringLiteral("'");
    if (name == u"nbsp")
        return QStringLiteral(" ");
    if (name.startsWith(u'#')) {
        bool ok = false;
        // "&#x41;" gives the name "#x41", so "41" is read in base 16 as 0x41. "&#65;" is read in
        // base 10 as 65.
        const uint code = name.size() > 1 && (name[1] == u'x' || name[1] == u'X')
                              ? name.mid(2).toUInt(&ok, 16)
                              : name.mid(1).toUInt(&ok, 10);
        // Zero, values beyond U+10FFFF and surrogate codes fall through to a literal '&'.
        if (ok && code > 0 && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF)) {
            const char32_t c = char32_t(code);
            return QString::fromUcs4(&c, 1);
        }
    }
    *next = at + 1;
    return QStringLiteral("&");
}

QString decodeReferences(QStringView text) {
    // Without any '&' there is nothing to decode, so a copy is returned as it is.
    if (!text.contains(u'&'))
        return text.toString();
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        if (text[i] == u'&') {
            qsizetype next = i + 1;
            out += reference(text, i, &next);
            i = next;
        } else {
            out += text[i++];
        }
    }
    return out;
}

// The value of an attribute in the text of a tag (between its name and '>'), references decoded.
QString attribute(QStringView tag, QLatin1String name) {
    // Reads key/value pairs one by one and returns the first key that matches `name`
    // case-insensitively. A quoted value runs to the same quote (or to the end); an unquoted one
    // runs to the next blank. For example, ` HREF='a b' id=x` with name "href" gives "a b".
    qsizetype i = 0;
    while (i < tag.size()) {
        while (i < tag.size() && (isSpace(tag[i]) || tag[i] == u'/'))
            ++i;
        const qsizetype start = i;
        while (i < tag.size() && !isSpace(tag[i]) && tag[i] != u'=' && tag[i] != u'/')
            ++i;
        const QStringView key = tag.mid(start, i - start);
        while (i < tag.size() && isSpace(tag[i]))
            ++i;
        QStringView value;
        if (i < tag.size() && tag[i] == u'=') {
            ++i;
            while (i < tag.size() && isSpace(tag[i]))
                ++i;
            if (i < tag.size() && (tag[i] == u'"' || tag[i] == u'\'')) {
                const QChar quote = tag[i++];
                const qsizetype end = tag.indexOf(quote, i);
                value = tag.mid(i, (end < 0 ? tag.size() : end) - i);
                i = end < 0 ? tag.size() : end + 1;
            } else {
                const qsizetype begin = i;
                while (i < tag.size() && !isSpace(tag[i]))
                    ++i;
                value = tag.mid(begin, i - begin);
            }
        }
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return decodeReferences(value).trimmed();
        // This makes every pass consume at least one character, so the loop always ends.
        if (key.isEmpty() && i == start)
            ++i; // a stray character
    }
    return QString();
}

// The line being read: runs of text, each in a link or not.
class LineBuilder {
public:
    explicit LineBuilder(QVector<PageLine>& out) : m_out(out) {}

    // A blank only marks that one is pending. It becomes a single ' ' before the next visible
    // character, and never at the start of a line: "  a \n b" gives "a b".
    void text(QChar c) {
        if (isSpace(c)) {
            m_space = true;
            return;
        }
        if (m_space && !m_empty)
            m_run += u' ';
        m_space = false;
        m_empty = false;
        m_run += c;
    }
    void text(const QString& s) {
        for (const QChar c : s)
            text(c);
    }
    // Called for table cells, so "<td>1</td><td>2</td>" reads "1 2" and not "12".
    void space() { m_space = true; }
    void beginLink(const QString& href) {
        // The text read so far is closed off first, so it stays outside the link. A second a tag
        // without a close replaces the address.
        flushRun();
        m_href = href;
        m_inLink = true;
    }
    void endLink() {
        flushRun();
        m_inLink = false;
    }
    void endLine() {
        // A blank still pending at the end of a line is dropped.
        flushRun();
        emitLine();
        m_segments.clear();
        m_empty = true;
        m_space = false;
    }

private:
    struct Segment {
        QString text;
        QString href; // empty: not a link
    };
    void flushRun() {
        // An empty run records nothing, and the pending blank is left for the next text.
        if (m_run.isEmpty())
            return;
        // A blank between runs belongs to the text, not to a link's ends.
        if (m_space) {
            m_run += u' ';
            m_space = false;
        }
        m_segments.append({m_run, m_inLink ? m_href : QString()});
        m_run.clear();
    }
    // Each linked segment starts a new PageLine. Text before the first link goes to `before`; text
    // after a link goes to its `after` until the next link. So "x <a>A</a> y <a>B</a> z" gives {x,
    // A, y} and {"", B, z}. A link whose text was empty never made a segment, so it leaves nothing
    // here.
    void emitLine() {
        PageLine line;
        bool hasLink = false;
        for (const Segment& s : m_segments) {
            // A segment from an a tag without an href counts as plain text.
            if (!s.href.isEmpty()) {
                if (hasLink) {
                    line.after = line.after.trimmed();
                    line.before = line.before.trimmed();
                    m_out.append(std::move(line));
                    line = PageLine();
                }
                hasLink = true;
                line.anchor = s.text.trimmed();
                line.href = s.href;
            } else if (hasLink) {
                line.after += s.text;
            } else {
                line.before += s.text;
            }
        }
        line.after = line.after.trimmed();
        line.before = line.before.trimmed();
        // Lines with neither a link nor text are dropped.
        if (hasLink || !line.before.isEmpty())
            m_out.append(std::move(line));
    }

    QVector<PageLine>& m_out;
    QVector<Segment> m_segments;
    QString m_run;
    QString m_href;
    bool m_inLink = false;
    bool m_space = false;
    bool m_empty = true;
};

} // namespace

QVector<PageLine> pageLines(const QString& html) {
    QVector<PageLine> out;
    LineBuilder line(out);
    const QStringView page(html);
    qsizetype i = 0;
    while (i < page.size()) {
        const QChar c = page[i];
        if (c == u'&') {
            qsizetype next = i + 1;
            line.text(reference(page, i, &next));
            i = next;
            continue;
        }
        if (c != u'<') {
            line.text(c);
            ++i;
            continue;
        }
        // An unterminated comment hides the rest of the page.
        if (page.mid(i, 4) == u"<!--") {
            const qsizetype end = page.indexOf(u"-->", i + 4);
            i = end < 0 ? page.size() : end + 3;
            continue;
        }
        // A tag: its name, then its attributes up to '>' (quoted values may hold '>').
        qsizetype j = i + 1;
        const bool closing = j < page.size() && page[j] == u'/';
        if (closing)
            ++j;
        const qsizetype nameStart = j;
        while (j < page.size() && (page[j].isLetterOrNumber()))
            ++j;
        // A '<' followed by no letter, digit, '/' or '!' is text, as in "a < b". "<!DOCTYPE ...>"
        // and similar have an empty name and are skipped whole.
        if (j == nameStart && !closing && (j >= page.size() || page[j] != u'!')) {
            line.text(c); // a '<' that opens no tag
            ++i;
            continue;
        }
        const QString name = page.mid(nameStart, j - nameStart).toString().toLower();
        qsizetype end = j;
        QChar quote;
        // Finds the '>' that ends the tag, ignoring any '>' inside a quoted attribute value.
        while (end < page.size() && (page[end] != u'>' || !quote.isNull())) {
            if (quote.isNull() && (page[end] == u'"' || page[end] == u'\''))
                quote = page[end];
            else if (page[end] == quote)
                quote = QChar();
            ++end;
        }
        const QStringView attributes = page.mid(j, end - j);
        i = end < page.size() ? end + 1 : page.size();
        // Everything up to the matching close tag (case-insensitive) is skipped unread, so
        // "<script>if(a<b)</script>" shows nothing. Without a close tag, the rest of the page is
        // hidden.
        if (!closing && hidesContent(name)) {
            const QString close = QStringLiteral("</") + name;
            const qsizetype stop = page.indexOf(close, i, Qt::CaseInsensitive);
            const qsizetype closeEnd = stop < 0 ? -1 : page.indexOf(u'>', stop);
            i = closeEnd < 0 ? page.size() : closeEnd + 1;
            continue;
        }
        if (name == u"a") {
            if (closing)
                line.endLink();
            else
                line.beginLink(attribute(attributes, QLatin1String("href")));
        } else if (breaksLine(name)) {
            line.endLine();
        } else if (name == u"td" || name == u"th") {
            line.space();
        }
    }
    line.endLine();
    return out;
}

// --- the view ----------------------------------------------------------------------------------------------

class LinkListView::Model : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;
    // A flat list: only the invisible root has rows.
    int rowCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : int(lines.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole || !index.isValid() || index.row() >= lines.size())
            return {};
        const PageLine& l = lines[index.row()];
        // Joins the non-empty parts with single blanks, which is the same text the delegate draws.
        QString text = l.before;
        for (const QString* part : {&l.anchor, &l.after})
            if (!part->isEmpty())
                text += (text.isEmpty() ? QString() : QStringLiteral(" ")) + *part;
        return text;
    }
    void set(QVector<PageLine> newLines) {
        beginResetModel();
        lines = std::move(newLines);
        longest = 0;
        for (const PageLine& l : lines)
            longest = std::max(longest, l.before.size() + l.anchor.size() + l.after.size() + 2);
        endResetModel();
    }
    QVector<PageLine> lines;
    qsizetype longest = 0;
};

namespace {
// Left padding in pixels, shared by painting, hit testing and the width hint.
constexpr int kMargin = 6;
// The text parts of a line and where they begin: before, the link, after.
struct Parts {
    QString before, anchor, after;
    int anchorX = 0, afterX = 0;
};
// The separating blanks are folded into `before` and `after`, so the x offsets include them. With
// before "x" and anchor "A", anchorX is the margin plus the width of "x ".
Parts layoutOf(const PageLine& l, const QFontMetrics& fm) {
    Parts p{l.before, l.anchor, l.after};
    if (!p.before.isEmpty() && !p.anchor.isEmpty())
        p.before += u' ';
    if (!p.after.isEmpty())
        p.after.prepend(u' ');
    p.anchorX = kMargin + fm.horizontalAdvance(p.before);
    p.afterX = p.anchorX + fm.horizontalAdvance(p.anchor);
    return p;
}
} // namespace

class LinkListView::Delegate : public QStyledItemDelegate {
public:
    explicit Delegate(LinkListView& view) : QStyledItemDelegate(&view), m_view(view) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const PageLine& l = m_view.m_model->lines.at(index.row());
        const Parts p = layoutOf(l, option.fontMetrics);
        painter->save();
        const QRect r = option.rect;
        // The baseline puts one line of text in the vertical middle of the row.
        const int y = r.y() + (r.height() - option.fontMetrics.height()) / 2 + option.fontMetrics.ascent();
        painter->setPen(option.palette.color(QPalette::Text));
        painter->drawText(r.x() + kMargin, y, p.before);
        if (!p.anchor.isEmpty()) {
            QFont link = option.font;
            link.setUnderline(true);
            painter->setFont(link);
            // The link the arrows went to shows as chosen, as a browser shows the link Enter follows.
            const bool chosen = option.state & QStyle::State_HasFocus;
            // Only the link's text gets the highlight, not the whole row.
            if (chosen)
                painter->fillRect(QRect(r.x() + p.anchorX, r.y(), p.afterX - p.anchorX, r.height()),
                                  option.palette.color(QPalette::Highlight));
            painter->setPen(option.palette.color(chosen ? QPalette::HighlightedText : QPalette::Link));
            painter->drawText(r.x() + p.anchorX, y, p.anchor);
            // The normal font and pen are restored for the `after` text.
            painter->setFont(option.font);
            painter->setPen(option.palette.color(QPalette::Text));
        }
        painter->drawText(r.x() + p.afterX, y, p.after);
        painter->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        // One size for every line (the view lays a hundred thousand out at once): as wide as the longest
        // line would be in average characters.
        return {2 * kMargin + int(m_view.m_model->longest) * option.fontMetrics.averageCharWidth(),
                option.fontMetrics.height() + 6};
    }

private:
    LinkListView& m_view;
};

// Uniform sizes let the view lay out all rows from a single size hint. There is no selection
// because the focus state alone marks the chosen link.
LinkListView::LinkListView(QWidget* parent) : QListView(parent), m_model(new Model(this)) {
    setModel(m_model);
    setItemDelegate(new Delegate(*this));
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setMouseTracking(true);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
}

LinkListView::~LinkListView() = default;

void LinkListView::showPage(const QUrl& address, const QByteArray& html) {
    // The bytes are turned into text, then into lines, on this thread.
    showLines(address, pageLines(decodeUtf8OrCp1252(html)));
}

void LinkListView::showLines(const QUrl& address, QVector<PageLine> lines) {
    m_address = address;
    m_model->set(std::move(lines));
    // A new page always starts from its first line.
    scrollToTop();
}

void LinkListView::clearPage() {
    m_address.clear();
    // The address is emptied and the list becomes empty.
    m_model->set({});
}

const QVector<PageLine>& LinkListView::lines() const {
    return m_model->lines;
}

QRect LinkListView::anchorRectAt(int row) const {
    const PageLine& l = m_model->lines.at(row);
    // Rows without a link have no hit area.
    if (l.anchor.isEmpty())
        return {};
    const QRect r = visualRect(m_model->index(row));
    const Parts p = layoutOf(l, fontMetrics());
    return QRect(r.x() + p.anchorX, r.y(), p.afterX - p.anchorX, r.height());
}

int LinkListView::linkRowAt(const QPoint& viewportPoint) const {
    const QModelIndex index = indexAt(viewportPoint);
    // Both an address and a point inside the link's own text are required. A press on the text
    // before or after the link finds nothing.
    if (!index.isValid() || m_model->lines.at(index.row()).href.isEmpty() ||
        !anchorRectAt(index.row()).contains(viewportPoint))
        return -1;
    return index.row();
}

QUrl LinkListView::linkAt(const QPoint& viewportPoint) const {
    const int row = linkRowAt(viewportPoint);
    return row < 0 ? QUrl() : m_address.resolved(QUrl(m_model->lines.at(row).href));
}

QRect LinkListView::anchorRect(const QString& anchor) {
    // Lays out any pending rows first, so visualRect is valid even right after showLines. The
    // first line with exactly this text wins.
    executeDelayedItemsLayout();
    for (int row = 0; row < m_model->lines.size(); ++row)
        if (m_model->lines[row].anchor == anchor) {
            scrollTo(m_model->index(row));
            return anchorRectAt(row);
        }
    return {};
}

void LinkListView::open(int row) {
    // The address is fixed now, while the row still exists, even though the signal is emitted
    // later.
    const QUrl link = m_address.resolved(QUrl(m_model->lines.at(row).href));
    // What a click starts (a download, a new page in this view) runs once the event is over.
    QMetaObject::invokeMethod(
        this, [this, link] { Q_EMIT linkClicked(link); }, Qt::QueuedConnection);
}

void LinkListView::mousePressEvent(QMouseEvent* event) {
    // A row is recorded only for a left press on a link's text; anything else clears it.
    m_pressedRow = event->button() == Qt::LeftButton ? linkRowAt(event->position().toPoint()) : -1;
    QListView::mousePressEvent(event);
}

void LinkListView::mouseReleaseEvent(QMouseEvent* event) {
    // A click is a press and a release on the same link: pressed elsewhere and released here, or pressed
    // here and dragged away, it opens nothing.
    const int row = event->button() == Qt::LeftButton ? linkRowAt(event->position().toPoint()) : -1;
    const bool click = row >= 0 && row == m_pressedRow;
    // Other buttons leave a pending left press alone.
    if (event->button() == Qt::LeftButton)
        m_pressedRow = -1;
    // The list finishes its own handling before the link is opened.
    QListView::mouseReleaseEvent(event);
    if (click)
        open(row);
}

void LinkListView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        const QModelIndex current = currentIndex();
        if (current.isValid() && !m_model->lines.at(current.row()).href.isEmpty())
            open(current.row());
        event->accept(); // not the dialog's default button
        return;
    }
    QListView::keyPressEvent(event);
}

// Example: row 0 is a link, rows 1 and 2 are text, and the cursor is on row 0. Down moves to 1,
// the forward search finds no link, and the backward search returns row 0.
QModelIndex LinkListView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    const QModelIndex moved = QListView::moveCursor(action, modifiers);
    if (!moved.isValid())
        return moved;
    const auto hasLink = [this](int row) { return !m_model->lines.at(row).href.isEmpty(); };
    // From line to line of the page, the arrows stop only on links: on to the next one the way they went,
    // or back to the nearest the other way at the end of the page.
    const int from = currentIndex().isValid() ? currentIndex().row() : -1;
    // A move that stays on the same row counts as forward.
    const int step = moved.row() < from ? -1 : 1;
    const int rows = int(m_model->lines.size());
    for (int row = moved.row(); row >= 0 && row < rows; row += step)
        if (hasLink(row))
            return m_model->index(row);
    for (int row = moved.row(); row >= 0 && row < rows; row -= step)
        if (hasLink(row))
            return m_model->index(row);
    // With no link in either direction, the cursor stays where it was.
    return currentIndex();
}

} // namespace platform
