#include "WindowSettingsGroup.h"

#include "common/widgets/ControlValues.h"
#include "monitor/shell/mainwindow/MainWidgets.h"

WindowSettingsGroup::WindowSettingsGroup(const MainWidgets& w) {
    DeclarePressed(*this, WindowKeys::AutoUpdate, w.ChkAutoUpdate);
    DeclareItem(*this, WindowKeys::Lingua, w.cmdLingua);
    DeclareText(*this, WindowKeys::WebUser, w.WebUsername);
    QLineEdit* password = w.WebPassword;
    declare(
        WindowKeys::WebPass,
        [password](SettingsStore::Key& key, const QString& name) {
            if (auto secret = key.readProtected(name))
                password->setText(*secret);
        },
        [password](SettingsStore::Key& key, const QString& name) {
            key.writeProtected(name, password->text());
        });
    DeclarePressed(*this, WindowKeys::InviaWeb, w.chkSendWeb);
    DeclarePressed(*this, WindowKeys::InviaPush, w.chkAbilitaPush);
}
