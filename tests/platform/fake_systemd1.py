#!/usr/bin/python3
"""A stand-in for systemd's manager on a private bus.

Owns org.freedesktop.systemd1 on the bus named by argv[1], with one unit
that is loaded and whose state follows StartUnit and StopUnit. Each call is
reported on stdout as "<method> <interactive>", where <interactive> is
whether the caller allowed interactive authorization; "ready" once the name
is owned.
"""
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

MANAGER = "org.freedesktop.systemd1.Manager"
PROPERTIES = "org.freedesktop.DBus.Properties"
UNIT_PATH = "/org/freedesktop/systemd1/unit/ventaro"


def report(method, message):
    allowed = message.get_allow_interactive_authorization()
    print("%s %s" % (method, "true" if allowed else "false"), flush=True)


class Unit(dbus.service.Object):
    def __init__(self, bus):
        super().__init__(bus, UNIT_PATH)
        self.active = "inactive"

    @dbus.service.method(PROPERTIES, in_signature="ss", out_signature="v",
                         message_keyword="message")
    def Get(self, interface, name, message):
        report("Get", message)
        return "loaded" if name == "LoadState" else self.active


class Manager(dbus.service.Object):
    def __init__(self, bus, unit):
        super().__init__(bus, "/org/freedesktop/systemd1")
        self.unit = unit

    @dbus.service.method(MANAGER, in_signature="s", out_signature="o",
                         message_keyword="message")
    def LoadUnit(self, name, message):
        report("LoadUnit", message)
        return dbus.ObjectPath(UNIT_PATH)

    @dbus.service.method(MANAGER, in_signature="ss", out_signature="o",
                         message_keyword="message")
    def StartUnit(self, name, mode, message):
        report("StartUnit", message)
        self.unit.active = "active"
        return dbus.ObjectPath("/org/freedesktop/systemd1/job/1")

    @dbus.service.method(MANAGER, in_signature="ss", out_signature="o",
                         message_keyword="message")
    def StopUnit(self, name, mode, message):
        report("StopUnit", message)
        self.unit.active = "inactive"
        return dbus.ObjectPath("/org/freedesktop/systemd1/job/2")

    @dbus.service.method(MANAGER, in_signature="", out_signature="",
                         message_keyword="message")
    def Reload(self, message):
        report("Reload", message)

    @dbus.service.method(MANAGER, in_signature="asbb", out_signature="ba(sss)",
                         message_keyword="message")
    def EnableUnitFiles(self, files, runtime, force, message):
        report("EnableUnitFiles", message)
        return (False, dbus.Array([], signature="(sss)"))

    @dbus.service.method(MANAGER, in_signature="asb", out_signature="a(sss)",
                         message_keyword="message")
    def DisableUnitFiles(self, files, runtime, message):
        report("DisableUnitFiles", message)
        return dbus.Array([], signature="(sss)")


def main():
    DBusGMainLoop(set_as_default=True)
    bus = dbus.bus.BusConnection(sys.argv[1])
    unit = Unit(bus)
    manager = Manager(bus, unit)
    name = dbus.service.BusName("org.freedesktop.systemd1", bus)
    print("ready", flush=True)
    GLib.MainLoop().run()
    del manager, unit, name


if __name__ == "__main__":
    main()
