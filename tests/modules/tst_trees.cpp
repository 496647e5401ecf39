/*
 * Tests how read-back entries land in the five EntryTrees. The shape of the name decides between
 * TreeButtons, TreeMemo and TreeCode, and the button and memo filters in the form state decide
 * which entries the two selection trees also get. The tests cover the byte-wise order of nodes and
 * a selection that stays on its node while texts move. They also cover the DETECT entry ticking
 * the box, the trees emptying at the first entry no setting claims, and the click handlers that
 * set filters or fill the editors. The last tests cover deletes, which send a command and leave
 * the trees as they are until the reread rebuilds them. Node texts read "location:name[number]"
 * and are compared through nodes().
 */
#include "FormFixture.h"
#include "TestData.h"
#include "ViewTexts.h"

#include "modules/EntryTree.h"

#include <QSignalSpy>
#include <QtTest>

// Module entries in the five trees: where a read-back puts them, their order, selecting a button or a
// memory and one of its numbers, and deleting an entry.
class TreesTest : public QObject {
    Q_OBJECT
private slots:
    void placement_data();
    void placement();
    void ordering_data();
    void ordering();
    void aSelectedNodeStaysInPlace();
    void detectEntry_data();
    void detectEntry();
    void everyReadBackStartsFromEmptyTrees();
    void selectingAButtonOrMemoListsItsNumbers_data();
    void selectingAButtonOrMemoListsItsNumbers();
    void selectingANumberFillsTheEditor_data();
    void selectingANumberFillsTheEditor();
    void aPositionThatIsNoDigitIsReported();
    void clicksWithoutSelectionDoNothing();
    void deleteClearsTheSelectedLocation_data();
    void deleteClearsTheSelectedLocation();
    void deleteStartsAReRead();
};

namespace {

// A window after start-up, ready for a fresh read-back, with its start-up traffic forgotten.
struct Fixture : FormFixture {
    // Start-up traffic is cleared before the view reset, so checks of sent commands see only what
    // the test causes.
    Fixture() {
        port.clearSent();
        form->ResetEntryView();
    }
    // Looks the tree up by object name; a name that matches no child gives a null pointer.
    EntryTree* tree(const QString& name) const { return form->findChild<EntryTree*>(name); }
};

// All five trees, so that each placement case checks every tree and not only the ones expected to
// hold the entry.
const QStringList treeNames{"TreeButtons", "TreeButtonsSel", "TreeMemo", "TreeMemoSel", "TreeCode"};

} // namespace

