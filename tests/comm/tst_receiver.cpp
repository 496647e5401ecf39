/*
 * Each test drives a window built by FormFixture through its fake serial port: `say` or `deliver`
 * feeds the module's lines in, and `asked` sets the command they answer. The test then compares
 * what the window sent (`port.sent`), the pauses it asked for (`pacer.waits`), the monitor log,
 * the error dialogs and the state of its widgets. The local Fixture clears start-up traffic and
 * log first, so every comparison sees only the reaction to the test's own lines. Most tests use
 * Qt's data tables, with one row for each case of a reply.
 */
#include "FormFixture.h"
#include "TestData.h"

#include "files/PhoneBookList.h"
#include "widgets/Gauge.h"
#include "widgets/Led.h"
#include "widgets/Picture.h"
#include "widgets/StatusPanels.h"

#include <QtTest>

// What the module says, against what the program sends, waits for and logs.
class ReceiverTest : public QObject {
    Q_OBJECT
private slots:
    // Every test starts from the C locale, so numbers and time stamps look the same whatever the
    // machine's locale is; timeStampsCarryNoZone changes the default and puts C back itself.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }
    void dispatch_data();
    void dispatch();
    void stopEndsTheWaitAndShowsStop();
    void batteryLineShowsTheVoltage();
    void sizeBelowOneLocationIsRefused_data();
    void sizeBelowOneLocationIsRefused();
    void signalColours_data();
    void signalColours();
    void statusLinesMoveThePictures();
    void operatorWithoutColonShowsTheWholeLine();
    void okStartsAPendingReRead();
    void lineFramingAndByteClasses();
    void linesSplitAcrossNotifications();
    void aFailedLineDoesNotLoseTheLinesAfterIt();
    void aLineThatNeverEndsIsCapped();
    void uploadPrompt_data();
    void uploadPrompt();
    void ledBlinksOnReceive();
    void timeStampsCarryNoZone_data();
    void timeStampsCarryNoZone();
    void eachSecondHasItsStamp();
};

namespace {

// A window after start-up, with its start-up traffic and log forgotten.
struct Fixture : FormFixture {
    // Without this, the commands and log lines of start-up would lead every expected list;
    // uploadPrompt calls it a second time after starting an upload.
    Fixture() { forgetStartup(); }
};

// Received lines are logged behind a bracketed stamp such as "[12:34:56]   OK", so this keeps only
// the program's own log lines, such as ">ATE0" or "LTE=0", and a row need not spell out stamps.
QStringList untimed(const QStringList& lines) {
    QStringList result;
    for (const QString& line : lines)
        if (!line.startsWith(QLatin1Char('['))) result << line;
    return result;
}

} // namespace

