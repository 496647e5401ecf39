/*
 * Turns the exception being handled into text and reports it to the dialogs, or to standard error
 * when none are set.
 */
#include "core/GuardedApplication.h"

#include "core/Failure.h"
#include "core/UserDialogs.h"

#include <cstdio>
#include <exception>

void FailureReport::reportEscaped() {
    QString text;
    try {
        // Only valid inside a catch handler.
        throw;
    } catch (const Failure& failure) {
        text = failure.text();
    } catch (const std::exception& error) {
        text = QString::fromLocal8Bit(error.what());
    } catch (...) {
        text = QStringLiteral("An unknown failure ended the last action.");
    }
    if (m_dialogs)
        m_dialogs->reportError(text);
    else
        std::fprintf(stderr, "%s\n", qPrintable(text));
}
