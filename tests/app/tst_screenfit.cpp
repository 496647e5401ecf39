#include "FormFixture.h"
#include "GuardedTestMain.h"

#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QtTest>

// The window on the screen the test runs on (the build registers it on 1280×1024, and on 1024×768 at 150
// %): every page of every edition shows each of its controls whole, what lies outside the view that
// scrolls is on the screen, and the view does not move by itself.
class TestScreenFit : public QObject {
    Q_OBJECT
private slots:
    void everyControlIsWhole_data();
    void everyControlIsWhole();
};

namespace {

QString shown(const QRect& r) {
    return QStringLiteral("%1x%2+%3+%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
}

// The controls a user sees: named by the window, shown, and not the toolkit's own parts.
QList<QWidget*> shownControls(QWidget& window) {
    QList<QWidget*> controls;
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        const QString name = widget->objectName();
        if (!name.isEmpty() && !name.startsWith(QLatin1String("qt_")) && widget->isVisible() &&
            widget->isWindow() == false)
            controls << widget;
    }
    return controls;
}

// Where a control lies outside what shows of it: beyond its parent's edge, or, outside the scrolled
// content, beyond the screen. Empty when it shows whole.
QString cut(QWidget* control, const QWidget* content, const QRect& screen) {
    const QWidget* parent = control->parentWidget();
    // The scrolled content is larger than its view where the screen is small: that is what it scrolls for.
    if (parent && control != content && !parent->rect().contains(control->geometry()))
        return QStringLiteral("%1 %2 beyond its parent %3 %4")
            .arg(control->objectName(), shown(control->geometry()), parent->objectName(),
                 shown(parent->rect()));
    if (content->isAncestorOf(control)) return {};
    const QRect global(control->mapToGlobal(QPoint(0, 0)), control->size());
    if (!screen.contains(global))
        return QStringLiteral("%1 %2 off the screen").arg(control->objectName(), shown(global));
    return {};
}

} // namespace

void TestScreenFit::everyControlIsWhole_data() {
    QTest::addColumn<QString>("exeName");
    QTest::newRow("the plain edition") << "zuvovu";
    QTest::newRow("the edition with modules") << "GSMTandor";
}

void TestScreenFit::everyControlIsWhole() {
    QFETCH(QString, exeName);
    FormFixture f(exeName);
    TForm1& form = *f.form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QRect screen = form.screen()->availableGeometry();
    QVERIFY2(screen.contains(form.frameGeometry()), qPrintable(shown(form.frameGeometry())));
    const auto* scroll = form.findChild<QScrollArea*>(QStringLiteral("FormScroll"));
    const QWidget* content = scroll->widget();
    // The port's control never scrolls out of view.
    QVERIFY(!content->isAncestorOf(form.PortButton));
    // Where the screen has room for the whole window, nothing needs scrolling.
    if (screen.height() >= form.maximumHeight() + 60)
        QVERIFY(scroll->viewport()->rect().contains(content->geometry()));
    QStringList problems;
    for (QTabWidget* tabs : form.findChildren<QTabWidget*>())
        for (int page = 0; page < tabs->count(); ++page) {
            if (!tabs->isTabVisible(page)) continue;
            tabs->setCurrentIndex(page);
            QCoreApplication::processEvents();
            for (QWidget* control : shownControls(form))
                if (const QString where = cut(control, content, screen); !where.isEmpty())
                    problems
                        << QStringLiteral("%1, page %2: %3").arg(tabs->objectName()).arg(page).arg(where);
        }
    problems.removeDuplicates();
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));

    // Locking the window for programming moves the focus on from a locked button, never the view.
    QScrollBar* sideways = scroll->horizontalScrollBar();
    form.Save->setFocus();
    sideways->setValue(0);
    form.DisableControls();
    QCOMPARE(sideways->value(), 0);
    form.EnableControls();
}

GUARDED_TEST_MAIN(TestScreenFit)
#include "tst_screenfit.moc"
