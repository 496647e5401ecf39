/*
 * Checks the settings controls against the Settings value. For each single-field change applied to
 * both a default and a busy Settings, showParameters must put values on the controls that
 * settingsOnControls reads back equal, and form.parameters.settings must stay untouched. A fresh
 * form must already show default Settings. The interlock test loads four parameter strings and
 * clicks one named button. It then expects the settings, their encoding and the controls to equal
 * what Settings' own setRing, setRingAll, setHangUp or setFunction give from the same start.
 */
#include "FormFixture.h"

#include "app/SettingsView.h"

#include <QtTest>
#include <functional>

// The settings controls and the options they show agree: every value the controls can show comes back
// from them unchanged, and a change made on a control gives the options that the options' own
// interlock gives.
class SettingsViewTest : public QObject {
    Q_OBJECT
private slots:
    void controlsShowEveryValue();
    void startUpOptionsAreTheControls();
    void aChangeOnAControlRunsTheOptionsInterlock_data();
    void aChangeOnAControlRunsTheOptionsInterlock();
};

namespace {

using Change = std::function<void(Settings&)>;

// Every value each field can take on the controls, one field at a time.
QList<std::pair<QString, Change>> everyValue() {
    QList<std::pair<QString, Change>> values;
    // Each entry pairs a row name for the failure message with a change applied to a copy of the
    // base settings.
    const auto add = [&values](const QString& name, Change change) {
        values.append({name, std::move(change)});
    };
    // Volumes are tried at every position from 1 to 7.
    for (int position = 1; position <= 7; ++position) {
        add(QStringLiteral("mic %1").arg(position), [position](Settings& s) { s.micVolume = position; });
        add(QStringLiteral("speaker %1").arg(position),
            [position](Settings& s) { s.speakerVolume = position; });
    }
    // The empty optional stands for no choice and is named -1 through value_or; 0, 1 and 2 are the
    // choices.
    for (const std::optional<int> choice :
         {std::optional<int>(), std::optional(0), std::optional(1), std::optional(2)}) {
        add(QStringLiteral("hang-up %1").arg(choice.value_or(-1)),
            [choice](Settings& s) { s.hangUp = choice; });
        add(QStringLiteral("port %1").arg(choice.value_or(-1)), [choice](Settings& s) { s.port = choice; });
    }
    // Through a pointer to member, each of the six flags is flipped relative to the base. Over the
    // default and busy bases this covers both of its values where the two bases differ.
    for (bool Settings::*flag : {&Settings::sendSms, &Settings::clockGsm, &Settings::toneBeep,
                                 &Settings::toneRing, &Settings::toneVoice, &Settings::directCall})
        add(QStringLiteral("a flag"), [flag](Settings& s) { s.*flag = !(s.*flag); });
    for (int item = 0; item < 10; ++item)
        add(QStringLiteral("waiting %1").arg(item), [item](Settings& s) { s.waiting = item; });
    // Alongside the single digits, an empty key wait and the two-digit "12" must also survive the
    // controls.
    for (const QByteArray wait : {"1", "5", "9", "", "12"})
        add(QStringLiteral("key wait '%1'").arg(QString::fromLatin1(wait)),
            [wait](Settings& s) { s.keyWait = wait; });
    // For each of Settings::Relays relays, this tries three codes, three times, functions -1 to 4
    // with -1 meaning none, and ring and ringAll each set on.
    for (int relay = 0; relay < Settings::Relays; ++relay) {
        for (const QByteArray code : {"0", "7", "9"})
            add(QStringLiteral("relay %1 code %2").arg(relay).arg(QString::fromLatin1(code)),
                [relay, code](Settings& s) { s.relays[relay].code = code; });
        for (const QByteArray time : {"01", "45", "99"})
            add(QStringLiteral("relay %1 time %2").arg(relay).arg(QString::fromLatin1(time)),
                [relay, time](Settings& s) { s.relays[relay].time = time; });
        for (int function = -1; function < 5; ++function)
            add(QStringLiteral("relay %1 function %2").arg(relay).arg(function),
                [relay, function](Settings& s) {
                    s.relays[relay].function = function < 0 ? std::nullopt : std::optional(function);
                });
        add(QStringLiteral("relay %1 ring").arg(relay),
            [relay](Settings& s) { s.relays[relay].ring = true; });
        add(QStringLiteral("relay %1 all ringing").arg(relay),
            [relay](Settings& s) { s.relays[relay].ringAll = true; });
    }
    return values;
}

// Options unlike the start-up ones in every field.
Settings busy() {
    // busy holds values unlike the defaults, so a change is tested from a second starting point as
    // well.
    Settings s;
    s.micVolume = 2;
    s.speakerVolume = 5;
    s.hangUp = 2;
    s.sendSms = s.toneRing = s.directCall = true;
    s.port = 1;
    s.waiting = 7;
    s.relays[0] = {"3", "12", 4, false, false};
    s.relays[1] = {"8", "30", 1, false, true};
    s.keyWait = "4";
    return s;
}

} // namespace

