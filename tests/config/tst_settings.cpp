#include "config/Settings.h"
#include "core/Failure.h"

#include <QtTest>

// The parameter strings and their options with no window: decoding with its interlocks and fallbacks,
// a field that stops it, and which strings stand as they came.
class SettingsTest : public QObject {
    Q_OBJECT
private slots:
    void decodesAndEncodes_data();
    void decodesAndEncodes();
    void aFieldThatIsNoDigitStopsDecodingThere();
    void shownStringsStandAsTheyCameUntilEdited();
};

namespace {

ParameterStrings given(const QByteArrayList& strings) {
    ParameterStrings parameters;
    for (int i = 0; i < ParameterStrings::Count; ++i)
        if (!strings.value(i).isNull()) parameters.take(i, strings[i]);
    return parameters;
}

QByteArrayList list(const std::array<QByteArray, 4>& strings) {
    return {strings.begin(), strings.end()};
}

} // namespace

void SettingsTest::decodesAndEncodes_data() {
    QTest::addColumn<QByteArrayList>("strings"); // a null string is one never given
    QTest::addColumn<QByteArrayList>("decoded"); // the strings the decoder leaves
    QTest::addColumn<QByteArrayList>("encoded"); // the options' encoding after it
    const QByteArray oru = "4#4#0#0#1#7#2#0";
    QTest::newRow("start-up texts: the relays fall back")
        << QByteArrayList{QByteArray(), QByteArray(), QByteArray(), QByteArray()}
        << QByteArrayList{oru, "5#1#03#1", "6#1#03#1", "2#0"}
        << QByteArrayList{"4#4#0#0#1#7#2#2", "5#1#03#1", "6#1#03#1", "2#0"};
    QTest::newRow("ringing makes a camera relay a switch and leaves calls ringing")
        << QByteArrayList{"4#4#1#0#1#7#2#0", "5#2#03#1", "6#2#03#0", "2#0"}
        << QByteArrayList{"4#4#1#0#1#7#2#0", "5#2#03#1", "6#2#03#0", "2#0"}
        << QByteArrayList{"4#4#0#0#1#7#2#2", "5#1#03#1", "6#2#03#0", "2#0"};
    QTest::newRow("all ringing") << QByteArrayList{oru, "5#5#03#1", "6#0#03#0", "2#0"}
                                 << QByteArrayList{oru, "5#5#03#1", "6#0#03#0", "2#0"}
                                 << QByteArrayList{"4#4#0#0#1#7#2#2", "5#5#03#1", "6#0#03#0", "2#0"};
    QTest::newRow("volumes held in range, filters on code and time, waiting none")
        << QByteArrayList{"0#9#2#1#0#5#1#3", "a#3#00#0", "6#4#7x#0", "0#1"}
        << QByteArrayList{"0#9#2#1#0#5#1#3", "a#3#00#0", "6#4#7x#0", "0#1"}
        << QByteArrayList{"1#7#2#1#0#5#1#3", "0#3#01#0", "6#4#07#0", "#1"};
    QTest::newRow("wrong lengths fall back")
        << QByteArrayList{"4#4", "5#1#03#1#", "", "12#0"}
        << QByteArrayList{"4#4#0#0#1#5#0#2", "5#1#03#1", "6#1#03#1", "2#0"}
        << QByteArrayList{"4#4#0#0#1#5#0#2", "5#1#03#1", "6#1#03#1", "2#0"};
}

void SettingsTest::decodesAndEncodes() {
    QFETCH(QByteArrayList, strings);
    ParameterStrings parameters = given(strings);
    parameters.decode();
    QTEST(list(parameters.strings()), "decoded");
    QTEST(list(parameters.settings.encoded()), "encoded");
}

void SettingsTest::aFieldThatIsNoDigitStopsDecodingThere() {
    ParameterStrings parameters = given({"4#4#1#1#1#x#1#5", "5#1#03#1", "6#0#03#0", "3#1"});
    parameters.settings.toneBeep = true;
    parameters.settings.relays[1].function = 3;
    QVERIFY_THROWS_EXCEPTION(Failure, parameters.decode());
    const Settings& s = parameters.settings;
    // What came before the tones is done, the clearing included; nothing after them is.
    QCOMPARE(s.micVolume, 4);
    QCOMPARE(s.hangUp, std::optional(1));
    QVERIFY(s.sendSms && s.clockGsm && !s.toneBeep);
    QCOMPARE(s.waiting, 2);
    QCOMPARE(s.relays[1].function, std::optional(3));
    QCOMPARE(s.keyWait, QByteArray("2"));
    QCOMPARE(parameters.strings()[0], QByteArray("4#4#1#1#1#x#1#5"));
    // The string stays as it came, to be saved back so.
    QCOMPARE(parameters.shown()[0], QByteArray("4#4#1#1#1#x#1#5"));
}

void SettingsTest::shownStringsStandAsTheyCameUntilEdited() {
    ParameterStrings parameters = given({"4#4#0#0#1#7#2#0", "55#1#03#1", QByteArray(), "2#0"});
    parameters.decode();
    // As given, a fallback's source included; one never given is the options' encoding.
    QCOMPARE(list(parameters.shown()), (QByteArrayList{"4#4#0#0#1#7#2#0", "55#1#03#1", "6#1#03#1", "2#0"}));
    parameters.settings.setFunction(0, 3);
    parameters.settings.speakerVolume = 3;
    QCOMPARE(list(parameters.shown()), (QByteArrayList{"4#5#0#0#1#7#2#2", "5#3#03#0", "6#1#03#1", "2#0"}));
    // Kept as edits, they are what a decoding starts from.
    parameters.keepEdits();
    parameters.decode();
    QCOMPARE(parameters.settings.relays[0].function, std::optional(3));
    QCOMPARE(parameters.settings.speakerVolume, 3);
}

QTEST_MAIN(SettingsTest)
#include "tst_settings.moc"
