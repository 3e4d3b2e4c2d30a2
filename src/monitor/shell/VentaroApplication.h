#pragma once

#include <QApplication>

class Prompts;

// The application's event boundary: an exception that escapes an event
// handler ends only that handler and is shown in an error box; the program
// goes on.
class VentaroApplication : public QApplication {
    Q_OBJECT

public:
    VentaroApplication(int& argc, char** argv);

    void setPrompts(Prompts* prompts) { prompts_ = prompts; }
    bool notify(QObject* receiver, QEvent* event) override;

private:
    void showError(const QString& text);

    Prompts* prompts_ = nullptr;
};