void SettingsViewTest::controlsShowEveryValue() {
    FormFixture fixture;
    TForm1& form = *fixture.form;
    // Each change from everyValue runs once from the default settings and once from busy, on one
    // form reused across all of them.
    for (const Settings& base : {Settings(), busy()}) {
        for (const auto& [name, change] : everyValue()) {
            Settings wanted = base;
            change(wanted);
            form.parameters.settings = wanted;
            // The options are assigned first and only then shown, so settingsOnControls reads what
            // showParameters put on the controls.
            form.showParameters();
            QVERIFY2(settingsOnControls(form) == wanted, qPrintable(name));
            // Showing them is no edit: the options stay as they were shown.
            QVERIFY2(form.parameters.settings == wanted, qPrintable(name));
        }
    }
}

void SettingsViewTest::startUpOptionsAreTheControls() {
    FormFixture fixture;
    QVERIFY(settingsOnControls(*fixture.form) == Settings());
    QVERIFY(fixture.form->parameters.settings == Settings());
}

void SettingsViewTest::aChangeOnAControlRunsTheOptionsInterlock_data() {
    QTest::addColumn<QByteArrayList>("strings");
    QTest::addColumn<QString>("control");
    // The two starting sets differ only in strings 1 and 2, so each click is tried from two relay
    // states.
    const QByteArrayList plain{"4#4#0#0#1#7#2#0", "5#0#03#0", "6#2#03#0", "2#0"};
    const QByteArrayList ringing{"4#4#0#0#1#7#2#0", "5#5#03#1", "6#1#03#1", "2#0"};
    // A trailing 1 or 2 picks the relay, and a leading '-' means the button is unchecked rather
    // than checked. Nineteen controls from two starts give 38 rows.
    for (const QString control : {"RelRing1", "RelRingAll1", "RelRing2", "RelRingAll2", "NoCall", "SIMCall",
                                  "AllCall", "RelSMS1", "RelSW1", "RelCam1", "RelLi1", "RelBut1", "RelSMS2",
                                  "RelSW2", "RelCam2", "RelLi2", "RelBut2", "-RelRing2", "-RelRingAll1"}) {
        QTest::addRow("%s from plain", qPrintable(control)) << plain << control;
        QTest::addRow("%s from ringing", qPrintable(control)) << ringing << control;
    }
}

void SettingsViewTest::aChangeOnAControlRunsTheOptionsInterlock() {
    QFETCH(QByteArrayList, strings);
    QFETCH(QString, control);
    FormFixture fixture;
    TForm1& form = *fixture.form;
    // Reads strings[0] up to ParameterStrings::Count - 1, so each list must hold at least Count
    // strings.
    for (int i = 0; i < ParameterStrings::Count; ++i)
        form.parameters.take(i, strings[i]);
    form.run([&] { form.ParamsToControls(); });

    // The options' own interlock for the same change.
    const bool on = !control.startsWith(QLatin1Char('-'));
    const QString name = QString(control).remove(QLatin1Char('-'));
    Settings expected = form.parameters.settings;
    // The last character picks the relay: "RelRing2" gives 1, anything else 0. The Call names
    // ignore this value.
    const int relay = name.endsWith(QLatin1Char('2')) ? 1 : 0;
    const QStringList functions{"RelSMS", "RelSW", "RelCam", "RelLi", "RelBut"};
    // RelRingAll is tested before RelRing because "RelRingAll1" also starts with "RelRing".
    if (name.startsWith(QLatin1String("RelRingAll")))
        expected.setRingAll(relay, on);
    else if (name.startsWith(QLatin1String("RelRing")))
        expected.setRing(relay, on);
    else if (name.endsWith(QLatin1String("Call")))
        expected.setHangUp(QStringList{"NoCall", "SIMCall", "AllCall"}.indexOf(name));
    else
        expected.setFunction(relay, int(functions.indexOf(name.chopped(1))));

    auto* button = form.findChild<QAbstractButton*>(name);
    QVERIFY(button);
    // A radio button is checked whatever on says; other buttons take on, so the '-' rows uncheck
    // them.
    if (auto* radio = qobject_cast<QRadioButton*>(button))
        radio->setChecked(true);
    else
        button->setChecked(on);

    // The encoded bytes are compared before the Settings values, and the controls must agree as
    // well.
    QCOMPARE(form.parameters.settings.encoded(), expected.encoded());
    QVERIFY(form.parameters.settings == expected);
    QVERIFY(settingsOnControls(form) == expected);
}

QTEST_MAIN(SettingsViewTest)
#include "tst_settingsview.moc"
