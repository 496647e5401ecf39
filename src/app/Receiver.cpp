/*
 * Turns what the unit sends into what the window shows. Each arrival on the port flips the receive
 * LED, starts LedTimer to hide it again, and passes the byte count to the unit line. The unit line
 * then calls back through the other methods here. They update the device pictures, the battery
 * gauge, the signal meter and the progress bar.
 */
#include "app/TForm1.h"
#include "comm/SerialPort.h"
#include "config/TextCuts.h"
#include "core/Bytes.h"
#include "widgets/Bar.h"
#include "widgets/Gauge.h"
#include "widgets/Led.h"
#include "widgets/Picture.h"
#include "widgets/StatusPanels.h"

namespace {

// Signal levels 15–21 give cyan and 22–31 green; everything else is red, so 14 and 99 both show
// red.
QColor signalColour(int level) {
    if (level >= 15 && level <= 21) return {0, 255, 255};
    if (level >= 22 && level <= 31) return {0, 255, 0};
    return {255, 0, 0};
}

} // namespace

void TForm1::ApdComPort1TriggerAvail(quint16 count) {
    // Flipping rather than showing makes a steady stream of arrivals blink.
    RXDled->setVisible(RXDled->isHidden());
    // Enabling a running timer does not restart its interval.
    if (!LedTimer->isActive()) LedTimer->start();
    unit.receive(count);
}

void TForm1::LedTimerTimer() {
    RXDled->hide();
    LedTimer->stop();
}

void TForm1::said(const QByteArray& line) {
    if (line.contains("AT#tone=i,4]")) showDeviceState(DeviceRun);
}

void TForm1::handled(const QByteArray& line) {
    emit lineHandled(line);
}

void TForm1::stopped() {
    EndWait();
    ShowStopState();
}

void TForm1::moduleNamed() {
    showDeviceState(DeviceStop);
    setPosition(Prubeh, 0);
    SaveORU->setEnabled(true);
    LoadORU->setEnabled(true);
    // A read-back follows only with the stop line on; without one, the window keeps what it shows.
    if (unit.dtr()) ResetEntryView();
}

void TForm1::unitSaid(const QByteArray& line) {
    if (line.contains("#CBC:")) {
        Cekani->stop();
        Prubeh->hide();
        const QByteArray v = cutThrough(line, ",");
        // The unit's figure has "0" appended before " mV", so "412" shows as "4120 mV" and puts
        // 412 on the gauge.
        StatusBar1->setPanelText(1, fromBytes(" board voltage: " + v + "0 mV"));
        setPosition(BVoltage, toInt(v));
        Voltage->setText(fromBytes(v + "0 mV"));
    } else if (line.contains("+CSQ:")) {
        // The level is the number between the colon and the comma, so "+CSQ: 18,99" gives 18,
        // which is cyan.
        state.signalLevel = toInt(textBefore(cutThrough(line, ":"), ",").trimmed());
        Smeter->setForeColor(signalColour(state.signalLevel));
        Smeter->setProgress(state.signalLevel);
        if ((!DeviceRun->isHidden() || !DeviceNic->isHidden()) && dialogue.stopSeen) ShowRunState();
    } else if (line.contains("COPS")) {
        ShowRunState();
    }
}

void TForm1::uploadStepped(int line) {
    setPosition(Prubeh, line);
}

void TForm1::uploadWaiting() {
    RXDled->setVisible(RXDled->isHidden());
}

void TForm1::uploaded(const QString& warning) {
    Prubeh->hide();
    if (!warning.isEmpty()) dialogs.reportError(warning);
    runDeferred();
}
