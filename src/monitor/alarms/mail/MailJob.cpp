/*
 * Maps list positions to job settings; unlisted positions, -1 included, mean no TLS and no login.
 */
#include "MailJob.h"

TlsMode TlsModeFromItem(int cmbSSLItem) {
    switch (cmbSSLItem) {
    case 0:
        return TlsMode::Default;
    case 1:
        return TlsMode::Abilitato;
    default:
        return TlsMode::Disabilitato;
    }
}

bool AuthLoginFromItem(int cmbAuthItem) {
    return cmbAuthItem == 1;
}
