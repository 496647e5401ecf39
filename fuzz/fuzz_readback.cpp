#include "EngineFixture.h"
#include "FuzzSupport.h"
#include "TestPort.h"

#include "config/FixedEntries.h"
#include "config/PhonebookEntry.h"
#include "core/Bytes.h"
#include "engine/ReadBackRecord.h"
#include "files/ConfigFile.h"
#include "files/ConfigurationModel.h"

#include <QMap>
#include <QTemporaryDir>

// The read-back, through the engine into the configuration model. A stopped unit with a SIM of 11 to 266
// locations (byte 0 of the input) lists one entry for each further line of the input, then "OK".
// Afterwards:
// - what the unit holds is recorded exactly as it listed it;
// - an entry at no location of the SIM, or at a location listed already, ends the read-back as refused,
//   with nothing recorded as what the unit holds;
// - every setting reaches its place (see fixedEntryHolds()), and every other entry is a row of the phone
//   book, in the unit's order;
// - the configuration file saved from it loads back with the same rows, and is settled from then on:
//   saved and loaded again, it stays the same.

namespace {

// Lines the receiver takes for other answers than an entry are not listed here.
bool isEntryLine(const QByteArray& line) {
    for (const char* word : {"#APLAYEV:", "#CBC:", "+CSQ:", "+CPBR: (1-"})
        if (line.contains(word)) return false;
    return true;
}

// What the window must show once the unit has listed its entries.
struct Expected {
    QMap<int, SimLocation> unit;
    QMap<int, QByteArray> fixed; // by entry number
    QByteArrayList rows;

    // Whether the listing is still a true picture of the unit with this entry.
    bool take(const QByteArray& line, int capacity) {
        const PhonebookEntry entry = PhonebookEntry::parse(line);
        const int location = locationOf(entry.index, capacity);
        if (location == 0 || unit.contains(location)) return false;
        unit[location] = {entry.number, entry.name};
        if (const int number = FixedEntries::numberOf(entry.name))
            fixed[number] = entry.number;
        else if (entry.name != "VER")
            rows << entry.name + '=' + entry.number;
        return true;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    startApplication();
    const int capacity = 11 + data[0];
    TestPort port;
    port.open = true;
    Engine engine(port);
    Unit& unit = engine.unit;
    const auto say = [&](const QByteArrayList& lines) {
        for (const QByteArray& line : lines)
            port.deliver("\r\n" + line + "\r\n");
    };
    unit.line.setDtr(true);
    unit.askOperator("AT#SPN\r\n");
    say({"#SPN: NET", "OK", "+CPBR: (1-" + QByteArray::number(capacity) + "),80,40", "OK"});
    FUZZ_CHECK(engine.failures.isEmpty() && unit.dialogue.readStage() == Dialogue::ReadStage::Entries,
               engine.failures.join(QLatin1Char('\n')));

    Expected expected;
    for (const QByteArray& listed : inputBytes(data, size).sliced(1).split('\n')) {
        const QByteArray line = "+CPBR: " + asReceived(listed);
        if (!isEntryLine(line)) continue;
        const bool taken = expected.take(line, capacity);
        say({line});
        if (!taken) {
            FUZZ_CHECK(unit.dialogue.is(Dialogue::Phase::Idle) && !unit.record.known() &&
                           engine.view.endedEarly == Dialogue::Outcome::Refused,
                       QStringLiteral("a listing that cannot be true went on"));
            return 0;
        }
    }
    say({"OK"});
    FUZZ_CHECK(unit.dialogue.is(Dialogue::Phase::Idle) && unit.record.known(),
               Dialogue::describe(unit.dialogue.phase()));
    FUZZ_CHECK(unit.record.locations() == expected.unit, QStringLiteral("the unit's record"));

    // What the read-back showed, in the configuration; a parameter string the decoder cannot read stays
    // as it came.
    ConfigurationModel model;
    model.readStarting();
    for (const PhonebookEntry& entry : engine.view.listed) {
        try {
            model.listed(entry);
        } catch (const Failure&) {
        }
    }
    for (auto it = expected.fixed.cbegin(); it != expected.fixed.cend(); ++it) {
        const QByteArray shown = model.shown().entry(it.key());
        FUZZ_CHECK(fixedEntryHolds(it.key(), shown, it.value()),
                   QStringLiteral("%1 shows \"%2\" for \"%3\"")
                       .arg(QString::fromLatin1(FixedEntries::name(it.key())), printable(shown),
                            printable(it.value())));
    }
    const auto checkRows = [&](const char* where) {
        FUZZ_CHECK(model.values.rows == expected.rows,
                   QStringLiteral("rows %1 \"%2\", listed \"%3\"")
                       .arg(QLatin1String(where), printable(model.values.rows.join('|')),
                            printable(expected.rows.join('|'))));
    };
    checkRows("read back");

    // The first load settles what the read-back left undecoded (a start-up parameter string, or one behind
    // a string the decoder could not read); from then on, saving and loading changes nothing.
    const QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("unit.oru"));
    QByteArray saved = configurationFile(model.shown());
    for (int round = 0; round < 2; ++round) {
        writeTargetFile(path, saved);
        try {
            model.load(ConfigurationLines(readConfiguration(path)), path);
        } catch (const Failure&) {
        }
        checkRows("loaded from the saved file");
        const QByteArray again = configurationFile(model.shown());
        FUZZ_CHECK(round == 0 || again == saved, QStringLiteral("saved \"%1\", loaded and saved again \"%2\"")
                                                     .arg(printable(saved), printable(again)));
        saved = again;
    }
    return 0;
}
