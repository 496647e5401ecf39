#include "EngineFixture.h"
#include "RecordingPacer.h"
#include "TestPort.h"
#include "Transcript.h"

#include "config/Configuration.h"
#include "config/PhonebookEntry.h"
#include "config/ProgrammingPlan.h"
#include "core/Failure.h"
#include "engine/Unit.h"
#include "engine/UnitView.h"
#include "sim/SimulatedPort.h"

#include <QSignalSpy>
#include <QtTest>
#include <algorithm>

// The engine on its own, with no window: it reads a stopped unit back into its record, asks a busy SIM
// again, stops and runs either module, programs what differs, says how far programming got when the unit
// goes away, ends a read-back whose listing cannot be true, and uploads a list's files up to its blank line.
class UnitTest : public QObject {
    Q_OBJECT
private slots:
    void readsAStoppedUnitIntoItsRecord_data();
    void readsAStoppedUnitIntoItsRecord();
    void tellsAUnitFromAnotherDevice_data();
    void tellsAUnitFromAnotherDevice();
    void stopsAndRunsEitherModule_data();
    void stopsAndRunsEitherModule();
    void programsOnlyWhatDiffersAndChecksIt();
    void aUnitGoneMidProgrammingSaysHowFarItGot();
    void aSingleWriteIsReadBack();
    void silenceEndsAPhaseOnlyWhileNothingMoves();
    void aListingThatCannotBeTrueEndsTheReadBack_data();
    void aListingThatCannotBeTrueEndsTheReadBack();
    void uploadsTheListUpToItsBlankLine();
};

namespace {

// The simulated unit's line, with every send kept.
class WatchedSimPort : public SimulatedPort {
public:
    using SimulatedPort::SimulatedPort;
    QByteArrayList sent;
    void send(const QByteArray& data) override {
        sent << data;
        SimulatedPort::send(data);
    }
};

const QMap<int, SimEntry> Phonebook{
    {1, {"+420603111222", "ADMIN1"}}, {7, {"555", "Gate"}}, {40, {"1", "Last"}}};

// A unit of 40 locations holding the phone book, running its script or stopped.
SimOptions unitOptions(bool stopped) {
    SimOptions options;
    options.startStopped = stopped;
    options.capacity = 40;
    options.phonebook = Phonebook;
    return options;
}

} // namespace

void UnitTest::readsAStoppedUnitIntoItsRecord_data() {
    QTest::addColumn<int>("busyCommands");
    QTest::addColumn<QByteArrayList>("commands");
    QTest::newRow("a SIM that answers at once")
        << 0 << QByteArrayList{"AT#SPN\r\n", "AT+CPBR=?\r\n", "AT+CPBR=1,40\r\n"};
    QTest::newRow("a SIM still starting is asked again")
        << 2
        << QByteArrayList{"AT#SPN\r\n", "AT+CPBR=?\r\n", "AT+CPBR=?\r\n", "AT+CPBR=?\r\n",
                          "AT+CPBR=1,40\r\n"};
}

void UnitTest::readsAStoppedUnitIntoItsRecord() {
    QFETCH(int, busyCommands);
    QFETCH(QByteArrayList, commands);
    SimOptions options = unitOptions(true);
    options.busyPhonebookCommands = busyCommands;
    SimulatedUnit sim(options);
    WatchedSimPort port(sim);
    Engine engine(port);
    Unit& unit = engine.unit;
    QSignalSpy ended(&unit.dialogue, &Dialogue::ended);

    unit.line.setDtr(true);
    unit.askOperator("AT#SPN\r\n");
    settle(port);

    QCOMPARE(engine.failures, QStringList());
    QCOMPARE(port.sent, commands);
    const QByteArrayList& notes = engine.view.notes;
    QCOMPARE(int(std::count_if(notes.begin(), notes.end(),
                               [](const QByteArray& note) { return note.contains("the SIM is busy"); })),
             busyCommands);
    // As the module says it after the colon, its blank included.
    QCOMPARE(engine.view.operatorName, " " + sim.options().operatorName);
    QCOMPARE(engine.view.capacity, 40);
    QCOMPARE(unit.sim.capacity, 40);
    QCOMPARE(engine.view.listed.size(), Phonebook.size());
    QCOMPARE(engine.view.readsDone, 1);
    QCOMPARE(ended.size(), 1);
    QCOMPARE(ended.first().at(1).value<Dialogue::Outcome>(), Dialogue::Outcome::Done);
    QVERIFY(unit.record.current());
    QMap<int, SimLocation> held;
    for (auto it = Phonebook.begin(); it != Phonebook.end(); ++it)
        held[it.key()] = {it->number, it->name};
    QCOMPARE(unit.record.locations(), held);
    QCOMPARE(unit.record.capacity(), 40);
}

