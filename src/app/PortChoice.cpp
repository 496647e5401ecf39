/*
 * Stands in for the window's serial line by forwarding each SerialPort call to one owned port,
 * either a SimulatedPort over an owned SimulatedUnit or a QtSerialPort. use() installs a new port,
 * copies the DTR setting into it and relays its signals as this object's own. m_mayOpen is set
 * when a port is installed or connectLine is called, and cleared when the port reports itself
 * closed or disconnectLine runs. send() is the gate through which the line comes alive: it refuses
 * after close(), refuses a closed line that may not open, asks the user for a port while none is
 * chosen, and only then forwards the data.
 */
#include "app/PortChoice.h"

#include "comm/QtSerialPort.h"
#include "core/Failure.h"
#include "core/UserDialogs.h"
#include "sim/SimulatedPort.h"
#include "sim/SimulatedUnit.h"

const QString PortChoice::SimulatedUnitChoice = QStringLiteral("Simulated unit");

PortChoice::PortChoice(UserDialogs& dialogs, QObject* parent) : SerialPort(parent), m_dialogs(dialogs) {}

PortChoice::~PortChoice() {
    // The port goes before the unit it talks to.
    m_port.reset();
}

void PortChoice::chooseSimulator() {
    // The port is dropped before the unit is replaced, since a SimulatedPort is built on a
    // reference to the unit it talks to.
    m_port.reset();
    m_unit = std::make_unique<SimulatedUnit>(SimOptions::demo());
    use(std::make_unique<SimulatedPort>(*m_unit));
}

void PortChoice::chooseDevice(const QString& device) {
    auto port = std::make_unique<QtSerialPort>();
    port->choose(device);
    use(std::move(port));
}

void PortChoice::choose(const QString& choice) {
    // The old line says that it closed while it is still the one in use.
    if (m_port) m_port->close();
    if (choice == SimulatedUnitChoice)
        chooseSimulator();
    else
        chooseDevice(choice.trimmed());
}

QString PortChoice::choice() const {
    if (!isChosen()) return {};
    // The simulated port is recognised by its type; a device port gives its own name.
    return qobject_cast<const SimulatedPort*>(m_port.get()) ? SimulatedUnitChoice : m_port->name();
}

QStringList PortChoice::choices() {
    // The device names are the keys of the map devices() returns.
    return QStringList{SimulatedUnitChoice} + QtSerialPort::devices().keys();
}

void PortChoice::use(std::unique_ptr<SerialPort> port) {
    m_port = std::move(port);
    m_port->setDtr(m_dtr);
    // A newly chosen port may open on the next send, even after the previous one was lost or
    // disconnected.
    m_mayOpen = true;
    connect(m_port.get(), &SerialPort::triggerAvail, this, &SerialPort::triggerAvail);
    connect(m_port.get(), &SerialPort::lost, this, &SerialPort::lost);
    connect(m_port.get(), &SerialPort::back, this, &SerialPort::back);
    connect(m_port.get(), &SerialPort::connectionChanged, this, [this](bool open) {
        // Any close, lost or asked for, stops sends from opening the line again until connectLine.
        if (!open) m_mayOpen = false;
        emit connectionChanged(open);
    });
}

void PortChoice::disconnectLine() {
    // The flag is cleared first, so the connectionChanged that the close emits finds it already
    // off.
    m_mayOpen = false;
    if (m_port) m_port->close();
}

QString PortChoice::name() const {
    return m_port ? m_port->name() : QString();
}

bool PortChoice::isChosen() const {
    return m_port && m_port->isChosen();
}

void PortChoice::send(const QByteArray& data) {
    if (m_closed) throw Failure(QStringLiteral("The program is closing: nothing more is sent."));
    // A closed line that may not open sends nothing; the message names the loss when the port
    // reported one.
    if (!isOpen() && !m_mayOpen) {
        const QString lost = lostReason();
        throw Failure(lost.isEmpty()
                          ? QStringLiteral("No unit is connected: choose Connect in the port menu.")
                          : QStringLiteral("The serial port %1 was lost: %2. It is opened again when it is "
                                           "back, or choose another port in the port menu.")
                                .arg(name(), lost));
    }
    if (!isChosen()) {
        // A lost device is the reason a port is asked for, and the reason nothing was sent.
        const QString lost = lostReason();
        const QString what =
            QStringLiteral("Choose the serial adapter the unit is connected to, or the simulated "
                           "unit to try the program without one.");
        const std::optional<QString> chosen = m_dialogs.choosePort(
            lost.isEmpty() ? QStringLiteral("Which serial port is the unit on? %1").arg(what)
                           : QStringLiteral("The serial port %1 was lost: %2. %3").arg(name(), lost, what),
            choices());
        // The program may have closed while the dialog was open.
        if (m_closed) throw Failure(QStringLiteral("The program is closing: nothing more is sent."));
        // Cancelling, or answering with blanks only, throws before anything is chosen or sent.
        if (!chosen || chosen->trimmed().isEmpty())
            throw Failure(lost.isEmpty()
                              ? QStringLiteral("No serial port was chosen.")
                              : QStringLiteral("The serial port %1 was lost: %2.").arg(name(), lost));
        choose(*chosen);
    }
    m_port->send(data);
}

quint8 PortChoice::readChar() {
    // With no port there is nothing to read, and 0 comes back.
    return m_port ? m_port->readChar() : 0;
}

int PortChoice::outputFree() const {
    // With no port the whole output buffer counts as free.
    return m_port ? m_port->outputFree() : OutputBufferSize;
}

void PortChoice::setDtr(bool on) {
    // The setting is kept here too, so that use() can give it to a port chosen later.
    m_dtr = on;
    if (m_port) m_port->setDtr(on);
}

void PortChoice::close() {
    // The port closes once, at the program's end.
    m_closed = true;
    if (m_port) m_port->close();
}
