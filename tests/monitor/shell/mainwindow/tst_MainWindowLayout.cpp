/*
 * Builds the main window once through BuildMainWindow, with no application logic attached, and
 * checks the state it is in then: element names, defaults, enabled states, hidden overlays,
 * timers, tray menu, status bar and placement. The tests of the window share it, so one that shows
 * it hides it again and one that sets a text in the status bar restores it. Tests with a list of
 * cases take them from the function of the same name ending in _data, whose rows point into the
 * built window. The last two tests work on a colour selector of their own instead.
 */
#include "FakeClock.h"
#include "common/widgets/ColorSelector.h"
#include "common/widgets/OfficeStatusBar.h"
#include "common/widgets/RoundLed.h"
#include "common/widgets/StatusShape.h"
#include "monitor/alarms/evaluation/LongTimer.h"
#include "monitor/display/MeasurementMemo.h"
#include "monitor/display/TextTrayIcon.h"
#include "monitor/display/ThermometerGauge.h"
#include "monitor/shell/mainwindow/MainWindowBuilder.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <qcustomplot.h>

// Adds a row named exactly like the member, through the # operator, so the row's name doubles as
// the expected object name. The cast brings each class to QObject*, the declared type of the
// column, which the fetch must match. It compiles only where the member's class is fully defined,
// so an element of a new class needs its header included above.
#define ELEMENT(member) QTest::newRow(#member) << static_cast<QObject*>(w_.member)
// Like ELEMENT, but for a column of QAbstractButton* followed by the state expected at the start.
// A member that is no button is refused by the compiler.
#define BUTTON(member, expected)                                                                   \
    QTest::newRow(#member) << static_cast<QAbstractButton*>(w_.member) << (expected)

// Qt Test runs the private slots in the order declared here, with initTestCase ahead of the other
// tests and their _data functions. The status bar's first test relies on this order, because it
// expects a clock that no earlier test has moved.
class MainWindowLayoutTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void everyElementAnswersToItsMemberName_data();
    void everyElementAnswersToItsMemberName();
    void ribbonShowsSixPagesInOrder();
    void actionButtonsWaitForTheirHandlers_data();
    void actionButtonsWaitForTheirHandlers();
    void switchesStartInTheirDesignedState_data();
    void switchesStartInTheirDesignedState();
    void gatedControlsStartDisabled();
    void slidersCombosAndEditsHoldTheirDefaults();
    void readingsShowNoValueYet();
    void overlaysStartHidden();
    void chartDrawsTwoSeriesOverTime();
    void trayIconsShareTheWindowMenu();
    void timers_data();
    void timers();
    void statusBarStartsDisconnectedAndShowsTheClock();
    void statusBarProgressStaysWithinItsRange();
    void areasSitInTheirPlaces();
    void colorSelectorOffersAutomaticAndPalette();
    void colorSelectorOffersMoreColorsOnlyWhenSomeoneListens();

private:
    // Declared before form_ and so destroyed after it: the window is built on this clock and must
    // not outlive it.
    FakeClock clock_;
    QMainWindow form_;
    // Filled by initTestCase; its pointers lead to elements that live inside form_.
    MainWidgets w_;
};

// Runs once, before the _data functions, which read w_ while they add their rows and would
// otherwise hand out pointers not yet set.
void MainWindowLayoutTest::initTestCase() {
    w_ = BuildMainWindow(&form_, clock_);
}

