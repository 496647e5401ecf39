/*
 * Works out, by meaning, what programming a wanted configuration would do to a unit.
 * configurationChanges first rebuilds the unit's own configuration from its held locations with
 * configurationOf, then compares the 27 fixed entries: plain entries as whole values, parameter
 * strings field by field through parameterFields and the caller's FieldWords. Phone-book rows are
 * compared by pairing them by name. It also counts the locations the programming plan would write
 * or clear, and collects what would be lost: entries configurationOf leaves out and entries past
 * the SIM's capacity. describe turns the result into readable lines.
 */
#include "config/ConfigurationChanges.h"

#include "config/ProgrammingPlan.h"
#include "config/Settings.h"
#include "core/Bytes.h"

#include <QHash>
#include <cctype>

namespace {

// An empty value reads "(none)"; any other value is shown as its bytes, followed by a blank and
// the unit when there is one, so "03" with "s" reads "03 s".
QString shown(const QByteArray& value, const char* unit = "") {
    if (value.isEmpty()) return QStringLiteral("(none)");
    return fromBytes(value) + (*unit ? QLatin1Char(' ') + QLatin1String(unit) : QString());
}

QString change(const QString& what, const QString& before, const QString& after) {
    return QStringLiteral("%1: %2 → %3").arg(what, before, after);
}

// Parameter entries 24 … 27 map to Lengths indices 0 … 3, so entry 25 (PARRL1) must be 8 bytes
// long.
int decodedLength(int entry) {
    return int(ParameterStrings::Lengths[entry - FixedEntries::FirstParameter]);
}

QString onOff(bool on) {
    return on ? QStringLiteral("on") : QStringLiteral("off");
}

void fieldChange(QStringList& lines, const ParameterField& field, const FieldWords& words,
                 const QByteArray& was, const QByteArray& is) {
    // A bit mask that is not a digit on either side is shown as stored.
    const auto digit = [](const QByteArray& value) {
        return value.size() == 1 && std::isdigit(uchar(value[0]));
    };
    // A mask is compared bit by bit only when both sides are single digits. With was "3" and is
    // "5", bit 0 is on in both and gives no line, bit 1 gives "on → off" and bit 2 gives "off →
    // on".
    if (!words.bits.isEmpty() && digit(was) && digit(is)) {
        for (qsizetype bit = 0; bit < words.bits.size(); ++bit) {
            const int weight = 1 << bit;
            const bool on = (was.toInt() & weight) != 0;
            if (on != ((is.toInt() & weight) != 0)) lines << change(words.bits[bit], onOff(on), onOff(!on));
        }
        // The mask's bit lines replace the whole-field line.
        return;
    }
    // A character the words list names is shown by its meaning; any other is shown as stored, with
    // the field's unit.
    const auto meaning = [&](const QByteArray& value) {
        return words.values.contains(value) ? words.values.value(value) : shown(value, field.unit);
    };
    lines << change(words.name, meaning(was), meaning(is));
}

void parameterChanges(QStringList& lines, int entry, const QByteArray& before, const QByteArray& after,
                      const QList<FieldWords>& fieldWords) {
    // Strings of another shape have no fields to compare: they are shown whole.
    if (before.size() != decodedLength(entry) || after.size() != decodedLength(entry)) {
        lines << change(fromBytes(FixedEntries::name(entry)), shown(before), shown(after));
        return;
    }
    const QList<ParameterField>& fields = parameterFields();
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const ParameterField& field = fields[i];
        if (field.entry != entry) continue;
        // Positions are 1-based, hence the minus one; mid takes width bytes, e.g. position 5 and
        // width 2 read bytes 4 and 5.
        const QByteArray was = before.mid(field.position - 1, field.width);
        const QByteArray is = after.mid(field.position - 1, field.width);
        // Index i pairs each field with its words, so fieldWords must follow parameterFields'
        // order. value(i) gives an empty FieldWords when the list is shorter.
        if (was != is) fieldChange(lines, field, fieldWords.value(i), was, is);
    }
}

