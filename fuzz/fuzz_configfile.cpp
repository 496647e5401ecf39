#include "FuzzSupport.h"

#include "config/FixedEntries.h"
#include "core/Failure.h"
#include "files/ConfigFile.h"
#include "files/ConfigurationModel.h"

#include <QTemporaryDir>
#include <utility>

// The configuration file loader. The input is a file that a configuration loads.
// - A file that is no configuration file is refused before anything is taken.
// - A loaded file puts the value of each fixed key's first line in its place (see fixedEntryHolds()); a
//   fixed key the file lacks keeps its value; every other line becomes a phone-book row, in the file's
//   order, with nothing lost.
// - The file then saved loads back to the same bytes.

namespace {

// What the window holds before the input is loaded: some settings, the other keys missing, two rows.
const QByteArray Base =
    "ADMIN1=+420603111222\r\nALARMON=Alarm on\r\nPARRL1=5#1#03#1\r\nAlice=+420777\r\nBob=555\r\n";

// A line ends at CR, at LF or at CR LF; a last line end starts no line.
QByteArrayList linesOf(const QByteArray& text) {
    QByteArrayList lines;
    QByteArray line;
    bool open = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines << std::exchange(line, {});
            open = false;
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            line += c;
            open = true;
        }
    }
    if (open) lines << line;
    return lines;
}

bool sameKey(const QByteArray& line, const QByteArray& name) {
    const qsizetype equals = line.indexOf('=');
    return equals > 0 && line.first(equals).toUpper() == name && line.first(equals).size() == name.size();
}

// The value a fixed entry holds: its value, or its parameter string as the decoder reads it.
QByteArray held(const ConfigurationModel& model, int entry) {
    if (entry < FixedEntries::FirstParameter) return model.values.entry(entry);
    return model.parameters.strings()[entry - FixedEntries::FirstParameter];
}

// Loads a file into the model; a parameter string the decoder cannot read stays as it came.
void load(ConfigurationModel& model, const QString& path) {
    try {
        model.load(ConfigurationLines(readConfiguration(path)), path);
    } catch (const Failure&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    startApplication();
    const QByteArray input = inputBytes(data, size);
    const QTemporaryDir dir;
    ConfigurationModel model;
    const QString basePath = dir.filePath(QStringLiteral("base.oru"));
    writeTargetFile(basePath, Base);
    load(model, basePath);
    QByteArrayList before;
    for (int entry = 1; entry <= FixedEntries::Count; ++entry)
        before << held(model, entry);

    const QString path = dir.filePath(QStringLiteral("input.oru"));
    writeTargetFile(path, input);
    std::optional<ConfigurationLines> file;
    try {
        file.emplace(readConfiguration(path));
    } catch (const Failure&) {
        return 0;
    }
    try {
        model.load(*file, path);
    } catch (const Failure&) {
    }
    const QByteArrayList lines = linesOf(input);
    QList<qsizetype> firstLine(FixedEntries::Count + 1, -1);
    for (int entry = 1; entry <= FixedEntries::Count; ++entry)
        for (qsizetype i = 0; i < lines.size() && firstLine[entry] < 0; ++i)
            if (sameKey(lines[i], FixedEntries::name(entry))) firstLine[entry] = i;
    QByteArrayList expectedRows;
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (!firstLine.contains(i)) expectedRows << lines[i];
    FUZZ_CHECK(model.values.rows == expectedRows,
               QStringLiteral("rows \"%1\", file's lines \"%2\"")
                   .arg(printable(model.values.rows.join('|')), printable(expectedRows.join('|'))));
    for (int entry = 1; entry <= FixedEntries::Count; ++entry) {
        const QByteArray name = FixedEntries::name(entry);
        const QByteArray now = held(model, entry);
        const bool given = firstLine[entry] >= 0;
        const QByteArray expected =
            given ? lines[firstLine[entry]].sliced(name.size() + 1) : before[entry - 1];
        FUZZ_CHECK(given ? fixedEntryHolds(entry, now, expected) : now == expected,
                   QStringLiteral("%1 holds \"%2\", expected \"%3\"")
                       .arg(QString::fromLatin1(name), printable(now), printable(expected)));
    }

    const QByteArray saved = configurationFile(model.shown());
    const QString savedPath = dir.filePath(QStringLiteral("saved.oru"));
    writeTargetFile(savedPath, saved);
    load(model, savedPath);
    const QByteArray again = configurationFile(model.shown());
    FUZZ_CHECK(again == saved, QStringLiteral("saved \"%1\", loaded and saved again \"%2\"")
                                   .arg(printable(saved), printable(again)));
    return 0;
}
