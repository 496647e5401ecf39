/*
 * Runs the serial connection from the status bar's Port button. Its menu is rebuilt each time it
 * opens, listing the simulated unit and the system's adapters. Connect, disconnect and choose all
 * open or close ApdComPort1 and log the change. Opening a line calls greetUnit, which greets the
 * unit through the engine. While a dialogue with the unit is not Idle, disconnecting or choosing
 * another port is refused with a Failure. showConnection and notAUnit enable or disable the unit's
 * buttons and reset the status panels.
 */
#include "app/FormBuild.h"
#include "app/PortChoice.h"
#include "app/TForm1.h"
#include "comm/QtSerialPort.h"
#include "comm/SerialPort.h"
#include "core/Bytes.h"
#include "core/Failure.h"
#include "core/Pacer.h"
#include "core/UserDialogs.h"
#include "widgets/Bar.h"
#include "widgets/Gauge.h"
#include "widgets/Picture.h"
#include "widgets/StatusPanels.h"

#include <QActionGroup>
#include <QEvent>
#include <QMenu>
#include <functional>

using namespace build;

namespace {

// What the user knows the line by: an adapter by its maker, name and serial number where the system knows
// them.
QString choiceText(const QString& choice, const QMap<QString, QString>& devices = QtSerialPort::devices()) {
    // Falls back to the choice itself when the system gives no description for it.
    return devices.value(choice, choice);
}

// Naming an adapter means asking the system about every terminal it has, so the tip is made when it is
// about to show.
class ToolTipOnDemand : public QObject {
public:
    // Parented to the widget, so it is deleted together with it.
    ToolTipOnDemand(QWidget* widget, std::function<QString()> text)
        : QObject(widget), m_text(std::move(text)) {
        widget->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ToolTip) static_cast<QWidget*>(watched)->setToolTip(m_text());
        // Returning false lets the tooltip event go on and show the text just set.
        return false;
    }

private:
    std::function<QString()> m_text;
};

// The unit's buttons need a line to the unit.
QList<QWidget*> deviceButtons(const TForm1& form) {
    return {form.RunORU, form.StopORU, form.SaveORU, form.LoadORU, form.RestoreBackup, form.signal};
}

} // namespace

void TForm1::buildPortControl() {
    PortButton = named(new QToolButton(StatusBar1), QStringLiteral("PortButton"));
    PortButton->setText(QStringLiteral("Port"));
    // The tip names the open port's adapter; with no line open it tells what the menu offers.
    new ToolTipOnDemand(PortButton, [this] {
        return ApdComPort1.isOpen()
                   ? choiceText(ApdComPort1.name())
                   : QStringLiteral("Connect to the unit, disconnect, or choose another port");
    });
    PortButton->setPopupMode(QToolButton::InstantPopup);
    PortButton->setAutoRaise(true);
    PortMenu = named(new QMenu(PortButton), QStringLiteral("PortMenu"));
    PortButton->setMenu(PortMenu);
    // The port's panel and its control stay in view whatever message the status bar shows.
    StatusBar1->keepInView(PortPanel, PortButton);
    PortConnect = named(new QAction(QStringLiteral("Connect"), this), QStringLiteral("PortConnect"));
    PortDisconnect = named(new QAction(QStringLiteral("Disconnect"), this), QStringLiteral("PortDisconnect"));
    PortOther = named(new QAction(QStringLiteral("Other device…"), this), QStringLiteral("PortOther"));
    PortRefresh = named(new QAction(QStringLiteral("Refresh the list"), this), QStringLiteral("PortRefresh"));
    // bind ties each action to its TForm1 handler.
    bind(PortConnect, &QAction::triggered, &TForm1::PortConnectClick);
    bind(PortDisconnect, &QAction::triggered, &TForm1::PortDisconnectClick);
    bind(PortOther, &QAction::triggered, &TForm1::PortOtherClick);
    bind(PortRefresh, &QAction::triggered, &TForm1::PortRefreshClick);
    // Adapters come and go: the list is made each time the menu opens.
    connect(PortMenu, &QMenu::aboutToShow, this, &TForm1::listPorts);
}

void TForm1::listPorts() {
    // The choice actions belong to the action group rather than the menu, so they are deleted
    // explicitly before the list is rebuilt.
    PortMenu->clear();
    qDeleteAll(PortChoices);
    PortChoices.clear();
    const bool open = ApdComPort1.isOpen();
    PortConnect->setEnabled(!open);
    PortDisconnect->setEnabled(open);
    PortMenu->addAction(PortConnect);
    PortMenu->addAction(PortDisconnect);
    PortMenu->addSeparator();
    auto* group = new QActionGroup(PortMenu);
    // Only a port that is a PortChoice can say which choice is in use; otherwise no entry is
    // checked.
    const auto* line = qobject_cast<const PortChoice*>(&ApdComPort1);
    const QString inUse = line ? line->choice() : QString();
    const QMap<QString, QString> devices = QtSerialPort::devices();
    // The simulated unit comes first, then the adapters in the map's key order.
    for (const QString& choice : QStringList{PortChoice::SimulatedUnitChoice} + devices.keys()) {
        auto* action = new QAction(choiceText(choice, devices), group);
        action->setCheckable(true);
        action->setChecked(choice == inUse);
        connect(action, &QAction::triggered, this,
                [this, choice] { run([this, &choice] { PortChooseClick(choice); }); });
        PortMenu->addAction(action);
        PortChoices << action;
    }
    PortMenu->addAction(PortOther);
    PortMenu->addSeparator();
    PortMenu->addAction(PortRefresh);
}

