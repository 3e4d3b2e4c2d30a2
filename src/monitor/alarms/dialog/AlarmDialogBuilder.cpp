#include "AlarmDialogBuilder.h"

#include <QDialog>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// The longest message the SMS gateway takes in one part.
constexpr qsizetype SmsMaxLength = 160;

template <typename T> T* Named(T* object, const char* name) {
    object->setObjectName(QString::fromLatin1(name));
    return object;
}

QLabel* NewLabel(QWidget* parent, const char* name, const QString& text) {
    return Named(new QLabel(text, parent), name);
}

QLineEdit* NewEdit(QWidget* parent, const char* name, const QString& text = {}) {
    return Named(new QLineEdit(text, parent), name);
}

QLineEdit* NewMaskedEdit(QWidget* parent, const char* name) {
    QLineEdit* edit = NewEdit(parent, name);
    edit->setEchoMode(QLineEdit::Password);
    return edit;
}

QCheckBox* NewCheckBox(QWidget* parent, const char* name, const QString& text) {
    return Named(new QCheckBox(text, parent), name);
}

QPushButton* NewButton(QWidget* parent, const char* name, const QString& text) {
    auto* button = Named(new QPushButton(text, parent), name);
    // Enter in a field must not press a page's button: only "Salva
    // Impostazioni" is the dialog's default.
    button->setAutoDefault(false);
    return button;
}

QComboBox* NewList(QWidget* parent, const char* name, const QStringList& items, int index) {
    auto* list = Named(new QComboBox(parent), name);
    list->addItems(items);
    list->setCurrentIndex(index);
    return list;
}

// A selector the user may also type into. What is typed is a value, never a
// new item, and no completion runs ahead of the typing.
QComboBox* NewEditableSelector(QWidget* parent, const char* name, const QStringList& items) {
    auto* selector = Named(new QComboBox(parent), name);
    selector->setEditable(true);
    selector->setInsertPolicy(QComboBox::NoInsert);
    selector->setCompleter(nullptr);
    selector->addItems(items);
    return selector;
}

QStringList Numbers(int first, int last) {
    QStringList numbers;
    for (int n = first; n <= last; ++n)
        numbers.append(QString::number(n));
    return numbers;
}

QLabel* NewLegend(QWidget* parent, const char* name) {
    QLabel* legend = NewLabel(parent, name,
                              QStringLiteral("$temp$ = Temperatura\n"
                                             "$RH$   = Umidità Relativa\n"
                                             "$data$ = Data e Ora Allarme"));
    // The legend is aligned in columns.
    legend->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    return legend;
}

QWidget* NewPage(QTabWidget* pager, const char* name, const QString& caption) {
    auto* page = Named(new QWidget(pager), name);
    pager->addTab(page, caption);
    return page;
}

QHBoxLayout* Row(std::initializer_list<QWidget*> widgets) {
    auto* row = new QHBoxLayout;
    for (QWidget* widget : widgets)
        row->addWidget(widget);
    row->addStretch(1);
    return row;
}

void BuildIntervalRow(QWidget* page, AlarmDialogWidgets& w, QVBoxLayout* layout) {
    w.Label1 = NewLabel(page, "Label1", QStringLiteral("Intervallo minimo tra ogni invio "));
    w.IntervalloAllarme = NewEdit(page, "IntervalloAllarme");
    w.IntervalloAllarme->setToolTip(
        QStringLiteral("Tempo minimo tra due invii degli allarmi, in secondi"));
    w.Label2 = NewLabel(page, "Label2", QStringLiteral("(secondi)"));
    layout->addLayout(Row({w.Label1, w.IntervalloAllarme, w.Label2}));

    const QStringList sixty = Numbers(0, 59);
    w.AdvOfSel_h = NewEditableSelector(page, "AdvOfSel_h", sixty);
    w.Label3 = NewLabel(page, "Label3", QStringLiteral("ore"));
    w.AdvOfSel_m = NewEditableSelector(page, "AdvOfSel_m", sixty);
    w.Label4 = NewLabel(page, "Label4", QStringLiteral("minuti"));
    w.AdvOfSel_s = NewEditableSelector(page, "AdvOfSel_s", sixty);
    w.Label5 = NewLabel(page, "Label5", QStringLiteral("secondi"));
    w.LabelIntervallo =
        NewLabel(page, "LabelIntervallo", QStringLiteral("tempo in ore, min e sec"));
    layout->addLayout(Row({w.AdvOfSel_h, w.Label3, w.AdvOfSel_m, w.Label4, w.AdvOfSel_s, w.Label5,
                           w.LabelIntervallo}));
}

