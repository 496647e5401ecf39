#include "TestData.h"

#include "batch/LineReport.h"
#include "core/WholeFile.h"
#include "sim/PtyFront.h"
#include "sim/SimulatedUnit.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

// The production line as a bench runs it: the real executable serving simulated units on pseudo-terminals
// at the same time, ended by Ctrl+C. Judged by the report's records, the exit status, what each unit
// received last and what it holds afterwards.
class ProductionLineTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void threeUnitsOneRefusingOneUnplugged();
    void ctrlCStopsTheUnitsInFlightCleanly();
    void aUnitIsKnownByItsImeiAndItsSim_data();
    void aUnitIsKnownByItsImeiAndItsSim();
    void whatAUnitSaysOfItselfIsCheckedBeforeItIsTrusted();
    void csvValuesAreShownAsText_data();
    void csvValuesAreShownAsText();
    void theConfigurationIsReadOnceAsTheLineStarts();
    void aFileNoUnitCouldTakeTouchesNoUnit_data();
    void aFileNoUnitCouldTakeTouchesNoUnit();
    void aReportIsContinuedOnlyWhenItIsTheLinesOwn_data();
    void aReportIsContinuedOnlyWhenItIsTheLinesOwn();
    void aFifoGetsEachRecordOnce();
    void aDeviceIsWatchedOnceAndHeldUnderEveryName();
    void aSignalAsARunStartsLeavesNoRecord_data();
    void aSignalAsARunStartsLeavesNoRecord();

private:
    // A unit on a pseudo-terminal of its own, its adapter not yet plugged; its index.
    int addUnit(const SimOptions& options);
    // The i-th unit's adapter as a udev name stands for one, a link of the test's own to its terminal:
    // removing the link is the unplug, so a terminal number freed meanwhile and taken by another program
    // never passes for the adapter.
    QString adapter(int i) const { return m_dir->filePath(QStringLiteral("ttyUNIT%1").arg(i)); }
    void plug(int i);
    // Plugs every unit's adapter and starts the line on the ports given (by default those adapters) with
    // the report given, in a process group of its own as a shell starts it. The units' time limit is the
    // default one: a run that the loaded machine holds up finds its unit all the same.
    void startLine(const QString& report, QStringList ports = {});
    // The report's records once it holds count of them.
    QList<QJsonObject> records(const QString& report, int count);
    // The line's exit status once it has ended.
    int lineStatus();
    // Ctrl+C, then the line's exit status.
    int interruptLine();
    // The line's processes: the units' runs under way.
    QStringList runsOfLine() const;

    std::unique_ptr<QTemporaryDir> m_dir;
    std::vector<std::unique_ptr<SimulatedUnit>> m_units;
    std::vector<std::unique_ptr<PtyFront>> m_fronts;
    // What each unit received, command by command.
    std::vector<QStringList> m_received;
    std::unique_ptr<QProcess> m_line;
    QByteArray m_said;
};

namespace {

// A unit waiting stopped (DTR does not cross a pseudo-terminal) with 20 used locations of 40.
SimOptions unitOptions(int index, bool realPace) {
    SimOptions options = SimOptions::realistic();
    if (!realPace) options = options.instant();
    options.busyPhonebookCommands = 0;
    options.startStopped = true;
    options.capacity = 40;
    for (int i = 1; i <= 20; ++i)
        options.phonebook[i] = {QByteArray::number(600000000 + i), "Old" + QByteArray::number(i)};
    options.imei = "35693800000000" + QByteArray::number(index);
    options.ownNumber = "+42077700000" + QByteArray::number(index);
    options.iccid = "894207000000000000" + QByteArray::number(index);
    return options;
}

// A port where no unit answers: a unit whose script runs and prints nothing reads no command.
SimOptions noUnit() {
    return {};
}

QString sha256(const QByteArray& bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// Whether the process holds a lock on the device, as the system lists its locks.
bool holdsLock(qint64 pid, const QString& device) {
    struct stat info {};
    if (::stat(QFile::encodeName(device).constData(), &info) != 0) return false;
    // "pid major:minor:inode", the device numbers in hex.
    const QByteArray file = QStringLiteral("%1 %2:%3:%4 ")
                                .arg(pid)
                                .arg(major(info.st_dev), 2, 16, QLatin1Char('0'))
                                .arg(minor(info.st_dev), 2, 16, QLatin1Char('0'))
                                .arg(quint64(info.st_ino))
                                .toLatin1();
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly)) return false;
    const QByteArrayList lines = locks.readAll().split('\n');
    return std::any_of(lines.begin(), lines.end(), [&file](const QByteArray& line) {
        return line.contains("FLOCK") && line.contains(file);
    });
}

