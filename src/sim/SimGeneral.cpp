/*
 * Answers the general AT commands of the simulated module and keeps the few settings they change:
 * identity, error form, character set, clock, SMS format and function level. answer() matches the
 * command in capitals and returns the response lines, ending in OK or ERROR. For a command it does
 * not take, it returns nullopt, so the caller can look elsewhere. reported() rewrites "+CME ERROR"
 * lines into the form chosen with AT+CMEE. restart() puts back the starting settings but leaves
 * the clock offset and zone alone.
 */
#include "sim/SimGeneral.h"

#include "sim/SimText.h"

#include <QDateTime>
#include <QRegularExpression>
#include <cstdlib>

namespace {

const QByteArray Ok = "OK";
const QByteArray Error = "ERROR";
const QByteArray CmeError = "+CME ERROR: ";

// The texts of the error numbers this module gives.
QByteArray errorText(const QByteArray& number) {
    if (number == "14") return "SIM busy";
    if (number == "20") return "memory full";
    if (number == "21") return "invalid index";
    if (number == "24") return "text string too long";
    if (number == "26") return "dial string too long";
    return number;
}

} // namespace

std::optional<QList<QByteArray>> SimGeneral::answer(const QByteArray& command) {
    // Arguments are uppercased together with the command. So "+cgmi" is answered, and a quoted
    // "gsm" character set is taken, stored and reported as "GSM".
    const QByteArray upper = command.toUpper();
    if (upper == "Z" || upper == "&F") {
        // Back to the settings the module starts with; the clock runs on.
        restart();
        return QList<QByteArray>{Ok};
    }
    if (upper == "+CGMI") return QList<QByteArray>{"Telit", Ok};
    if (upper == "+CGMM") return QList<QByteArray>{m_options.model, Ok};
    if (upper == "+CGMR") return QList<QByteArray>{m_options.revision, Ok};
    if (upper == "I") return QList<QByteArray>{m_options.model, "Revision: " + m_options.revision, Ok};
    if (upper == "+CGSN") return QList<QByteArray>{m_options.imei, Ok};
    if (upper == "#CGSN") return QList<QByteArray>{"#CGSN: " + m_options.imei, Ok};
    if (upper == "+CCID")
        return m_options.iccid.isEmpty() ? QList<QByteArray>{Error}
                                         : QList<QByteArray>{"+CCID: " + m_options.iccid, Ok};
    if (upper == "+CNUM") {
        if (m_options.ownNumber.isEmpty()) return QList<QByteArray>{Ok};
        // 145 marks a number stored with a leading "+" and 129 any other; with no own number the
        // answer is OK alone.
        const QByteArray type = m_options.ownNumber.startsWith('+') ? "145" : "129";
        return QList<QByteArray>{"+CNUM: \"\",\"" + m_options.ownNumber + "\"," + type, Ok};
    }
    if (upper == "+CMEE?") return QList<QByteArray>{"+CMEE: " + QByteArray::number(m_errorForm), Ok};
    if (upper == "+CMEE=?") return QList<QByteArray>{"+CMEE: (0-2)", Ok};
    if (upper.startsWith("+CMEE=")) {
        bool ok = false;
        // "+CMEE=" is six characters long. The rest must be a decimal 0, 1 or 2, so "+CMEE=3" or a
        // bare "+CMEE=" gets ERROR and leaves the form as it was.
        const int form = upper.mid(6).toInt(&ok, 10);
        if (!ok || form < 0 || form > 2) return QList<QByteArray>{Error};
        m_errorForm = form;
        return QList<QByteArray>{Ok};
    }
    if (upper == "+CSCS?") return QList<QByteArray>{"+CSCS: \"" + m_charset + "\"", Ok};
    if (upper == "+CSCS=?") return QList<QByteArray>{"+CSCS: (\"IRA\",\"GSM\")", Ok};
    if (upper.startsWith("+CSCS=")) {
        // The module keeps its texts as bytes; the set only changes what "AT+CSCS?" reports.
        const QByteArray charset = unquoted(upper.mid(6));
        if (charset != "IRA" && charset != "GSM") return QList<QByteArray>{Error};
        m_charset = charset;
        return QList<QByteArray>{Ok};
    }
    if (upper == "+CCLK?") {
        // The module's time is the PC's UTC time moved by the offset set with AT+CCLK. The zone is
        // only appended, never applied: a zone of -4 prints as "-04", of 8 as "+08".
        const QDateTime now = QDateTime::currentDateTimeUtc().addSecs(m_clockOffsetSecs);
        const QByteArray zone =
            (m_clockZone < 0 ? "-" : "+") + QByteArray::number(std::abs(m_clockZone)).rightJustified(2, '0');
        return QList<QByteArray>{
            "+CCLK: \"" + now.toString(QStringLiteral("yy/MM/dd,hh:mm:ss")).toLatin1() + zone + "\"", Ok};
    }
    if (upper == "+CCLK=?") return QList<QByteArray>{Ok};
    if (upper.startsWith("+CCLK=")) return setClock(unquoted(upper.mid(6)));
    // The SMS format a tool picks on connecting: kept, as the module has no SMS to give.
    if (upper == "+CSMS?") return QList<QByteArray>{"+CSMS: 0,1,1,1", Ok};
    if (upper == "+CMGF?") return QList<QByteArray>{"+CMGF: " + m_smsFormat, Ok};
    if (upper == "+CMGF=0" || upper == "+CMGF=1") {
        m_smsFormat = upper.right(1);
        return QList<QByteArray>{Ok};
    }
    if (upper == "+CFUN?") return QList<QByteArray>{"+CFUN: 1", Ok};
    if (upper == "+CFUN=1") return QList<QByteArray>{Ok};
    return std::nullopt;
}

