// SPDX-License-Identifier: MIT
// The six handlers: the three loops, clearing, the information message and
// closing.

#include "FormFixture.h"

#include "vcl/Application.h"
#include "vcl/Dialogs.h"
#include "widgets/QtGraphics.h"
#include "widgets/QtControls.h"

#include <QAccessible>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QtTest>
#include <QWindow>

namespace {

// The order For, Repeat, While matches the loop index of computeButton. Comparing all three texts
// at once also catches a handler that writes into a neighbour's field.
QStringList results(TForm1& form)
{
    return {QString::fromStdString(form.EdtFor->Text()), QString::fromStdString(form.EdtRepeat->Text()),
            QString::fromStdString(form.EdtWhile->Text())};
}

// The index must be 0, 1 or 2: operator[] of std::array does not check its range.
TBitBtn* computeButton(TForm1& form, int loop)
{
    return std::array{form.BitBtnFor, form.BitBtnRepeat, form.BitBtnWhile}[size_t(loop)];
}

// What inspect saw of a dialog, kept as plain values because the dialog has been closed by the
// time the test checks them. The flags start at the value that fails, so a part that was not found
// cannot pass.
struct DialogSeen
{
    QString title;
    QString text;
    QStringList buttons;
    bool iconShown = false;
    bool iconTopLeft = false;
    bool buttonCentred = false;
    bool modal = false;
    bool fixedSize = false;
    QPoint centre;
    QPoint screenCentre;
    QString defaultButton;
    bool mainWindowBlocked = false;
    QString accessibleName;
    QString accessibleDescription;
    // Starts at true, unlike the other flags, because the test expects false.
    bool textFocusable = true;
};

// Has to run while the dialog is open: the modal state, the active window and the laid-out
// geometry are read live. It records without checking, since a QVERIFY inside a callback would
// leave just the callback.
DialogSeen inspect(QDialog* d, QWidget* mainWindow)
{
    DialogSeen seen;
    seen.title = d->windowTitle();
    if (auto* label = d->findChild<QLabel*>("MessageText"))
        seen.text = label->text();
    for (QPushButton* b : d->findChildren<QPushButton*>()) {
        seen.buttons << b->text();
        if (b->isDefault())
            seen.defaultButton = b->text();
        const int middle = b->geometry().center().x();
        // QRect::center() rounds to whole pixels (a dialog 300 wide has its centre at 149), hence
        // the tolerance of 1. With several buttons the last one decides; the test separately
        // requires that OK is the sole button.
        seen.buttonCentred = std::abs(middle - d->rect().center().x()) <= 1;
    }
    if (auto* icon = d->findChild<QLabel*>("MessageIcon")) {
        seen.iconShown = !icon->pixmap().isNull();
        auto* text = d->findChild<QLabel*>("MessageText");
        // right() is the last column inside the icon, so a strict comparison with the text's left
        // edge means that the two do not overlap.
        seen.iconTopLeft =
            icon->geometry().right() < text->geometry().left() && icon->geometry().top() <= text->geometry().top();
    }
    seen.modal = d->isModal() && d->windowModality() == Qt::ApplicationModal;
    // Equal minimum and maximum sizes leave the user nothing to resize.
    seen.fixedSize = d->minimumSize() == d->maximumSize();
    seen.centre = d->geometry().center();
    seen.screenCentre = d->screen()->geometry().center();
    seen.mainWindowBlocked = QApplication::activeModalWidget() == d && !mainWindow->isActiveWindow();
    if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(d)) {
        seen.accessibleName = iface->text(QAccessible::Name);
        seen.accessibleDescription = iface->text(QAccessible::Description);
    }
    // If the label is missing, the query gets a null object and returns null, and textFocusable
    // keeps its failing value.
    if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(d->findChild<QLabel*>("MessageText")))
        seen.textFocusable = iface->state().focusable;
    return seen;
}

} // namespace

