#include "files/ConfigFile.h"

#include "config/Configuration.h"
#include "config/FixedEntries.h"
#include "core/Bytes.h"
#include "core/Failure.h"
#include "core/WholeFile.h"
#include "files/PhoneBookList.h"

#include <QDir>
#include <QStringDecoder>
#include <algorithm>

// The configuration file: "key=value" lines ended by CR LF. Lines 1 to 27 hold the numbers, the alarm
// texts and the parameter strings under fixed keys, in a fixed order; the phone-book rows follow.

namespace {

bool isControl(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return (byte < 0x20 && c != '\t' && c != '\r' && c != '\n') || byte == 0x7f;
}

// A line with a name before its first "=".
bool isKeyLine(const QByteArray& line) {
    return line.indexOf('=') > 0;
}

QByteArray keyOf(const QByteArray& line) {
    return line.left(line.indexOf('='));
}

[[noreturn]] void refuse(const QString& path, const QString& reason) {
    throw Failure(
        QStringLiteral("%1 is not a configuration file: %2").arg(QDir::toNativeSeparators(path), reason));
}

constexpr QByteArrayView Utf8Mark("\xEF\xBB\xBF");

// A file that an editor saved as UTF-8 starts with its byte-order mark: the letters are taken in the code
// page, and one the code page cannot hold is named with its line rather than replaced. Bytes after the
// mark that are not UTF-8 after all stay as they are.
QByteArray fromUtf8(const QString& path, const QByteArray& utf8) {
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(utf8);
    if (decoder.hasError()) return utf8;
    const QStringList lines = text.split(QLatin1Char('\n'));
    QByteArrayList encoded;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        try {
            encoded << toBytes(lines[i]);
        } catch (const Failure& failure) {
            throw Failure(QStringLiteral("%1: %2").arg(atLine(path, i), failure.text()));
        }
    }
    return encoded.join('\n');
}

} // namespace

void ConfigurationLines::checkLengths(const QString& path) const {
    for (int entry = 1; entry < FixedEntries::FirstParameter; ++entry)
        if (holds(entry) && value(entry).size() > LongestValue)
            throw Failure(QStringLiteral("%1: the value of %2 is longer than its %3 characters")
                              .arg(atLine(path, lineOf[entry]), fromBytes(FixedEntries::name(entry)))
                              .arg(LongestValue));
}

QString atLine(const QString& path, qsizetype index) {
    return QStringLiteral("%1, line %2").arg(QDir::toNativeSeparators(path)).arg(index + 1);
}

QByteArray readConfiguration(const QString& path) {
    QByteArray text = readWholeFile(path);
    if (text.startsWith(Utf8Mark)) text = fromUtf8(path, text.sliced(Utf8Mark.size()));
    if (text.isEmpty()) refuse(path, QStringLiteral("it is empty"));
    const QByteArrayList lines = textLines(text);
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines[i].contains('\0'))
            throw Failure(
                QStringLiteral("%1: a NUL byte; this is not a configuration file").arg(atLine(path, i)));
    // Text in any 8-bit code page has few control characters; random or binary data has many.
    if (std::count_if(text.begin(), text.end(), isControl) * 10 > text.size())
        refuse(path, QStringLiteral("it does not hold text"));
    if (std::none_of(lines.begin(), lines.end(), isKeyLine))
        refuse(path, QStringLiteral("no line holds a name, \"=\" and a value"));
    return text;
}

QByteArray configurationFile(const Configuration& configuration) {
    QByteArray text;
    for (int entry = 1; entry <= FixedEntries::Count; ++entry)
        text += FixedEntries::name(entry) + '=' + configuration.entry(entry) + "\r\n";
    for (const QByteArray& row : configuration.rows)
        text += row + "\r\n";
    return text;
}

ConfigurationLines::ConfigurationLines(const QByteArray& text) : lines(textLines(text)) {
    lineOf.fill(-1);
    for (int entry = 1; entry <= FixedEntries::Count; ++entry) {
        const QByteArray name = FixedEntries::name(entry);
        for (qsizetype i = 0; i < lines.size() && lineOf[entry] < 0; ++i)
            if (isKeyLine(lines[i]) && keyOf(lines[i]).compare(name, Qt::CaseInsensitive) == 0)
                lineOf[entry] = i;
    }
}

QByteArray ConfigurationLines::value(int entry) const {
    return lines[lineOf[entry]].sliced(FixedEntries::name(entry).size() + 1);
}

void ConfigurationLines::takeParameters(ParameterStrings& parameters, const QString& path) const {
    const auto first = std::find_if(lineOf.begin() + FixedEntries::FirstParameter, lineOf.end(),
                                    [](qsizetype line) { return line >= 0; });
    if (first == lineOf.end()) return;
    parameters.keepEdits();
    for (int i = 0; i < ParameterStrings::Count; ++i)
        if (holds(FixedEntries::FirstParameter + i))
            parameters.take(i, value(FixedEntries::FirstParameter + i));
    try {
        parameters.decode();
    } catch (const Failure& failure) {
        throw Failure(QStringLiteral("%1: %2").arg(atLine(path, *first), failure.text()));
    }
}

QByteArrayList ConfigurationLines::rows() const {
    QByteArrayList rows;
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (std::find(lineOf.begin(), lineOf.end(), i) == lineOf.end()) rows << lines[i];
    return rows;
}
