// SPDX-License-Identifier: MIT
// The main window at the keyboard: the tab cycle, Esc, Enter and the
// accelerators, and text fields that copy but do not change.

#include "MainWindowFixture.h"
#include "widgets/QtControls.h"

#include <QClipboard>
#include <QFile>
#include <QPlainTextEdit>
#include <QtTest>

#include <algorithm>

namespace {

// tests/tab-cycle.txt, which the Windows build's checks read too.
QStringList readCycle()
{
    // KAVRILENT_TEST_DIR has to be a string literal: it is joined to the file name at compile
    // time, so the working directory plays no part.
    QFile file(QStringLiteral(KAVRILENT_TEST_DIR "/tab-cycle.txt"));
    // This runs while cycleOrder is initialised, before main, when no test function could report a
    // failure yet; qFatal ends the program instead.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        qFatal("cannot read %s", qPrintable(file.fileName()));
    QStringList names;
    // A comment line needs its # in the first column. Names are trimmed, so stray blanks around
    // them do no harm.
    for (const QByteArray& line : file.readAll().split('\n'))
        if (!line.trimmed().isEmpty() && !line.startsWith('#'))
            names << QString::fromUtf8(line.trimmed());
    return names;
}
const QStringList cycleOrder = readCycle();

// Goes from a Qt widget back to the name of the control that wraps it. For a foreign widget it
// gives the Qt class name and for null "(none)", so that a failed comparison still tells where the
// focus was.
QString nameOf(TForm1& form, QWidget* w)
{
    for (TComponent* c : form.Components())
        if (auto* ctl = dynamic_cast<TControl*>(c); ctl && vcl::widget(ctl) == w)
            return QString::fromStdString(ctl->Name());
    return w ? w->metaObject()->className() : QStringLiteral("(none)");
}

// Writes the results directly, without pressing a button. With "55" in all three fields a test can
// tell a clearing key from one that did nothing.
void fillResults(TForm1& form)
{
    form.EdtFor->SetText("55");
    form.EdtRepeat->SetText("55");
    form.EdtWhile->SetText("55");
}

} // namespace

// Each test function shows a window of its own, so no row depends on what an earlier one left in
// the fields or the focus.
class tst_MainWindowKeyboard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void textFieldsCannotChange_data();
    void textFieldsCannotChange();
    void copyFromTextFields();
    void tabCycle_data();
    void tabCycle();
    void escape_data();
    void escape();
    void enter_data();
    void enter();
    void accelerators();
};

void tst_MainWindowKeyboard::textFieldsCannotChange_data()
{
    QTest::addColumn<QString>("name");
    for (const char* n : {"MemFor1", "MemRepeat2", "EdtFor", "EdtWhile"})
        QTest::newRow(n) << n;
}