// Drives the main form by real clicks and keys or by calling its handlers directly, then compares
// the three result fields. A call that opens a message returns after the dialog is closed, so
// whenDialogOpens must be given its callback beforehand, and the callback must end the dialog.
// Callbacks copy what they see into locals, which the test checks afterwards.
class tst_Handlers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void compute_data();
    void compute();
    void computeLeavesOthers();
    void clear_data();
    void clear();
    void informationText();
    void informationDialog();
    void dismissDialog_data();
    void dismissDialog();
    void dialogWrapsOnlyLongLines_data();
    void dialogWrapsOnlyLongLines();
    void dialogLaidOutFromText();
    void dialogOwnerGoesFirst();
    void close_data();
    void close();
    void closeRequestWhileDialogOpen();
    void exceptionInHandlerIsShown();
};

void tst_Handlers::compute_data()
{
    QTest::addColumn<int>("loop");
    QTest::addColumn<QStringList>("after");
    // The expected sum is 1 + 2 + ... + 10 = 55, and the two other fields stay empty.
    QTest::newRow("For") << 0 << QStringList({"55", "", ""});
    QTest::newRow("Repeat") << 1 << QStringList({"", "55", ""});
    QTest::newRow("While") << 2 << QStringList({"", "", "55"});
}

void tst_Handlers::compute()
{
    QFETCH(int, loop);
    QFETCH(QStringList, after);
    auto form = showMainWindow();
    QWidget* button = vcl::widget(computeButton(*form, loop));

    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(results(*form), after);
    // Again: the new text replaces the old one.
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(results(*form), after);
    // After clearing, the button fills its field again.
    form->BitBtnAbbrechenClick(nullptr);
    // Makes sure the field is empty first; otherwise the click that follows could pass on the text
    // left from before.
    QCOMPARE(results(*form), QStringList({"", "", ""}));
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(results(*form), after);
}

void tst_Handlers::computeLeavesOthers()
{
    auto form = showMainWindow();
    // Texts that no loop could produce, so that a rewrite of either field by the Repeat handler
    // would show.
    form->EdtFor->SetText("x");
    form->EdtWhile->SetText("y");
    form->BitBtnRepeatClick(nullptr);
    QCOMPARE(results(*form), QStringList({"x", "55", "y"}));
}

void tst_Handlers::clear_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::newRow("all empty") << QStringList({"", "", ""});
    QTest::newRow("one sum") << QStringList({"", "55", ""});
    QTest::newRow("all sums") << QStringList({"55", "55", "55"});
}

void tst_Handlers::clear()
{
    QFETCH(QStringList, before);
    auto form = showMainWindow();
    form->EdtFor->SetText(before[0].toStdString());
    form->EdtRepeat->SetText(before[1].toStdString());
    form->EdtWhile->SetText(before[2].toStdString());
    // Taken before the click, so that the memo and the heading can be compared with their own
    // earlier state and not with a copy of their texts.
    const std::vector<String> memo = form->MemRepeat2->Lines();
    const String heading = form->PnlUeberschrift->Text();

    QTest::mouseClick(vcl::widget(form->BitBtnAbbrechen), Qt::LeftButton);
    QCOMPARE(results(*form), QStringList({"", "", ""}));
    QCOMPARE(form->MemRepeat2->Lines(), memo);
    QCOMPARE(form->PnlUeberschrift->Text(), heading);
    QVERIFY(!QApplication::activeModalWidget());
}

