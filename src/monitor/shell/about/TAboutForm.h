#pragma once

#include <QDialog>

class GestioneLingua;
class Prompts;
class QLabel;
class QPushButton;
class Shell;
class SiLang;

// The about box: the product's picture, name and version and the maker's
// web address, which a click opens. Alt+D tells who made the program.
class TAboutForm : public QDialog {
    Q_OBJECT

public:
    TAboutForm(Shell& shell, Prompts& prompts, GestioneLingua& lingua, QWidget* mainWindow);

    // The version of this build.
    void FormCreate();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void FormShow();
    void Label2Click();
    void showCredits();

    Shell& shell_;
    Prompts& prompts_;
    QWidget* mainWindow_;

    QLabel* Image1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Lblversione = nullptr;
    QLabel* Label2 = nullptr;
    QPushButton* OK = nullptr;
    SiLang* siLang1 = nullptr;
};
