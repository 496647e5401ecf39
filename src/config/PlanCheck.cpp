/*
 * Checks whether every entry a configuration would write fits the SIM and survives the unit's
 * command and read-back. simLimits parses the SIM's size answer. fieldProblems walks
 * writtenEntries and checks each number and name through checkField, and also checks each
 * phone-book number with unstorable. planProblems adds the entries that find no location. Each
 * problem is prefixed with its entry's label.
 */
#include "config/PlanCheck.h"

#include "config/PhonebookEntry.h"
#include "config/ProgrammingPlan.h"
#include "core/Bytes.h"
#include "engine/Answers.h"

#include <QRegularExpression>
#include <cctype>

namespace {

QString problem(const PlannedEntry& entry, const QString& what) {
    return QStringLiteral("%1: %2").arg(entry.label, what);
}

void checkField(QStringList& problems, const PlannedEntry& entry, const char* field, const QByteArray& text,
                int length, bool quoted) {
    // A length of 0 means the SIM did not state it, and no length check is made; with a limit of
    // 20, a 21-character number is reported.
    if (length > 0 && text.size() > length)
        problems << problem(entry, QStringLiteral("its %1 has %2 characters, the SIM keeps %3")
                                       .arg(QLatin1String(field))
                                       .arg(text.size())
                                       .arg(length));
    // A quoted name carries commas; nothing carries a double quote or a line break.
    const QByteArray carried = quoted ? QByteArray(text).replace(',', ' ') : text;
    // Commas in a quoted name are blanked first, so that breakingCharacter judges only the other
    // characters.
    const QString character = breakingCharacter(carried);
    if (!character.isEmpty())
        problems << problem(entry, QStringLiteral("its %1 holds %2, which the unit would take for the end "
                                                  "of the field")
                                       .arg(QLatin1String(field), character));
    // misreadingWord sees the text as it is, commas included.
    if (const QByteArray word = misreadingWord(text); !word.isEmpty())
        problems << problem(entry, QStringLiteral("its %1 holds \"%2\", which would be taken for the "
                                                  "unit's answer when it is read back")
                                       .arg(QLatin1String(field), fromBytes(word)));
}

// What of a phone-book row's number a SIM's number field cannot store: a blank, or a letter other than
// the dial pauses "p" and "w". Empty when it can store the whole number.
QString unstorable(const QByteArray& number) {
    // Only the first character it cannot store is reported. Digits and other non-letters pass, as
    // do p and w in either case.
    for (const char c : number) {
        if (c == ' ') return QStringLiteral("a blank");
        if (std::isalpha(static_cast<unsigned char>(c)) && !QByteArrayView("pPwW").contains(c))
            return QStringLiteral("the letter \"%1\"").arg(QLatin1Char(c));
    }
    return {};
}

} // namespace

SimLimits simLimits(const QByteArray& sizeAnswer) {
    // The match is not anchored, so it is found anywhere in the answer. An absent optional group
    // captures empty text, and toInt turns that into 0: "+CPBR: (1-100)" gives {100, 0, 0}.
    static const QRegularExpression form(
        QStringLiteral(R"(\+CPBR: \(1-(\d+)\)(?:\s*,\s*(\d+))?(?:\s*,\s*(\d+))?)"));
    const QRegularExpressionMatch match = form.match(QString::fromLatin1(sizeAnswer));
    // An answer of another form leaves all three limits 0.
    if (!match.hasMatch()) return {};
    return {match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt()};
}

bool needsQuotedWrite(const QByteArray& name) {
    return name.contains(',');
}

QStringList fieldProblems(const Configuration& configuration, const SimLimits& limits) {
    QStringList problems;
    for (const PlannedEntry& entry : writtenEntries(configuration)) {
        checkField(problems, entry, "number", entry.number, limits.numberLength, false);
        // Only phone-book rows are checked for blanks and letters; fixed entries' numbers may hold
        // them.
        const QString character = entry.row ? unstorable(entry.number) : QString();
        if (!character.isEmpty())
            problems << problem(entry, QStringLiteral("its number holds %1, which a SIM's number field "
                                                      "cannot store")
                                           .arg(character));
        checkField(problems, entry, "name", entry.name, limits.textLength, needsQuotedWrite(entry.name));
    }
    return problems;
}

QStringList planProblems(const Configuration& configuration, const SimLimits& limits) {
    QStringList problems = fieldProblems(configuration, limits);
    // With simCapacity 0, every written entry is reported here.
    for (const QString& entry : entriesBeyondCapacity(configuration))
        problems << QStringLiteral("%1: the SIM has no location left for it (%2)")
                        .arg(entry, locationCount(configuration.simCapacity));
    return problems;
}
