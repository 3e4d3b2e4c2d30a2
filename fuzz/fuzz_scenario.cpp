// A scenario file of the simulated HID devices.

#include "FuzzSupport.h"
#include "monitor/sensor/simulator/ScenarioParser.h"

namespace {

constexpr int LongestReport = 65535;

bool IsLength(int length) {
    return length >= 1 && length <= LongestReport;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString source = QStringLiteral("fuzz.scenario");
    const QDir baseDir(QStringLiteral("/scenarios"));
    QString error;
    const std::optional<Scenario> scenario =
        ParseScenario(QString::fromUtf8(Bytes(data, size)), source, baseDir, &error);
    if (!scenario) {
        // The colon must follow the name directly; the line number after it is not checked.
        Require(error.startsWith(source + u':'), "an error names the file and the line");
        return 0;
    }
    // `error` went in empty and must come back empty, so a caller never sees a scenario and an
    // error together.
    Require(error.isEmpty(), "a scenario that is read leaves no error");
    for (const ScenarioDevice& device : scenario->devices) {
        Require(IsLength(device.info.inputReportLength) && IsLength(device.info.outputReportLength),
                "report lengths are from 1 to 65535");
        Require(device.paceMs >= 0, "a pace is never negative");
        // Strictly less, as one byte goes to the ID: with a length of 9 a report holds 1 to 8
        // bytes, and with a length of 1 there can be no report.
        for (const QByteArray& report : device.reports)
            Require(!report.isEmpty() && report.size() < device.info.inputReportLength,
                    "every report fits after the report ID");
        Require(device.writesPath.isEmpty() || QDir::isAbsolutePath(device.writesPath),
                "a writes file is an absolute path");
    }
    for (const ScenarioEvent& event : scenario->events) {
        // With no devices no index passes, so such a scenario must have no events either.
        Require(event.deviceIndex >= 0 && event.deviceIndex < scenario->devices.size(),
                "an event belongs to a device");
        Require(event.atMs >= 0, "an event's time is never negative");
    }
    return 0;
}