// Each row gives the command outstanding, the lines the module says, the DTR state, and then the
// commands, waits and unstamped log lines expected; an empty list means the line causes none of
// these.
void ReceiverTest::dispatch_data() {
    // The command out before the lines, if any.
    QTest::addColumn<QByteArray>("asked");
    QTest::addColumn<QByteArrayList>("lines");
    QTest::addColumn<bool>("dtr");
    QTest::addColumn<QByteArrayList>("sent");
    QTest::addColumn<QList<int>>("waits");
    QTest::addColumn<QStringList>("logged");

    QTest::newRow("OK with nothing running")
        << QByteArray() << QByteArrayList{"OK"} << true << QByteArrayList{} << QList<int>{} << QStringList{};
    QTest::newRow("OK with a trailing blank is no OK")
        << QByteArray() << QByteArrayList{"OK "} << true << QByteArrayList{} << QList<int>{} << QStringList{};
    // With DTR on, a STOP line sends ATE0 after a 1000 ms wait and logs the numbered separator,
    // the command, its result and "LTE=0"; the next row shows the same line doing nothing when DTR
    // is off.
    QTest::newRow("STOP while DTR is on")
        << QByteArray() << QByteArrayList{"STOP"} << true << QByteArrayList{"ATE0\r\n"} << QList<int>{1000}
        << QStringList{"----------------------1", ">ATE0", "ATE0=-1", "LTE=0"};
    QTest::newRow("STOP while DTR is off") << QByteArray() << QByteArrayList{"STOP"} << false
                                           << QByteArrayList{} << QList<int>{} << QStringList{};
    // "#APLAYEV: 0" instead of STOP logs "LTE=-1", and the OK after it sends a second, numbered
    // command, AT#SPN, after 200 ms.
    QTest::newRow("LTE module stops, its OK asks the operator")
        << QByteArray() << QByteArrayList{"#APLAYEV: 0", "OK"} << true
        << QByteArrayList{"ATE0\r\n", "AT#SPN\r\n"} << QList<int>{1000, 200}
        << QStringList{"----------------------1", ">ATE0",  "ATE0=-1", "LTE=-1",
                       "----------------------2", ">AT#SPN"};
    // Here the OK after the bracketed follow-up line sends the combined "ATE0;#SPN" with a second
    // 1000 ms wait, and the follow-up adds nothing to the log.
    QTest::newRow("standard module's follow-up line")
        << QByteArray() << QByteArrayList{"STOP", "[AT#SLED=1]=", "OK"} << true
        << QByteArrayList{"ATE0\r\n", "ATE0;#SPN\r\n"} << QList<int>{1000, 1000}
        << QStringList{"----------------------1", ">ATE0", "ATE0=-1", "LTE=0"};
    // Only the answer to AT+CGMI is read as the maker's name, so "Telit" must come with that
    // command asked.
    QTest::newRow("Telit") << QByteArray("AT+CGMI") << QByteArrayList{"Telit"} << false
                           << QByteArrayList{"AT#SPN\r\n"} << QList<int>{} << QStringList{};
    // Registration states 1 and 5 each ask for a 200 ms wait without sending; state 2 causes
    // neither.
    QTest::newRow("registration 0,1") << QByteArray() << QByteArrayList{"+CREG: 0,1"} << false
                                      << QByteArrayList{} << QList<int>{200} << QStringList{};
    QTest::newRow("registration 0,5") << QByteArray() << QByteArrayList{"+CREG: 0,5"} << false
                                      << QByteArrayList{} << QList<int>{200} << QStringList{};
    QTest::newRow("registration 0,2 is only logged") << QByteArray() << QByteArrayList{"+CREG: 0,2"} << false
                                                     << QByteArrayList{} << QList<int>{} << QStringList{};
    QTest::newRow("battery logs its value") << QByteArray() << QByteArrayList{"#CBC: 0,412"} << false
                                            << QByteArrayList{} << QList<int>{} << QStringList{"412"};
    // The range "(1-250)" sends a read of all 250 locations after a 100 ms wait, while a SIM of 10
    // locations, in the row below, is not read even with DTR on.
    QTest::newRow("SIM size starts the read")
        << QByteArray("AT+CPBR=?") << QByteArrayList{"+CPBR: (1-250),40,18"} << false
        << QByteArrayList{"AT+CPBR=1,250\r\n"} << QList<int>{100} << QStringList{};
    QTest::newRow("SIM of 10 locations is not read")
        << QByteArray("AT+CPBR=?") << QByteArrayList{"+CPBR: (1-10),40,18"} << true << QByteArrayList{}
        << QList<int>{} << QStringList{};
    // The operator's answer asks for the SIM size only while DTR is on; with DTR off it still
    // waits 200 ms but sends nothing.
    QTest::newRow("operator in stop mode asks the SIM size")
        << QByteArray("AT#SPN") << QByteArrayList{"#SPN: NET"} << true << QByteArrayList{"AT+CPBR=?\r\n"}
        << QList<int>{200} << QStringList{};
    QTest::newRow("operator in run mode") << QByteArray("AT#SPN") << QByteArrayList{"#SPN: NET"} << false
                                          << QByteArrayList{} << QList<int>{200} << QStringList{};
    QTest::newRow("audio end event without a send waiting is only logged")
        << QByteArray() << QByteArrayList{"#ASENDEV: 0"} << false << QByteArrayList{} << QList<int>{}
        << QStringList{};
}

void ReceiverTest::dispatch() {
    QFETCH(QByteArray, asked);
    QFETCH(QByteArrayList, lines);
    QFETCH(bool, dtr);
    QFETCH(QByteArrayList, sent);
    QFETCH(QList<int>, waits);
    QFETCH(QStringList, logged);

    Fixture f;
    // DTR is set before any line arrives, because several rows differ only in this state.
    f.form->unit.setDtr(dtr);
    if (!asked.isEmpty()) f.asked(asked);
    f.say(lines);
    QCOMPARE(f.port.sent, sent);
    QCOMPARE(f.pacer.waits, waits);
    QCOMPARE(untimed(f.monitorLines()), logged);
    // No row of the table may raise an error dialog.
    QVERIFY(f.dialogs.errors.isEmpty());
}

