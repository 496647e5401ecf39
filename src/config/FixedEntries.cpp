/*
 * Maps fixed entries' numbers 1 … 27 to their names and back, both from one name list built once.
 * The list holds the three groups of seven numbered names, then ALARMON, ALARMOFF and the four
 * parameter strings, in that order. That order puts PARORU at 24, which is
 * FixedEntries::FirstParameter.
 */
#include "config/FixedEntries.h"

#include <QHash>

namespace {

QList<QByteArray> makeNames() {
    QList<QByteArray> names;
    for (const char* group : {"ADMIN", "ABUTTON", "BBUTTON"})
        for (int n = 1; n <= 7; ++n)
            names << group + QByteArray::number(n);
    names << "ALARMON"
          << "ALARMOFF"
          << "PARORU"
          << "PARRL1"
          << "PARRL2"
          << "PARKEY";
    return names;
}

const QList<QByteArray>& names() {
    static const QList<QByteArray> list = makeNames();
    return list;
}

} // namespace

namespace FixedEntries {

QByteArray name(int number) {
    // number must be 1 … Count, because the list is indexed from 0.
    return names().at(number - 1);
}

int numberOf(const QByteArray& name) {
    static const QHash<QByteArray, int> numbers = [] {
        QHash<QByteArray, int> map;
        for (int i = 0; i < Count; ++i)
            map.insert(names().at(i), i + 1);
        return map;
    }();
    // The lookup matches exact bytes, so "admin1" gives 0.
    return numbers.value(name, 0);
}

} // namespace FixedEntries
