/*
 * Tests LinkListView and its pageLines parser, which turn an HTML list page into lines of text
 * split around links. pageLines is checked row by row through the shown() string form. The view
 * tests open a real window through mostra, then click with the mouse, either through
 * verificaClicLink or a separate press and release, or press keys while a QSignalSpy watches
 * linkClicked. The final test loads a hundred thousand links and checks that the last one is laid
 * out and resolves, within a time bound.
 */
#include "platform/linklistview.h"
#include "support/linkclick.h"

#include <QSignalSpy>
#include <QTest>

using namespace platform;

// Registers QVector<PageLine> with the meta-type system so it can be held in a QVariant.
Q_DECLARE_METATYPE(QVector<PageLine>)

namespace {

// A line written "before|link text|href|after".
QString shown(const PageLine& l) {
    // Empty fields still keep their bars, so "Archivi|||" marks a line with no link at all.
    return l.before + u'|' + l.anchor + u'|' + l.href + u'|' + l.after;
}

// A view shown as a window shows it, on a page.
std::unique_ptr<LinkListView> mostra(const QUrl& page, const QByteArray& html) {
    auto view = std::make_unique<LinkListView>();
    // A fixed size and a visible window give the rows real geometry, which anchorRect and
    // visualRect need for computing click points.
    view->resize(800, 600);
    view->show();
    view->showPage(page, html);
    return view;
}

} // namespace

