#include "app/ConfigurationView.h"

#include "app/TForm1.h"
#include "config/ConfigurationChanges.h"
#include "core/Bytes.h"
#include "files/PhoneBookList.h"

namespace {

constexpr int Parameters = ParameterStrings::Count;

// A caption as a sentence reads it: without its mnemonic mark and the blanks around it.
QString plain(QString caption) {
    return caption.replace(QLatin1String("&&"), QLatin1String("\x01"))
        .remove(QLatin1Char('&'))
        .replace(QLatin1Char('\x01'), QLatin1Char('&'))
        .trimmed();
}

} // namespace

QLineEdit* entryEdit(const TForm1& form, int number) {
    if (number <= 7) return form.ADMIN.at(number - 1);
    if (number <= 14) return form.ABUTTON.at(number - 8);
    if (number <= 21) return form.BBUTTON.at(number - 15);
    if (number == 22) return form.ALARMON;
    if (number == 23) return form.ALARMOFF;
    return nullptr;
}

Configuration readControls(TForm1& form) {
    Configuration configuration;
    for (int entry = 1; entry < FixedEntries::FirstParameter; ++entry)
        configuration.entry(entry) = toBytes(entryEdit(form, entry)->text());
    const std::array<QByteArray, Parameters> strings = form.parameters.shown();
    for (int i = 0; i < Parameters; ++i)
        configuration.entry(FixedEntries::FirstParameter + i) = strings[i];
    for (int row = 0; row < form.PhoneBook1->lineCount(); ++row)
        configuration.rows << form.PhoneBook1->line(row);
    configuration.simCapacity = form.engine.sim.capacity;
    return configuration;
}

void showOnControls(TForm1& form, const Configuration& configuration) {
    // Each edit's own handler filters a number and fills an ABUTTON edit's twin.
    for (int entry = 1; entry < FixedEntries::FirstParameter; ++entry)
        entryEdit(form, entry)->setText(fromBytes(configuration.entry(entry)));
    form.PhoneBook1->clearLines();
    for (const QByteArray& row : configuration.rows)
        form.PhoneBook1->appendLine(row);
    const std::array<QByteArray, Parameters> shown = form.parameters.shown();
    bool same = true;
    for (int i = 0; i < Parameters; ++i)
        same &= shown[i] == configuration.entry(FixedEntries::FirstParameter + i);
    if (same) return;
    // The decoder reads all four strings at once, so all four are put in place before it runs.
    for (int i = 0; i < Parameters; ++i)
        form.parameters.take(i, configuration.entry(FixedEntries::FirstParameter + i));
    form.ParamsToControls();
}

QStringList parameterFieldNames(const TForm1& f) {
    const auto relay = [](const QGroupBox* group, const QString& what) {
        return plain(group->title()) + QLatin1Char(' ') + plain(what);
    };
    QStringList names{plain(f.GroupBox2->title()), plain(f.GroupBox1->title()),  plain(f.GroupBox3->title()),
                      plain(f.SendSMS->text()),    plain(f.ClockGSM->text()),    plain(f.InfoTones->title()),
                      plain(f.Port->title()),      plain(f.WaitingCall->title())};
    const std::tuple<QGroupBox*, QLabel*, QLabel*> relays[] = {{f.Relay1, f.Label31, f.Label33},
                                                               {f.Relay2, f.Label32, f.Label34}};
    for (const auto& [group, code, time] : relays)
        names << relay(group, code->text()) << relay(group, QStringLiteral("function"))
              << relay(group, time->text()) << relay(group, QStringLiteral("ringing"));
    names << plain(f.Label63->text()) << plain(f.DirectCall->text());
    Q_ASSERT(names.size() == parameterFields().size());
    return names;
}
