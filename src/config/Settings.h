#pragma once

#include <QByteArray>
#include <array>
#include <optional>

// The unit's general options as the settings pages show them, with no widget: what each control holds, the
// interlocks between the relay and hang-up options, and their encoding as the four parameter strings. The
// window's controls show it and write every edit into it; batch runs and tests use it as it is.

// One relay's options.
struct RelaySettings {
    // The switching code and time as their edits hold them: texts, copied unchanged into the string.
    QByteArray code;
    QByteArray time;
    // 0 SMS switch, 1 switch, 2 camera, 3 light, 4 button; none while no function is chosen.
    std::optional<int> function;
    // Switching on SIM ringing, and on all ringing; the interlocks keep at most one of them on.
    bool ring = false;
    bool ringAll = false;

    friend bool operator==(const RelaySettings&, const RelaySettings&) = default;
};

struct Settings {
    static constexpr int Relays = 2;
    // The values of the "waiting" list, in its order: the stored digit is the item's index.
    static constexpr std::array<const char*, 10> WaitingItems{"20", "10", "20", "30", "40",
                                                              "50", "60", "70", "80", "90"};

    // Volume positions, 1 … 7; the string stores 8 less the position.
    int micVolume = 7;
    int speakerVolume = 7;
    // Hang-up of incoming calls: 0 none (ringing switch), 1 only from the SIM, 2 all; none while unchosen.
    std::optional<int> hangUp;
    bool sendSms = false;
    bool clockGsm = false;
    // Information tones: beep, ringing tone and voice, bits 1, 2 and 4.
    bool toneBeep = false;
    bool toneRing = false;
    bool toneVoice = false;
    // Port mode: 0 disabled, 1 tones, 2 SMSs; none while unchosen.
    std::optional<int> port;
    // The index of the chosen "waiting" item, 0 … 9.
    int waiting = 2;
    std::array<RelaySettings, Relays> relays{RelaySettings{"5", "03", {}, false, false},
                                             RelaySettings{"6", "03", {}, false, false}};
    // The keyboard's waiting to number as its combo's text (typed or chosen, "1" … "9"), and direct call.
    QByteArray keyWait = "2";
    bool directCall = false;

    // The interlocks, as each control's change runs them: a relay switches on ringing only as a plain
    // switch with incoming calls left ringing; its two ringing options exclude each other; another
    // function clears both; hanging up calls clears switching on SIM ringing of both relays.
    void setRing(int relay, bool on);
    void setRingAll(int relay, bool on);
    void setHangUp(int mode);
    void setFunction(int relay, int function);

    // PARORU, PARRL1, PARRL2 and PARKEY as these options encode them.
    std::array<QByteArray, 4> encoded() const;

    friend bool operator==(const Settings&, const Settings&) = default;
};

// The four parameter strings: as the unit or a file gave them last, as the decoder reads them (their
// start-up texts until then, a string of the wrong length replaced by its fallback), and the options they
// decode to.
class ParameterStrings {
public:
    static constexpr int Count = 4;
    static constexpr std::array<const char*, Count> StartUp{"4#4#0#0#1#7#2#0", "55#1#03#1", "66#1#03#1",
                                                            "2#0"};
    // The lengths the decoder reads its fields from; a string of another length is replaced.
    static constexpr std::array<qsizetype, Count> Lengths{15, 8, 8, 3};

    // The options the settings pages show and edit.
    Settings settings;

    // The strings the decoder reads, by index (0 PARORU … 3 PARKEY).
    const std::array<QByteArray, Count>& strings() const { return m_strings; }
    // A string as the unit or a file gave it; decode() shows it.
    void take(int index, const QByteArray& bytes);
    // The strings whose options were edited since they were decoded become the options' encoding, so that
    // decoding again keeps those edits.
    void keepEdits();
    // Decodes all four strings into the options, as each control's change would set them, the interlocks
    // running on the way. A string of the wrong length is replaced by its fallback first. A field that
    // should be a digit and is not ends decoding there: a Failure naming the entry, with what came before
    // it done and the string kept as it came.
    void decode();
    // The strings as the options are to be saved and programmed: each as the unit or a file gave it while
    // the options still encode what they encoded right after it was decoded; the options' encoding after a
    // real change, or for a string that neither gave.
    std::array<QByteArray, Count> shown() const;
    // The strings become the options' encoding, as programming writes them.
    void encode();
    // Start-up: the start-up texts, and the options as the controls stand before any decoding.
    void reset();

private:
    std::array<QByteArray, Count> m_strings{StartUp[0], StartUp[1], StartUp[2], StartUp[3]};
    std::array<std::optional<QByteArray>, Count> m_given;
    // What the options encoded right after the last decoding (before any, the start-up options').
    std::array<QByteArray, Count> m_decodedAs = Settings().encoded();
};
