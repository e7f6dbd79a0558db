#include "platform/xmlwriter.h"

#include <QTest>

using platform::XmlWriter;

// The XML writer's bytes: the declaration line, the tree without indentation, CR LF, Windows-1252.
class TestXmlWriter : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void file() {
        XmlWriter xml;
        xml.begin(QStringLiteral("pt"));
        xml.begin(QStringLiteral("note"));
        xml.element(QStringLiteral("a"), QStringLiteral("R&D <x> \"q\""));
        xml.element(QStringLiteral("b"), QStringLiteral("riga uno\r\nriga due\r\n"));
        xml.element(QStringLiteral("c"), QString());
        xml.end();
        xml.begin(QStringLiteral("vuoto"));
        xml.end();
        xml.element(QStringLiteral("d"), QStringLiteral("città €\u0151\x01\t"));
        // The root is closed by the file itself.
        QCOMPARE(
            xml.file(QStringLiteral("iso-8859-1")),
            QByteArray("<?xml version=\"1.0\" encoding=\"iso-8859-1\" ?>\r\n"
                       "<pt><note><a>R&amp;D &lt;x&gt; \"q\"</a><b>riga uno\r\nriga due\r\n</b><c/></note>"
                       "<vuoto/><d>citt\xE0 \x80??\t</d></pt>\r\n"));
    }
};

QTEST_GUILESS_MAIN(TestXmlWriter)
#include "tst_xmlwriter.moc"
