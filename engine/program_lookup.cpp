#include "engine/program_lookup.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace tavrix::engine {

QString findProgram(const QString& program)
{
    if (program.isEmpty())
        return {};
    if (!program.contains(QLatin1Char('/')))
        return QStandardPaths::findExecutable(program);
    const QFileInfo file(program);
    return file.isFile() && file.isExecutable() ? file.absoluteFilePath() : QString();
}

}  // namespace tavrix::engine
