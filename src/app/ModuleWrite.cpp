/*
 * Sends single phone-book writes for the module trees. A tree node's location is taken from its
 * text and checked against the SIM capacity. Name and number are refused if they hold a breaking
 * character. The command goes through the engine, and the note saying what was done waits in
 * resultNote for the read-back's result.
 */
#include "app/ModuleWrite.h"

#include "app/TForm1.h"
#include "comm/SerialPort.h"
#include "config/PhonebookEntry.h"
#include "config/TextCuts.h"
#include "core/Bytes.h"
#include "core/Failure.h"
#include "modules/EntryTree.h"

QByteArray nodeIndex(const QByteArray& nodeText, int capacity) {
    // For a node such as " 12 :B1-3[…]", this gives "12"; locationOf returns 0 for anything that
    // is not a location.
    const QByteArray index = textBefore(nodeText, ":").trimmed();
    if (locationOf(index, capacity) == 0) throw Failure(notALocation(index, capacity) + " Nothing was sent.");
    return index;
}

void writeModuleEntry(TForm1& form, const EntryTree* tree, const QByteArray& number, const QByteArray& name) {
    // The name is checked before the number, and the first breaking character throws before
    // anything is sent.
    for (const auto& [field, text] : {std::pair{"name", name}, std::pair{"number", number}}) {
        const QString character = breakingCharacter(text);
        if (!character.isEmpty())
            throw Failure(QStringLiteral("The entry %1 cannot be written: its %2 holds %3, which the unit "
                                         "would take for the end of the field. Nothing was sent.")
                              .arg(fromBytes(name), QLatin1String(field), character));
    }
    const QByteArray index =
        tree->hasSelection() ? nodeIndex(tree->selectedText(), form.engine.sim.capacity) : QByteArray();
    sendSingleWrite(form, "AT+CPBW=" + index + "," + number + ",," + name + "\r\n",
                    index.isEmpty()
                        ? QStringLiteral("Wrote %1 into the first free location").arg(fromBytes(name))
                        : QStringLiteral("Wrote %1 over location %2").arg(fromBytes(name), fromBytes(index)));
}

void sendSingleWrite(TForm1& form, const QByteArray& command, const QString& done) {
    form.engine.writeSingle(command);
    form.resultNote = done;
}
