#pragma once

#include "MemoContents.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The texts of the log file's header, in the language active when it is
// written.
struct LogHeaderTexts {
    QString tempUmi;  // "Temperatura/Umidità"
    QString rilevata; // "Rilevata"
    QString dataOra;  // "Data/Ora"
    QString temp;     // "Temperatura"
    QString umi;      // "Umidità"
};

// The file's two header lines in UTF-8, each ended by CR LF. The columns of
// the second are separated by TABs, unlike the "; " of the data lines, and
// the humidity column is named for temperature-only sensors too: the readers
// of these files expect exactly this.
QByteArray LogFileHeader(const LogHeaderTexts& texts, const QString& unit);

// The custom name when there is one, otherwise "AutoSave" + the sensor code
// + ".log" in the data folder, whose path ends with a "/".
QString AutoSavePath(const QString& customName, const QString& dataFolder,
                     const QString& sensorCode);

// A name chosen without an extension gets ".txt".
QString WithTextExtension(const QString& fileName);

// Writes `header` and then the memo's lines, a few thousand at a time, to a
// temporary file beside `path`, which then takes the place of the old file
// in one rename. Whatever fails (no folder, no rights, a full disk), the old
// file is left whole and the system's reason comes back.
std::optional<QString> ReplaceLogFile(const QString& path, const QByteArray& header,
                                      const MemoContents& memo);
