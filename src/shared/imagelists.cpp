/*
 * Makes the two picture lists from the current style's standard icons. Each icon is painted on a
 * white 16 x 16 square, so every picture has the same size and background.
 */
#include "shared/imagelists.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QStyle>

namespace shared {

namespace {

// A style picture laid on a white 16 x 16 square.
QIcon onWhite(QStyle::StandardPixmap which) {
    QPixmap out(16, 16);
    out.fill(Qt::white);
    const QIcon icon = QApplication::style()->standardIcon(which);
    QPainter p(&out);
    icon.paint(&p, QRect(0, 0, 16, 16));
    return QIcon(out);
}

} // namespace

QList<QIcon> imageList2() {
    using S = QStyle;
    // The order follows the index table in imagelists.h. Forms take pictures by position, so
    // moving a kind here changes the picture on their buttons.
    static const S::StandardPixmap kinds[20] = {
        S::SP_FileIcon,           S::SP_DialogOpenButton,   S::SP_DialogCloseButton, S::SP_DialogSaveButton,
        S::SP_TrashIcon,          S::SP_FileDialogDetailedView, S::SP_DialogApplyButton, S::SP_DialogCancelButton,
        S::SP_MediaSkipBackward,  S::SP_MediaSeekBackward,  S::SP_MediaSeekForward,  S::SP_MediaSkipForward,
        S::SP_DialogHelpButton,   S::SP_FileDialogContentsView, S::SP_BrowserReload, S::SP_ArrowBack,
        S::SP_ArrowForward,       S::SP_ArrowUp,            S::SP_MessageBoxInformation, S::SP_DirIcon,
    };
    QList<QIcon> out;
    for (S::StandardPixmap k : kinds)
        out.append(onWhite(k));
    return out;
}

QList<QIcon> imageList1() {
    // Index 2, the tick, serves both "Si" and "OK" in the message form.
    return {onWhite(QStyle::SP_DialogNoButton), onWhite(QStyle::SP_MessageBoxQuestion),
            onWhite(QStyle::SP_DialogYesButton)};
}

} // namespace shared
