#include "app/TForm1.h"
#include "comm/SerialPort.h"
#include "core/Bytes.h"
#include "core/Failure.h"
#include "core/Pacer.h"
#include "core/UserDialogs.h"
#include "core/WholeFile.h"
#include "service/UploadFile.h"
#include "service/UploadList.h"
#include "widgets/Bar.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

void TForm1::LoadListClick() {
    const QString name =
        dialogs.openFileName(QStringLiteral("info for download (*.ifo)|*.ifo"), QDir::currentPath());
    if (name.isEmpty()) return;
    const QByteArrayList lines = listFileLines(readWholeFile(name));
    // Relative names in the list resolve against the list file's folder.
    QDir::setCurrent(QFileInfo(name).absolutePath());
    appendListLines(List, lines);
}

void TForm1::ClrListClick() {
    List->clear();
}

void TForm1::UpgradeClick() {
    // The answers of another phase would be taken for the upload's.
    if (!dialogue.is(Dialogue::Phase::Idle) && !dialogue.is(Dialogue::Phase::Uploading))
        throw Failure(QStringLiteral("%1 is still under way: upload once it has finished.")
                          .arg(Dialogue::describe(dialogue.phase())));
    // The whole list is checked before its first line goes: one that cannot run through sends nothing.
    QStringList problems;
    if (!ApdComPort1.isOpen())
        problems << QStringLiteral("No unit is connected: choose Connect in the port menu.");
    QByteArrayList lines;
    try {
        for (int i = 0; i < listLineCount(List); ++i)
            lines << listLine(List, i);
    } catch (const Failure& failure) {
        problems << failure.text();
    }
    problems += uploadLinesProblems(lines, QDir::currentPath(), {});
    if (!problems.isEmpty()) {
        // Starting over with a list that cannot run: the run under way is over all the same.
        dialogue.end(Dialogue::Outcome::Cancelled);
        throw Failure(QStringLiteral("Nothing was uploaded:\n") + problems.join(QLatin1Char('\n')));
    }
    Prubeh->setMaximum(int(lines.size()) + 1);
    Prubeh->show();
    setPosition(Prubeh, 1);
    engine.startUpload(lines, state.serialWaitMs);
}
