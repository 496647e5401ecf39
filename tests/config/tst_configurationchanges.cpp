/*
 * Tests configurationChanges, which compares the locations a unit holds with the configuration
 * wanted. It returns the changes in readable lines, how many locations programming would rewrite
 * and what would be lost. The locations held are built by passing a configuration through
 * programmingPlan and plannedLocations, so a row can start from a unit programmed exactly as a
 * given configuration says.
 */
#include "config/ConfigurationChanges.h"
#include "config/ProgrammingPlan.h"

#include <QtTest>

// What programming a configuration would do to a unit, said by meaning rather than by location.
class ConfigurationChangesTest : public QObject {
    Q_OBJECT
private slots:
    void saysWhatChangesByMeaning_data();
    void saysWhatChangesByMeaning();
};

namespace {

using Held = QMap<int, SimLocation>;

// A unit whose locations hold exactly what programming configuration would write.
Held heldAs(const Configuration& configuration) {
    return plannedLocations(programmingPlan(configuration));
}

// Each field named by its place; the information tones and the SMS box by meaning, as the window names
// them.
QList<FieldWords> fieldWords() {
    // Each parameter field is named after its entry and position, such as "25 at 5". The field at
    // index 3 gets words for its values 0 and 1. The field at index 5 is read as bits: Beeps 1,
    // Ringing tone 2 and Voice 4. So 7 becoming 6 clears Beeps, and 5 becoming 3 turns Ringing
    // tone on and Voice off.
    QList<FieldWords> words;
    for (const ParameterField& field : parameterFields())
        words << FieldWords{QStringLiteral("%1 at %2").arg(field.entry).arg(field.position)};
    words[3].values = {{"0", QStringLiteral("off")}, {"1", QStringLiteral("on")}};
    words[5].bits = QStringList{"Beeps", "Ringing tone", "Voice"};
    return words;
}

} // namespace

Q_DECLARE_METATYPE(Held)
Q_DECLARE_METATYPE(Configuration)

void ConfigurationChangesTest::saysWhatChangesByMeaning_data() {
    QTest::addColumn<Held>("held");
    QTest::addColumn<Configuration>("wanted");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<qsizetype>("rewritten");
    QTest::addColumn<QStringList>("lost");

    Configuration unit;
    unit.simCapacity = 10;
    unit.entry(1) = "+420111";
    unit.entry(25) = "5#1#05#0";
    unit.rows = {"Anna=1", "Bob=2", "Cyril=3"};
    QTest::newRow("nothing") << heldAs(unit) << unit << QStringList{} << qsizetype(0) << QStringList{};

    // Inserting Zed at index 1 moves Bob and Cyril down, so Zed, Bob and Cyril are rewritten: one
    // line, three locations.
    Configuration inserted = unit;
    inserted.rows.insert(1, "Zed=9");
    QTest::newRow("a row added in the middle: one row, three locations")
        << heldAs(unit) << inserted << QStringList{"row added: Zed=9"} << qsizetype(3) << QStringList{};

    Configuration edited = unit;
    edited.entry(10) = "+420602555666";
    edited.entry(25) = "5#1#17#0";
    edited.rows = {"Cyril=4", "Anna=1"};
    // Entry 10 is named ABUTTON3. Cyril, with a changed number and moved to the front, is reported
    // as a change, not as a removal and an addition.
    QTest::newRow("an entry by name, a field by its control, rows changed and removed")
        << heldAs(unit) << edited
        << QStringList{"ABUTTON3: (none) → +420602555666", "25 at 5: 05 s → 17 s", "row Cyril: 3 → 4",
                       "row removed: Bob=2"}
        << qsizetype(4) << QStringList{};

    Configuration tones = unit;
    tones.entry(24) = "4#4#0#0#1#7#2#0";
    Configuration toned = tones;
    toned.entry(24) = "4#4#0#1#1#6#2#0";
    QTest::newRow("a check box and a tone by meaning")
        << heldAs(tones) << toned << QStringList{"24 at 7: off → on", "Beeps: on → off"} << qsizetype(1)
        << QStringList{};
    toned.entry(24) = "4#4#0#0#1#3#2#0";
    tones.entry(24) = "4#4#0#0#1#5#2#0";
    QTest::newRow("two tones of one field")
        << heldAs(tones) << toned << QStringList{"Ringing tone: off → on", "Voice: on → off"} << qsizetype(1)
        << QStringList{};

    Configuration odd = unit;
    odd.entry(25) = "5#1#05#0#1";
    QTest::newRow("a string of another shape, whole")
        << heldAs(unit) << odd << QStringList{"PARRL1: 5#1#05#0 → 5#1#05#0#1"} << qsizetype(1)
        << QStringList{};

    // The unit also holds a version entry at location 6 and a second ADMIN1 at 7. With only 6
    // locations wanted, Eve, the fifth row, has no place.
    Held withVersion = heldAs(unit);
    withVersion.insert(6, {"2.0#1", "VER"});
    withVersion.insert(7, {"+420999", "ADMIN1"});
    Configuration more = unit;
    more.simCapacity = 6;
    more.rows << "Dan=4"
              << "Eve=5";
    QTest::newRow("the version, a repeated entry and rows beyond the SIM are lost")
        << withVersion << more
        << QStringList{"ADMIN1: +420999 → +420111", "row added: Dan=4", "row added: Eve=5"} << qsizetype(1)
        << QStringList{"location 1: ADMIN1=+420111, an older copy of the setting that location 7 holds",
                       "location 6: the script's version entry VER=2.0#1",
                       "Eve (phone-book row 5): no location is left for it"};
}

void ConfigurationChangesTest::saysWhatChangesByMeaning() {
    QFETCH(Held, held);
    QFETCH(Configuration, wanted);
    QFETCH(QStringList, lines);
    QFETCH(qsizetype, rewritten);
    QFETCH(QStringList, lost);
    // All three results are compared against their columns.
    const ConfigurationChanges changes = configurationChanges(held, wanted, fieldWords());
    QCOMPARE(changes.lines, lines);
    QCOMPARE(changes.locationsRewritten, rewritten);
    QCOMPARE(changes.lost, lost);
}

QTEST_MAIN(ConfigurationChangesTest)
#include "tst_configurationchanges.moc"
