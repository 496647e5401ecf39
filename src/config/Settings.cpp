#include "config/Settings.h"

#include "config/Filters.h"
#include "core/Bytes.h"
#include "core/Failure.h"

#include <QLatin1String>
#include <algorithm>

// The unit keeps its general options in four phonebook entries whose number field holds one-character
// fields separated by "#" (the relay switching time has two). Decoding sets the options one field at a
// time, each through the interlock its control's change runs, so the result is what a user's clicks in
// the same order would give.

namespace {

constexpr std::array<const char*, ParameterStrings::Count> Names{"PARORU", "PARRL1", "PARRL2", "PARKEY"};
constexpr std::array<const char*, ParameterStrings::Count> Fallbacks{"4#4#0#0#1#5#0#2", "5#1#03#1",
                                                                     "6#1#03#1", "2#0"};

// The character at a 1-based position.
QByteArray at(const QByteArray& string, int position) {
    return string.mid(position - 1, 1);
}

// The value of the character at a position; the failure names the entry that holds it.
int value(const QByteArray& string, int position, int entry) {
    try {
        return toInt(at(string, position));
    } catch (const Failure& failure) {
        throw Failure(QStringLiteral("%1: %2").arg(QLatin1String(Names[entry]), failure.text()));
    }
}

// The choice a stored "0", "1", "2" … names among count; none for any other character.
std::optional<int> named(const QByteArray& stored, int count) {
    for (int i = 0; i < count; ++i)
        if (stored == QByteArray::number(i)) return i;
    return std::nullopt;
}

QByteArray flag(bool on) {
    return on ? "1" : "0";
}

void decodeRelay(Settings& settings, int relay, const QByteArray& string) {
    RelaySettings& r = settings.relays[relay];
    // The edits filter what they are given.
    r.code = FilterCode(at(string, 1));
    if (const std::optional<int> function = named(at(string, 3), 5)) settings.setFunction(relay, *function);
    r.time = FilterTime(string.mid(4, 2));
    if (at(string, 8) == "1") {
        settings.setRing(relay, true);
        if (at(string, 3) == "5") settings.setRingAll(relay, true);
    }
}

QByteArray encodeRelay(const RelaySettings& r) {
    // An SMS switch counts 0, and switching on all ringing adds 4 to the switch.
    const int function = r.function.value_or(0) + (r.ringAll ? 4 : 0);
    const int ringing = (r.ring ? 1 : 0) + (r.ringAll ? 1 : 0);
    return r.code + '#' + QByteArray::number(function) + '#' + r.time + '#' + QByteArray::number(ringing);
}

} // namespace

void Settings::setRing(int relay, bool on) {
    RelaySettings& r = relays[relay];
    r.ring = on;
    if (!on) return;
    hangUp = 0;
    r.function = 1;
    r.ringAll = false;
}

void Settings::setRingAll(int relay, bool on) {
    RelaySettings& r = relays[relay];
    r.ringAll = on;
    if (!on) return;
    hangUp = 0;
    r.function = 1;
    r.ring = false;
}

void Settings::setHangUp(int mode) {
    hangUp = mode;
    // Switching on all ringing stays as it is.
    if (mode != 0)
        for (RelaySettings& r : relays)
            r.ring = false;
}

void Settings::setFunction(int relay, int function) {
    RelaySettings& r = relays[relay];
    r.function = function;
    if (function != 1) r.ring = r.ringAll = false;
}

std::array<QByteArray, 4> Settings::encoded() const {
    const int tones = (toneBeep ? 1 : 0) + (toneRing ? 2 : 0) + (toneVoice ? 4 : 0);
    const QByteArray oru = QByteArray::number(8 - micVolume) + '#' + QByteArray::number(8 - speakerVolume) +
                           '#' + QByteArray::number(hangUp.value_or(0)) + '#' + flag(sendSms) + '#' +
                           flag(clockGsm) + '#' + QByteArray::number(tones) + '#' +
                           QByteArray::number(port.value_or(0)) + '#' +
                           QByteArray(WaitingItems[waiting]).left(1);
    return {oru, encodeRelay(relays[0]), encodeRelay(relays[1]), keyWait + '#' + flag(directCall)};
}

void ParameterStrings::take(int index, const QByteArray& bytes) {
    m_strings[index] = bytes;
    m_given[index] = bytes;
}

void ParameterStrings::keepEdits() {
    const std::array<QByteArray, Count> encoding = settings.encoded();
    for (int i = 0; i < Count; ++i)
        if (encoding[i] != m_decodedAs[i]) take(i, encoding[i]);
}

void ParameterStrings::decode() {
    // Whatever the decoding came to, also where a field stopped it, is how the strings are shown now.
    const auto settle = [this] { m_decodedAs = settings.encoded(); };
    try {
        Settings& s = settings;
        s.toneBeep = s.toneRing = s.toneVoice = false;
        s.sendSms = s.clockGsm = false;
        s.port.reset();
        for (RelaySettings& r : s.relays)
            r.ring = r.ringAll = false;
        s.directCall = false;
        s.keyWait = "2";
        for (int i = 0; i < Count; ++i)
            if (m_strings[i].size() != Lengths[i]) m_strings[i] = Fallbacks[i];

        const QByteArray& o = m_strings[0];
        s.micVolume = std::clamp(8 - value(o, 1, 0), 1, 7);
        s.speakerVolume = std::clamp(8 - value(o, 3, 0), 1, 7);
        if (const std::optional<int> mode = named(at(o, 5), 3)) s.setHangUp(*mode);
        s.sendSms = at(o, 7) == "1";
        s.clockGsm = at(o, 9) == "1";
        const int tones = value(o, 11, 0);
        s.toneBeep = tones & 1;
        s.toneRing = tones & 2;
        s.toneVoice = tones & 4;
        s.port = named(at(o, 13), 3);
        s.waiting = value(o, 15, 0);

        decodeRelay(s, 0, m_strings[1]);
        decodeRelay(s, 1, m_strings[2]);

        const QByteArray& k = m_strings[3];
        const int wait = value(k, 1, 3);
        // "0" chooses no item: the combo's text is empty.
        s.keyWait = wait >= 1 ? QByteArray::number(wait) : QByteArray();
        s.directCall = at(k, 3) == "1";
    } catch (...) {
        settle();
        throw;
    }
    settle();
}

std::array<QByteArray, ParameterStrings::Count> ParameterStrings::shown() const {
    std::array<QByteArray, Count> strings = settings.encoded();
    for (int i = 0; i < Count; ++i)
        if (m_given[i] && strings[i] == m_decodedAs[i]) strings[i] = *m_given[i];
    return strings;
}

void ParameterStrings::encode() {
    m_strings = settings.encoded();
    // What the unit is given now.
    for (int i = 0; i < Count; ++i)
        m_given[i] = m_strings[i];
    m_decodedAs = m_strings;
}

void ParameterStrings::reset() {
    *this = ParameterStrings();
}