void UnitTest::tellsAUnitFromAnotherDevice_data() {
    QTest::addColumn<bool>("stopped");
    // What answers the manufacturer query in the unit's place; empty: the unit itself.
    QTest::addColumn<QByteArrayList>("answer");
    // Load's question whether the unit is stopped, rather than the greeting.
    QTest::addColumn<bool>("asked");
    // What the view is told of the device; empty: nothing.
    QTest::addColumn<QString>("foreign");
    QTest::newRow("a stopped unit") << true << QByteArrayList{} << false << QString();
    // Its script answers no command: nothing says it is not the unit.
    QTest::newRow("a running unit") << false << QByteArrayList{} << false << QString();
    QTest::newRow("another maker's module")
        << true << QByteArrayList{"Quectel", "OK"} << false << "it answered \"Quectel\".";
    QTest::newRow("a device that refuses the query")
        << true << QByteArrayList{"ERROR"} << false << "it answered \"ERROR\".";
    QTest::newRow("another device asked by Load")
        << true << QByteArrayList{"OK"} << true << "it answered \"OK\".";
}

void UnitTest::tellsAUnitFromAnotherDevice() {
    QFETCH(bool, stopped);
    QFETCH(QByteArrayList, answer);
    QFETCH(bool, asked);
    QFETCH(QString, foreign);
    SimulatedUnit sim(unitOptions(stopped));
    if (!answer.isEmpty()) sim.answerNext("AT+CGMI", answer);
    WatchedSimPort port(sim);
    Engine engine(port);
    Unit& unit = engine.unit;

    engine.guard([&] { asked ? unit.askIfStopped() : unit.greet(); });
    settle(port);

    if (foreign.isEmpty()) {
        QCOMPARE(engine.view.foreign, QStringList());
        QCOMPARE(engine.view.namings, stopped ? 1 : 0);
        return;
    }
    QCOMPARE(engine.view.foreign.size(), 1);
    QVERIFY2(engine.view.foreign[0].contains("is not a unit"), qPrintable(engine.view.foreign[0]));
    QVERIFY2(engine.view.foreign[0].endsWith(foreign), qPrintable(engine.view.foreign[0]));
    QCOMPARE(engine.view.namings, 0);
    // Nothing is read from it, and Load's question ends there.
    QVERIFY(!port.sent.contains("AT#SPN\r\n"));
    QCOMPARE(engine.view.endedEarly.has_value(), asked);
    QVERIFY(unit.dialogue.is(Dialogue::Phase::Idle));
}

void UnitTest::stopsAndRunsEitherModule_data() {
    QTest::addColumn<SimKind>("kind");
    QTest::addColumn<QByteArrayList>("stopping");
    QTest::addColumn<QByteArrayList>("running");
    QTest::newRow("standard") << SimKind::Standard
                              << QByteArrayList{"ATE0\r\n", "ATE0;#SPN\r\n", "AT+CPBR=?\r\n",
                                                "AT+CPBR=1,40\r\n"}
                              << QByteArrayList{"AT#REBOOT\r\n"};
    // The LTE module stops without the follow-up line and runs its script on without a restart.
    QTest::newRow("LTE") << SimKind::Lte
                         << QByteArrayList{"ATE0\r\n", "AT#SPN\r\n", "AT+CPBR=?\r\n", "AT+CPBR=1,40\r\n"}
                         << QByteArrayList{};
}

void UnitTest::stopsAndRunsEitherModule() {
    QFETCH(SimKind, kind);
    QFETCH(QByteArrayList, stopping);
    QFETCH(QByteArrayList, running);
    SimOptions options = unitOptions(false);
    options.kind = kind;
    SimulatedUnit sim(options);
    WatchedSimPort port(sim);
    Engine engine(port);
    Unit& unit = engine.unit;

    unit.stop();
    settle(port);
    QCOMPARE(engine.failures, QStringList());
    QCOMPARE(port.sent, stopping);
    QCOMPARE(sim.mode(), SimulatedUnit::Mode::Stop);
    QCOMPARE(unit.lteModule, kind == SimKind::Lte);
    QVERIFY(engine.view.stops >= 1);
    QVERIFY(unit.record.current());
    QCOMPARE(unit.record.locations().size(), Phonebook.size());
    QVERIFY(unit.dialogue.is(Dialogue::Phase::Idle));

    port.sent.clear();
    unit.run();
    settle(port);
    QCOMPARE(port.sent, running);
    QCOMPARE(sim.mode(), SimulatedUnit::Mode::Run);
    // A unit that runs its script again may change its SIM.
    QVERIFY(!unit.record.current());
}

