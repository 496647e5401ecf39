/*
 * Turns a configuration into the SIM writes that programming makes. plannedEntryAt gives the entry
 * for each step, fixed entries first and then rows. writtenEntries keeps those entries that have
 * both a name and a number, programmingPlan numbers them into locations up to the capacity, and
 * entriesBeyondCapacity returns the rest. planChanges compares the plan's locations with the held
 * ones, and the wording helpers phrase the results.
 */
#include "config/ProgrammingPlan.h"

#include "config/FixedEntries.h"
#include "core/Bytes.h"

std::optional<PlannedEntry> plannedEntryAt(const Configuration& configuration, int step) {
    if (step <= FixedEntries::Count) {
        const QByteArray name = FixedEntries::name(step);
        // A fixed entry's label is its name; one with an empty value is still returned, and
        // writtenEntries drops it.
        return PlannedEntry{name, configuration.entry(step), fromBytes(name)};
    }
    const int row = step - FixedEntries::Count;
    const qsizetype rows = configuration.rows.size();
    // An empty phone book still shows one empty row: that row is written as an empty entry.
    if (row > qMax(rows, qsizetype(1))) return std::nullopt;
    if (row > rows) return PlannedEntry{};
    const QByteArray& line = configuration.rows.at(row - 1);
    const QByteArray name = rowName(line);
    return PlannedEntry{name, rowNumber(line),
                        QStringLiteral("%1 (phone-book row %2)").arg(fromBytes(name)).arg(row), true};
}

QList<PlannedEntry> writtenEntries(const Configuration& configuration) {
    QList<PlannedEntry> entries;
    // The loop ends at the first step that gives none, which plannedEntryAt always reaches after
    // the rows.
    for (int step = 1;; ++step) {
        const std::optional<PlannedEntry> entry = plannedEntryAt(configuration, step);
        if (!entry) return entries;
        if (!entry->name.isEmpty() && !entry->number.isEmpty()) entries << *entry;
    }
}

QMap<int, PlannedEntry> programmingPlan(const Configuration& configuration) {
    QMap<int, PlannedEntry> plan;
    // Locations are numbered 1, 2, 3 … in write order, so a skipped entry leaves no gap; capacity
    // 0 gives an empty plan.
    for (const PlannedEntry& entry : writtenEntries(configuration).mid(0, configuration.simCapacity))
        plan.insert(int(plan.size()) + 1, entry);
    return plan;
}

QStringList entriesBeyondCapacity(const Configuration& configuration) {
    QStringList beyond;
    // The entries after the first simCapacity, exactly the ones programmingPlan cuts off.
    for (const PlannedEntry& entry : writtenEntries(configuration).mid(configuration.simCapacity))
        beyond << entry.label;
    return beyond;
}

QList<LocationChange> locationChanges(const QMap<int, SimLocation>& before,
                                      const QMap<int, SimLocation>& after, int capacity) {
    QList<LocationChange> changes;
    // Locations above capacity are never compared.
    for (int location = 1; location <= capacity; ++location) {
        // value gives a default SimLocation for a location missing from the map.
        const SimLocation was = before.value(location);
        const SimLocation is = after.value(location);
        if (was != is) changes.append({location, was, is});
    }
    return changes;
}

QMap<int, SimLocation> plannedLocations(const QMap<int, PlannedEntry>& plan) {
    QMap<int, SimLocation> locations;
    for (auto it = plan.begin(); it != plan.end(); ++it)
        locations.insert(it.key(), {it->number, it->name});
    return locations;
}

QList<LocationChange> planChanges(const QMap<int, PlannedEntry>& plan, const QMap<int, SimLocation>& held,
                                  int capacity) {
    return locationChanges(held, plannedLocations(plan), capacity);
}

QString describe(const SimLocation& location) {
    if (location.number.isEmpty() && location.name.isEmpty()) return QStringLiteral("(empty)");
    return QStringLiteral("\"%1\" named \"%2\"").arg(fromBytes(location.number), fromBytes(location.name));
}

QString locationList(const QList<int>& locations) {
    QStringList runs;
    // Each pass extends a run while the next location is one more than the last, so 2, 3, 4, 9
    // becomes "2 to 4" and "9".
    for (qsizetype i = 0; i < locations.size();) {
        qsizetype last = i;
        while (last + 1 < locations.size() && locations[last + 1] == locations[last] + 1)
            ++last;
        runs << (last > i ? QStringLiteral("%1 to %2").arg(locations[i]).arg(locations[last])
                          : QString::number(locations[i]));
        i = last + 1;
    }
    // The singular is used only for exactly one location.
    return (locations.size() == 1 ? QStringLiteral("location ") : QStringLiteral("locations ")) +
           runs.join(QStringLiteral(", "));
}

QString locationCount(qsizetype count) {
    return count == 1 ? QStringLiteral("1 location") : QStringLiteral("%1 locations").arg(count);
}
