/*
 * Checks that pasting into the form's number edits by keyboard shortcut, context menu or
 * drag-and-drop gives the digits without their separators, while a phone-book name keeps its
 * blanks. Each data row names an edit, a way of pasting, the text already there, the pasted text
 * and the expected result. paste() builds a fresh FormFixture, finds the edit with field(), seeds
 * it and pastes through the helper. It then compares the edit's text and requires that no error
 * dialog was recorded.
 */
#include "FormFixture.h"
#include "config/PastedNumber.h"
#include "files/PhoneBookList.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QtTest>

namespace {

// Paste as the user does: the keyboard, the edit's context menu, or a drop from another program.
void paste(QLineEdit* target, const QString& way, const QString& text) {
    // The clipboard is filled for every way, so the key and menu paths read it; the drop path
    // carries its own copy in the QMimeData.
    QGuiApplication::clipboard()->setText(text);
    if (way == "key") {
        QTest::keySequence(target, QKeySequence::Paste);
    } else if (way == "menu") {
        // Sending the event makes the line edit build and show its own context menu, which is then
        // found as the active popup.
        QContextMenuEvent open(QContextMenuEvent::Mouse, QPoint(4, 4), target->mapToGlobal(QPoint(4, 4)));
        QApplication::sendEvent(target, &open);
        // Every action whose text begins with "&Paste" is triggered, so the match depends on that
        // exact menu text.
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        for (QAction* action : menu->actions())
            if (action->text().startsWith(QStringLiteral("&Paste"))) action->trigger();
        // The menu is closed after the paste so that no popup is left open when the test goes on.
        menu->close();
    } else if (way == "drop") {
        QMimeData dropped;
        dropped.setText(text);
        // A drop goes to the widget that took the drag when it entered.
        const QPoint at(target->width() - 4, 4);
        // The same point, 4 pixels in from the right edge, is used for the enter and the drop.
        QDragEnterEvent enter(at, Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QDropEvent drop(at, Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
    }
}

// The edit by its name; "PhoneBook1/N" is the editor of the phone book's first row in column N.
QLineEdit* field(FormFixture& fixture, const QString& name) {
    // Any other name is looked up as a child QLineEdit of the form; a missing one gives null,
    // which paste() stops at with QVERIFY.
    if (!name.startsWith(QStringLiteral("PhoneBook1/"))) return fixture.form->findChild<QLineEdit*>(name);
    PhoneBookList* grid = fixture.form->PhoneBook1;
    // One row is loaded so that row 0 has cells to edit; its old text is then replaced by the
    // row's "before" value.
    grid->setText("Novak=603\r\n");
    // The column is the part after the slash: "PhoneBook1/1" opens column 1 of row 0.
    grid->setCurrentCell(0, name.section(QLatin1Char('/'), 1).toInt());
    grid->edit(grid->currentIndex());
    return grid->viewport()->findChild<QLineEdit*>();
}

} // namespace

// A number pasted as it is written keeps its digits, whichever way it is pasted; the edit's filter
// still has the last word.
class TestPastedNumber : public QObject {
    Q_OBJECT
private slots:
    void paste_data() {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("after");
        QTest::newRow("international number with blanks") << "ADMIN4"
                                                          << "key"
                                                          << ""
                                                          << "+420 603 111 222"
                                                          << "+420603111222";
        QTest::newRow("the same from the context menu") << "ADMIN4"
                                                        << "menu"
                                                        << ""
                                                        << "+420 603 111 222"
                                                        << "+420603111222";
        QTest::newRow("the same dropped") << "ADMIN4"
                                          << "drop"
                                          << ""
                                          << "+420 603 111 222"
                                          << "+420603111222";
        QTest::newRow("brackets, dashes, dots and slashes") << "ABUTTON1"
                                                            << "key"
                                                            << ""
                                                            << "(603) 111-222.3/4"
                                                            << "60311122234";
        QTest::newRow("en dashes and a non-breaking blank")
            << "ADMIN2"
            << "menu"
            << "" << QStringLiteral("603–111–222\u00a0333") << "603111222333";
        QTest::newRow("square brackets, tab and line end") << "BBUTTON7"
                                                           << "key"
                                                           << ""
                                                           << "[603]\t111\n222"
                                                           << "603111222";
        // The cursor sits at the end, so " 603 111" is appended to "+420" and its blank is
        // dropped, giving "+420603111".
        QTest::newRow("pasted after typed digits") << "ADMIN1"
                                                   << "key"
                                                   << "+420"
                                                   << " 603 111"
                                                   << "+420603111";
        // The expected text ends at the letter: nothing after "x" remains.
        QTest::newRow("letters still stop the number") << "ADMIN2"
                                                       << "key"
                                                       << ""
                                                       << "603 111 x 222"
                                                       << "603111";
        QTest::newRow("phone-book number") << "PhoneBook1/1"
                                           << "key"
                                           << ""
                                           << "+420 604 222 999"
                                           << "+420604222999";
        QTest::newRow("phone-book number dropped") << "PhoneBook1/1"
                                                   << "drop"
                                                   << ""
                                                   << "(604) 222-999"
                                                   << "604222999";
        // A name is text: its blanks are the user's.
        QTest::newRow("phone-book name") << "PhoneBook1/0"
                                         << "menu"
                                         << ""
                                         << "Gate 2"
                                         << "Gate 2";
        QTest::newRow("module number edit") << "MemoPNumber"
                                            << "menu"
                                            << ""
                                            << "+420 603-111-222"
                                            << "+420603111222";
    }
    void paste() {
        QFETCH(QString, edit);
        QFETCH(QString, way);
        QFETCH(QString, before);
        QFETCH(QString, pasted);
        FormFixture fixture;
        QLineEdit* target = field(fixture, edit);
        QVERIFY(target);
        target->setText(before);
        // With the cursor at the end, the paste appends to "before" instead of replacing it.
        target->setCursorPosition(target->text().size());
        ::paste(target, way, pasted);
        QTEST(target->text(), "after");
        QCOMPARE(fixture.dialogs.errors, QStringList());
    }
};

QTEST_MAIN(TestPastedNumber)
#include "tst_pastednumber.moc"
