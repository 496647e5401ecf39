/*
 * Tests the form's upload list: what each line of the list becomes on the serial line, how the
 * upload moves on as answers come in, which lists are refused before anything is sent, and how
 * list files are loaded. Each test builds a Rig, which makes the fixture's temporary folder the
 * process's current folder and marks the port open, so files written with Rig::file and names in
 * the list resolve there. A test fills the list, clicks Upgrade, feeds the unit's answers with say
 * or deliver, and then compares what the port sent, the monitor log, the pacer's waits and the
 * error dialogs. init and cleanup keep the current folder from one test to the next, because both
 * Rig and loading a list change it.
 */
#include "FormFixture.h"
#include "TestData.h"

#include "core/Bytes.h"
#include "service/UploadList.h"

#include <QDir>
#include <QFile>
#include <QtTest>
#include <limits>
#include <sys/stat.h>

namespace {

// The filter every list-file dialog must be given, checked once per opened dialog.
const QString ListFilter = QStringLiteral("info for download (*.ifo)|*.ifo");

// A window without start-up on an open line, working in its temporary folder, so relative names in the list
// resolve there.
struct Rig {
    // The body runs after f is built, so the fixture's folder already exists when it becomes
    // current.
    Rig() {
        QDir::setCurrent(f.dir.path());
        f.port.open = true;
    }

    // Writes the bytes under a relative name, making any parent folders first, e.g. "lists/up.ifo"
    // creates "lists".
    void file(const QByteArray& name, const QByteArray& bytes) {
        const QString path = QFile::decodeName(name);
        QDir().mkpath(QFileInfo(path).path());
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        QCOMPARE(out.write(bytes), bytes.size());
    }
    // Replaces the whole list, taking the bytes through fromBytes.
    void list(const QByteArray& text) { f.form->List->setPlainText(fromBytes(text)); }
    void upgrade() { f.form->Upgrade->click(); }
    // The last monitor line, or an empty string when nothing was logged, since QList::value
    // returns a default for index -1.
    QString lastLog() const { return f.monitorLines().value(f.monitorLines().size() - 1); }
    // The system's description of why a name cannot be opened.
    static QString openError(const QByteArray& name) {
        QFile probe(QFile::decodeName(name));
        // Empty when the name opens; otherwise the system's own wording, so expected messages need
        // not hard-code it.
        return probe.open(QIODevice::ReadOnly) ? QString() : probe.errorString();
    }

    FormFixture f{QStringLiteral("zuvovu"), false};
    // Declared after f, so these references bind only once f and its form are built.
    SharedState& state = f.form->state;
    Dialogue& dialogue = f.form->dialogue;
};

} // namespace

// The current folder before each test, restored after it.
class UploadTest : public QObject {
    Q_OBJECT

    QString m_folder;

private slots:
    void init() { m_folder = QDir::currentPath(); }
    void cleanup() { QDir::setCurrent(m_folder); }

    void lineKinds_data();
    void lineKinds();
    void progressBarFollowsTheLines();
    void audioFileWaitsForItsReportBeforeOk();
    void payloadsGoOutAsTheBufferDrains_data();
    void payloadsGoOutAsTheBufferDrains();
    void uploadEndsWithoutSending_data();
    void uploadEndsWithoutSending();
    void uploadNeedsAnOpenLine();
    void fileTooLargeForItsSizeIsRefused();
    void startingOverForgetsAnAnswerStillAwaited();
    void loadListAppendsEveryLine();
    void loadListCancelledOrUnreadable();
    void loadListLineEnds_data();
    void loadListLineEnds();
    void loadListRefusesWhatIsNotAFile_data();
    void loadListRefusesWhatIsNotAFile();
};