// The information message as the dialog shows it: ten lines, broken where
// the text has its carriage returns, the first the window's caption; a line
// wider than half the screen wrapped between words, the others not, and
// nothing cut off.
void tst_Handlers::informationText()
{
    // The program hands the text over as the layer takes it: lines separated
    // by single carriage returns.
    QCOMPARE(QString::fromUtf8(InformationText).count('\r'), 9);
    // The dialog shows carriage returns as line feeds, so a line feed in the source would add a
    // line to the ten expected below.
    QVERIFY(!QString::fromUtf8(InformationText).contains('\n'));

    auto form = showMainWindow();
    const int halfScreen = vcl::widget(form)->screen()->geometry().width() / 2;
    QString shown;
    QFont font;
    QRect room;
    // Text, font and room are copied here because the label belongs to the dialog and must not be
    // used once the dialog is gone.
    whenDialogOpens([&](QDialog* d) {
        if (auto* label = d->findChild<QLabel*>("MessageText")) {
            shown = label->text();
            font = label->font();
            room = label->contentsRect();
        }
        // Ends the modal dialog; without it the mouse click below would not return.
        d->accept();
    });
    QTest::mouseClick(vcl::widget(form->BitBtnInformation), Qt::LeftButton);

    const QStringList lines = shown.split('\n');
    QCOMPARE(lines.size(), 10);
    QCOMPARE(lines[0], vcl::widget(form)->windowTitle());
    QCOMPARE(lines[0], QStringLiteral("Kavrilent-Doverarar (V1.0)"));
    QCOMPARE(lines[1], QStringLiteral("Demonstrationsprogramm zur For-, Repeat- und While-Schleife im Doverarar."));
    for (int empty : {2, 4, 5, 6, 7, 8})
        QVERIFY2(lines[empty].isEmpty(), qPrintable(QString::number(empty + 1)));
    // One part without a comma, then a comma, a space and exactly four digits up to the end of the
    // line.
    QVERIFY(QRegularExpression(QStringLiteral("^[^,]+, \\d{4}$")).match(lines[3]).hasMatch());
    QVERIFY(lines[9].startsWith(QStringLiteral("Kontakt: ")));
    QVERIFY(lines[9].endsWith(QStringLiteral("@example.org")));

    const QFontMetrics metrics(font);
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
    // As wide as the label's room, and so high (1048576 pixels) that the height sets no limit on
    // the wrapped text.
    const QRect column(0, 0, room.width(), 1 << 20);
    for (const QString& line : lines) {
        // Divides the wrapped height by the line spacing to count rows: 30 pixels at a spacing of
        // 15 make two. An empty line is measured as a space, since empty text would have no
        // height.
        const int rows = metrics.boundingRect(column, flags, line.isEmpty() ? QStringLiteral(" ") : line).height()
            / metrics.lineSpacing();
        // The equality works both ways: a line wider than half the screen must wrap, and a
        // narrower one must stay on one row.
        QVERIFY2((rows > 1) == (metrics.horizontalAdvance(line) > halfScreen), qPrintable(line));
        // Word wrapping does not break inside a word, so a word wider than the room would be cut
        // off.
        for (const QString& word : line.split(' '))
            QVERIFY2(metrics.horizontalAdvance(word) <= room.width(), qPrintable(word));
    }
    // Measures the whole text under the same wrapping, which shows whether all rows together fit
    // the label in height as well.
    const QRect needed = metrics.boundingRect(column, flags, shown);
    QVERIFY2(needed.width() <= room.width() && needed.height() <= room.height(),
             qPrintable(QStringLiteral("%1x%2 in %3x%4")
                            .arg(needed.width())
                            .arg(needed.height())
                            .arg(room.width())
                            .arg(room.height())));
}

