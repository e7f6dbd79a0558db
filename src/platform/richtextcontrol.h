#pragma once

#include "platform/richtextfile.h"
#include "platform/richtextpages.h"

#include <QObject>
#include <QString>
#include <memory>

class QPainter;
class QTextCursor;
class QTextDocument;

namespace platform {

// The document side of the rich-text control: its content (shown and edited by a QTextEdit on
// document()), loading and saving by format code, the page geometry in twips, the page count under
// it and the printing of one page on a device. Hidden, it lays out and prints report texts.
class RichTextControl : public QObject {
    Q_OBJECT
public:
    explicit RichTextControl(QObject* parent = nullptr);
    ~RichTextControl() override;

    QTextDocument* document() const { return m_document; }

    // `Text`: the plain text; setting it replaces the content.
    QString text() const;
    void setText(const QString& text);
    bool isEmpty() const;
    void clear();

    // Load and save with a format code (richtextfile.h); false with errorString() on failure.
    [[nodiscard]] bool load(const QString& path, int format);
    [[nodiscard]] bool insertFile(QTextCursor& cursor, const QString& path, int format);
    // The insert of a file already read (readTextFile).
    [[nodiscard]] bool insertContents(QTextCursor& cursor, const TextFileContents& contents);
    [[nodiscard]] bool save(const QString& path, int format);
    QString errorString() const { return m_error; }

    // Page geometry, twips.
    const PageGeometry& pageGeometry() const { return m_geometry; }
    void setPageGeometry(const PageGeometry& geometry) { m_geometry = geometry; }
    void setPageWidth(int twips) { m_geometry.pageWidth = twips; }
    void setPageHeight(int twips) { m_geometry.pageHeight = twips; }
    void setPageMarginL(int twips) { m_geometry.marginLeft = twips; }
    void setPageMarginT(int twips) { m_geometry.marginTop = twips; }
    void setPageMarginR(int twips) { m_geometry.marginRight = twips; }
    void setPageMarginB(int twips) { m_geometry.marginBottom = twips; }

    // `CurrentPages`: the pages of the content under the current geometry.
    int currentPages();

    // Prints page `page` (from 1) on the device the painter is open on, the page's top-left corner at
    // the device's origin, so that its text lies at the left and top margins. False when there is no
    // such page.
    [[nodiscard]] bool printPage(QPainter& painter, int page);

private:
    PagedDocument& pages();

    QTextDocument* m_document;
    PageGeometry m_geometry;
    std::unique_ptr<PagedDocument> m_pages; // dropped whenever the content changes
    QString m_error;
};

} // namespace platform