// A group of a minimum and a maximum field, each after its label.
QGroupBox* NewLimitGroup(QWidget* page, const char* name, const QString& caption) {
    auto* group = Named(new QGroupBox(caption, page), name);
    new QHBoxLayout(group);
    return group;
}

void AddToGroup(QGroupBox* group, QLabel* label, QLineEdit* edit) {
    group->layout()->addWidget(label);
    group->layout()->addWidget(edit);
}

void BuildLimitGroups(QWidget* page, AlarmDialogWidgets& w, QVBoxLayout* layout) {
    // The caption names the unit; the dialog writes it at creation.
    QGroupBox* temperature = w.GroupBox1 = NewLimitGroup(page, "GroupBox1", QString());
    w.Label6 = NewLabel(temperature, "Label6", QStringLiteral("Minimo"));
    w.LimiteTempMin = NewEdit(temperature, "LimiteTempMin", QStringLiteral("10"));
    AddToGroup(temperature, w.Label6, w.LimiteTempMin);
    w.Label7 = NewLabel(temperature, "Label7", QStringLiteral("Massimo"));
    w.LimiteTempMax = NewEdit(temperature, "LimiteTempMax", QStringLiteral("35"));
    AddToGroup(temperature, w.Label7, w.LimiteTempMax);

    QGroupBox* humidity = w.GroupBox2 =
        NewLimitGroup(page, "GroupBox2", QStringLiteral("  Limite di Umidità tollerato (%)  "));
    w.Label8 = NewLabel(humidity, "Label8", QStringLiteral("Minimo"));
    w.LimiteRHMin = NewEdit(humidity, "LimiteRHMin", QStringLiteral("0"));
    AddToGroup(humidity, w.Label8, w.LimiteRHMin);
    w.Label9 = NewLabel(humidity, "Label9", QStringLiteral("Massimo"));
    w.LimiteRHMax = NewEdit(humidity, "LimiteRHMax", QStringLiteral("100"));
    AddToGroup(humidity, w.Label9, w.LimiteRHMax);

    auto* groups = new QHBoxLayout;
    groups->addWidget(temperature);
    groups->addWidget(humidity);
    layout->addLayout(groups);
}

void BuildRegularEmailRow(QWidget* page, AlarmDialogWidgets& w, QVBoxLayout* layout) {
    w.chkEmailFunzionamRegolare =
        NewCheckBox(page, "chkEmailFunzionamRegolare",
                    QStringLiteral("Invia email anche in assenza di allarme"));
    w.AdvOfSel_htipo_emailok = NewList(page, "AdvOfSel_htipo_emailok",
                                       {QStringLiteral("ogni"), QStringLiteral("alle")}, 0);
    w.AdvOfSel_h_emailok = NewEditableSelector(page, "AdvOfSel_h_emailok", Numbers(1, 24));
    w.AdvOfSel_h_emailok->setCurrentIndex(23);
    w.Label23 = NewLabel(page, "Label23", QStringLiteral("ore"));
    layout->addLayout(Row(
        {w.chkEmailFunzionamRegolare, w.AdvOfSel_htipo_emailok, w.AdvOfSel_h_emailok, w.Label23}));
}

