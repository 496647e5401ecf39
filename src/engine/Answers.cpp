/*
 * Classifies the unit's lines by fixed prefixes and contained words, and matches them against the
 * open command. isFinalResult and isErrorAnswer settle which line closes a command. The query
 * tests build on one another: isEntryAnswer excludes the size form, and isUnitReport also counts
 * any line holding one of misreadingWord's words.
 */
#include "engine/Answers.h"

#include <QByteArrayList>

bool isFinalResult(const QByteArray& line) {
    return line == "OK" || isErrorAnswer(line);
}

bool isErrorAnswer(const QByteArray& line) {
    return line == "ERROR" || line.startsWith("+CME ERROR:") || line.startsWith("+CMS ERROR:");
}

bool isSizeAnswer(const QByteArray& line) {
    return line.contains("+CPBR: (1-");
}

bool isEntryAnswer(const QByteArray& line) {
    return line.contains("+CPBR") && !isSizeAnswer(line);
}

bool isOperatorAnswer(const QByteArray& line) {
    return line.contains("#SPN") && !line.contains("+CPBR");
}

bool isQueryAnswer(const QByteArray& line) {
    return line.contains("+CPBR") || isOperatorAnswer(line) || line == "Telit";
}

QByteArray misreadingWord(const QByteArray& text) {
    static const QByteArrayList words = {
        "+CPBR: (1-", "+CSQ:", "#CBC:", "#APLAYEV:", "#ASENDEV:", "#SMSATWL", "AT#tone=i,4]"};
    // Words are tried in list order; the first one the text contains is returned.
    for (const QByteArray& word : words)
        if (text.contains(word)) return word;
    return {};
}

bool isUnitReport(const QByteArray& line) {
    // The module's own reports begin with a sign ("+CREG:", "#CBC:", "[AT#SLED=1]="); the script's stop and
    // status lines are known by their words.
    return line == "STOP" || line == "RING" || line.startsWith('+') || line.startsWith('#') ||
           line.startsWith('[') || line.contains("COPS") || !misreadingWord(line).isEmpty();
}

bool expectsAnswer(const QByteArray& command, const QByteArray& line) {
    // A final result closes the command and is never its answer, so the tests below see only other
    // lines.
    if (isFinalResult(line)) return false;
    if (command == "AT#SPN" || command == "ATE0;#SPN") return isOperatorAnswer(line);
    if (command == "AT+CPBR=?") return isSizeAnswer(line);
    if (command.startsWith("AT+CPBR=")) return isEntryAnswer(line);
    if (command == "AT+CSQ") return line.contains("+CSQ:");
    // The maker's name is free text. Any line that is neither another query's answer nor a unit
    // report counts, as "Telit" does directly.
    if (command == "AT+CGMI") return line == "Telit" || (!isQueryAnswer(line) && !isUnitReport(line));
    // The identity queries answer a line of their own: the IMEI, the SIM's number or id.
    if (command == "AT#CGSN" || command == "AT+CGSN" || command == "AT+CNUM" || command == "AT+CCID")
        return !isQueryAnswer(line);
    return false;
}

bool awaitsFinalResult(const QByteArray& command) {
    return command != "AT#REBOOT";
}
