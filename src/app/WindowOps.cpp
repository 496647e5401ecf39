/*
 * Switches the window's controls between the unit's run and stop states, ends a wait by stopping
 * its timer and hiding the progress bar, and empties every entry view for a fresh listing.
 */
#include "app/TForm1.h"
#include "files/PhoneBookList.h"
#include "modules/EntryTree.h"
#include "widgets/Picture.h"

void TForm1::ShowRunState() {
    showDeviceState(DeviceRun);
    LoadORU->setEnabled(false);
    SaveORU->setEnabled(false);
}

void TForm1::ShowStopState() {
    showDeviceState(DeviceStop);
    LoadORU->setEnabled(true);
    SaveORU->setEnabled(true);
}

void TForm1::EndWait() {
    Cekani->stop();
    Prubeh->hide();
    SaveORU->setEnabled(true);
    RunORU->setEnabled(true);
}

void TForm1::ResetEntryView() {
    PhoneBook1->clearLines();
    // Set alongside the emptied views, so the next entry listed counts as the first.
    dialogue.firstEntryPending = true;
    for (EntryTree* tree : {TreeButtons, TreeButtonsSel, TreeMemo, TreeMemoSel, TreeCode})
        tree->clear();
}
