#pragma once

#include <QByteArray>

// The program-wide variables of one run. Texts are bytes. The flags of the dialogue with the unit are the
// dialogue's own (engine/Dialogue.h).
struct SharedState {
    QByteArray languageName = "Eng";
    QByteArray detectLine;
    QByteArray memoFilter;
    QByteArray buttonFilter;
    QByteArray editionName = "ORU";
    int signalLevel = 0;
    int serialWaitMs = 1000;
};
