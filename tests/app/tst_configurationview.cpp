/*
 * Round-trips a Configuration through the window. showOnControls fills the controls and
 * readControls builds a Configuration back; the bytes of configurationFile and the value itself
 * must both match. Each case runs under each of three Windows code pages. The encoded parameter
 * settings from the first show are kept and compared after showing the read result again, so a
 * second show changes neither the controls nor the encoding. cleanup puts the system code page
 * back after every row, so one row's page does not reach the next.
 */
#include "FormFixture.h"

#include "app/ConfigurationView.h"
#include "core/Bytes.h"
#include "core/CodePage.h"
#include "files/ConfigFile.h"

#include <QtTest>

// Declaring these as metatypes lets addColumn and QFETCH carry a code page pointer and a whole
// Configuration.
Q_DECLARE_METATYPE(const CodePage*)
Q_DECLARE_METATYPE(Configuration)

// Showing a configuration on the window and reading the window gives it back byte for byte, in every code
// page; reading and showing it again changes nothing.
class ConfigurationViewTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { setCodePage(CodePage::ofSystem()); }
    void showThenReadGivesItBack_data();
    void showThenReadGivesItBack();
};

namespace {

// Takes the configuration by value and returns the changed copy. strings[0] to strings[3] go into
// the four entries from FixedEntries::FirstParameter on, so the list needs at least four elements.
Configuration withParameters(Configuration c, const QByteArrayList& strings) {
    for (int i = 0; i < 4; ++i)
        c.entry(FixedEntries::FirstParameter + i) = strings[i];
    return c;
}

QList<std::pair<const char*, Configuration>> cases() {
    Configuration ordinary;
    ordinary.entry(1) = "+420603111222";
    ordinary.entry(9) = "*#10";
    ordinary.entry(16) = "602";
    ordinary.entry(22) = "Alarm on, zone=1";
    ordinary.rows = {"Jan=123", "B1-1=602111", "DETECT=1"};
    ordinary = withParameters(ordinary, {"4#6#2#1#0#5#1#3", "5#4#03#0", "6#1#99#1", "9#1"});

    // Starts from ordinary and then overwrites entries 22 and 23 with bytes above 0x7F, which each
    // code page maps to its own characters. The rows lack an '=', have two, or have an empty name
    // or value.
    Configuration odd = ordinary;
    odd.entry(22) = "\x80\x8a\x9a\xa0\xc8\xe1\xff \t!";
    odd.entry(23) = "\xe9\xb9";
    odd.rows = {"\xc8\xe1=\xff", "x=1=2", "note without a name", "=5", "Novak="};

    return {{"ordinary", ordinary},
            {"odd bytes in texts and rows", odd},
            {"strings the controls encode otherwise",
             withParameters(ordinary, {"4#4#0#0#1#7#2#0", "55#1#03#1", "", "2#0 "})},
            {"a string one field longer",
             withParameters(ordinary, {"4#4#0#0#1#7#2#0#1", "5#1#03#1", "6#0#03#0", "2#0"})},
            {"a string the decoder cannot read",
             withParameters(ordinary, {"x#4#0#0#1#7#2#0", "5#1#03#1", "6#0#03#0", "2#0"})},
            {"nothing at all", Configuration{}}};
}

} // namespace

void ConfigurationViewTest::showThenReadGivesItBack_data() {
    QTest::addColumn<const CodePage*>("page");
    QTest::addColumn<Configuration>("configuration");
    // Three pages times six cases give eighteen rows, each named by page and case.
    for (const CodePage* page : {&CodePage::Windows1250, &CodePage::Windows1251, &CodePage::Windows1252})
        for (const auto& [name, configuration] : cases())
            QTest::addRow("%s, %s", page->name().data(), name) << page << configuration;
}

void ConfigurationViewTest::showThenReadGivesItBack() {
    QFETCH(const CodePage*, page);
    QFETCH(Configuration, configuration);
    setCodePage(*page);
    FormFixture f;
    TForm1& form = *f.form;
    // Copying the engine's SIM capacity into the expected value keeps the comparison from hinging
    // on a field that comes from the form's engine, not from the controls.
    configuration.simCapacity = form.engine.sim.capacity;
    // A string the decoder cannot read is reported; everything, that string too, is shown all the same.
    form.run([&] { showOnControls(form, configuration); });
    const Configuration read = readControls(form);
    QCOMPARE(configurationFile(read), configurationFile(configuration));
    QCOMPARE(read, configuration);

    // Snapshot of the four encoded strings after the first show, to compare with those after the
    // second show.
    const std::array<QByteArray, 4> encoded = form.parameters.settings.encoded();
    form.run([&] { showOnControls(form, read); });
    QCOMPARE(readControls(form), configuration);
    QCOMPARE(form.parameters.settings.encoded(), encoded);
}

QTEST_MAIN(ConfigurationViewTest)
#include "tst_configurationview.moc"
