#include "EngineFixture.h"
#include "FuzzSupport.h"
#include "TestPort.h"

#include "config/Configuration.h"
#include "config/PhonebookEntry.h"
#include "core/Failure.h"

#include <QDir>
#include <QTemporaryDir>

// What a unit says, faulty or not, split anywhere, reaching the engine in any phase of the dialogue. Byte 0
// of the input picks the phase the engine is in, byte 1 seeds where the unit's bytes are split; the rest is
// what the unit says. After every notification, and so after every line, the engine must keep to the
// rules:
// - every command it sent is one the rules make, from values it checked: a location of the SIM, the
//   SIM's own size, fields the unit takes whole, what the upgrade list asks for;
// - a phase runs exactly while a limit on the unit's silence runs;
// - a phase that fails says so.
// At the end the unit falls silent, and whatever ran ends.

namespace {

using Phase = Dialogue::Phase;
using Outcome = Dialogue::Outcome;

// The running unit, the stop under way, the read-back after it, a single write of a memory, programming, an
// upload waiting for the data prompt and for the answer to the data, the stopped unit read whole.
enum class Start {
    Running,
    Stopping,
    ReadingBack,
    SingleWrite,
    Programming,
    UploadPrompt,
    UploadData,
    Stopped,
    Count
};

// The upgrade list of the upload phases, with the files it names and what the unit must get for it.
const QByteArray UploadList = "RUN:old.pyo\noru.pyo\nASEND:tone.wav\nSET:AT#SLED=2\nDEL:old.pyo\nRUN:oru.pyo";
const QByteArray Script = "x = 1";
const QByteArray Tone = "RIFF\x01\x02";
const QByteArrayList UploadSends = {"AT#ESCRIPT=old.pyo\r\n",
                                    "AT#WSCRIPT=oru.pyo,5\r\n",
                                    "AT#ASEND=tone.wav,6\r\n",
                                    "AT#SLED=2\r\n",
                                    "AT#DSCRIPT=old.pyo\r\n",
                                    "AT#ESCRIPT=oru.pyo\r\n",
                                    Script,
                                    Tone};

// An engine on a test port whose unit says what a test gives it.
struct Rig {
    Rig() { port.open = true; }
    void say(const QByteArrayList& lines) {
        for (const QByteArray& line : lines)
            port.deliver("\r\n" + line + "\r\n");
    }
    TestPort port;
    Engine engine{port};
    Unit& unit = engine.unit;
};

// The unit stops and lists its SIM of 30 locations, up to the read's end when complete.
void stopAndRead(Rig& rig, bool complete) {
    rig.unit.stop();
    rig.say({"STOP", "OK", "[AT#SLED=1]=", "#SPN: NET", "OK", "+CPBR: (1-30),80,40", "OK",
             "+CPBR: 1,\"+420603111222\",145,\"ADMIN1\""});
    if (complete) rig.say({"OK"});
}

// Brings the fresh engine into the phase the way a user and a well-behaved unit would.
void enter(Rig& rig, Start start) {
    Unit& unit = rig.unit;
    if (start != Start::Running && start != Start::Stopping) stopAndRead(rig, start != Start::ReadingBack);
    switch (start) {
    case Start::Running:
    case Start::ReadingBack:
    case Start::Stopped:
    case Start::Count:
        break;
    case Start::Stopping:
        unit.stop();
        break;
    case Start::SingleWrite:
        rig.engine.guard([&] { unit.writeSingle("AT+CPBW=5,123,,MEMO7\r\n"); });
        break;
    case Start::Programming: {
        Configuration configuration = configurationOf(unit.record.locations(), unit.sim.capacity);
        configuration.entry(2) = "2";
        rig.engine.guard([&] {
            unit.planProgramming(configuration, false);
            unit.startProgramming();
        });
        rig.say({"OK", "OK"});
        break;
    }
    case Start::UploadPrompt:
    case Start::UploadData:
        writeTargetFile(QStringLiteral("oru.pyo"), Script);
        writeTargetFile(QStringLiteral("tone.wav"), Tone);
        rig.engine.guard([&] { unit.startUpload(UploadList.split('\n'), 0); });
        rig.say({"OK"});
        if (start == Start::UploadData) rig.port.deliver(">>>");
        break;
    }
}

// Why a send breaks the rules; empty when the rules make it.
QString ruleBroken(const QByteArray& sent, const Unit& unit, bool uploading) {
    if (uploading && UploadSends.contains(sent)) return {};
    if (!sent.endsWith("\r\n")) return QStringLiteral("a send that is no command");
    const QByteArray command = sent.chopped(2);
    static const QByteArrayList plain = {"AT", "ATE0", "AT#SPN", "ATE0;#SPN", "AT+CPBR=?"};
    if (plain.contains(command)) return {};
    const int capacity = unit.sim.capacity;
    if (command.startsWith("AT+CPBR=1,")) {
        bool number = false;
        const int last = command.sliced(10).toInt(&number);
        if (!number || last != capacity || last < 0)
            return QStringLiteral("a read that is not of the SIM's %1 locations").arg(capacity);
        return {};
    }
    if (command.startsWith("AT+CPBW=")) {
        const QByteArrayList fields = command.sliced(8).split(',');
        if (capacity < 1 || locationOf(fields[0], capacity) == 0)
            return QStringLiteral("a write to no location of a SIM of %1").arg(capacity);
        if (fields.size() == 1) return {};
        if (fields.size() != 4 || !fields[2].isEmpty() || fields[1].isEmpty() || fields[3].isEmpty())
            return QStringLiteral("a write whose fields the unit cannot tell apart");
        for (const QByteArray& field : {fields[1], fields[3]})
            if (!breakingCharacter(field).isEmpty()) return QStringLiteral("a field the unit would cut");
        return {};
    }
    return QStringLiteral("a command the rules do not make");
}

// Ends every notification at a line's end at the latest, so that the rules are checked after every line,
// and cuts the lines at points a little generator draws from the seed.
QByteArrayList split(const QByteArray& bytes, quint8 seed) {
    QByteArrayList chunks;
    quint32 state = seed;
    qsizetype start = 0;
    while (start < bytes.size()) {
        state = state * 1103515245u + 12345u;
        qsizetype end = std::min(bytes.size(), start + 1 + (state >> 16) % 24);
        const qsizetype lineEnd = bytes.indexOf('\r', start);
        if (lineEnd >= 0 && lineEnd < end) end = lineEnd + 1;
        chunks << bytes.sliced(start, end - start);
        start = end;
    }
    return chunks;
}

class Checker {
public:
    Checker(Rig& rig, bool uploading)
        : m_rig(rig), m_uploading(uploading), m_checkedSends(rig.port.sent.size()) {
        m_ended = QObject::connect(&rig.unit.dialogue, &Dialogue::ended, [this](Phase, Outcome outcome) {
            if (outcome != Outcome::Done && outcome != Outcome::Cancelled) ++m_failures;
        });
    }
    ~Checker() { QObject::disconnect(m_ended); }
    Checker(const Checker&) = delete;
    Checker& operator=(const Checker&) = delete;

