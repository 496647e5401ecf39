#pragma once

#include "batch/LineReport.h"
#include "batch/LineStation.h"

#include <QObject>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

// Programs every unit that appears on its ports from one configuration file, read once as the line
// starts, units on different ports at the same time, until it is asked to end; keeps a record of each unit
// in the report as it finishes, and shows one line per port on a terminal (elsewhere a plain line per
// finished unit). A device named twice is watched once.
class ProductionLine : public QObject {
    Q_OBJECT
public:
    struct Settings {
        LineSettings station;
        // What no unit could take in the configuration at that path, found as the window finds it when
        // it loads the file: said with the line's own checks, before any unit is touched.
        std::function<QStringList(const QString& path)> fileProblems;
        // None: every serial adapter the system lists, as adapters come.
        QStringList ports;
        QString reportFile;
        bool again = false;
    };

    ProductionLine(const Settings& settings, QTextStream& err);

    // Runs the line until it is ended; the program's exit status.
    int run();
    // Ends the line: units being served are stopped cleanly, the report is written, and what became of
    // the units is said.
    void interrupt();

private:
    // Reads the configuration file and keeps its bytes where the units' runs read them; what keeps it
    // from being read, kept or taken by a unit goes to problems.
    void takeFile(const QString& file, QStringList& problems);
    // The station that watches the device the port's name opens, if any.
    LineStation* stationOf(const QString& port) const;
    void addStation(const QString& port);
    void lookForAdapters();
    void unitFinished(const UnitRecord& record);
    void show();
    void stationEnded();
    QString summary() const;

    Settings m_settings;
    QTextStream& m_err;
    QTemporaryDir m_scratch;
    std::unique_ptr<LineReport> m_report;
    std::vector<std::unique_ptr<LineStation>> m_stations;
    QStringList m_done;
    int m_succeeded = 0;
    int m_failed = 0;
    int m_unfinished = 0;
    bool m_ending = false;
    bool m_terminal = false;
    // The block of port lines on the terminal, and how many lines it has.
    QString m_shown;
    int m_linesShown = 0;
    QTimer m_adapters;
    QTimer m_display;
};
