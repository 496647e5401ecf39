#pragma once

#include "RecordingPacer.h"

#include "comm/SerialPort.h"
#include "config/PhonebookEntry.h"
#include "core/Failure.h"
#include "engine/Unit.h"
#include "engine/UnitView.h"

#include <QStringList>
#include <functional>
#include <optional>

// The engine on its own, for tests and fuzz targets: what it showed, and a port's bytes handed to it as a
// window's handler does.

// What the engine showed, and the early end it asked for.
class RecordingView : public UnitView {
public:
    QByteArray operatorName;
    int capacity = 0;
    QList<PhonebookEntry> listed;
    int stops = 0;
    int namings = 0;
    // What the engine said of a device that is not a unit.
    QStringList foreign;
    int readsStarted = 0;
    int readsDone = 0;
    QByteArrayList notes;
    QByteArrayList unitLines;
    QStringList uploadWarnings;
    std::optional<Dialogue::Outcome> endedEarly;
    // What the engine said of an early end of programming.
    QString programmingReport;
    int programmedCount = 0;
    // Runs at each step of programming.
    std::function<void(int)> onStep = [](int) {};
    Unit* unit = nullptr;

    void said(const QByteArray&) override {}
    void handled(const QByteArray&) override {}
    void unitSaid(const QByteArray& line) override { unitLines << line; }
    void uploadStepped(int) override {}
    void uploadWaiting() override {}
    void uploaded(const QString& warning) override { uploadWarnings << warning; }
    void stopped() override { ++stops; }
    void moduleNamed() override { ++namings; }
    void notAUnit(const QString& cause) override { foreign << cause; }
    void showOperator(const QByteArray& name) override { operatorName = name; }
    void showSimSize(int size) override { capacity = size; }
    void readStarting() override { ++readsStarted; }
    void readingAgain() override {}
    void showListed(const PhonebookEntry& entry) override { listed << entry; }
    void readBackDone() override { ++readsDone; }
    void programmingStepped(int step) override { onStep(step); }
    void programmed() override { ++programmedCount; }
    [[noreturn]] void endEarly(Dialogue::Outcome outcome, const QString& cause) override {
        endedEarly = outcome;
        if (unit->dialogue.is(Dialogue::Phase::Programming))
            programmingReport = unit->programmingStopped(outcome);
        unit->endPhase(outcome, cause);
        throw Failure(cause);
    }
    void note(const QByteArray& text) override { notes << text; }
};

// An engine on a port, its received bytes handed over as a window's handler does.
struct Engine {
    explicit Engine(SerialPort& port) : unit(port, pacer, view) {
        view.unit = &unit;
        QObject::connect(&port, &SerialPort::triggerAvail, &unit,
                         [this](quint16 count) { guard([&] { unit.line.receive(count); }); });
        QObject::connect(&unit.dialogue, &Dialogue::timedOut, &unit,
                         [this](Dialogue::Phase phase) { guard([&] { unit.silenceLimitReached(phase); }); });
    }
    RecordingPacer pacer;
    RecordingView view;
    Unit unit;
    QStringList failures;

    template <typename Handler> void guard(Handler handler) {
        try {
            handler();
        } catch (const Failure& failure) {
            failures << failure.text();
        }
    }
};
