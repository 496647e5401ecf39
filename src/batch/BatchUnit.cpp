/*
 * Serves as the unit engine's view for a run without a window. Every signal wired in the
 * constructor runs its handler through run, so a Failure thrown inside it goes to the dialogs'
 * error report instead of leaving the event loop. start reads the settings file, then greets the
 * unit. stopPhase ends the phase under way by throwing a Failure that carries the cause and where
 * the engine stopped. note builds the monitor log that monitorText hands out.
 */
#include "batch/BatchUnit.h"

#include "app/Captions.h"
#include "app/Edition.h"
#include "comm/SerialPort.h"
#include "core/Bytes.h"
#include "core/Failure.h"
#include "core/IniFile.h"
#include "core/UserDialogs.h"
#include "files/Backup.h"
#include "files/ConfigFile.h"

using Outcome = Dialogue::Outcome;

BatchUnit::BatchUnit(SerialPort& port, Pacer& pacer, UserDialogs& dialogs, const QString& exeName,
                     const QString& settingsPath)
    : engine(port, pacer, *this), m_dialogs(dialogs), m_exeName(exeName), m_settingsPath(settingsPath) {
    // Wired as the window wires its engine.
    connect(&port, &SerialPort::triggerAvail, this,
            [this](quint16 count) { run([this, count] { engine.line.receive(count); }); });
    connect(&port, &SerialPort::lost, this,
            [this](const QString& reason) { run([this, &reason] { portLost(reason); }); });
    // Taken up at the next turn of the event loop, never inside the handler whose pause has just ended.
    connect(
        &engine.line, &UnitLine::released, this, [this] { run([this] { engine.line.handleHeld(); }); },
        Qt::QueuedConnection);
    // A failure on the unit's line ends the phase as if the port were lost, so it is reported the
    // same way.
    connect(&engine.line, &UnitLine::failed, this,
            [this](const QString& text) { run([this, &text] { stopPhase(Outcome::PortLost, text); }); });
    connect(&engine.dialogue, &Dialogue::timedOut, this,
            [this](Dialogue::Phase phase) { run([this, phase] { engine.silenceLimitReached(phase); }); });
}

void BatchUnit::start() {
    const IniFile ini(m_settingsPath);
    chooseCodePage(ini.readString("Form", "CodePage", {}), m_dialogs);
    // Without a WaitSer key the pause stays at 1000 ms.
    m_audioPauseMs = ini.readInteger("Form", "WaitSer", 1000);
    const QByteArray edition = editionFor(m_exeName).editionName;
    // Captions are looked up for the edition named by the executable, so each edition's settings
    // file gives its own field words.
    m_fieldWords = parameterFieldWords(
        [&ini, &edition](const QString& control) { return storedCaption(ini, edition, control); });
    model.parameters.reset();
    engine.greet();
}

Configuration BatchUnit::configuration() const {
    Configuration configuration = model.shown();
    configuration.simCapacity = engine.sim.capacity;
    return configuration;
}

QString BatchUnit::backUp() {
    // With nothing read back, no file is written and nothing is logged.
    if (!engine.record.known()) return {};
    const QString path = writeBackup(engine.record.backup());
    note("backup of the unit: " + toBytes(path));
    return path;
}

void BatchUnit::load(const QString& path) {
    model.load(ConfigurationLines(readConfiguration(path)), path);
}

void BatchUnit::uploaded(const QString& warning) {
    if (!warning.isEmpty()) m_dialogs.reportError(warning);
}

void BatchUnit::note(const QByteArray& text) {
    // The copy is needed because replace changes the array and text is const; for example "a\nb"
    // is logged as "a\r\nb\r\n".
    m_log += QByteArray(text).replace('\n', "\r\n") + "\r\n";
}

void BatchUnit::endEarly(Outcome outcome, const QString& cause) {
    stopPhase(outcome, cause);
}

void BatchUnit::stopPhase(Outcome outcome, const QString& cause) {
    // With no phase under way there is nothing to end or locate, so only the cause is thrown.
    if (engine.dialogue.is(Dialogue::Phase::Idle)) throw Failure(cause);
    // Both where the engine stopped and the Programming check read the phase before endPhase ends
    // it.
    QString where = engine.whereStopped(outcome);
    if (engine.dialogue.is(Dialogue::Phase::Programming))
        where += restoreAdvice(std::exchange(programmingBackup, QString()),
                               QStringLiteral("program the unit from that file with --program"));
    engine.endPhase(outcome, cause);
    throw Failure(cause + QLatin1Char('\n') + where);
}

// The cause goes to the log in parentheses, even when no phase is under way.
void BatchUnit::portLost(const QString& reason) {
    const QString cause = QStringLiteral("The serial port %1 was lost: %2").arg(engine.portName(), reason);
    note("(" + toBytes(cause) + ")");
    // A phase that a failed send has ended already said it; with none under way, the run says it.
    if (!engine.dialogue.is(Dialogue::Phase::Idle)) stopPhase(Outcome::PortLost, cause);
}
