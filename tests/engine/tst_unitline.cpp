/*
 * Tests UnitLine without a window, with a TestPort and a HeldPacer whose pauses end only when the
 * test calls endPause, so each test decides when held work goes out. The table-driven test sends
 * commands, then feeds the unit's lines one at a time to take, and compares the roles it reports.
 * The other tests check four things: that sends and DTR after a pause wait for its end, that a
 * send that fails then is reported, that received lines wait behind a pause one of them starts,
 * and that a throwing line handler stops only its own line.
 */
#include "TestPort.h"

#include "core/Failure.h"
#include "core/Pacer.h"
#include "engine/UnitLine.h"

#include <QSignalSpy>
#include <QtTest>

// The line to the unit on its own, without a window: what is sent after a pause waits for its end, and
// every line the unit says is an answer to the oldest open command, its final result, or the unit's own.
class UnitLineTest : public QObject {
    Q_OBJECT
private slots:
    void linesBelongToTheCommandThatAskedForThem_data();
    void linesBelongToTheCommandThatAskedForThem();
    void aPauseHoldsBackWhatFollowsIt();
    void aSendThatFailsAfterAPauseIsReported();
    void receivedLinesWaitForAPauseThatALineStarts();
    void aLineThatFailsEndsOnlyItself();
};

namespace {

// Pauses that end only when the test says.
class HeldPacer : public Pacer {
public:
    // The duration and owner are ignored and the continuation is queued, so nothing behind a pause
    // runs until endPause.
    void after(int, QObject*, std::function<void()> then) override { pending << std::move(then); }
    QTime now() override { return {}; }
    std::unique_ptr<Deadline> deadline() override { return std::make_unique<TimerDeadline>(); }
    // Runs the oldest queued continuation; it may only be called while a pause is pending, because
    // takeFirst needs a non-empty list.
    void endPause() { pending.takeFirst()(); }
    QList<std::function<void()>> pending;
};

using Role = UnitLine::Role;

// "U" unsolicited, "A:command" an answer to it, "F:command" its final result.
QByteArray taken(const UnitLine::Taken& t) {
    // Folding role and command into one string lets a table row compare a whole exchange as a
    // single list.
    switch (t.role) {
    case Role::Unsolicited:
        return "U";
    case Role::Answer:
        return "A:" + t.command;
    case Role::Final:
        return "F:" + t.command;
    }
    return {};
}

} // namespace