// The stop button starts the Cekani wait, and its tick shows Prubeh. The STOP line must then end
// both, show DeviceStop alone of the three state pictures, enable loading, saving and running, and
// record stopSeen.
void ReceiverTest::stopEndsTheWaitAndShowsStop() {
    Fixture f;
    TForm1& form = *f.form;
    form.StopORUClick();
    QVERIFY(form.Cekani->isActive());
    form.CekaniTimer();
    QVERIFY(!form.Prubeh->isHidden());
    f.say({"STOP"});
    QVERIFY(!form.Cekani->isActive());
    QVERIFY(form.Prubeh->isHidden());
    QVERIFY(!form.DeviceStop->isHidden() && form.DeviceRun->isHidden() && form.DeviceNic->isHidden());
    QVERIFY(form.LoadORU->isEnabled() && form.SaveORU->isEnabled() && form.RunORU->isEnabled());
    QVERIFY(form.dialogue.stopSeen);
}

// The battery value 412 is shown as 4120 mV in the status bar and the label, and the gauge takes
// it unchanged. The line also ends a running wait. The second line shows the gauge stopping at 420
// when given 500.
void ReceiverTest::batteryLineShowsTheVoltage() {
    Fixture f;
    TForm1& form = *f.form;
    form.Cekani->start();
    form.Prubeh->show();
    f.say({"#CBC: 0,412"});
    QCOMPARE(form.StatusBar1->panelText(1), QStringLiteral(" board voltage: 4120 mV"));
    QCOMPARE(form.Voltage->text(), QStringLiteral("4120 mV"));
    QCOMPARE(form.BVoltage->value(), 412);
    QVERIFY(!form.Cekani->isActive());
    QVERIFY(form.Prubeh->isHidden());
    f.say({"#CBC: 0,500"});
    QCOMPARE(form.BVoltage->value(), 420);
}

// A size of none and a negative size are both below the first location.
void ReceiverTest::sizeBelowOneLocationIsRefused_data() {
    QTest::addColumn<QByteArray>("size");
    QTest::newRow("none") << QByteArray("0");
    QTest::newRow("negative") << QByteArray("-5");
}

// A size below one location keeps the size known so far, so that no command names a location from it.
void ReceiverTest::sizeBelowOneLocationIsRefused() {
    // DTR is on, yet nothing may be sent and the one error dialog must name the refused size and
    // the kept 30.
    QFETCH(QByteArray, size);
    Fixture f;
    f.form->engine.sim.capacity = 30;
    f.form->unit.setDtr(true);
    f.asked("AT+CPBR=?");
    f.say({"+CPBR: (1-" + size + "),40,18"});
    QCOMPARE(f.form->engine.sim.capacity, 30);
    QCOMPARE(f.port.sent, QByteArrayList());
    QCOMPARE(f.dialogs.errors,
             QStringList{QStringLiteral("The unit gave its SIM's size as %1 locations; the program keeps 30.")
                             .arg(QString::fromLatin1(size))});
}

// The signal colour changes at 15 and 22: 14 and below is red, 15 to 21 aqua, and 22 to 31 lime.
// The bar follows the level up to 31, so 99 is shown as a full bar in red.
void ReceiverTest::signalColours_data() {
    QTest::addColumn<int>("level");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<int>("progress");
    const QColor red(255, 0, 0), aqua(0, 255, 255), lime(0, 255, 0);
    QTest::newRow("14 red") << 14 << red << 14;
    QTest::newRow("15 aqua") << 15 << aqua << 15;
    QTest::newRow("21 aqua") << 21 << aqua << 21;
    QTest::newRow("22 lime") << 22 << lime << 22;
    QTest::newRow("31 lime") << 31 << lime << 31;
    QTest::newRow("99 red and full") << 99 << red << 31;
}

void ReceiverTest::signalColours() {
    QFETCH(int, level);
    QFETCH(QColor, colour);
    QFETCH(int, progress);
    Fixture f;
    f.say({"+CSQ: " + QByteArray::number(level) + ",0"});
    QCOMPARE(f.form->state.signalLevel, level);
    QCOMPARE(f.form->Smeter->foreColor(), colour);
    QCOMPARE(f.form->Smeter->progress(), progress);
}

