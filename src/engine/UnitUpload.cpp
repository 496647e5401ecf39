#include "engine/Unit.h"

#include "comm/SerialPort.h"
#include "core/Bytes.h"
#include "core/Failure.h"
#include "core/Pacer.h"
#include "engine/UnitView.h"
#include "service/UploadFile.h"
#include "service/UploadList.h"

#include <QStringList>
#include <algorithm>

using Phase = Dialogue::Phase;
using Outcome = Dialogue::Outcome;

namespace {

constexpr qsizetype Buffer = SerialPort::OutputBufferSize;
// How often a payload larger than the output buffer looks whether the buffer has drained.
constexpr int DrainLookMs = 1000;

} // namespace

void Unit::startUpload(QByteArrayList lines, int audioPauseMs) {
    // Starting over: an answer still awaited from an earlier run no longer holds or moves the upload.
    dialogue.start(Phase::Uploading, int(lines.size()));
    m_uploadLines = std::move(lines);
    m_audioPauseMs = audioPauseMs;
    m_uploadIndex = 0;
    m_uploadPayload.clear();
    uploadStep();
}

QString Unit::uploadStopped() const {
    return QStringLiteral("The upload stopped at line %1 of %2: \"%3\".")
        .arg(m_uploadIndex + 1)
        .arg(m_uploadLines.size())
        .arg(fromBytes(m_uploadLines.value(m_uploadIndex)));
}

QList<int> Unit::uploadUnsent() const {
    return linesAfterBlank(m_uploadLines, m_uploadIndex);
}

void Unit::uploadStep() {
    const int index = m_uploadIndex;
    // The answer is awaited once the command is out: a send that fails leaves nothing to wait for.
    const auto issue = [this, index](const QByteArray& command, bool data) {
        m_view.note(command);
        line.send(command + "\r\n");
        dialogue.uploadActive = true;
        dialogue.awaitingPrompt = data;
        dialogue.step(index);
    };
    const QByteArray entry = m_uploadLines.value(index);
    try {
        switch (uploadKind(entry)) {
        case UploadKind::Run:
            issue("AT#ESCRIPT=" + uploadArgument(entry), false);
            break;
        case UploadKind::Audio: {
            const QByteArray name = uploadArgument(entry);
            if (!takePayload(name)) return uploadEnded();
            line.pause(m_audioPauseMs);
            issue("AT#ASEND=" + name + "," + QByteArray::number(m_uploadPayload.size()), true);
            dialogue.asendPending = true;
            break;
        }
        case UploadKind::Set:
            issue(uploadArgument(entry), false);
            break;
        case UploadKind::Delete:
            issue("AT#DSCRIPT=" + uploadArgument(entry), false);
            break;
        case UploadKind::Script:
            if (!takePayload(entry)) return uploadEnded();
            issue("AT#WSCRIPT=" + entry + "," + QByteArray::number(m_uploadPayload.size()), true);
            break;
        }
    } catch (const Failure& failure) {
        m_view.endEarly(Outcome::Failed, failure.text());
    }
}

bool Unit::takePayload(const QByteArray& name) {
    m_uploadPayload.clear();
    std::optional<QByteArray> bytes = readUploadFile(name);
    if (!bytes || bytes->isEmpty()) return false;
    m_uploadPayload = std::move(*bytes);
    return true;
}

void Unit::uploadEnded() {
    const int index = m_uploadIndex;
    const QByteArray entry = m_uploadLines.value(index);
    if (!entry.isEmpty())
        m_view.endEarly(Outcome::Failed,
                        QStringLiteral("Nothing was sent for \"%1\": its file is empty or cannot be read.")
                            .arg(fromBytes(entry)));
    // The list's end, or a blank line that ends it early on purpose; what follows that line is said, since
    // it may have come there by mistake.
    QStringList unsent;
    for (const int after : uploadUnsent())
        unsent << QStringLiteral("line %1 \"%2\"").arg(after + 1).arg(fromBytes(m_uploadLines[after]));
    const QString left = unsent.isEmpty()
                             ? QString()
                             : QStringLiteral("; the blank line %1 ends the list, so %2 %3 not sent")
                                   .arg(index + 1)
                                   .arg(unsent.join(QStringLiteral(", ")))
                                   .arg(unsent.size() == 1 ? QStringLiteral("was") : QStringLiteral("were"));
    dialogue.end(Outcome::Done, QStringLiteral("%1 lines").arg(index) + left);
    m_view.uploaded(left.isEmpty()
                        ? QString()
                        : QStringLiteral("The upload sent %1 lines").arg(index) + left + QLatin1Char('.'));
}

void Unit::uploadConfirmed() {
    ++m_uploadIndex;
    m_view.uploadStepped(m_uploadIndex);
    dialogue.uploadActive = false;
    dialogue.step(m_uploadIndex);
    line.pause(500);
    uploadStep();
}

void Unit::audioSent() {
    // The module has played the file into its store: a plain "AT" asks for the "OK" that moves on.
    line.send("AT\r\n");
    dialogue.asendPending = false;
    dialogue.answered();
}

void Unit::sendUploadPayload() {
    m_view.note("+++++++++++++++");
    dialogue.awaitingPrompt = false;
    dialogue.step(dialogue.done());
    line.pause(500);
    // The output buffer takes at most its size at once: the rest follows in pieces of at most that size,
    // each as soon as the buffer has drained.
    line.sendData(m_uploadPayload.left(Buffer));
    line.then([this] {
        expectAnswerAfter(std::min(Buffer, m_uploadPayload.size()));
        if (m_uploadPayload.size() > Buffer) sendPayloadFrom(Buffer);
    });
}

void Unit::sendPayloadFrom(qsizetype sent) {
    // The upload ended meanwhile (the unit stopped taking bytes, the user started something else).
    if (!dialogue.is(Phase::Uploading)) return;
    if (port.outputFree() < Buffer) {
        m_view.note("sending");
        m_view.uploadWaiting();
        m_pacer.after(DrainLookMs, this, [this, sent] { sendPayloadFrom(sent); });
        return;
    }
    m_view.note("flush buffer");
    const qsizetype piece = std::min(Buffer, m_uploadPayload.size() - sent);
    try {
        line.sendData(m_uploadPayload.mid(sent, piece));
    } catch (const Failure& failure) {
        m_view.endEarly(Outcome::PortLost, failure.text());
    }
    expectAnswerAfter(piece);
    if (sent + piece < m_uploadPayload.size()) sendPayloadFrom(sent + piece);
}