namespace {

// A unit stopped and read into the engine's record.
struct ReadUnit {
    ReadUnit() : sim(unitOptions(true)), port(sim), engine(port) {
        engine.unit.line.setDtr(true);
        engine.unit.askOperator("AT#SPN\r\n");
        settle(port);
        port.sent.clear();
    }
    SimulatedUnit sim;
    WatchedSimPort port;
    Engine engine;
};

} // namespace

void UnitTest::programsOnlyWhatDiffersAndChecksIt() {
    ReadUnit read;
    Unit& unit = read.engine.unit;
    Configuration configuration = configurationOf(unit.record.locations(), unit.sim.capacity);
    configuration.entry(1) = "+420600000001";
    configuration.rows << "Anna=777";
    const QMap<int, SimLocation> planned = plannedLocations(programmingPlan(configuration));

    unit.planProgramming(configuration, false);
    QVERIFY(unit.writingOnly);
    const qsizetype changes = unit.writingOnly->size();
    QCOMPARE(changes, locationChanges(unit.record.locations(), planned, 40).size());
    unit.startProgramming();
    settle(read.port);

    QCOMPARE(read.engine.failures, QStringList());
    // The probe, a write for each location that differs, and the read that checks them all.
    QCOMPARE(read.port.sent.size(), changes + 2);
    QCOMPARE(read.port.sent.first(), QByteArray("AT\r\n"));
    QCOMPARE(read.port.sent.last(), QByteArray("AT+CPBR=1,40\r\n"));
    QCOMPARE(read.engine.view.programmedCount, 1);
    const std::optional<QList<LocationChange>> differences = unit.record.takeVerification();
    QVERIFY(differences && differences->isEmpty());
    QVERIFY(unit.record.current());
    QCOMPARE(unit.record.locations(), planned);
}

void UnitTest::aUnitGoneMidProgrammingSaysHowFarItGot() {
    ReadUnit read;
    Unit& unit = read.engine.unit;
    Configuration configuration;
    configuration.simCapacity = 40;
    for (int row = 1; row <= 8; ++row)
        configuration.rows << "Row" + QByteArray::number(row) + "=" + QByteArray::number(100 + row);
    // The unit goes away once it has confirmed the fourth row's write (empty fixed entries take no
    // location: the rows start at location 1).
    read.engine.view.onStep = [&](int) {
        if (read.sim.phonebook().value(4).name == "Row4") read.port.vanish();
    };
    unit.planProgramming(configuration, true);
    unit.startProgramming();
    settle(read.port);

    QCOMPARE(read.engine.view.endedEarly, std::optional(Dialogue::Outcome::PortLost));
    QVERIFY2(read.engine.view.programmingReport.startsWith(
                 QStringLiteral("The last location written was 4 of 40.")),
             qPrintable(read.engine.view.programmingReport));
    QCOMPARE(read.sim.phonebook().value(4).name, QByteArray("Row4"));
    QVERIFY(!read.sim.phonebook().contains(5));
    // The unit at the end of a lost line may be another one when it is back: nothing is taken as known.
    QVERIFY(!unit.record.known());
    QVERIFY(unit.dialogue.is(Dialogue::Phase::Idle));
}

void UnitTest::aSingleWriteIsReadBack() {
    ReadUnit read;
    Unit& unit = read.engine.unit;
    unit.writeSingle("AT+CPBW=7,999,,Gate\r\n");
    // Until the read-back has shown it, what the unit holds is not known.
    QVERIFY(!unit.record.current());
    settle(read.port);

    QCOMPARE(read.engine.failures, QStringList());
    QCOMPARE(read.port.sent,
             (QByteArrayList{"AT+CPBW=7,999,,Gate\r\n", "AT#SPN\r\n", "AT+CPBR=?\r\n", "AT+CPBR=1,40\r\n"}));
    QVERIFY(unit.record.current());
    QCOMPARE(unit.record.locations().value(7), (SimLocation{"999", "Gate"}));
}

void UnitTest::silenceEndsAPhaseOnlyWhileNothingMoves() {
    TestPort port;
    Engine engine(port);
    Unit& unit = engine.unit;
    unit.line.setDtr(true);
    unit.askOperator("AT#SPN\r\n");
    QVERIFY(unit.dialogue.is(Dialogue::Phase::ReadingBack));

    // Answers waiting to be read, and bytes still leaving as long as fewer are left each time, are no
    // silence of the unit.
    port.waitingInput = true;
    engine.pacer.expire();
    port.waitingInput = false;
    port.pendingOutput = 5000;
    engine.pacer.expire();
    port.pendingOutput = 4000;
    engine.pacer.expire();
    QVERIFY(unit.dialogue.is(Dialogue::Phase::ReadingBack));
    QCOMPARE(engine.failures, QStringList());

    // Bytes that stay put are.
    engine.pacer.expire();
    QCOMPARE(engine.view.endedEarly, std::optional(Dialogue::Outcome::TimedOut));
    QCOMPARE(engine.failures, QStringList{QStringLiteral("The unit on TEST has not answered for 10 s.")});
}