// All three status lines show the run picture, but they differ in what they do to the buttons.
void ReceiverTest::statusLinesMoveThePictures() {
    Fixture f;
    TForm1& form = *f.form;
    // A signal line while waiting, after the stop was seen, means the script runs again.
    form.dialogue.stopSeen = true;
    form.showDeviceState(form.DeviceNic);
    form.SaveORU->setEnabled(true);
    f.say({"+CSQ: 18,0"});
    QVERIFY(!form.DeviceRun->isHidden());
    QVERIFY(!form.SaveORU->isEnabled());

    // The tone line shows the run picture and leaves the buttons alone.
    form.ShowStopState();
    // ShowStopState is called first so that a change to the run picture can be seen.
    f.say({"[AT#tone=i,4]="});
    QVERIFY(!form.DeviceRun->isHidden() && form.DeviceStop->isHidden());
    QVERIFY(form.SaveORU->isEnabled());

    form.ShowStopState();
    // An operator line disables loading, as the signal line above disabled saving.
    f.say({"+COPS: 0,0,\"NET\""});
    QVERIFY(!form.DeviceRun->isHidden());
    QVERIFY(!form.LoadORU->isEnabled());
}

// The panel shows "Operator:" followed by what comes after the colon, so " NET" keeps its leading
// blank and two blanks result. A line without a colon is shown whole.
void ReceiverTest::operatorWithoutColonShowsTheWholeLine() {
    Fixture f;
    f.asked("AT#SPN");
    f.say({"#SPN: NET"});
    QCOMPARE(f.form->StatusBar1->panelText(0), QStringLiteral("Operator:  NET"));
    f.say({"x#SPN"});
    QCOMPARE(f.form->StatusBar1->panelText(0), QStringLiteral("Operator: x#SPN"));
}

// After a phone-book write, the OK of a pending re-read sends AT#SPN with a 200 ms wait. It swaps
// the two pending flags, empties the phone-book list and enables saving.
void ReceiverTest::okStartsAPendingReRead() {
    Fixture f;
    TForm1& form = *f.form;
    form.PhoneBook1->appendLine("Anna=123");
    form.dialogue.rereadPending = true;
    form.dialogue.firstEntryPending = false;
    f.asked("AT+CPBW=5");
    f.say({"OK"});
    QCOMPARE(f.port.sent, QByteArrayList{"AT#SPN\r\n"});
    QCOMPARE(f.pacer.waits, QList<int>{200});
    QVERIFY(!form.dialogue.rereadPending);
    QVERIFY(form.dialogue.firstEntryPending);
    QCOMPARE(form.PhoneBook1->lineCount(), 0);
    QVERIFY(form.SaveORU->isEnabled());
}

// The re-read is set pending so that the OK decoded from the noisy bytes can be seen: it sends
// AT#SPN.
void ReceiverTest::lineFramingAndByteClasses() {
    Fixture f;
    f.form->dialogue.rereadPending = true;
    f.asked("AT+CPBW=5");
    // Control characters other than CR are dropped; bytes from 128 pass unchanged.
    f.port.deliver(QByteArray("\r\n\x01O\x0bK\x1f\r\n") + "caf\xe9\r");
    QCOMPARE(f.port.sent, QByteArrayList{"AT#SPN\r\n"});
    QCOMPARE(f.monitorLines(),
             (QStringList{"[12:34:56]   ", "[12:34:56]   OK", QStringLiteral("[12:34:56]   caf\u00e9")}));
    // A line holding "#SMSATWL" is dispatched but not logged.
    f.form->Monitor->clear();
    // The signal level 22 is still taken from the line, although the monitor stays empty.
    f.port.deliver("+CSQ: 22,0 #SMSATWL\r");
    QVERIFY(f.monitorLines().isEmpty());
    QCOMPARE(f.form->state.signalLevel, 22);
}

