#include "ProcessTools.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSysInfo>

namespace {

QString FileNamePart(const QString& path) {
    return path.mid(path.lastIndexOf(u'/') + 1);
}

// The kernel keeps at most this many bytes of a program's name; one that
// long may be the start of a longer name, which is no name to match.
constexpr qsizetype KernelNameLimit = 15;

// The names a process goes by: its program file, the first word it was
// started with, and the short name the kernel keeps when it is whole.
QStringList NamesOf(const QString& processDir) {
    QStringList names{FileNamePart(QFileInfo(processDir + QStringLiteral("/exe")).symLinkTarget())};
    QFile cmdline(processDir + QStringLiteral("/cmdline"));
    if (cmdline.open(QIODevice::ReadOnly)) {
        const QByteArray arguments = cmdline.read(4096);
        names << FileNamePart(QString::fromLocal8Bit(arguments.left(arguments.indexOf('\0'))));
    }
    QFile comm(processDir + QStringLiteral("/comm"));
    if (comm.open(QIODevice::ReadOnly)) {
        const QByteArray name = comm.readAll().trimmed();
        if (name.size() < KernelNameLimit)
            names << QString::fromLocal8Bit(name);
    }
    return names;
}

} // namespace

bool ProcessRunning(const QString& fileName) {
    const QDir proc(QStringLiteral("/proc"));
    for (const QString& entry : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool numeric = false;
        entry.toInt(&numeric);
        if (!numeric)
            continue;
        for (const QString& name : NamesOf(proc.filePath(entry))) {
            if (!name.isEmpty() && name.compare(fileName, Qt::CaseInsensitive) == 0)
                return true;
        }
    }
    return false;
}

bool IsRunning32On64() {
    return QSysInfo::WordSize == 32 && QSysInfo::currentCpuArchitecture().contains(u"64");
}

QByteArray RunCommand(const QString& program, const QStringList& arguments,
                      const QString& workingDirectory) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setWorkingDirectory(workingDirectory);
    process.start(program, arguments);
    if (!process.waitForStarted(-1))
        return {};
    process.waitForFinished(-1);
    return process.readAll();
}
