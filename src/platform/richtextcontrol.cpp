/*
 * Holds a QTextDocument, owned as a QObject child, together with its page geometry and a lazily
 * built PagedDocument. Loading, inserting and saving go through the format-code helpers and leave
 * any message in m_error. Any change of content drops the page cache, both through contentsChanged
 * and through explicit resets. pages() rebuilds the cache on demand and applies the current
 * geometry on each call.
 */
#include "platform/richtextcontrol.h"

#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>

#include "platform/richtextunits.h"

namespace platform {

RichTextControl::RichTextControl(QObject* parent) : QObject(parent), m_document(new QTextDocument(this)) {
    // Half-inch tab stops, as word processors have them.
    QTextOption option = m_document->defaultTextOption();
    // 720 twips is half an inch at 1440 twips per inch.
    option.setTabStopDistance(twipsToFormat(720));
    m_document->setDefaultTextOption(option);
    // Edits made through a QTextEdit on document() invalidate the page layout as well.
    connect(m_document, &QTextDocument::contentsChanged, this, [this] { m_pages.reset(); });
}

RichTextControl::~RichTextControl() = default;

QString RichTextControl::text() const {
    return documentText(*m_document);
}

void RichTextControl::setText(const QString& text) {
    QString plain = text;
    // Windows line endings are reduced to LF before the document splits the text into paragraphs.
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_document->setPlainText(plain);
    m_pages.reset();
}

bool RichTextControl::isEmpty() const {
    return documentIsEmpty(*m_document);
}

void RichTextControl::clear() {
    m_document->clear();
    m_pages.reset();
}

bool RichTextControl::load(const QString& path, int format) {
    m_error.clear();
    const bool ok = loadTextFile(*m_document, path, format, &m_error);
    // The cache is dropped whatever the result.
    m_pages.reset();
    return ok;
}

bool RichTextControl::insertFile(QTextCursor& cursor, const QString& path, int format) {
    m_error.clear();
    const bool ok = insertTextFile(cursor, path, format, &m_error);
    m_pages.reset();
    return ok;
}

bool RichTextControl::insertContents(QTextCursor& cursor, const TextFileContents& contents) {
    m_error.clear();
    const bool ok = insertTextContents(cursor, contents, &m_error);
    m_pages.reset();
    return ok;
}

bool RichTextControl::save(const QString& path, int format) {
    m_error.clear();
    return saveTextFile(*m_document, path, format, &m_error);
}

PagedDocument& RichTextControl::pages() {
    if (!m_pages)
        m_pages = std::make_unique<PagedDocument>(*m_document);
    // The geometry is pushed on every call, so the geometry setters need not invalidate anything.
    m_pages->setGeometry(m_geometry);
    return *m_pages;
}

int RichTextControl::currentPages() {
    return pages().pageCount();
}

// Pages are numbered from 1; the false result for a missing page comes from drawPage.
bool RichTextControl::printPage(QPainter& painter, int page) {
    return pages().drawPage(painter, page);
}

} // namespace platform