// Rows pair by name, the first of a name with the first, the second with the second.
void rowChanges(QStringList& lines, const QByteArrayList& before, const QByteArrayList& after) {
    // Holds a queue of before-row indices for each name; takeFirst consumes them in order. With
    // before A=1, A=2 and after A=3, A=1 pairs with A=3 as a change and A=2 is reported removed.
    QHash<QByteArray, QList<qsizetype>> unmatched;
    for (qsizetype i = 0; i < before.size(); ++i)
        unmatched[rowName(before[i])] << i;
    QList<bool> matched(before.size(), false);
    QStringList added;
    for (const QByteArray& row : after) {
        QList<qsizetype>& candidates = unmatched[rowName(row)];
        if (candidates.isEmpty()) {
            added << QStringLiteral("row added: %1").arg(fromBytes(row));
            continue;
        }
        const qsizetype was = candidates.takeFirst();
        matched[was] = true;
        if (rowNumber(before[was]) != rowNumber(row))
            lines << change(QStringLiteral("row %1").arg(fromBytes(rowName(row))),
                            shown(rowNumber(before[was])), shown(rowNumber(row)));
    }
    for (qsizetype i = 0; i < before.size(); ++i)
        if (!matched[i]) lines << QStringLiteral("row removed: %1").arg(fromBytes(before[i]));
    // Added rows are collected apart so that they follow every change and removal line.
    lines << added;
}

} // namespace

const QList<ParameterField>& parameterFields() {
    static const QList<ParameterField> fields = [] {
        QList<ParameterField> list;
        // PARORU has eight one-character fields at the odd positions 1 … 15, with "#" between
        // them.
        for (int position = 1; position <= 15; position += 2)
            list << ParameterField{24, position, 1, ""};
        // Each relay string has its code at 1, function at 3, a two-character time at 5 with unit
        // seconds, and ringing at 8.
        for (int entry : {25, 26})
            list << ParameterField{entry, 1, 1, ""} << ParameterField{entry, 3, 1, ""}
                 << ParameterField{entry, 5, 2, "s"} << ParameterField{entry, 8, 1, ""};
        list << ParameterField{27, 1, 1, ""} << ParameterField{27, 3, 1, ""};
        return list;
    }();
    return fields;
}

ConfigurationChanges configurationChanges(const QMap<int, SimLocation>& held, const Configuration& wanted,
                                          const QList<FieldWords>& fields) {
    // The unit is read with wanted's SIM size, since wanted carries the unit's capacity.
    const Configuration unit = configurationOf(held, wanted.simCapacity);
    ConfigurationChanges changes;
    for (int entry = 1; entry <= FixedEntries::Count; ++entry) {
        const QByteArray& before = unit.entry(entry);
        const QByteArray& after = wanted.entry(entry);
        if (before == after) continue;
        if (entry >= FixedEntries::FirstParameter)
            parameterChanges(changes.lines, entry, before, after, fields);
        else
            changes.lines << change(fromBytes(FixedEntries::name(entry)), shown(before), shown(after));
    }
    rowChanges(changes.lines, unit.rows, wanted.rows);
    // Counts every location from 1 to the capacity whose content the plan would change.
    changes.locationsRewritten = planChanges(programmingPlan(wanted), held, wanted.simCapacity).size();
    changes.lost = entriesLeftOut(held);
    for (const QString& entry : entriesBeyondCapacity(wanted))
        changes.lost << QStringLiteral("%1: no location is left for it").arg(entry);
    return changes;
}

QStringList ConfigurationChanges::describe() const {
    QStringList described = lines;
    for (const QString& entry : lost)
        described << QStringLiteral("lost: %1").arg(entry);
    // The location count always comes last, even when nothing else changes.
    described
        << QStringLiteral("%1 of the SIM would be written or cleared").arg(locationCount(locationsRewritten));
    return described;
}
