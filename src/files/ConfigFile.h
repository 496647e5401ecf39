#pragma once

#include "config/FixedEntries.h"
#include "config/Settings.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QString>
#include <array>

struct Configuration;

// The bytes of a configuration file, once they are known to be one: a regular file of at most a few MiB,
// not empty, text without NUL bytes and mostly without other control characters, with at least one
// name=value line. Anything else is a Failure naming the file (and the line, where one line is at
// fault), raised before anything is applied. A file saved as UTF-8 with its byte-order mark is taken
// in the code page.
QByteArray readConfiguration(const QString& path);

// The configuration file of a configuration: the 27 fixed entries under their keys, then the rows, each
// line ended by CR LF.
QByteArray configurationFile(const Configuration& configuration);

// A configuration file's lines taken apart: the first line of each fixed key (letter case ignored) holds
// that entry's value; every other line is a phone-book row.
struct ConfigurationLines {
    explicit ConfigurationLines(const QByteArray& text);
    // Whether the file names the entry (1 … 27).
    bool holds(int entry) const { return lineOf[entry] >= 0; }
    // The value the file gives the entry it holds.
    QByteArray value(int entry) const;
    // The lines that are no fixed entry's, in order.
    QByteArrayList rows() const;
    // Puts the parameter strings the file names in place of those held, which keep what they show
    // (edits included), and decodes all four. A string that cannot be decoded is a Failure naming its
    // line in path, the rest being in place. Nothing happens for a file without parameter strings.
    void takeParameters(ParameterStrings& parameters, const QString& path) const;
    // A Failure naming its line in path when the value of a fixed entry (1 … 23) is longer than an
    // entry's edit holds: cut to it, the value would be saved and programmed shortened.
    void checkLengths(const QString& path) const;

    // The most characters an entry's value may have.
    static constexpr qsizetype LongestValue = 32767;

    QByteArrayList lines;
    // By entry number, the index of its line; -1 where the file lacks it.
    std::array<qsizetype, FixedEntries::Count + 1> lineOf;
};

// A place in a file, for messages: its path and the line of that index.
QString atLine(const QString& path, qsizetype index);
