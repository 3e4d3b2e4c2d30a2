/*
 * Supplies the values a scripted device starts with; keys in the scenario text replace them
 * singly.
 */
#include "monitor/sensor/simulator/Scenario.h"

HidDeviceInfo ScenarioDevice::DefaultInfo() {
    HidDeviceInfo info;
    info.vendorId = 0x04D8;
    info.productId = 0x003F;
    info.version = 0x0100;
    info.product = QStringLiteral("Pellago RH");
    info.inputReportLength = 65;
    info.outputReportLength = 65;
    return info;
}
