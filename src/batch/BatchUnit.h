#pragma once

#include "config/ConfigurationChanges.h"
#include "core/Bytes.h"
#include "core/HandlerGuard.h"
#include "engine/Unit.h"
#include "engine/UnitView.h"
#include "files/ConfigurationModel.h"

#include <QObject>
#include <QStringList>

class Pacer;
class SerialPort;
class UserDialogs;

// A unit worked on without a window: its engine, the configuration it was read into or a file was loaded
// into, and the log of the dialogue. Nothing is shown: the run that drives it says on the terminal what
// matters, and failures go to the dialogs' error report.
class BatchUnit : public QObject, public UnitView {
    Q_OBJECT
public:
    // exeName and settingsPath as the window takes them: the edition's captions and the settings file.
    BatchUnit(SerialPort& port, Pacer& pacer, UserDialogs& dialogs, const QString& exeName,
              const QString& settingsPath);

    Unit engine;
    ConfigurationModel model;
    // The backup kept of the unit before the programming under way.
    QString programmingBackup;

    // Runs a handler inside the guard: a failure is reported and the run goes on.
    template <typename Handler> void run(Handler&& handler);

    // Start-up as the window's: the settings file's code page, then the greeting. A port that cannot be
    // opened is a Failure.
    void start();
    // The configuration as it is saved and programmed, with the SIM's size the unit last gave.
    Configuration configuration() const;
    // Keeps the configuration last read back as a backup file and returns its path; empty when nothing has
    // been read back. A backup that cannot be written is a Failure.
    QString backUp();
    // Loads a configuration file into the model, as the window's Load does.
    void load(const QString& path);
    // The words for the settings the parameter strings hold, from the settings file's captions.
    const QList<FieldWords>& fieldWords() const { return m_fieldWords; }
    // How long an upload waits before an audio file's command ([Form] WaitSer).
    int audioPauseMs() const { return m_audioPauseMs; }
    // The log of the dialogue as it is saved: every line followed by CR LF.
    const QByteArray& monitorText() const { return m_log; }
    // Ends the phase under way early: the failure says where it stopped and what the unit now holds.
    [[noreturn]] void stopPhase(Dialogue::Outcome outcome, const QString& cause);

    void said(const QByteArray&) override {}
    void handled(const QByteArray& line) override { emit lineHandled(line); }
    void unitSaid(const QByteArray&) override {}
    void stopped() override {}
    void moduleNamed() override {}
    // A read that follows says so as its error.
    void notAUnit(const QString& cause) override { note(toBytes(cause)); }
    void programmingStepped(int) override {}
    void programmed() override { programmingBackup.clear(); }
    void uploadStepped(int) override {}
    void uploadWaiting() override {}
    void uploaded(const QString& warning) override;
    void showOperator(const QByteArray&) override {}
    void showSimSize(int) override {}
    void readingAgain() override { model.readStarting(); }
    void readStarting() override { model.readStarting(); }
    void showListed(const PhonebookEntry& entry) override { model.listed(entry); }
    void readBackDone() override {}
    [[noreturn]] void endEarly(Dialogue::Outcome outcome, const QString& cause) override;
    void note(const QByteArray& text) override;

signals:
    // A line of the unit's has been handled.
    void lineHandled(const QByteArray& line);

private:
    void portLost(const QString& reason);

    UserDialogs& m_dialogs;
    const QString m_exeName;
    const QString m_settingsPath;
    QList<FieldWords> m_fieldWords;
    int m_audioPauseMs = 1000;
    QByteArray m_log;
};

template <typename Handler> void BatchUnit::run(Handler&& handler) {
    guarded(m_dialogs, std::forward<Handler>(handler));
}