// A new element of the window needs its own row here, since the test below checks just the names
// listed.
void MainWindowLayoutTest::everyElementAnswersToItsMemberName_data() {
    QTest::addColumn<QObject*>("element");
    ELEMENT(AdvToolBarPager1);
    ELEMENT(AdvPageAcquisizione);
    ELEMENT(AdvPageImpostazioni);
    ELEMENT(AdvPageGrafico);
    ELEMENT(AdvPageDispositivo);
    ELEMENT(AdvPageWeb);
    ELEMENT(AdvPageHelp);
    ELEMENT(AdvToolBarStampa);
    ELEMENT(AdvBtnStampa);
    ELEMENT(AdvBtnEsporta);
    ELEMENT(AdvToolBarAcquisizione);
    ELEMENT(Inizia1);
    ELEMENT(Termina1);
    ELEMENT(AdvToolBarLog);
    ELEMENT(AdvBtnVisualizzaStampa);
    ELEMENT(AdvBtnSalva);
    ELEMENT(chkAutoSaveLog);
    ELEMENT(LblOgni);
    ELEMENT(EditAutoSaveLog);
    ELEMENT(LblMinuti);
    ELEMENT(LblAutoSaveTime);
    ELEMENT(AdvGlowButton1);
    ELEMENT(AdvToolBarPreferenze);
    ELEMENT(LblLingua);
    ELEMENT(cmdLingua);
    ELEMENT(ChkAvviaRidotto);
    ELEMENT(cmbGradi);
    ELEMENT(ChkAutoStartMonitor);
    ELEMENT(ChkAutoUpdate);
    ELEMENT(AdvToolBarAllarmi);
    ELEMENT(AdvBtnImpostazioni);
    ELEMENT(CheckAllarmeEmail);
    ELEMENT(MostraPopUp);
    ELEMENT(AdvToolBarNotifica);
    ELEMENT(CheckTempTrayIcon);
    ELEMENT(CheckRHTrayIcon);
    ELEMENT(AdvToolBarServizio);
    ELEMENT(AdvBtnServizio);
    ELEMENT(AdvToolBarGrafico);
    ELEMENT(Abilitato2);
    ELEMENT(Svuota1);
    ELEMENT(DrawAll);
    ELEMENT(chkTemp);
    ELEMENT(chkRH);
    ELEMENT(ColorTemp);
    ELEMENT(ColorRH);
    ELEMENT(AdvToolBarAsseV);
    ELEMENT(AsseVertAutomatico);
    ELEMENT(LblAyMin);
    ELEMENT(AyMin);
    ELEMENT(Label12);
    ELEMENT(LblAyMax);
    ELEMENT(AyMax);
    ELEMENT(Label15);
    ELEMENT(AdvToolBarAsseO);
    ELEMENT(AsseOrizAutomatico);
    ELEMENT(AsseOrizSec);
    ELEMENT(AxValore);
    ELEMENT(AxValoreMisura);
    ELEMENT(AsseOrizPerc);
    ELEMENT(LblAxMin);
    ELEMENT(AxMin);
    ELEMENT(LblAxMinPerc);
    ELEMENT(LblAxMax);
    ELEMENT(AxMax);
    ELEMENT(LblAxMaxPerc);
    ELEMENT(AdvToolBarSensore);
    ELEMENT(Label5);
    ELEMENT(TrackBarRitardo);
    ELEMENT(LblRitardo);
    ELEMENT(Label18);
    ELEMENT(BtnSet);
    ELEMENT(ChkSelfHeat);
    ELEMENT(AdvToolBarCalibrazione);
    ELEMENT(LblValoreCal);
    ELEMENT(TrackBarCalib);
    ELEMENT(LblCal);
    ELEMENT(AdvToolBarBluettoth);
    ELEMENT(CheckBTon);
    ELEMENT(CheckBTrilevabile);
    ELEMENT(CheckRicaricaON);
    ELEMENT(LblBatteria);
    ELEMENT(AdvToolBarDispositivo);
    ELEMENT(AdvGlowButton2);
    ELEMENT(AdvToolBar11);
    ELEMENT(Label2);
    ELEMENT(WebUsername);
    ELEMENT(Label4);
    ELEMENT(WebPassword);
    ELEMENT(shStatoLogin);
    ELEMENT(btnLogin);
    ELEMENT(ProgressBarLogin);
    ELEMENT(AdvToolBar18);
    ELEMENT(chkSendWeb);
    ELEMENT(chkAbilitaPush);
    ELEMENT(Label3);
    ELEMENT(CodiceSens);
    ELEMENT(shStatoSens);
    ELEMENT(btnVerifica);
    ELEMENT(AdvToolBarGuida);
    ELEMENT(AdvGlowManuale);
    ELEMENT(AdvBtnGuida);
    ELEMENT(AdvToolBarContatti);
    ELEMENT(AdvBtnWeb);
    ELEMENT(AdvBtnEmail);
    ELEMENT(AdvToolBarProgramma);
    ELEMENT(AdvBtnInfo);
    ELEMENT(AdvBtnUpdate);
    ELEMENT(PanelLaterale);
    ELEMENT(iLedPortOpen);
    ELEMENT(LblConnesso);
    ELEMENT(Label1);
    ELEMENT(time);
    ELEMENT(RDbutton);
    ELEMENT(ExitBtn);
    ELEMENT(PanelValori);
    ELEMENT(LblTemps);
    ELEMENT(LblTemp);
    ELEMENT(LblRHs);
    ELEMENT(LblRH);
    ELEMENT(LblDPs);
    ELEMENT(LblDP);
    ELEMENT(LbLTPs);
    ELEMENT(LbLTP);
    ELEMENT(LogMemo);
    ELEMENT(BtnVisualizzaLog);
    ELEMENT(BtnClearLog);
    ELEMENT(Grafico);
    ELEMENT(TitoloGrafico);
    ELEMENT(Series1);
    ELEMENT(Series2);
    ELEMENT(PanelAttesa);
    ELEMENT(ProgressAttesa);
    ELEMENT(LblAttesa);
    ELEMENT(btnFullScreen);
    ELEMENT(vrThermoMeterTemp);
    ELEMENT(vrThermoMeterRH);
    ELEMENT(AdvOfficeStatusBar1);
    ELEMENT(TextTrayTemp);
    ELEMENT(TextTrayRH);
    ELEMENT(AdvPopupMenu1);
    ELEMENT(MostraFinestra1);
    ELEMENT(NascondiFinestra1);
    ELEMENT(Esci1);
    ELEMENT(Timer1);
    ELEMENT(TimerAttesaAllarme);
    ELEMENT(TimerAutoSave);
    ELEMENT(TimerAutoUpdate);
    ELEMENT(TimerEmailFunzionamRegolare);
    ELEMENT(TimerProgressBarLogin);
}

