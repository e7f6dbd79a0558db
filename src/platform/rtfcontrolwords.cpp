/*
 * Turns each RTF control word into a change to the parser's state. handleWord first lets
 * destinationWord open a new destination for the current group, then routes the word by the
 * group's destination. A skipped destination drops everything; the colour table gathers
 * components, the font table gathers font entries and the picture gathers its kind and size goals.
 * In text, the word adds a character or a break, or changes the character, paragraph, table-row or
 * document settings. Words that change the character format call flush before the change, so text
 * already gathered is flushed under the format that was in force. codePageOfCharset and codecName
 * turn font charsets and code pages into codec names.
 */
#include "platform/rtfparser.h"

#include <QSet>

// The control words and destinations the reader acts on; everything else is ignored.

namespace platform::rtf {

namespace {

constexpr int kMaxTwips = 31680; // 22 inches: the largest length Word accepts
// At most this many tab stops are kept per paragraph; later \tx or \tb words are dropped.
constexpr int kMaxTabs = 64;

// For lengths that may be negative, such as indents, and kept within ±22 inches.
int clampTwips(int v) {
    return std::clamp(v, -kMaxTwips, kMaxTwips);
}

// Destinations whose contents are no document text.
const QSet<QByteArray>& skippedDestinations() {
    // Built once on first use. destinationWord switches a group opening any of these words to
    // Skip, and handleWord then drops every word inside that group.
    static const QSet<QByteArray> names = {
        "stylesheet",
        "info",
        "header",
        "headerl",
        "headerr",
        "headerf",
        "footer",
        "footerl",
        "footerr",
        "footerf",
        "annotation",
        "atnid",
        "atnauthor",
        "atntime",
        "atnref",
        "atnicn",
        "atrfstart",
        "atrfend",
        "fldinst",
        "nonshppict",
        "shpinst",
        "xe",
        "tc",
        "tcn",
        "txe",
        "rxe",
        "pn",
        "listtable",
        "listoverridetable",
        "revtbl",
        "rsidtbl",
        "filetbl",
        "generator",
        "userprops",
        "template",
        "docvar",
        "objdata",
        "objclass",
        "objname",
        "objtime",
        "objalias",
        "objsect",
        "objitem",
        "objtopic",
        "ftnsep",
        "ftnsepc",
        "ftncn",
        "aftnsep",
        "aftnsepc",
        "aftncn",
        "background",
        "do",
        "bkmkstart",
        "bkmkend",
        "datafield",
        "fldtype",
        "mmathPr",
        "themedata",
        "colorschememapping",
        "latentstyles",
        "datastore",
        "xmlnstbl",
        "pgdsctbl",
        "picprop",
        "blipuid",
        "pnseclvl",
        "listpicture",
        "wgrffmtfilter",
        "fchars",
        "lchars",
        "keywords",
        "comment",
        "title",
        "subject",
        "author",
        "operator",
        "doccomm",
        "hlinkbase",
        "company",
        "manager",
        "category",
        "creatim",
        "revtim",
        "printim",
        "buptim",
        "private",
        "falt",
        "panose",
        "fname",
        "fontemb",
        "fontfile",
        "passwordhash",
        "protusertbl",
        "nonesttables",
        "nesttableprops",
        "upr",
        "mmath",
        "oleclsid",
        "pxe",
        "ffdeftext",
        "ffformat",
        "ffhelptext",
        "ffstattext",
        "ffentrymcr",
        "ffexitmcr",
        "ffname",
        "formfield",
        "sp",
        "sn",
        "sv",
        "shptxt",
        "htmltag",
        "mhtmltag",
        "expandedcolortbl",
    };
    return names;
}

} // namespace

// Gives 0 for any charset not listed.
int codePageOfCharset(int charset) {
    switch (charset) {
    case 77:
        return 10000;
    case 128:
        return 932;
    case 129:
        return 949;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    case 255:
        return 437;
    default:
        return 0;
    }
}

// The listed DOS code pages take an IBM name, and any other number takes the Windows form: 850 →
// "IBM850", 1252 → "windows-1252".
QByteArray codecName(int codePage) {
    switch (codePage) {
    case 932:
        return "Shift_JIS";
    case 936:
        return "GBK";
    case 949:
        return "EUC-KR";
    case 950:
        return "Big5";
    case 10000:
        return "macintosh";
    case 65001:
        return "UTF-8";
    case 437:
    case 850:
    case 852:
    case 866:
        return "IBM" + QByteArray::number(codePage);
    default:
        return "windows-" + QByteArray::number(codePage);
    }
}

void Parser::handleWord(const QByteArray& w, bool hasParam, int param) {
    // A word that opened a destination has done all it needs to do.
    if (destinationWord(w))
        return;
    const Destination dest = state().destination;
    if (dest == Destination::Skip)
        return;
    if (dest == Destination::ColorTable) {
        // Components are clamped to 0–255, and m_colorGiven records that at least one was set for
        // the current entry.
        const int v = std::clamp(param, 0, 255);
        if (w == "red")
            m_red = v, m_colorGiven = true;
        else if (w == "green")
            m_green = v, m_colorGiven = true;
        else if (w == "blue")
            m_blue = v, m_colorGiven = true;
        return;
    }
    if (dest == Destination::FontTable) {
        // \f starts a new font entry: the previous entry is committed only when it has a name,
        // then a fresh entry takes the new id.
        if (w == "f") {
            if (!m_fontName.isEmpty())
                commitFont();
            m_fontId = param;
            m_font = FontEntry();
        } else if (w == "froman") {
            m_font.hint = QFont::Serif;
        } else if (w == "fswiss") {
            m_font.hint = QFont::SansSerif;
        } else if (w == "fmodern") {
            m_font.hint = QFont::TypeWriter;
        } else if (w == "fscript") {
            m_font.hint = QFont::Cursive;
        } else if (w == "fdecor") {
            m_font.hint = QFont::Decorative;
        } else if (w == "fcharset") {
            // Charset 2 is given code page 0, the same result as an unlisted charset.
            m_font.codePage = param == 2 ? 0 : codePageOfCharset(param);
        } else if (w == "cpg" && param > 0) {
            // A positive \cpg overrides the charset; whichever of the two comes later wins.
            m_font.codePage = param;
        }
        return;
    }
    if (dest == Destination::Picture) {
        // The displayable flag follows the last picture-kind word in the group.
        if (w == "pngblip" || w == "jpegblip") {
            m_picture.displayable = true;
        } else if (w == "wmetafile" || w == "emfblip" || w == "macpict" || w == "pmmetafile" ||
                   w == "dibitmap" || w == "wbitmap") {
            m_picture.displayable = false;
        } else if (w == "picwgoal") {
            // Goals are kept between 0 and 22 inches, and scales between 1 and 1000.
            m_picture.widthGoal = std::clamp(param, 0, kMaxTwips);
        } else if (w == "pichgoal") {
            m_picture.heightGoal = std::clamp(param, 0, kMaxTwips);
        } else if (w == "picscalex") {
            m_picture.scaleX = std::clamp(param, 1, 1000);
        } else if (w == "picscaley") {
            m_picture.scaleY = std::clamp(param, 1, 1000);
        }
        return;
    }

    CharState& c = state().chr;
    ParaState& p = state().para;
    // A word with no parameter, or with a non-zero one, turns a property on: \b and \b1 set bold,
    // \b0 clears it.
    const bool on = !hasParam || param != 0;
    auto charChange = [&] { flush(); };

    if (state().footnote) {
        // The footnote's text stays in the body's paragraph: its breaks become a blank, its paragraph
        // and table marks (which would end the body's table) are ignored, its own mark is the number
        // already given in the body.
        static const QSet<QByteArray> breaks = {"par",  "sect", "page",     "line",
                                                "cell", "row",  "nestcell", "nestrow"};
        // A break sets m_footnoteBlank only once m_footnote is Open; before that it is dropped.
        // \chftn is ignored here. In the body it writes m_footnotes + 1, the number of the
        // footnote still to come: "3" after two footnotes.
        static const QSet<QByteArray> ignored = {"pard", "intbl", "trowd", "cellx", "chftn", "itap"};
        if (breaks.contains(w)) {
            if (m_footnote == Footnote::Open)
                m_footnoteBlank = true;
            return;
        }
        if (ignored.contains(w))
            return;
    }

    // Characters and breaks.
    if (w == "par") {
        endParagraph();
    } else if (w == "tab") {
        appendChar('\t');
    } else if (w == "line") {
        appendChar(QChar::LineSeparator);
    } else if (w == "page") {
        flush();
        // The text before the break is flushed first, so it lands before the page break.
        pageBreak();
    } else if (w == "sect") {
        endParagraph();
        // The section break recorded here is cancelled by a later \sbknone.
        m_sectionBreak = true;
    } else if (w == "sbknone") {
        m_sectionBreak = false;
    } else if (w == "cell") {
        endCell();
    } else if (w == "nestcell") {
        // Nested tables are flattened into the outer cell: their cells become tabs and their rows
        // become line separators.
        appendChar('\t');
    } else if (w == "row") {
        endRow();
    } else if (w == "nestrow") {
        appendChar(QChar::LineSeparator);
    } else if (w == "emdash") {
        appendChar(0x2014);
    } else if (w == "endash") {
        appendChar(0x2013);
    } else if (w == "emspace") {
        appendChar(0x2003);
    } else if (w == "enspace") {
        appendChar(0x2002);
    } else if (w == "qmspace") {
        appendChar(0x2005);
    } else if (w == "bullet") {
        appendChar(0x2022);
    } else if (w == "lquote") {
        appendChar(0x2018);
    } else if (w == "rquote") {
        appendChar(0x2019);
    } else if (w == "ldblquote") {
        appendChar(0x201C);
    } else if (w == "rdblquote") {
        appendChar(0x201D);
    } else if (w == "zwj") {
        appendChar(0x200D);
    } else if (w == "zwnj") {
        appendChar(0x200C);
    } else if (w == "chftn") {
        // The automatic number of the footnote that follows.
        for (const QChar digit : QString::number(m_footnotes + 1))
            appendChar(digit.unicode());
    }
    // Character formats.
    else if (w == "plain") {
        charChange();
        // \plain restores every character property to its default.
        c = CharState();
    } else if (w == "f") {
        charChange();
        c.font = param;
    } else if (w == "fs") {
        charChange();
        // With no parameter the size falls back to 24 half-points, and a given size is clamped to
        // 2–3276 half-points (1–1638 points).
        c.halfPoints = hasParam ? std::clamp(param, 2, 3276) : 24;
    } else if (w == "b") {
        charChange();
        c.bold = on;
    } else if (w == "i") {
        charChange();
        c.italic = on;
    } else if (w == "strike" || w == "striked") {
        charChange();
        c.strike = on;
    } else if (w == "v") {
        charChange();
        c.hidden = on;
    } else if (w == "ul" || w == "ulw" || w == "uldb" || w == "ulth" || w == "ulthdash") {
        charChange();
        c.underline = on ? QTextCharFormat::SingleUnderline : QTextCharFormat::NoUnderline;
    } else if (w == "uld" || w == "ulthd") {
        charChange();
        c.underline = on ? QTextCharFormat::DotLine : QTextCharFormat::NoUnderline;
    } else if (w == "uldash" || w == "ulldash") {
        charChange();
        c.underline = on ? QTextCharFormat::DashUnderline : QTextCharFormat::NoUnderline;
    } else if (w == "uldashd") {
        charChange();
        c.underline = on ? QTextCharFormat::DashDotLine : QTextCharFormat::NoUnderline;
    } else if (w == "uldashdd") {
        charChange();
        c.underline = on ? QTextCharFormat::DashDotDotLine : QTextCharFormat::NoUnderline;
    } else if (w == "ulwave" || w == "ulhwave" || w == "ululdbwave") {
        charChange();
        c.underline = on ? QTextCharFormat::WaveUnderline : QTextCharFormat::NoUnderline;
    } else if (w == "ulnone") {
        charChange();
        c.underline = QTextCharFormat::NoUnderline;
    } else if (w == "cf") {
        charChange();
        // Negative colour indexes become 0.
        c.color = std::max(param, 0);
    } else if (w == "highlight" || w == "cb" || w == "chcbpat") {
        charChange();
        c.background = std::max(param, 0);
    } else if (w == "super") {
        charChange();
        c.vertical = QTextCharFormat::AlignSuperScript;
    } else if (w == "sub") {
        charChange();
        c.vertical = QTextCharFormat::AlignSubScript;
    } else if (w == "nosupersub") {
        charChange();
        // 0 is QTextCharFormat::AlignNormal, neither superscript nor subscript.
        c.vertical = 0;
    }
    // Paragraph formats.
    else if (w == "pard") {
        // Unlike the other paragraph words, \pard flushes before resetting the paragraph state.
        flush();
        p = ParaState();
    } else if (w == "ql") {
        p.alignment = Qt::AlignLeft;
    } else if (w == "qc") {
        p.alignment = Qt::AlignHCenter;
    } else if (w == "qr") {
        p.alignment = Qt::AlignRight;
    } else if (w == "qj" || w == "qd") {
        p.alignment = Qt::AlignJustify;
    } else if (w == "li" || w == "lin") {
        // Indents keep their sign and are clamped to ±22 inches.
        p.leftIndent = clampTwips(param);
    } else if (w == "ri" || w == "rin") {
        p.rightIndent = clampTwips(param);
    } else if (w == "fi") {
        p.firstIndent = clampTwips(param);
    } else if (w == "sb") {
        // Spacing before and after is never negative.
        p.spaceBefore = std::clamp(param, 0, kMaxTwips);
    } else if (w == "sa") {
        p.spaceAfter = std::clamp(param, 0, kMaxTwips);
    } else if (w == "sl") {
        p.lineSpacing = clampTwips(param);
    } else if (w == "slmult") {
        p.lineMultiple = on;
    } else if (w == "pagebb") {
        p.breakBefore = on;
    } else if (w == "intbl") {
        p.inTable = true;
    } else if (w == "tqr") {
        // A tab type applies only to the next \tx. Each stop resets the type to left, so
        // \tqr\tx5000\tx6000 gives a right tab at 5000 and a left tab at 6000.
        p.nextTabType = QTextOption::RightTab;
    } else if (w == "tqc") {
        p.nextTabType = QTextOption::CenterTab;
    } else if (w == "tqdec") {
        p.nextTabType = QTextOption::DelimiterTab;
    } else if (w == "tx" || w == "tb") {
        if (p.tabs.size() < kMaxTabs)
            p.tabs.append(QTextOption::Tab(std::clamp(param, 0, kMaxTwips), p.nextTabType));
        p.nextTabType = QTextOption::LeftTab;
    }
    // Table rows.
    else if (w == "trowd") {
        // \trowd starts a new row definition: no cell edges, a gap of −1 (none given) and no
        // borders.
        m_cellEdges.clear();
        m_rowGap = -1;
        m_rowBorders = false;
    } else if (w == "cellx") {
        // At most 64 cell edges are kept per row.
        if (m_cellEdges.size() < 64)
            m_cellEdges.append(clampTwips(param));
    } else if (w == "trgaph") {
        m_rowGap = std::clamp(param, 0, 1440);
    } else if (w.startsWith("clbrdr") || w.startsWith("trbrdr")) {
        // Any cell or row border word marks the whole row as bordered.
        m_rowBorders = true;
    }
    // Document.
    else if (w == "ansicpg") {
        // Only a positive code page replaces the document's code page.
        if (param > 0)
            m_documentCodePage = param;
    } else if (w == "mac") {
        m_documentCodePage = 10000;
    } else if (w == "pc") {
        m_documentCodePage = 437;
    } else if (w == "pca") {
        m_documentCodePage = 850;
    } else if (w == "deff") {
        m_defaultFont = param;
    } else if (w == "deftab") {
        m_defaultTab = std::clamp(param, 0, kMaxTwips);
    } else if (w == "uc") {
        // The count is kept in the group's state and clamped to 0–16.
        state().unicodeSkip = std::clamp(param, 0, 16);
    }
}

// Words that open a destination; true when the word was one.
bool Parser::destinationWord(const QByteArray& w) {
    GroupState& s = state();
    if (w == "ud") {
        flush();
        s.destination = Destination::Text; // the Unicode twin of an \upr group
        return true;
    }
    // Inside a skipped group, destination words are swallowed without any state change, so a font
    // table or footnote nested there stays skipped. Other words return false and are dropped by
    // handleWord.
    if (s.destination == Destination::Skip)
        return skippedDestinations().contains(w) || w == "fonttbl" || w == "colortbl" || w == "pict" ||
               w == "footnote";
    if (w == "footnote") {
        flush();
        // At the outer level, or while m_overflowDepth is positive, there is no group whose end
        // would close the footnote, so the word is ignored.
        if (m_stack.size() <= 1 || m_overflowDepth > 0)
            return true; // not in a group of its own: nothing would end it
        if (s.destination != Destination::Text || s.footnote) {
            s.destination = Destination::Skip; // a footnote of a footnote, or outside the text
            return true;
        }
        // The group becomes a footnote that ends with the group. The footnote waits for its text,
        // and the count gives the number that \chftn showed.
        s.footnote = true;
        s.ownsDestination = true;
        m_footnote = Footnote::Waiting;
        m_footnoteBlank = false;
        ++m_footnotes;
        return true;
    }
    if (w == "fonttbl") {
        flush();
        s.destination = Destination::FontTable;
        s.ownsDestination = true;
        // The font table starts with no font id and an empty entry and name.
        m_fontId = -1;
        m_font = FontEntry();
        m_fontName.clear();
        return true;
    }
    if (w == "colortbl") {
        flush();
        s.destination = Destination::ColorTable;
        s.ownsDestination = true;
        // A new colour table replaces any earlier one, starting with no components given.
        m_colors.clear();
        m_red = m_green = m_blue = 0;
        m_colorGiven = false;
        return true;
    }
    if (w == "pict") {
        flush();
        s.destination = Destination::Picture;
        s.ownsDestination = true;
        // Each picture starts from default settings.
        m_picture = Picture();
        return true;
    }
    if (skippedDestinations().contains(w)) {
        // Text gathered before the skipped group is flushed before its contents are dropped.
        flush();
        s.destination = Destination::Skip;
        return true;
    }
    // Any other word is an ordinary word, handled by handleWord.
    return false;
}

} // namespace platform::rtf
