#include "app/TForm1.h"
#include "config/FilteredEdit.h"
#include "config/Filters.h"

// The settings controls write every change into the options, whose interlocks the handlers run: a relay
// switches on ringing only as a plain switch with incoming calls left ringing (NoCall); the two ringing
// boxes of one relay exclude each other.

void TForm1::RelRing1Click() {
    editSettings([](Settings& s) { s.setRing(0, s.relays[0].ring); });
}

void TForm1::RelRingAll1Click() {
    editSettings([](Settings& s) { s.setRingAll(0, s.relays[0].ringAll); });
}

void TForm1::RelRing2Click() {
    editSettings([](Settings& s) { s.setRing(1, s.relays[1].ring); });
}

void TForm1::RelRingAll2Click() {
    editSettings([](Settings& s) { s.setRingAll(1, s.relays[1].ringAll); });
}

// The radio handlers run only when their radio becomes checked.
void TForm1::SIMCallClick() {
    editSettings([](Settings& s) { s.setHangUp(1); });
}

void TForm1::AllCallClick() {
    editSettings([](Settings& s) { s.setHangUp(2); });
}

void TForm1::RelSMS1Click() {
    editSettings([](Settings& s) { s.setFunction(0, 0); });
}
void TForm1::RelCam1Click() {
    editSettings([](Settings& s) { s.setFunction(0, 2); });
}
void TForm1::RelLi1Click() {
    editSettings([](Settings& s) { s.setFunction(0, 3); });
}
void TForm1::RelBut1Click() {
    editSettings([](Settings& s) { s.setFunction(0, 4); });
}

void TForm1::RelSMS2Click() {
    editSettings([](Settings& s) { s.setFunction(1, 0); });
}
void TForm1::RelCam2Click() {
    editSettings([](Settings& s) { s.setFunction(1, 2); });
}
void TForm1::RelLi2Click() {
    editSettings([](Settings& s) { s.setFunction(1, 3); });
}
void TForm1::RelBut2Click() {
    editSettings([](Settings& s) { s.setFunction(1, 4); });
}

void TForm1::RelCode1Change() {
    filterEdit(RelCode1, FilterCode);
    editSettings();
}
void TForm1::RelCode2Change() {
    filterEdit(RelCode2, FilterCode);
    editSettings();
}
void TForm1::RelTime1Change() {
    filterEdit(RelTime1, FilterTime);
    editSettings();
}
void TForm1::RelTime2Change() {
    filterEdit(RelTime2, FilterTime);
    editSettings();
}

void TForm1::ADMINChange(int n) {
    filterEdit(ADMIN[n - 1], FilterPhone);
}

// ABUTTON and AABUTTON edits of one number are two views of the same number: each copies its
// filtered text into its twin, whose handler finds an equal text and copies nothing back.
void TForm1::ABUTTONChange(int n) {
    filterEdit(ABUTTON[n - 1], FilterPhone);
    AABUTTON[n - 1]->setText(ABUTTON[n - 1]->text());
}

void TForm1::AABUTTONChange(int n) {
    filterEdit(AABUTTON[n - 1], FilterPhone);
    ABUTTON[n - 1]->setText(AABUTTON[n - 1]->text());
}

void TForm1::BBUTTONChange(int n) {
    filterEdit(BBUTTON[n - 1], FilterPhone);
}
