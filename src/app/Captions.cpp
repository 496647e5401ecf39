/*
 * Moves the window's captions and hints between the settings file and the controls, driven by the
 * row tables from captionRows and hintRows. Each row names a key, an optional built-in text, a
 * target control and space-separated copies. Loading sets each target and then gives its copies
 * the target's text. Writing stores only the rows marked written, taking the text from the target
 * alone. The same captions, with their mnemonic marks removed, also give the words for the fields
 * and values of the parameter strings.
 */
#include "app/Captions.h"

#include "app/Caption.h"
#include "app/SharedState.h"
#include "config/ConfigurationChanges.h"
#include "config/Settings.h"
#include "core/Bytes.h"
#include "core/IniFile.h"
#include "widgets/TextRow.h"

#include <QWidget>

namespace {

using Getter = QString (*)(const QWidget*);
using Setter = void (*)(QWidget*, const QString&);

// Every occurrence of devicePlaceholder in a key or text becomes the device's name, so one row
// serves each edition.
QByteArray withDevice(const char* text, const QByteArray& device) {
    return QByteArray(text).replace(devicePlaceholder, device);
}

QStringList names(const char* list) {
    return QString::fromLatin1(list).split(' ', Qt::SkipEmptyParts);
}

// A missing control produces a warning and gives null. Callers skip it, so a renamed control loses
// its text without stopping the load.
QWidget* control(QWidget& root, const QString& name) {
    auto* found = root.findChild<QWidget*>(name);
    if (!found) qWarning("The window has no control %s", qPrintable(name));
    return found;
}

void load(QWidget& root, const IniFile& ini, QByteArrayView section, std::span<const TextRow> rows,
          const QByteArray& device, Getter get, Setter set) {
    for (const TextRow& row : rows) {
        // A row without a default text uses its key, with the device filled in, as the caption
        // shown when the file lacks the key.
        const QByteArray fallback = withDevice(row.defaultText ? row.defaultText : row.key, device);
        const QByteArray text = ini.readString(section, withDevice(row.key, device), fallback);
        QWidget* target = control(root, QString::fromLatin1(row.target));
        if (!target) continue;
        set(target, fromBytes(text));
        // Copies take the text read back from the target after set, not the raw value from the
        // file.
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
    // The double mark is parked as \x01 while single marks are removed, then restored as one '&':
    // "&Load && save" becomes "Load & save".
    return caption.replace(QLatin1String("&&"), QLatin1String("\x01"))
        .remove(QLatin1Char('&'))
        .replace(QLatin1Char('\x01'), QLatin1Char('&'))
        .trimmed();
}

} // namespace

void loadCaptions(QWidget& root, const IniFile& ini, SharedState& state) {
    state.languageName = ini.readString("Language", "Language", "Eng");
    // Captions load before hints, and both use the edition's name for the placeholder.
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
    // Collects the targets and copies of both tables. A control named more than once is kept only
    // once.
    for (const auto rows : {captionRows(), hintRows()})
        for (const TextRow& row : rows)
            all << QString::fromLatin1(row.target) << names(row.copies);
    all.removeDuplicates();
    return all;
}

QString storedCaption(const IniFile& ini, const QByteArray& edition, const QString& control) {
    // The first caption row that names the control as target or copy decides. A control in no
    // caption row gives an empty string.
    for (const TextRow& row : captionRows())
        if (QLatin1String(row.target) == control || names(row.copies).contains(control))
            return fromBytes(
                ini.readString("Language", withDevice(row.key, edition),
                               withDevice(row.defaultText ? row.defaultText : row.key, edition)));
    return {};
}

QList<FieldWords> parameterFieldWords(const std::function<QString(const QString&)>& captionOf) {
    const auto named = [&captionOf](const QString& control) { return plain(captionOf(control)); };
    // A radio group's choices by the digit each stores: 0, 1, 2, …
    const auto choices = [&named](const QStringList& controls) {
        QHash<QByteArray, QString> values;
        // A control's position in the list is its digit: for NoCall, SIMCall and AllCall, a stored
        // "1" reads as SIMCall's caption.
        for (qsizetype i = 0; i < controls.size(); ++i)
            values.insert(QByteArray::number(i), named(controls[i]));
        return values;
    };
    const QHash<QByteArray, QString> onOff{{"0", QStringLiteral("off")}, {"1", QStringLiteral("on")}};
    // The bar shows 8 less the stored digit.
    QHash<QByteArray, QString> volume;
    // Only digits 1 to 7 are mapped: a stored "3" is shown as 5, and any other stored digit is not
    // in the map.
    for (int stored = 1; stored <= 7; ++stored)
        volume.insert(QByteArray::number(stored), QString::number(8 - stored));
    QHash<QByteArray, QString> waiting;
    // Index i of WaitingItems stands for digit i, shown as its text followed by " s".
    for (qsizetype i = 0; i < qsizetype(Settings::WaitingItems.size()); ++i)
        waiting.insert(QByteArray::number(i),
                       QStringLiteral("%1 s").arg(QLatin1String(Settings::WaitingItems[i])));
    QList<FieldWords> words{
        {named(QStringLiteral("GroupBox2")), volume},
        {named(QStringLiteral("GroupBox1")), volume},
        {named(QStringLiteral("GroupBox3")),
         choices({QStringLiteral("NoCall"), QStringLiteral("SIMCall"), QStringLiteral("AllCall")})},
        {named(QStringLiteral("SendSMS")), onOff},
        {named(QStringLiteral("ClockGSM")), onOff},
        {named(QStringLiteral("InfoTones")),
         {},
         {named(QStringLiteral("TonBeep")), named(QStringLiteral("TonRing")),
          named(QStringLiteral("TonVoice"))}},
        {named(QStringLiteral("Port")),
         choices({QStringLiteral("PortDis"), QStringLiteral("PortEtons"), QStringLiteral("PortESMS")})},
        {named(QStringLiteral("WaitingCall")), waiting}};
    // Each relay adds four fields in this order: its code, its function, its time and its ringing
    // flag, all prefixed with the relay's caption.
    for (const int number : {1, 2}) {
        const QString relay = QString::number(number);
        const QString name = named(QStringLiteral("Relay") + relay) + QLatin1Char(' ');
        QHash<QByteArray, QString> functions =
            choices({QStringLiteral("RelSMS") + relay, QStringLiteral("RelSW") + relay,
                     QStringLiteral("RelCam") + relay, QStringLiteral("RelLi") + relay,
                     QStringLiteral("RelBut") + relay});
        // Digit 5 is digit 1's choice plus ring-all: for relay 1 it reads as RelSW1's caption, a
        // comma and RelRingAll1's caption.
        functions.insert("5", functions.value("1") + QStringLiteral(", ") +
                                  named(QStringLiteral("RelRingAll") + relay));
        // The code's and the time's labels: Label31 and Label33 for relay 1, Label32 and Label34 for relay 2.
        words << FieldWords{name + named(QStringLiteral("Label3%1").arg(number))}
              << FieldWords{name + QStringLiteral("function"), functions}
              << FieldWords{name + named(QStringLiteral("Label3%1").arg(number + 2))}
              << FieldWords{name + QStringLiteral("ringing"), onOff};
    }
    words << FieldWords{named(QStringLiteral("Label63"))}
          << FieldWords{named(QStringLiteral("DirectCall")), onOff};
    // Only the count is checked against parameterFields(), and only where Q_ASSERT is active. The
    // order must be kept in step by hand.
    Q_ASSERT(words.size() == parameterFields().size());
    return words;
}