void TreesTest::placement_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("buttonFilter");
    QTest::addColumn<QByteArray>("memoFilter");
    QTest::addColumn<QStringList>("trees");

    // A null filter, so no selection tree takes the entry.
    const QByteArray none;
    QTest::newRow("memory number") << QByteArray("M1-2") << none << none << QStringList{"TreeMemo"};
    // A memory name needs a hyphen followed by one digit; "M12" and "M1-23" go nowhere.
    QTest::newRow("memory without hyphen") << QByteArray("M12") << none << none << QStringList{};
    QTest::newRow("memory with two digits after the hyphen")
        << QByteArray("M1-23") << none << none << QStringList{};
    QTest::newRow("M alone") << QByteArray("M") << none << none << QStringList{"TreeMemo"};
    QTest::newRow("button number") << QByteArray("B3-1") << none << none << QStringList{"TreeButtons"};
    QTest::newRow("B alone") << QByteArray("B") << none << none << QStringList{"TreeButtons"};
    // A name that fits the letter-name-hyphen form goes to the buttons even without digits.
    QTest::newRow("a plain name that fits the form")
        << QByteArray("Bob-x") << none << none << QStringList{"TreeButtons"};
    QTest::newRow("access code") << QByteArray("C1234C") << none << none << QStringList{"TreeCode"};
    QTest::newRow("empty code") << QByteArray("CC") << none << none << QStringList{"TreeCode"};
    QTest::newRow("C alone") << QByteArray("C") << none << none << QStringList{"TreeCode"};
    // After its opening C a code holds only characters up to a closing C; "C1C1" and "C12" are no
    // codes.
    QTest::newRow("code with a digit after its C") << QByteArray("C1C1") << none << none << QStringList{};
    QTest::newRow("C12 is no code") << QByteArray("C12") << none << none << QStringList{};
    // Two digits after the hyphen keep B5-10 out of TreeButtons, but the filter, a plain prefix,
    // still lists it in the selection.
    QTest::newRow("B5-10 only in the selection of B5-")
        << QByteArray("B5-10") << QByteArray("B5-") << none << QStringList{"TreeButtonsSel"};
    QTest::newRow("B1-3 in the selection of B1-")
        << QByteArray("B1-3") << QByteArray("B1-") << none << QStringList{"TreeButtons", "TreeButtonsSel"};
    // "B11-1" does not start with "B1-", so only the big tree takes it.
    QTest::newRow("B11-1 not in the selection of B1-")
        << QByteArray("B11-1") << QByteArray("B1-") << none << QStringList{"TreeButtons"};
    QTest::newRow("M3-1 in the selection of M3-")
        << QByteArray("M3-1") << none << QByteArray("M3-") << QStringList{"TreeMemo", "TreeMemoSel"};
    QTest::newRow("M31-1 not in the selection of M3-")
        << QByteArray("M31-1") << none << QByteArray("M3-") << QStringList{"TreeMemo"};
    QTest::newRow("settings entries stay out") << QByteArray("BBUTTON1") << none << none << QStringList{};
    QTest::newRow("DETECT stays out") << QByteArray("DETECT") << none << none << QStringList{};
}

void TreesTest::placement() {
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, buttonFilter);
    QFETCH(QByteArray, memoFilter);
    QFETCH(QStringList, trees);

    Fixture f;
    // Filters are set before the read-back because entries are placed as they arrive.
    f.form->state.buttonFilter = buttonFilter;
    f.form->state.memoFilter = memoFilter;
    f.asked("AT+CPBR=1,250");
    f.say({entryLine(31, "+420777", name)});
    for (const QString& treeName : treeNames) {
        // The entry is expected as "31:name[+420777]" in each listed tree and in no other.
        const QByteArrayList expected =
            trees.contains(treeName) ? QByteArrayList{"31:" + name + "[+420777]"} : QByteArrayList{};
        QCOMPARE(nodes(f.tree(treeName)), expected);
    }
}

void TreesTest::ordering_data() {
    QTest::addColumn<QByteArrayList>("names");
    QTest::addColumn<QList<int>>("order");

    QTest::newRow("names compare byte by byte, not as numbers")
        << QByteArrayList{"B3-2", "B3-1", "B12-1"} << QList<int>{3, 2, 1};
    // '-' is below '2' as a byte, so B1-7 sorts before B12-1; with B1-1 first and B2-1 last, the
    // order is 3, 2, 1, 4.
    QTest::newRow("the hyphen sorts before the digits")
        << QByteArrayList{"B12-1", "B1-7", "B1-1", "B2-1"} << QList<int>{3, 2, 1, 4};
    QTest::newRow("equal names keep their order of arrival")
        << QByteArrayList{"B2-1", "B1-1", "B2-1", "B1-1"} << QList<int>{2, 4, 1, 3};
    QTest::newRow("a prefix comes first") << QByteArrayList{"B1-1", "B"} << QList<int>{2, 1};
    // Bytes compare as unsigned: 'Z' < 'z' < a byte above 127.
    QTest::newRow("bytes above 127 come after the letters")
        << QByteArrayList{"B\xe9-1", "Bz-1", "BZ-1"} << QList<int>{3, 2, 1};
    QTest::newRow("already in order") << QByteArrayList{"B1-1", "B1-2", "B2-1"} << QList<int>{1, 2, 3};
}

