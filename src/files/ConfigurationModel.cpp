#include "files/ConfigurationModel.h"

#include "config/Filters.h"
#include "config/PhonebookEntry.h"
#include "core/Failure.h"
#include "files/ConfigFile.h"

#include <algorithm>

namespace {

// ADMIN1 … ADMIN7, ABUTTON1 … ABUTTON7 and BBUTTON1 … BBUTTON7 hold phone numbers.
constexpr int PhoneNumbers = 21;

} // namespace

void ConfigurationModel::setEntry(int number, const QByteArray& value) {
    values.entry(number) = number <= PhoneNumbers ? FilterPhone(value) : value;
}

void ConfigurationModel::listed(const PhonebookEntry& entry) {
    const int fixed = FixedEntries::numberOf(entry.name);
    if (fixed >= FixedEntries::FirstParameter) {
        parameters.take(fixed - FixedEntries::FirstParameter, entry.number);
        parameters.decode();
    } else if (fixed) {
        setEntry(fixed, entry.number);
    } else if (entry.name != "VER") {
        values.rows << entry.name + '=' + entry.number;
    }
}

void ConfigurationModel::load(const ConfigurationLines& file, const QString& path) {
    for (int entry = 1; entry < FixedEntries::FirstParameter; ++entry)
        if (file.holds(entry)) setEntry(entry, file.value(entry));
    values.rows = file.rows();
    file.takeParameters(parameters, path);
}

Configuration ConfigurationModel::shown() const {
    Configuration configuration = values;
    const std::array<QByteArray, ParameterStrings::Count> strings = parameters.shown();
    for (int i = 0; i < ParameterStrings::Count; ++i)
        configuration.entry(FixedEntries::FirstParameter + i) = strings[i];
    return configuration;
}
