#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace platform {

// A small XML writer for the files the suite hands to other offices' programs, which read them byte for
// byte as the old document object wrote them: no indentation, an element without content written
// "<name/>", texts escaped (& < >) and otherwise kept as they are, line breaks included. The file is the
// declaration line, CR LF, the tree, CR LF, in Windows-1252; a character outside it becomes '?', and so do
// the control characters XML cannot carry (tab, CR and LF are kept).
class XmlWriter {
public:
    // Opens an element inside the one open (the first is the root).
    void begin(const QString& name);
    // Closes the innermost open element.
    void end();
    // An element with only a text (empty: "<name/>").
    void element(const QString& name, const QString& text);

    // The tree written so far, open elements closed.
    QString tree() const;
    // The whole file: <?xml version="1.0" encoding="<declared>" ?>, the tree, each followed by CR LF.
    QByteArray file(const QString& declaredEncoding) const;

    static QString escaped(const QString& text);

private:
    void openContent();

    QString m_out;
    QStringList m_open;
    bool m_startPending = false; // the last element opened has no content yet: its '>' is not written
};

} // namespace platform