// The server's list pages shown as lines with their links: a page read the way a browser breaks it into
// lines, and a click on a link's text gives the link's full address, a click anywhere else nothing.
class TestLinkListView : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Headings, paragraphs, list items, table rows and br each end a line. Each link starts a new
    // line, with text before it kept in before and text after it in after. Runs of blanks and
    // newlines collapse to single spaces and are trimmed at the ends.
    void lines_data() {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("paragraphs")
            << "<html><body><h3>Archivi</h3><p><a href=\"a.zip\">a.zip</a></p></body></html>"
            << QStringList{"Archivi|||", "|a.zip|a.zip|"};
        QTest::newRow("list items")
            << "<ul><li><a href='x/1.zip'>uno</a> 12 KB<li><a href=x/2.zip>due</a></ul>"
            << QStringList{"|uno|x/1.zip|12 KB", "|due|x/2.zip|"};
        QTest::newRow("table rows")
            << "<table><tr><td>1</td><td><A HREF=\"b.zip\">b</A></td><td>3 MB</td></tr>"
               "<tr><th>nulla</th></tr></table>"
            << QStringList{"1|b|b.zip|3 MB", "nulla|||"};
        QTest::newRow("breaks and blanks") << "  primo\n  rigo<br>\n<a href=\"c.zip\">  c\n zip </a>  dopo  "
                                           << QStringList{"primo rigo|||", "|c zip|c.zip|dopo"};
        // A second link on the same line starts a new PageLine, and the text between the two links
        // becomes the after of the first.
        QTest::newRow("two links on a line") << "<p>Scarica <a href=\"a\">A</a> o <a href=\"b\">B</a>.</p>"
                                             << QStringList{"Scarica|A|a|o", "|B|b|."};
        // Named and numeric references are decoded, including inside the href. An unknown
        // reference and a bare ampersand stay exactly as written.
        QTest::newRow("references")
            << "<p>l&#39;anno &amp; <a href=\"q?tipo=c&amp;codice=001\">&lt;x&gt;&nbsp;"
               "&#x20AC;</a> &bogus; &</p>"
            << QStringList{"l'anno &|<x> €|q?tipo=c&codice=001|&bogus; &"};
        // A link holding only a picture has no text, so it produces no line at all.
        QTest::newRow("a picture in a link")
            << "<p><a href=\"p.zip\"><img src=\"p.png\" alt=\"p\"></a></p>" << QStringList{};
        QTest::newRow("formatting inside a link") << "<a href=\"d.zip\"><b>grassetto</b> e <i>corsivo</i></a>"
                                                  << QStringList{"|grassetto e corsivo|d.zip|"};
        // The head, comments, styles and scripts are skipped, including link-like text inside
        // them.
        QTest::newRow("hidden parts")
            << "<head><title>Titolo</title><style>p{}</style></head><!-- <a href=x>no"
               "</a> --><script>var a = '<a href=y>';</script><p>visibile</p>"
            << QStringList{"visibile|||"};
        // An a element without href is kept as plain text, not as a link.
        QTest::newRow("a link without address") << "<a name=\"su\">ancora</a>" << QStringList{"ancora|||"};
        // A < that does not open a tag stays in the text, together with the >.
        QTest::newRow("a lone angle bracket") << "<p>1 < 2 > 0</p>" << QStringList{"1 < 2 > 0|||"};
    }
    void lines() {
        QFETCH(QString, html);
        QFETCH(QStringList, lines);
        QStringList read;
        for (const PageLine& l : pageLines(html))
            read << shown(l);
        QCOMPARE(read, lines);
    }

    void clicks_data() {
        QTest::addColumn<QString>("where"); // the text clicked; "beside" is the blank right of "relativo"
        QTest::addColumn<QString>("address");
        // Relative addresses resolve against the page's directory; the expected result shows that
        // listdown.php and its query are dropped.
        QTest::newRow("relative link") << "relativo"
                                       << "http://server.example/ovx/tolvbckp/backup/c001.zip";
        QTest::newRow("absolute link") << "assoluto"
                                       << "http://altro.example/files/c001tolv2015.zip";
        // An address starting with / resolves against the page's host alone.
        QTest::newRow("link from the root") << "radice"
                                            << "http://server.example/files/stm.bmp";
        QTest::newRow("plain text") << "testo semplice"
                                    << "";
        QTest::newRow("beside a link, on its line") << "beside"
                                                    << "";
    }
    void clicks() {
        QFETCH(QString, where);
        QFETCH(QString, address);
        const QUrl page(QStringLiteral("http://server.example/ovx/tolvbckp/listdown.php?tipo=c&codice=001"));
        const auto shown =
            mostra(page, "<html><body><p>testo semplice</p>"
                         "<p><a href=\"backup/c001.zip\">relativo</a></p>"
                         "<p><a href=\"http://altro.example/files/c001tolv2015.zip\">assoluto</a></p>"
                         "<p><a href=\"/files/stm.bmp\">radice</a></p>"
                         "</body></html>");
        LinkListView& view = *shown;
        // address() returns the page given to showPage, the base that relative links resolve
        // against.
        QCOMPARE(view.address(), page);
        QPoint point;
        if (where == u"testo semplice") {
            point = view.visualRect(view.model()->index(0, 0)).center();
            // The x is moved to 20 so the point falls on the text near the left edge instead of
            // the middle of a full-width row.
            point.setX(20);
        } else if (where == u"beside") {
            const QRect link = view.anchorRect(QStringLiteral("relativo"));
            // 30 pixels to the right of the link text, still on its row, where a click must open
            // nothing.
            point = QPoint(link.right() + 30, link.center().y());
        } else {
            point = view.anchorRect(where).center();
        }
        verificaClicLink(view, point, address);
    }

    // A click is a press and a release of the left button on one link: pressed on one link and released on
    // another, pressed beside a link and released on it, or pressed on it and released beside it, it opens
    // nothing.
    void aClickIsAPressAndAReleaseOnOneLink_data() {
        QTest::addColumn<QString>("pressed");
        QTest::addColumn<QString>("released");
        QTest::addColumn<QString>("address");
        const QString relativo = QStringLiteral("http://server.example/ovx/tolvbckp/backup/c001.zip");
        QTest::newRow("on one link") << "relativo"
                                     << "relativo" << relativo;
        QTest::newRow("from one link onto another") << "relativo"
                                                    << "assoluto"
                                                    << "";
        QTest::newRow("from the text onto a link") << "testo"
                                                   << "relativo"
                                                   << "";
        QTest::newRow("from a link off it") << "relativo"
                                            << "testo"
                                            << "";
    }
    void aClickIsAPressAndAReleaseOnOneLink() {
        QFETCH(QString, pressed);
        QFETCH(QString, released);
        QFETCH(QString, address);
        const auto shown = mostra(QUrl(QStringLiteral("http://server.example/ovx/tolvbckp/listdown.php")),
                                  "<p>testo semplice</p><p><a href=\"backup/c001.zip\">relativo</a></p>"
                                  "<p><a href=\"http://altro.example/c002.zip\">assoluto</a></p>");
        LinkListView& view = *shown;
        // Turns a row's name into a point: the centre of a link's text, or x 20 on the first line
        // for the plain text.
        const auto at = [&](const QString& where) {
            if (where != u"testo")
                return view.anchorRect(where).center();
            const QRect line = view.visualRect(view.model()->index(0, 0));
            return QPoint(20, line.center().y());
        };
        QSignalSpy clicked(&view, &LinkListView::linkClicked);
        QTest::mousePress(view.viewport(), Qt::LeftButton, {}, at(pressed));
        QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, at(released));
        // Lets any signal that the release queued arrive before the spy is counted.
        QCoreApplication::processEvents();
        // An empty expected address means no signal at all, not a signal carrying an empty URL.
        QCOMPARE(clicked.size(), address.isEmpty() ? 0 : 1);
        if (!address.isEmpty())
            QCOMPARE(clicked.first().first().toUrl().toString(), address);
    }

    // The arrows go from link to link, past the lines without one, and stay on the last at the end of the
    // page; Enter opens the link they are on.
    void arrowsAndEnterOpenALink() {
        const auto shown = mostra(QUrl(QStringLiteral("http://s/elenco.php")),
                                  "<p>Archivi</p><p><a href=\"a.zip\">a</a></p><p>testo</p><p>altro testo</p>"
                                  "<p><a href=\"b.zip\">b</a></p><p><a href=\"c.zip\">c</a></p><p>fine</p>");
        LinkListView& view = *shown;
        // Key clicks go to the active window, so the test waits for activation before giving the
        // view focus.
        QVERIFY(QTest::qWaitForWindowActive(&view));
        view.setFocus();
        QSignalSpy clicked(&view, &LinkListView::linkClicked);
        const auto premi = [&](Qt::Key key) {
            QTest::keyClick(&view, key);
            QCoreApplication::processEvents();
        };
        const auto aperto = [&]() {
            return clicked.isEmpty() ? QString() : clicked.takeFirst().first().toUrl().toString();
        };
        // Home lands on a. Each Down moves to the next link, b and then c, and the third Down
        // stays on c because only a text line follows. Up then returns to b, skipping the lines
        // without links.
        for (Qt::Key key : {Qt::Key_Home, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Up})
            premi(key);
        premi(Qt::Key_Return);
        QCOMPARE(aperto(), QStringLiteral("http://s/b.zip"));
        premi(Qt::Key_Up);
        // Key_Enter from the keypad opens a link just as Return does.
        premi(Qt::Key_Enter);
        QCOMPARE(aperto(), QStringLiteral("http://s/a.zip"));
        premi(Qt::Key_End);
        premi(Qt::Key_Return);
        QCOMPARE(aperto(), QStringLiteral("http://s/c.zip"));
        // Each key that opened a link was consumed by aperto, so anything left would mean an extra
        // opening.
        QVERIFY(clicked.isEmpty());
    }

    // A list of a hundred thousand files, one the list pages used to take minutes to lay out, is read and
    // shown at once, and its last link is there to click.
    void aLongListShows() {
        QByteArray html = "<html><body><ul>";
        // One list item per link, each followed by size text, so exactly one line per item is
        // expected.
        for (int i = 0; i < 100000; ++i)
            html += "<li><a href=\"backup/c001tolv" + QByteArray::number(i) + ".zip\">c001tolv" +
                    QByteArray::number(i) + ".zip</a> 1 MB</li>\n";
        html += "</ul></body></html>";
        LinkListView view;
        view.resize(800, 600);
        view.show();
        QElapsedTimer timer;
        timer.start();
        // Timed from showPage through the processed events, so the bound covers both parsing and
        // layout.
        view.showPage(QUrl(QStringLiteral("http://s/ovx/listdown.php")), html);
        QCoreApplication::processEvents();
        // A non-empty rect for the very last link shows that layout reached the end of the list.
        const QRect last = view.anchorRect(QStringLiteral("c001tolv99999.zip"));
        QVERIFY(!last.isEmpty());
        QCOMPARE(view.linkAt(last.center()).toString(),
                 QStringLiteral("http://s/ovx/backup/c001tolv99999.zip"));
        // Generous under the sanitizers; the benchmark holds the real target.
        QVERIFY2(timer.elapsed() < 20000, qPrintable(QString::number(timer.elapsed())));
        // lines() holds one entry per list item, with the trailing newlines adding none.
        QCOMPARE(view.lines().size(), 100000);
    }
};

QTEST_MAIN(TestLinkListView)
#include "tst_linklistview.moc"
