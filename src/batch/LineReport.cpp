/*
 * Keeps the production line's report. fieldsOf fixes the field names and their order, and both the
 * CSV header and the JSON keys come from it. The constructor chooses the format by extension and
 * reads an existing regular file. It refuses the file unless notOurCsv or notOurJsonLines finds it
 * is this program's report. add appends one line to the content in memory and then writes it out.
 * write replaces a regular file with the whole content, but sends a FIFO or device only the bytes
 * it has not had yet.
 */
#include "batch/LineReport.h"

#include "core/Failure.h"
#include "core/WholeFile.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <algorithm>
#include <utility>

namespace {

// The record's fields in the report's order, by name: the CSV header and the JSON keys alike.
QList<std::pair<QString, QJsonValue>> fieldsOf(const UnitRecord& record) {
    return {{QStringLiteral("time"), record.time.toString(Qt::ISODate)},
            {QStringLiteral("port"), record.port},
            {QStringLiteral("imei"), record.imei},
            {QStringLiteral("iccid"), record.iccid},
            {QStringLiteral("sim_number"), record.simNumber},
            {QStringLiteral("result"), record.result},
            {QStringLiteral("written"), record.written},
            {QStringLiteral("differences"), record.differences},
            {QStringLiteral("configuration_sha256"), record.configurationSha256},
            {QStringLiteral("backup"), record.backup},
            {QStringLiteral("reason"), record.reason}};
}

// Only the names are used, so a default record is enough.
QStringList fieldNames() {
    QStringList names;
    for (const auto& field : fieldsOf({}))
        names << field.first;
    return names;
}

QByteArray csvHeader() {
    return fieldNames().join(QLatin1Char(',')).toLatin1() + '\n';
}

QByteArray csvField(const QString& text) {
    QByteArray field = text.toUtf8();
    // A spreadsheet takes a value that begins so for a formula (a SIM number's "+" included): an
    // apostrophe before it makes it text.
    if (!field.isEmpty() && QByteArrayView("=+-@\t\r").contains(field.front())) field.prepend('\'');
    // For example, a,b is written as "a,b", and say "x" is written as "say ""x""". A value like
    // +4912 becomes '+4912 without quotes.
    if (!field.contains(',') && !field.contains('"') && !field.contains('\n') && !field.contains('\r'))
        return field;
    return '"' + field.replace('"', "\"\"") + '"';
}

// Why the text is not a CSV report of this program: a header of its own, every record with as many
// fields, nothing cut inside a quoted field. Empty when it is one.
QString notOurCsv(const QByteArray& text) {
    // The list starts with one empty record, so the first field has a record to go into.
    QList<QByteArrayList> records{{}};
    QByteArray field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Inside quotes, a doubled quote is one literal quote. A single quote only toggles quoting
        // and is not kept.
        if (quoted && c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
            field += '"';
            ++i;
        } else if (c == '"') {
            quoted = !quoted;
        } else if (!quoted && (c == ',' || c == '\n')) {
            records.last() << std::exchange(field, {});
            if (c == '\n') records.append(QByteArrayList());
        } else {
            field += c;
        }
    }
    if (quoted) return QStringLiteral("it ends inside a quoted field, as a file cut short does");
    if (!field.isEmpty()) records.last() << field;
    // The final newline leaves an empty record, and a blank line leaves a record holding one empty
    // field; both kinds are dropped before counting.
    records.removeAll(QByteArrayList());
    records.removeAll(QByteArrayList{QByteArray()});
    const QByteArrayList header = csvHeader().trimmed().split(',');
    if (records.isEmpty() || records.first() != header)
        return QStringLiteral("its first line is not this program's header (%1)")
            .arg(QString::fromLatin1(csvHeader().trimmed()));
    // Records are counted after blank lines are dropped, so record 1 is the first data line.
    for (qsizetype i = 1; i < records.size(); ++i)
        if (records[i].size() != header.size())
            return QStringLiteral("its record %1 has %2 fields, not %3")
                .arg(i)
                .arg(records[i].size())
                .arg(header.size());
    return {};
}