void UnitTest::aListingThatCannotBeTrueEndsTheReadBack_data() {
    QTest::addColumn<QByteArrayList>("listing");
    QTest::addColumn<QString>("cause");
    QTest::newRow("a location twice")
        << QByteArrayList{"+CPBR: 3,\"1\",129,\"A\"", "+CPBR: 3,\"2\",129,\"B\""}
        << QStringLiteral("The unit listed its location 3 twice");
    QTest::newRow("a location outside the SIM")
        << QByteArrayList{"+CPBR: 41,\"1\",129,\"A\""} << QStringLiteral("Its entry \"A\" is left out.");
    QTest::newRow("an error instead of the listing")
        << QByteArrayList{"+CME ERROR: 100"} << QStringLiteral("The unit answered \"+CME ERROR: 100\".");
}

void UnitTest::aListingThatCannotBeTrueEndsTheReadBack() {
    QFETCH(QByteArrayList, listing);
    QFETCH(QString, cause);
    TestPort port;
    Engine engine(port);
    Unit& unit = engine.unit;
    QSignalSpy ended(&unit.dialogue, &Dialogue::ended);
    unit.line.setDtr(true);
    unit.askOperator("AT#SPN\r\n");
    for (const QByteArray& line : QByteArrayList{"#SPN: NET", "OK", "+CPBR: (1-40),40,18", "OK"} + listing)
        port.deliver("\r\n" + line + "\r\n");

    QCOMPARE(engine.view.endedEarly, std::optional(Dialogue::Outcome::Refused));
    QCOMPARE(engine.failures.size(), 1);
    QVERIFY2(engine.failures.first().contains(cause), qPrintable(engine.failures.first()));
    QCOMPARE(ended.size(), 1);
    // A listing cut short says nothing of the whole unit.
    QVERIFY(!unit.record.known());
    QCOMPARE(port.commands(), (QByteArrayList{"AT#SPN", "AT+CPBR=?", "AT+CPBR=1,40"}));
}

void UnitTest::uploadsTheListUpToItsBlankLine() {
    QTemporaryDir dir;
    const QString folder = QDir::currentPath();
    QDir::setCurrent(dir.path());
    // Larger than the output buffer, so the script goes in pieces; every byte value, so none is changed.
    QByteArray script;
    for (int i = 0; i < 70000; ++i)
        script += char(i % 256);
    const QByteArray audio("RIFF\0\r\n>>>", 10);
    for (const auto& [name, bytes] : {std::pair{"oru.pyo", script}, std::pair{"ring.wav", audio}}) {
        QFile file(QString::fromLatin1(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
    }
    SimulatedUnit sim(unitOptions(true));
    WatchedSimPort port(sim);
    Engine engine(port);
    Unit& unit = engine.unit;
    QSignalSpy ended(&unit.dialogue, &Dialogue::ended);

    unit.startUpload({"oru.pyo", "ASEND:ring.wav", "RUN:oru.pyo", "", "DEL:old.pyo"}, 100);
    settle(port);
    QDir::setCurrent(folder);

    QCOMPARE(engine.failures, QStringList());
    QCOMPARE(sim.scripts().value("oru.pyo"), script);
    QCOMPARE(sim.audioFiles().value("ring.wav"), audio);
    QByteArrayList commands;
    for (const QByteArray& sent : port.sent)
        if (sent.startsWith("AT")) commands << sent;
    QCOMPARE(commands, (QByteArrayList{"AT#WSCRIPT=oru.pyo,70000\r\n", "AT#ASEND=ring.wav,10\r\n", "AT\r\n",
                                       "AT#ESCRIPT=oru.pyo\r\n"}));
    QCOMPARE(ended.size(), 1);
    QCOMPARE(ended.first().at(1).value<Dialogue::Outcome>(), Dialogue::Outcome::Done);
    // The line after the blank one may have come there by mistake: it is named.
    const QString unsent =
        QStringLiteral("the blank line 4 ends the list, so line 5 \"DEL:old.pyo\" was not sent");
    QVERIFY2(ended.first().at(2).toString().contains(unsent), qPrintable(ended.first().at(2).toString()));
    QCOMPARE(engine.view.uploadWarnings.size(), 1);
    QCOMPARE(unit.uploadUnsent(), QList<int>{4});
    // The module may hold another configuration now.
    QVERIFY(!unit.record.current());
}

QTEST_MAIN(UnitTest)
#include "tst_unit.moc"
