/*
 * Converts between the name=number SIM locations read from a unit and a Configuration, in which
 * named fixed entries go to their numbered slot and other locations stay as rows. configurationOf
 * lets the later location of a repeated fixed entry overwrite the earlier one and drops the
 * version entry. entriesLeftOut lists exactly those left-out locations, while restoring keeps the
 * first copy of each fixed entry and puts the rest into rows. asShown and entryAsShown filter the
 * phone-number entries, and keptIn compares a shown configuration with saved copies.
 */
#include "config/Configuration.h"

#include "config/Filters.h"
#include "core/Bytes.h"

#include <QStringList>
#include <algorithm>
#include <utility>

namespace {

const QByteArray Version = "VER";
// ADMIN1 … ADMIN7, ABUTTON1 … ABUTTON7 and BBUTTON1 … BBUTTON7 hold phone numbers.
constexpr int PhoneNumbers = 21;

} // namespace

// Splits at the first '=': "ADMIN1=123" gives "ADMIN1"; a row without '=' has no name.
QByteArray rowName(const QByteArray& row) {
    const qsizetype equals = row.indexOf('=');
    return equals < 0 ? QByteArray() : row.left(equals);
}

// "ADMIN1=123" gives "123"; a row without '=' is all number.
QByteArray rowNumber(const QByteArray& row) {
    const qsizetype equals = row.indexOf('=');
    return equals < 0 ? row : row.mid(equals + 1);
}

Configuration configurationOf(const QMap<int, SimLocation>& held, int capacity) {
    Configuration configuration;
    configuration.simCapacity = capacity;
    for (const SimLocation& location : held) {
        // numberOf gives 0 for a name that is no fixed entry; held iterates by ascending location,
        // so the highest location of a repeated name wins.
        if (const int fixed = FixedEntries::numberOf(location.name))
            configuration.entry(fixed) = location.number;
        else if (location.name != Version)
            configuration.rows << location.name + '=' + location.number;
    }
    return configuration;
}

QStringList entriesLeftOut(const QMap<int, SimLocation>& held) {
    QStringList left;
    for (auto it = held.begin(); it != held.end(); ++it) {
        const SimLocation& location = *it;
        const QString entry = fromBytes(location.name + '=' + location.number);
        if (location.name == Version) {
            left << QStringLiteral("location %1: the script's version entry %2").arg(it.key()).arg(entry);
            continue;
        }
        if (!FixedEntries::numberOf(location.name)) continue;
        // Only a later location with the same name makes this one an older copy, matching
        // configurationOf, where the later copy overwrites; break lists each entry once.
        for (auto later = std::next(it); later != held.end(); ++later)
            if (later->name == location.name) {
                left << QStringLiteral("location %1: %2, an older copy of the setting that location %3 holds")
                            .arg(it.key())
                            .arg(entry)
                            .arg(later.key());
                break;
            }
    }
    return left;
}

Configuration asShown(Configuration configuration) {
    for (int number = 1; number <= PhoneNumbers; ++number)
        configuration.entry(number) = entryAsShown(number, configuration.entry(number));
    return configuration;
}

QByteArray entryAsShown(int number, const QByteArray& value) {
    // Entries above 21 pass unchanged.
    return number <= PhoneNumbers ? FilterPhone(value) : value;
}

Configuration restoring(const QMap<int, SimLocation>& held, int capacity) {
    Configuration configuration;
    configuration.simCapacity = capacity;
    std::array<bool, FixedEntries::Count> taken{};
    for (const SimLocation& location : held) {
        const int fixed = FixedEntries::numberOf(location.name);
        // exchange returns the old flag: false the first time a fixed name appears, so the lowest
        // location is taken and later copies become rows.
        if (fixed && !std::exchange(taken[fixed - 1], true))
            configuration.entry(fixed) = location.number;
        else
            configuration.rows << location.name + '=' + location.number;
    }
    return configuration;
}

bool keptIn(const Configuration& shown, const QList<Configuration>& copies) {
    // The SIM's size is the unit's, not the user's: a file holds none.
    return std::any_of(copies.begin(), copies.end(), [&shown](const Configuration& copy) {
        // simCapacity is not compared, so copies from units with different SIM sizes still match.
        return copy.fixed == shown.fixed && copy.rows == shown.rows;
    });
}
