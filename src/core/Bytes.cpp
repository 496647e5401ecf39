/*
 * Holds the code page in a file-local pointer that codePage() fills with the system's on first
 * use. Start-up replaces it through chooseCodePage, and toInt converts decimal bytes strictly.
 */
#include "core/Bytes.h"

#include "core/Failure.h"
#include "core/UserDialogs.h"

namespace {

const CodePage* current = nullptr;

} // namespace

const CodePage& codePage() {
    if (!current) current = &CodePage::ofSystem();
    return *current;
}

void setCodePage(const CodePage& page) {
    current = &page;
}

void chooseCodePage(const QByteArray& name, UserDialogs& dialogs) {
    const CodePage* named = CodePage::named(name);
    // An empty name takes the system's code page without a word. A non-empty name that
    // CodePage::named does not find is reported, and it also falls back to the system's.
    if (!name.isEmpty() && !named)
        dialogs.reportError(
            QStringLiteral("The settings file names the code page \"%1\", which this program does not know; "
                           "it uses %2, the code page of the system's language")
                .arg(QString::fromLatin1(name), QString::fromLatin1(CodePage::ofSystem().name())));
    setCodePage(named ? *named : CodePage::ofSystem());
}

int toInt(const QByteArray& text) {
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    if (!ok) throw Failure(QStringLiteral("'%1' is not a valid integer value").arg(fromBytes(text)));
    return value;
}
