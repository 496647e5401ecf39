/*
 * TForm1's handlers for what the engine reports about a running phase: the operator and SIM
 * panels, the start and end of reads, early ends and a lost port. readBackDone hands over to
 * runDeferred, which starts what was asked for while the unit's content was still unknown:
 * programming, a switch of button detection, or another read. A phase that ends early goes through
 * stopPhase, which closes its controls, ends the engine's phase and throws a Failure carrying the
 * cause and where the unit was left.
 */
#include "app/ConfigurationView.h"
#include "app/ConfirmProgramming.h"
#include "app/TForm1.h"
#include "app/UnsavedEdits.h"
#include "comm/SerialPort.h"
#include "core/Bytes.h"
#include "core/Failure.h"
#include "core/Pacer.h"
#include "engine/ReadBackRecord.h"
#include "widgets/Bar.h"
#include "widgets/StatusPanels.h"

#include <QTimer>
#include <utility>

using Phase = Dialogue::Phase;
using Outcome = Dialogue::Outcome;

void TForm1::showOperator(const QByteArray& name) {
    StatusBar1->setPanelText(0, fromBytes("Operator: " + name));
}

void TForm1::showSimSize(int capacity) {
    StatusBar1->setPanelText(2, QStringLiteral(" SIM: %1").arg(capacity));
}

void TForm1::readStarting() {
    ResetEntryView();
}

void TForm1::readBackDone() {
    if (readBack->known()) unsavedEdits->unitRead();
    runDeferred();
}

void TForm1::endEarly(Outcome outcome, const QString& cause) {
    stopPhase(outcome, cause);
}

void TForm1::note(const QByteArray& text) {
    log(text);
}

void TForm1::readingAgain() {
    setPosition(Prubeh, 0);
    SaveORU->setEnabled(true);
    ResetEntryView();
}

void TForm1::runDeferred() {
    // exchange clears the flag before anything can throw, so a refused or failed attempt never
    // leaves programming queued for the next read.
    if (std::exchange(dialogue.programAfterRead, false)) {
        if (!readBack->known())
            throw Failure(
                QStringLiteral("The unit's configuration was not read whole: it was not programmed."));
        // After the answer in hand is handled, which would otherwise count as the first of programming's.
        QTimer::singleShot(0, this, [this] {
            run([this] {
                // The read has put the unit's configuration in the window; what is programmed is the user's.
                showOnControls(*this, std::exchange(awaitingRead, {}));
                confirmAndProgram(*this);
            });
        });
        return;
    }
    // Switching detection reads the unit back by itself.
    if (std::exchange(dialogue.detectSwitchPending, false)) {
        // A pending switch outranks a plain read again, and both flags are cleared, so the unit is
        // not read twice.
        dialogue.readAgain = false;
        DetButClick();
    } else if (std::exchange(dialogue.readAgain, false)) {
        engine.readAgain();
    }
}

void TForm1::portLost(const QString& reason) {
    const QString cause = QStringLiteral("The serial port %1 was lost: %2").arg(engine.portName(), reason);
    log("(" + toBytes(cause) + ")");
    // Once: a phase that a failed send has ended already said it.
    if (std::exchange(m_lossReported, true)) return;
    // With no phase running there is nothing to stop: the loss is reported on its own, with what
    // the user can do.
    if (dialogue.is(Phase::Idle))
        throw Failure(cause + QStringLiteral(". It is opened again when it is back; or choose another port "
                                             "in the port menu."));
    stopPhase(Outcome::PortLost, cause);
}

void TForm1::stopPhase(Outcome outcome, const QString& cause) {
    const Phase phase = dialogue.phase();
    // No phase means nothing to end in the engine, and the cause alone is reported.
    if (phase == Phase::Idle) throw Failure(cause);
    QString where;
    if (phase == Phase::Programming) {
        where = stopProgramming(outcome);
    } else {
        if (phase == Phase::Stopping) Cekani->stop();
        Prubeh->hide();
        where = engine.whereStopped(outcome);
    }
    // The notes name the deferred work this end cancels, as the flags still show it.
    if (dialogue.programAfterRead) where += QStringLiteral(" The unit was not programmed.");
    if (std::exchange(dialogue.detectSwitchPending, false))
        where += QStringLiteral(" Button detection was not switched: the box shows what you asked for, not "
                                "what the unit holds.");
    // The engine's phase ends before the throw, which leaves the function.
    engine.endPhase(outcome, cause);
    // For example, a lost port while reading gives the cause, a line break, then where the read
    // stopped, followed by "The unit was not programmed." if programming was waiting on it.
    throw Failure(cause + QLatin1Char('\n') + where);
}
