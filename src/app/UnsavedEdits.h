#pragma once

#include "config/Configuration.h"
#include "config/Settings.h"

#include <QObject>
#include <array>

class TForm1;

// Whether the window holds edits that are neither programmed into the unit nor saved to a file: the
// configuration the window shows, as a whole, other than both the unit's, as last read back, and the file
// last loaded or saved (a fresh window counts as such a file: it holds nothing of the user's). A mix of
// the two is held by neither.
class UnsavedEdits : public QObject {
    Q_OBJECT
public:
    explicit UnsavedEdits(TForm1& form);

    // The window now matches a file.
    void settle();
    // A read-back has just listed the unit whole into the window.
    void unitRead();
    bool pending() const;

private:
    TForm1& m_form;
    Configuration m_file;
    // The unit's parameter strings as the window decoded them after the last whole read-back: a string the
    // unit lacks is shown as the decoder leaves it. The rest of the unit's configuration is its record.
    std::array<QByteArray, ParameterStrings::Count> m_unitParameters;
};