// Each row is a list line, the one command it must send, and whether that command waits for an
// audio report.
void UploadTest::lineKinds_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<bool>("audio");
    QTest::newRow("run") << QByteArray("RUN:oru.pyo") << QByteArray("AT#ESCRIPT=oru.pyo") << false;
    QTest::newRow("keyword anywhere")
        << QByteArray("new RUN:oru.pyo") << QByteArray("AT#ESCRIPT=oru.pyo") << false;
    QTest::newRow("argument after the first colon")
        << QByteArray("a:b RUN:oru.pyo") << QByteArray("AT#ESCRIPT=b RUN:oru.pyo") << false;
    QTest::newRow("run before asend")
        << QByteArray("ASEND:RUN:oru.pyo") << QByteArray("AT#ESCRIPT=RUN:oru.pyo") << false;
    QTest::newRow("audio file with its size")
        << QByteArray("ASEND:ring.wav") << QByteArray("AT#ASEND=ring.wav,4") << true;
    QTest::newRow("set sends its argument") << QByteArray("SET:AT+CSQ") << QByteArray("AT+CSQ") << false;
    QTest::newRow("set before del") << QByteArray("SET:DEL:x") << QByteArray("DEL:x") << false;
    QTest::newRow("del") << QByteArray("DEL:old.pyo") << QByteArray("AT#DSCRIPT=old.pyo") << false;
    QTest::newRow("script is the whole line")
        << QByteArray("oru.pyo") << QByteArray("AT#WSCRIPT=oru.pyo,900") << false;
    QTest::newRow("keywords are case-sensitive")
        << QByteArray("run:me.pyo") << QByteArray("AT#WSCRIPT=run:me.pyo,3") << false;
    QTest::newRow("drive-letter path is a script")
        << QByteArray("C:/scripts/oru.pyo") << QByteArray("AT#WSCRIPT=C:/scripts/oru.pyo,5") << false;
    QTest::newRow("name bytes go out unchanged")
        << QByteArray("zvon\xc4\x9b\xc5\xa1.pyo") << QByteArray("AT#WSCRIPT=zvon\xc4\x9b\xc5\xa1.pyo,2")
        << false;
    QTest::newRow("latin-1 bytes go out unchanged")
        << QByteArray("SET:AT+X=\xe9\xff") << QByteArray("AT+X=\xe9\xff") << false;
}

// Every row writes all the files, so each script line gets its file's real size, e.g. 900 bytes of
// oru.pyo give ",900".
void UploadTest::lineKinds() {
    QFETCH(QByteArray, line);
    QFETCH(QByteArray, command);
    QFETCH(bool, audio);
    Rig rig;
    rig.file("oru.pyo", everyByteValue(900));
    rig.file("ring.wav", "RIFF");
    rig.file("run:me.pyo", "abc");
    // On this file system "C:" is just a relative folder, made by Rig::file.
    rig.file("C:/scripts/oru.pyo", "12345");
    // The list's letters name the file, as the file system spells them; the bytes go to the unit as they are.
    rig.file(QFile::encodeName(fromBytes("zvon\xc4\x9b\xc5\xa1.pyo")), "ok");
    rig.list(line);
    rig.upgrade();
    QCOMPARE(rig.f.dialogs.errors, QStringList());
    // Only the first line is sent, with CR LF added, until its answer comes.
    QCOMPARE(rig.f.port.sent, QByteArrayList{command + "\r\n"});
    QCOMPARE(rig.lastLog(), fromBytes(command));
    QVERIFY(rig.dialogue.uploadActive);
    QCOMPARE(rig.dialogue.asendPending, audio);
    // Only an audio file waits before its command, for the configured time.
    QCOMPARE(rig.f.pacer.waits, audio ? QList<int>{rig.state.serialWaitMs} : QList<int>());
}

// Three lines, answered one by one.
void UploadTest::progressBarFollowsTheLines() {
    Rig rig;
    rig.list("RUN:a.pyo\nSET:ATE0\nDEL:b.pyo");
    rig.upgrade();
    QProgressBar* bar = rig.f.form->Prubeh;
    // The maximum is the line count plus one: three lines give 4 here, as ten lines give 11 in
    // loadListAppendsEveryLine.
    QCOMPARE(bar->maximum(), 4);
    QVERIFY(!bar->isHidden());
    // The bar shows 1 as soon as the first command is out, before any answer.
    QCOMPARE(bar->value(), 1);
    // The first OK leaves the bar at 1 and the second moves it to 2, while done() counts the
    // answered lines.
    for (int answer = 1; answer <= 2; ++answer) {
        rig.f.say({"OK"});
        QCOMPARE(bar->value(), answer);
        QCOMPARE(rig.dialogue.done(), answer);
    }
    // The last answer ends the upload: no bar stands after it.
    rig.f.say({"OK"});
    QCOMPARE(rig.dialogue.done(), 3);
    QVERIFY(bar->isHidden());
    QCOMPARE(bar->value(), 0);
    QCOMPARE(rig.f.port.commands(), (QByteArrayList{"AT#ESCRIPT=a.pyo", "ATE0", "AT#DSCRIPT=b.pyo"}));
    QVERIFY(!rig.dialogue.uploadActive);
    // One wait of 500 per answered line, though lineKinds sees none before the first answer.
    QCOMPARE(rig.f.pacer.waits, (QList<int>{500, 500, 500}));
}

