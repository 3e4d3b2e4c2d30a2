/*
 * Builds a small fixed-size dialog in code and reacts to a click on the web address and to Alt+D.
 * The constructor makes the controls before it installs event filters on two of them. Showing the
 * dialog goes through showEvent to FormShow, which places it over the main window. The version
 * label holds a stand-by text until FormCreate is called.
 */
#include "TAboutForm.h"

#include "BuildSettings.h"
#include "ProductPicture.h"
#include "common/lang/SiLang.h"
#include "common/lang/WindowTable.h"
#include "common/widgets/MainWindowPlacement.h"
#include "platform/Prompts.h"
#include "platform/Shell.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

const QString Credits = QStringLiteral("Ventaro - Norvane, 2024-2026");

QLabel* NewLabel(const QString& name, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignHCenter);
    return label;
}

} // namespace

TAboutForm::TAboutForm(Shell& shell, Prompts& prompts, GestioneLingua& lingua, QWidget* mainWindow)
    : QDialog(mainWindow)
    , shell_(shell)
    , prompts_(prompts)
    , mainWindow_(mainWindow) {
    buildControls();
    siLang1 = new SiLang(this, WindowTable(QStringLiteral("TAboutForm")), &lingua);
    connect(OK, &QPushButton::clicked, this, &QDialog::accept);
    // A QLabel has no clicked signal, so the form watches the label's mouse events itself.
    Label2->installEventFilter(this);
    OK->installEventFilter(this);
}

void TAboutForm::buildControls() {
    setWindowTitle(QStringLiteral("Infomazioni sul programma"));
    setAutoFillBackground(true);
    QPalette ground = palette();
    ground.setColor(QPalette::Window, Qt::white);
    setPalette(ground);

    Image1 = NewLabel(QStringLiteral("Image1"), QString(), this);
    // The picture is drawn once, for the pixel ratio the dialog has while it is being built.
    Image1->setPixmap(ProductPicture(devicePixelRatioF()));
    Label1 = NewLabel(QStringLiteral("Label1"), QStringLiteral("Ventaro"), this);
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    Lblversione = NewLabel(QStringLiteral("Lblversione"), QStringLiteral("v. Sconosciuta"), this);
    Label2 = NewLabel(QStringLiteral("Label2"), QString::fromUtf8(Build::WebSite), this);
    Label2->setCursor(Qt::PointingHandCursor);
    OK = new QPushButton(QStringLiteral("OK"), this);
    OK->setObjectName(QStringLiteral("OK"));
    OK->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OK);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Image1);
    layout->addWidget(Label1);
    layout->addWidget(Lblversione);
    layout->addWidget(Label2);
    layout->addLayout(buttons);
    // The dialog takes its layout's size hint, and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TAboutForm::FormCreate() {
    Lblversione->setText(QStringLiteral(" v ") + QString::fromUtf8(Build::Version));
}

void TAboutForm::showEvent(QShowEvent* event) {
    // Spontaneous show events come from the window system, for example on restoring a minimised
    // window; those leave the dialog where the user put it.
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

// Centred on the main window wherever that stands.
void TAboutForm::FormShow() {
    if (!mainWindow_)
        return;
    // Centring needs the final size, so the layout is settled before the dialog is placed.
    adjustSize();
    placeOverMainWindow(*this, mainWindow_, OverMainWindow::Centred);
}

void TAboutForm::Label2Click() {
    // The label's text is itself the address that is opened, so a change of the caption changes
    // the target.
    shell_.open(Label2->text());
}

void TAboutForm::keyPressEvent(QKeyEvent* event) {
    // The modifiers are compared as a whole: Ctrl+Alt+D does not match and goes on to QDialog,
    // which handles Esc and Enter.
    if (event->key() == Qt::Key_D && event->modifiers() == Qt::AltModifier) {
        showCredits();
        return;
    }
    QDialog::keyPressEvent(event);
}

// The OK button takes the keys first while it has the focus.
bool TAboutForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Label2 && event->type() == QEvent::MouseButtonRelease) {
        Label2Click();
        // True ends the event here; the label does not receive the release.
        return true;
    }
    if (watched == OK && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_D && key->modifiers() == Qt::AltModifier) {
            showCredits();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TAboutForm::showCredits() {
    prompts_.message(Prompts::Icon::Information, QCoreApplication::applicationName(), Credits);
}