void TreesTest::ordering() {
    QFETCH(QByteArrayList, names);
    QFETCH(QList<int>, order);

    Fixture f;
    QByteArrayList lines;
    for (int i = 0; i < names.size(); ++i)
        lines << entryLine(i + 1, "5", names[i]);
    f.asked("AT+CPBR=1,250");
    f.say(lines);
    QByteArrayList expected;
    // Indexes in order are 1-based positions in names, which are also the entries' locations.
    for (const int index : order)
        expected << QByteArray::number(index) + ':' + names[index - 1] + "[5]";
    QCOMPARE(nodes(f.form->TreeButtons), expected);
}

void TreesTest::aSelectedNodeStaysInPlace() {
    // Sorting moves texts between the nodes, so a new text that sorts in front of the selection moves
    // into the selected node.
    Fixture f;
    EntryTree* tree = f.form->TreeCode;
    tree->addNode("1:C1C[a]");
    tree->addNode("2:C3C[b]");
    tree->selectNode(1);
    // C2C sorts between C1C and C3C, so its text moves into node 1, which is still the selected
    // node.
    tree->addNode("3:C2C[c]");
    QCOMPARE(tree->selectedText(), QByteArray("3:C2C[c]"));
    // C4C sorts last, so the selected node keeps its text.
    tree->addNode("4:C4C[d]");
    QCOMPARE(tree->selectedText(), QByteArray("3:C2C[c]"));
    QCOMPARE(nodes(tree), (QByteArrayList{"1:C1C[a]", "3:C2C[c]", "2:C3C[b]", "4:C4C[d]"}));
}

void TreesTest::detectEntry_data() {
    QTest::addColumn<QByteArray>("number");
    QTest::addColumn<bool>("ticked");

    QTest::newRow("number 1 ticks the box") << QByteArray("1") << true;
    QTest::newRow("number 0 changes nothing") << QByteArray("0") << false;
}

void TreesTest::detectEntry() {
    QFETCH(QByteArray, number);
    QFETCH(bool, ticked);

    Fixture f;
    TForm1& form = *f.form;
    // A preset value shows that a DETECT entry with number 0 leaves the remembered line alone.
    form.state.detectLine = "earlier";
    // The monitor is cleared so the check sees only the line logged for this entry.
    form.Monitor->clear();
    QSignalSpy clicks(form.DetBut, &QCheckBox::clicked);
    f.asked("AT+CPBR=1,250");
    f.say({entryLine(40, number, "DETECT")});
    QCOMPARE(form.DetBut->isChecked(), ticked);
    QCOMPARE(form.state.detectLine, ticked ? QByteArray("40:DETECT[1]") : QByteArray("earlier"));
    // A ticking entry is logged as its node text on a new line at the monitor's end.
    QCOMPARE(form.Monitor->toPlainText().endsWith(QStringLiteral("\n40:DETECT[1]")), ticked);
    // The box only shows the state: its click action is not run.
    QCOMPARE(clicks.count(), 0);
}

void TreesTest::everyReadBackStartsFromEmptyTrees() {
    Fixture f;
    TForm1& form = *f.form;
    form.dialogue.firstEntryPending = false;
    for (const QString& treeName : treeNames)
        f.tree(treeName)->addNode("99:old[1]");
    // A read-back started by Stop: the trees are emptied at its first entry that no setting claims, and
    // that entry, here a module entry, keeps its node.
    form.dialogue.firstEntryPending = true;
    form.state.buttonFilter = "B2-";
    f.asked("AT+CPBR=1,250");
    // ADMIN1 and VER are claimed by settings, so the old nodes survive them.
    f.say({entryLine(1, "1", "ADMIN1"), entryLine(2, "2.0", "VER")});
    QCOMPARE(nodes(form.TreeCode), QByteArrayList{"99:old[1]"});
    // B2-1 is the first unclaimed entry: the trees are emptied, then it lands in TreeButtons and,
    // through the "B2-" filter, in TreeButtonsSel; M1-1 goes to TreeMemo but matches no memo
    // filter.
    f.say({entryLine(3, "555", "B2-1"), entryLine(4, "666", "M1-1")});
    QCOMPARE(nodes(form.TreeButtons), QByteArrayList{"3:B2-1[555]"});
    QCOMPARE(nodes(form.TreeButtonsSel), QByteArrayList{"3:B2-1[555]"});
    QCOMPARE(nodes(form.TreeMemo), QByteArrayList{"4:M1-1[666]"});
    QCOMPARE(nodes(form.TreeMemoSel), QByteArrayList{});
    QCOMPARE(nodes(form.TreeCode), QByteArrayList{});
}