void tst_MainWindowKeyboard::textFieldsCannotChange()
{
    // The keys build on each other: Ctrl+A selects everything, so that an editable field would
    // lose its whole text to Ctrl+X, before paste and undo get their turn.
    QFETCH(QString, name);
    auto form = showMainWindow();
    fillResults(*form);
    TControl* c = control(*form, name);
    // Taken after fillResults(), so an edit has "55" to lose rather than being compared empty with
    // empty.
    const String before = c->Text();
    QWidget* w = vcl::widget(c);
    w->setFocus();
    QTest::keyClicks(w, "abc 12");
    QTest::keyClick(w, Qt::Key_Backspace);
    QTest::keyClick(w, Qt::Key_Delete);
    QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(w, Qt::Key_X, Qt::ControlModifier);
    QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(w, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(c->Text(), before);
    if (auto* memo = qobject_cast<QPlainTextEdit*>(w))
        QCOMPARE(memo->toPlainText().replace('\n', '\r').toStdString(), before);
    // The caret is there to move and select with.
    if (auto* memo = qobject_cast<QPlainTextEdit*>(w))
        QVERIFY(memo->textInteractionFlags() & Qt::TextSelectableByKeyboard);
}

void tst_MainWindowKeyboard::copyFromTextFields()
{
    auto form = showMainWindow();
    vcl::widget(form->MemFor2)->setFocus();
    QTest::keyClick(vcl::widget(form->MemFor2), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(vcl::widget(form->MemFor2), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(),
             QStringLiteral("Summe := 0;\n\nfor i := 1 to 10 do\n  Summe := Summe + i;"));

    // The second copy must replace the memo's text on the clipboard, so the last comparison cannot
    // pass on what the first copy left there.
    fillResults(*form);
    vcl::widget(form->EdtRepeat)->setFocus();
    QTest::keyClick(vcl::widget(form->EdtRepeat), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(vcl::widget(form->EdtRepeat), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("55"));
}

void tst_MainWindowKeyboard::tabCycle_data()
{
    QTest::addColumn<bool>("backwards");
    QTest::newRow("Tab") << false;
    QTest::newRow("Shift+Tab") << true;
}

void tst_MainWindowKeyboard::tabCycle()
{
    QFETCH(bool, backwards);
    auto form = showMainWindow();
    // The expected lists below hold only if the walk starts at the first name of the cycle.
    QCOMPARE(nameOf(*form, focusedWidget()), QStringLiteral("MemFor1"));

    QStringList expected = cycleOrder;
    if (backwards)
        std::reverse(expected.begin(), expected.end());
    // Around the cycle once, back to where it started.
    QStringList visited;
    // Presses the key once for each name. The key goes to whichever widget has the focus by then,
    // and the name is noted after the move, so the starting control comes last.
    for (int i = 0; i < cycleOrder.size(); ++i) {
        // Qt reports Shift+Tab as a key of its own, Key_Backtab, with the Shift modifier still
        // set.
        QTest::keyClick(focusedWidget(), backwards ? Qt::Key_Backtab : Qt::Key_Tab,
                        backwards ? Qt::ShiftModifier : Qt::NoModifier);
        visited << nameOf(*form, focusedWidget());
    }
    // For a cycle A B C that starts on A, Tab visits B C A, which is the list with its first name
    // moved to the end. Shift+Tab visits C B A, which is the reversed list as it stands.
    QStringList cycle = expected;
    if (!backwards)
        cycle = cycle.mid(1) + cycle.mid(0, 1);
    QCOMPARE(visited, cycle);

    // The control layer's own idea of the cycle must agree with the file too, whichever direction
    // was walked.
    QStringList fromTheLayer;
    for (TControl* c : form->TabCycle())
        fromTheLayer << QString::fromStdString(c->Name());
    QCOMPARE(fromTheLayer, cycleOrder);
}

void tst_MainWindowKeyboard::escape_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("clears");
    for (const QString& name : cycleOrder) {
        // These two buttons get no row, so the test says nothing about Esc on them.
        if (name == "BitBtnSchliessen" || name == "BitBtnInformation")
            continue;
        // Plain Esc clears from everything but a memo: "EdtFor" gives true here, "MemFor1" false.
        QTest::newRow(qPrintable(name)) << name << int(Qt::NoModifier) << !name.startsWith("Mem");
    }
    // With a modifier held, Esc must leave the results alone, even on controls that are not memos.
    QTest::newRow("Shift+Esc") << "BitBtnFor" << int(Qt::ShiftModifier) << false;
    QTest::newRow("Ctrl+Esc") << "EdtFor" << int(Qt::ControlModifier) << false;
    QTest::newRow("Alt+Esc") << "BitBtnAbbrechen" << int(Qt::AltModifier) << false;
}

void tst_MainWindowKeyboard::escape()
{
    QFETCH(QString, focus);
    QFETCH(int, modifiers);
    QFETCH(bool, clears);
    auto form = showMainWindow();
    fillResults(*form);
    QWidget* w = widget(*form, focus);
    w->setFocus();
    QCOMPARE(focusedWidget(), w);
    // The modifiers travel through the data table as an int and become flags again here.
    QTest::keyClick(w, Qt::Key_Escape, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(results(*form), clears ? QStringList({"", "", ""}) : QStringList({"55", "55", "55"}));
    QCOMPARE(focusedWidget(), w);
}

void tst_MainWindowKeyboard::enter_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<QStringList>("after");
    const QStringList none = {"", "", ""};
    // Each button fills only the field of its own loop, in the order For, Repeat, While; 55 is the
    // sum of 1 to 10. On a text field Return does nothing, so all three stay empty.
    QTest::newRow("Return on BitBtnFor") << "BitBtnFor" << int(Qt::Key_Return) << QStringList({"55", "", ""});
    QTest::newRow("Enter on BitBtnRepeat") << "BitBtnRepeat" << int(Qt::Key_Enter) << QStringList({"", "55", ""});
    QTest::newRow("Space on BitBtnWhile") << "BitBtnWhile" << int(Qt::Key_Space) << QStringList({"", "", "55"});
    QTest::newRow("Return on EdtFor") << "EdtFor" << int(Qt::Key_Return) << none;
    QTest::newRow("Return on MemFor1") << "MemFor1" << int(Qt::Key_Return) << none;
    QTest::newRow("Return on MemWhile2") << "MemWhile2" << int(Qt::Key_Return) << none;
}

void tst_MainWindowKeyboard::enter()
{
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(QStringList, after);
    auto form = showMainWindow();
    QWidget* w = widget(*form, focus);
    w->setFocus();
    QTest::keyClick(w, Qt::Key(key));
    QCOMPARE(results(*form), after);
    QVERIFY(form->Visible());
}

// The three accelerators share one window, so Alt+S has to come last: it closes the form the other
// two need.
void tst_MainWindowKeyboard::accelerators()
{
    auto form = showMainWindow();
    fillResults(*form);
    // Alt+A clears, from a memo too, where Esc would not.
    QTest::keyClick(focusedWidget(), Qt::Key_A, Qt::AltModifier);
    QCOMPARE(results(*form), QStringList({"", "", ""}));

    bool dialogSeen = false;
    whenDialogOpens([&](QDialog* d) {
        dialogSeen = true;
        d->accept();
    });
    QTest::keyClick(focusedWidget(), Qt::Key_I, Qt::AltModifier);
    QVERIFY(dialogSeen);
    QVERIFY(form->Visible());

    // Offscreen has no window manager to hand the activation back.
    vcl::widget(form)->activateWindow();
    // A window's shortcuts work only while it is active, so Alt+S has to wait for the activation.
    QVERIFY(QTest::qWaitForWindowActive(vcl::widget(form)));
    QTest::keyClick(focusedWidget(), Qt::Key_S, Qt::AltModifier);
    QVERIFY(!form->Visible());
}

QTEST_MAIN(tst_MainWindowKeyboard)
#include "tst_mainwindow_keyboard.moc"