bool holdsNew(const SimulatedUnit& unit) {
    const QMap<int, SimEntry>& book = unit.phonebook();
    for (const SimEntry& held : book)
        if (held.name.startsWith("Old")) return false;
    return std::find(book.begin(), book.end(), SimEntry{"10", "New10"}) != book.end();
}

} // namespace

void ProductionLineTest::initTestCase() {
    if (qEnvironmentVariableIsEmpty("ZUVOVU_BUILD_DIR"))
        QSKIP("ZUVOVU_BUILD_DIR names the folder of zuvovu; CTest sets it");
}

void ProductionLineTest::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QByteArray rows;
    for (int i = 1; i <= 10; ++i)
        rows += "New" + QByteArray::number(i) + "=" + QByteArray::number(i) + "\r\n";
    writeFile(m_dir->filePath(QStringLiteral("new.oru")), "ADMIN1=+420999\r\n" + rows);
    m_line.reset();
    m_fronts.clear();
    m_units.clear();
    m_received.clear();
    m_said.clear();
}

int ProductionLineTest::addUnit(const SimOptions& options) {
    const int i = int(m_units.size());
    m_units.push_back(std::make_unique<SimulatedUnit>(options));
    m_fronts.push_back(std::make_unique<PtyFront>(*m_units.back()));
    m_received.emplace_back();
    connect(m_units.back().get(), &SimulatedUnit::executed, this,
            [this, i](const QByteArray& line) { m_received[i] << QString::fromLatin1(line); });
    return i;
}

void ProductionLineTest::plug(int i) {
    QVERIFY(QFile::link(QString::fromLocal8Bit(m_fronts[i]->devicePath()), adapter(i)));
}

void ProductionLineTest::startLine(const QString& report, QStringList ports) {
    const bool everyAdapter = ports.isEmpty();
    for (int i = 0; i < int(m_fronts.size()); ++i) {
        if (!QFileInfo::exists(adapter(i))) plug(i);
        if (everyAdapter) ports << adapter(i);
    }
    m_line = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), m_dir->path());
    m_line->setProcessEnvironment(environment);
    m_line->setChildProcessModifier([] { ::setpgid(0, 0); });
    connect(m_line.get(), &QProcess::readyReadStandardError, this,
            [this] { m_said += m_line->readAllStandardError(); });
    m_line->start(qEnvironmentVariable("ZUVOVU_BUILD_DIR") + QStringLiteral("/zuvovu"),
                  {"--line", m_dir->filePath(QStringLiteral("new.oru")), "--ports",
                   ports.join(QLatin1Char(',')), "--report", m_dir->filePath(report)});
    QVERIFY(m_line->waitForStarted());
}