void TreesTest::selectingAButtonOrMemoListsItsNumbers_data() {
    QTest::addColumn<QString>("big");
    QTest::addColumn<QString>("selection");
    QTest::addColumn<QByteArrayList>("names");
    QTest::addColumn<int>("clicked");
    QTest::addColumn<QByteArray>("filter");
    QTest::addColumn<QList<int>>("listed");

    // Sorted, the buttons read B1-1, B1-3, B11-1, B2-1; index 1 is B1-3, giving filter "B1-" and
    // locations 3 and 1 in name order.
    QTest::newRow("button 1, not button 11")
        << "TreeButtons"
        << "TreeButtonsSel" << QByteArrayList{"B1-3", "B11-1", "B1-1", "B2-1"} << 1 << QByteArray("B1-")
        << QList<int>{3, 1};
    // Sorted, the memories read M1-1, M12-1, M12-2; index 2 is M12-2, giving filter "M12-" and
    // locations 3 and 1.
    QTest::newRow("memory 12") << "TreeMemo"
                               << "TreeMemoSel" << QByteArrayList{"M12-2", "M1-1", "M12-1"} << 2
                               << QByteArray("M12-") << QList<int>{3, 1};
    // The bare name "B" has no number part, so the filter stays empty and nothing is listed.
    QTest::newRow("B alone gives no selection")
        << "TreeButtons"
        << "TreeButtonsSel" << QByteArrayList{"B", "B1-1"} << 0 << QByteArray() << QList<int>{};
}

void TreesTest::selectingAButtonOrMemoListsItsNumbers() {
    QFETCH(QString, big);
    QFETCH(QString, selection);
    QFETCH(QByteArrayList, names);
    QFETCH(int, clicked);
    QFETCH(QByteArray, filter);
    QFETCH(QList<int>, listed);

    Fixture f;
    TForm1& form = *f.form;
    QByteArrayList lines;
    for (int i = 0; i < names.size(); ++i)
        lines << entryLine(i + 1, "5", names[i]);
    f.asked("AT+CPBR=1,250");
    f.say(lines);
    // A stale node shows that the click replaces the selection tree's contents instead of adding
    // to them.
    f.tree(selection)->addNode("99:stale[1]");
    f.tree(big)->selectNode(clicked);
    form.run([&] { big == QLatin1String("TreeButtons") ? form.TreeButtonsClick() : form.TreeMemoClick(); });

    QCOMPARE(big == QLatin1String("TreeButtons") ? form.state.buttonFilter : form.state.memoFilter, filter);
    QByteArrayList expected;
    for (const int index : listed)
        expected << QByteArray::number(index) + ':' + names[index - 1] + "[5]";
    QCOMPARE(nodes(f.tree(selection)), expected);

    // The filter outlives the read-back: the next one lists the same numbers again.
    form.ResetEntryView();
    // The repeated read-back goes through the same filter, which the reset did not clear.
    f.say(lines);
    QCOMPARE(nodes(f.tree(selection)), expected);
}