void UnitLineTest::linesBelongToTheCommandThatAskedForThem_data() {
    QTest::addColumn<QByteArrayList>("sent");
    QTest::addColumn<QByteArrayList>("said");
    QTest::addColumn<QByteArrayList>("taken");

    // Nothing was sent, so no command is open and the OK can only be the unit's own.
    QTest::newRow("an OK with nothing open is the unit's own")
        << QByteArrayList{} << QByteArrayList{"OK"} << QByteArrayList{"U"};
    // Traced: the blank line is U, "#SPN: NET" answers AT#SPN, the next blank is U, and OK closes
    // AT#SPN. Then the +CPBR line and the second OK go to AT+CPBR=?, now the oldest open command.
    QTest::newRow("answers in order, blank framing lines are nobody's")
        << QByteArrayList{"AT#SPN", "AT+CPBR=?"}
        << QByteArrayList{"", "#SPN: NET", "", "OK", "+CPBR: (1-250),40,18", "OK"}
        << QByteArrayList{"U", "A:AT#SPN", "U", "F:AT#SPN", "A:AT+CPBR=?", "F:AT+CPBR=?"};
    // "#SPN: NET" does not answer the write, so it and the OK right behind it are U; only the
    // second OK closes AT+CPBW.
    QTest::newRow("a late answer's OK is its own, not the write's")
        << QByteArrayList{"AT+CPBW=5,1,,A"} << QByteArrayList{"#SPN: NET", "OK", "OK"}
        << QByteArrayList{"U", "U", "F:AT+CPBW=5,1,,A"};
    // The "(1-40)" form is a size answer, not a listing row, so it and its OK are U while the
    // listing of entries 1 to 40 stays open.
    QTest::newRow("a late size answer during a listing is nobody's")
        << QByteArrayList{"AT+CPBR=1,40"}
        << QByteArrayList{"+CPBR: 1,\"1\",129,\"A\"", "+CPBR: (1-40),40,18", "OK", "+CPBR: 2,\"2\",129,\"B\"",
                          "OK"}
        << QByteArrayList{"A:AT+CPBR=1,40", "U", "U", "A:AT+CPBR=1,40", "F:AT+CPBR=1,40"};
    // The +CREG line between the late answer and the OK keeps the late answer from claiming that
    // OK, so the OK closes AT.
    QTest::newRow("a late answer claims only the final result right behind it")
        << QByteArrayList{"AT"} << QByteArrayList{"+CPBR: (1-40)", "+CREG: 0,1", "OK"}
        << QByteArrayList{"U", "U", "F:AT"};
    QTest::newRow("the unit's own lines claim nothing")
        << QByteArrayList{"AT+CPBW=3"} << QByteArrayList{"+CREG: 0,1", "#CBC: 0,412", "OK"}
        << QByteArrayList{"U", "U", "F:AT+CPBW=3"};
    QTest::newRow("an echo is no answer")
        << QByteArrayList{"AT+CGMI"} << QByteArrayList{"AT+CGMI", "Telit", "OK"}
        << QByteArrayList{"U", "A:AT+CGMI", "F:AT+CGMI"};
    QTest::newRow("the unit's own lines are no maker")
        << QByteArrayList{"AT+CGMI"} << QByteArrayList{"[AT#SLED=1]=",   "STOP",  "+CREG: 0,1", "#CBC: 0,412",
                                                       "[AT#tone=i,4]=", "Telit", "OK"}
        << QByteArrayList{"U", "U", "U", "U", "U", "A:AT+CGMI", "F:AT+CGMI"};
    QTest::newRow("another maker's name is its answer")
        << QByteArrayList{"AT+CGMI"} << QByteArrayList{"Quectel", "OK"}
        << QByteArrayList{"A:AT+CGMI", "F:AT+CGMI"};
    QTest::newRow("an error closes its command")
        << QByteArrayList{"AT+CPBR=?", "AT"} << QByteArrayList{"+CME ERROR: 14", "OK"}
        << QByteArrayList{"F:AT+CPBR=?", "F:AT"};
    // AT#REBOOT leaves nothing open, so the OK that follows is U.
    QTest::newRow("a reboot waits for no answer")
        << QByteArrayList{"AT#REBOOT"} << QByteArrayList{"OK"} << QByteArrayList{"U"};
}

void UnitLineTest::linesBelongToTheCommandThatAskedForThem() {
    QFETCH(QByteArrayList, sent);
    QFETCH(QByteArrayList, said);
    QFETCH(QByteArrayList, taken);
    TestPort port;
    HeldPacer pacer;
    UnitLine line(port, pacer);
    // Each command goes out with CRLF; open() later lists it without the line end.
    for (const QByteArray& command : sent)
        line.send(command + "\r\n");
    QByteArrayList roles;
    for (const QByteArray& answer : said)
        roles << ::taken(line.take(answer));
    QCOMPARE(roles, taken);
}

void UnitLineTest::aPauseHoldsBackWhatFollowsIt() {
    TestPort port;
    HeldPacer pacer;
    UnitLine line(port, pacer);
    QSignalSpy released(&line, &UnitLine::released);
    line.send("ATE0\r\n");
    line.pause(200);
    line.send("AT+CGMI\r\n");
    // The DTR change is queued behind the pause: line.dtr() reports it at once, while the port
    // keeps its old state until the pause ends.
    line.setDtr(true);
    std::vector<int> order;
    // The callback records how many sends had gone out when it ran; 2 means it ran after the held
    // AT+CGMI.
    line.then([&] { order.push_back(int(port.sent.size())); });
    QCOMPARE(port.sent, QByteArrayList{"ATE0\r\n"});
    QVERIFY(!port.dtr());
    QVERIFY(line.dtr());
    QVERIFY(line.holding());
    QCOMPARE(released.count(), 0);

    // Ending the pause sends AT+CGMI, raises DTR, runs the callback and emits released once.
    pacer.endPause();
    QCOMPARE(port.sent, (QByteArrayList{"ATE0\r\n", "AT+CGMI\r\n"}));
    QVERIFY(port.dtr());
    QCOMPARE(order, std::vector<int>{2});
    QVERIFY(!line.holding());
    QCOMPARE(released.count(), 1);
    QCOMPARE(line.open(), (QByteArrayList{"ATE0", "AT+CGMI"}));
}

