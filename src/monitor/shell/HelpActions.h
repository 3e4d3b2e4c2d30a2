#pragma once

#include <QObject>

#include <functional>

class Prompts;
class Shell;
struct MainStrings;

// The "Help" page: the manual, the hint on hints, and the maker's contacts.
class HelpActions : public QObject {
    Q_OBJECT

public:
    HelpActions(Shell& shell, Prompts& prompts, const MainStrings& strings,
                std::function<int()> activeLanguage, QObject* parent = nullptr);

    static QString manualFileName(int language);

    void Guida1Click();
    void Guidainlinea1Click();
    void Contatti1Click();
    void AdvBtnWebClick();

private:
    void inform(const QString& text);

    Shell& shell_;
    Prompts& prompts_;
    const MainStrings& strings_;
    std::function<int()> activeLanguage_;
};
