// The server's list of a body's files in the download window: a page of 20,000 and of 100,000 links, as a
// list (<ul>) and as a table, read and shown until its first screen is painted.
#include "benchutil.h"
#include "platform/linklistview.h"

#include <QApplication>
#include <QUrl>

namespace {

QByteArray page(int links, bool table) {
    QByteArray html = table ? "<html><body><h3>Archivi</h3><table>" : "<html><body><h3>Archivi</h3><ul>";
    for (int i = 0; i < links; ++i) {
        const QByteArray name =
            "c001tolv" + QByteArray::number(2000 + i % 30) + "_01_02_26_" + QByteArray::number(i) + ".zip";
        html += table ? "<tr><td><a href=\"backup/" + name + "\">" + name + "</a></td><td>14 MB</td></tr>\n"
                      : "<li><a href=\"backup/" + name + "\">" + name + "</a> 14 MB</li>\n";
    }
    html += table ? "</table></body></html>" : "</ul></body></html>";
    return html;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    platform::LinkListView view;
    view.resize(1280, 900);
    view.show();
    QApplication::processEvents();
    for (const int links : {20000, 100000})
        for (const bool table : {false, true}) {
            const QByteArray html = page(links, table);
            const BenchResult r = timeIt(5, [&] {
                view.showPage(QUrl(QStringLiteral("http://server/ovx/tolvbckp/listdown.php")), html);
                view.repaint();
                QApplication::processEvents();
            });
            report(
                QStringLiteral("list page of %1 links (%2), shown").arg(links).arg(table ? "table" : "list"),
                r, links == 100000 ? 1000 : 0);
        }
    return 0;
}
