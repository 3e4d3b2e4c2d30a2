/*
 * Ties each stored cloud setting to the place that holds it at run time: the page's controls for
 * the login and the switches, the link for the server address. Each hand-written pair gives the
 * reader first and the writer second.
 */
#include "CloudSettingsGroup.h"

#include "CloudLink.h"
#include "CloudWidgets.h"
#include "common/settings/MonitorValues.h"
#include "common/widgets/ControlValues.h"

CloudSettingsGroup::CloudSettingsGroup(const CloudWidgets& w, CloudLink& link) {
    DeclareText(*this, MonitorValues::WebUser, w.WebUsername);
    QLineEdit* password = w.WebPassword;
    declare(
        MonitorValues::WebPass,
        [password](SettingsStore::Key& key, const QString& name) {
            // A password that cannot be read leaves the edit as it is.
            if (auto secret = key.readProtected(name))
                password->setText(*secret);
        },
        [password](SettingsStore::Key& key, const QString& name) {
            key.writeProtected(name, password->text());
        });
    DeclarePressed(*this, MonitorValues::InviaWeb, w.chkSendWeb);
    DeclarePressed(*this, MonitorValues::InviaPush, w.chkAbilitaPush);
    // Both functions keep a reference to the link, so it must outlive their use.
    declare(
        MonitorValues::WebServer,
        [&link](SettingsStore::Key& key, const QString& name) {
            if (auto server = key.readText(name))
                link.setServer(*server);
        },
        [&link](SettingsStore::Key& key, const QString& name) {
            key.writeText(name, link.server());
        });
}
