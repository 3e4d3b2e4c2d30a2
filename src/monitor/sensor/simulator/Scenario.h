#pragma once

#include "platform/HidBackend.h"

#include <QByteArray>
#include <QList>
#include <QString>

// One scripted device: what the enumeration shows, the input reports it
// sends once opened and where the output reports it receives are kept.
struct ScenarioDevice {
    HidDeviceInfo info = DefaultInfo(); // the path is given by the backend
    bool openable = true;
    int paceMs = 1000;
    QList<QByteArray> reports; // data bytes only; the report ID is always 0
    QString writesPath;        // absolute; empty when output reports are dropped

    static HidDeviceInfo DefaultInfo();
};

// A device leaving or joining the enumeration, timed from the backend's start.
struct ScenarioEvent {
    int atMs = 0;
    int deviceIndex = 0;
    bool plugIn = false;
};

struct Scenario {
    QList<ScenarioDevice> devices; // in enumeration order
    QList<ScenarioEvent> events;   // in the order written
};