// The translation tables and the tests find elements by these names, so a
// name must lead to exactly this element of this window.
void MainWindowLayoutTest::everyElementAnswersToItsMemberName() {
    QFETCH(QObject*, element);
    const QString name = QString::fromLatin1(QTest::currentDataTag());
    // A null element has to end the test here, before its name is read.
    QVERIFY(element);
    QCOMPARE(element->objectName(), name);
    // The search covers the whole tree below the window. Finding none means the element does not
    // belong to form_; finding two means that a lookup by name could return the wrong one.
    const QList<QObject*> found = form_.findChildren<QObject*>(name);
    QCOMPARE(found.size(), 1);
    QCOMPARE(found.first(), element);
}

// The double ampersand is how Qt writes a literal one in a tab's text: tabText returns it as it
// was set, while the tab draws a single one.
void MainWindowLayoutTest::ribbonShowsSixPagesInOrder() {
    const QStringList captions = {QStringLiteral("Acquisizione"), QStringLiteral("Impostazioni"),
                                  QStringLiteral("Grafico"),      QStringLiteral("Dispositivo"),
                                  QStringLiteral("Web && App"),   QStringLiteral("Help")};
    const QList<QWidget*> pages = {w_.AdvPageAcquisizione, w_.AdvPageImpostazioni,
                                   w_.AdvPageGrafico,      w_.AdvPageDispositivo,
                                   w_.AdvPageWeb,          w_.AdvPageHelp};
    // The count is compared first, because the loop over the six captions would not notice a
    // seventh page.
    QCOMPARE(w_.AdvToolBarPager1->count(), captions.size());
    for (int i = 0; i < captions.size(); ++i) {
        QCOMPARE(w_.AdvToolBarPager1->tabText(i), captions[i]);
        // Comparing the widget as well as the text catches a right caption placed on the wrong
        // page.
        QCOMPARE(w_.AdvToolBarPager1->widget(i), pages[i]);
    }
    QCOMPARE(w_.AdvToolBarPager1->currentIndex(), 0);
}

// ExitBtn has no row here because it must work from the start, as gatedControlsStartDisabled
// checks.
void MainWindowLayoutTest::actionButtonsWaitForTheirHandlers_data() {
    QTest::addColumn<QObject*>("element");
    ELEMENT(AdvBtnStampa);
    ELEMENT(AdvBtnEsporta);
    ELEMENT(Inizia1);
    ELEMENT(Termina1);
    ELEMENT(AdvBtnVisualizzaStampa);
    ELEMENT(AdvBtnSalva);
    ELEMENT(AdvGlowButton1);
    ELEMENT(AdvBtnImpostazioni);
    ELEMENT(AdvBtnServizio);
    ELEMENT(Svuota1);
    ELEMENT(BtnSet);
    ELEMENT(AdvGlowButton2);
    ELEMENT(btnLogin);
    ELEMENT(btnVerifica);
    ELEMENT(AdvGlowManuale);
    ELEMENT(AdvBtnGuida);
    ELEMENT(AdvBtnWeb);
    ELEMENT(AdvBtnEmail);
    ELEMENT(AdvBtnInfo);
    ELEMENT(AdvBtnUpdate);
    ELEMENT(BtnVisualizzaLog);
    ELEMENT(BtnClearLog);
    ELEMENT(RDbutton);
}

// isEnabled is also false for a widget inside a disabled parent, so a row passes whether the
// button itself or a container around it is disabled.
void MainWindowLayoutTest::actionButtonsWaitForTheirHandlers() {
    QFETCH(QObject*, element);
    QVERIFY(!qobject_cast<QWidget*>(element)->isEnabled());
}