// ASEND sends its file after the prompt, but the next line goes only after the unit's "#ASENDEV"
// report and the OK to a plain AT.
void UploadTest::audioFileWaitsForItsReportBeforeOk() {
    Rig rig;
    rig.file("ring.wav", "RIFF");
    rig.list("ASEND:ring.wav\nRUN:oru.pyo");
    rig.upgrade();
    // The prompt lets the file's bytes go out as the second piece sent.
    rig.f.port.deliver("\r\n>>>");
    QCOMPARE(rig.f.port.sent.value(1), "RIFF");
    rig.f.say({"OK", "OK"});
    // OKs alone do not move an audio line on: nothing more is sent and nothing counts as done.
    QCOMPARE(rig.f.port.sent.size(), 2);
    QCOMPARE(rig.dialogue.done(), 0);
    // The report sends "AT" and clears the gate; the OK to it then lets the next line go out.
    rig.f.say({"#ASENDEV: 0"});
    QCOMPARE(rig.f.port.sent.value(2), "AT\r\n");
    QVERIFY(!rig.dialogue.asendPending);
    rig.f.say({"OK"});
    QCOMPARE(rig.f.port.commands().value(2), "AT#ESCRIPT=oru.pyo");
    QCOMPARE(rig.dialogue.done(), 1);
}

// Each row is a script's size and the sizes of the pieces it is sent in.
void UploadTest::payloadsGoOutAsTheBufferDrains_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<QList<int>>("pieces");
    QTest::newRow("a full buffer in one send") << 64000 << QList<int>{64000};
    QTest::newRow("one byte more after the wait") << 64001 << QList<int>{64000, 1};
    QTest::newRow("beyond twice the buffer in pieces")
        << 300000 << QList<int>{64000, 64000, 64000, 64000, 44000};
}

void UploadTest::payloadsGoOutAsTheBufferDrains() {
    QFETCH(int, size);
    QFETCH(QList<int>, pieces);
    Rig rig;
    const QByteArray data = everyByteValue(size);
    rig.file("big.pyo", data);
    rig.list("big.pyo");
    rig.upgrade();
    QCOMPARE(rig.f.port.commands(), QByteArrayList{"AT#WSCRIPT=big.pyo," + QByteArray::number(size)});
    // Only the payload is compared from here on.
    rig.f.port.clearSent();
    // From the prompt on, each send fills the output buffer; it is empty again after two looks at it.
    rig.f.port.drainAfterPolls = 2;
    // The log is compared only from the prompt onwards.
    const int logged = rig.f.monitorLines().size();
    rig.f.port.deliver(">>>");

    QCOMPARE(rig.f.dialogs.errors, QStringList());
    QList<int> sizes;
    for (const QByteArray& piece : rig.f.port.sent)
        sizes << static_cast<int>(piece.size());
    QCOMPARE(sizes, pieces);
    QCOMPARE(rig.f.port.sentBytes(), data);
    QStringList expectedLog = {QStringLiteral("+++++++++++++++")};
    // The first piece goes after one wait of 500; each later piece adds two "sending" lines, a
    // "flush buffer" line and two waits of 1000. For 64001 bytes that gives the log
    // "+++++++++++++++", "sending", "sending", "flush buffer" and the waits 500, 1000, 1000.
    QList<int> expectedWaits = {500};
    for (qsizetype piece = 1; piece < pieces.size(); ++piece) {
        expectedLog << QStringLiteral("sending") << QStringLiteral("sending")
                    << QStringLiteral("flush buffer");
        expectedWaits << 1000 << 1000;
    }
    QCOMPARE(rig.f.monitorLines().mid(logged), expectedLog);
    QCOMPARE(rig.f.pacer.waits, expectedWaits);
}