QList<QJsonObject> ProductionLineTest::records(const QString& report, int count) {
    const QString path = m_dir->filePath(report);
    const auto lines = [&path] {
        QByteArrayList lines;
        try {
            lines = readWholeFile(path).split('\n');
        } catch (const std::exception&) {
        }
        lines.removeAll(QByteArray());
        return lines;
    };
    const bool csv = report.endsWith(QLatin1String(".csv"));
    // Those missing fail the caller's comparisons, with what the line said.
    if (!QTest::qWaitFor([&] { return lines().size() >= count + (csv ? 1 : 0); }, 90000))
        qWarning("%s", m_said.constData());
    QList<QJsonObject> found;
    QByteArrayList all = lines();
    if (!csv) {
        for (const QByteArray& line : all)
            found << QJsonDocument::fromJson(line).object();
        return found;
    }
    if (all.isEmpty()) return found;
    const QByteArrayList header = all.takeFirst().split(',');
    for (const QByteArray& line : all) {
        // The test's values hold no comma, but a reason may: it is the last field.
        const QByteArrayList fields = line.split(',');
        QJsonObject record;
        for (qsizetype i = 0; i < header.size(); ++i)
            record.insert(QString::fromLatin1(header[i]), i + 1 < header.size()
                                                              ? QString::fromUtf8(fields.value(i))
                                                              : QString::fromUtf8(fields.mid(i).join(',')));
        found << record;
    }
    return found;
}

int ProductionLineTest::lineStatus() {
    if (!QTest::qWaitFor([this] { return m_line->state() == QProcess::NotRunning; }, 90000)) return -1;
    m_said += m_line->readAllStandardError();
    // What the line's runs sent last is read by the units once it is through the terminals: what must come
    // is waited for, and what must not has this long to show.
    QTest::qWait(300);
    return m_line->exitStatus() == QProcess::NormalExit ? m_line->exitCode() : -1;
}

int ProductionLineTest::interruptLine() {
    ::kill(static_cast<pid_t>(m_line->processId()), SIGINT);
    return lineStatus();
}

