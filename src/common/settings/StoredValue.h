#pragma once

#include <QString>

// One value of a settings store, as its table row describes it.
struct StoredValue {
    // When the program writes the value.
    enum class Group {
        MainWindow,       // read at start, written by the main window's full save
        MainWindowSwitch, // read at start, written only when its switch is clicked
        AlarmDialog,      // read and written with the alarm dialog's values
        ExitDialog,       // written when the exit password is set
        ByHand,           // only read: set in the settings file by whoever runs the program
    };
    enum class Type { Bool, Int, Text };
    enum class Kept {
        Clear,     // as it is
        Encrypted, // a byte value only this machine can decrypt
        Hashed,    // a one-way hash, only ever compared
    };
    // The room that declares the value and reads and writes it.
    enum class Room { Sensor, Displays, Alarms, Cloud, Metrics, Mqtt, Shell };
    // Whether a user's value may replace the service's: never for what runs a
    // program or names a file, a server's address or a listen endpoint.
    enum class Copy { ToService, Never };

    const char* key;
    Group group;
    Type type;
    // What the program holds while the value is absent, in its stored form.
    const char* absent;
    Kept kept;
    Room owner;
    Copy copy;
    const char* meaning;

    // The name it is stored under.
    operator QString() const { return QString::fromLatin1(key); }
};
