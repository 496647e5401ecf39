/*
 * Drives the form's editable combo boxes through their line edits. It checks that typing a text
 * and pressing Return leaves each item list as it was, while the box shows the typed text and a
 * listed value also selects its index. The second test fills parameter string 3 and runs
 * ParamsToControls. WaitBUF must then keep its nine items and select the item named by the decoded
 * first field, or nothing for 0. Every row builds its own FormFixture, so no box state carries
 * from one row to the next.
 */
#include "FormFixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QtTest>

// The editable combo boxes: their item lists are fixed, a typed text stays only the box's text, and a
// decoded value outside the list selects nothing.
class CombosTest : public QObject {
    Q_OBJECT
private slots:
    void typedTextNeverBecomesAnItem_data();
    void typedTextNeverBecomesAnItem();
    void decodedWaitingSelectsItsItemOrNone_data();
    void decodedWaitingSelectsItsItemOrNone();
};

namespace {

// Copies the items in index order. Taking it before typing lets the list after Return be compared
// entry for entry; an empty box gives an empty list.
QStringList itemsOf(const QComboBox* box) {
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

} // namespace

void CombosTest::typedTextNeverBecomesAnItem_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    // An index of -1 means the row checks only the items and the text, not currentIndex.
    QTest::addColumn<int>("index");

    QTest::newRow("WaitBUF, beyond the list") << "WaitBUF"
                                              << "12" << -1;
    // The row expects WaitBUF's "5" at index 4, one below its value, as the decoding test expects
    // "9" at index 8.
    QTest::newRow("WaitBUF, a listed value selects it") << "WaitBUF"
                                                        << "5" << 4;
    QTest::newRow("PosMemo") << "PosMemo"
                             << "9" << -1;
    QTest::newRow("PosButton") << "PosButton"
                               << "9" << -1;
    QTest::newRow("PosButton, a letter") << "PosButton"
                                         << "x" << -1;
    // addRow formats the box's object name into the row name, so each box gets its own row.
    for (const char* box : {"M1Acces", "M3Acces", "M4Acces"})
        QTest::addRow("%s", box) << box << "7" << -1;
    for (const char* box : {"FromM2", "ToM2", "FromM3"})
        QTest::addRow("%s", box) << box << "13" << -1;
    for (const char* box : {"FromD2", "ToD2", "FromD3"})
        QTest::addRow("%s", box) << box << "32" << -1;
    for (const char* box : {"FromHours", "ToHours"})
        QTest::addRow("%s", box) << box << "24" << -1;
    // Unlike WaitBUF, the hours box is expected to hold "05" at index 5, while "24" lies outside
    // its list.
    QTest::newRow("FromHours, a listed value selects it") << "FromHours"
                                                          << "05" << 5;
}

void CombosTest::typedTextNeverBecomesAnItem() {
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(int, index);

    FormFixture f;
    // The box is looked up by object name; a wrong name fails the row here instead of crashing on
    // a null pointer.
    auto* combo = f.form->findChild<QComboBox*>(box);
    QVERIFY(combo);
    const QStringList items = itemsOf(combo);
    // Selecting all first makes the typed text replace the current text rather than be inserted
    // into it.
    combo->lineEdit()->selectAll();
    QTest::keyClicks(combo->lineEdit(), typed);
    // Return is the key on which an editable QComboBox adds its text as an item under its default
    // insert policy, so the comparison below catches any such addition.
    QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
    // Enter a second time, as an impatient user does: still no new item.
    QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
    QCOMPARE(itemsOf(combo), items);
    QCOMPARE(combo->currentText(), typed);
    if (index >= 0) QCOMPARE(combo->currentIndex(), index);
}

void CombosTest::decodedWaitingSelectsItsItemOrNone_data() {
    QTest::addColumn<QByteArray>("parKey");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text");

    QTest::newRow("first") << QByteArray("1#0") << 0 << "1";
    QTest::newRow("last") << QByteArray("9#1") << 8 << "9";
    QTest::newRow("0 is no item") << QByteArray("0#0") << -1 << "";
}

void CombosTest::decodedWaitingSelectsItsItemOrNone() {
    QFETCH(QByteArray, parKey);
    QFETCH(int, index);
    QFETCH(QString, text);

    FormFixture f;
    TForm1& form = *f.form;
    // A typed text before the decoding gives way to the decoded value.
    form.WaitBUF->lineEdit()->selectAll();
    QTest::keyClicks(form.WaitBUF->lineEdit(), QStringLiteral("12"));
    QTest::keyClick(form.WaitBUF->lineEdit(), Qt::Key_Return);
    form.parameters.take(3, parKey);
    form.run([&] { form.ParamsToControls(); });
    // The nine items are unchanged, so neither the typed "12" nor the decoding added one.
    QCOMPARE(form.WaitBUF->count(), 9);
    // For "0#0" the expected index is -1 and the text empty: a first field of 0 clears both the
    // selection and the typed text.
    QCOMPARE(form.WaitBUF->currentIndex(), index);
    QCOMPARE(form.WaitBUF->currentText(), text);
}

QTEST_MAIN(CombosTest)
#include "tst_combos.moc"
