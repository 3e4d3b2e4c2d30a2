#!/usr/bin/python3
"""A stand-in for logind's power-off on a system bus, which powers nothing off.

Owns org.freedesktop.login1 on the system bus and prints "ready <pid>" once
it does. On PowerOff(b) it asks polkit, as logind would, whether the caller
may do org.freedesktop.login1.power-off, never interactively, and prints

  PowerOff uid=<caller's uid> pid=<caller's pid> authorized=<yes|no|error: ...>

answering the caller as logind does: done when authorized, refused otherwise.
"""
import os

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

MANAGER = "org.freedesktop.login1.Manager"
ACTION = "org.freedesktop.login1.power-off"


class Refused(dbus.DBusException):
    _dbus_error_name = "org.freedesktop.DBus.Error.AccessDenied"


def authorization(bus, sender):
    authority = dbus.Interface(
        bus.get_object("org.freedesktop.PolicyKit1", "/org/freedesktop/PolicyKit1/Authority"),
        "org.freedesktop.PolicyKit1.Authority")
    subject = ("system-bus-name", {"name": dbus.String(sender, variant_level=1)})
    try:
        granted, _, _ = authority.CheckAuthorization(
            subject, ACTION, dbus.Dictionary({}, signature="ss"), dbus.UInt32(0), "",
            timeout=30)
    except dbus.DBusException as error:
        return "error: %s" % error.get_dbus_message()
    return "yes" if granted else "no"


class Manager(dbus.service.Object):
    def __init__(self, bus):
        super().__init__(bus, "/org/freedesktop/login1")
        self.bus = bus
        self.daemon = dbus.Interface(
            bus.get_object("org.freedesktop.DBus", "/org/freedesktop/DBus"),
            "org.freedesktop.DBus")

    @dbus.service.method(MANAGER, in_signature="b", out_signature="",
                         sender_keyword="sender")
    def PowerOff(self, interactive, sender):
        answer = authorization(self.bus, sender)
        print("PowerOff uid=%d pid=%d authorized=%s" % (
            self.daemon.GetConnectionUnixUser(sender),
            self.daemon.GetConnectionUnixProcessID(sender), answer), flush=True)
        if answer != "yes":
            raise Refused("Access denied")


def main():
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SystemBus()
    manager = Manager(bus)
    name = dbus.service.BusName("org.freedesktop.login1", bus, do_not_queue=True)
    print("ready %d" % os.getpid(), flush=True)
    GLib.MainLoop().run()
    del manager, name


if __name__ == "__main__":
    main()