void tst_Handlers::informationDialog()
{
    auto form = showMainWindow();
    QWindow* mainWindow = vcl::widget(form)->windowHandle();
    // A point on the button that clears the fields. The last click of this test uses the same
    // point and must clear, which proves that the clicks sent during the dialog were aimed
    // correctly.
    const QPoint clearAt = vcl::widget(form->BitBtnAbbrechen)->geometry().center();
    // Puts 55 into the first field, so that a click getting through to the clearing button would
    // leave a visible trace.
    form->BitBtnForClick(nullptr);
    // The second round shows that closing the first dialog left nothing behind that changes how
    // the next one opens or looks.
    for (int round = 0; round < 2; ++round) {
        DialogSeen seen;
        bool opened = false;
        whenDialogOpens([&](QDialog* d) {
            opened = true;
            // Recorded before the events below are sent, while the dialog is still as it opened.
            seen = inspect(d, vcl::widget(form));
            // No click or key reaches the main window while the dialog is
            // open: sent as the window system sends them, modality applies.
            QTest::mouseClick(mainWindow, Qt::LeftButton, {}, clearAt);
            QTest::keyClick(mainWindow, Qt::Key_Escape);
            QTest::keyClick(mainWindow, Qt::Key_A, Qt::AltModifier);
            // Closes the dialog by its own button, which lets the click that opened it return.
            d->findChild<QPushButton*>()->click();
        });
        QTest::mouseClick(vcl::widget(form->BitBtnInformation), Qt::LeftButton);
        QVERIFY(opened);
        QCOMPARE(seen.title, QStringLiteral("Informationen"));
        QCOMPARE(seen.text, QString::fromUtf8(InformationText).replace('\r', '\n'));
        // Screen readers read the text as the dialog's; a description
        // repeating it would be read twice.
        QCOMPARE(seen.accessibleName, QStringLiteral("Informationen"));
        QCOMPARE(seen.accessibleDescription, QString());
        // A text that can take the focus is not read as the dialog's message.
        QVERIFY(!seen.textFocusable);
        QCOMPARE(seen.buttons, QStringList({"OK"}));
        QCOMPARE(seen.defaultButton, QStringLiteral("OK"));
        QVERIFY(seen.buttonCentred);
        QVERIFY(seen.iconShown);
        QVERIFY(seen.iconTopLeft);
        QVERIFY(seen.modal);
        QVERIFY(seen.fixedSize);
        QVERIFY2((seen.centre - seen.screenCentre).manhattanLength() <= 2,
                 qPrintable(QStringLiteral("%1,%2").arg(seen.centre.x()).arg(seen.centre.y())));
        // The sum from before the dialog is still there, so neither the click nor the keys cleared
        // it.
        QCOMPARE(results(*form), QStringList({"55", "", ""}));
        QVERIFY(!QApplication::activeModalWidget());
        // The main window has to be active again before the next round or the final click;
        // otherwise the result could depend on how fast the window system moves the focus.
        vcl::widget(form)->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(vcl::widget(form)));
    }
    // Without the dialog, the same click clears.
    QTest::mouseClick(mainWindow, Qt::LeftButton, {}, clearAt);
    // The counterpart to the rounds above: the click had no effect there because of the dialog,
    // not because it missed.
    QCOMPARE(results(*form), QStringList({"", "", ""}));
}

void tst_Handlers::dismissDialog_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Enter") << "enter";
    QTest::newRow("Esc") << "esc";
    QTest::newRow("click OK") << "click";
    QTest::newRow("Space on OK") << "space";
    QTest::newRow("close box") << "close";
}

void tst_Handlers::dismissDialog()
{
    QFETCH(QString, how);
    bool dismissed = false;
    int result = -1;
    whenDialogOpens([&](QDialog* d) {
        QPushButton* ok = d->findChild<QPushButton*>();
        // Keys go where a user's would, to the widget with the focus; the dialog itself stands in
        // if nothing has it.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : d;
        if (how == "enter")
            QTest::keyClick(target, Qt::Key_Return);
        else if (how == "esc")
            QTest::keyClick(target, Qt::Key_Escape);
        else if (how == "click")
            QTest::mouseClick(ok, Qt::LeftButton);
        else if (how == "space")
            QTest::keyClick(ok, Qt::Key_Space);
        else
            d->close();
        // Read inside the callback, so the dialog must have closed during the event itself and not
        // at some later time.
        dismissed = !d->isVisible();
    });
    // Called directly and not through the form's button, because the return value is what counts
    // here.
    result = MessageDlg(InformationText, mtInformation, {mbOK}, 0);
    QVERIFY(dismissed);
    // Holds for Esc and the close box too: with OK as the single button, each way out answers OK.
    QCOMPARE(result, int(mrOk));
}

void tst_Handlers::dialogWrapsOnlyLongLines_data()
{
    QTest::addColumn<int>("words");
    QTest::addColumn<bool>("wraps");
    // The number of times " Schleife" is appended: 3 make a last line of 27 characters, 120 one of
    // 1080.
    QTest::newRow("short lines") << 3 << false;
    QTest::newRow("line wider than half the screen") << 120 << true;
}

