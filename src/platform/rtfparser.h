#pragma once

// The state machine behind readRtf (rtfreader.h); not for use elsewhere.

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QTextCursor>
#include <QTextOption>
#include <vector>

class QTextTable;

namespace platform::rtf {

enum class Destination {
    Text, // document text
    Skip, // read and dropped
    FontTable,
    ColorTable,
    Picture,
};

struct CharState {
    int font = -1; // -1: the document's default font (\deff)
    int halfPoints = 24;
    bool bold = false;
    bool italic = false;
    bool strike = false;
    bool hidden = false;
    int underline = 0; // QTextCharFormat::UnderlineStyle
    int color = 0;     // colour table index, 0 = automatic
    int background = 0;
    int vertical = 0; // QTextCharFormat::VerticalAlignment
};

struct ParaState {
    Qt::Alignment alignment = Qt::AlignLeft;
    int leftIndent = 0; // twips
    int rightIndent = 0;
    int firstIndent = 0;
    int spaceBefore = 0;
    int spaceAfter = 0;
    int lineSpacing = 0; // \sl
    bool lineMultiple = false;
    bool inTable = false;
    bool breakBefore = false; // \pagebb
    QList<QTextOption::Tab> tabs;
    QTextOption::TabType nextTabType = QTextOption::LeftTab;
};

struct GroupState {
    CharState chr;
    ParaState para;
    Destination destination = Destination::Text;
    bool ownsDestination = false; // this group opened the destination (finishes it when it closes)
    bool footnote = false;        // inside a footnote: its text goes in brackets at its place
    int unicodeSkip = 1;          // \ucN
};

struct FontEntry {
    QString name;
    QFont::StyleHint hint = QFont::AnyStyle;
    int codePage = 0;  // 0: the document's
    int symbolMap = 0; // 1 Symbol, 2 Wingdings
};

struct Picture {
    QByteArray hex;
    QByteArray binary;
    bool displayable = true; // PNG, JPEG or unknown (tried); metafiles and raw bitmaps are not
    int widthGoal = 0;       // twips
    int heightGoal = 0;
    int scaleX = 100;
    int scaleY = 100;
};

// A letter of a control word.
bool isLetter(char c);

// The code page of an \fcharset value (0 when it is the document's) and the codec name of a code page.
int codePageOfCharset(int charset);
QByteArray codecName(int codePage);

class Parser {
public:
    Parser(const QByteArray& data, QTextCursor& cursor);
    void run();
    int defaultTabWidth() const { return m_defaultTab; } // twips, 0 when the file gives none

private:
    // reading
    void controlWord();
    void controlSymbol(char symbol);
    void handleWord(const QByteArray& word, bool hasParam, int param);
    bool destinationWord(const QByteArray& word);
    void pushGroup();
    void popGroup();
    void textByte(char byte);
    void appendChar(char16_t ch);
    void unicodeChar(int param);
    void settleSurrogate();
    bool footnoteText(bool blank);
    void binary(int length);

    // text and paragraphs
    void flush();
    void decodeBytes();
    QString decode(const QByteArray& bytes) const;
    int currentCodePage() const;
    QTextCharFormat charFormat() const;
    QTextBlockFormat blockFormat() const;
    void beforeContent();
    void endParagraph();
    void pageBreak();
    void finishDocument();

    // tables (rtftables.cpp)
    void syncTable();
    void startTable();
    void endTable();
    void endCell();
    void endRow();

    // font and colour tables, pictures (rtftables.cpp)
    void fontTableText(char byte);
    void commitFont();
    void colorTableText(char byte);
    void finishPicture();

    GroupState& state() { return m_stack.back(); }
    const GroupState& state() const { return m_stack.back(); }

    const QByteArray& m_data;
    qsizetype m_pos = 0;
    QTextCursor& m_cursor;
    std::vector<GroupState> m_stack;
    int m_overflowDepth = 0; // groups past the nesting limit share the state below them

    QByteArray m_pendingBytes;
    QString m_pendingText;
    int m_skipChars = 0;          // fallback characters still to drop after \uN
    char16_t m_highSurrogate = 0; // the first half of a pair given as two \uN, waiting for the second

    // A footnote's text is kept in the body, in brackets: the bracket opens with its first character,
    // breaks inside it become one blank.
    enum class Footnote { None, Waiting, Open };
    Footnote m_footnote = Footnote::None;
    bool m_footnoteBlank = false;
    int m_footnotes = 0;

    int m_documentCodePage = 1252;
    int m_defaultFont = -1;
    int m_defaultTab = 0;
    QHash<int, FontEntry> m_fonts;
    int m_fontId = -1;
    FontEntry m_font;
    QString m_fontName;
    QList<QColor> m_colors;
    int m_red = 0, m_green = 0, m_blue = 0;
    bool m_colorGiven = false;
    Picture m_picture;
    int m_imageCount = 0;

    bool m_blockBreakBefore = false; // the current block begins a page
    bool m_sectionBreak = false;     // \sect seen; a page break unless \sbknone follows
    bool m_lastWasPar = false;       // the last thing read ended a paragraph

    QPointer<QTextTable> m_table;
    int m_row = 0;
    int m_column = 0;
    bool m_rowEnded = false;
    QList<int> m_cellEdges; // \cellx of the row being defined, twips
    int m_rowGap = -1;      // \trgaph, -1 when not given
    bool m_rowBorders = false;
};

} // namespace platform::rtf
