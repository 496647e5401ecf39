#pragma once

#include "config/Configuration.h"
#include "config/SimLocation.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QStringList>

// One field of a parameter string: its entry (24 … 27), 1-based position and width.
struct ParameterField {
    int entry;
    int position;
    int width;
    // Shown after the value, as "s" for seconds; empty for none.
    const char* unit;
};

// Every field of PARORU, PARRL1, PARRL2 and PARKEY, in that order.
const QList<ParameterField>& parameterFields();

// How the user knows a parameter field: the setting's name and what its stored characters mean.
struct FieldWords {
    QString name;
    // What each character of a choice or a check box means ("1" → "on"); a value not listed is shown as
    // stored, with the field's unit.
    QHash<QByteArray, QString> values = {};
    // A bit mask's settings by weight 1, 2, 4: each is said on its own, on or off.
    QStringList bits = {};
};

// What programming a configuration would do to a unit, by meaning: each line names a fixed entry, a
// setting (by the caption of its control) or a phone-book row, with its value now and after.
struct ConfigurationChanges {
    QStringList lines;
    // How many SIM locations would be written or cleared.
    qsizetype locationsRewritten = 0;
    // What the unit holds that programming would drop: the script version, repeated settings entries
    // and the rows that find no location.
    QStringList lost;

    bool isEmpty() const { return lines.isEmpty() && lost.isEmpty() && locationsRewritten == 0; }
    // The changes as lines to read: by meaning, then what would be lost, then how many locations.
    QStringList describe() const;
};

// held: the unit's locations; wanted: what programming writes (its SIM size is the unit's); fields: the
// words for each of parameterFields().
ConfigurationChanges configurationChanges(const QMap<int, SimLocation>& held, const Configuration& wanted,
                                          const QList<FieldWords>& fields);