void BuildActionRows(QWidget* page, AlarmDialogWidgets& w, QVBoxLayout* layout) {
    w.ChkEmailOK =
        NewCheckBox(page, "ChkEmailOK", QStringLiteral("Invia email al rientro nei parametri"));
    layout->addWidget(w.ChkEmailOK);

    w.ChkShutDown = NewCheckBox(page, "ChkShutDown", QStringLiteral("Spegni il computer"));
    w.Label10 = NewLabel(page, "Label10", QStringLiteral("a"));
    w.EditTempShutdown = NewEdit(page, "EditTempShutdown", QStringLiteral("50"));
    w.Label11 = NewLabel(page, "Label11", QStringLiteral("°C"));
    layout->addLayout(Row({w.ChkShutDown, w.Label10, w.EditTempShutdown, w.Label11}));

    w.ChkStartProgr = NewCheckBox(
        page, "ChkStartProgr", QStringLiteral("Avvia il seguente programma al raggiungimento di:"));
    w.EditTempStartApp = NewEdit(page, "EditTempStartApp", QStringLiteral("50"));
    w.Label12 = NewLabel(page, "Label12", QStringLiteral("°C"));
    layout->addLayout(Row({w.ChkStartProgr, w.EditTempStartApp, w.Label12}));

    w.EditStartProgr = NewEdit(page, "EditStartProgr");
    w.EditStartProgr->setToolTip(
        QStringLiteral("Percorso completo del programma, seguito dagli eventuali parametri"));
    w.BtnStartProgr = Named(new QToolButton(page), "BtnStartProgr");
    w.BtnStartProgr->setIcon(page->style()->standardIcon(QStyle::SP_MediaPlay));
    w.BtnStartProgr->setToolTip(QStringLiteral("Avvia ora il programma, come prova"));
    auto* program = new QHBoxLayout;
    program->addWidget(w.EditStartProgr, 1);
    program->addWidget(w.BtnStartProgr);
    layout->addLayout(program);

    w.chkPopUp = NewCheckBox(page, "chkPopUp", QStringLiteral("Allarme pop-up"));
    w.chkPopUp->setChecked(true);
    w.chkSMS = NewCheckBox(page, "chkSMS", QStringLiteral("Allarme SMS"));
    layout->addLayout(Row({w.chkPopUp, w.chkSMS}));
}

void BuildAlarmPage(QTabWidget* pager, AlarmDialogWidgets& w) {
    QWidget* page = w.AdvOfficePage1 =
        NewPage(pager, "AdvOfficePage1", QStringLiteral("Impostazioni Allarmi"));
    auto* layout = new QVBoxLayout(page);
    w.CheckAllarme = NewCheckBox(page, "CheckAllarme", QStringLiteral("Abilita Allarme email"));
    layout->addWidget(w.CheckAllarme);
    BuildIntervalRow(page, w, layout);
    BuildLimitGroups(page, w, layout);
    BuildRegularEmailRow(page, w, layout);
    BuildActionRows(page, w, layout);
    layout->addStretch(1);
}

void AddField(QGridLayout* grid, int row, QLabel* label, QWidget* field) {
    grid->addWidget(label, row, 0);
    grid->addWidget(field, row, 1);
}

void BuildServerFields(QWidget* page, AlarmDialogWidgets& w, QGridLayout* grid) {
    w.Label13 = NewLabel(page, "Label13", QStringLiteral("SMTP Server"));
    w.LblSMTP = NewEdit(page, "LblSMTP");
    AddField(grid, 0, w.Label13, w.LblSMTP);
    w.Label14 = NewLabel(page, "Label14", QStringLiteral("Porta"));
    w.LblPorta = NewEdit(page, "LblPorta", QStringLiteral("25"));
    AddField(grid, 1, w.Label14, w.LblPorta);
    w.Label15 = NewLabel(page, "Label15", QStringLiteral("Username:"));
    w.Lblusername = NewEdit(page, "Lblusername");
    AddField(grid, 2, w.Label15, w.Lblusername);
    w.Label16 = NewLabel(page, "Label16", QStringLiteral("Password:"));
    w.Lblpassword = NewMaskedEdit(page, "Lblpassword");
    AddField(grid, 3, w.Label16, w.Lblpassword);
    w.chkSavePassword = NewCheckBox(page, "chkSavePassword", QStringLiteral("Salva Password"));
    w.chkSavePassword->setToolTip(QStringLiteral("Memorizza la password in forma protetta"));
    grid->addWidget(w.chkSavePassword, 4, 1);
    w.Label17 = NewLabel(page, "Label17", QStringLiteral("Auth"));
    w.cmbAuth = NewList(page, "cmbAuth", {QStringLiteral("Nessuna"), QStringLiteral("Login")}, 1);
    AddField(grid, 5, w.Label17, w.cmbAuth);
    w.Label18 = NewLabel(page, "Label18", QStringLiteral("SSL/TLS"));
    w.cmbSSL = NewList(
        page, "cmbSSL",
        {QStringLiteral("Default"), QStringLiteral("Abilitato"), QStringLiteral("Disabilitato")},
        0);
    AddField(grid, 6, w.Label18, w.cmbSSL);
}

