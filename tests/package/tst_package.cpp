/*
 * Builds the package with scripts/package into a temporary folder, unpacks it with dpkg-deb -x,
 * and tests the unpacked tree and the programs in it. initTestCase must run first: it sets
 * m_package and m_root, which every other test reads, and it skips them all when dpkg-deb is
 * absent. Each external tool is started through run(), whose Ran carries the exit status and both
 * output streams, so a failing check can print what the tool said. field() reads control fields
 * from the package file itself, and installed() maps a path below /usr into the unpacked tree.
 */
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The outcome of one finished process, filled by run().
struct Ran {
    int status = -1; // -1: did not start, or ended by a signal
    QByteArray output;
    QByteArray errors;
};

// Starts the program, waits with no time limit for it to end, then reads everything it wrote to
// both streams. The status is set only on a normal exit, so a crash or a failed start both leave
// -1. On a failed start the errors are replaced by the program name and Qt's reason, so the
// failure message names what could not be run.
Ran run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(-1);
    Ran ran{-1, process.readAllStandardOutput(), process.readAllStandardError()};
    if (process.error() == QProcess::FailedToStart)
        ran.errors = program.toLocal8Bit() + ": " + process.errorString().toLocal8Bit();
    else if (process.exitStatus() == QProcess::NormalExit)
        ran.status = process.exitCode();
    return ran;
}

} // namespace

// The Debian package that scripts/package makes of the release build: what it holds and depends on, Debian's
// checks of it, and the installed programs at work. It is unpacked into a folder of the test's own, so that
// the machine is left as it was.
class TestPackage : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Full path of the one .deb that initTestCase found.
    QString m_package;
    // Folder the package is unpacked into; it stands for the root of the file system.
    QString m_root;

    // One control field of the package, as dpkg-deb prints it with its surrounding white space
    // trimmed; a field the package lacks gives an empty string.
    QString field(const QString& name) {
        return QString::fromUtf8(
            run(QStringLiteral("dpkg-deb"), {QStringLiteral("--field"), m_package, name}).output.trimmed());
    }
    // Maps a path below /usr into the unpacked tree, e.g. "bin/x" becomes m_root + "/usr/bin/x".
    QString installed(const QString& path) const { return m_root + QStringLiteral("/usr/") + path; }

