/*
 * One shared flag guards both set-ups; concurrent callers wait until the first has finished.
 */
#include "MailLibraries.h"

#include <curl/curl.h>
#include <gmime/gmime.h>

#include <mutex>

void InitMailLibraries() {
    static std::once_flag once;
    std::call_once(once, [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        g_mime_init();
    });
}
