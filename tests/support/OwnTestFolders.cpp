// Linked into every test program: run by hand, outside CTest's wrapper, a
// test still gets empty folders of its own before anything reads the
// environment, so it never touches the account's settings, data or log.

#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Set by the wrapper that CTest runs every test through.
constexpr const char* WrapperMark = "VENTARO_TEST_HOME";

// Open to others like the wrapper's, so that a test may act as another
// account inside its temporary folder.
bool makeFolder(const std::string& path) {
    return mkdir(path.c_str(), 0755) == 0 && chmod(path.c_str(), 0755) == 0;
}

void useOwnFolders() {
    if (std::getenv(WrapperMark))
        return;
    const char* tmp = std::getenv("TMPDIR");
    std::string home = std::string(tmp && *tmp ? tmp : "/tmp") + "/ventaro-test-XXXXXX";
    if (!mkdtemp(home.data()) || chmod(home.c_str(), 0755) != 0) {
        std::perror("Cannot make the test's own folders");
        std::exit(1);
    }
    for (const char* folder : {"/config", "/data", "/ventaro", "/tmp"}) {
        if (!makeFolder(home + folder)) {
            std::perror("Cannot make the test's own folders");
            std::exit(1);
        }
    }
    setenv(WrapperMark, home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
    setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
    setenv("VENTARO_DATA_DIR", (home + "/ventaro").c_str(), 1);
    setenv("TMPDIR", (home + "/tmp").c_str(), 1);
    setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + home + "/no-bus").c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    if (chdir(home.c_str()) != 0) {
        std::perror("Cannot enter the test's own folder");
        std::exit(1);
    }
    std::fprintf(stderr, "This test's folders: %s\n", home.c_str());
}

} // namespace

Q_CONSTRUCTOR_FUNCTION(useOwnFolders)
