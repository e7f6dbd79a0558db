/*
 * Reads RTF bytes into Qt's rich text through a QTextCursor, and first decides whether a text is
 * too large to load. run scans the bytes once: braces push and pop a stack of GroupState copies,
 * backslashes go to controlWord or controlSymbol, and other bytes go to textByte, which routes
 * them by the current group's destination. Text bytes collect in m_pendingBytes, are decoded into
 * m_pendingText with the current font's code page, and reach the document only in flush.
 * pushGroup, popGroup and endParagraph each call flush first, so every run of text gets the format
 * of the group it was read in. readRtf checks refusal before parsing, then runs a Parser either
 * inside one edit block or with undo switched off.
 */
#include "platform/rtfreader.h"

#include "platform/cp1252.h"
#include "platform/richtextunits.h"
#include "platform/rtfparser.h"

#include <QLocale>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextTable>

namespace platform {

namespace rtf {

// Only ASCII letters count, so a digit or '-' ends the word and starts its parameter.
bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

namespace {

// Past this stack depth pushGroup stops copying states and only counts groups, so deep nesting
// cannot grow m_stack without limit.
constexpr int kMaxDepth = 256;

// Returns -1 for any other byte; callers use that both to stop reading \' digits and to drop
// non-hex bytes of picture data.
int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Bullets of the symbol fonts, as Word writes them before list items.
char16_t symbolChar(int map, unsigned char b) {
    // Map 1 has its own table, and any other nonzero map uses the second switch; 0 means no
    // replacement, and decode then keeps the cp1252 character.
    if (map == 1) {
        switch (b) {
        case 0xB7:
            return 0x2022;
        case 0xA8:
            return 0x2663;
        case 0xDE:
            return 0x21D2;
        case 0xAE:
            return 0x2192;
        default:
            return 0;
        }
    }
    switch (b) {
    case 0xA7:
        return 0x25AA;
    case 0xA8:
        return 0x25FB;
    case 0x6C:
        return 0x25CF;
    case 0x6E:
        return 0x25A0;
    case 0x71:
        return 0x2751;
    case 0x76:
        return 0x2756;
    case 0xD8:
        return 0x27A2;
    case 0xFC:
        return 0x2713;
    default:
        return 0;
    }
}

} // namespace

// The root state is pushed here and popGroup never removes it, so state() always has an element to
// return.
Parser::Parser(const QByteArray& data, QTextCursor& cursor) : m_data(data), m_cursor(cursor) {
    m_stack.reserve(64);
    m_stack.emplace_back();
}

void Parser::run() {
    const qsizetype size = m_data.size();
    // indexOf gives -1 when there is no brace; clamping it to 0 reads the data from its start.
    // Through readRtf, looksLikeRtf has already required "{\rtf" after at most a byte-order mark
    // and blanks.
    m_pos = std::max<qsizetype>(m_data.indexOf('{'), 0); // a byte-order mark or blanks may come first
    while (m_pos < size) {
        const char c = m_data[m_pos];
        switch (c) {
        case '{':
            ++m_pos;
            pushGroup();
            break;
        case '}':
            ++m_pos;
            popGroup();
            break;
        case '\\':
            ++m_pos;
            controlWord();
            break;
        // Bare line breaks are not text in RTF; only a backslash followed by a break ends a
        // paragraph (see controlSymbol).
        case '\r':
        case '\n':
            ++m_pos;
            break;
        default:
            ++m_pos;
            textByte(c);
            break;
        }
    }
    finishDocument();
}

void Parser::pushGroup() {
    // Pending text is written before the group changes, so it keeps the formatting it was read
    // with.
    flush();
    // Past the limit the new group shares the state below it; only the count records it, and the
    // matching '}' in popGroup undoes just the count.
    if (m_stack.size() >= kMaxDepth) {
        ++m_overflowDepth;
        return;
    }
    // The inner group inherits all formatting and the destination, but not ownership of it, so
    // only the group that set a destination finishes it when it closes.
    GroupState inner = state();
    inner.ownsDestination = false;
    m_stack.push_back(std::move(inner));
}

void Parser::popGroup() {
    flush();
    m_skipChars = 0;
    if (m_overflowDepth > 0) {
        --m_overflowDepth;
        return;
    }
    if (m_stack.size() <= 1)
        return; // a stray closing brace; keep reading what follows
    // The state is copied because state() refers to the element that pop_back removes.
    const GroupState closing = state();
    m_stack.pop_back();
    // A font name still being collected when a group in the font table closes is handed to
    // commitFont, even without a closing semicolon.
    if (closing.destination == Destination::FontTable && !m_fontName.isEmpty())
        commitFont();
    if (closing.ownsDestination && closing.destination == Destination::Picture)
        finishPicture();
    // The bracket is closed only if some character opened it, so a footnote with no text adds
    // nothing.
    if (closing.ownsDestination && closing.footnote) {
        const bool open = m_footnote == Footnote::Open;
        m_footnote = Footnote::None;
        m_footnoteBlank = false;
        if (open)
            appendChar(']');
    }
}

// Called with m_pos just past the backslash. The word name stops at 32 letters.
void Parser::controlWord() {
    const qsizetype size = m_data.size();
    if (m_pos >= size)
        return;
    const char first = m_data[m_pos];
    if (!isLetter(first)) {
        ++m_pos;
        controlSymbol(first);
        return;
    }
    const qsizetype start = m_pos;
    while (m_pos < size && isLetter(m_data[m_pos]) && m_pos - start < 32)
        ++m_pos;
    const QByteArray word = m_data.mid(start, m_pos - start);
    bool hasParam = false;
    bool negative = false;
    qint64 value = 0;
    if (m_pos < size && m_data[m_pos] == '-' && m_pos + 1 < size && m_data[m_pos + 1] >= '0' &&
        m_data[m_pos + 1] <= '9') {
        negative = true;
        ++m_pos;
    }
    // Only the first ten digits are added up; a qint64 holds any ten of them, and the clamp then
    // fits the value into int. For example, \fs99999999999 keeps 9999999999, which becomes
    // INT_MAX.
    int digits = 0;
    while (m_pos < size && m_data[m_pos] >= '0' && m_data[m_pos] <= '9') {
        if (digits < 10)
            value = value * 10 + (m_data[m_pos] - '0');
        ++digits;
        ++m_pos;
        hasParam = true;
    }
    // A single space after the word is its delimiter and is consumed; further spaces are text.
    if (m_pos < size && m_data[m_pos] == ' ')
        ++m_pos;
    value = std::clamp<qint64>(negative ? -value : value, INT_MIN, INT_MAX);
    const int param = int(value);

    if (word == "bin") {
        binary(param);
        return;
    }
    if (word == "u") {
        if (!hasParam)
            return; // no character at all
        unicodeChar(param);
        m_skipChars = state().unicodeSkip; // the fallback for readers without Unicode follows
        return;
    }
    if (m_skipChars > 0) {
        --m_skipChars;
        return;
    }
    handleWord(word, hasParam, param);
}

void Parser::controlSymbol(char symbol) {
    if (symbol == '\'') {
        const qsizetype size = m_data.size();
        int value = 0;
        int got = 0;
        // Up to two hex digits are read, and they are consumed before the skip check, so a dropped
        // fallback \'hh leaves no digits behind as text.
        while (got < 2 && m_pos < size && hexValue(m_data[m_pos]) >= 0) {
            value = value * 16 + hexValue(m_data[m_pos]);
            ++m_pos;
            ++got;
        }
        if (m_skipChars > 0) {
            --m_skipChars;
            return;
        }
        if (got > 0)
            textByte(char(value));
        return;
    }
    if (symbol == '*') {
        // An optional destination: dropped unless the next word names one we read.
        const qsizetype size = m_data.size();
        // This looks ahead without consuming. If one of the listed words follows, the star is
        // ignored and that word sets the destination itself; otherwise the rest of the group is
        // read and dropped.
        qsizetype p = m_pos;
        while (p < size && (m_data[p] == ' ' || m_data[p] == '\r' || m_data[p] == '\n'))
            ++p;
        if (p + 1 < size && m_data[p] == '\\' && isLetter(m_data[p + 1])) {
            qsizetype e = p + 1;
            while (e < size && isLetter(m_data[e]))
                ++e;
            const QByteArray word = m_data.mid(p + 1, e - p - 1);
            if (word == "shppict" || word == "ud" || word == "pict" || word == "footnote")
                return;
        }
        flush();
        state().destination = Destination::Skip;
        return;
    }
    if (m_skipChars > 0) {
        --m_skipChars;
        return;
    }
    switch (symbol) {
    case '\\':
    case '{':
    case '}':
        textByte(symbol);
        break;
    case '~':
        appendChar(0x00A0);
        break;
    case '-':
        appendChar(0x00AD);
        break;
    case '_':
        appendChar(0x2011);
        break;
    // A backslash followed by a raw line break is a paragraph mark, like \par; paragraphMarks
    // counts it the same way.
    case '\r':
    case '\n':
        handleWord("par", false, 0);
        break;
    case '\t':
        appendChar('\t');
        break;
    default:
        break; // \: \| and the unknown ones
    }
}

void Parser::binary(int length) {
    // The length is clamped to the bytes left, so a negative or overlong \bin stops at the end of
    // the data. The bytes never reach textByte, so braces or backslashes among them are not
    // parsed.
    const qsizetype available = m_data.size() - m_pos;
    const qsizetype n = std::clamp<qsizetype>(length, 0, available);
    if (state().destination == Destination::Picture)
        m_picture.binary.append(m_data.constData() + m_pos, n);
    m_pos += n;
}

void Parser::textByte(char byte) {
    if (m_skipChars > 0) {
        --m_skipChars;
        return;
    }
    switch (state().destination) {
    case Destination::Text:
        // Hidden text (\v) is dropped byte by byte.
        if (state().chr.hidden)
            return;
        if (byte == '\t') {
            appendChar('\t');
            return;
        }
        if (static_cast<unsigned char>(byte) < 0x20)
            return; // control characters are no text
        // In a footnote, blanks before its first character are dropped, and that character opens
        // the bracket.
        if (state().footnote && !footnoteText(byte == ' '))
            return;
        settleSurrogate();
        m_pendingBytes.append(byte);
        return;
    case Destination::FontTable:
        fontTableText(byte);
        return;
    case Destination::ColorTable:
        colorTableText(byte);
        return;
    case Destination::Picture:
        // Picture data keeps only hex digits; line breaks and spaces inside it are skipped.
        if (hexValue(byte) >= 0)
            m_picture.hex.append(byte);
        return;
    case Destination::Skip:
        return;
    }
}

void Parser::appendChar(char16_t ch) {
    // Ready-made UTF-16 units skip code-page decoding. decodeBytes runs first so that earlier
    // bytes stay before ch. In the font table the character joins the name instead, up to 256
    // characters and never a tab.
    settleSurrogate();
    if (state().destination == Destination::FontTable) {
        if (ch != '\t' && m_fontName.size() < 256)
            m_fontName.append(QChar(ch));
        return;
    }
    if (state().destination != Destination::Text || state().chr.hidden)
        return;
    if (state().footnote && !footnoteText(ch == ' '))
        return;
    decodeBytes();
    m_pendingText.append(QChar(ch));
}

// \uN: a signed 16-bit code unit. What is no character (out of range, a lone half of a surrogate pair,
// a noncharacter, Qt's object mark) becomes U+FFFD; control codes are dropped like control bytes.
void Parser::unicodeChar(int param) {
    const int code = param < 0 ? param + 0x10000 : param;
    const bool inRange = param >= -0x8000 && param <= 0xFFFF;
    // The two halves are appended directly rather than through appendChar, whose settleSurrogate
    // call would break the pair. The footnote check runs once for the whole pair.
    if (m_highSurrogate && inRange && QChar::isLowSurrogate(char32_t(code))) {
        const char16_t high = std::exchange(m_highSurrogate, 0);
        if (state().destination == Destination::Text && !state().chr.hidden &&
            (!state().footnote || footnoteText(false))) {
            decodeBytes();
            m_pendingText.append(QChar(high));
            m_pendingText.append(QChar(char16_t(code)));
        }
        return;
    }
    // Anything other than a completing low half turns a waiting high half into U+FFFD first.
    settleSurrogate();
    if (inRange && QChar::isHighSurrogate(char32_t(code))) {
        m_highSurrogate = char16_t(code);
        return;
    }
    if (inRange && code < 0x20) {
        if (code == '\t')
            appendChar('\t');
        return;
    }
    const bool valid = inRange && !QChar::isLowSurrogate(char32_t(code)) && code != 0xFFFE &&
                       code != 0xFFFF && code != QChar::ObjectReplacementCharacter &&
                       !(code >= 0xFDD0 && code <= 0xFDEF);
    appendChar(valid ? char16_t(code) : char16_t(QChar::ReplacementCharacter));
}

// A first half whose second half did not follow.
void Parser::settleSurrogate() {
    // The field is cleared before appendChar, which calls settleSurrogate again, so that inner
    // call does nothing.
    if (m_highSurrogate) {
        m_highSurrogate = 0;
        appendChar(QChar::ReplacementCharacter);
    }
}

// Called for each character of a footnote; false when it is dropped (blanks before its text).
bool Parser::footnoteText(bool blank) {
    if (m_footnote == Footnote::None)
        return true; // not reached: the footnote's own group is still open
    // The first character that is not blank opens the bracket. Earlier bytes are decoded first so
    // that the bracket lands after them.
    if (m_footnote == Footnote::Waiting) {
        if (blank)
            return false;
        m_footnote = Footnote::Open;
        decodeBytes();
        m_pendingText.append(QLatin1Char('['));
    } else if (m_footnoteBlank && !blank) {
        decodeBytes();
        m_pendingText.append(QLatin1Char(' '));
    }
    m_footnoteBlank = false;
    return true;
}

int Parser::currentCodePage() const {
    // The group's font is used, or the \deff font when the group has none. A font missing from the
    // table, or one with code page 0, falls back to the document's code page, which starts at
    // 1252.
    const int id = state().chr.font >= 0 ? state().chr.font : m_defaultFont;
    const auto it = m_fonts.constFind(id);
    if (it != m_fonts.constEnd() && it->codePage > 0)
        return it->codePage;
    return m_documentCodePage;
}

QString Parser::decode(const QByteArray& bytes) const {
    const int id = state().chr.font >= 0 ? state().chr.font : m_defaultFont;
    const auto it = m_fonts.constFind(id);
    // For a symbol font the bytes are decoded as cp1252, then each mapped byte replaces the
    // character at the same index.
    if (it != m_fonts.constEnd() && it->symbolMap) {
        QString out = decodeCp1252(bytes);
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            if (const char16_t s = symbolChar(it->symbolMap, static_cast<unsigned char>(bytes[i])))
                out[i] = QChar(s);
        }
        return out;
    }
    const int codePage = currentCodePage();
    // 1252 uses the local decoder. A code page whose codec Qt does not know also falls back to
    // cp1252.
    if (codePage == 1252 || codePage <= 0)
        return decodeCp1252(bytes);
    QStringDecoder decoder(codecName(codePage).constData(), QStringConverter::Flag::Stateless);
    if (!decoder.isValid())
        return decodeCp1252(bytes);
    return decoder(bytes);
}

void Parser::decodeBytes() {
    if (m_pendingBytes.isEmpty())
        return;
    m_pendingText.append(decode(m_pendingBytes));
    m_pendingBytes.clear();
}

void Parser::flush() {
    // Order matters: a lone surrogate is settled, bytes are decoded, then beforeContent opens or
    // leaves a table and takes any pending page break before the text lands.
    settleSurrogate();
    decodeBytes();
    if (m_pendingText.isEmpty())
        return;
    beforeContent();
    // Only the paragraph marks make paragraphs: a separator in the text would make one unseen.
    m_pendingText.replace(QChar::ParagraphSeparator, QChar::LineSeparator);
    m_cursor.insertText(m_pendingText, charFormat());
    m_pendingText.clear();
    // Text after a paragraph mark means the last block is no longer an empty trailing one, so
    // finishDocument keeps it.
    m_lastWasPar = false;
}

QTextCharFormat Parser::charFormat() const {
    const CharState& c = state().chr;
    QTextCharFormat f;
    const int id = c.font >= 0 ? c.font : m_defaultFont;
    // A font that is missing or maps symbols gives way to the default font's family, since decode
    // has already turned symbol bytes into Unicode. If that font is also missing or symbolic, no
    // family is set.
    auto it = m_fonts.constFind(id);
    if (it == m_fonts.constEnd() || it->symbolMap)
        it = m_fonts.constFind(m_defaultFont);
    if (it != m_fonts.constEnd() && !it->name.isEmpty() && !it->symbolMap) {
        f.setFontFamilies(QStringList{it->name});
        if (it->hint != QFont::AnyStyle)
            f.setFontStyleHint(it->hint);
    }
    // Sizes are in half points: the default of 24 gives 12 pt.
    f.setFontPointSize(c.halfPoints / 2.0);
    f.setFontWeight(c.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(c.italic);
    f.setFontStrikeOut(c.strike);
    f.setUnderlineStyle(QTextCharFormat::UnderlineStyle(c.underline));
    // Index 0, an index past the table or an invalid entry leaves the colour unset, which is
    // automatic.
    if (c.color > 0 && c.color < m_colors.size() && m_colors[c.color].isValid())
        f.setForeground(m_colors[c.color]);
    if (c.background > 0 && c.background < m_colors.size() && m_colors[c.background].isValid())
        f.setBackground(m_colors[c.background]);
    if (c.vertical)
        f.setVerticalAlignment(QTextCharFormat::VerticalAlignment(c.vertical));
    return f;
}

QTextBlockFormat Parser::blockFormat() const {
    const ParaState& p = state().para;
    QTextBlockFormat f;
    f.setAlignment(p.alignment);
    // Only nonzero values are set, so a zero leaves Qt's default in place.
    if (p.leftIndent)
        f.setLeftMargin(twipsToFormat(p.leftIndent));
    if (p.rightIndent)
        f.setRightMargin(twipsToFormat(p.rightIndent));
    if (p.firstIndent)
        f.setTextIndent(twipsToFormat(p.firstIndent));
    if (p.spaceBefore)
        f.setTopMargin(twipsToFormat(p.spaceBefore));
    if (p.spaceAfter)
        f.setBottomMargin(twipsToFormat(p.spaceAfter));
    // With \slmult, \sl360 gives 360 × 100 / 240 = 150% spacing. A positive \sl without it is a
    // minimum height, and a negative one is an exact height of its absolute value.
    if (p.lineSpacing > 0 && p.lineMultiple)
        f.setLineHeight(p.lineSpacing * 100.0 / 240.0, QTextBlockFormat::ProportionalHeight);
    else if (p.lineSpacing > 0)
        f.setLineHeight(twipsToFormat(p.lineSpacing), QTextBlockFormat::MinimumHeight);
    else if (p.lineSpacing < 0)
        f.setLineHeight(twipsToFormat(-p.lineSpacing), QTextBlockFormat::FixedHeight);
    if (!p.tabs.isEmpty()) {
        QList<QTextOption::Tab> tabs;
        for (const auto& t : p.tabs)
            tabs.append(QTextOption::Tab(twipsToFormat(t.position), t.type));
        f.setTabPositions(tabs);
    }
    if (m_blockBreakBefore || p.breakBefore)
        f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    return f;
}

// Called before anything lands in the document: opens or leaves a table, starts a pending page.
void Parser::beforeContent() {
    // A pending section break is taken once here and then cleared.
    syncTable();
    if (m_sectionBreak) {
        m_sectionBreak = false;
        pageBreak();
    }
}

void Parser::endParagraph() {
    flush();
    beforeContent();
    // RTF paragraph properties belong to the paragraph that the mark closes, so they go on the
    // current block. The new block starts with an empty format until its own mark or
    // finishDocument sets one.
    m_cursor.setBlockFormat(blockFormat());
    // A block length of 1 holds only the block separator, so the block is empty.
    if (m_cursor.block().length() <= 1)
        m_cursor.setBlockCharFormat(charFormat()); // an empty line is as tall as its mark's font
    m_cursor.insertBlock(QTextBlockFormat(), charFormat());
    // The page break before applies only to the block just closed.
    m_blockBreakBefore = false;
    m_lastWasPar = true;
}

void Parser::pageBreak() {
    if (m_table)
        return; // no page breaks inside a table cell
    // A non-empty block is closed first so that the break starts a new block; an empty block takes
    // the break itself.
    if (m_cursor.block().length() > 1) {
        m_cursor.setBlockFormat(blockFormat());
        m_cursor.insertBlock(QTextBlockFormat(), charFormat());
    }
    m_blockBreakBefore = true;
    m_lastWasPar = false;
}

void Parser::finishDocument() {
    flush();
    // A table is closed here only if its last row was ended.
    if (m_table && m_rowEnded)
        endTable();
    // The paragraph mark that ends the last paragraph opens no new one.
    if (m_lastWasPar && m_cursor.atBlockEnd() && m_cursor.block().length() <= 1 && !m_blockBreakBefore &&
        m_cursor.block().previous().isValid()) {
        m_cursor.deletePreviousChar();
    } else if (!m_table) {
        m_cursor.setBlockFormat(blockFormat());
    }
}

} // namespace rtf

bool looksLikeRtf(const QByteArray& data) {
    QByteArrayView view(data);
    // A UTF-8 byte-order mark and leading blanks are skipped; the "{\rtf" test is case-sensitive.
    if (view.startsWith("\xEF\xBB\xBF"))
        view = view.sliced(3);
    while (!view.isEmpty() &&
           (view.front() == ' ' || view.front() == '\r' || view.front() == '\n' || view.front() == '\t'))
        view = view.sliced(1);
    return view.startsWith("{\\rtf");
}

namespace {

QString subject(const QString& path) {
    // The subject of the refusal sentences: a generic one with no path, or the file with its path.
    return path.isEmpty() ? QStringLiteral("Il testo") : QStringLiteral("Il file ") + path;
}

// Paragraph marks of an RTF text (counted wherever they stand) or lines of a plain one: each is a
// paragraph of the document, what costs most to lay out.
qint64 paragraphMarks(const QByteArray& text, bool rtf) {
    qint64 marks = 0;
    const qsizetype size = text.size();
    const char* data = text.constData();
    for (qsizetype i = 0; i < size; ++i) {
        const char c = data[i];
        if (!rtf) {
            // In plain text a lone \r counts, but \r followed by \n does not, so CRLF counts once:
            // "a\r\nb\rc" gives 2.
            marks += c == '\n' || (c == '\r' && (i + 1 == size || data[i + 1] != '\n'));
            continue;
        }
        if (c != '\\' || i + 1 == size)
            continue;
        // i moves to the byte after the backslash, so an escaped backslash is used up as a pair
        // and its second half does not start a word.
        const char next = data[++i];
        if (next == '\r' || next == '\n') {
            ++marks;
            continue;
        }
        qsizetype end = i;
        while (end < size && rtf::isLetter(data[end]))
            ++end;
        const QByteArrayView word(data + i, end - i);
        marks += word == "par" || word == "page" || word == "sect" || word == "cell" || word == "row";
        // The loop resumes after the word's last letter: for "\par" at 0, i is 1, end is 4, and i
        // becomes 3. max keeps i in place when no letter follows.
        i = std::max(i, end - 1);
    }
    return marks;
}

QString number(qint64 value) {
    // Italian digit grouping, for example 12345 becomes "12.345".
    return QLocale(QLocale::Italian).toString(value);
}

// Why the data cannot be read, empty when it can.
QString refusal(const QByteArray& rtf) {
    if (!looksLikeRtf(rtf))
        return QStringLiteral("Il file non è in formato RTF");
    return textLimitRefusal(rtf, true);
}

} // namespace

QString textLimitRefusal(qint64 size, const QString& path) {
    // The size is shown in MB with one decimal and an Italian comma; the limit is shown in whole
    // MB by integer division.
    if (size <= kMaxTextBytes)
        return QString();
    const QString megabytes = QLocale(QLocale::Italian).toString(size / (1024.0 * 1024.0), 'f', 1);
    return subject(path) + QStringLiteral(" è troppo grande (%1 MB): si possono aprire testi fino a %2 MB.")
                               .arg(megabytes, number(kMaxTextBytes / (1024 * 1024)));
}

QString textLimitRefusal(const QByteArray& text, bool rtf, const QString& path) {
    // The size test comes first, and paragraph marks are counted only for data under the size
    // limit.
    if (QString why = textLimitRefusal(text.size(), path); !why.isEmpty())
        return why;
    const qint64 marks = paragraphMarks(text, rtf);
    if (marks <= kMaxTextParagraphs)
        return QString();
    return subject(path) +
           QStringLiteral(" ha troppi paragrafi (%1): si possono aprire testi fino a %2 paragrafi.")
               .arg(number(marks), number(kMaxTextParagraphs));
}

bool readRtf(const QByteArray& rtf, QTextCursor& cursor, QString* error) {
    // On refusal nothing is changed, and error may be null.
    if (const QString why = refusal(rtf); !why.isEmpty()) {
        if (error)
            *error = why;
        return false;
    }
    // Inserting at the cursor, replacing any selection, inside one edit block makes the whole
    // insertion a single undo step. \deftab is not applied on this path.
    cursor.beginEditBlock();
    if (cursor.hasSelection())
        cursor.removeSelectedText();
    rtf::Parser parser(rtf, cursor);
    parser.run();
    cursor.endEditBlock();
    return true;
}

bool readRtf(const QByteArray& rtf, QTextDocument& document, QString* error) {
    if (const QString why = refusal(rtf); !why.isEmpty()) {
        if (error)
            *error = why;
        return false;
    }
    // The document is cleared and refilled with undo recording off; the caller's undo setting is
    // restored afterwards, and the result is marked unmodified.
    const bool undo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false); // a load is no edit, and recording it costs
    document.clear();
    QTextCursor cursor(&document);
    rtf::Parser parser(rtf, cursor);
    parser.run();
    // The default tab stop comes from \deftab only when the file gives one.
    if (parser.defaultTabWidth() > 0) {
        QTextOption option = document.defaultTextOption();
        option.setTabStopDistance(twipsToFormat(parser.defaultTabWidth()));
        document.setDefaultTextOption(option);
    }
    document.setUndoRedoEnabled(undo);
    document.setModified(false);
    return true;
}

} // namespace platform