    void check(const QByteArray& said) {
        const Unit& unit = m_rig.unit;
        const auto context = [&](const QString& what) {
            return QStringLiteral("%1\nafter the unit said \"%2\"").arg(what, printable(said));
        };
        for (; m_checkedSends < m_rig.port.sent.size(); ++m_checkedSends) {
            const QByteArray& sent = m_rig.port.sent[m_checkedSends];
            const QString broken = ruleBroken(sent, unit, m_uploading);
            FUZZ_CHECK(broken.isEmpty(), context(broken + QStringLiteral(": \"%1\"").arg(printable(sent))));
        }
        const bool running = !unit.dialogue.is(Phase::Idle);
        const int armedMs = m_rig.engine.pacer.armedMs();
        FUZZ_CHECK(running == (armedMs > 0), context(QStringLiteral("phase %1, limit %2 ms")
                                                         .arg(Dialogue::describe(unit.dialogue.phase()))
                                                         .arg(armedMs)));
        FUZZ_CHECK(m_failures <= m_rig.engine.failures.size(),
                   context(QStringLiteral("%1 phases failed, %2 errors reported")
                               .arg(m_failures)
                               .arg(m_rig.engine.failures.size())));
    }

private:
    Rig& m_rig;
    const bool m_uploading;
    qsizetype m_checkedSends;
    qsizetype m_failures = 0;
    QMetaObject::Connection m_ended;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    startApplication();
    const WorkingFolderKept folder;
    const QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    const auto start = static_cast<Start>(data[0] % static_cast<int>(Start::Count));
    Rig rig;
    enter(rig, start);
    FUZZ_CHECK(rig.engine.failures.isEmpty(), rig.engine.failures.join(QLatin1Char('\n')));

    Checker checker(rig, start == Start::UploadPrompt || start == Start::UploadData);
    checker.check("(nothing yet)");
    for (const QByteArray& chunk : split(inputBytes(data, size).sliced(2), data[1])) {
        rig.port.deliver(chunk);
        checker.check(chunk);
    }
    // Silence ends whatever still runs.
    rig.engine.pacer.expire();
    checker.check("(nothing more)");
    FUZZ_CHECK(rig.unit.dialogue.is(Phase::Idle), Dialogue::describe(rig.unit.dialogue.phase()));
    return 0;
}
