#pragma once

#include "config/Settings.h"

class TForm1;

// The settings controls and the options they show: each undoes the other.

// The options as the settings controls hold them.
Settings settingsOnControls(const TForm1& form);
// Sets the settings controls to the options; a control that shows its value already is left alone.
void showSettings(TForm1& form, const Settings& settings);
