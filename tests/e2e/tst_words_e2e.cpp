/*
 * Builds four situations in which the program has to explain itself, and checks each message for
 * the phrases it needs and a closing full stop. `said` reaches each message a different way: a
 * port chooser whose scripted dialog picks no port; a serial port opened on a path with no device;
 * a pseudo-terminal whose master is closed while the port holds its slave; and a simulated form
 * whose unit answers the manufacturer query with another maker's name. The data table pairs each
 * situation with its words, and `sayWhatHappened` requires every one of them.
 */
#include "ScriptedDialogs.h"
#include "SimFormFixture.h"

#include "app/PortChoice.h"
#include "comm/QtSerialPort.h"
#include "core/Failure.h"
#include "widgets/StatusPanels.h"

#include <QLabel>
#include <QSignalSpy>
#include <QtTest>
#include <fcntl.h>
#include <unistd.h>

// What the program tells the user in situations that used to get a system's or a programmer's words:
// each says what happened and what to do, names the device by its full path, and ends its sentence.
class WordsTest : public QObject {
    Q_OBJECT
private slots:
    void sayWhatHappened_data();
    void sayWhatHappened();
};

namespace {

enum class Situation { FirstStart, NoSuchDevice, PulledTerminal, NotAUnit };

// A pseudo-terminal whose slave the port opens; closing the master takes the slave's node away, as
// pulling an adapter takes its device.
QString pulledTerminalReason() {
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    // The slave path from ptsname is usable only after grantpt and unlockpt succeed; any failure
    // yields "no terminal", which lacks the expected words and so fails the row.
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) return QStringLiteral("no terminal");
    QtSerialPort port;
    port.choose(QString::fromLocal8Bit(::ptsname(master)));
    port.send("AT\r\n");
    // The spy exists before the master is closed, so a lost signal emitted during the close is
    // still caught.
    QSignalSpy lost(&port, &SerialPort::lost);
    ::close(master);
    // Waits up to 5000 ms; the reason is the first argument of the first lost signal.
    return lost.wait(5000) ? lost.first().first().toString() : QStringLiteral("never lost");
}

QString said(Situation situation) {
    switch (situation) {
    case Situation::FirstStart: {
        ScriptedDialogs dialogs;
        // A nullopt answer means the user chose no port, so send throws and the exception is
        // ignored; only the question asked matters, and value(0) gives an empty string if none was
        // asked.
        dialogs.portAnswers << std::nullopt;
        PortChoice port(dialogs);
        try {
            port.send("ATE0\r\n");
        } catch (const Failure&) {
        }
        return dialogs.portQuestions.value(0);
    }
    case Situation::NoSuchDevice: {
        QtSerialPort port;
        port.choose(QStringLiteral("/dev/ttyUSB-zuvovu-none"));
        try {
            port.send("ATE0\r\n");
        } catch (const Failure& failure) {
            return failure.text();
        }
        // Reached only if send did not throw; the empty text then fails every word.
        return {};
    }
    case Situation::PulledTerminal:
        return QStringLiteral("The serial port was lost: %1.").arg(pulledTerminalReason());
    case Situation::NotAUnit: {
        SimOptions options;
        options.startStopped = true;
        SimFormFixture f(options);
        // Only the next AT+CGMI gets the foreign answer; settle lets the greeting finish.
        f.unit.answerNext("AT+CGMI", {"Quectel", "OK"});
        f.form->run([&f] { f.form->FormCreate(); });
        f.settle();
        // Nothing the unit's buttons send means anything to that device.
        for (QWidget* button : {static_cast<QWidget*>(f.form->RunORU), static_cast<QWidget*>(f.form->StopORU),
                                static_cast<QWidget*>(f.form->LoadORU)})
            if (button->isEnabled()) return button->objectName() + QStringLiteral(" enabled");
        // A button name plus " enabled" has no full stop, so the last check fails too.
        return f.form->LastResult->text();
    }
    }
    return {};
}

} // namespace

Q_DECLARE_METATYPE(Situation)

void WordsTest::sayWhatHappened_data() {
    QTest::addColumn<Situation>("situation");
    QTest::addColumn<QStringList>("words");
    QTest::newRow("first start, no port set up")
        << Situation::FirstStart
        << QStringList{"Which serial port is the unit on?", "serial adapter", "the simulated unit to try"};
    QTest::newRow("a device that is not there")
        << Situation::NoSuchDevice
        << QStringList{"/dev/ttyUSB-zuvovu-none cannot be opened: there is no such device",
                       "plug the adapter in"};
    QTest::newRow("a pulled pseudo-terminal is unplugged, not \"File exists\"")
        << Situation::PulledTerminal << QStringList{"was lost: the adapter was unplugged."};
    QTest::newRow("another maker's modem at the unit's port")
        << Situation::NotAUnit << QStringList{"is not a unit", "it answered \"Quectel\"", "under Port."};
}

void WordsTest::sayWhatHappened() {
    QFETCH(Situation, situation);
    QFETCH(QStringList, words);
    const QString text = said(situation);
    for (const QString& word : words)
        QVERIFY2(text.contains(word), qPrintable(text));
    QVERIFY2(text.endsWith(QLatin1Char('.')), qPrintable(text));
}

QTEST_MAIN(WordsTest)
#include "tst_words_e2e.moc"
