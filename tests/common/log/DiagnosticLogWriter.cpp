// Appends numbered lines to the diagnostic log of VENTARO_DATA_DIR.
// Arguments: the origin tag and the number of lines. Waits for a line on
// standard input before writing, so that several copies start together.

#include "FakeClock.h"
#include "WriterMessage.h"
#include "common/log/DiagnosticLog.h"

#include <QCoreApplication>
#include <QStringList>

#include <iostream>
#include <string>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 3)
        return 2;
    const FakeClock clock;
    InitLog({arguments[1], QString(), &clock});
    std::string go;
    std::getline(std::cin, go);
    const int count = arguments[2].toInt();
    for (int i = 0; i < count; ++i)
        WriteLog(WriterMessage(i));
    return 0;
}