QStringList ProductionLineTest::runsOfLine() const {
    QFile children(QStringLiteral("/proc/%1/task/%1/children").arg(m_line->processId()));
    if (!children.open(QIODevice::ReadOnly)) return {};
    return QString::fromLatin1(children.readAll()).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

void ProductionLineTest::threeUnitsOneRefusingOneUnplugged() {
    for (int i = 0; i < 3; ++i)
        addUnit(unitOptions(i + 1, false));
    // The third unit's adapter is pulled at its fifth write, once that answer is out.
    connect(m_units[2].get(), &SimulatedUnit::executed, this, [this](const QByteArray& line) {
        if (line.startsWith("AT+CPBW=") && m_received[2].filter(QStringLiteral("AT+CPBW=")).size() == 5)
            QTimer::singleShot(100, this, [this] {
                QFile::remove(adapter(2));
                m_fronts[2].reset();
            });
    });
    // The second unit refuses its third write.
    m_units[1]->failNext("AT+CPBW=3,", "+CME ERROR: 21");
    startLine(QStringLiteral("report.csv"));

    const QList<QJsonObject> found = records(QStringLiteral("report.csv"), 3);
    QMap<QString, QJsonObject> byImei;
    for (const QJsonObject& record : found)
        byImei.insert(record.value(QStringLiteral("imei")).toString(), record);
    QCOMPARE(byImei.size(), 3);
    const QJsonObject done = byImei.value(QStringLiteral("356938000000001"));
    QCOMPARE(done.value(QStringLiteral("result")).toString(), QStringLiteral("done"));
    QCOMPARE(done.value(QStringLiteral("iccid")).toString(), QStringLiteral("8942070000000000001"));
    // A spreadsheet shows the SIM number as it is, its "+" included.
    QCOMPARE(done.value(QStringLiteral("sim_number")).toString(), QStringLiteral("'+420777000001"));
    QCOMPARE(done.value(QStringLiteral("differences")).toString(), QStringLiteral("0"));
    QVERIFY(done.value(QStringLiteral("written")).toString().toInt() >= 11);
    QCOMPARE(done.value(QStringLiteral("configuration_sha256")).toString(),
             sha256(readWholeFile(m_dir->filePath(QStringLiteral("new.oru")))));
    QVERIFY(QFile::exists(done.value(QStringLiteral("backup")).toString()));
    const QJsonObject refused = byImei.value(QStringLiteral("356938000000002"));
    QCOMPARE(refused.value(QStringLiteral("result")).toString(), QStringLiteral("failed"));
    QVERIFY2(refused.value(QStringLiteral("reason"))
                 .toString()
                 .contains(QLatin1String("Location 3 was not written")),
             qPrintable(refused.value(QStringLiteral("reason")).toString()));
    const QJsonObject unplugged = byImei.value(QStringLiteral("356938000000003"));
    QCOMPARE(unplugged.value(QStringLiteral("result")).toString(), QStringLiteral("failed"));
    QVERIFY2(unplugged.value(QStringLiteral("reason")).toString().contains(QLatin1String("lost")),
             qPrintable(unplugged.value(QStringLiteral("reason")).toString()));
    // Each unit's backup is its own.
    QVERIFY(done.value(QStringLiteral("backup")) != refused.value(QStringLiteral("backup")));

    QCOMPARE(interruptLine(), 1);
    QVERIFY2(m_said.contains("1 done, 2 failed, 0 unfinished"), m_said.constData());
    QVERIFY(holdsNew(*m_units[0]));
    QVERIFY(!holdsNew(*m_units[1]));
    QVERIFY(!holdsNew(*m_units[2]));
    // Served units run again; the unplugged one was not reached.
    for (int i = 0; i < 2; ++i) {
        QTRY_COMPARE_WITH_TIMEOUT(m_received[i].value(m_received[i].size() - 1), QStringLiteral("AT#REBOOT"),
                                  30000);
        QCOMPARE(m_units[i]->mode(), SimulatedUnit::Mode::Run);
    }
    // No unit is programmed twice: the served units stay attached and running.
    QCOMPARE(m_received[0].filter(QStringLiteral("AT+CGSN")).size(), 1);
}

void ProductionLineTest::ctrlCStopsTheUnitsInFlightCleanly() {
    for (int i = 0; i < 2; ++i)
        addUnit(unitOptions(i + 1, true));
    int writes = 0;
    connect(m_units[0].get(), &SimulatedUnit::executed, this, [this, &writes](const QByteArray& line) {
        if (line.startsWith("AT+CPBW=") && ++writes == 5)
            ::kill(static_cast<pid_t>(m_line->processId()), SIGINT);
    });
    startLine(QStringLiteral("report.jsonl"));
    QCOMPARE(lineStatus(), 4);
    QVERIFY2(m_said.contains("0 done, 0 failed, 2 unfinished"), m_said.constData());
    const QList<QJsonObject> found = records(QStringLiteral("report.jsonl"), 2);
    QCOMPARE(found.size(), 2);
    for (const QJsonObject& record : found) {
        QCOMPARE(record.value(QStringLiteral("result")).toString(), QStringLiteral("interrupted"));
        if (record.value(QStringLiteral("imei")).toString() != QLatin1String("356938000000001")) continue;
        // The first unit was being written: its backup was kept first, and its record counts the
        // locations its reason says hold the new content.
        QVERIFY(!record.value(QStringLiteral("backup")).toString().isEmpty());
        const QString reason = record.value(QStringLiteral("reason")).toString();
        const int written = record.value(QStringLiteral("written")).toInt();
        QVERIFY2(written >= 4 &&
                     reason.contains(QStringLiteral("new content: locations 1 to %1.").arg(written)),
                 qPrintable(QStringLiteral("%1 written: %2").arg(written).arg(reason)));
    }
    // What the line's runs sent last is read by the units once it is through the terminals.
    for (int i = 0; i < 2; ++i) {
        QTRY_COMPARE_WITH_TIMEOUT(m_received[i].value(m_received[i].size() - 1), QStringLiteral("AT#REBOOT"),
                                  30000);
        QCOMPARE(m_units[i]->mode(), SimulatedUnit::Mode::Run);
    }
}

void ProductionLineTest::aUnitIsKnownByItsImeiAndItsSim_data() {
    // Whether the module tells its SIM's ICCID; without it the SIM is known by its own number.
    QTest::addColumn<bool>("iccid");
    QTest::addColumn<bool>("sameSim");
    QTest::newRow("another SIM") << true << false;
    QTest::newRow("another SIM, a module without AT+CCID") << false << false;
    QTest::newRow("the same SIM") << true << true;
    QTest::newRow("the same SIM, a module without AT+CCID") << false << true;
}

void ProductionLineTest::aUnitIsKnownByItsImeiAndItsSim() {
    QFETCH(bool, iccid);
    QFETCH(bool, sameSim);
    SimOptions first = unitOptions(1, false);
    if (!iccid) first.iccid.clear();
    addUnit(first);
    startLine(QStringLiteral("report.jsonl"), {adapter(0), adapter(1)});
    QCOMPARE(records(QStringLiteral("report.jsonl"), 1).value(0).value(QStringLiteral("result")).toString(),
             QStringLiteral("done"));
    // The module done comes again on the other port, with its SIM or with another one and an old phonebook.
    SimOptions second = sameSim ? first : unitOptions(2, false);
    second.imei = first.imei;
    if (!iccid) second.iccid.clear();
    plug(addUnit(second));
    if (sameSim) {
        // Its run has ended once it is back in run mode; nothing was written.
        QTRY_COMPARE_WITH_TIMEOUT(m_received[1].value(m_received[1].size() - 1), QStringLiteral("AT#REBOOT"),
                                  60000);
        QCOMPARE(m_received[1].filter(QStringLiteral("AT+CPBW=")), QStringList());
    } else {
        const QJsonObject served = records(QStringLiteral("report.jsonl"), 2).value(1);
        QCOMPARE(served.value(QStringLiteral("port")).toString(), adapter(1));
        QCOMPARE(served.value(QStringLiteral("imei")).toString(), QString::fromLatin1(first.imei));
        QCOMPARE(served.value(QStringLiteral("result")).toString(), QStringLiteral("done"));
        QVERIFY(holdsNew(*m_units[1]));
    }
    QCOMPARE(interruptLine(), 0);
    QVERIFY2(m_said.contains(sameSim ? "1 done, 0 failed" : "2 done, 0 failed"), m_said.constData());
    QCOMPARE(records(QStringLiteral("report.jsonl"), 1).size(), sameSim ? 1 : 2);
}

void ProductionLineTest::whatAUnitSaysOfItselfIsCheckedBeforeItIsTrusted() {
    for (int i = 0; i < 3; ++i)
        addUnit(unitOptions(i + 1, false));
    // SIM numbers a spreadsheet would run, a module without AT+CCID, and one that answers an error to
    // AT+CGSN.
    m_units[0]->answerNext("AT+CNUM", {"+CNUM: \"\",\"=cmd|' /C calc'!A0\",129", "OK"});
    m_units[1]->answerNext("AT+CNUM", {"+CNUM: \"\",\"@SUM(1+1)*cmd|' /C calc'!A0\",129", "OK"});
    m_units[1]->failNext("AT+CCID");
    m_units[2]->failNext("AT+CGSN");
    startLine(QStringLiteral("report.jsonl"));
    QMap<QString, QJsonObject> byPort;
    for (const QJsonObject& record : records(QStringLiteral("report.jsonl"), 3))
        byPort.insert(record.value(QStringLiteral("port")).toString(), record);
    QCOMPARE(byPort.size(), 3);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(byPort[adapter(i)].value(QStringLiteral("result")).toString(), QStringLiteral("done"));
        QVERIFY(holdsNew(*m_units[i]));
    }
    // A number that is none is left out; the rest of the unit's identity stays.
    QCOMPARE(byPort[adapter(0)].value(QStringLiteral("sim_number")).toString(), QString());
    QCOMPARE(byPort[adapter(0)].value(QStringLiteral("iccid")).toString(),
             QStringLiteral("8942070000000000001"));
    QCOMPARE(byPort[adapter(1)].value(QStringLiteral("sim_number")).toString(), QString());
    QCOMPARE(byPort[adapter(1)].value(QStringLiteral("iccid")).toString(), QString());
    QCOMPARE(byPort[adapter(1)].value(QStringLiteral("imei")).toString(), QStringLiteral("356938000000002"));
    // The unit whose module gave no IMEI is named by its port and time; JSON lines keep its number exactly.
    const QJsonObject unnamed = byPort[adapter(2)];
    QCOMPARE(unnamed.value(QStringLiteral("imei")).toString(), QString());
    QCOMPARE(unnamed.value(QStringLiteral("sim_number")).toString(), QStringLiteral("+420777000003"));
    QVERIFY(QDateTime::fromString(unnamed.value(QStringLiteral("time")).toString(), Qt::ISODate).isValid());
    QVERIFY2(unnamed.value(QStringLiteral("reason")).toString().contains(QLatin1String("no IMEI")),
             qPrintable(unnamed.value(QStringLiteral("reason")).toString()));
    QCOMPARE(interruptLine(), 0);
}