void TreesTest::selectingANumberFillsTheEditor_data() {
    QTest::addColumn<bool>("button");
    QTest::addColumn<QByteArray>("node");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("number");

    // From "B12-2" the name is 12 and position 2 becomes combo index 1; the number comes from the
    // brackets.
    QTest::newRow("button 12, second number")
        << true << QByteArray("31:B12-2[+420777]") << "12" << 1 << "(B12-2)"
        << "+420777";
    QTest::newRow("memory 5, seventh number") << false << QByteArray("8:M5-7[*123#]") << "5" << 6 << "(M5-7)"
                                              << "*123#";
    // Empty brackets give an empty number without an error.
    QTest::newRow("an empty number") << true << QByteArray("9:B3-1[]") << "3" << 0 << "(B3-1)"
                                     << "";
}

void TreesTest::selectingANumberFillsTheEditor() {
    QFETCH(bool, button);
    QFETCH(QByteArray, node);
    QFETCH(QString, name);
    QFETCH(int, position);
    QFETCH(QString, label);
    QFETCH(QString, number);

    Fixture f;
    TForm1& form = *f.form;
    EntryTree* tree = button ? form.TreeButtonsSel : form.TreeMemoSel;
    tree->addNode(node);
    tree->selectNode(0);
    form.run([&] { button ? form.TreeButtonsSelClick() : form.TreeMemoSelClick(); });
    QCOMPARE((button ? form.Button : form.Memo)->text(), name);
    QCOMPARE((button ? form.PosButton : form.PosMemo)->currentIndex(), position);
    QCOMPARE((button ? form.LabelButton : form.LabelMemo)->text(), label);
    QCOMPARE((button ? form.ButtonPNumber : form.MemoPNumber)->text(), number);
    // The node stays selected for a following write or delete.
    QCOMPARE(tree->selectedText(), node);
    QVERIFY(f.dialogs.errors.isEmpty());
}

void TreesTest::aPositionThatIsNoDigitIsReported() {
    Fixture f;
    TForm1& form = *f.form;
    // A preset index shows that the handler leaves the position alone when it fails.
    form.PosButton->setCurrentIndex(3);
    form.TreeButtonsSel->addNode("31:B12-x[+420777]");
    form.TreeButtonsSel->selectNode(0);
    form.run([&] { form.TreeButtonsSelClick(); });
    QCOMPARE(f.dialogs.errors.size(), 1);
    // The handler ends at the position: the name is filled, the position and the number are not.
    QCOMPARE(form.Button->text(), QStringLiteral("12"));
    QCOMPARE(form.PosButton->currentIndex(), 3);
    QCOMPARE(form.ButtonPNumber->text(), QString());
}

// Every tree holds a node but none is selected, so each handler must leave filters, selection
// trees and editors as they were.
void TreesTest::clicksWithoutSelectionDoNothing() {
    Fixture f;
    TForm1& form = *f.form;
    form.state.buttonFilter = "B1-";
    form.state.memoFilter = "M1-";
    form.TreeButtons->addNode("1:B2-1[5]");
    form.TreeMemo->addNode("2:M2-1[5]");
    form.TreeButtonsSel->addNode("3:B1-1[5]");
    form.TreeMemoSel->addNode("4:M1-1[5]");
    form.run([&] {
        form.TreeButtonsClick();
        form.TreeMemoClick();
        form.TreeButtonsSelClick();
        form.TreeMemoSelClick();
    });
    QCOMPARE(form.state.buttonFilter, QByteArray("B1-"));
    QCOMPARE(form.state.memoFilter, QByteArray("M1-"));
    QCOMPARE(nodes(form.TreeButtonsSel), QByteArrayList{"3:B1-1[5]"});
    QCOMPARE(nodes(form.TreeMemoSel), QByteArrayList{"4:M1-1[5]"});
    QCOMPARE(form.Button->text(), QString());
    QCOMPARE(form.Memo->text(), QString());
    QVERIFY(f.dialogs.errors.isEmpty());
}

