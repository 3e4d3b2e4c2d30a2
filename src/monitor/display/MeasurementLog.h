#pragma once

#include "AutoSaveWriter.h"

#include <QObject>
#include <QString>

class Prompts;
class Shell;
struct DisplayStrings;
struct DisplayWidgets;
struct SensorLinkState;

// The measurement memo's life and the files written from it: show, hide and
// clear the memo, save it under a chosen name, and save it by itself every
// few minutes to the autosave file, which "Visualizza" opens.
//
// Wires its controls itself and enables the buttons it answers. Belongs to
// the main window: its "SaveDialogTxt" element takes the dialogs' file type
// from the window's translation table.
class MeasurementLog : public QObject {
    Q_OBJECT

public:
    MeasurementLog(const DisplayWidgets& widgets, const SensorLinkState& sensor,
                   const DisplayStrings& strings, Prompts& prompts, Shell& shell,
                   QObject* parent = nullptr);

    // The file the user chose with "...", empty for the default one.
    QString customAutosaveFileName() const { return customAutosaveFileName_; }
    void setCustomAutosaveFileName(const QString& name) { customAutosaveFileName_ = name; }

    // The current sensor code, part of the default autosave file name.
    void setSensorCode(const QString& code) { sensorCode_ = code; }

    // Writes the header and the memo's lines over the file at `path`. A file
    // that cannot be written is reported and leaves the old one as it was;
    // returns whether it was written.
    bool SalvaLog(const QString& path);
    QString autoSavePath() const;

    // Once the stored values are in the controls: the period, then the switch.
    void runActions();

    void BtnVisualizzaLogClick();
    void BtnClearLogClick();
    void BitBtnSaveTempClick();
    void EditAutoSaveLogChange();
    void chkAutoSaveLogClick();
    void TimerAutoSaveTimer();
    // When the program is told to end: with autosave running, the lines the
    // memo gained since the last tick reach the file. Nothing waits for the
    // user; a file that cannot be written is only logged.
    void saveBeforeEnd();
    void AdvGlowButton1Click();
    void AdvBtnVisualizzaStampaClick();

private:
    void wireControls();
    QByteArray header() const;
    QString chooseTextFile(const QString& fileName);
    void reportUnwritable(const QString& path, const QString& reason);
    // The autosave file written and logged, or why it was not.
    std::optional<QString> autoSaveNow(const QString& path);
    void applyTimerState();

    const DisplayWidgets& w_;
    const SensorLinkState& sensor_;
    const DisplayStrings& strings_;
    Prompts& prompts_;
    Shell& shell_;
    QString sensorCode_;
    QString customAutosaveFileName_;
    AutoSaveWriter autoSave_;
    QObject* saveDialogTxt_;
    bool autoSaveOn_ = false;
    bool reporting_ = false;
};