void ProductionLineTest::csvValuesAreShownAsText_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("field");
    QTest::newRow("=") << "=cmd|' /C calc'!A0" << QByteArray("'=cmd|' /C calc'!A0");
    QTest::newRow("+") << "+420777000001" << QByteArray("'+420777000001");
    QTest::newRow("-") << "-2+3" << QByteArray("'-2+3");
    QTest::newRow("@") << "@SUM(1+1)" << QByteArray("'@SUM(1+1)");
    QTest::newRow("tab") << "\t=1" << QByteArray("'\t=1");
    QTest::newRow("CR") << "\r=1" << QByteArray("\"'\r=1\"");
    QTest::newRow("quoted too") << "=1,\"2\"" << QByteArray("\"'=1,\"\"2\"\"\"");
    QTest::newRow("within") << "a=1+2" << QByteArray("a=1+2");
}

void ProductionLineTest::csvValuesAreShownAsText() {
    QFETCH(QString, value);
    QFETCH(QByteArray, field);
    UnitRecord record;
    record.reason = value;
    // The reason is the last field.
    const QByteArray line = LineReport::csvLine(record);
    QVERIFY2(line.endsWith(',' + field + '\n'), line.constData());
    // JSON lines keep the value exactly.
    QCOMPARE(QJsonDocument::fromJson(LineReport::jsonLine(record)).object().value(QStringLiteral("reason")),
             value);
}

