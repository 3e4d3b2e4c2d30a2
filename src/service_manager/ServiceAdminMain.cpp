// The service manager's steps that need root, one per run: the window starts
// this program through pkexec, under a polkit action of its own.
//
//   ventaro_service_admin settings NAME   the user's settings file NAME on stdin
//   ventaro_service_admin install-unit MONITOR_PATH
//   ventaro_service_admin remove-unit
//   ventaro_service_admin autosave        the service's autosave file to stdout
//
// What it did, or why not, goes to stderr; it ends with 0 when done, 1 when
// not, 2 for a command it does not know. Started by hand (not by pkexec), its
// places can be moved with --unit-dir, --wanted-by, --state-dir and --account,
// as the tests do; under pkexec they are the machine's.

#include "ServiceAdmin.h"
#include "SettingsCopy.h"

#include <QFile>
#include <QStringList>

#include <algorithm>

#include <cstdio>
#include <cstdlib>
#include <optional>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int Usage = 2;

struct Command {
    AdminPlaces places = MachineAdminPlaces();
    QStringList words;
};

// What pkexec sets for the program it starts, and no one can take away.
bool StartedByPkexec() {
    return std::getenv("PKEXEC_UID") != nullptr;
}

std::optional<Command> ParseCommand(const QStringList& arguments) {
    Command command;
    const std::pair<const char*, QString*> options[] = {
        {"--unit-dir", &command.places.unitDirectory},
        {"--wanted-by", &command.places.wantedBy},
        {"--state-dir", &command.places.stateDirectory},
        {"--account", &command.places.account},
    };
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const auto option = std::find_if(std::begin(options), std::end(options), [&](auto& o) {
            return arguments.at(i) == QLatin1String(o.first);
        });
        if (option == std::end(options)) {
            command.words << arguments.at(i);
            continue;
        }
        if (StartedByPkexec() || i + 1 == arguments.size())
            return std::nullopt;
        *option->second = arguments.at(++i);
    }
    return command;
}

// The standard input up to one byte past the limit: more is not read.
QByteArray ReadInput(qint64 limit) {
    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly))
        return {};
    QByteArray bytes;
    while (bytes.size() <= limit) {
        const QByteArray chunk = input.read(limit + 1 - bytes.size());
        if (chunk.isEmpty())
            break;
        bytes += chunk;
    }
    return bytes;
}

std::optional<AdminOutcome> Run(const Command& command) {
    const QStringList& words = command.words;
    const QString verb = words.value(0);
    if (verb == QLatin1String("settings") && words.size() == 2)
        return ApplySettings(command.places, ReadInput(SettingsFileLimit), words.at(1));
    if (verb == QLatin1String("install-unit") && words.size() == 2)
        return WriteServiceUnit(command.places, words.at(1));
    if (verb == QLatin1String("remove-unit") && words.size() == 1)
        return DeleteServiceUnit(command.places);
    if (verb == QLatin1String("autosave") && words.size() == 1) {
        QFile output;
        if (!output.open(stdout, QIODevice::WriteOnly))
            return AdminOutcome{false, QStringLiteral("the standard output cannot be written")};
        return CopyAutosave(command.places, output);
    }
    return std::nullopt;
}

QStringList Arguments(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QFile::decodeName(argv[i]);
    return arguments;
}

} // namespace

int main(int argc, char* argv[]) {
    // What it writes is the service's alone; and root's own groups grant
    // nothing while it acts as the service's account.
    umask(077);
    if (geteuid() == 0 && setgroups(0, nullptr) != 0) {
        std::fputs("cannot drop root's groups\n", stderr);
        return 1;
    }
    const std::optional<Command> command = ParseCommand(Arguments(argc, argv));
    const std::optional<AdminOutcome> outcome = command ? Run(*command) : std::nullopt;
    if (!outcome) {
        std::fputs("usage: ventaro_service_admin settings NAME | install-unit MONITOR_PATH | "
                   "remove-unit | autosave\n",
                   stderr);
        return Usage;
    }
    std::fprintf(stderr, "%s\n", outcome->report.toUtf8().constData());
    return outcome->done ? 0 : 1;
}
