#pragma once

// Sets up libcurl and GMime once for the whole process. Safe to call from any
// thread and any number of times; call it on the UI thread before the first
// worker starts, because libcurl's global set-up must not race with another
// thread's use of the libraries it initialises (OpenSSL). Never undone: both
// stay ready until the process ends.
void InitMailLibraries();
