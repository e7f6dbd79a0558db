/*
 * Builds the programme-year menu and checks a typed year. The captions run downward from the
 * current year + 2, each menu item carries its position as data, and a typed year is accepted only
 * when it is four digits naming an existing year folder.
 */
#include "shared/yearmenu.h"

#include "platform/paths.h"

#include <QAction>
#include <QActionGroup>
#include <QFileInfo>
#include <QMenu>

namespace shared {

// Example: currentYear 2021 gives 2023, 2022, 2021, 2020, 2019; the index of each caption is the
// tag fillYearMenu stores.
QStringList yearItemCaptions(int currentYear) {
    QStringList out;
    for (int i = 0; i <= 4; ++i)
        out.append(QString::number(currentYear + 2 - i));
    return out;
}

QList<QAction*> fillYearMenu(QMenu* menu, int currentYear) {
    auto* group = new QActionGroup(menu);
    // The exclusive group makes the items act as radio items; parented to the menu, it lives as
    // long as the menu.
    group->setExclusive(true);
    QList<QAction*> items;
    const QStringList captions = yearItemCaptions(currentYear);
    for (int i = 0; i < captions.size(); ++i) {
        QAction* item = menu->addAction(captions[i]);
        item->setCheckable(true);
        item->setData(i);
        group->addAction(item);
        menu->addSeparator();
        items.append(item);
    }
    return items;
}

QString stripAccelerators(const QString& caption) {
    QString out = caption;
    out.remove(u'&');
    return out;
}

bool yearFolderAvailable(const platform::Paths& paths, const QString& text) {
    if (text.size() != 4)
        return false;
    // Only the ASCII digits 0-9 pass, so a text such as "DbInit" is refused before any folder is
    // looked up.
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return QFileInfo(paths.yearDir(text)).isDir();
}

} // namespace shared
