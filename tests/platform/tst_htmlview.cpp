#include "platform/htmlview.h"

#include <QSignalSpy>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

using namespace platform;

// The view of the server's lists: a click on a link's text gives the link's full address; a click
// elsewhere, or on a picture inside a link, gives nothing.
class TestHtmlView : public QObject {
    Q_OBJECT

    // The middle of the first occurrence of `text` in the view, in viewport coordinates.
    static QPoint pointOf(HtmlView& view, const QString& text) {
        QTextCursor found = view.document()->find(text);
        if (found.isNull())
            qFatal("not in the page: %s", qPrintable(text));
        QTextCursor at(view.document());
        at.setPosition(found.selectionStart() + int(text.size()) / 2);
        return view.cursorRect(at).center();
    }

private Q_SLOTS:
    void clicks_data() {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("address");
        QTest::newRow("relative link") << "relativo"
                                       << "http://server.example/ovx/tolvbckp/backup/c001.zip";
        QTest::newRow("absolute link") << "assoluto"
                                       << "http://altro.example/files/c001tolv2015.zip";
        QTest::newRow("link from the root") << "radice"
                                            << "http://server.example/files/stm.bmp";
        QTest::newRow("plain text") << "testo semplice"
                                    << "";
        QTest::newRow("picture inside a link") << QString(QChar::ObjectReplacementCharacter) << "";
    }
    void clicks() {
        QFETCH(QString, where);
        QFETCH(QString, address);
        HtmlView view;
        view.resize(800, 600);
        view.show();
        const QUrl page(QStringLiteral("http://server.example/ovx/tolvbckp/listdown.php?tipo=c&codice=001"));
        view.showPage(page,
                      "<html><body><p>testo semplice</p>"
                      "<p><a href=\"backup/c001.zip\">relativo</a></p>"
                      "<p><a href=\"http://altro.example/files/c001tolv2015.zip\">assoluto</a></p>"
                      "<p><a href=\"/files/stm.bmp\">radice</a></p>"
                      "<p><a href=\"backup/c002.zip\"><img src=\"x.png\" width=\"40\" height=\"40\"></a></p>"
                      "</body></html>");
        QCOMPARE(view.address(), page);
        QSignalSpy clicked(&view, &HtmlView::linkClicked);
        const QPoint point = pointOf(view, where);
        QCOMPARE(view.linkAt(point).toString(), address);
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, point);
        QCoreApplication::processEvents();
        QCOMPARE(clicked.size(), address.isEmpty() ? 0 : 1);
        if (!address.isEmpty())
            QCOMPARE(clicked.first().first().toUrl().toString(), address);
    }
};

QTEST_MAIN(TestHtmlView)
#include "tst_htmlview.moc"