// With the line open, Save and Load are left as they were, while the other device buttons are
// enabled; with it closed, all of them are disabled.
void TForm1::showConnection(bool open) {
    // Save and Load wait for the unit's answer to the manufacturer query.
    for (QWidget* button : deviceButtons(*this))
        if (!open || (button != SaveORU && button != LoadORU)) button->setEnabled(open);
    if (open) {
        StatusBar1->setPanelText(PortPanel, QLatin1Char(' ') + ApdComPort1.name());
        return;
    }
    // The remaining steps run only on close, blanking the port, operator, voltage, SIM and signal
    // readouts.
    StatusBar1->setPanelText(PortPanel, QStringLiteral(" not connected"));
    showDeviceState(DeviceNic);
    // What the unit said last no longer holds.
    StatusBar1->setPanelText(0, QStringLiteral(" Operator:"));
    StatusBar1->setPanelText(1, QStringLiteral(" board voltage:"));
    StatusBar1->setPanelText(2, QStringLiteral(" SIM:"));
    setPosition(BVoltage, BVoltage->minimum());
    Voltage->setText(QStringLiteral("Voltage"));
    state.signalLevel = 0;
    Smeter->setProgress(0);
}

void TForm1::notAUnit(const QString& cause) {
    // Nothing the unit's buttons send means anything to another device.
    for (QWidget* button : deviceButtons(*this))
        button->setEnabled(false);
    showDeviceState(DeviceNic);
    showResult(cause + QStringLiteral(" Choose the unit's serial adapter under Port."));
    StatusBar1->showMessage(LastResult->text(), 8000);
}

void TForm1::greetUnit() {
    // As at start-up: only the unit's answer enables its buttons.
    SaveORU->setEnabled(false);
    LoadORU->setEnabled(false);
    showDeviceState(DeviceRun);
    engine.greet();
    showResult(QStringLiteral("Connected to %1").arg(choiceText(ApdComPort1.name())));
}

namespace {

// Whatever runs with the unit would lose its answers.
void refuseWhileBusy(const TForm1& form, const QString& what) {
    // Throws before anything changes, naming the running phase and the refused action.
    if (!form.dialogue.is(Dialogue::Phase::Idle))
        throw Failure(QStringLiteral("%1 is under way: %2 once it has finished.")
                          .arg(Dialogue::describe(form.dialogue.phase()), what));
}

} // namespace

void TForm1::PortConnectClick() {
    // Connecting an open line does nothing, so the unit is not greeted twice.
    if (ApdComPort1.isOpen()) return;
    ApdComPort1.connectLine();
    greetUnit();
    log("(connected to " + toBytes(ApdComPort1.name()) + ")");
}

void TForm1::PortDisconnectClick() {
    // The busy check comes before the open check, so a running dialogue refuses even when no line
    // is open.
    refuseWhileBusy(*this, QStringLiteral("disconnect"));
    if (!ApdComPort1.isOpen()) return;
    // The name is kept before the line closes so the log and result can still state it.
    const QString name = ApdComPort1.name();
    ApdComPort1.disconnectLine();
    log("(disconnected from " + toBytes(name) + ")");
    showResult(QStringLiteral("Disconnected from %1").arg(name));
}

void TForm1::PortChooseClick(const QString& choice) {
    refuseWhileBusy(*this, QStringLiteral("choose another port"));
    ApdComPort1.switchTo(choice);
    ApdComPort1.connectLine();
    greetUnit();
    log("(connected to " + toBytes(ApdComPort1.name()) + ")");
}

void TForm1::PortOtherClick() {
    refuseWhileBusy(*this, QStringLiteral("choose another port"));
    const std::optional<QString> chosen = dialogs.choosePort(
        QStringLiteral(
            "Choose the serial adapter the unit is connected to or type its device path, or choose "
            "the simulated unit to try the program without one."),
        PortChoice::choices());
    // A cancelled dialog or a blank path leaves the port as it is.
    if (!chosen || chosen->trimmed().isEmpty()) return;
    PortChooseClick(*chosen);
}

void TForm1::PortRefreshClick() {
    listPorts();
    // One choice is the simulated unit, so it is not counted; three choices give "2 serial devices
    // found".
    const int adapters = int(PortChoices.size()) - 1;
    StatusBar1->showMessage(adapters == 1 ? QStringLiteral("1 serial device found")
                                          : QStringLiteral("%1 serial devices found").arg(adapters),
                            8000);
}

void TForm1::portBack() {
    // A line that is already open is left alone; otherwise it is reopened and the unit greeted as
    // on connect.
    if (ApdComPort1.isOpen()) return;
    log("(the serial port " + toBytes(ApdComPort1.name()) + " is back: opened again)");
    ApdComPort1.connectLine();
    greetUnit();
}
