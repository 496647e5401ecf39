/*
 * Moves a configuration between the window's controls and the Configuration value. Fixed entries
 * come from line edits, the parameter strings from form.parameters, and the rows from PhoneBook1.
 * readControls gathers all of these along with the SIM capacity, and showOnControls writes them
 * back. showOnControls hands parameter strings to the decoder only when they differ from what is
 * shown. parameterFieldWords feeds the window's captions to the shared field-word builder.
 */
#include "app/ConfigurationView.h"

#include "app/Caption.h"
#include "app/Captions.h"
#include "app/TForm1.h"
#include "config/ConfigurationChanges.h"
#include "core/Bytes.h"
#include "files/PhoneBookList.h"

namespace {

constexpr int Parameters = ParameterStrings::Count;

} // namespace

// Maps numbers 1–7 to ADMIN, 8–14 to ABUTTON and 15–21 to BBUTTON, each offset to a 0-based index,
// then 22 to ALARMON and 23 to ALARMOFF; for example 10 gives ABUTTON.at(2), and any number above
// 23 gives null.
QLineEdit* entryEdit(const TForm1& form, int number) {
    if (number <= 7) return form.ADMIN.at(number - 1);
    if (number <= 14) return form.ABUTTON.at(number - 8);
    if (number <= 21) return form.BBUTTON.at(number - 15);
    if (number == 22) return form.ALARMON;
    if (number == 23) return form.ALARMOFF;
    return nullptr;
}

Configuration readControls(TForm1& form) {
    Configuration configuration;
    // Every entry number below FirstParameter must have an edit, since entryEdit's result is
    // dereferenced unchecked.
    for (int entry = 1; entry < FixedEntries::FirstParameter; ++entry)
        configuration.entry(entry) = toBytes(entryEdit(form, entry)->text());
    // Parameter string i becomes entry FirstParameter + i, right after the fixed entries.
    const std::array<QByteArray, Parameters> strings = form.parameters.shown();
    for (int i = 0; i < Parameters; ++i)
        configuration.entry(FixedEntries::FirstParameter + i) = strings[i];
    for (int row = 0; row < form.PhoneBook1->lineCount(); ++row)
        configuration.rows << form.PhoneBook1->line(row);
    configuration.simCapacity = form.engine.sim.capacity;
    return configuration;
}

void showOnControls(TForm1& form, const Configuration& configuration) {
    // Each edit's own handler filters a number and fills an ABUTTON edit's twin.
    for (int entry = 1; entry < FixedEntries::FirstParameter; ++entry)
        entryEdit(form, entry)->setText(fromBytes(configuration.entry(entry)));
    // Cleared first so the rows replace the phone book rather than being added to it.
    form.PhoneBook1->clearLines();
    for (const QByteArray& row : configuration.rows)
        form.PhoneBook1->appendLine(row);
    const std::array<QByteArray, Parameters> shown = form.parameters.shown();
    // When every shown string already equals the configuration's, nothing is handed to the decoder
    // and the settings controls keep their state.
    bool same = true;
    for (int i = 0; i < Parameters; ++i)
        same &= shown[i] == configuration.entry(FixedEntries::FirstParameter + i);
    if (same) return;
    // The decoder reads all four strings at once, so all four are put in place before it runs.
    for (int i = 0; i < Parameters; ++i)
        form.parameters.take(i, configuration.entry(FixedEntries::FirstParameter + i));
    form.ParamsToControls();
}

QList<FieldWords> parameterFieldWords(const TForm1& form) {
    return parameterFieldWords(
        [&form](const QString& name) { return caption(form.findChild<QWidget*>(name)); });
}
