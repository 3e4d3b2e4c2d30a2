/*
 * Runs a dialog around one update checker at a time. A check builds and wires a new checker, whose
 * signals then set the status line, the notes, the progress bar and which buttons work; the
 * download button hands control back to that same checker. The path of a fetched file is kept, so
 * it can be opened later or offered again without another check. The status is remembered as
 * message and arguments rather than finished text, so it can follow a change of language.
 */
#include "TUpdateForm.h"

#include "common/lang/SiLang.h"
#include "common/lang/WindowTable.h"
#include "common/widgets/DialogButton.h"
#include "platform/Shell.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

TUpdateForm::TUpdateForm(UpdateSource source, Shell& shell, GestioneLingua& lingua, QWidget* parent)
    : QDialog(parent)
    , source_(std::move(source))
    , shell_(shell) {
    buildControls();
    siLang1 = new SiLang(this, WindowTable(QStringLiteral("TUpdateForm")), &lingua);
    connect(btnScarica, &QPushButton::clicked, this, &TUpdateForm::btnScaricaClick);
    connect(btnApri, &QPushButton::clicked, this, &TUpdateForm::btnApriClick);
    connect(btnChiudi, &QPushButton::clicked, this, &QDialog::reject);
    connect(siLang1, &SiLang::ChangeLanguage, this,
            [this] { showStatus(statusId_, statusArguments_); });
}

TUpdateForm::~TUpdateForm() = default;

void TUpdateForm::buildControls() {
    setWindowTitle(QStringLiteral("Aggiornamento del programma"));
    lblStato = new QLabel(this);
    lblStato->setObjectName(QStringLiteral("lblStato"));
    lblStato->setWordWrap(true);
    memNote = new QPlainTextEdit(this);
    memNote->setObjectName(QStringLiteral("memNote"));
    memNote->setReadOnly(true);
    barScaricamento = new QProgressBar(this);
    barScaricamento->setObjectName(QStringLiteral("barScaricamento"));
    btnScarica = NewDialogButton(this, QStringLiteral("btnScarica"), QStringLiteral("Scarica"));
    btnApri = NewDialogButton(this, QStringLiteral("btnApri"), QStringLiteral("Apri"));
    btnChiudi = NewDialogButton(this, QStringLiteral("btnChiudi"), QStringLiteral("Chiudi"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnScarica);
    buttons->addWidget(btnApri);
    buttons->addWidget(btnChiudi);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblStato);
    layout->addWidget(memNote);
    layout->addWidget(barScaricamento);
    layout->addLayout(buttons);
    resize(440, 300);
}

void TUpdateForm::run() {
    // What was fetched is not fetched again.
    if (downloaded_.isEmpty() || !QFileInfo::exists(downloaded_))
        start();
    exec();
}

void TUpdateForm::offer(const QString& path) {
    memNote->hide();
    // No check need have run yet, so checker_ may be null; the disabled button keeps
    // btnScaricaClick from using it.
    btnScarica->setEnabled(false);
    showDownloaded(path);
    show();
    raise();
}

// Puts the controls back to their starting state first, since the dialog may still show the
// outcome of an earlier check.
void TUpdateForm::start() {
    downloaded_.clear();
    memNote->clear();
    memNote->hide();
    barScaricamento->hide();
    barScaricamento->setValue(0);
    btnScarica->setEnabled(false);
    btnApri->setEnabled(false);
    showStatus(QStringLiteral("strsRicerca"));
    const UpdateChecker::Settings settings = source_();
    // Kept because a failure may arrive after this local copy of the settings is gone.
    logPath_ = settings.logPath;
    checker_ = std::make_unique<UpdateChecker>(settings);
    // Wired before check(), so no outcome can be missed.
    wireChecker();
    checker_->check();
}

void TUpdateForm::wireChecker() {
    UpdateChecker* checker = checker_.get();
    connect(checker, &UpdateChecker::updateAvailable, this,
            [this](const QString& version, const QUrl&, const QString& notes) {
                showStatus(QStringLiteral("strsVersioneDisponibile"), {version});
                memNote->setPlainText(notes);
                memNote->setVisible(!notes.isEmpty());
                btnScarica->setEnabled(true);
            });
    connect(checker, &UpdateChecker::upToDate, this,
            [this] { showStatus(QStringLiteral("strsAggiornato")); });
    connect(checker, &UpdateChecker::checkFailed, this, [this](const QString& reason) {
        showFailure(QStringLiteral("strsRicercaNonRiuscita"), reason);
    });
    connect(checker, &UpdateChecker::downloadProgress, this, [this](qint64 received, qint64 total) {
        // Scaled to thousandths, as a byte count can exceed the bar's int range: 3000000 of
        // 12000000 bytes gives 250. With an unknown total the range becomes 0 to 0, which Qt draws
        // as a busy bar.
        barScaricamento->setMaximum(total > 0 ? 1000 : 0);
        barScaricamento->setValue(total > 0 ? int(received * 1000 / total) : 0);
    });
    connect(checker, &UpdateChecker::downloaded, this, &TUpdateForm::showDownloaded);
    connect(checker, &UpdateChecker::downloadFailed, this, [this](const QString& reason) {
        barScaricamento->hide();
        showFailure(QStringLiteral("strsScaricamentoNonRiuscito"), reason);
        // The checker that found the version is still held, so the download can be tried again
        // without a new check.
        btnScarica->setEnabled(true);
    });
}

// The texts are looked up as they are shown, in the language then active.
void TUpdateForm::showStatus(const QString& messageId, const QStringList& arguments) {
    statusId_ = messageId;
    statusArguments_ = arguments;
    if (messageId.isEmpty())
        return;
    // In one go: a reason may hold a "%1" of its own.
    const QString text = siLang1->message(messageId);
    // Failures bring two arguments, the reason and the log path; the other messages bring one or
    // none.
    if (arguments.size() == 2)
        lblStato->setText(text.arg(arguments.at(0), arguments.at(1)));
    else
        lblStato->setText(arguments.isEmpty() ? text : text.arg(arguments.at(0)));
}

void TUpdateForm::showFailure(const QString& messageId, const QString& reason) {
    showStatus(messageId, {reason, QDir::toNativeSeparators(logPath_)});
}

// A refused download leaves the dialog as it was. start() and offer() disable the button until a
// checker's signal enables it, so checker_ is set by the time of a click.
void TUpdateForm::btnScaricaClick() {
    if (!checker_->download())
        return;
    btnScarica->setEnabled(false);
    barScaricamento->show();
    showStatus(QStringLiteral("strsScaricamento"));
}

void TUpdateForm::showDownloaded(const QString& path) {
    downloaded_ = path;
    // The maximum may still be 0 from a download of unknown size, and offer() comes here without
    // any progress reported, so the full bar is set outright.
    barScaricamento->setMaximum(1000);
    barScaricamento->setValue(1000);
    barScaricamento->show();
    showStatus(QStringLiteral("strsScaricato"), {path});
    btnApri->setEnabled(true);
}

void TUpdateForm::btnApriClick() {
    if (!downloaded_.isEmpty())
        shell_.open(downloaded_);
}