QList<QByteArray> SimGeneral::reported(QList<QByteArray> lines) const {
    for (QByteArray& line : lines) {
        // Form 1 keeps the numeric line as it is. Form 0 replaces the whole line with ERROR. Form
        // 2 puts the text after the prefix, so "+CME ERROR: 21" becomes "+CME ERROR: invalid
        // index". Lines without the prefix pass unchanged.
        if (!line.startsWith(CmeError) || m_errorForm == 1) continue;
        line = m_errorForm == 0 ? Error : CmeError + errorText(line.mid(CmeError.size()));
    }
    return lines;
}

// "yy/MM/dd,hh:mm:ss" and the zone in quarter hours, "+zz" or "-zz".
QList<QByteArray> SimGeneral::setClock(const QByteArray& value) {
    // Built once for all calls; the value arrives with its quotes removed, and anything not
    // exactly in this form gets ERROR.
    static const QRegularExpression form(
        QStringLiteral(R"(^(\d\d)/(\d\d)/(\d\d),(\d\d):(\d\d):(\d\d)([+-]\d\d)$)"));
    const QRegularExpressionMatch match = form.match(QString::fromLatin1(value));
    if (!match.hasMatch()) return {Error};
    const auto field = [&match](int n) { return match.captured(n).toInt(); };
    // The two-digit year counts from 2000. A month 13 or a minute 60 makes the date or time
    // invalid, which isValid() below rejects.
    const QDateTime set(QDate(2000 + field(1), field(2), field(3)), QTime(field(4), field(5), field(6)),
                        Qt::UTC);
    const int zone = field(7);
    // The zone is read with its sign, "+08" as 8, and must lie from -48 to 56 quarter hours.
    if (!set.isValid() || zone < -48 || zone > 56) return {Error};
    // Only the difference from now is kept, so the clock goes on from the set time, and restart()
    // does not touch it.
    m_clockOffsetSecs = QDateTime::currentDateTimeUtc().secsTo(set);
    m_clockZone = zone;
    return {Ok};
}

void SimGeneral::restart() {
    m_errorForm = 1;
    m_charset = "IRA";
    m_smsFormat = "0";
}
