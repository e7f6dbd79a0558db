/*
 * Checks that a path names an executable file and, only then, launches it detached.
 */
#include "platform/processstart.h"

#include <QFileInfo>
#include <QProcess>

namespace platform {

bool canStart(const QString& program) {
    const QFileInfo info(program);
    return info.isFile() && info.isExecutable();
}

bool startDetached(const QString& program) {
    if (!canStart(program))
        return false;
    // The absolute path is used, so a relative name resolves against the current folder.
    return QProcess::startDetached(QFileInfo(program).absoluteFilePath(), {});
}

} // namespace platform
