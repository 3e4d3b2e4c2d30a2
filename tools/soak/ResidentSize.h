#pragma once

#include <QtGlobal>

// This process's resident size in bytes, as the kernel states it in
// /proc/self/status (VmRSS); -1 when it cannot be read.
qint64 ResidentBytes();