// Being checked and being enabled are independent: CheckRHTrayIcon starts checked here, although
// gatedControlsStartDisabled expects it disabled. AsseOrizSec and AsseOrizPerc start as opposites,
// one on and the other off.
void MainWindowLayoutTest::switchesStartInTheirDesignedState_data() {
    QTest::addColumn<QAbstractButton*>("button");
    QTest::addColumn<bool>("checked");
    BUTTON(chkAutoSaveLog, false);
    BUTTON(ChkAvviaRidotto, false);
    BUTTON(ChkAutoStartMonitor, true);
    BUTTON(ChkAutoUpdate, true);
    BUTTON(CheckAllarmeEmail, false);
    BUTTON(MostraPopUp, true);
    BUTTON(CheckTempTrayIcon, true);
    BUTTON(CheckRHTrayIcon, true);
    BUTTON(Abilitato2, true);
    BUTTON(DrawAll, false);
    BUTTON(chkTemp, true);
    BUTTON(chkRH, true);
    BUTTON(AsseVertAutomatico, true);
    BUTTON(AsseOrizAutomatico, true);
    BUTTON(AsseOrizSec, true);
    BUTTON(AsseOrizPerc, false);
    BUTTON(ChkSelfHeat, false);
    BUTTON(CheckBTon, false);
    BUTTON(CheckBTrilevabile, false);
    BUTTON(CheckRicaricaON, false);
    BUTTON(chkSendWeb, false);
    BUTTON(chkAbilitaPush, false);
}

// A switch keeps its state until clicked again; one that sprang back would
// lose the user's choice.
void MainWindowLayoutTest::switchesStartInTheirDesignedState() {
    QFETCH(QAbstractButton*, button);
    QFETCH(bool, checked);
    // A button that is not checkable reads as unchecked, so without this line the rows expecting
    // false would pass on it.
    QVERIFY(button->isCheckable());
    QCOMPARE(button->isChecked(), checked);
}

// Lists first what must start disabled, then what must accept input from the start. A control
// moved from one group to the other in the builder has to move here too.
void MainWindowLayoutTest::gatedControlsStartDisabled() {
    QVERIFY(!w_.AdvToolBarBluettoth->isEnabled());
    QVERIFY(!w_.CheckBTon->isEnabled());
    QVERIFY(!w_.CheckRHTrayIcon->isEnabled());
    QVERIFY(!w_.chkSendWeb->isEnabled());
    QVERIFY(!w_.chkAbilitaPush->isEnabled());

    for (QWidget* control : QList<QWidget*>{w_.ExitBtn,
                                            w_.chkAutoSaveLog,
                                            w_.EditAutoSaveLog,
                                            w_.cmdLingua,
                                            w_.cmbGradi,
                                            w_.ChkAvviaRidotto,
                                            w_.CheckAllarmeEmail,
                                            w_.MostraPopUp,
                                            w_.CheckTempTrayIcon,
                                            w_.Abilitato2,
                                            w_.DrawAll,
                                            w_.chkTemp,
                                            w_.chkRH,
                                            w_.ColorTemp,
                                            w_.ColorRH,
                                            w_.AsseVertAutomatico,
                                            w_.AyMin,
                                            w_.AsseOrizAutomatico,
                                            w_.AxValore,
                                            w_.AxValoreMisura,
                                            w_.TrackBarRitardo,
                                            w_.ChkSelfHeat,
                                            w_.TrackBarCalib,
                                            w_.WebUsername,
                                            w_.WebPassword,
                                            w_.CodiceSens}) {
        // The message names the control, because a failure reports the same source line for every
        // turn of the loop.
        QVERIFY2(control->isEnabled(), qPrintable(control->objectName()));
    }
    // The menu offers to hide the window and not to show it right after the build, even though the
    // form has not been on screen yet.
    QVERIFY(w_.NascondiFinestra1->isEnabled());
    QVERIFY(!w_.MostraFinestra1->isEnabled());
    QVERIFY(w_.Esci1->isEnabled());
}

