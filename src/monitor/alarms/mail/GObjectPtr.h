#pragma once

#include <glib-object.h>

#include <memory>

// Owns one reference of a GObject (GMime's messages, parts, streams and
// address lists), so early returns cannot leak it.
struct GObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};

template <typename T> using GObjectPtr = std::unique_ptr<T, GObjectUnref>;