void ProductionLineTest::theConfigurationIsReadOnceAsTheLineStarts() {
    const QString file = m_dir->filePath(QStringLiteral("new.oru"));
    const QByteArray read = readWholeFile(file);
    startLine(QStringLiteral("report.jsonl"), {adapter(0)});
    QVERIFY(QTest::qWaitFor([this] { return m_said.contains("programming every unit from"); }, 60000));
    // The file is rewritten in place, and a unit comes meanwhile.
    QFile rewritten(file);
    QVERIFY(rewritten.open(QIODevice::WriteOnly | QIODevice::Truncate));
    rewritten.write("ADMIN1=+420111\r\nOther1=1\r\n");
    plug(addUnit(unitOptions(1, false)));
    const QJsonObject record = records(QStringLiteral("report.jsonl"), 1).value(0);
    QCOMPARE(record.value(QStringLiteral("result")).toString(), QStringLiteral("done"));
    QCOMPARE(record.value(QStringLiteral("configuration_sha256")).toString(), sha256(read));
    QVERIFY(holdsNew(*m_units[0]));
    QCOMPARE(interruptLine(), 0);
}

void ProductionLineTest::aFileNoUnitCouldTakeTouchesNoUnit_data() {
    QTest::addColumn<QByteArray>("content");
    // What the line says of it, naming the file (FILE) as it was given.
    QTest::addColumn<QString>("said");
    QTest::newRow("a number with a comma") << QByteArray("ADMIN1=+420999\r\nBob=1,2\r\n") << "comma";
    QTest::newRow("empty") << QByteArray() << "FILE is not a configuration file: it is empty";
}