// Several defaults have to agree with what readingsShowNoValueYet expects: TrackBarRitardo at 2
// goes with the label 2, TrackBarCalib at 0 with the label 0°C, and the axis limits 0 and 60 with
// the scale of the temperature gauge. A default changed in one place needs its counterpart changed
// as well.
void MainWindowLayoutTest::slidersCombosAndEditsHoldTheirDefaults() {
    QCOMPARE(w_.TrackBarRitardo->minimum(), 1);
    QCOMPARE(w_.TrackBarRitardo->maximum(), 250);
    QCOMPARE(w_.TrackBarRitardo->value(), 2);
    QCOMPARE(w_.TrackBarRitardo->pageStep(), 25);
    QCOMPARE(w_.TrackBarCalib->minimum(), -30);
    QCOMPARE(w_.TrackBarCalib->maximum(), 30);
    QCOMPARE(w_.TrackBarCalib->value(), 0);
    QCOMPARE(w_.TrackBarCalib->pageStep(), 10);

    // Collects the texts exactly as listed, including the spaces around some of them, so that a
    // single comparison covers wording, order and number of items.
    const auto items = [](const QComboBox* combo) {
        QStringList texts;
        for (int i = 0; i < combo->count(); ++i) {
            texts << combo->itemText(i);
        }
        return texts;
    };
    QCOMPARE(items(w_.cmdLingua),
             QStringList({QStringLiteral(" English "), QStringLiteral(" Italiano "),
                          QStringLiteral(" Español ")}));
    // Index 1 is Italian, the language of the captions the builder sets.
    QCOMPARE(w_.cmdLingua->currentIndex(), 1);
    QCOMPARE(items(w_.cmbGradi), QStringList({QStringLiteral(" °C "), QStringLiteral(" °F ")}));
    QCOMPARE(w_.cmbGradi->currentIndex(), 0);
    QCOMPARE(items(w_.AxValoreMisura),
             QStringList({QStringLiteral("sec"), QStringLiteral("min"), QStringLiteral("ore")}));
    QCOMPARE(w_.AxValoreMisura->currentIndex(), 0);
    // Editable with an empty list: until items are added, a text can only be typed in.
    QVERIFY(w_.CodiceSens->isEditable());
    QCOMPARE(w_.CodiceSens->count(), 0);

    QCOMPARE(w_.EditAutoSaveLog->text(), QStringLiteral("1"));
    QCOMPARE(w_.AyMin->text(), QStringLiteral("0"));
    QCOMPARE(w_.AyMax->text(), QStringLiteral("60"));
    QCOMPARE(w_.AxValore->text(), QStringLiteral("30"));
    QCOMPARE(w_.AxMin->text(), QStringLiteral("0"));
    QCOMPARE(w_.AxMax->text(), QStringLiteral("100"));
    QCOMPARE(w_.WebUsername->text(), QString());
    QCOMPARE(w_.WebPassword->echoMode(), QLineEdit::Password);
    QVERIFY(w_.time->isReadOnly());
    // The pens of the two series are expected in the same red and blue in
    // chartDrawsTwoSeriesOverTime, so selector and line agree from the start.
    QCOMPARE(w_.ColorTemp->color(), QColor(Qt::red));
    QCOMPARE(w_.ColorRH->color(), QColor(Qt::blue));
}

// With no reading, the four value labels show a dash and their unit, and the upper peak marks rest
// at the top of their scales, 60 for the temperature and 100 for the humidity.
void MainWindowLayoutTest::readingsShowNoValueYet() {
    QCOMPARE(w_.LblTemp->text(), QStringLiteral("- °C"));
    QCOMPARE(w_.LblRH->text(), QStringLiteral("- %"));
    QCOMPARE(w_.LblDP->text(), QStringLiteral("- °C"));
    QCOMPARE(w_.LbLTP->text(), QStringLiteral("- °C"));
    QCOMPARE(w_.LblRitardo->text(), QStringLiteral("2"));
    QCOMPARE(w_.LblCal->text(), QStringLiteral("0°C"));
    QCOMPARE(w_.RDbutton->text(), QStringLiteral("Start"));
    QCOMPARE(w_.LogMemo->lineCount(), 0);
    QVERIFY(!w_.iLedPortOpen->isOn());
    QCOMPARE(w_.shStatoLogin->color(), QColor(255, 0, 0));
    QCOMPARE(w_.shStatoSens->color(), QColor(255, 0, 0));

    QCOMPARE(w_.vrThermoMeterTemp->caption(), QStringLiteral("Temperatura"));
    QCOMPARE(w_.vrThermoMeterTemp->minimum(), 0.0);
    QCOMPARE(w_.vrThermoMeterTemp->maximum(), 60.0);
    // Four small steps make one step on both gauges: 10 / 2.5 here and 20 / 5 on the humidity
    // gauge.
    QCOMPARE(w_.vrThermoMeterTemp->smallStep(), 2.5);
    QCOMPARE(w_.vrThermoMeterTemp->step(), 10.0);
    QCOMPARE(w_.vrThermoMeterTemp->peakMinimum(), 0.0);
    QCOMPARE(w_.vrThermoMeterTemp->peakMaximum(), 60.0);
    QCOMPARE(w_.vrThermoMeterTemp->value(), 0.0);
    QCOMPARE(w_.vrThermoMeterRH->caption(), QStringLiteral("Umidità"));
    QCOMPARE(w_.vrThermoMeterRH->maximum(), 100.0);
    QCOMPARE(w_.vrThermoMeterRH->smallStep(), 5.0);
    QCOMPARE(w_.vrThermoMeterRH->step(), 20.0);
    QCOMPARE(w_.vrThermoMeterRH->peakMaximum(), 100.0);
}

