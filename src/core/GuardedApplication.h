#pragma once

#include <QApplication>
#include <QCoreApplication>

class UserDialogs;

// Where an application's guard reports a failure: the dialogs given, or else standard error.
class FailureReport {
public:
    void reportTo(UserDialogs* dialogs) { m_dialogs = dialogs; }

protected:
    // Delivers the event; a failure that escapes the delivery is reported, and the event counts as not
    // handled.
    template <typename Deliver> bool guarded(QEvent* event, Deliver deliver) {
        try {
            return deliver();
        } catch (...) {
            reportEscaped();
        }
        event->ignore();
        return false;
    }

private:
    // Reports the exception being handled.
    void reportEscaped();

    UserDialogs* m_dialogs = nullptr;
};

// The application whose event delivery is the program's last guard. Every slot, timer and event
// handler runs inside some event's delivery, so a failure that escapes one, whatever it is connected
// to, ends there: its text goes to the error report, the event counts as not handled (a close that
// failed keeps the window) and the program runs on. No exception ever reaches the toolkit's event loop.
// The window's program is a QApplication; a run without a window a QCoreApplication, which loads no
// platform plugin and reads no fonts.
template <typename Application> class Guarded : public Application, public FailureReport {
public:
    Guarded(int& argc, char** argv) : Application(argc, argv) {}

    bool notify(QObject* receiver, QEvent* event) override {
        return guarded(event, [&] { return Application::notify(receiver, event); });
    }
};

using GuardedApplication = Guarded<QApplication>;
using GuardedCoreApplication = Guarded<QCoreApplication>;