void ProductionLineTest::aFileNoUnitCouldTakeTouchesNoUnit() {
    QFETCH(QByteArray, content);
    QFETCH(QString, said);
    const QString file = m_dir->filePath(QStringLiteral("new.oru"));
    addUnit(unitOptions(1, false));
    writeFile(file, content);
    startLine(QStringLiteral("report.csv"));
    QCOMPARE(lineStatus(), 2);
    QVERIFY2(m_said.contains(said.replace(QLatin1String("FILE"), file).toUtf8()), m_said.constData());
    QCOMPARE(m_received[0], QStringList());
    QVERIFY(!QFile::exists(m_dir->filePath(QStringLiteral("report.csv"))));
}

void ProductionLineTest::aReportIsContinuedOnlyWhenItIsTheLinesOwn_data() {
    QTest::addColumn<QString>("report");
    QTest::addColumn<QByteArray>("content");
    // What the refusal names; none where the report is continued.
    QTest::addColumn<QString>("refusal");
    const QByteArray header =
        "time,port,imei,iccid,sim_number,result,written,differences,configuration_sha256,backup,reason\n";
    UnitRecord earlier;
    earlier.time = QDateTime(QDate(2026, 12, 11), QTime(6, 38));
    earlier.port = QStringLiteral("/dev/ttyUSB0");
    earlier.result = QStringLiteral("failed");
    earlier.reason = QStringLiteral("The unit answered \"+CME ERROR: 21\", then nothing.");
    const QByteArray csv = header + LineReport::csvLine(earlier);
    const QByteArray json = LineReport::jsonLine(earlier);
    QTest::newRow("its own CSV") << "report.csv" << csv << QString();
    QTest::newRow("its own JSON lines") << "report.jsonl" << json << QString();
    QTest::newRow("JSON lines as .csv") << "report.csv" << json << "header";
    QTest::newRow("CSV as .jsonl") << "report.jsonl" << csv << "line 1 is not a record";
    QTest::newRow("a foreign header") << "report.csv" << QByteArray("name,phone\nBob,123\n") << "header";
    QTest::newRow("cut inside a quoted field")
        << "report.csv" << csv.left(csv.indexOf("ERROR")) << "inside a quoted field";
    QTest::newRow("a record cut short") << "report.csv" << header + "2026-12-11T06:38:00,/dev/ttyUSB0\n"
                                        << "record 1 has 2 fields";
    QTest::newRow("foreign JSON lines") << "report.jsonl" << json + "{\"name\":\"Bob\"}\n"
                                        << "line 2 is not a record";
}

void ProductionLineTest::aReportIsContinuedOnlyWhenItIsTheLinesOwn() {
    QFETCH(QString, report);
    QFETCH(QByteArray, content);
    QFETCH(QString, refusal);
    const QString path = m_dir->filePath(report);
    writeFile(path, content);
    addUnit(unitOptions(1, false));
    startLine(report);
    if (refusal.isEmpty()) {
        const QList<QJsonObject> found = records(report, 2);
        QCOMPARE(found.size(), 2);
        QCOMPARE(found[0].value(QStringLiteral("result")).toString(), QStringLiteral("failed"));
        QCOMPARE(found[1].value(QStringLiteral("result")).toString(), QStringLiteral("done"));
        QCOMPARE(interruptLine(), 0);
        QVERIFY(readWholeFile(path).startsWith(content));
        return;
    }
    // Refused before any unit is touched, and left as it was.
    QCOMPARE(lineStatus(), 2);
    QVERIFY2(m_said.contains(refusal.toUtf8()), m_said.constData());
    QCOMPARE(m_received[0], QStringList());
    QCOMPARE(readWholeFile(path), content);
}