// isHidden tells an element hidden on its own account from one that is off screen because its
// window is. The form has not been shown yet, so isVisible would be false for the chart and the
// gauges too and could not tell them from the overlays.
void MainWindowLayoutTest::overlaysStartHidden() {
    QVERIFY(w_.PanelAttesa->isHidden());
    QCOMPARE(w_.LblAttesa->text(), QStringLiteral("Salvataggio impostazioni in corso...."));
    QVERIFY(w_.btnFullScreen->isHidden());
    QCOMPARE(w_.btnFullScreen->text(), QStringLiteral("Chiudi FullScreen"));
    QVERIFY(w_.ProgressBarLogin->isHidden());
    QCOMPARE(w_.ProgressBarLogin->maximum(), 10);
    for (QWidget* shown : QList<QWidget*>{w_.Grafico, w_.vrThermoMeterTemp, w_.vrThermoMeterRH,
                                          w_.PanelValori, w_.PanelLaterale, w_.LogMemo}) {
        QVERIFY2(!shown->isHidden(), qPrintable(shown->objectName()));
    }
}

// Comparing pointers ties graph index 0 to Series1 and index 1 to Series2, so a series is the same
// object whether reached by index or by member. The count of two excludes any further graph in the
// plot.
void MainWindowLayoutTest::chartDrawsTwoSeriesOverTime() {
    QCOMPARE(w_.Grafico->graphCount(), 2);
    QCOMPARE(w_.Grafico->graph(0), static_cast<QCPGraph*>(w_.Series1));
    QCOMPARE(w_.Grafico->graph(1), static_cast<QCPGraph*>(w_.Series2));
    QCOMPARE(w_.Series1->pen().color(), QColor(Qt::red));
    QCOMPARE(w_.Series2->pen().color(), QColor(Qt::blue));
    QVERIFY(!w_.Series1->hasReadings());
    // The cast gives null if the axis carries another kind of ticker, which is why the result is
    // checked before its format is read.
    auto ticker = w_.Grafico->xAxis->ticker().dynamicCast<QCPAxisTickerDateTime>();
    QVERIFY(ticker);
    QCOMPARE(ticker->dateTimeFormat(), QStringLiteral("h:mm"));
    QVERIFY(!w_.Grafico->legend->visible());
    QCOMPARE(w_.TitoloGrafico->text(), QStringLiteral("Storico Temperature e Umidità Rilevate"));
}

// Both icons start with the text OF and a hint that names the quantity without a value.
void MainWindowLayoutTest::trayIconsShareTheWindowMenu() {
    QCOMPARE(w_.TextTrayTemp->text(), QStringLiteral("OF"));
    QCOMPARE(w_.TextTrayRH->text(), QStringLiteral("OF"));
    QCOMPARE(w_.TextTrayTemp->hint(), QStringLiteral("Temperatura Rilevata"));
    QCOMPARE(w_.TextTrayRH->hint(), QStringLiteral("Umidità Rilevata"));
    QCOMPARE(w_.TextTrayTemp->color(), QColor(255, 217, 217));
    QCOMPARE(w_.TextTrayRH->color(), QColor(204, 232, 255));

    const QList<QAction*> items = w_.AdvPopupMenu1->actions();
    // The separator is an action as well, so three entries make a count of four and Esci1 sits at
    // index 3.
    QCOMPARE(items.size(), 4);
    QCOMPARE(items[0], w_.MostraFinestra1);
    QCOMPARE(items[1], w_.NascondiFinestra1);
    QVERIFY(items[2]->isSeparator());
    QCOMPARE(items[3], w_.Esci1);
    QCOMPARE(w_.MostraFinestra1->text(), QStringLiteral("Mostra Finestra"));
    QCOMPARE(w_.NascondiFinestra1->text(), QStringLiteral("Nascondi Finestra"));
    QCOMPARE(w_.Esci1->text(), QStringLiteral("Esci"));
}

// The columns are QObject* and qint64 so that QTimer and LongTimer fit the same rows.
// TimerAttesaAllarme is the one timer expected to run as soon as the window is built.
void MainWindowLayoutTest::timers_data() {
    QTest::addColumn<QObject*>("timer");
    QTest::addColumn<qint64>("interval");
    QTest::addColumn<bool>("active");
    QTest::newRow("Timer1") << (QObject*)w_.Timer1 << qint64(1000) << false;
    QTest::newRow("TimerAttesaAllarme")
        << (QObject*)w_.TimerAttesaAllarme << qint64(3600000) << true;
    // An interval of 0 goes with an inactive timer: a QTimer started at 0 fires on each pass of
    // the event loop.
    QTest::newRow("TimerAutoSave") << (QObject*)w_.TimerAutoSave << qint64(0) << false;
    QTest::newRow("TimerAutoUpdate") << (QObject*)w_.TimerAutoUpdate << qint64(2000) << false;
    QTest::newRow("TimerEmailFunzionamRegolare")
        << (QObject*)w_.TimerEmailFunzionamRegolare << qint64(0) << false;
    QTest::newRow("TimerProgressBarLogin")
        << (QObject*)w_.TimerProgressBarLogin << qint64(100) << false;
}

