#include "platform/processstart.h"

#include <QFileInfo>
#include <QProcess>

namespace platform {

bool startDetached(const QString& program) {
    const QFileInfo info(program);
    if (!info.isFile() || !info.isExecutable())
        return false;
    return QProcess::startDetached(info.absoluteFilePath(), {});
}

} // namespace platform
