/*
 * Connects the window's controls to TForm1's handlers, table by table, through bind, so each
 * signal reaches either a member function or a lambda that is given the form. bindHandlers covers
 * the window-wide buttons, timers and keys, then calls bindFind, bindSettingHandlers and
 * bindModuleHandlers for the search, the unit's settings and the button, memo and code entries.
 * Controls that come in indexed rows (the seven number rows, the five code modes) get lambdas that
 * carry their index by value.
 */
#include "app/ButtonKeys.h"
#include "app/ConfirmProgramming.h"
#include "app/TForm1.h"
#include "config/PastedNumber.h"
#include "core/Bytes.h"
#include "files/PhoneBookList.h"
#include "modules/EntryTree.h"
#include "widgets/StatusPanels.h"

#include <QTreeWidget>

// Which handler each control runs. Every handler runs inside the guard.
void TForm1::bindHandlers() {
    using F = TForm1;
    // Each pair is a control and the member it runs on click. One loop makes every connection, so
    // a new button needs only one more row here.
    const std::pair<QPushButton*, void (TForm1::*)()> clicks[] = {{RunORU, &F::RunORUClick},
                                                                  {Save, &F::SaveClick},
                                                                  {signal, &F::signalClick},
                                                                  {IMEI, &F::IMEIClick},
                                                                  {Inicializace, &F::InicializaceClick},
                                                                  {SaveMonitor, &F::SaveMonitorClick},
                                                                  {LoadList, &F::LoadListClick},
                                                                  {ClrList, &F::ClrListClick},
                                                                  {Upgrade, &F::UpgradeClick},
                                                                  {LineIn, &F::LineInClick},
                                                                  {LineDel, &F::LineDelClick}};
    for (const auto& [control, handler] : clicks)
        bind(control, &QPushButton::clicked, handler);
    // What puts other content in the window's place asks first while the window holds edits it would lose.
    const std::tuple<QPushButton*, void (TForm1::*)(), QString> replacing[] = {
        {StopORU, &F::StopORUClick, QStringLiteral("Stop reads the unit's configuration into the window.")},
        {LoadORU, &F::LoadORUClick, QStringLiteral("Load reads the unit's configuration into the window.")},
        {Load, &F::LoadClick, QStringLiteral("Loading a file puts its configuration into the window.")},
        {RestoreBackup, &F::RestoreBackupClick,
         QStringLiteral("Restoring a backup puts the backup's configuration into the window.")}};
    // The lambda copies handler and text by init-capture because the table is local and is gone
    // once bindHandlers returns, while the connection outlives it. When mayReplaceEdits refuses,
    // the handler never runs and the window stays as it was.
    for (const auto& [control, handler, replacement] : replacing)
        bind(control, &QPushButton::clicked, [handler = handler, replacement = replacement](F* form) {
            if (form->mayReplaceEdits(replacement)) std::invoke(handler, form);
        });
    bindFind();
    // The file's keys are the usual ones; the unit's are function keys, so that programming the unit
    // is never a slip from saving the file.
    giveKey(Save, QKeySequence::Save);
    giveKey(Load, QKeySequence::Open);
    giveKey(StopORU, Qt::Key_F5);
    giveKey(RunORU, Qt::Key_F6);
    // SaveORU is in none of the tables above, so confirmAndProgram is its only click handler.
    giveKey(SaveORU, Qt::Key_F9);
    // Programming is confirmed first, with what it would change, and the unit's configuration is kept.
    bind(SaveORU, &QPushButton::clicked, [](F* form) { confirmAndProgram(*form); });
    // activated is sent only when the user picks an item, so setting the code page from code does
    // not run the handler again.
    bind(CodePageChoice, &QComboBox::activated, &F::CodePageChoiceChange);
    bind(Cekani, &QTimer::timeout, &F::CekaniTimer);
    bind(LedTimer, &QTimer::timeout, &F::LedTimerTimer);
    bindSettingHandlers();
    bindModuleHandlers();
}

// Enter in the search field finds as the button does, and a name that is not there is said on the
// status bar, since the list alone shows no change.
void TForm1::bindFind() {
    // Enter clicks Find, so the key and the button run the same lambda below rather than two
    // separate connections.
    connect(FindN, &QLineEdit::returnPressed, Find, &QPushButton::click);
    bind(Find, &QPushButton::clicked, [](TForm1* form) {
        form->FindClick();
        const QString name = form->FindN->text();
        // FindClick has already run. The name is looked up again here only to decide whether a
        // message is needed, and a found name (index 0 or more) leaves the status bar as it is.
        if (form->PhoneBook1->findName(toBytes(name)) >= 0) return;
        // A long name is shortened in its middle: the sentence fits beside the port's panels.
        const QString shown = form->StatusBar1->fontMetrics().elidedText(name, Qt::ElideMiddle, 200);
        // The message clears itself after 8000 ms, that is eight seconds.
        form->StatusBar1->showMessage(QStringLiteral("No name \"%1\" in the phone book.").arg(shown), 8000);
    });
}