void MainWindowLayoutTest::timers() {
    QFETCH(QObject*, timer);
    QFETCH(qint64, interval);
    QFETCH(bool, active);
    // The class is found at run time, because a QTimer tells its length through interval() and a
    // LongTimer through period().
    if (auto* plain = qobject_cast<QTimer*>(timer)) {
        QCOMPARE(plain->interval(), interval);
        QCOMPARE(plain->isActive(), active);
    } else {
        auto* longTimer = qobject_cast<LongTimer*>(timer);
        // An object of neither class, or a null pointer, ends the test here before anything is
        // read from it.
        QVERIFY(longTimer);
        QCOMPARE(longTimer->period(), interval);
        QCOMPARE(longTimer->isActive(), active);
    }
}

// The steps build on one another, from the initial texts through a new clock format to a running
// clock. The end of the test hides the form and restores the format and the state text, since the
// window is shared.
void MainWindowLayoutTest::statusBarStartsDisconnectedAndShowsTheClock() {
    OfficeStatusBar* bar = w_.AdvOfficeStatusBar1;
    // QMainWindow::statusBar() creates a plain bar when the window has none, so comparing pointers
    // is what proves that the builder installed this one.
    QCOMPARE(form_.statusBar(), bar);
    QCOMPARE(bar->panelText(OfficeStatusBar::StatePanel), QStringLiteral("Stato: Disconnesso"));
    QCOMPARE(bar->panelText(OfficeStatusBar::TextPanel), QString());
    // The property is reached by its name here and below. setProperty returns true only for a
    // declared property, so a renamed one makes the test fail.
    QCOMPARE(bar->property("clockFormat").toString(), QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    // This is the time the fake clock starts with; no test before this one advances it.
    QCOMPARE(bar->panelText(OfficeStatusBar::ClockPanel), QStringLiteral("14/03/2026 13:48:20"));

    // A language switch sets the format through the property.
    QVERIFY(bar->setProperty("clockFormat", QStringLiteral("MM/dd/yyyy hh:mm:ss")));
    // The new format must show at once: no events are processed between setting it and this
    // comparison.
    QCOMPARE(bar->panelText(OfficeStatusBar::ClockPanel), QStringLiteral("03/14/2026 13:48:20"));

    // It ticks while on screen.
    form_.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form_));
    // 65000 ms are one minute and five seconds, which takes 13:48:20 to 13:49:25. The bar picks
    // the new time up while events run, hence the comparison that retries.
    clock_.advance(65000);
    QTRY_COMPARE(bar->panelText(OfficeStatusBar::ClockPanel),
                 QStringLiteral("03/14/2026 13:49:25"));
    form_.hide();
    bar->setClockFormat(QStringLiteral("dd/MM/yyyy hh:mm:ss"));

    bar->setPanelText(OfficeStatusBar::StatePanel, QStringLiteral("Stato: Connesso"));
    QCOMPARE(bar->panelText(OfficeStatusBar::StatePanel), QStringLiteral("Stato: Connesso"));
    // The progress panel takes no text: what is set there is dropped and the panel reads back
    // empty.
    bar->setPanelText(OfficeStatusBar::ProgressPanel, QStringLiteral("ignored"));
    QCOMPARE(bar->panelText(OfficeStatusBar::ProgressPanel), QString());
    bar->setPanelText(OfficeStatusBar::StatePanel, QStringLiteral("Stato: Disconnesso"));
}

// Positions are held between 0 and the maximum: with a maximum of 10, 12 becomes 10 and -3 becomes
// 0. A maximum of 0 is raised to 1, which keeps the range from being empty.
void MainWindowLayoutTest::statusBarProgressStaysWithinItsRange() {
    OfficeStatusBar* bar = w_.AdvOfficeStatusBar1;
    QCOMPARE(bar->progressPosition(), 0);
    bar->setProgressMaximum(10);
    bar->setProgressPosition(4);
    QCOMPARE(bar->progressMaximum(), 10);
    QCOMPARE(bar->progressPosition(), 4);
    bar->setProgressPosition(12);
    QCOMPARE(bar->progressPosition(), 10);
    bar->setProgressPosition(-3);
    QCOMPARE(bar->progressPosition(), 0);
    // 9 fits the range up to 10 but not the next one up to 5, so lowering the maximum has to pull
    // the position down with it.
    bar->setProgressPosition(9);
    bar->setProgressMaximum(5);
    QCOMPARE(bar->progressPosition(), 5);
    bar->setProgressMaximum(0);
    QCOMPARE(bar->progressMaximum(), 1);
    bar->setProgressPosition(0);
}

