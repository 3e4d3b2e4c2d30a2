#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The window's way to the steps that need root: it runs the admin program
// (ServiceAdmin.h) through pkexec, which has the desktop's polkit agent ask
// for the administrator's password, and waits for it like any call that
// asks for an authorization.
struct AdminReply {
    bool done = false;
    // Whether the report is the admin program's own, rather than why it did
    // not run or was not let run.
    bool answered = false;
    QString report;
};

class AdminProgram {
public:
    // `command`: the program to run and its first arguments, e.g. pkexec and
    // the admin program's path. Empty when the machine has no pkexec.
    explicit AdminProgram(QStringList command);

    // Runs one step with `input` on its standard input; its standard output
    // goes to `outputFile` when one is named.
    AdminReply run(const QStringList& arguments, const QByteArray& input = {},
                   const QString& outputFile = {}) const;

    // Time for the administrator to answer the password prompt.
    static constexpr int AnswerWaitMs = 180000;

private:
    QStringList command_;
};

// pkexec beside the admin program installed next to this program's.
QStringList MachineAdminCommand();
