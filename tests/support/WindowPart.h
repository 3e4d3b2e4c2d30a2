#pragma once

#include <QObject>
#include <QtGlobal>

// One of the window's rooms, found among its children by what it is, as a
// test finds a control by its name.
template <class T> T& PartOf(const QObject& window) {
    T* part = window.findChild<T*>();
    if (!part)
        qFatal("no %s in the window", T::staticMetaObject.className());
    return *part;
}