private slots:
    // Makes and unpacks the package once for all tests in this class.
    void initTestCase() {
        if (QStandardPaths::findExecutable(QStringLiteral("dpkg-deb")).isEmpty())
            QSKIP("dpkg-deb is not installed: no Debian packages here");
        // The package script gets the temporary folder as the place to write the package.
        const Ran made = run(QStringLiteral(ZUVOVU_SOURCE_DIR "/scripts/package"), {m_dir.path()});
        QVERIFY2(made.status == 0, (made.output + made.errors).constData());
        const QStringList packages = QDir(m_dir.path()).entryList({QStringLiteral("zuvovu_*.deb")});
        // Exactly one matching package is required, so m_package cannot pick one at random.
        QCOMPARE(packages.size(), 1);
        m_package = m_dir.filePath(packages.first());
        m_root = m_dir.filePath(QStringLiteral("root"));
        const Ran unpacked = run(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), m_package, m_root});
        QVERIFY2(unpacked.status == 0, unpacked.errors.constData());
        // What the programs keep stays in the test's folder.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.filePath(QStringLiteral("config"))));
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir.filePath(QStringLiteral("data"))));
    }

    // Everything lies below /usr, where packages put what they install.
    void files() {
        for (const char* path : {"bin/zuvovu", "bin/zuvovu-sim", "share/applications/zuvovu.desktop",
                                 "share/icons/hicolor/scalable/apps/zuvovu.svg",
                                 "share/metainfo/org.example.zuvovu.metainfo.xml",
                                 "share/man/man1/zuvovu.1.gz", "share/man/man1/zuvovu-sim.1.gz",
                                 "share/doc/zuvovu/changelog.gz", "share/doc/zuvovu/copyright"})
            QVERIFY2(QFileInfo(installed(QString::fromLatin1(path))).isFile(), path);
        // The root holds "usr" and nothing else, so nothing is installed outside /usr.
        QCOMPARE(QDir(m_root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"usr"});
    }

    // Every library the programs load comes from a package the package depends on.
    void dependencies() {
        // Package names only: "libfoo (>= 1.0)" is cut at its first space and kept as "libfoo".
        QSet<QString> depends;
        for (const QString& dependency :
             field(QStringLiteral("Depends")).split(QLatin1Char(','), Qt::SkipEmptyParts))
            depends << dependency.trimmed().section(QLatin1Char(' '), 0, 0);
        // Captures the library name inside the brackets of each NEEDED line that readelf --dynamic
        // prints.
        static const QRegularExpression needed(QStringLiteral(R"(\(NEEDED\).*\[(.+)\])"));
        for (const char* program : {"bin/zuvovu", "bin/zuvovu-sim"}) {
            const Ran elf = run(QStringLiteral("readelf"), {QStringLiteral("--dynamic"), installed(program)});
            QVERIFY2(elf.status == 0, elf.errors.constData());
            auto libraries = needed.globalMatch(QString::fromUtf8(elf.output));
            // A program with no NEEDED entries would pass the loop below without checking
            // anything.
            QVERIFY(libraries.hasNext());
            while (libraries.hasNext()) {
                const QString library = libraries.next().captured(1);
                const Ran owners =
                    run(QStringLiteral("dpkg-query"), {QStringLiteral("--search"), "*/" + library});
                QVERIFY2(owners.status == 0, qPrintable(library));
                bool depended = false;
                for (const QString& line : QString::fromUtf8(owners.output).split('\n', Qt::SkipEmptyParts))
                    depended |= depends.contains(line.section(QLatin1Char(':'), 0, 0));
                QVERIFY2(depended,
                         qPrintable(library + " is in no package of: " + depends.values().join(", ")));
            }
        }
    }

    // One row per outside validator; lintian is told to fail on warnings as well as on errors.
    void checks_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("lintian") << "lintian" << QStringList{"--fail-on", "error,warning", m_package};
        QTest::newRow("desktop entry")
            << "desktop-file-validate"
            << QStringList{installed(QStringLiteral("share/applications/zuvovu.desktop"))};
        // The metainfo in its tree, where its launchable and icon are looked up as well.
        QTest::newRow("metainfo") << "appstreamcli" << QStringList{"validate-tree", "--no-net", m_root};
    }
    void checks() {
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        // A nonzero status fails the row and prints the tool's whole output.
        const Ran checked = run(program, arguments);
        QVERIFY2(checked.status == 0, (checked.output + checked.errors).constData());
    }

    // A manual page is made from its program's --help: it names every option the program has.
    void manualPages_data() {
        QTest::addColumn<QString>("program");
        QTest::newRow("zuvovu") << "zuvovu";
        QTest::newRow("zuvovu-sim") << "zuvovu-sim";
    }
    void manualPages() {
        QFETCH(QString, program);
        // The installed program's own --help is the reference list of options.
        const Ran help = run(installed("bin/" + program), {QStringLiteral("--help")});
        QCOMPARE(help.status, 0);
        const Ran page =
            run(QStringLiteral("gzip"), {"-dc", installed("share/man/man1/" + program + ".1.gz")});
        QCOMPARE(page.status, 0);
        // Manual pages write a hyphen as "\-"; undoing that lets "--read" in the help match the
        // page text.
        const QString text =
            QString::fromUtf8(page.output).replace(QStringLiteral("\\-"), QStringLiteral("-"));
        // Lower-case long options only, e.g. "--timeout".
        static const QRegularExpression option(QStringLiteral("--[a-z-]+"));
        auto options = option.globalMatch(QString::fromUtf8(help.output));
        QVERIFY(options.hasNext());
        while (options.hasNext()) {
            const QString name = options.next().captured();
            QVERIFY2(text.contains(name), qPrintable(name));
        }
    }

    void programsStart() {
        const QString zuvovu = installed(QStringLiteral("bin/zuvovu"));
        const Ran version = run(zuvovu, {QStringLiteral("--version")});
        // The version the program prints must be the package's Version field, prefixed with the
        // program name and a space.
        QCOMPARE(version.output.trimmed(), "zuvovu " + field(QStringLiteral("Version")).toUtf8());

        // A batch read of the installed simulator, over its pseudo-terminal.
        QProcess sim;
        sim.start(installed(QStringLiteral("bin/zuvovu-sim")),
                  {QStringLiteral("--stopped"), QStringLiteral("--instant")});
        // Waits in steps of up to ten seconds until the simulator has printed a whole line, the
        // path of its device.
        while (!sim.canReadLine())
            QVERIFY2(sim.waitForReadyRead(10000), "zuvovu-sim named no device");
        const QString device = QString::fromLocal8Bit(sim.readLine()).trimmed();
        const QString file = m_dir.filePath(QStringLiteral("unit.oru"));
        // A real read from the simulator through the installed program, with a timeout of 20
        // passed to --timeout.
        const Ran read = run(zuvovu, {"--port", device, "--read", file, "--timeout", "20"});
        QVERIFY2(read.status == 0, read.errors.constData());
        QFile configuration(file);
        QVERIFY(configuration.open(QIODevice::ReadOnly));
        // The written configuration must begin with "ADMIN1=".
        QVERIFY(configuration.readAll().startsWith("ADMIN1="));
        sim.terminate();
        QVERIFY(sim.waitForFinished(10000));
        // A normal exit with code 0 shows the simulator handled the request to end instead of
        // being killed by it.
        QCOMPARE(sim.exitStatus(), QProcess::NormalExit);
        QCOMPARE(sim.exitCode(), 0);

        // The window on the built-in simulated unit stays up until it is told to end.
        QProcess window;
        window.start(zuvovu, {QStringLiteral("--simulator")});
        // Still running after three seconds counts as started; if the window ended sooner, its
        // error output is the failure message.
        QVERIFY2(!window.waitForFinished(3000), window.readAllStandardError().constData());
        window.terminate();
        QVERIFY(window.waitForFinished(10000));
        QCOMPARE(window.exitStatus(), QProcess::NormalExit);
        QCOMPARE(window.exitCode(), 0);
    }
};

// The test process itself needs no GUI, only an event loop for QProcess.
QTEST_GUILESS_MAIN(TestPackage)
#include "tst_package.moc"
