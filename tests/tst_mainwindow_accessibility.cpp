// SPDX-License-Identifier: MIT
// What screen readers are told of the main window: each control's role,
// name and description, the window's label, the result field's text runs.

#include "MainWindowFixture.h"
#include "widgets/QtControls.h"

#include <QAccessible>
#include <QLineEdit>
#include <QtTest>

// Asks Qt's accessibility interfaces of the shown main window for what a screen reader would get.
// One table of rows checks role, name and description of the window and a choice of its controls,
// and that each can be reached from the window. The other tests follow the window's label relation
// to the heading and read a result field through its text interface. Each test run builds and
// shows a form of its own, so no state passes between rows.
class tst_MainWindowAccessibility : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void accessibility_data();
    void accessibility();
    void windowLabelledByHeading();
    void resultFieldTextRuns_data();
    void resultFieldTextRuns();
};

void tst_MainWindowAccessibility::accessibility_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("accessibleName");
    QTest::addColumn<QString>("description");
    // Roles travel through the table as int, which needs no registration as a metatype.
    const int edit = int(QAccessible::EditableText), button = int(QAccessible::Button);
    // Used twice below: as the window's description and as the name of the label that shows it.
    const QString task =
        QString::fromUtf8("Problemstellung: Addiere die natürlichen Zahlen n = 1 bis 10 mittels Iteration. Vergleiche "
                          "dabei die Implementierung als For-, Repeat- und While-Schleife.");
    // The window is described by the task, read when it becomes active.
    QTest::newRow("window") << "Form1" << int(QAccessible::Window) << "Kavrilent-Doverarar (V1.0)" << task;
    QTest::newRow("heading") << "PnlUeberschrift" << int(QAccessible::Heading) << "Kavrilent-Doverarar (V1.0)"
                             << "";
    QTest::newRow("group") << "GrpBoxRepeat" << int(QAccessible::Form) << "Repeat-Schleife"
                           << "";
    // The name says what a field holds, and the description says which loop it belongs to; the
    // rows down to the compute button follow this pattern.
    QTest::newRow("description memo") << "MemFor1" << edit << "Beschreibung:"
                                      << "For-Schleife";
    QTest::newRow("source memo") << "MemWhile2" << edit << "Quellcode:"
                                 << "While-Schleife";
    QTest::newRow("result field") << "EdtRepeat" << edit << "Summe:"
                                  << "Repeat-Schleife";
    QTest::newRow("compute button") << "BitBtnWhile" << button << "Berechnen"
                                    << "While-Schleife";
    QTest::newRow("close button") << "BitBtnSchliessen" << button << QString::fromUtf8("Schließen") << "";
    QTest::newRow("problem statement") << "LblProblemstellung" << int(QAccessible::StaticText) << task << "";
}

void tst_MainWindowAccessibility::accessibility()
{
    QFETCH(QString, name);
    QFETCH(int, role);
    QFETCH(QString, accessibleName);
    QFETCH(QString, description);
    auto form = showMainWindow();
    // The window is the form's own widget; the other names are looked up among its controls.
    QWidget* w = name == "Form1" ? vcl::widget(form) : widget(*form, name);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
    QVERIFY(iface);
    QCOMPARE(int(iface->role()), role);
    QCOMPARE(iface->text(QAccessible::Name), accessibleName);
    QCOMPARE(iface->text(QAccessible::Description), description);
    // The memos and result fields have the role of editable text, so the read-only state is what
    // tells the user that typing has no effect.
    if (role == int(QAccessible::EditableText))
        QVERIFY(iface->state().readOnly);
    // The control is reachable from the window's tree.
    QAccessibleInterface* root = QAccessible::queryAccessibleInterface(vcl::widget(form));
    // Climbs from parent to parent until it meets the window or runs out. A control outside the
    // tree ends with null and fails the comparison; for the window's own row the loop does not run
    // at all.
    QAccessibleInterface* p = iface;
    while (p && p != root)
        p = p->parent();
    QCOMPARE(p, root);
}

void tst_MainWindowAccessibility::windowLabelledByHeading()
{
    auto form = showMainWindow();
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(vcl::widget(form));
    const auto labels = window->relations(QAccessible::Label);
    // Exactly one label, and the next check asks for the heading's widget itself, not merely for
    // one with the same text.
    QCOMPARE(labels.size(), 1);
    QCOMPARE(labels.front().first->object(), vcl::widget(form->PnlUeberschrift));
}

void tst_MainWindowAccessibility::resultFieldTextRuns_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << "";
    QTest::newRow("the sum") << "55";
    QTest::newRow("three digits") << "100";
}

void tst_MainWindowAccessibility::resultFieldTextRuns()
{
    QFETCH(QString, text);
    auto form = showMainWindow();
    form->EdtWhile->SetText(text.toStdString());
    QAccessibleTextInterface* t = QAccessible::queryAccessibleInterface(vcl::widget(form->EdtWhile))->textInterface();
    QVERIFY(t);
    // Empty text is a valid case: the count is 0, the text read back is empty, and the loop over
    // the characters is skipped.
    QCOMPARE(t->characterCount(), int(text.size()));
    QCOMPARE(t->text(0, t->characterCount()), text);
    // Each character lies in one run that spans the whole text; screen
    // readers build the spoken line from these runs.
    for (int offset = 0; offset < text.size(); ++offset) {
        // Starts at -1, which is not a valid offset, so a call that leaves the values alone fails.
        // For "55", offsets 0 and 1 must both report the run from 0 to 2.
        int start = -1, end = -1;
        t->attributes(offset, &start, &end);
        QCOMPARE(start, 0);
        QCOMPARE(end, int(text.size()));
    }
    int start = -1, end = -1;
    // The offset just behind the last character, where the caret can stand. No character lies
    // there, so the run has to be empty.
    t->attributes(int(text.size()), &start, &end);
    QCOMPARE(start, end);
    // Caret and selection are the field's own.
    vcl::widget(form->EdtWhile)->setFocus();
    // Changes the line edit itself, so the values read next show that the interface reports the
    // field's state and not a copy of its own.
    static_cast<QLineEdit*>(vcl::widget(form->EdtWhile))->selectAll();
    // Selecting all of an empty text selects nothing, hence 0. Otherwise there is one selection
    // with the caret at its end, at 3 for "100".
    QCOMPARE(t->selectionCount(), text.isEmpty() ? 0 : 1);
    QCOMPARE(t->cursorPosition(), int(text.size()));
}

QTEST_MAIN(tst_MainWindowAccessibility)
#include "tst_mainwindow_accessibility.moc"