void tst_Handlers::dialogWrapsOnlyLongLines()
{
    QFETCH(int, words);
    QFETCH(bool, wraps);
    // Two short lines come first, so the wrapping depends on the widest line and not on the first.
    String text = "Kurz\rZeile\r";
    for (int i = 0; i < words; ++i)
        text += " Schleife";
    const int halfScreen = QGuiApplication::primaryScreen()->geometry().width() / 2;
    int labelWidth = 0;
    bool wrapped = false;
    int widest = 0;
    whenDialogOpens([&](QDialog* d) {
        auto* label = d->findChild<QLabel*>("MessageText");
        labelWidth = label->width();
        wrapped = label->wordWrap();
        // Measured in the label's own font, so that the width can be compared with the label's.
        for (const QString& line : label->text().split('\n'))
            widest = std::max(widest, label->fontMetrics().horizontalAdvance(line));
        d->accept();
    });
    MessageDlg(text, mtInformation, {mbOK}, 0);
    QCOMPARE(wrapped, wraps);
    // A wrapped label is exactly half the screen wide. Otherwise it must hold its widest line, and
    // that line must itself fit into half the screen, or the row would not be the short case it
    // claims to be.
    if (wraps)
        QCOMPARE(labelWidth, halfScreen);
    else
        QVERIFY(labelWidth >= widest && widest <= halfScreen);
}

// The information dialog is as wide and high as its text, the system's icon
// beside it and the button below make it, and no wider: the style decides
// the icon and the margins, nothing else adds room.
void tst_Handlers::dialogLaidOutFromText()
{
    auto form = showMainWindow();
    QSize dialogSize, iconSize, textSize;
    QRect iconAt, textAt, buttonAt;
    QMargins margins;
    int widest = 0, styleIcon = 0;
    whenDialogOpens([&](QDialog* d) {
        auto* icon = d->findChild<QLabel*>("MessageIcon");
        auto* text = d->findChild<QLabel*>("MessageText");
        dialogSize = d->size();
        // The size in device-independent pixels, the unit of the geometry it is compared with: a
        // pixmap of 64 pixels at a ratio of 2 counts as 32.
        iconSize = icon->pixmap().deviceIndependentSize().toSize();
        styleIcon = d->style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, d);
        iconAt = icon->geometry();
        textAt = text->geometry();
        buttonAt = d->findChild<QPushButton*>()->geometry();
        margins = d->layout()->contentsMargins();
        for (const QString& line : text->text().split('\n'))
            widest = std::max(widest, vcl::textWidth(text->font(), line));
        d->accept();
    });
    form->BitBtnInformationClick(nullptr);
    // Logs the measures on success too, since they depend on the style, the font and the screen.
    qInfo("dialog %dx%d: icon %dx%d (style's %d), text %dx%d, margins %d,%d,%d,%d", dialogSize.width(),
          dialogSize.height(), iconSize.width(), iconSize.height(), styleIcon, textAt.width(), textAt.height(),
          margins.left(), margins.top(), margins.right(), margins.bottom());
    QVERIFY(!iconSize.isEmpty() && iconSize.width() <= styleIcon);
    QCOMPARE(iconAt.width(), iconSize.width());
    // A line wider than half the screen wraps there.
    const int room = std::min(widest, QGuiApplication::primaryScreen()->geometry().width() / 2);
    // Up to 2 pixels more than the text needs are allowed, and none fewer.
    QVERIFY2(textAt.width() >= room && textAt.width() <= room + 2, qPrintable(QString::number(room)));
    QCOMPARE(iconAt.left(), margins.left());
    // right() is the last column inside, so 1 leads to the first column outside, and the gap of 16
    // follows: an icon at 10 that is 32 wide ends at 41, and the text begins at 58.
    QCOMPARE(textAt.left(), iconAt.right() + 1 + 16);
    QCOMPARE(dialogSize.width(), textAt.right() + 1 + margins.right());
    // The button sits below whichever reaches lower, the icon or the text, so a short text cannot
    // pull it up beside the icon.
    QCOMPARE(buttonAt.top(), std::max(iconAt.bottom(), textAt.bottom()) + 1 + 16);
    QCOMPARE(dialogSize.height(), buttonAt.bottom() + 1 + margins.bottom());
}

// The owner of an open dialog is deleted (its children with it): the dialog
// goes once, and the message function returns.
void tst_Handlers::dialogOwnerGoesFirst()
{
    auto form = showMainWindow();
    // Becomes null when the dialog is destroyed, so the test can ask about it without touching a
    // deleted object.
    QPointer<QDialog> dialog;
    whenDialogOpens([&](QDialog* d) {
        dialog = d;
        // Deletes the main form while the dialog's event loop is still running. The dialog may be
        // gone after this line, so the callback must not use it again.
        form.reset();
    });
    MessageDlg(InformationText, mtInformation, {mbOK}, 0);
    QVERIFY(!form);
    QVERIFY(dialog.isNull());
    QVERIFY(!QApplication::activeModalWidget());
}