void BuildMessageFields(QWidget* page, AlarmDialogWidgets& w, QGridLayout* grid) {
    w.Label19 = NewLabel(page, "Label19", QStringLiteral("Da:"));
    w.LblFrom = NewEdit(page, "LblFrom");
    AddField(grid, 7, w.Label19, w.LblFrom);
    w.Label20 = NewLabel(page, "Label20", QStringLiteral("A:"));
    w.LblDest = NewEdit(page, "LblDest");
    w.LblDest->setToolTip(QStringLiteral("Indirizzi dei destinatari, separati da virgole"));
    AddField(grid, 8, w.Label20, w.LblDest);
    w.Label21 = NewLabel(page, "Label21", QStringLiteral("Oggetto:"));
    w.LblOggetto = NewEdit(page, "LblOggetto", DefaultEmailSubject());
    AddField(grid, 9, w.Label21, w.LblOggetto);
    w.Label22 = NewLabel(page, "Label22", QStringLiteral("Testo:"));
    w.TestoEmail = Named(new QPlainTextEdit(DefaultEmailBody(), page), "TestoEmail");
    // Tab moves on to the next control, as in every field of the dialog.
    w.TestoEmail->setTabChangesFocus(true);
    AddField(grid, 10, w.Label22, w.TestoEmail);
    w.Label24 = NewLegend(page, "Label24");
    grid->addWidget(w.Label24, 10, 2, Qt::AlignTop);
}

void BuildStatusFields(QWidget* page, AlarmDialogWidgets& w, QGridLayout* grid) {
    w.Label25 = NewLabel(page, "Label25", QStringLiteral("Stato:"));
    w.shStatoEmail = Named(new RoundLed(page), "shStatoEmail");
    w.InviaEmail = NewButton(page, "InviaEmail", QStringLiteral("Invia email di prova"));
    w.InviaEmail->setToolTip(QStringLiteral("Invia un'email di prova con le impostazioni attuali"));
    w.StatusMemo = Named(new QPlainTextEdit(page), "StatusMemo");
    w.StatusMemo->setReadOnly(true);
    auto* status = new QHBoxLayout;
    status->addWidget(w.shStatoEmail);
    status->addWidget(w.InviaEmail);
    status->addStretch(1);
    grid->addWidget(w.Label25, 11, 0);
    grid->addLayout(status, 11, 1);
    grid->addWidget(w.StatusMemo, 12, 1, 1, 2);
}

void BuildEmailPage(QTabWidget* pager, AlarmDialogWidgets& w) {
    QWidget* page = w.AdvOfficePage2 =
        NewPage(pager, "AdvOfficePage2", QStringLiteral("Impostazioni eMail"));
    auto* grid = new QGridLayout(page);
    BuildServerFields(page, w, grid);
    BuildMessageFields(page, w, grid);
    BuildStatusFields(page, w, grid);
    // The body gets the room the page has to spare.
    grid->setRowStretch(10, 2);
    grid->setRowStretch(12, 1);
}

void BuildSmsAccount(QWidget* page, AlarmDialogWidgets& w, QGridLayout* grid) {
    w.Label26 = NewLabel(page, "Label26", QStringLiteral("Username:"));
    w.lblUserSMS = NewEdit(page, "lblUserSMS");
    AddField(grid, 0, w.Label26, w.lblUserSMS);
    w.Label27 = NewLabel(page, "Label27", QStringLiteral("Password:"));
    w.lblPasswordSMS = NewMaskedEdit(page, "lblPasswordSMS");
    AddField(grid, 1, w.Label27, w.lblPasswordSMS);
    w.chkSavePasswordSMS =
        NewCheckBox(page, "chkSavePasswordSMS", QStringLiteral("Salva Password"));
    w.chkSavePasswordSMS->setToolTip(QStringLiteral("Memorizza la password in forma protetta"));
    grid->addWidget(w.chkSavePasswordSMS, 2, 1);
    w.Label28 = NewLabel(page, "Label28", QStringLiteral("Da:"));
    w.edtMittenteSMS = NewEdit(page, "edtMittenteSMS", QStringLiteral("Allarme"));
    w.edtMittenteSMS->setToolTip(QStringLiteral("Nome o numero del mittente"));
    AddField(grid, 3, w.Label28, w.edtMittenteSMS);
    w.Label29 = NewLabel(page, "Label29", QStringLiteral("A:"));
    w.edtDestSMS = NewEdit(page, "edtDestSMS");
    w.edtDestSMS->setToolTip(QStringLiteral("Numero di telefono nel formato 39YYYXXXXXXX"));
    AddField(grid, 4, w.Label29, w.edtDestSMS);
}

