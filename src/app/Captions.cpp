#include "app/Captions.h"

#include "app/Caption.h"
#include "app/SharedState.h"
#include "config/ConfigurationChanges.h"
#include "core/Bytes.h"
#include "core/IniFile.h"
#include "widgets/TextRow.h"

#include <QWidget>

namespace {

using Getter = QString (*)(const QWidget*);
using Setter = void (*)(QWidget*, const QString&);

QByteArray withDevice(const char* text, const QByteArray& device) {
    return QByteArray(text).replace(devicePlaceholder, device);
}

QStringList names(const char* list) {
    return QString::fromLatin1(list).split(' ', Qt::SkipEmptyParts);
}

QWidget* control(QWidget& root, const QString& name) {
    auto* found = root.findChild<QWidget*>(name);
    if (!found) qWarning("The window has no control %s", qPrintable(name));
    return found;
}

void load(QWidget& root, const IniFile& ini, QByteArrayView section, std::span<const TextRow> rows,
          const QByteArray& device, Getter get, Setter set) {
    for (const TextRow& row : rows) {
        const QByteArray fallback = withDevice(row.defaultText ? row.defaultText : row.key, device);
        const QByteArray text = ini.readString(section, withDevice(row.key, device), fallback);
        QWidget* target = control(root, QString::fromLatin1(row.target));
        if (!target) continue;
        set(target, fromBytes(text));
        for (const QString& name : names(row.copies))
            if (QWidget* copy = control(root, name)) set(copy, get(target));
    }
}

void write(QWidget& root, IniFile& ini, QByteArrayView section, std::span<const TextRow> rows, Getter get) {
    for (const TextRow& row : rows) {
        if (!row.written) continue;
        if (const QWidget* target = control(root, QString::fromLatin1(row.target)))
            // The device-name row goes back under "ORU" in every edition: a value under another
            // edition's name is only ever put there by hand.
            ini.writeString(section, withDevice(row.key, "ORU"), toBytes(get(target)));
    }
}

// A caption as a sentence reads it: without its mnemonic mark and the blanks around it.
QString plain(QString caption) {
    return caption.replace(QLatin1String("&&"), QLatin1String("\x01"))
        .remove(QLatin1Char('&'))
        .replace(QLatin1Char('\x01'), QLatin1Char('&'))
        .trimmed();
}

} // namespace

void loadCaptions(QWidget& root, const IniFile& ini, SharedState& state) {
    state.languageName = ini.readString("Language", "Language", "Eng");
    load(root, ini, "Language", captionRows(), state.editionName, caption, setCaption);
    load(root, ini, "Help", hintRows(), state.editionName, hint, setHint);
}

void writeCaptions(QWidget& root, IniFile& ini, const SharedState& state) {
    ini.writeString("Language", "Language", state.languageName);
    write(root, ini, "Language", captionRows(), caption);
    write(root, ini, "Help", hintRows(), hint);
}

QStringList textControlNames() {
    QStringList all;
    for (const auto rows : {captionRows(), hintRows()})
        for (const TextRow& row : rows)
            all << QString::fromLatin1(row.target) << names(row.copies);
    all.removeDuplicates();
    return all;
}

QString storedCaption(const IniFile& ini, const QByteArray& edition, const QString& control) {
    for (const TextRow& row : captionRows())
        if (QLatin1String(row.target) == control || names(row.copies).contains(control))
            return fromBytes(
                ini.readString("Language", withDevice(row.key, edition),
                               withDevice(row.defaultText ? row.defaultText : row.key, edition)));
    return {};
}

QStringList parameterFieldNames(const std::function<QString(const QString&)>& captionOf) {
    const auto named = [&captionOf](const char* control) { return plain(captionOf(QLatin1String(control))); };
    QStringList names{named("GroupBox2"), named("GroupBox1"), named("GroupBox3"), named("SendSMS"),
                      named("ClockGSM"),  named("InfoTones"), named("Port"),      named("WaitingCall")};
    const char* relays[][3] = {{"Relay1", "Label31", "Label33"}, {"Relay2", "Label32", "Label34"}};
    for (const auto& [group, code, time] : relays) {
        const QString relay = named(group) + QLatin1Char(' ');
        names << relay + named(code) << relay + QStringLiteral("function") << relay + named(time)
              << relay + QStringLiteral("ringing");
    }
    names << named("Label63") << named("DirectCall");
    Q_ASSERT(names.size() == parameterFields().size());
    return names;
}
