/*
 * Carries the options between the settings controls and Settings in both directions.
 * settingsOnControls reads every control into a Settings. showSettings writes a Settings back and
 * touches only controls that differ, so a control that is already right sends no change signal.
 * editSettings joins the two: a handler reads the controls, lets an interlock adjust the options,
 * and shows the result. m_showingSettings silences the handlers that this showing sets off.
 */
#include "app/SettingsView.h"

#include "app/TForm1.h"
#include "core/Bytes.h"

#include <QScopedValueRollback>

namespace {

struct RelayControls {
    QLineEdit* code;
    QLineEdit* time;
    // By function: 0 SMS switch … 4 button.
    std::array<QRadioButton*, 5> function;
    QCheckBox* ring;
    QCheckBox* ringAll;
};

// Element 0 holds the "1" controls and element 1 the "2" controls. A radio's place in function is
// the function number passed to setFunction: SMS 0, SW 1, Cam 2, Li 3, But 4.
std::array<RelayControls, Settings::Relays> relayControls(const TForm1& f) {
    return {RelayControls{f.RelCode1,
                          f.RelTime1,
                          {f.RelSMS1, f.RelSW1, f.RelCam1, f.RelLi1, f.RelBut1},
                          f.RelRing1,
                          f.RelRingAll1},
            RelayControls{f.RelCode2,
                          f.RelTime2,
                          {f.RelSMS2, f.RelSW2, f.RelCam2, f.RelLi2, f.RelBut2},
                          f.RelRing2,
                          f.RelRingAll2}};
}

// Gives the index of the first checked radio, or nullopt when none is checked.
template <std::size_t N> std::optional<int> chosen(const std::array<QRadioButton*, N>& radios) {
    for (std::size_t i = 0; i < N; ++i)
        if (radios[i]->isChecked()) return int(i);
    return std::nullopt;
}

template <std::size_t N> void choose(const std::array<QRadioButton*, N>& radios, std::optional<int> choice) {
    // An unchanged choice is left alone so that no toggled signals fire.
    if (chosen(radios) == choice) return;
    if (choice) {
        // Checking one radio of an exclusive group unchecks the others.
        radios[*choice]->setChecked(true);
        return;
    }
    // Clearing goes through setRadio because an exclusive group refuses setChecked(false) on its
    // checked button.
    for (QRadioButton* radio : radios)
        TForm1::setRadio(radio, false);
}

void check(QAbstractButton* box, bool on) {
    if (box->isChecked() != on) box->setChecked(on);
}

void setText(QLineEdit* edit, const QByteArray& text) {
    // Texts are compared as bytes, so an edit whose text gives the same bytes is not rewritten.
    if (toBytes(edit->text()) != text) edit->setText(fromBytes(text));
}

void setValue(QSlider* slider, int value) {
    if (slider->value() != value) slider->setValue(value);
}

} // namespace

Settings settingsOnControls(const TForm1& f) {
    Settings s;
    s.micVolume = f.VolMic->value();
    s.speakerVolume = f.VolSpk->value();
    // The index matches setHangUp: 0 is NoCall, 1 is SIMCall, 2 is AllCall.
    s.hangUp = chosen(std::array{f.NoCall, f.SIMCall, f.AllCall});
    s.sendSms = f.SendSMS->isChecked();
    s.clockGsm = f.ClockGSM->isChecked();
    s.toneBeep = f.TonBeep->isChecked();
    s.toneRing = f.TonRing->isChecked();
    s.toneVoice = f.TonVoice->isChecked();
    s.port = chosen(std::array{f.PortDis, f.PortEtons, f.PortESMS});
    s.waiting = f.waiting->currentIndex();
    const std::array<RelayControls, Settings::Relays> relays = relayControls(f);
    for (int i = 0; i < Settings::Relays; ++i) {
        const RelayControls& c = relays[i];
        s.relays[i] = {toBytes(c.code->text()), toBytes(c.time->text()), chosen(c.function),
                       c.ring->isChecked(), c.ringAll->isChecked()};
    }
    s.keyWait = toBytes(f.WaitBUF->currentText());
    s.directCall = f.DirectCall->isChecked();
    return s;
}

void showSettings(TForm1& f, const Settings& s) {
    setValue(f.VolMic, s.micVolume);
    setValue(f.VolSpk, s.speakerVolume);
    choose(std::array{f.NoCall, f.SIMCall, f.AllCall}, s.hangUp);
    check(f.SendSMS, s.sendSms);
    check(f.ClockGSM, s.clockGsm);
    check(f.TonBeep, s.toneBeep);
    check(f.TonRing, s.toneRing);
    check(f.TonVoice, s.toneVoice);
    choose(std::array{f.PortDis, f.PortEtons, f.PortESMS}, s.port);
    if (f.waiting->currentIndex() != s.waiting) f.waiting->setCurrentIndex(s.waiting);
    const std::array<RelayControls, Settings::Relays> relays = relayControls(f);
    for (int i = 0; i < Settings::Relays; ++i) {
        const RelayControls& c = relays[i];
        const RelaySettings& r = s.relays[i];
        setText(c.code, r.code);
        setText(c.time, r.time);
        choose(c.function, r.function);
        check(c.ring, r.ring);
        check(c.ringAll, r.ringAll);
    }
    // The items are "1" … "9": a text of theirs chooses it, any other is the combo's typed text.
    if (toBytes(f.WaitBUF->currentText()) != s.keyWait) {
        const int item = f.WaitBUF->findText(fromBytes(s.keyWait));
        f.WaitBUF->setCurrentIndex(item);
        // With "5" the item is selected. With "12", findText gives -1, which clears the selection,
        // and the text is then typed into the combo.
        if (item < 0) f.WaitBUF->setEditText(fromBytes(s.keyWait));
    }
    check(f.DirectCall, s.directCall);
}

void TForm1::showParameters() {
    // The flag is true only while showing and returns to its earlier value on return, also when
    // showSettings throws.
    const QScopedValueRollback showing(m_showingSettings, true);
    showSettings(*this, parameters.settings);
}

void TForm1::editSettings(const std::function<void(Settings&)>& interlock) {
    // The controls are being set from the options: they hold nothing new.
    if (m_showingSettings) return;
    // Every control is read, not only the one that changed, so the options match the window as a
    // whole.
    parameters.settings = settingsOnControls(*this);
    // Whatever the interlock changes goes back onto the controls through showParameters, for
    // example the other ringing box of the same relay.
    if (interlock) interlock(parameters.settings);
    showParameters();
}

void TForm1::ParamsToControls() {
    // Whatever the decoding came to, also where a field stopped it, is what the controls show.
    try {
        parameters.decode();
    } catch (...) {
        showParameters();
        // The failure still reaches the caller once the partly decoded options are on screen.
        throw;
    }
    showParameters();
}

void TForm1::ControlsToParams() {
    parameters.encode();
}
