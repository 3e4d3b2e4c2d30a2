/*
 * Builds the side bar as one fixed-width column: the connection light, the elapsed time, then the
 * start and exit buttons. The elements are kept in the shared widget struct and have the panel as
 * their parent, so they go when it goes. The panel itself is left for the caller to place.
 */
#include "MainWidgets.h"
#include "RibbonKit.h"
#include "WindowAreas.h"
#include "common/widgets/RoundLed.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

void BuildSideBar(QWidget* parent, MainWidgets& w) {
    w.PanelLaterale = Named(new QFrame(parent), "PanelLaterale");
    w.PanelLaterale->setFrameShape(QFrame::StyledPanel);
    w.PanelLaterale->setFixedWidth(150);
    auto* column = new QVBoxLayout(w.PanelLaterale);

    auto* connection = new QHBoxLayout;
    w.iLedPortOpen = Named(new RoundLed(w.PanelLaterale), "iLedPortOpen");
    w.iLedPortOpen->setToolTip(QStringLiteral("Acceso quando un sensore è collegato"));
    w.LblConnesso = NewLabel(w.PanelLaterale, "LblConnesso", QStringLiteral("Connesso"));
    AddWidgets(connection, {w.iLedPortOpen, w.LblConnesso});
    // Takes the spare width, so the light and its caption stay together at the left.
    connection->addStretch(1);
    column->addLayout(connection);

    w.Label1 = NewLabel(w.PanelLaterale, "Label1", QStringLiteral("Tempo Trascorso"));
    w.time = Named(new QLineEdit(w.PanelLaterale), "time");
    // The user can still select and copy the text, and the program can still set it.
    w.time->setReadOnly(true);
    w.time->setToolTip(QStringLiteral("Tempo trascorso dall'inizio dell'acquisizione"));
    column->addWidget(w.Label1);
    column->addWidget(w.time);
    // Spare height gathers here, which holds the two buttons at the bottom.
    column->addStretch(1);

    w.RDbutton = Named(new QPushButton(QStringLiteral("Start"), w.PanelLaterale), "RDbutton");
    w.RDbutton->setToolTip(QStringLiteral("Inizia acquisizione"));
    w.RDbutton->setMinimumHeight(36);
    // Enabled once a sensor is found.
    w.RDbutton->setEnabled(false);
    w.ExitBtn = Named(new QPushButton(QStringLiteral("Esci"), w.PanelLaterale), "ExitBtn");
    w.ExitBtn->setToolTip(QStringLiteral("Chiude il programma"));
    column->addWidget(w.RDbutton);
    column->addWidget(w.ExitBtn);
}
