#pragma once

#include "config/Configuration.h"
#include "config/Settings.h"

#include <QString>

struct ConfigurationLines;
struct PhonebookEntry;

// A configuration as the window holds it, with no widget: what read-backs and configuration files put in
// it, by the rules the window follows, and what is saved and programmed from it. Batch runs and fuzz
// targets use it where the window is not built.
class ConfigurationModel {
public:
    // The fixed entries ADMIN1 … ALARMOFF as their edits hold them, the phone-book rows and the SIM's
    // size; the parameter strings are those of parameters.
    Configuration values;
    ParameterStrings parameters;

    // A read-back starts: the rows it lists replace those held.
    void readStarting() { values.rows.clear(); }
    // An entry a read-back listed: a fixed entry takes its number, a phone number as the number filter
    // leaves it; a parameter string is taken and all four are decoded (a Failure when one cannot be, the
    // rest being in place); the script's version is no part of it; every other entry is a row.
    void listed(const PhonebookEntry& entry);
    // A configuration file's entries and rows: an entry the file lacks keeps its value, the file's rows
    // replace those held. A value longer than an edit holds is a Failure before anything changes. A parameter
    // string that cannot be decoded is a Failure naming its line in path, once everything else is in place.
    void load(const ConfigurationLines& file, const QString& path);
    // The configuration to save and program.
    Configuration shown() const;
};