void TreesTest::deleteClearsTheSelectedLocation_data() {
    QTest::addColumn<QString>("tree");
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<bool>("portChosen");
    QTest::addColumn<QByteArrayList>("sent");

    QTest::newRow("DelButton") << "TreeButtons"
                               << "DelButton" << true << true << QByteArrayList{"AT+CPBW=31"};
    QTest::newRow("DelButtonSel") << "TreeButtonsSel"
                                  << "DelButtonSel" << true << true << QByteArrayList{"AT+CPBW=31"};
    QTest::newRow("DelMemo") << "TreeMemo"
                             << "DelMemo" << true << true << QByteArrayList{"AT+CPBW=31"};
    QTest::newRow("DelMemoSel") << "TreeMemoSel"
                                << "DelMemoSel" << true << true << QByteArrayList{"AT+CPBW=31"};
    QTest::newRow("DelCode") << "TreeCode"
                             << "DelCode" << true << true << QByteArrayList{"AT+CPBW=31"};
    QTest::newRow("nothing selected sends nothing") << "TreeButtons"
                                                    << "DelButton" << false << true << QByteArrayList{};
    QTest::newRow("no port sends nothing") << "TreeCode"
                                           << "DelCode" << true << false << QByteArrayList{};
}

void TreesTest::deleteClearsTheSelectedLocation() {
    QFETCH(QString, tree);
    QFETCH(QString, button);
    QFETCH(bool, selected);
    QFETCH(bool, portChosen);
    QFETCH(QByteArrayList, sent);

    Fixture f;
    TForm1& form = *f.form;
    // After sorting by name, "A" comes first, so index 1 is the node whose location is written
    // with blanks around it; the expected "AT+CPBW=31" shows the blanks are dropped.
    f.tree(tree)->addNode(" 31 :X1-1[5]");
    f.tree(tree)->addNode("7:A[5]");
    if (selected) f.tree(tree)->selectNode(1);
    // Without a chosen port no delete goes out, though the reread is still marked pending.
    f.port.chosen = portChosen;
    // The user agrees to each delete that can go out.
    if (selected && portChosen) f.dialogs.confirmAnswers << true;
    // Through the button, as the user deletes.
    form.findChild<QPushButton*>(button)->click();
    QCOMPARE(f.port.commands(), sent);
    QVERIFY2(f.dialogs.problems().isEmpty(), qPrintable(f.dialogs.problems()));
    // A reread is pending in every case, even when nothing was sent.
    QVERIFY(form.dialogue.rereadPending);
    // The trees are never edited locally.
    QCOMPARE(f.tree(tree)->nodeCount(), 2);
}

void TreesTest::deleteStartsAReRead() {
    Fixture f;
    TForm1& form = *f.form;
    form.unit.setDtr(true);
    form.state.memoFilter = "M1-";
    // M1-1 sorts first, so index 0 selects location 10.
    form.TreeMemo->addNode("10:M1-1[111]");
    form.TreeMemo->addNode("11:M1-2[222]");
    form.TreeMemo->selectNode(0);
    f.dialogs.confirmAnswers << true;
    form.DelMemo->click();
    // The module's "OK" to the delete starts a full read-back, which rebuilds the trees from the SIM.
    f.say({"OK", "#SPN: NET", "OK", "+CPBR: (1-250),40,18", "OK", entryLine(11, "222", "M1-2"), "OK"});
    // The delete goes out first, then AT#SPN, the size query and the read of locations 1 to 250.
    QCOMPARE(f.port.commands(), (QByteArrayList{"AT+CPBW=10", "AT#SPN", "AT+CPBR=?", "AT+CPBR=1,250"}));
    QVERIFY(!form.dialogue.rereadPending);
    // Only location 11 comes back, and the "M1-" filter also lists it in the selection tree.
    QCOMPARE(nodes(form.TreeMemo), QByteArrayList{"11:M1-2[222]"});
    QCOMPARE(nodes(form.TreeMemoSel), QByteArrayList{"11:M1-2[222]"});
}

QTEST_MAIN(TreesTest)
#include "tst_trees.moc"
