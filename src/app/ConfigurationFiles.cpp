#include "app/ConfigurationView.h"
#include "app/TForm1.h"
#include "app/UnsavedEdits.h"
#include "config/FixedEntries.h"
#include "core/Bytes.h"
#include "core/Failure.h"
#include "core/UserDialogs.h"
#include "core/WholeFile.h"
#include "files/ConfigFile.h"
#include "files/PhoneBookList.h"

#include <QDir>
#include <algorithm>

// The window's configuration files: saved as the window shows the configuration, loaded into it.

namespace {

const QString OruFilter = QStringLiteral("ORU files (*.oru)|*.oru");

} // namespace

void TForm1::SaveClick() {
    const QString path = dialogs.saveFileName(OruFilter, lastFile);
    if (path.isEmpty()) return;
    writeWholeFile(path, configurationFile(readControls(*this)));
    lastFile = path;
    unsavedEdits->settle();
    shownFile = path;
    refreshTitle();
    showResult(QStringLiteral("Saved to %1").arg(QDir::toNativeSeparators(path)));
}

// The whole file is checked before anything changes. Every line becomes a phone-book row, except the
// first line of each fixed key (letter case ignored), whose value is put in place. A key missing from
// the file leaves its edit or string as it was.
void TForm1::LoadClick() {
    PhoneBook1->setCurrentLine(0);
    const QString path = dialogs.openFileName(OruFilter, QString());
    if (path.isEmpty()) return;
    loadFile(path);
    lastFile = path;
}

void TForm1::loadFile(const QString& path) {
    const ConfigurationLines file(readConfiguration(path));
    file.checkLengths(path);

    Configuration loaded = readControls(*this);
    loaded.rows = file.rows();
    for (int entry = 1; entry < FixedEntries::FirstParameter; ++entry)
        if (file.holds(entry)) loaded.entry(entry) = file.value(entry);
    showOnControls(*this, loaded);
    // A parameter string the file lacks keeps what the window shows. A value the decoder cannot read is
    // reported and stays in its string, to be saved back as it came.
    try {
        file.takeParameters(parameters, path);
    } catch (const Failure& failure) {
        dialogs.reportError(failure.text());
    }
    showParameters();
    unsavedEdits->settle();
    shownFile = path;
    refreshTitle();
    showResult(QStringLiteral("Loaded %1").arg(QDir::toNativeSeparators(path)));
}