void UnitLineTest::aSendThatFailsAfterAPauseIsReported() {
    TestPort port;
    HeldPacer pacer;
    UnitLine line(port, pacer);
    QSignalSpy failed(&line, &UnitLine::failed);
    QSignalSpy released(&line, &UnitLine::released);
    // With failOpen set, the held send fails when the pause ends. The test expects one failed
    // signal carrying that text, and the hold still released once.
    port.failOpen = QStringLiteral("The adapter was unplugged.");
    line.pause(200);
    line.send("AT\r\n");
    line.send("AT+CPBW=1\r\n");
    pacer.endPause();
    QCOMPARE(failed.count(), 1);
    QCOMPARE(failed.first().first().toString(), QStringLiteral("The adapter was unplugged."));
    // Nothing after the failed send goes to a line that is not there.
    QVERIFY(port.sent.isEmpty());
    QVERIFY(line.open().isEmpty());
    QVERIFY(!line.holding());
    QCOMPARE(released.count(), 1);
}

void UnitLineTest::receivedLinesWaitForAPauseThatALineStarts() {
    TestPort port;
    HeldPacer pacer;
    UnitLine line(port, pacer);
    QByteArrayList handled;
    int prompts = 0;
    line.onReceived(
        [&](const QByteArray& received) {
            handled << received;
            if (received == "+CREG: 0,1") line.pause(200);
        },
        [&] { ++prompts; });
    // Traced: the first CR ends an empty line and its LF is dropped; then come "OK" and "+CREG:
    // 0,1", whose handler starts a pause. "#SPN: NET" and the last OK are held, and ">>>" stays
    // partial but counts as one prompt.
    const QByteArray said = "\r\nOK\r\n+CREG: 0,1\r\n#SPN: NET\r\nOK\r\n>>>";
    port.deliver(said);
    line.receive(quint16(said.size()));
    // A line ends at its CR, the LF after it is dropped; the prompt is taken before its line ends.
    QCOMPARE(handled, (QByteArrayList{"", "OK", "+CREG: 0,1"}));
    QCOMPARE(line.partial(), QByteArray(">>>"));
    QCOMPARE(prompts, 1);

    pacer.endPause();
    // After the pause ends, handleHeld hands the held lines to the handler in order.
    line.handleHeld();
    QCOMPARE(handled, (QByteArrayList{"", "OK", "+CREG: 0,1", "#SPN: NET", "OK"}));
}

void UnitLineTest::aLineThatFailsEndsOnlyItself() {
    TestPort port;
    HeldPacer pacer;
    UnitLine line(port, pacer);
    QByteArrayList handled;
    line.onReceived(
        [&](const QByteArray& said) {
            if (said.startsWith("bad")) throw Failure(QString::fromLatin1(said));
            handled << said;
        },
        [] {});
    try {
        // 17 bytes: "bad 1\r" is 6, "good\r" is 5 and "bad 2\r" is 6.
        port.deliver("bad 1\rgood\rbad 2\r");
        line.receive(17);
        QFAIL("the failures were not reported");
    } catch (const Failure& failure) {
        // Both failures come out as one Failure, their texts joined by a newline, and "good"
        // between them is still handled.
        QCOMPARE(failure.text(), QStringLiteral("bad 1\nbad 2"));
    }
    QCOMPARE(handled, QByteArrayList{"good"});
}

QTEST_MAIN(UnitLineTest)
#include "tst_unitline.moc"
