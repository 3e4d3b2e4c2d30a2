#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

// The values of a settings file in the INI form QSettings writes, each as
// the text it holds: its quotes and escapes undone and nothing else, so a
// serialized value ("@Variant(...)") stays the text it is and is never
// decoded. What QSettings would take for more than one text, a list, and the
// forms it never writes are not read.
struct IniEntry {
    // Outside [General], "section/key"; escapes in names are not undone.
    QString key;
    QString text;
    // Not empty when the value was not read: why.
    QString unreadable;
};

// In the order of the file.
std::vector<IniEntry> ReadIniEntries(const QByteArray& file);