// The first piece ends without a line end, so nothing is sent until the second piece completes the
// size line. That piece also carries a registration line, which adds the second wait: 100 for the
// read, then 200.
void ReceiverTest::linesSplitAcrossNotifications() {
    Fixture f;
    f.asked("AT+CPBR=?");
    f.port.deliver("\r\n+CPBR: (1-2");
    QVERIFY(f.port.sent.isEmpty());
    f.port.deliver("50),40,18\r\n\r\n+CREG: 0,1\r\n");
    QCOMPARE(f.port.sent, QByteArrayList{"AT+CPBR=1,250\r\n"});
    QCOMPARE(f.pacer.waits, (QList<int>{100, 200}));
}

// The unreadable signal value "x" raises one error naming it. The lines after it are still
// handled: the OK sends AT#SPN, and each of it and the registration line adds a 200 ms wait. No
// leftover stays in the partial buffer.
void ReceiverTest::aFailedLineDoesNotLoseTheLinesAfterIt() {
    Fixture f;
    f.form->dialogue.rereadPending = true;
    f.asked("AT+CPBW=5");
    f.form->run([&f] { f.port.deliver("\r\n+CSQ: x,0\r\n#CBC: 0,\r\nOK\r\n+CREG: 0,1\r\n"); });
    QCOMPARE(f.port.sent, QByteArrayList{"AT#SPN\r\n"});
    QCOMPARE(f.pacer.waits, (QList<int>{200, 200}));
    QCOMPARE(f.dialogs.errors.size(), 1);
    QVERIFY(f.dialogs.errors.first().contains(QStringLiteral("'x'")));
    QVERIFY(f.form->unit.partial().isEmpty());
}

// Two pieces of 40000 bytes without a line end are 80000, and the buffer keeps only 65536 of them.
// The line end then logs three lines: a notice naming 65536, the capped line behind its stamp, and
// OK.
void ReceiverTest::aLineThatNeverEndsIsCapped() {
    Fixture f;
    f.port.deliver(QByteArray(40000, 'x'));
    f.port.deliver(QByteArray(40000, 'x'));
    QCOMPARE(f.form->unit.partial().size(), 65536);
    f.port.deliver("\r\nOK\r\n");
    const QStringList lines = f.monitorLines();
    QCOMPARE(lines.size(), 3);
    QVERIFY(lines[0].contains(QStringLiteral("65536")));
    QCOMPARE(lines[1].size(), QStringLiteral("[12:34:56]   ").size() + 65536);
    QCOMPARE(lines[2], QStringLiteral("[12:34:56]   OK"));
}

// Pieces are at most 64000 bytes. For example, 300000 is four pieces of 64000, which make 256000,
// and a last piece of 44000. Every piece after the first adds two "sending" lines and one "flush
// buffer" to the log after the single "+" line.
void ReceiverTest::uploadPrompt_data() {
    QTest::addColumn<bool>("active");
    QTest::addColumn<QByteArray>("prompt");
    QTest::addColumn<int>("payloadSize");
    QTest::addColumn<QList<int>>("sends");
    QTest::addColumn<QStringList>("logged");

    QTest::newRow("no upload running") << false << QByteArray(">>>") << 10 << QList<int>{} << QStringList{};
    QTest::newRow("CONNECT") << true << QByteArray("CONNECT") << 900 << QList<int>{900}
                             << QStringList{"+++++++++++++++"};
    QTest::newRow("64000 in one send")
        << true << QByteArray(">>>") << 64000 << QList<int>{64000} << QStringList{"+++++++++++++++"};
    QTest::newRow("64001 in two") << true << QByteArray(">>>") << 64001 << QList<int>{64000, 1}
                                  << QStringList{"+++++++++++++++", "sending", "sending", "flush buffer"};
    QTest::newRow("300000 in pieces as the buffer drains")
        << true << QByteArray(">>>") << 300000 << QList<int>{64000, 64000, 64000, 64000, 44000}
        << QStringList{"+++++++++++++++", "sending",      "sending",     "flush buffer", "sending",
                       "sending",         "flush buffer", "sending",     "sending",      "flush buffer",
                       "sending",         "sending",      "flush buffer"};
}

