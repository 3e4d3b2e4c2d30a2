#pragma once

#include "UpdateSource.h"

#include <QDialog>
#include <QStringList>

#include <memory>

class GestioneLingua;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class Shell;
class SiLang;

// The update wizard: looks for a newer version, shows what it brings,
// fetches it into the data folder with its progress shown and, once its
// signature and checksum hold, opens it with the desktop's installer.
class TUpdateForm : public QDialog {
    Q_OBJECT

public:
    TUpdateForm(UpdateSource source, Shell& shell, GestioneLingua& lingua, QWidget* parent);
    ~TUpdateForm() override;

    // Shows the wizard, modal, until it is closed: with a fetched file
    // still on disk it offers that one, otherwise it starts a check.
    void run();
    // Starts a check, its outcome shown in the wizard whether shown or not.
    void start();
    // Shows, without waiting, that the newer version was fetched and
    // verified into `path`, ready to be opened.
    void offer(const QString& path);

private:
    void buildControls();
    void wireChecker();
    void showStatus(const QString& messageId, const QStringList& arguments = {});
    // Why it failed, and where the update log tells the rest.
    void showFailure(const QString& messageId, const QString& reason);
    void btnScaricaClick();
    void btnApriClick();
    void showDownloaded(const QString& path);

    UpdateSource source_;
    Shell& shell_;
    std::unique_ptr<UpdateChecker> checker_;
    QString downloaded_;
    QString statusId_;
    QStringList statusArguments_;
    QString logPath_;

    QLabel* lblStato = nullptr;
    QPlainTextEdit* memNote = nullptr;
    QProgressBar* barScaricamento = nullptr;
    QPushButton* btnScarica = nullptr;
    QPushButton* btnApri = nullptr;
    QPushButton* btnChiudi = nullptr;
    SiLang* siLang1 = nullptr;
};
