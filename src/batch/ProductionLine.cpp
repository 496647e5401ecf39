/*
 * Runs the batch line. run() first checks the backup folder and the report, and copies the
 * configuration file into a temporary folder with its SHA-256; only when none of this fails does
 * it start one LineStation per port. Those ports are the named ones or, every two seconds, each
 * serial device the system lists that no station already watches. Each station reports a unit
 * through finished, which updates the counts, the done file the stations read, and the report; on
 * a terminal a timer redraws one line per station plus the totals in place. interrupt() stops the
 * adapter search and every station, the event loop exits once each station has ended, and run()
 * turns the counts into the exit status.
 */
#include "batch/ProductionLine.h"

#include "comm/QtSerialPort.h"
#include "core/Failure.h"
#include "core/WholeFile.h"
#include "files/Backup.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFileInfo>
#include <algorithm>
#include <functional>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// A terminal's line is redrawn a few times a second, never for every step.
constexpr int DisplayMs = 250;
// How often, in milliseconds, the system's serial devices are listed again for new adapters, used
// only when no ports were named.
constexpr int AdaptersMs = 2000;

// The device a port's name opens: its device number, whatever name or link leads to it; the name itself
// where it opens none (yet).
QString deviceOf(const QString& port) {
    struct stat info {};
    // stat follows links, so a device path and a link to it give the same "device M:N" text and
    // compare equal.
    if (::stat(QFile::encodeName(port).constData(), &info) == 0 && S_ISCHR(info.st_mode))
        return QStringLiteral("device %1:%2").arg(major(info.st_rdev)).arg(minor(info.st_rdev));
    // A name that opens no character device, such as one not plugged in yet, is compared by its
    // absolute path instead.
    return QFileInfo(port).absoluteFilePath();
}

} // namespace

ProductionLine::ProductionLine(const Settings& settings, QTextStream& err)
    : m_settings(settings), m_err(err) {
    // Chooses between the block redrawn by show() and one plain line per finished unit in
    // unitFinished().
    m_terminal = ::isatty(STDERR_FILENO) == 1;
    m_adapters.setInterval(AdaptersMs);
    connect(&m_adapters, &QTimer::timeout, this, &ProductionLine::lookForAdapters);
    m_display.setInterval(DisplayMs);
    connect(&m_display, &QTimer::timeout, this, &ProductionLine::show);
}

int ProductionLine::run() {
    // Everything is checked before any unit is touched.
    QStringList problems;
    const QString file = QFileInfo(m_settings.station.file).absoluteFilePath();
    // Collects each Failure's text instead of stopping, so every problem is listed together before
    // run() returns 2.
    const auto check = [&problems](const std::function<void()>& checked) {
        try {
            checked();
        } catch (const Failure& failure) {
            problems << failure.text();
        }
    };
    check(prepareBackupFolder);
    // m_report stays null if LineReport's constructor throws; later uses test it before calling
    // it.
    check([this] { m_report = std::make_unique<LineReport>(m_settings.reportFile); });
    if (m_scratch.isValid()) {
        // The units' runs learn there which units are done.
        m_settings.station.doneFile = m_scratch.filePath(QStringLiteral("done"));
        // The done file exists, empty, before any station is started to read it.
        check([this] { writeWholeFile(m_settings.station.doneFile, {}); });
        // Only tried with a valid scratch folder, since the copy is written there.
        takeFile(file, problems);
    } else {
        problems << QStringLiteral("No temporary folder can be made: %1").arg(m_scratch.errorString());
    }
    for (const QString& problem : problems)
        m_err << "error: " << problem << Qt::endl;
    if (!problems.isEmpty()) return 2;

    m_err << "programming every unit from " << file << " (SHA-256 " << m_settings.station.fileSha256 << ")";
    if (!m_settings.reportFile.isEmpty())
        m_err << "; report: " << QFileInfo(m_settings.reportFile).absoluteFilePath();
    m_err << "; Ctrl+C ends" << Qt::endl;
    if (m_settings.ports.isEmpty()) {
        // Looks once at once, then every AdaptersMs, so adapters already plugged in are served
        // without a two-second wait.
        lookForAdapters();
        m_adapters.start();
    } else {
        for (const QString& port : std::as_const(m_settings.ports)) {
            // Two names for one device, e.g. a link and its target, would give two stations
            // fighting over one unit.
            if (const LineStation* station = stationOf(port))
                m_err << port << " is the device " << station->port() << " opens: it is watched once"
                      << Qt::endl;
            else
                addStation(port);
        }
    }
    if (m_terminal) m_display.start();
    // Returns only after stationEnded() calls exit(0), once interrupt() has run and every station
    // has ended.
    QCoreApplication::exec();
    m_display.stop();
    // Draws the final counts, since the timer has stopped.
    show();
    // A report row that failed earlier gets one last try; if it fails again, status is 2 even
    // though units were served.
    if (m_report && m_report->pending()) {
        try {
            m_report->retry();
        } catch (const Failure& failure) {
            m_err << "error: " << failure.text() << Qt::endl;
            m_err << summary() << Qt::endl;
            return 2;
        }
    }
    m_err << summary() << Qt::endl;
    // Unfinished units outrank failures: 3 done, 1 failed and 1 interrupted give 4, not 1.
    if (m_unfinished > 0) return 4;
    return m_failed > 0 ? 1 : 0;
}

