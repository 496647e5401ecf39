/*
 * Each dialog method records what it was asked, then takes the next answer from its own queue in
 * scripted order. An empty queue notes the dialog under unexpected and returns a refusing default:
 * an empty name, no port, false or Cancel. problems() then folds those notes and any leftover
 * answers into one string, so a test can check it after the code under test has run.
 */
#include "ScriptedDialogs.h"

#include <utility>

QString ScriptedDialogs::openFileName(const QString& filter, const QString& folder) {
    filters << filter;
    lastFolder = folder;
    if (openAnswers.isEmpty()) {
        unexpected << QStringLiteral("open dialog");
        return {};
    }
    return openAnswers.takeFirst();
}

QString ScriptedDialogs::saveFileName(const QString& filter, const QString& suggested) {
    filters << filter;
    lastSuggested = suggested;
    if (saveAnswers.isEmpty()) {
        unexpected << QStringLiteral("save dialog");
        return {};
    }
    return saveAnswers.takeFirst();
}

std::optional<QString> ScriptedDialogs::choosePort(const QString& question, const QStringList& choices) {
    portChoices = choices;
    portQuestions << question;
    // Clearing the callback before calling it makes it run at most once, even if it opens the port
    // dialog again.
    if (whilePortDialogOpen) std::exchange(whilePortDialogOpen, {})();
    if (portAnswers.isEmpty()) {
        unexpected << QStringLiteral("port dialog");
        return std::nullopt;
    }
    return portAnswers.takeFirst();
}

bool ScriptedDialogs::confirm(const Confirmation& question) {
    confirmations << question;
    if (confirmAnswers.isEmpty()) {
        unexpected << QStringLiteral("confirmation \"%1\"").arg(question.text);
        return false;
    }
    // A refused question's accepting button cannot be pressed.
    const bool accepted = confirmAnswers.takeFirst() && !question.refused;
    // The check box changes only on acceptance, when the question carries one and optionAnswer is
    // set.
    if (accepted && question.option && optionAnswer) *question.option = *optionAnswer;
    return accepted;
}

UserDialogs::UnsavedChoice ScriptedDialogs::askUnsaved(const QString& text) {
    unsavedQuestions << text;
    if (unsavedAnswers.isEmpty()) {
        unexpected << QStringLiteral("unsaved-edits question");
        return UnsavedChoice::Cancel;
    }
    return unsavedAnswers.takeFirst();
}

// Answers that are not plain strings are reported by kind alone, without their values.
QString ScriptedDialogs::problems() const {
    QStringList all;
    for (const QString& u : unexpected)
        all << QStringLiteral("unexpected ") + u;
    if (!openAnswers.isEmpty())
        all << QStringLiteral("unused open answers: ") + openAnswers.join(QLatin1Char(','));
    if (!saveAnswers.isEmpty())
        all << QStringLiteral("unused save answers: ") + saveAnswers.join(QLatin1Char(','));
    if (!portAnswers.isEmpty()) all << QStringLiteral("unused port answers");
    if (!confirmAnswers.isEmpty()) all << QStringLiteral("unused confirmation answers");
    if (!unsavedAnswers.isEmpty()) all << QStringLiteral("unused unsaved-edits answers");
    return all.join(QStringLiteral("; "));
}