void ReceiverTest::uploadPrompt() {
    QFETCH(bool, active);
    QFETCH(QByteArray, prompt);
    QFETCH(int, payloadSize);
    QFETCH(QList<int>, sends);
    QFETCH(QStringList, logged);

    // The port is marked open here, while the other tests leave it closed.
    Fixture f;
    f.port.open = true;
    // The payload is written to oru.pyo in the fixture's folder, and an active row uploads that
    // file.
    const QByteArray payload = everyByteValue(payloadSize);
    QFile script(f.path(QStringLiteral("oru.pyo")));
    QVERIFY(script.open(QIODevice::WriteOnly));
    QCOMPARE(script.write(payload), payload.size());
    script.close();
    // The upload starts before the start-up traffic is forgotten, so its own start is not counted
    // among the sends.
    if (active) f.form->engine.startUpload({QFile::encodeName(script.fileName())}, 0);
    f.forgetStartup();
    f.port.drainAfterPolls = 2;
    f.port.deliver(prompt);
    QList<int> sizes;
    for (const QByteArray& s : f.port.sent)
        sizes << static_cast<int>(s.size());
    QCOMPARE(sizes, sends);
    // The pieces joined together must equal the file byte for byte; with no upload running,
    // nothing at all is sent.
    QCOMPARE(f.port.sentBytes(), active ? payload : QByteArray());
    QCOMPARE(f.monitorLines(), logged);
    if (active) QCOMPARE(f.pacer.waits.first(), 500);
}

// The first byte shows the receive LED and starts the LED timer. The second byte hides the LED
// again. After the third, the timer's tick leaves the LED hidden and stops the timer.
void ReceiverTest::ledBlinksOnReceive() {
    Fixture f;
    TForm1& form = *f.form;
    f.port.deliver("x");
    QVERIFY(!form.RXDled->isHidden());
    QVERIFY(form.LedTimer->isActive());
    f.port.deliver("y");
    QVERIFY(form.RXDled->isHidden());
    f.port.deliver("z");
    form.LedTimerTimer();
    QVERIFY(form.RXDled->isHidden());
    QVERIFY(!form.LedTimer->isActive());
}

// The expected stamps drop any time-zone part of the locale's time format, whether it is written
// in brackets or after a blank. Quoted words and separators of the locale stay, as "Klock
// 12.34:56" shows. The digits are expected to be ASCII even for ps_AF.
void ReceiverTest::timeStampsCarryNoZone_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("stamp");

    QTest::newRow("C") << "C"
                       << "[12:34:56]";
    QTest::newRow("zone in brackets, eu_ES") << "eu_ES"
                                             << "[12:34:56]";
    QTest::newRow("zone in brackets, ca_ES") << "ca_ES"
                                             << "[12:34:56]";
    QTest::newRow("zone in brackets, quoted words stay, nds_DE") << "nds_DE"
                                                                 << "[Klock 12.34:56]";
    QTest::newRow("zone in brackets, digits of another script, ps_AF") << "ps_AF"
                                                                       << "[12:34:56]";
    QTest::newRow("zone after a blank, en_US") << "en_US"
                                               << "[12:34:56 PM]";
    QTest::newRow("zone after a blank, de_DE") << "de_DE"
                                               << "[12:34:56]";
}

void ReceiverTest::timeStampsCarryNoZone() {
    QFETCH(QString, locale);
    QFETCH(QString, stamp);

    // The locale must be in force while the fixture is built and the line is logged.
    QLocale::setDefault(QLocale(locale));
    Fixture f;
    f.say({"OK"});
    // C is restored before the comparison, because a failing QCOMPARE returns early and would
    // leave the locale set for the tests after it.
    QLocale::setDefault(QLocale::c());
    QCOMPARE(f.monitorLines().last(), stamp + QStringLiteral("   OK"));
}

// The fixture clock starts at 12:34:56. Adding 999 ms stays in the same second, one more
// millisecond moves the stamp to :57, and setting the clock to 23:59:59 shows it in the stamp.
// Only the OK lines are compared.
void ReceiverTest::eachSecondHasItsStamp() {
    Fixture f;
    f.say({"OK"});
    f.pacer.clock = f.pacer.clock.addMSecs(999);
    f.say({"OK"});
    f.pacer.clock = f.pacer.clock.addMSecs(1);
    f.say({"OK"});
    f.pacer.clock = QTime(23, 59, 59);
    f.say({"OK"});
    const QStringList lines = f.monitorLines();
    QCOMPARE(lines.filter(QStringLiteral("OK")),
             (QStringList{"[12:34:56]   OK", "[12:34:56]   OK", "[12:34:57]   OK", "[23:59:59]   OK"}));
}

QTEST_MAIN(ReceiverTest)
#include "tst_receiver.moc"