void BuildSmsMessage(QWidget* page, AlarmDialogWidgets& w, QGridLayout* grid) {
    w.Label30 = NewLabel(page, "Label30", QStringLiteral("Testo:"));
    w.TestoSMS = Named(new LimitedMemo(SmsMaxLength, page), "TestoSMS");
    w.TestoSMS->setPlainText(DefaultSmsText());
    w.TestoSMS->setTabChangesFocus(true);
    AddField(grid, 5, w.Label30, w.TestoSMS);
    w.Label31 = NewLegend(page, "Label31");
    grid->addWidget(w.Label31, 5, 2, Qt::AlignTop);
    w.lblNumChar = NewLabel(page, "lblNumChar", QStringLiteral("Numero caratteri"));
    grid->addWidget(w.lblNumChar, 6, 1);
    w.InviaSMS = NewButton(page, "InviaSMS", QStringLiteral("Invia SMS di prova"));
    w.InviaSMS->setToolTip(QStringLiteral("Invia un SMS di prova con le impostazioni attuali"));
    w.btnCreditoSMS = NewButton(page, "btnCreditoSMS", QStringLiteral("Credito Residuo"));
    w.btnCreditoSMS->setToolTip(QStringLiteral("Chiede il credito residuo dell'account SMS"));
    grid->addLayout(Row({w.InviaSMS, w.btnCreditoSMS}), 7, 1);
    w.Label32 = NewLabel(page, "Label32", QStringLiteral("ID Stato:"));
    w.WebBrowser1 = Named(new QTextBrowser(page), "WebBrowser1");
    w.WebBrowser1->setOpenLinks(false);
    AddField(grid, 8, w.Label32, w.WebBrowser1);
}

void BuildSmsPage(QTabWidget* pager, AlarmDialogWidgets& w) {
    QWidget* page = w.AdvOfficePage3 = NewPage(pager, "AdvOfficePage3", QStringLiteral("SMS"));
    auto* grid = new QGridLayout(page);
    BuildSmsAccount(page, w, grid);
    BuildSmsMessage(page, w, grid);
}

} // namespace

QString DefaultEmailSubject() {
    return QStringLiteral("Allarme Temperatura/Umidità");
}

QString DefaultEmailBody() {
    return QStringLiteral("Allarme Temperatura/Umidità\n"
                          "\n"
                          "La temperatura e/o l'umidità rilevate dal sensore sono oltre la soglia "
                          "impostata.\n"
                          "\n"
                          "\n"
                          "Temperatura rilevata:    $temp$ °C\n"
                          "Umidità rilevata:        $RH$ %\n"
                          "\n"
                          "Data e Ora: $data$");
}

QString DefaultSmsText() {
    return QStringLiteral("La temperatura e/o l'umidità rilevate dal sensore sono oltre la soglia "
                          "impostata.\n"
                          "Temperatura: $temp$°C\n"
                          "Umidità: $RH$%\n"
                          "Data: $data$");
}

AlarmDialogWidgets BuildAlarmDialog(QDialog* dialog) {
    AlarmDialogWidgets w;
    dialog->setWindowTitle(QStringLiteral("Imposta Allarme"));
    w.AdvOfficePager1 = Named(new QTabWidget(dialog), "AdvOfficePager1");
    BuildAlarmPage(w.AdvOfficePager1, w);
    BuildEmailPage(w.AdvOfficePager1, w);
    BuildSmsPage(w.AdvOfficePager1, w);
    w.OK = Named(new QPushButton(QStringLiteral("Salva Impostazioni"), dialog), "OK");
    w.OK->setDefault(true);
    w.OK->setToolTip(QStringLiteral("Salva le impostazioni e chiude la finestra"));
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(w.AdvOfficePager1);
    layout->addWidget(w.OK, 0, Qt::AlignRight);
    return w;
}
