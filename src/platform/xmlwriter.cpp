/*
 * Builds XML text in m_out while m_open stacks the names of the open elements. The '>' of a start
 * tag is held back until content or a child arrives, so an element closed with nothing inside
 * becomes <name/>. tree closes a copy and leaves the writer open for more; file encodes the
 * declaration and the tree to Windows-1252.
 */
#include "platform/xmlwriter.h"

#include "platform/cp1252.h"

namespace platform {

void XmlWriter::openContent() {
    if (m_startPending) {
        m_out.append(u'>');
        m_startPending = false;
    }
}

void XmlWriter::begin(const QString& name) {
    openContent();
    m_out.append(u'<');
    m_out.append(name);
    m_open.append(name);
    m_startPending = true;
}

// Does nothing when no element is open, so an extra end() writes nothing.
void XmlWriter::end() {
    if (m_open.isEmpty())
        return;
    const QString name = m_open.takeLast();
    if (m_startPending) {
        m_out.append(QLatin1String("/>"));
        m_startPending = false;
        return;
    }
    m_out.append(QLatin1String("</"));
    m_out.append(name);
    m_out.append(u'>');
}

void XmlWriter::element(const QString& name, const QString& text) {
    begin(name);
    // Empty text never opens the content, so end() writes <name/>.
    if (!text.isEmpty()) {
        openContent();
        m_out.append(escaped(text));
    }
    end();
}

QString XmlWriter::tree() const {
    if (m_open.isEmpty())
        return m_out;
    // A copy is closed so that this writer keeps its open elements and can still be added to.
    XmlWriter closed = *this;
    while (!closed.m_open.isEmpty())
        closed.end();
    return closed.m_out;
}

QByteArray XmlWriter::file(const QString& declaredEncoding) const {
    QByteArray out =
        encodeCp1252(QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\" ?>\r\n").arg(declaredEncoding));
    out += encodeCp1252(tree());
    out += "\r\n";
    return out;
}

// Only & < > become entities; quotes are kept, which is enough because no attributes are ever
// written. Control characters other than tab, CR and LF become '?', so U+0007 turns into "?".
QString XmlWriter::escaped(const QString& text) {
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'&':
            out.append(QLatin1String("&amp;"));
            break;
        case u'<':
            out.append(QLatin1String("&lt;"));
            break;
        case u'>':
            out.append(QLatin1String("&gt;"));
            break;
        case u'\t':
        case u'\r':
        case u'\n':
            out.append(c);
            break;
        default:
            out.append(c.unicode() < 0x20 ? u'?' : c);
        }
    }
    return out;
}

} // namespace platform
