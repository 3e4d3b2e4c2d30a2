/*
 * Answers clicks on the help entries by opening something through the shell or showing a message
 * through the prompts.
 */
#pragma once

#include <QObject>
#include <QStringList>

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

    void Guida1Click();
    void Guidainlinea1Click();
    void Contatti1Click();
    void AdvBtnWebClick();

private:
    void inform(const QString& text);
    void reportMissingManual(const QStringList& places);

    // Held by reference, so these must outlive this object.
    Shell& shell_;
    Prompts& prompts_;
    const MainStrings& strings_;
    // Asked at each click on the manual, so a language switch takes effect without telling this
    // object.
    std::function<int()> activeLanguage_;
};