void UploadTest::uploadEndsWithoutSending_data() {
    QTest::addColumn<QByteArray>("list");
    // Words the one error report must hold.
    QTest::addColumn<QStringList>("report");
    const auto cannotOpen = [](const QByteArray& name) {
        return QStringLiteral("Cannot open %1: %2").arg(fromBytes(name), Rig::openError(name));
    };
    // Each row is refused as a whole; the second column holds words the single report must
    // contain.
    QTest::newRow("empty list") << QByteArray() << QStringList{"The upgrade list is empty."};
    QTest::newRow("blank first line")
        << QByteArray("\nRUN:oru.pyo") << QStringList{"starts with a blank line"};
    QTest::newRow("missing script") << QByteArray("absent.pyo\nRUN:oru.pyo")
                                    << QStringList{"line 1: " + cannotOpen("absent.pyo")};
    QTest::newRow("missing audio file")
        << QByteArray("ASEND:absent.wav") << QStringList{"line 1: " + cannotOpen("absent.wav")};
    // Found wherever they stand before the first blank line, before the first line is sent.
    QTest::newRow("missing file later in the list") << QByteArray("RUN:oru.pyo\nabsent.pyo\nDEL:old.pyo")
                                                    << QStringList{"line 2: " + cannotOpen("absent.pyo")};
    QTest::newRow("every problem at once")
        << QByteArray("empty.pyo\nASEND:absent.wav")
        << QStringList{"line 1: empty.pyo is empty", "line 2: " + cannotOpen("absent.wav")};
    // The folder is made by the test, after these rows.
    QTest::newRow("script is a folder") << QByteArray("scripts") << QStringList{"Cannot open scripts: "};
    QTest::newRow("empty script") << QByteArray("empty.pyo\nRUN:oru.pyo")
                                  << QStringList{"empty.pyo is empty"};
    QTest::newRow("empty audio file") << QByteArray("ASEND:empty.wav") << QStringList{"empty.wav is empty"};
    QTest::newRow("audio line without a name") << QByteArray("ASEND:") << QStringList{"it names no file"};
    // The FIFO and the link are made by the test: one would block the open, the other never end.
    QTest::newRow("script is a FIFO") << QByteArray("fifo.pyo\nRUN:oru.pyo")
                                      << QStringList{"Cannot open fifo.pyo: it is not a regular file"};
    QTest::newRow("audio file is a link to a device")
        << QByteArray("ASEND:zero.wav") << QStringList{"Cannot open zero.wav: it is not a regular file"};
}

// Every refused list must leave the port untouched, the dialogue idle, the bar hidden and no
// waits.
void UploadTest::uploadEndsWithoutSending() {
    QFETCH(QByteArray, list);
    QFETCH(QStringList, report);
    Rig rig;
    // These files are made for every row, so each row can name any of them.
    rig.file("empty.pyo", {});
    rig.file("empty.wav", {});
    QDir().mkdir(QStringLiteral("scripts"));
    // mkfifo must succeed, so each row needs a folder without an earlier fifo.pyo.
    QCOMPARE(::mkfifo("fifo.pyo", 0600), 0);
    QVERIFY(QFile::link(QStringLiteral("/dev/zero"), QStringLiteral("zero.wav")));
    rig.list(list);
    rig.upgrade();
    QCOMPARE(rig.f.port.sent, QByteArrayList());
    QVERIFY(!rig.dialogue.uploadActive);
    QVERIFY(!rig.dialogue.asendPending);
    QVERIFY(rig.dialogue.is(Dialogue::Phase::Idle));
    QVERIFY(rig.f.form->Prubeh->isHidden());
    QCOMPARE(rig.f.dialogs.errors.size(), 1);
    QVERIFY2(rig.f.dialogs.errors[0].startsWith(QStringLiteral("Nothing was uploaded")),
             qPrintable(rig.f.dialogs.errors[0]));
    // The first line of the single report is "Nothing was uploaded"; every expected phrase must be
    // in that same report.
    for (const QString& words : report)
        QVERIFY2(rig.f.dialogs.errors[0].contains(words), qPrintable(rig.f.dialogs.errors[0]));
    QCOMPARE(rig.f.pacer.waits, QList<int>());
}

// A closed port refuses the upload with one message and sends nothing.
void UploadTest::uploadNeedsAnOpenLine() {
    Rig rig;
    rig.f.port.open = false;
    rig.list("RUN:oru.pyo");
    rig.upgrade();
    QCOMPARE(rig.f.port.sent, QByteArrayList());
    QCOMPARE(rig.f.dialogs.errors.size(), 1);
    QVERIFY2(rig.f.dialogs.errors[0].contains(QStringLiteral("No unit is connected")),
             qPrintable(rig.f.dialogs.errors[0]));
    QVERIFY(rig.dialogue.is(Dialogue::Phase::Idle));
}