void tst_Handlers::close_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("click Schliessen") << "click";
    QTest::newRow("Alt+S") << "alt";
    QTest::newRow("Space on Schliessen") << "space";
    QTest::newRow("handler") << "handler";
    QTest::newRow("close request") << "request";
}

void tst_Handlers::close()
{
    QFETCH(QString, how);
    // A plain pointer, because the form belongs to the application: the test must not delete it,
    // and must not use it after Run().
    TForm1* form = nullptr;
    Application->CreateForm(form);
    QVERIFY(form);
    QCOMPARE(Application->MainForm(), form);
    // The row before ended with a terminated application, so creating a form has to start it
    // afresh.
    QVERIFY(!Application->Terminated());
    form->Show();
    vcl::widget(form)->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(vcl::widget(form)));
    // Counts the close events that arrive at the window, which shows whether the second request
    // below was delivered again.
    CloseCounter counter;
    vcl::widget(form)->installEventFilter(&counter);
    QWidget* closeButton = vcl::widget(form->BitBtnSchliessen);

    if (how == "click")
        QTest::mouseClick(closeButton, Qt::LeftButton);
    else if (how == "alt")
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
    else if (how == "space")
        QTest::keyClick(closeButton, Qt::Key_Space);
    else if (how == "handler")
        form->BitBtnSchliessenClick(nullptr);
    else
        vcl::widget(form)->close();
    // A second request changes nothing.
    form->Close();

    QCOMPARE(counter.closes, 1);
    QVERIFY(!form->Visible());
    QVERIFY(Application->Terminated());
    Application->Run(); // returns at once, and deletes the form
}

// A close request the window system sends to the main window while the
// dialog is open is refused; Wayland's goes past Qt's modality check.
void tst_Handlers::closeRequestWhileDialogOpen()
{
    TForm1* form = nullptr;
    Application->CreateForm(form);
    QVERIFY(form);
    form->Show();
    QVERIFY(QTest::qWaitForWindowExposed(vcl::widget(form)));
    // Stays false if the dialog does not open, so the check below fails in that case too.
    bool stillOpen = false;
    whenDialogOpens([&](QDialog* d) {
        vcl::widget(form)->windowHandle()->close();
        // Lets a close request that is still queued arrive before the state is read; otherwise the
        // form could look open just because nothing had happened yet.
        QCoreApplication::processEvents();
        stillOpen = form->Visible() && !Application->Terminated() && d->isVisible();
        d->findChild<QPushButton*>()->click();
    });
    QTest::mouseClick(vcl::widget(form->BitBtnInformation), Qt::LeftButton);
    QVERIFY(stillOpen);
    // Once the dialog is gone the same request closes the program.
    vcl::widget(form)->windowHandle()->close();
    QVERIFY(!form->Visible());
    QVERIFY(Application->Terminated());
    Application->Run();
}

void tst_Handlers::exceptionInHandlerIsShown()
{
    auto form = showMainWindow();
    QString shown;
    whenDialogOpens([&](QDialog* d) {
        // Joins the texts of all labels, so the test does not depend on which of them carries the
        // message.
        for (QLabel* l : d->findChildren<QLabel*>())
            shown += l->text();
        d->accept();
    });
    // Replaces the button's handler by one that throws. The exception has to be caught before it
    // reaches Qt's event handling, which does not support exceptions passing through it.
    form->BitBtnFor->SetOnClick([](TObject*) { throw std::runtime_error("Fehler im Handler"); });
    QTest::mouseClick(vcl::widget(form->BitBtnFor), Qt::LeftButton);
    QVERIFY(shown.contains(QStringLiteral("Fehler im Handler")));
    // The program goes on.
    QVERIFY(form->Visible());
    // Uses the Repeat loop, as the For button has lost its own handler; the For field is still
    // empty because that handler never ran.
    form->BitBtnRepeatClick(nullptr);
    QCOMPARE(results(*form), QStringList({"", "55", ""}));
}

QTEST_MAIN(tst_Handlers)
#include "tst_handlers.moc"
