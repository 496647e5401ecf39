/*
 * Fills the model from two sources, read-back entries one at a time and a parsed configuration
 * file, and builds the configuration to save by laying the decoded parameter strings over the held
 * values.
 */
#include "files/ConfigurationModel.h"

#include "config/PhonebookEntry.h"
#include "files/ConfigFile.h"

void ConfigurationModel::listed(const PhonebookEntry& entry) {
    const int fixed = FixedEntries::numberOf(entry.name);
    if (fixed >= FixedEntries::FirstParameter) {
        // The string's index among the parameter strings is its entry number less FirstParameter;
        // decoding follows each string taken.
        parameters.take(fixed - FixedEntries::FirstParameter, entry.number);
        parameters.decode();
    } else if (fixed) {
        values.entry(fixed) = entryAsShown(fixed, entry.number);
    } else if (entry.name != "VER") {
        values.rows << entry.name + '=' + entry.number;
    }
}

void ConfigurationModel::load(const ConfigurationLines& file, const QString& path) {
    // Checked first, so that an overlong value throws while nothing has changed yet.
    file.checkLengths(path);
    for (int entry = 1; entry < FixedEntries::FirstParameter; ++entry)
        if (file.holds(entry)) values.entry(entry) = entryAsShown(entry, file.value(entry));
    values.rows = file.rows();
    // Taken last, so that a decoding Failure comes with entries and rows already in place.
    file.takeParameters(parameters, path);
}

Configuration ConfigurationModel::shown() const {
    Configuration configuration = values;
    const std::array<QByteArray, ParameterStrings::Count> strings = parameters.shown();
    for (int i = 0; i < ParameterStrings::Count; ++i)
        configuration.entry(FixedEntries::FirstParameter + i) = strings[i];
    return configuration;
}
