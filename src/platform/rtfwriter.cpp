/*
 * Turns a QTextDocument into one RTF byte string in a single Writer pass. run() walks the root
 * frame: writeFrame recurses into frames, sends tables to writeTable and blocks to writeBlock,
 * which also serves table cells. Fonts and colours get their table indexes the first time a run
 * uses them, so the body is written into a separate buffer before the header and tables that need
 * those indexes. Each paragraph starts from \pard and \plain with its mark's format, and each run
 * that differs from the mark is a braced group holding only the differing control words.
 */
#include "platform/rtfwriter.h"

#include "platform/cp1252.h"
#include "platform/richtextunits.h"

#include <QBuffer>
#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

namespace platform {

namespace {

// Width given to tables whose columns have no fixed width: the text width of the editor's page.
constexpr int kTableWidth = 6768;

// Decimal ASCII digits for a control word's parameter, e.g. 720 gives "720".
QByteArray number(int v) {
    return QByteArray::number(v);
}

// Picks the RTF font family word from the font's style hint and, when the hint says nothing, from
// its first family name. "Sans" is tested before the serif and monospace lists, so a name such as
// "Book Sans" is fswiss. A name matching no list is also fswiss.
QByteArray fontClass(const QFont& font) {
    switch (font.styleHint()) {
    case QFont::Serif:
        return "froman";
    case QFont::SansSerif:
        return "fswiss";
    case QFont::TypeWriter:
        return "fmodern";
    case QFont::Cursive:
        return "fscript";
    case QFont::Decorative:
        return "fdecor";
    default:
        break;
    }
    const QString name = font.families().value(0, font.family());
    if (name.contains(QLatin1String("Sans"), Qt::CaseInsensitive))
        return "fswiss";
    for (const char* serif : {"Times", "Serif", "Georgia", "Garamond", "Book", "Roman", "Cambria"}) {
        if (name.contains(QLatin1String(serif), Qt::CaseInsensitive))
            return "froman";
    }
    for (const char* mono : {"Courier", "Mono", "Consol"}) {
        if (name.contains(QLatin1String(mono), Qt::CaseInsensitive))
            return "fmodern";
    }
    return "fswiss";
}

// One Writer serves one call of writeRtf. Its font and colour tables fill up while the body is
// written, and run() reads them afterwards.
class Writer {
public:
    explicit Writer(const QTextDocument& document) : m_doc(document) {}
    QByteArray run();

private:
    // Index into the font table for the font's first family, adding it on first use.
    int fontIndex(const QFont& font);
    // Index into the colour table, counting from 1, adding the colour on first use.
    int colorIndex(const QColor& color);
    // The format's font with every unset property taken from the document's default font.
    QFont effectiveFont(const QTextCharFormat& format) const;
    // A run's character format as the control words see it; 0 is the automatic colour and no highlight.
    struct RunFormat {
        // Index into m_fonts; -1 only in a default-built value, never in one from runFormat.
        int font = -1;
        // 24 half-points is 12 pt, the size \plain restores.
        int halfPoints = 24;
        bool bold = false;
        bool italic = false;
        bool strike = false;
        QByteArray underline; // the control word, empty when not underlined
        // Colour table indexes; 0 is the automatic colour and no highlight.
        int color = 0;
        int highlight = 0;
        QByteArray vertical; // "super", "sub" or empty
    };
    RunFormat runFormat(const QTextCharFormat& format);
    static QByteArray charControls(const RunFormat& to, const RunFormat* from);
    void writeFrame(QTextFrame* frame);
    void writeTable(QTextTable* table);
    void writeBlock(const QTextBlock& block, bool inTable, const char* end);
    void writeImage(const QTextImageFormat& format);
    void writeText(const QString& text);
    void unicode(char16_t unit);