// The ribbon on top, the chart below it, then gauges, value panel and side
// bar side by side with their tops aligned.
void MainWindowLayoutTest::areasSitInTheirPlaces() {
    // Layouts give the areas their places when the form is shown, so nothing is measured before it
    // is exposed.
    form_.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form_));
    // A widget's own position is relative to its parent. Mapping each corner to the form gives one
    // coordinate system for areas that may sit in different containers.
    const auto area = [this](QWidget* widget) {
        return QRect(widget->mapTo(&form_, QPoint(0, 0)), widget->size());
    };
    const QRect ribbon = area(w_.AdvToolBarPager1);
    const QRect chart = area(w_.Grafico);
    const QRect temp = area(w_.vrThermoMeterTemp);
    const QRect rh = area(w_.vrThermoMeterRH);
    const QRect values = area(w_.PanelValori);
    const QRect side = area(w_.PanelLaterale);

    // bottom() and right() of a QRect name the last pixel inside it, so a strict less-than lets
    // areas touch but not overlap: a ribbon 100 px high at 0 ends at 99, and the chart may start
    // at 100.
    QVERIFY(ribbon.bottom() < chart.top());
    QVERIFY(chart.bottom() < temp.top());
    QCOMPARE(rh.top(), temp.top());
    QCOMPARE(values.top(), temp.top());
    QCOMPARE(side.top(), temp.top());
    QVERIFY(temp.right() < rh.left());
    QVERIFY(rh.right() < values.left());
    QVERIFY(values.right() < side.left());
    // The form's last column is width - 1, so this keeps the side bar from running past the right
    // edge.
    QVERIFY(side.right() < form_.width());
    // The chart must not be squeezed flat by the row below it: with gauges 200 px high it needs
    // more than 100.
    QVERIFY(chart.height() > temp.height() / 2);
    form_.hide();
}

// Covers two ways of choosing from the menu, the automatic colour and a swatch, each of which must
// set the colour and emit colorSelected once. The spy is created after the initial colours are
// set, so it counts the choices alone.
void MainWindowLayoutTest::colorSelectorOffersAutomaticAndPalette() {
    ColorSelector selector;
    selector.setAutomaticColor(Qt::red);
    selector.setColor(Qt::green);
    QSignalSpy selected(&selector, &ColorSelector::colorSelected);

    selector.automaticAction()->trigger();
    QCOMPARE(selector.color(), QColor(Qt::red));
    QCOMPARE(selected.size(), 1);

    const QList<QColor> palette = ColorSelector::paletteColors();
    QCOMPARE(palette.size(), 40);
    // The grid is found by its object name, so that other buttons of the menu are not counted as
    // swatches.
    auto* grid = selector.menu()->findChild<QWidget*>(QStringLiteral("palette"));
    QVERIFY(grid);
    const QList<QToolButton*> swatches = grid->findChildren<QToolButton*>();
    QCOMPARE(swatches.size(), palette.size());
    // Index 13 is an example: the button and the palette entry with the same index must match, so
    // the swatches have to be created in palette order.
    swatches[13]->click();
    QCOMPARE(selector.color(), palette[13]);
    QCOMPARE(selected.size(), 2);
    // last() is the newest emission and first() its first argument, the chosen colour.
    QCOMPARE(selected.last().first().value<QColor>(), palette[13]);

    // A colour set by the program is not a choice of the user.
    selector.setColor(Qt::yellow);
    QCOMPARE(selected.size(), 2);
    // Set by name, like the status bar's clockFormat; the caption of the action must follow the
    // property.
    QVERIFY(selector.setProperty("automaticText", QStringLiteral("Automatic")));
    QCOMPARE(selector.automaticAction()->text(), QStringLiteral("Automatic"));
}

// The entry is checked after aboutToShow, which the test emits by hand in place of opening the
// menu. With nothing connected to moreColorsRequested the entry must be disabled, since choosing
// it would have no effect.
void MainWindowLayoutTest::colorSelectorOffersMoreColorsOnlyWhenSomeoneListens() {
    ColorSelector selector;
    QCOMPARE(selector.moreColorsText(), QStringLiteral("Altri Colori..."));
    Q_EMIT selector.menu()->aboutToShow();
    QVERIFY(!selector.moreColorsAction()->isEnabled());

    // The spy connects to the signal and so is itself the listener that enables the entry the next
    // time the menu is about to open.
    QSignalSpy asked(&selector, &ColorSelector::moreColorsRequested);
    Q_EMIT selector.menu()->aboutToShow();
    QVERIFY(selector.moreColorsAction()->isEnabled());
    selector.moreColorsAction()->trigger();
    QCOMPARE(asked.size(), 1);
}

QTEST_MAIN(MainWindowLayoutTest)
#include "tst_MainWindowLayout.moc"
