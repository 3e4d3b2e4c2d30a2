#pragma once

class Clock;
class HidBackend;
class Notifications;
class PowerControl;
class Prompts;
class Shell;

// The operating-system facilities handed to the windows at construction.
struct Platform {
    Clock* clock = nullptr;
    HidBackend* hid = nullptr;
    Prompts* prompts = nullptr;
    Shell* shell = nullptr;
    Notifications* notifications = nullptr;
    PowerControl* power = nullptr;
};