// Why the text is not a JSON lines report of this program: every line a record with this program's
// keys. Empty when it is one.
QString notOurJsonLines(const QByteArray& text) {
    QStringList keys = fieldNames();
    // The keys are sorted because QJsonObject::keys() returns its keys in sorted order, which
    // makes the comparison exact. A missing key or an extra key refuses the line.
    keys.sort();
    const QByteArrayList lines = text.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].trimmed().isEmpty()) continue;
        const QJsonDocument line = QJsonDocument::fromJson(lines[i]);
        if (!line.isObject() || line.object().keys() != keys)
            return QStringLiteral("its line %1 is not a record of this program's").arg(i + 1);
    }
    return {};
}

} // namespace

QString unitIdentity(const QString& imei, const QString& iccid, const QString& simNumber) {
    // For example, IMEI A with no ICCID and SIM number S gives "A\tS"; with ICCID C it gives
    // "A\tC".
    return imei + QLatin1Char('\t') + (iccid.isEmpty() ? simNumber : iccid);
}

LineReport::LineReport(const QString& path) : m_path(path) {
    // With an empty path no report is kept, and add does nothing.
    if (m_path.isEmpty()) return;
    const QFileInfo file(m_path);
    const QString suffix = file.suffix().toLower();
    if (suffix == QLatin1String("csv"))
        m_format = Format::Csv;
    else if (suffix == QLatin1String("jsonl") || suffix == QLatin1String("ndjson"))
        m_format = Format::JsonLines;
    else
        throw Failure(
            QStringLiteral("The report %1 must end in .csv (CSV) or .jsonl (JSON lines).").arg(m_path));
    checkWritable(m_path);
    // A path that exists but is not a regular file (a FIFO or a device) is never read, so it is
    // not checked either.
    m_stream = file.exists() && !file.isFile();
    if (file.isFile()) m_content = readWholeFile(m_path);
    if (!m_content.isEmpty()) {
        const QString foreign = m_format == Format::Csv ? notOurCsv(m_content) : notOurJsonLines(m_content);
        if (!foreign.isEmpty())
            throw Failure(
                QStringLiteral(
                    "The report %1 cannot be continued: %2. Name a new report, or move this one away.")
                    .arg(m_path, foreign));
        // The newline makes the next record start on a line of its own.
        if (!m_content.endsWith('\n')) m_content += '\n';
    }
    // A new or empty CSV starts with the header, and even a stream gets it with the first record,
    // since m_sent starts at 0. JSON lines have no header.
    if (m_content.isEmpty() && m_format == Format::Csv) m_content = csvHeader();
}

void LineReport::add(const UnitRecord& record) {
    if (m_path.isEmpty()) return;
    m_content += m_format == Format::Csv ? csvLine(record) : jsonLine(record);
    write();
}

void LineReport::retry() {
    if (m_unwritten) write();
}

void LineReport::write() {
    // If writeWholeFile throws, m_unwritten stays true and m_sent is unchanged, so retry writes
    // the same part again.
    m_unwritten = true;
    writeWholeFile(m_path, m_stream ? m_content.sliced(m_sent) : m_content);
    m_sent = m_content.size();
    m_unwritten = false;
}

QByteArray LineReport::csvLine(const UnitRecord& record) {
    QByteArrayList line;
    for (const auto& [name, value] : fieldsOf(record))
        line << (value.isString() ? csvField(value.toString()) : QByteArray::number(value.toInteger()));
    return line.join(',') + '\n';
}

QByteArray LineReport::jsonLine(const UnitRecord& record) {
    QJsonObject object;
    for (const auto& [name, value] : fieldsOf(record))
        object.insert(name, value);
    // Compact output keeps each record on a single line.
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}
