/*
 * Tracks whether the controls hold edits found in neither the last settled snapshot nor the unit's
 * read-back: settle captures the controls, unitRead keeps the parameter entries shown after a
 * read, and pending compares the current controls against both.
 */
#include "app/UnsavedEdits.h"

#include "app/ConfigurationView.h"
#include "app/TForm1.h"
#include "engine/ReadBackRecord.h"

UnsavedEdits::UnsavedEdits(TForm1& form) : QObject(&form), m_form(form) {
    // Starts settled, so the window as built counts as holding no edits.
    settle();
}

void UnsavedEdits::settle() {
    m_file = readControls(m_form);
}

void UnsavedEdits::unitRead() {
    const Configuration shown = readControls(m_form);
    for (int i = 0; i < ParameterStrings::Count; ++i)
        m_unitParameters[i] = shown.entry(FixedEntries::FirstParameter + i);
}

bool UnsavedEdits::pending() const {
    QList<Configuration> copies{m_file};
    const ReadBackRecord& record = *m_form.readBack;
    if (record.known()) {
        Configuration unit = asShown(configurationOf(record.locations(), record.capacity()));
        // The unit's parameter entries are taken as the controls showed them after the read, not
        // as decoded from the record.
        for (int i = 0; i < ParameterStrings::Count; ++i)
            unit.entry(FixedEntries::FirstParameter + i) = m_unitParameters[i];
        copies << unit;
    }
    return !keptIn(readControls(m_form), copies);
}