void ProductionLine::takeFile(const QString& file, QStringList& problems) {
    // Every unit gets these bytes, whatever becomes of the file while the line runs.
    const QString kept = m_scratch.filePath(QStringLiteral("configuration-") + QFileInfo(file).fileName());
    QByteArray bytes;
    try {
        bytes = readWholeFile(file);
        writeWholeFile(kept, bytes);
    } catch (const Failure& failure) {
        problems << failure.text();
        return;
    }
    // Stations are built after this, so every one reads the copy and not the given file.
    m_settings.station.file = kept;
    m_settings.station.fileSha256 =
        QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
    // Said of the file by the name it was given.
    if (m_settings.fileProblems) problems << m_settings.fileProblems(kept).replaceInStrings(kept, file);
}

LineStation* ProductionLine::stationOf(const QString& port) const {
    // Linear scan that calls stat once per station on each lookup.
    const QString device = deviceOf(port);
    const auto found = std::find_if(m_stations.begin(), m_stations.end(), [&device](const auto& station) {
        return deviceOf(station->port()) == device;
    });
    return found == m_stations.end() ? nullptr : found->get();
}

void ProductionLine::addStation(const QString& port) {
    // Gets m_settings.station, whose file and doneFile run() has already pointed into the scratch
    // folder.
    auto station = std::make_unique<LineStation>(port, m_settings.station);
    connect(station.get(), &LineStation::finished, this, &ProductionLine::unitFinished);
    connect(station.get(), &LineStation::ended, this, &ProductionLine::stationEnded);
    station->start();
    m_stations.push_back(std::move(station));
}

void ProductionLine::lookForAdapters() {
    // No new stations once ending, even from a timeout already queued.
    if (m_ending) return;
    for (const QString& port : QtSerialPort::devices().keys())
        if (!stationOf(port)) addStation(port);
}

void ProductionLine::unitFinished(const UnitRecord& record) {
    // Any result other than "done" or "interrupted" counts as failed.
    if (record.result == QLatin1String("done"))
        ++m_succeeded;
    else if (record.result == QLatin1String("interrupted"))
        ++m_unfinished;
    else
        ++m_failed;
    // A unit whose module gave no IMEI cannot be told from another with the same SIM: it is never done.
    if (record.result == QLatin1String("done") && !m_settings.again && !record.imei.isEmpty()) {
        m_done << unitIdentity(record.imei, record.iccid, record.simNumber);
        try {
            // The whole list is rewritten each time, one identity per line with a final newline,
            // so stations reading it never see a half-added entry from this process.
            writeWholeFile(m_settings.station.doneFile, m_done.join(QLatin1Char('\n')).toLatin1() + '\n');
        } catch (const Failure& failure) {
            m_err << "error: " << failure.text() << Qt::endl;
        }
    }
    try {
        if (m_report) m_report->add(record);
    } catch (const Failure& failure) {
        // The record stays pending in the report; the next add or the retry at the end of run()
        // tries again.
        m_err << "error: the report could not be written (it is tried again with the next unit): "
              << failure.text() << Qt::endl;
    }
    // On a terminal the counts reach the user through show(); the plain line is only for logs and
    // pipes.
    if (m_terminal) return;
    QString line =
        QStringLiteral("%1 %2 unit %3: %4")
            .arg(record.time.toString(Qt::ISODate), record.port,
                 record.imei.isEmpty() ? QStringLiteral("with no IMEI") : record.imei, record.result);
    // A "done" unit always shows its count, even "0 locations written"; other results only when
    // something was written.
    if (record.written > 0 || record.result == QLatin1String("done"))
        line += QStringLiteral(", %1 locations written").arg(record.written);
    if (record.differences > 0) line += QStringLiteral(", %1 differ").arg(record.differences);
    if (!record.reason.isEmpty()) line += QStringLiteral(" (%1)").arg(record.reason);
    m_err << line << Qt::endl;
}

void ProductionLine::show() {
    if (!m_terminal) return;
    // A line wider than the terminal would take two, and the block would no longer be redrawn in place.
    winsize size{};
    const int width =
        ::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 1 ? size.ws_col - 1 : 1000;
    QString block;
    for (const auto& station : m_stations)
        block += QStringLiteral("\r\x1b[K") + station->progress().left(width) + QLatin1Char('\n');
    // The totals end in \r, not \n, so the cursor rests on that line; with 3 stations, moving up 3
    // lines reaches the first station's line.
    block += QStringLiteral("\x1b[K") + summary() + QLatin1Char('\r');
    // An unchanged block is not redrawn, which keeps the terminal quiet between steps.
    if (block == m_shown) return;
    // Back to the first line of the block, then each port's line anew.
    if (m_linesShown > 0) m_err << "\x1b[" << m_linesShown << "A";
    m_err << block;
    m_err.flush();
    m_shown = block;
    m_linesShown = int(m_stations.size());
}

void ProductionLine::interrupt() {
    if (m_ending) return;
    m_ending = true;
    m_adapters.stop();
    m_err << Qt::endl << "ending: units being served are stopped and switched back to run mode" << Qt::endl;
    // The message has moved the cursor below the block, so the next show() starts a fresh block
    // rather than moving up over the message.
    m_linesShown = 0;
    m_shown.clear();
    for (const auto& station : m_stations)
        station->interrupt();
    // Called here too, so a line with no stations, or with all of them already ended, exits at
    // once: all_of over an empty list is true.
    stationEnded();
}

void ProductionLine::stationEnded() {
    if (!m_ending) return;
    const bool allEnded = std::all_of(m_stations.begin(), m_stations.end(),
                                      [](const auto& station) { return station->hasEnded(); });
    if (allEnded) QCoreApplication::exit(0);
}

QString ProductionLine::summary() const {
    return QStringLiteral("%1 done, %2 failed, %3 unfinished")
        .arg(m_succeeded)
        .arg(m_failed)
        .arg(m_unfinished);
}