    // Held by reference: the document must outlive the Writer.
    const QTextDocument& m_doc;
    QByteArray m_out;
    // Font names in table order; m_fontSamples holds the first QFont seen for each, which
    // fontClass reads.
    QStringList m_fonts;
    QList<QFont> m_fontSamples;
    // Keyed by the lower-cased name, so "Arial" and "arial" share one entry.
    QHash<QString, int> m_fontIndex;
    // Table entries 1 onward; the header writes the empty entry 0 itself.
    QList<QColor> m_colors;
    QHash<QRgb, int> m_colorIndex;
    // Set by a top-level block that asks for a page break after it. The next top-level block
    // writes \page before itself.
    bool m_breakAfterPrevious = false;
};

QFont Writer::effectiveFont(const QTextCharFormat& format) const {
    return format.font().resolve(m_doc.defaultFont());
}

// An empty family name is written as Times New Roman. Names differing only in case map to the
// first one registered. run() registers the document's default font before anything else, so it is
// index 0.
int Writer::fontIndex(const QFont& font) {
    QString name = font.families().value(0, font.family());
    if (name.isEmpty())
        name = QStringLiteral("Times New Roman");
    const auto it = m_fontIndex.constFind(name.toLower());
    if (it != m_fontIndex.constEnd())
        return *it;
    const int index = m_fonts.size();
    m_fonts.append(name);
    m_fontSamples.append(font);
    m_fontIndex.insert(name.toLower(), index);
    return index;
}

int Writer::colorIndex(const QColor& color) {
    // Alpha is dropped: opaque red and half-transparent red share one entry.
    const QRgb rgb = color.rgb() & 0xFFFFFF;
    const auto it = m_colorIndex.constFind(rgb);
    if (it != m_colorIndex.constEnd())
        return *it;
    m_colors.append(QColor::fromRgb(rgb));
    // The index is counted after the append. The first colour added gets 1, matching its place
    // after the leading ";" of \colortbl.
    const int index = m_colors.size(); // 0 is the automatic colour
    m_colorIndex.insert(rgb, index);
    return index;
}

// Size falls back from points to pixels converted at formatUnitsPerInch(), then to 12 pt. It is
// stored in half-points clamped to 2..3276, e.g. 10.5 pt gives 21.
Writer::RunFormat Writer::runFormat(const QTextCharFormat& format) {
    const QFont font = effectiveFont(format);
    RunFormat r;
    r.font = fontIndex(font);
    double points = font.pointSizeF();
    if (points <= 0 && font.pixelSize() > 0)
        points = font.pixelSize() * 72.0 / formatUnitsPerInch();
    if (points <= 0)
        points = 12;
    r.halfPoints = std::clamp(qRound(points * 2), 2, 3276);
    // Weights above Medium count as bold, so DemiBold is \b and Medium is not.
    r.bold = font.weight() > QFont::Medium;
    r.italic = font.italic();
    r.strike = font.strikeOut();
    switch (format.underlineStyle()) {
    // These styles carry no line of their own, so the font's plain underline flag decides.
    case QTextCharFormat::NoUnderline:
    case QTextCharFormat::SpellCheckUnderline:
        r.underline = font.underline() ? "ul" : "";
        break;
    case QTextCharFormat::DashUnderline:
        r.underline = "uldash";
        break;
    case QTextCharFormat::DotLine:
        r.underline = "uld";
        break;
    case QTextCharFormat::DashDotLine:
        r.underline = "uldashd";
        break;
    case QTextCharFormat::DashDotDotLine:
        r.underline = "uldashdd";
        break;
    case QTextCharFormat::WaveUnderline:
        r.underline = "ulwave";
        break;
    // Single and any other style are written as a plain single underline.
    default:
        r.underline = "ul";
        break;
    }
    // A colour counts only when the format sets it with a real brush; otherwise the run keeps
    // colour 0, the automatic one.
    if (format.hasProperty(QTextFormat::ForegroundBrush) && format.foreground().style() != Qt::NoBrush)
        r.color = colorIndex(format.foreground().color());
    if (format.hasProperty(QTextFormat::BackgroundBrush) && format.background().style() != Qt::NoBrush)
        r.highlight = colorIndex(format.background().color());
    if (format.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        r.vertical = "super";
    else if (format.verticalAlignment() == QTextCharFormat::AlignSubScript)
        r.vertical = "sub";
    return r;
}

// The control words that turn the state `from` into `to`; from \plain when `from` is null. Each
// property that differs is written, switched off as well as on, so that no run takes another's format.
QByteArray Writer::charControls(const RunFormat& to, const RunFormat* from) {
    QByteArray out;
    // With no `from`, the base is a default RunFormat, the state \plain produces. Font and size
    // are written every time; other properties only where they differ from it. Example: Arial at
    // index 1, 12 pt, bold gives "\f1\fs24\b".
    const RunFormat plain;
    const RunFormat& base = from ? *from : plain;
    if (!from || to.font != base.font)
        out += "\\f" + number(to.font);
    if (!from || to.halfPoints != base.halfPoints)
        out += "\\fs" + number(to.halfPoints);
    // Writes "\b" to switch on and "\b0" to switch off, and nothing when equal.
    auto toggle = [&](bool on, bool was, const char* word) {
        if (on != was)
            out += QByteArray("\\") + word + (on ? "" : "0");
    };
    toggle(to.bold, base.bold, "b");
    toggle(to.italic, base.italic, "i");
    toggle(to.strike, base.strike, "strike");
    if (to.underline != base.underline)
        out += to.underline.isEmpty() ? QByteArray("\\ulnone") : "\\" + to.underline;
    if (to.color != base.color)
        out += "\\cf" + number(to.color);
    if (to.highlight != base.highlight)
        out += "\\highlight" + number(to.highlight);
    if (to.vertical != base.vertical)
        out += to.vertical.isEmpty() ? QByteArray("\\nosupersub") : "\\" + to.vertical;
    return out;
}

void Writer::writeText(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t ch = text[i].unicode();
        switch (ch) {
        case '\\':
            m_out += "\\\\";
            continue;
        case '{':
            m_out += "\\{";
            continue;
        case '}':
            m_out += "\\}";
            continue;
        case '\t':
            m_out += "\\tab ";
            continue;
        case 0x2028:
            m_out += "\\line ";
            continue;
        case 0x2029:
            m_out += "\\par ";
            continue;
        case 0x00A0:
            m_out += "\\~";
            continue;
        case 0x00AD:
            m_out += "\\-";
            continue;
        case 0x2011:
            m_out += "\\_";
            continue;
        // The object replacement character stands for an image; writeBlock writes images from
        // their fragments.
        case 0xFFFC:
            continue;
        default:
            break;
        }
        // Other control characters, tab having been handled above, are dropped.
        if (ch < 0x20)
            continue;
        if (ch < 0x80) {
            m_out += char(ch);
            continue;
        }
        bool fits = false;
        const QByteArray b = encodeCp1252(QString(QChar(ch)), &fits);
        if (fits) {
            // Lower-case hex, padded to two digits.
            m_out += "\\'" + QByteArray::number(static_cast<unsigned char>(b[0]), 16).rightJustified(2, '0');
            continue;
        }
        // \uN takes a signed 16-bit number; a character beyond U+FFFF is its surrogate pair. What is no
        // character (half a pair, a noncharacter) is written as U+FFFD.
        if (QChar::isHighSurrogate(ch) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            unicode(ch);
            unicode(text[++i].unicode());
            continue;
        }
        const bool valid =
            !QChar::isSurrogate(ch) && ch != 0xFFFE && ch != 0xFFFF && !(ch >= 0xFDD0 && ch <= 0xFDEF);
        unicode(valid ? ch : char16_t(QChar::ReplacementCharacter));
    }
}

void Writer::unicode(char16_t unit) {
    m_out += "\\u" + number(int(qint16(unit))) + "?";
}

// Looks the image up as a document resource, first as QImage, then as QPixmap, and finally loads
// the name as an image file. A picture that cannot be found or saved as PNG is left out without
// trace.
void Writer::writeImage(const QTextImageFormat& format) {
    const QVariant resource = m_doc.resource(QTextDocument::ImageResource, QUrl(format.name()));
    QImage image;
    if (resource.canConvert<QImage>())
        image = resource.value<QImage>();
    if (image.isNull() && resource.canConvert<QPixmap>())
        image = resource.value<QPixmap>().toImage();
    if (image.isNull())
        image = QImage(format.name());
    if (image.isNull())
        return;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        return;
    // Goal sizes are twips; without a set width the pixels count at 96 per inch, 15 twips each, so
    // 200 px gives 3000.
    const int w = format.width() > 0 ? formatToTwips(format.width()) : image.width() * 15;
    const int h = format.height() > 0 ? formatToTwips(format.height()) : image.height() * 15;
    m_out += "{\\pict\\pngblip\\picw" + number(image.width()) + "\\pich" + number(image.height()) +
             "\\picwgoal" + number(w) + "\\pichgoal" + number(h) + "\n";
    // The PNG is written as hex in lines of 128 characters.
    const QByteArray hex = png.toHex();
    for (qsizetype i = 0; i < hex.size(); i += 128)
        m_out += hex.mid(i, 128) + "\n";
    m_out += "}";
}

// Writes one paragraph, ending it with `end`: \par at top level, \par or \cell in a table. Page
// breaks are written only outside tables, before the paragraph for its own policy or the previous
// paragraph's break-after.
void Writer::writeBlock(const QTextBlock& block, bool inTable, const char* end) {
    const QTextBlockFormat bf = block.blockFormat();
    const bool breakBefore = bf.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore;
    if (!inTable && (breakBefore || m_breakAfterPrevious))
        m_out += "\\page\n";
    m_breakAfterPrevious = !inTable && (bf.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysAfter);

    // \pard resets all paragraph properties, so only non-default ones follow.
    m_out += "\\pard";
    if (inTable)
        m_out += "\\intbl";
    // Left alignment is the default and writes nothing; centre is tested first.
    const Qt::Alignment align = bf.alignment() & Qt::AlignHorizontal_Mask;
    if (align & Qt::AlignHCenter)
        m_out += "\\qc";
    else if (align & Qt::AlignRight)
        m_out += "\\qr";
    else if (align & Qt::AlignJustify)
        m_out += "\\qj";
    // Zero lengths are left out, since \pard already makes them zero.
    auto length = [&](const char* word, double value) {
        const int twips = formatToTwips(value);
        if (twips != 0)
            m_out += QByteArray("\\") + word + number(twips);
    };
    length("li", bf.leftMargin());
    length("ri", bf.rightMargin());
    length("fi", bf.textIndent());
    length("sb", bf.topMargin());
    length("sa", bf.bottomMargin());
    // Proportional spacing is in 240ths of a line: 150 % gives \sl360\slmult1, and 100 % is left
    // out. A negative \sl marks an exact height, a positive one a minimum.
    switch (bf.lineHeightType()) {
    case QTextBlockFormat::ProportionalHeight:
        if (qRound(bf.lineHeight()) != 100)
            m_out += "\\sl" + number(qRound(bf.lineHeight() * 240 / 100)) + "\\slmult1";
        break;
    case QTextBlockFormat::MinimumHeight:
        m_out += "\\sl" + number(formatToTwips(bf.lineHeight())) + "\\slmult0";
        break;
    case QTextBlockFormat::FixedHeight:
        m_out += "\\sl-" + number(formatToTwips(bf.lineHeight())) + "\\slmult0";
        break;
    default:
        break;
    }
    for (const QTextOption::Tab& tab : bf.tabPositions()) {
        // The tab kind word must come before its \tx position; left tabs have no kind word.
        if (tab.type == QTextOption::RightTab)
            m_out += "\\tqr";
        else if (tab.type == QTextOption::CenterTab)
            m_out += "\\tqc";
        else if (tab.type == QTextOption::DelimiterTab)
            m_out += "\\tqdec";
        m_out += "\\tx" + number(formatToTwips(tab.position));
    }
    // The paragraph mark takes the block's character format: it sets the height of an empty line.
    // Each run is a group that changes what differs from the mark.
    QTextCharFormat markFormat = block.charFormat();
    // A block with text takes its first fragment's format for the mark.
    if (block.begin() != block.end())
        markFormat = block.begin().fragment().charFormat();
    const RunFormat mark = runFormat(markFormat);
    m_out += "\\plain" + charControls(mark, nullptr) + " ";

    // A list item's marker text is written as plain text followed by a tab.
    if (QTextList* list = block.textList()) {
        writeText(list->itemText(block));
        m_out += "\\tab ";
    }
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const QTextCharFormat f = fragment.charFormat();
        if (f.isImageFormat()) {
            // One image fragment can hold several image characters of the same format; each is
            // written.
            for (int i = 0; i < fragment.length(); ++i)
                writeImage(f.toImageFormat());
            continue;
        }
        const QByteArray controls = charControls(runFormat(f), &mark);
        // A run equal to the mark needs no group.
        if (controls.isEmpty()) {
            writeText(fragment.text());
            continue;
        }
        m_out += "{" + controls + " ";
        writeText(fragment.text());
        m_out += "}";
    }
    m_out += end;
    m_out += "\n";
}

// Every row repeats one row definition built from the table format. Fixed widths become twips of
// at least 100, and percentages are taken of kTableWidth with the same floor. Open columns share
// what is left, at least 400 each. Example: three columns, one fixed at 2000, give 2000, 2384 and
// 2384, written as \cellx2000\cellx4384\cellx6768.
void Writer::writeTable(QTextTable* table) {
    const int rows = table->rows();
    const int columns = table->columns();
    if (rows <= 0 || columns <= 0)
        return;
    const QTextTableFormat tf = table->format();
    const QList<QTextLength> constraints = tf.columnWidthConstraints();
    QList<int> widths(columns, 0);
    int fixed = 0;
    int open = 0;
    for (int c = 0; c < columns; ++c) {
        const QTextLength l = constraints.value(c);
        if (l.type() == QTextLength::FixedLength)
            widths[c] = std::max(formatToTwips(l.rawValue()), 100);
        else if (l.type() == QTextLength::PercentageLength)
            widths[c] = std::max(qRound(l.rawValue() * kTableWidth / 100), 100);
        if (widths[c] > 0)
            fixed += widths[c];
        else
            ++open;
    }
    for (int c = 0; c < columns; ++c) {
        if (widths[c] == 0)
            widths[c] = std::max((kTableWidth - fixed) / std::max(open, 1), 400);
    }
    // Cell padding becomes the half-gap between cells.
    QByteArray rowDefinition = "\\trowd\\trgaph" + number(formatToTwips(tf.cellPadding())) + "\\trleft0";
    int edge = 0;
    for (int c = 0; c < columns; ++c) {
        if (tf.border() > 0)
            rowDefinition += "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10"
                             "\\clbrdrb\\brdrs\\brdrw10\\clbrdrr\\brdrs\\brdrw10";
        // \cellx takes each cell's right edge, so the widths are summed.
        edge += widths[c];
        rowDefinition += "\\cellx" + number(edge);
    }
    for (int r = 0; r < rows; ++r) {
        m_out += rowDefinition + "\n";
        for (int c = 0; c < columns; ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            // cellAt returns the spanning cell for a covered position; an empty cell keeps the
            // row's cell count matching its definition.
            if (cell.row() != r || cell.column() != c) {
                m_out += "\\pard\\intbl\\cell\n"; // covered by a merged cell
                continue;
            }
            // Every paragraph of the cell but the last ends with \par, the last with \cell.
            QList<QTextBlock> blocks;
            for (auto it = cell.begin(); !it.atEnd(); ++it) {
                // A frame inside the cell, such as a nested table, is flattened into its blocks in
                // order.
                if (it.currentFrame()) {
                    QTextFrame* inner = it.currentFrame();
                    // Walks blocks until one starts past the frame's last position.
                    for (QTextBlock b = inner->firstCursorPosition().block();
                         b.isValid() && b.position() <= inner->lastPosition(); b = b.next())
                        blocks.append(b);
                } else {
                    blocks.append(it.currentBlock());
                }
            }
            if (blocks.isEmpty()) {
                m_out += "\\pard\\intbl\\cell\n";
                continue;
            }
            for (int i = 0; i < blocks.size(); ++i)
                writeBlock(blocks[i], true, i + 1 == blocks.size() ? "\\cell" : "\\par");
        }
        m_out += "\\row\n";
    }
}

// Walks the frame's children in document order.
void Writer::writeFrame(QTextFrame* frame) {
    for (auto it = frame->begin(); !it.atEnd(); ++it) {
        if (QTextFrame* child = it.currentFrame()) {
            if (auto* table = qobject_cast<QTextTable*>(child))
                writeTable(table);
            else
                writeFrame(child);
        } else if (it.currentBlock().isValid()) {
            writeBlock(it.currentBlock(), false, "\\par");
        }
    }
}

// Builds the header, font table and colour table only after the body, then writes the body after
// them.
QByteArray Writer::run() {
    fontIndex(m_doc.defaultFont()); // \deff0
    // The body first: the font and colour tables are known only once it is written.
    QByteArray body;
    // Swapping lets the write methods append to m_out while the body is collected apart from the
    // header.
    std::swap(body, m_out);
    writeFrame(m_doc.rootFrame());
    std::swap(body, m_out);

    // The default tab width becomes \deftab, and 720 twips (half an inch) when it is unset.
    const double tab = m_doc.defaultTextOption().tabStopDistance();
    m_out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deftab" + number(tab > 0 ? formatToTwips(tab) : 720) +
            "\\uc1\n{\\fonttbl";
    for (int i = 0; i < m_fonts.size(); ++i) {
        m_out += "{\\f" + number(i) + "\\" + fontClass(m_fontSamples[i]) + "\\fcharset0 ";
        // Font names go through the same escaping as text.
        writeText(m_fonts[i]);
        m_out += ";}";
    }
    // The leading ";" is colour 0, the automatic colour.
    m_out += "}\n{\\colortbl ;";
    for (const QColor& c : m_colors)
        m_out +=
            "\\red" + number(c.red()) + "\\green" + number(c.green()) + "\\blue" + number(c.blue()) + ";";
    m_out += "}\n\\viewkind4\n";
    m_out += body;
    m_out += "}\n";
    return m_out;
}

} // namespace

// A fresh Writer per call, so no table indexes carry over between documents.
QByteArray writeRtf(const QTextDocument& document) {
    return Writer(document).run();
}

} // namespace platform