void UploadTest::fileTooLargeForItsSizeIsRefused() {
    Rig rig;
    QFile huge(QStringLiteral("huge.wav"));
    // A sparse file: its size takes no room.
    QVERIFY(huge.open(QIODevice::WriteOnly) && huge.resize(qint64{std::numeric_limits<int>::max()} + 1));
    rig.list("ASEND:huge.wav");
    rig.upgrade();
    QCOMPARE(rig.f.dialogs.errors.size(), 1);
    // The size is one past the largest int: 2147483647 + 1 = 2147483648 bytes.
    QVERIFY(rig.f.dialogs.errors[0].contains("huge.wav is too large to upload: 2147483648 bytes"));
    QCOMPARE(rig.f.port.sent, QByteArrayList());
    QVERIFY(!rig.dialogue.uploadActive);
}

// A new Upgrade must drop whatever the earlier run still awaited.
void UploadTest::startingOverForgetsAnAnswerStillAwaited() {
    Rig rig;
    rig.file("ring.wav", "RIFF");
    // A command's answer never came; the list is replaced and started over.
    rig.list("RUN:a.pyo");
    rig.upgrade();
    // A list starting with a blank line is refused, and the refusal also ends the run still
    // waiting on a.pyo.
    rig.list("\nDEL:old.pyo");
    rig.upgrade();
    QCOMPARE(rig.f.dialogs.errors.size(), 1);
    // The late answer does not carry a run on: the new list was refused and the old run is over.
    rig.f.say({"OK"});
    QCOMPARE(rig.f.port.commands(), QByteArrayList{"AT#ESCRIPT=a.pyo"});
    // An audio file's report never came; its OK gate does not hold the new run.
    rig.list("ASEND:ring.wav");
    // Sends the ASEND command, which leaves the audio gate waiting.
    rig.upgrade();
    rig.list("RUN:oru.pyo\nDEL:old.pyo");
    rig.upgrade();
    rig.f.say({"OK"});
    // The first two commands were a.pyo's RUN and the ASEND; the new run went out at once and
    // moved on with a single OK.
    QCOMPARE(rig.f.port.commands().mid(2), (QByteArrayList{"AT#ESCRIPT=oru.pyo", "AT#DSCRIPT=old.pyo"}));
}

// Three loads append to the list: up.ifo by its full path, up.ifo again by a name relative to its
// own folder, then second.ifo.
void UploadTest::loadListAppendsEveryLine() {
    Rig rig;
    const QString start = QDir::currentPath();
    // CR LF ends a line like LF does, and the blank line is kept.
    rig.file("lists/up.ifo", "RUN:a.pyo\r\n\r\ncaf\xe9.pyo\nDEL:b.pyo");
    rig.file("lists/second.ifo", "\nSET:ATE0\n");
    rig.f.form->List->setPlainText(QStringLiteral("typed"));
    rig.f.form->ClrList->click();
    const QString listPath = QDir(start).filePath(QStringLiteral("lists/up.ifo"));
    // An empty list first, since ClrList has removed the typed text.
    rig.f.dialogs.openAnswers = {listPath, QStringLiteral("up.ifo"), QStringLiteral("second.ifo")};
    rig.f.form->LoadList->click();
    // The first dialog opens in the folder that was current before loading.
    QCOMPARE(rig.f.dialogs.lastFolder, start);
    // The list's folder is now the current one: names given relative to it are found.
    QCOMPARE(QDir::currentPath(), QFileInfo(listPath).absolutePath());
    rig.f.form->LoadList->click();
    rig.f.form->LoadList->click();
    QCOMPARE(rig.f.dialogs.problems(), QString());
    QCOMPARE(rig.f.dialogs.errors, QStringList());
    // Each of the three dialogs got the list filter.
    QCOMPARE(rig.f.dialogs.filters, QStringList(3, ListFilter));
    // second.ifo adds a blank line and "SET:ATE0"; its final line feed adds no empty line after
    // it.
    QCOMPARE(toBytes(rig.f.form->List->toPlainText()),
             "RUN:a.pyo\n\ncaf\xe9.pyo\nDEL:b.pyo\nRUN:a.pyo\n\ncaf\xe9.pyo\nDEL:b.pyo\n\nSET:ATE0");
    rig.upgrade();
    // Ten lines give a maximum of 11.
    QCOMPARE(rig.f.form->Prubeh->maximum(), 11);
}