void TForm1::bindSettingHandlers() {
    using F = TForm1;
    const std::pair<QCheckBox*, void (TForm1::*)()> checks[] = {{RelRing1, &F::RelRing1Click},
                                                                {RelRingAll1, &F::RelRingAll1Click},
                                                                {RelRing2, &F::RelRing2Click},
                                                                {RelRingAll2, &F::RelRingAll2Click}};
    // toggled is sent on every change of the check state, also one made by code, so loading values
    // into these boxes runs their handlers too.
    for (const auto& [control, handler] : checks)
        bind(control, &QCheckBox::toggled, handler);
    const std::pair<QRadioButton*, void (TForm1::*)()> radios[] = {
        {SIMCall, &F::SIMCallClick}, {AllCall, &F::AllCallClick}, {RelSMS1, &F::RelSMS1Click},
        {RelCam1, &F::RelCam1Click}, {RelLi1, &F::RelLi1Click},   {RelBut1, &F::RelBut1Click},
        {RelSMS2, &F::RelSMS2Click}, {RelCam2, &F::RelCam2Click}, {RelLi2, &F::RelLi2Click},
        {RelBut2, &F::RelBut2Click}};
    for (const auto& [control, handler] : radios)
        bindChecked(control, handler);
    const std::pair<QLineEdit*, void (TForm1::*)()> edits[] = {{RelCode1, &F::RelCode1Change},
                                                               {RelCode2, &F::RelCode2Change},
                                                               {RelTime1, &F::RelTime1Change},
                                                               {RelTime2, &F::RelTime2Change}};
    // textChanged, unlike textEdited, also fires when code sets the text, so filling these edits
    // runs their handlers.
    for (const auto& [control, handler] : edits)
        bind(control, &QLineEdit::textChanged, handler);
    // The settings controls without an interlock write their change into the options as it is.
    const auto edited = [](F* form) { form->editSettings(); };
    for (QSlider* volume : {VolMic, VolSpk})
        bind(volume, &QSlider::valueChanged, edited);
    // Each toggled signal of these buttons, whether it turns them on or off, calls editSettings
    // through the same lambda.
    for (QAbstractButton* box :
         std::initializer_list<QAbstractButton*>{NoCall, SendSMS, ClockGSM, TonBeep, TonRing, TonVoice,
                                                 PortDis, PortEtons, PortESMS, RelSW1, RelSW2, DirectCall})
        bind(box, &QAbstractButton::toggled, edited);
    bind(waiting, &QComboBox::currentIndexChanged, edited);
    // WaitBUF is followed by its text rather than its index, so a text that changes while the
    // index stays the same still reaches editSettings.
    bind(WaitBUF, &QComboBox::currentTextChanged, edited);
    for (int i = 0; i < 7; ++i) {
        // The arrays are 0-based but the handlers take the row's number, so ADMIN[0] calls
        // ADMINChange(1) and ADMIN[6] calls ADMINChange(7). n is copied into each lambda.
        const int n = i + 1;
        bind(ADMIN[i], &QLineEdit::textChanged, [n](F* form) { form->ADMINChange(n); });
        bind(ABUTTON[i], &QLineEdit::textChanged, [n](F* form) { form->ABUTTONChange(n); });
        bind(AABUTTON[i], &QLineEdit::textChanged, [n](F* form) { form->AABUTTONChange(n); });
        bind(BBUTTON[i], &QLineEdit::textChanged, [n](F* form) { form->BBUTTONChange(n); });
        // All four edits of the row get the pasted-number cleaning as well as their change
        // handlers.
        for (QLineEdit* number : {ADMIN[i], ABUTTON[i], AABUTTON[i], BBUTTON[i]})
            cleanPastedNumbers(number);
    }
}

void TForm1::bindModuleHandlers() {
    using F = TForm1;
    const std::pair<QPushButton*, void (TForm1::*)()> clicks[] = {
        {DelButton, &F::DelButtonClick},     {DelButtonSel, &F::DelButtonSelClick},
        {DelMemo, &F::DelMemoClick},         {DelMemoSel, &F::DelMemoSelClick},
        {DelCode, &F::DelCodeClick},         {AddButton, &F::AddButtonClick},
        {WriteButton, &F::WriteButtonClick}, {AddMemo, &F::AddMemoClick},
        {WriteMemo, &F::WriteMemoClick},     {AddCode, &F::AddCodeClick}};
    for (const auto& [control, handler] : clicks)
        bind(control, &QPushButton::clicked, handler);
    // Modes 0 to 4 each have a write button and a code edit. mode is copied into the lambdas, so
    // WriteCode[3] writes with mode 3 and edits in CodeM[3] relabel only mode 3.
    for (int mode = 0; mode < 5; ++mode) {
        bind(WriteCode[mode], &QPushButton::clicked, [mode](F* form) { form->WriteCodeClick(mode); });
        bind(CodeM[mode], &QLineEdit::textChanged, [mode](F* form) { form->CodeMChange(mode); });
    }
    // Detection acts on the user's click only: the read-back ticks the box without running it.
    bind(DetBut, &QCheckBox::clicked, &F::DetButClick);
    const std::pair<QLineEdit*, void (TForm1::*)()> edits[] = {{Memo, &F::MemoChange},
                                                               {MemoPNumber, &F::MemoPNumberChange},
                                                               {Button, &F::ButtonChange},
                                                               {ButtonPNumber, &F::ButtonPNumberChange}};
    for (const auto& [control, handler] : edits)
        bind(control, &QLineEdit::textChanged, handler);
    cleanPastedNumbers(MemoPNumber);
    cleanPastedNumbers(ButtonPNumber);
    // The position boxes act on the user's pick only.
    bind(PosMemo, &QComboBox::activated, &F::PosMemoChange);
    bind(PosButton, &QComboBox::activated, &F::PosButtonChange);
    const std::pair<EntryTree*, void (TForm1::*)()> trees[] = {{TreeButtons, &F::TreeButtonsClick},
                                                               {TreeMemo, &F::TreeMemoClick},
                                                               {TreeButtonsSel, &F::TreeButtonsSelClick},
                                                               {TreeMemoSel, &F::TreeMemoSelClick},
                                                               {TreeCode, &F::OnClickCode}};
    // itemClicked comes from a click on an item, so moving the selection by other means does not
    // fill the fields from the entry.
    for (const auto& [control, handler] : trees)
        bind(control, &QTreeWidget::itemClicked, handler);
}