void ProductionLineTest::aFifoGetsEachRecordOnce() {
    const QString path = m_dir->filePath(QStringLiteral("report.csv"));
    QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    QFile fifo(path);
    const int reader = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    QVERIFY(reader >= 0 && fifo.open(reader, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle));
    for (int i = 0; i < 2; ++i)
        addUnit(unitOptions(i + 1, false));
    startLine(QStringLiteral("report.csv"));
    QByteArray read;
    QVERIFY2(QTest::qWaitFor(
                 [&] {
                     read += fifo.readAll();
                     return read.count('\n') >= 3;
                 },
                 90000),
             read.constData());
    QCOMPARE(interruptLine(), 0);
    read += fifo.readAll();
    const QByteArrayList lines = read.trimmed().split('\n');
    QCOMPARE(lines.size(), 3);
    QVERIFY(lines[0].startsWith("time,"));
    QVERIFY(lines[1].contains(",done,") && lines[2].contains(",done,") && lines[1] != lines[2]);
}

void ProductionLineTest::aDeviceIsWatchedOnceAndHeldUnderEveryName() {
    addUnit(unitOptions(1, false));
    plug(0);
    // The adapter's other name, as /dev/serial/by-id/ gives every adapter one.
    const QString otherName = m_dir->filePath(QStringLiteral("by-id-unit"));
    QVERIFY(QFile::link(QString::fromLocal8Bit(m_fronts[0]->devicePath()), otherName));
    startLine(QStringLiteral("report.csv"), {adapter(0), otherName});
    QCOMPARE(records(QStringLiteral("report.csv"), 1).value(0).value(QStringLiteral("result")).toString(),
             QStringLiteral("done"));
    QVERIFY2(m_said.contains("watched once"), m_said.constData());
    // The unit served stays attached: the line holds its device while it watches it, and a run through
    // the other name is refused.
    QVERIFY(QTest::qWaitFor([this] { return holdsLock(m_line->processId(), adapter(0)); }, 30000));
    QProcess read;
    read.start(qEnvironmentVariable("ZUVOVU_BUILD_DIR") + QStringLiteral("/zuvovu"),
               {"--port", otherName, "--read", m_dir->filePath(QStringLiteral("read.oru"))});
    QTRY_VERIFY_WITH_TIMEOUT(read.state() == QProcess::NotRunning, 60000);
    const QByteArray refused = read.readAllStandardError();
    QVERIFY2(read.exitCode() == 3 && refused.contains("another program is using it"), refused.constData());
    QCOMPARE(interruptLine(), 0);
    QVERIFY2(m_said.contains("1 done, 0 failed, 0 unfinished"), m_said.constData());
    QCOMPARE(records(QStringLiteral("report.csv"), 1).size(), 1);
}

void ProductionLineTest::aSignalAsARunStartsLeavesNoRecord_data() {
    QTest::addColumn<bool>("ctrlC");
    QTest::newRow("SIGTERM to the line") << false;
    QTest::newRow("Ctrl+C on its terminal") << true;
}

void ProductionLineTest::aSignalAsARunStartsLeavesNoRecord() {
    QFETCH(bool, ctrlC);
    addUnit(unitOptions(1, false));
    addUnit(noUnit());
    addUnit(noUnit());
    startLine(QStringLiteral("report.csv"));
    QCOMPARE(records(QStringLiteral("report.csv"), 1).value(0).value(QStringLiteral("result")).toString(),
             QStringLiteral("done"));
    // The signal comes as soon as the line has started another run for a port where no unit answers.
    const QStringList before = runsOfLine();
    QVERIFY(QTest::qWaitFor(
        [&] {
            const QStringList runs = runsOfLine();
            return std::any_of(runs.begin(), runs.end(),
                               [&](const QString& run) { return !before.contains(run); });
        },
        60000));
    const auto line = static_cast<pid_t>(m_line->processId());
    // Ctrl+C goes to the terminal's foreground process group.
    ::kill(ctrlC ? -line : line, ctrlC ? SIGINT : SIGTERM);
    QCOMPARE(lineStatus(), 0);
    QVERIFY2(m_said.contains("1 done, 0 failed, 0 unfinished"), m_said.constData());
    QCOMPARE(records(QStringLiteral("report.csv"), 1).size(), 1);
}

QTEST_MAIN(ProductionLineTest)
#include "tst_productionline.moc"
