#pragma once

#include "core/CodePage.h"

#include <QByteArray>
#include <QString>

class UserDialogs;

// Texts from the unit and from files are 8-bit byte strings in the system's code page. The model keeps
// them as bytes; only the widgets hold QString. The code page maps every byte to a character of its own
// and back, so whatever was read is written back unchanged.

// The code page in use; until start-up chooses one, that of the system's language.
const CodePage& codePage();
void setCodePage(const CodePage& page);
// Takes the code page the settings file names, or else that of the system's language; a name the
// program does not know is reported.
void chooseCodePage(const QByteArray& name, UserDialogs& dialogs);

inline QString fromBytes(const QByteArray& bytes) {
    return codePage().decode(bytes);
}
// A character the code page cannot hold is a Failure naming it.
inline QByteArray toBytes(const QString& text) {
    return codePage().encode(text);
}

// Strict decimal conversion of a received or stored value; anything else is a Failure.
int toInt(const QByteArray& text);
