#include "platform/cp1252.h"
#include "platform/richtextunits.h"
#include "platform/rtfparser.h"

#include <QAtomicInt>
#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextTable>
#include <QUrl>

// The font and colour tables, pictures and table rows of the RTF reader.

namespace platform::rtf {

namespace {

constexpr int kMaxTwips = 31680;
constexpr int kMaxColumns = 64;
constexpr int kMaxTableEntries = 4096;
// Qt rebuilds a table's grid on every new row; longer tables go on in a table of their own.
constexpr int kMaxRows = 500;

QAtomicInt imageSerial;

} // namespace

void Parser::fontTableText(char byte) {
    if (byte == ';') {
        commitFont();
        return;
    }
    if (static_cast<unsigned char>(byte) >= 0x20 && m_fontName.size() < 256)
        m_fontName.append(decodeCp1252(QByteArray(1, byte)));
}

void Parser::commitFont() {
    const QString name = m_fontName.trimmed();
    m_fontName.clear();
    if (m_fontId < 0 || name.isEmpty() || m_fonts.size() >= kMaxTableEntries)
        return;
    FontEntry entry = m_font;
    entry.name = name;
    if (name.startsWith(QLatin1String("Symbol"), Qt::CaseInsensitive))
        entry.symbolMap = 1;
    else if (name.startsWith(QLatin1String("Wingdings"), Qt::CaseInsensitive))
        entry.symbolMap = 2;
    m_fonts.insert(m_fontId, entry);
    m_fontId = -1;
    m_font = FontEntry();
}

void Parser::colorTableText(char byte) {
    if (byte != ';')
        return;
    if (m_colors.size() < kMaxTableEntries)
        m_colors.append(m_colorGiven ? QColor(m_red, m_green, m_blue) : QColor());
    m_red = m_green = m_blue = 0;
    m_colorGiven = false;
}

void Parser::finishPicture() {
    Picture picture = std::move(m_picture);
    m_picture = Picture();
    if (!picture.displayable || state().destination != Destination::Text)
        return;
    const QByteArray data = picture.binary.isEmpty() ? QByteArray::fromHex(picture.hex) : picture.binary;
    QImage image;
    if (data.isEmpty() || !image.loadFromData(data) || image.isNull())
        return;
    // Goal sizes are twips; without them the picture's pixels count at 96 per inch.
    const double width = picture.widthGoal > 0 ? picture.widthGoal : image.width() * 15.0;
    const double height = picture.heightGoal > 0 ? picture.heightGoal : image.height() * 15.0;
    const double w = std::min<double>(width * picture.scaleX / 100.0, kMaxTwips);
    const double h = std::min<double>(height * picture.scaleY / 100.0, kMaxTwips);

    beforeContent();
    const QString name = QStringLiteral("rtfimage:%1").arg(imageSerial.fetchAndAddRelaxed(1) + 1);
    m_cursor.document()->addResource(QTextDocument::ImageResource, QUrl(name), image);
    QTextImageFormat format;
    format.setName(name);
    format.setWidth(twipsToFormat(w));
    format.setHeight(twipsToFormat(h));
    m_cursor.insertImage(format);
    m_lastWasPar = false;
}

// Brings the cursor where the next content of a table belongs: a new table, the next cell or row,
// or out of the table once a paragraph is no longer in one.
void Parser::syncTable() {
    if (!state().para.inTable) {
        if (m_table)
            endTable();
        return;
    }
    if (!m_table) {
        startTable();
        return;
    }
    if (m_rowEnded && m_row + 1 >= kMaxRows) {
        endTable();
        startTable();
        return;
    }
    if (m_rowEnded) {
        m_table->appendRows(1);
        ++m_row;
        m_column = 0;
        m_rowEnded = false;
        const int wanted = std::min<int>(m_cellEdges.size(), kMaxColumns);
        if (wanted > m_table->columns())
            m_table->appendColumns(wanted - m_table->columns());
        m_cursor = m_table->cellAt(m_row, 0).firstCursorPosition();
        return;
    }
    const QTextTableCell cell = m_table->cellAt(m_cursor);
    if (cell.isValid() && cell.row() == m_row && cell.column() == m_column)
        return;
    if (m_column >= m_table->columns()) {
        if (m_table->columns() >= kMaxColumns) {
            m_column = m_table->columns() - 1; // past the limit the cells share the last column
        } else {
            m_table->appendColumns(1);
        }
    }
    m_cursor = m_table->cellAt(m_row, m_column).firstCursorPosition();
}

void Parser::startTable() {
    const int columns = std::clamp<int>(m_cellEdges.size(), 1, kMaxColumns);
    QTextTableFormat format;
    format.setCellSpacing(0);
    format.setCellPadding(twipsToFormat(m_rowGap >= 0 ? m_rowGap : 108));
    format.setBorder(m_rowBorders ? 1 : 0);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setBorderBrush(Qt::black);
    format.setBorderCollapse(true);
    QList<QTextLength> widths;
    int previous = 0;
    for (int i = 0; i < columns && i < m_cellEdges.size(); ++i) {
        const int width = m_cellEdges[i] - previous;
        previous = m_cellEdges[i];
        widths.append(width > 0 ? QTextLength(QTextLength::FixedLength, twipsToFormat(width))
                                : QTextLength());
    }
    if (!widths.isEmpty())
        format.setColumnWidthConstraints(widths);
    // A table stands after the paragraph mark that precedes it: the empty paragraph that mark opened
    // is not kept.
    const QTextBlock before = m_cursor.block().previous();
    if (m_lastWasPar && m_cursor.block().length() <= 1 && before.isValid() &&
        QTextCursor(before).currentFrame() == m_cursor.currentFrame())
        m_cursor.deletePreviousChar();
    m_table = m_cursor.insertTable(1, columns, format);
    m_row = 0;
    m_column = 0;
    m_rowEnded = false;
    m_cursor = m_table->cellAt(0, 0).firstCursorPosition();
}

void Parser::endTable() {
    m_cursor = m_table->lastCursorPosition();
    m_cursor.movePosition(QTextCursor::NextBlock);
    m_table = nullptr;
    m_row = 0;
    m_column = 0;
    m_rowEnded = false;
}

void Parser::endCell() {
    flush();
    state().para.inTable = true; // a cell mark is table content whatever the paragraph says
    syncTable();
    m_cursor.setBlockFormat(blockFormat());
    ++m_column;
    m_lastWasPar = false;
}

void Parser::endRow() {
    flush();
    if (!m_table)
        return;
    m_rowEnded = true;
    m_lastWasPar = false;
}

} // namespace platform::rtf
