/*
 * Feeds the same phonebook read-back lines and the same configuration file both to the window,
 * through the fixture, and to a ConfigurationModel that has no window. It then checks that the two
 * hold equal configurations. Each Failure the model throws is counted and compared with the number
 * of error dialogs the window showed. Each data row gives a list of NAME=number entries, optional
 * file bytes and the expected failure count.
 */
#include "FormFixture.h"
#include "TestData.h"

#include "app/ConfigurationView.h"
#include "app/UnsavedEdits.h"
#include "config/PhonebookEntry.h"
#include "core/Failure.h"
#include "files/ConfigFile.h"
#include "files/ConfigurationModel.h"

#include <QtTest>

// The configuration model without a window holds what the window holds after the same read-backs and
// configuration files: the same entries, rows and parameter strings, failures included.
class ConfigurationModelTest : public QObject {
    Q_OBJECT
private slots:
    void holdsWhatTheWindowHolds_data();
    void holdsWhatTheWindowHolds();
};

void ConfigurationModelTest::holdsWhatTheWindowHolds_data() {
    QTest::addColumn<QByteArrayList>("listed"); // NAME=number, at locations 1, 2, …; none: no read-back
    QTest::addColumn<QByteArray>("file");       // none: no file loaded
    QTest::addColumn<int>("failures");
    // Besides settings, the list repeats ADMIN1 and mixes in entries that no setting claims, so
    // both sides must treat duplicates and module entries alike.
    const QByteArrayList unit{"ADMIN1=+420 603 111 222",
                              "ALARMON=Door open, zone 1",
                              "PARORU=4#4#1#0#1#7#2#0",
                              "PARRL2=6#5#03#1",
                              "VER=4.12",
                              "Gate=555",
                              "ADMIN1=999",
                              "Jan=+420*1#"};
    QTest::newRow("a read-back") << unit << QByteArray() << 0;
    // The expected count of 2 must match both the model's thrown Failures and the window's error
    // dialogs.
    QTest::newRow("a parameter string the decoder cannot read")
        << QByteArrayList{"PARORU=4#4#0#0#1#x#2#0", "PARKEY=3#1", "Jan=1"} << QByteArray() << 2;
    QTest::newRow("a read-back, then a file naming one string")
        << unit << QByteArray("PARKEY=3#1\r\nBBUTTON2=602 111\r\nnote\r\nx=1=2\r\n") << 0;
    QTest::newRow("a file alone") << QByteArrayList()
                                  << QByteArray("ADMIN2=+420111\r\nPARRL1=5#2#03#1\r\nADMIN2=9\r\nJan=5\r\n")
                                  << 0;
    QTest::newRow("a file with a string the decoder cannot read")
        << unit << QByteArray("ALARMOFF=off\r\nPARKEY=x#1\r\n") << 1;
}

void ConfigurationModelTest::holdsWhatTheWindowHolds() {
    QFETCH(QByteArrayList, listed);
    QFETCH(QByteArray, file);
    QFETCH(int, failures);
    FormFixture fixture;
    TForm1& form = *fixture.form;
    ConfigurationModel model;
    int modelFailures = 0;
    // Counts each Failure instead of letting it end the test function, so a failing step still
    // leaves the model to be compared.
    const auto guarded = [&modelFailures](auto&& step) {
        try {
            step();
        } catch (const Failure&) {
            ++modelFailures;
        }
    };

    // An empty list means no read-back, so the window's entry view is not reset and no read is
    // asked.
    if (!listed.isEmpty()) {
        form.ResetEntryView();
        fixture.asked("AT+CPBR=1,250");
        model.readStarting();
        QByteArrayList lines;
        for (const QByteArray& entry : listed) {
            const qsizetype equals = entry.indexOf('=');
            // Each entry is split at its first '='; the location is the running count from 1, so
            // "VER=4.12", the fifth entry, becomes entryLine(5, "4.12", "VER").
            lines << entryLine(int(lines.size()) + 1, entry.mid(equals + 1), entry.left(equals));
            guarded([&] { model.listed(PhonebookEntry::parse(lines.last())); });
        }
        // The model has parsed every line before the window receives them all in one go.
        fixture.say(lines);
    }
    if (!file.isNull()) {
        const QString path = fixture.path(QStringLiteral("site.oru"));
        writeFile(path, file);
        // What the window shows stands for a file loaded before: the rules are under test, not the question.
        form.unsavedEdits->settle();
        // Queued as the answer to the open-file dialog that Load raises, so the window reads the
        // same path the model loads.
        fixture.dialogs.openAnswers << path;
        form.Load->click();
        guarded([&] { model.load(ConfigurationLines(readConfiguration(path)), path); });
    }

    Configuration window = readControls(form);
    window.simCapacity = 0;
    // Comparing the rendered files first gives a readable difference when they disagree; the
    // equality check after it covers the whole value.
    QCOMPARE(configurationFile(model.shown()), configurationFile(window));
    QVERIFY(model.shown() == window);
    QCOMPARE(modelFailures, failures);
    QCOMPARE(fixture.dialogs.errors.size(), failures);
}

QTEST_MAIN(ConfigurationModelTest)
#include "tst_configurationmodel.moc"