void UploadTest::loadListCancelledOrUnreadable() {
    Rig rig;
    const QString start = QDir::currentPath();
    rig.list("RUN:a.pyo");
    const QString absent = QDir(start).filePath(QStringLiteral("gone/absent.ifo"));
    // An empty answer is a cancelled dialog: neither the list nor the current folder changes.
    rig.f.dialogs.openAnswers = {QString(), absent};
    rig.f.form->LoadList->click();
    QCOMPARE(QDir::currentPath(), start);
    rig.f.form->LoadList->click();
    // An unreadable file gives one message ending in a full stop and leaves the list as it was.
    QCOMPARE(rig.f.dialogs.errors, QStringList{"Cannot read the file " + absent + ": " +
                                               Rig::openError(QFile::encodeName(absent)) + "."});
    QCOMPARE(rig.f.form->List->toPlainText(), QStringLiteral("RUN:a.pyo"));
}

// Each row is a sequence of list files, loaded one after another, and the lines the list holds
// afterwards.
void UploadTest::loadListLineEnds_data() {
    QTest::addColumn<QByteArrayList>("files");
    QTest::addColumn<QByteArrayList>("entries");
    QTest::newRow("one blank line") << QByteArrayList{"\n"} << QByteArrayList{""};
    QTest::newRow("one blank line ended by CR LF") << QByteArrayList{"\r\n"} << QByteArrayList{""};
    QTest::newRow("a blank line, then another list")
        << QByteArrayList{"\n", "RUN:a.pyo\n"} << QByteArrayList{"", "RUN:a.pyo"};
    // "\n\r\n" holds two line ends, so two blank lines.
    QTest::newRow("two blank lines") << QByteArrayList{"\n\r\n"} << QByteArrayList{"", ""};
    QTest::newRow("lone CR inside a line")
        << QByteArrayList{"SET:AT+X=1\r2\r\nDEL:b.pyo"} << QByteArrayList{"SET:AT+X=1\r2", "DEL:b.pyo"};
    // Only the CR just before the LF is removed.
    QTest::newRow("CR CR LF keeps one CR") << QByteArrayList{"a.pyo\r\r\n"} << QByteArrayList{"a.pyo\r"};
    // An empty file adds no line at all.
    QTest::newRow("empty file") << QByteArrayList{""} << QByteArrayList{};
}

// The list's format: a line ends at a line feed, with or without a CR before it; blank lines count.
void UploadTest::loadListLineEnds() {
    QFETCH(QByteArrayList, files);
    QFETCH(QByteArrayList, entries);
    Rig rig;
    // Each file gets its own name and its own dialog answer, in order.
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QByteArray name = "list" + QByteArray::number(i) + ".ifo";
        rig.file(name, files[i]);
        rig.f.dialogs.openAnswers << QFile::decodeName(name);
        rig.f.form->LoadList->click();
    }
    QCOMPARE(listLineCount(rig.f.form->List), entries.size());
    QByteArrayList held;
    for (int i = 0; i < entries.size(); ++i)
        held << listLine(rig.f.form->List, i);
    QCOMPARE(held, entries);
    QCOMPARE(rig.f.dialogs.errors, QStringList());
    // Clearing leaves no lines at all, not one blank line.
    rig.f.form->ClrList->click();
    QCOMPARE(listLineCount(rig.f.form->List), 0);
}

void UploadTest::loadListRefusesWhatIsNotAFile_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("FIFO") << "fifo.ifo";
    QTest::newRow("link to /dev/zero") << "zero.ifo";
}

// A FIFO or a link to a device is refused before it is read, and the list stays as it was.
void UploadTest::loadListRefusesWhatIsNotAFile() {
    QFETCH(QString, name);
    Rig rig;
    // Both are made in every row; the row offers only one of them to the dialog.
    QCOMPARE(::mkfifo("fifo.ifo", 0600), 0);
    QVERIFY(QFile::link(QStringLiteral("/dev/zero"), QStringLiteral("zero.ifo")));
    rig.list("RUN:a.pyo");
    rig.f.dialogs.openAnswers << QDir::current().filePath(name);
    rig.f.form->LoadList->click();
    QCOMPARE(rig.f.dialogs.errors.size(), 1);
    QVERIFY2(rig.f.dialogs.errors[0].contains(name + QStringLiteral(": it is not a regular file")),
             qPrintable(rig.f.dialogs.errors[0]));
    QCOMPARE(rig.f.form->List->toPlainText(), QStringLiteral("RUN:a.pyo"));
}

QTEST_MAIN(UploadTest)
#include "tst_upload.moc"
