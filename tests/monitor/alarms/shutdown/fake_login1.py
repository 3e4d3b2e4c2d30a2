#!/usr/bin/python3
"""A stand-in for systemd's login manager on a private bus.

Owns org.freedesktop.login1 on the bus named by argv[1] and answers
Manager.PowerOff: "accept" returns normally, "refuse" with AccessDenied,
"hold" keeps every call waiting until a line arrives on stdin, then accepts
them. Each call is reported on stdout as "PowerOff <interactive>"; "ready"
once the name is owned.
"""
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

MANAGER = "org.freedesktop.login1.Manager"


class Manager(dbus.service.Object):
    def __init__(self, bus, answer):
        super().__init__(bus, "/org/freedesktop/login1")
        self.answer = answer
        self.held = []
        GLib.io_add_watch(sys.stdin.fileno(), GLib.IO_IN, self.release)

    @dbus.service.method(MANAGER, in_signature="b", out_signature="",
                         async_callbacks=("reply", "error"))
    def PowerOff(self, interactive, reply, error):
        print("PowerOff %s" % ("true" if interactive else "false"), flush=True)
        if self.answer == "refuse":
            error(dbus.exceptions.DBusException(
                "Access denied", name="org.freedesktop.DBus.Error.AccessDenied"))
        elif self.answer == "hold":
            self.held.append(reply)
        else:
            reply()

    def release(self, source, condition):
        if not sys.stdin.readline():
            return False
        for reply in self.held:
            reply()
        self.held = []
        return True


def main():
    DBusGMainLoop(set_as_default=True)
    bus = dbus.bus.BusConnection(sys.argv[1])
    manager = Manager(bus, sys.argv[2])
    name = dbus.service.BusName("org.freedesktop.login1", bus)
    print("ready", flush=True)
    GLib.MainLoop().run()
    del manager, name


if __name__ == "__main__":
    main()
