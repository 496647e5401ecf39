#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

// What became of one unit on the production line.
struct UnitRecord {
    QDateTime time;
    QString port;
    // Empty where the module gave none: the unit is known by its port and time.
    QString imei;
    // The SIM's own number and its ICCID, where the unit answered them.
    QString iccid;
    QString simNumber;
    // "done" (programmed and verified), "differences" (verification found some), "refused" (the plan or
    // the file was refused before anything was written), "failed", "interrupted".
    QString result;
    int written = 0;
    qint64 differences = 0;
    // SHA-256 of the configuration the unit was programmed from, in hex.
    QString configurationSha256;
    QString backup;
    QString reason;
};

// How the production line knows a unit again, as one line: the module's IMEI with its SIM, named by the
// ICCID where the module tells it and by the SIM's own number where it does not.
QString unitIdentity(const QString& imei, const QString& iccid, const QString& simNumber);

// The production line's report: one record per unit, as CSV or as JSON lines by the file's extension.
// The whole file is written again with each record, so that what is on disk is always complete: a crash
// loses nothing already done, and a failed write leaves the report as it was. A report that exists is
// continued, once it is known to be one of this program's reports in the same format; a FIFO or a device
// gets each record once.
class LineReport {
public:
    enum class Format { Csv, JsonLines };

    // Checks that the report can be written and that one that exists can be continued; a Failure saying
    // why not. An empty path keeps no report.
    explicit LineReport(const QString& path);

    // Adds the record; a Failure when the file cannot be written (the record is kept for the next write).
    void add(const UnitRecord& record);
    // Writes again what a failed write left out.
    void retry();
    bool pending() const { return m_unwritten; }
    const QString& path() const { return m_path; }

    // A spreadsheet shows every CSV value as text; JSON lines keep the values exactly.
    static QByteArray csvLine(const UnitRecord& record);
    static QByteArray jsonLine(const UnitRecord& record);

private:
    void write();

    QString m_path;
    Format m_format = Format::Csv;
    QByteArray m_content;
    // A FIFO or a device takes only what it has not had yet: its reader has the rest.
    bool m_stream = false;
    qsizetype m_sent = 0;
    bool m_unwritten = false;
};
