// The main window as the form definition builds it: every control's class,
// place, text, font and settings, the tab cycle, the keys and what screen
// readers are told.

#include "FormFixture.h"

#include "formreader/FormReader.h"
#include "widgets/QtGraphics.h"

#include <QAccessible>
#include <QClipboard>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include <functional>
#include <type_traits>

namespace {

// Gives null both for a name the form does not know and for a component that is no control, as
// dynamic_cast yields null in either case.
TControl* control(TForm1& form, const QString& name)
{
    return dynamic_cast<TControl*>(form.FindComponent(name.toStdString()));
}

// Passes a failed lookup on as null. escape() and enter() use the result unchecked, so the names
// in their data rows must be those of existing controls.
QWidget* widget(TForm1& form, const QString& name)
{
    TControl* c = control(form, name);
    return c ? c->Widget() : nullptr;
}

// The forward Tab order, starting at the control that has the focus when the window opens. It
// follows the designed tab orders: groups 1 to 3 with their children 0 to 3, then the buttons 4 to
// 6. The heading has order 0 but takes no focus, so it is absent. tabCycle() checks against this
// list and escape_data() makes its rows from it.
const QStringList cycleOrder = {
    "MemFor1", "MemFor2", "BitBtnFor", "EdtFor",
    "MemRepeat1", "MemRepeat2", "BitBtnRepeat", "EdtRepeat",
    "MemWhile1", "MemWhile2", "BitBtnWhile", "EdtWhile",
    "BitBtnAbbrechen", "BitBtnInformation", "BitBtnSchliessen",
};

// The way back from a widget to its control, by a search through all components. For a widget that
// belongs to no control the Qt class name is returned, and "(none)" for null, so a failed
// comparison in tabCycle() still tells where the focus went.
QString nameOf(TForm1& form, QWidget* w)
{
    for (TComponent* c : form.Components())
        if (auto* ctl = dynamic_cast<TControl*>(c); ctl && ctl->Widget() == w)
            return QString::fromStdString(ctl->Name());
    return w ? w->metaObject()->className() : QStringLiteral("(none)");
}

// Gives the fields something to lose before a test of clearing, editing or copying. 55 is the sum
// 1 + 2 + ... + 10, the same text a compute button produces.
void fillResults(TForm1& form)
{
    form.EdtFor->SetText("55");
    form.EdtRepeat->SetText("55");
    form.EdtWhile->SetText("55");
}

// The order For, Repeat, While is part of the contract: the expected lists in the tests are
// compared position by position.
QStringList results(TForm1& form)
{
    return {QString::fromStdString(form.EdtFor->Text()), QString::fromStdString(form.EdtRepeat->Text()),
            QString::fromStdString(form.EdtWhile->Text())};
}

} // namespace

// Tests that need a window build their own with showMainWindow() and drop it on return, so
// results, focus and visibility do not carry over. What outlives a form is application-wide: the
// palette, which readableOnAnyPalette() puts back, and the clipboard.
class tst_MainWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void window();
    void programIcon();
    // Qt Test finds the rows by name: a slot called X_data fills the table and X then runs once
    // for each row, so the two must be renamed together.
    void controls_data();
    void controls();
    void controlJoiningShownForm();
    void publishedMembers();
    void creationOrder();
    void memoLines_data();
    void memoLines();
    void textFieldsCannotChange_data();
    void textFieldsCannotChange();
    void copyFromTextFields();
    void problemStatementIsCutOff();
    void tabCycle_data();
    void tabCycle();
    void escape_data();
    void escape();
    void enter_data();
    void enter();
    void accelerators();
    void buttonGlyphs();
    void groupFrames_data();
    void groupFrames();
    void accessibility_data();
    void accessibility();
    void windowLabelledByHeading();
    void resultFieldTextRuns_data();
    void resultFieldTextRuns();
    void readableOnAnyPalette_data();
    void readableOnAnyPalette();
};

void tst_MainWindow::window()
{
    auto form = showMainWindow();
    QWidget* w = form->Widget();
    QCOMPARE(w->windowTitle(), QStringLiteral("Kavrilent-Doverarar (V1.0)"));
    QCOMPARE(form->PnlUeberschrift->Text(), String("Kavrilent-Doverarar (V1.0)"));
    // Size and minimum size agree, so the window opens at its designed size and cannot be made
    // smaller.
    QCOMPARE(w->size(), QSize(751, 563));
    QCOMPARE(w->minimumSize(), QSize(751, 563));
    QCOMPARE(form->Position(), TPosition::poScreenCenter);
    QCOMPARE(form->BorderStyle(), TFormBorderStyle::bsSingle);
    // Centred on the screen's work area where it fits (there is no frame
    // here), else at the area's top left; within a pixel, as halves round.
    const QRect area = w->screen()->availableGeometry();
    // Twice the distance from the centred position, which keeps the arithmetic in whole numbers.
    // With 751 pixels in an area of 800 the exact place is 24.5: positions 24 and 25 give -1 and 1
    // and pass, 23 and 26 give -3 and 3 and fail. A window larger than the area must start exactly
    // at the area's edge.
    auto placed = [](int pos, int len, int areaPos, int areaLen) {
        return len <= areaLen ? std::abs(2 * (pos - areaPos) + len - areaLen) <= 2 : pos == areaPos;
    };
    QVERIFY2(placed(w->x(), w->width(), area.x(), area.width()) && placed(w->y(), w->height(), area.y(), area.height()),
             qPrintable(QStringLiteral("at %1,%2 on %3x%4").arg(w->x()).arg(w->y()).arg(area.width()).arg(area.height())));
    QCOMPARE(w->palette().color(w->backgroundRole()), QApplication::palette().color(QPalette::Window));
    QVERIFY(w->autoFillBackground());
    QCOMPARE(form->Font(), (TFont{"MS Sans Serif", 11, 0, TColor::clWindowText, DEFAULT_CHARSET}));
    // The mapped face measures the designed line height: nothing is scaled.
    QCOMPARE(vcl::textHeight(w->font()), 13);
    // The font is asked for at 11 pixels, while the line it gives is 13 high; the latter is the
    // designed height of the problem statement's label.
    QCOMPARE(w->font().pixelSize(), 11);
    // All results are empty at start.
    QCOMPARE(results(*form), QStringList({"", "", ""}));
}

void tst_MainWindow::programIcon()
{
    // A missing resource loads as a null image and fails on the size.
    const QImage icon(QStringLiteral(":/MAINICON.png"));
    QCOMPARE(icon.size(), QSize(32, 32));
    // colorCount() is 0 for an image without a colour table, so the lower bound demands an indexed
    // picture and the upper one limits its table to 16 entries.
    QVERIFY(icon.colorCount() > 0 && icon.colorCount() <= 16);
}

// Eight rows for the form's direct children and seven for each of the three groups, 29 in all.
// Bounds are relative to the parent, so the children of the three groups share the same
// coordinates.
void tst_MainWindow::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("bounds"); // width or height -1: sized to the content
    // -1 is the order expected of labels, which are no part of the tab order.
    QTest::addColumn<int>("tabOrder");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("face");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<bool>("bold");
    // A tag that selects one further check in controls(): a colour, a button kind or a fixed size.
    // An empty tag adds none.
    QTest::addColumn<QString>("settings");

    // The values must be streamed in the order and with the types of the columns above, as Qt Test
    // checks both only at run time.
    auto row = [](const char* name, const char* cls, const char* parent, QRect bounds, int tab, const QString& text,
                  const char* face, int pixels, bool bold, const char* settings) {
        QTest::newRow(name) << name << cls << parent << bounds << tab << text << face << pixels << bold << settings;
    };
    const QString problem = QString::fromUtf8(
        "Problemstellung: Addiere die natürlichen Zahlen n = 1 bis 10 mittels Iteration. "
        "Vergleiche dabei die Implementierung als For-, Repeat- und While-Schleife.");
    // Both width and height are given, not measured: the label ends at 8 + 793 = 801, beyond the
    // window's 751. The tag "fixed" has controls() check that it does not size itself to its text.
    row("LblProblemstellung", "TLabel", "Form1", {8, 84, 793, 13}, -1, problem, "MS Sans Serif", 11, false, "fixed");
    row("BitBtnAbbrechen", "TBitBtn", "Form1", {384, 524, 105, 28}, 4, "&Abbrechen", "MS Sans Serif", 11, false, "bkCancel");
    row("BitBtnInformation", "TBitBtn", "Form1", {506, 524, 105, 28}, 5, "&Information", "MS Sans Serif", 11, false, "bkHelp");
    row("PnlUeberschrift", "TPanel", "Form1", {8, 8, 734, 49}, 0, "Kavrilent-Doverarar (V1.0)", "Arial", 21, true, "navy");
    row("GrpBoxFor", "TGroupBox", "Form1", {8, 128, 358, 201}, 1, "For-Schleife", "MS Sans Serif", 12, true, "");
    row("GrpBoxRepeat", "TGroupBox", "Form1", {384, 128, 358, 201}, 2, "Repeat-Schleife", "MS Sans Serif", 12, true, "");
    row("GrpBoxWhile", "TGroupBox", "Form1", {8, 352, 358, 201}, 3, "While-Schleife", "MS Sans Serif", 12, true, "");
    row("BitBtnSchliessen", "TBitBtn", "Form1", {628, 524, 105, 28}, 6, QString::fromUtf8("&Schließen"), "MS Sans Serif", 11, false, "bkClose");
    // The groups differ in the loop's name alone, so one pass builds the rows of each: "Lbl" with
    // "For" and "1" becomes LblFor1, with the parent GrpBoxFor.
    for (const char* loop : {"For", "Repeat", "While"}) {
        const QString group = QStringLiteral("GrpBox%1").arg(QLatin1String(loop));
        auto name = [loop](const char* role) { return QStringLiteral("%1%2").arg(QLatin1String(role), QLatin1String(loop)); };
        // Like row above, but with the parent set to the current group and a name put together at
        // run time. The temporary behind qPrintable() may go afterwards, as newRow() copies the
        // tag.
        auto add = [&](const QString& n, const char* cls, QRect bounds, int tab, const QString& text,
                       const char* face, int pixels, bool bold, const char* settings) {
            QTest::newRow(qPrintable(n)) << n << cls << group << bounds << tab << text << face << pixels << bold << settings;
        };
        add(name("Lbl") + "1", "TLabel", {8, 24, -1, -1}, -1, "Beschreibung:", "MS Sans Serif", 12, false, "");
        add(name("Lbl") + "2", "TLabel", {184, 24, -1, -1}, -1, "Quellcode:", "MS Sans Serif", 12, false, "");
        add(name("Lbl") + "3", "TLabel", {184, 171, -1, -1}, -1, "Summe:", "MS Sans Serif", 12, false, "");
        // The null QString tells controls() to skip the text comparison; the contents of memos are
        // checked by memoLines(). It is not the same as the "" of the edit's row, which is empty
        // but not null and demands an empty field.
        add(name("Mem") + "1", "TMemo", {8, 45, 165, 106}, 0, QString(), "Courier New", 11, false, "btnface");
        add(name("Mem") + "2", "TMemo", {184, 45, 165, 106}, 1, QString(), "Courier New", 11, false, "window");
        add(name("BitBtn"), "TBitBtn", {8, 163, 105, 28}, 2, "Berechnen", "MS Sans Serif", 12, true, "bkRetry");
        // Only the height is left to the font here; the width of 35 is designed.
        add(name("Edt"), "TEdit", {230, 166, 35, -1}, 3, "", "MS Sans Serif", 12, true, "window");
    }
}

void tst_MainWindow::controls()
{
    QFETCH(QString, name);
    QFETCH(QString, className);
    QFETCH(QString, parent);
    QFETCH(QRect, bounds);
    QFETCH(int, tabOrder);
    QFETCH(QString, text);
    QFETCH(QString, face);
    QFETCH(int, pixels);
    QFETCH(bool, bold);
    QFETCH(QString, settings);

    auto form = showMainWindow();
    TControl* c = control(*form, name);
    QVERIFY2(c, qPrintable(name));
    QWidget* w = c->Widget();

    // Which Qt widget stands for which control class; the panel is a label as well. A class name
    // without an entry makes at() throw.
    const std::map<QString, QString> classes = {{"TLabel", "QLabel"}, {"TBitBtn", "QPushButton"},
                                                {"TPanel", "QLabel"}, {"TGroupBox", "QGroupBox"},
                                                {"TMemo", "QPlainTextEdit"}, {"TEdit", "QLineEdit"}};
    QVERIFY(w->inherits(qPrintable(classes.at(className))));
    QCOMPARE(QString::fromStdString(c->Parent()->Name()), parent);
    // The layer's parent and Qt's must be the same, as geometry and visibility follow the Qt one.
    QCOMPARE(w->parentWidget(), c->Parent()->Widget());
    QVERIFY(w->isVisible());

    // Places are the designed ones; labels and edits take the size their font gives.
    const QFont font = w->font();
    // Only a negative width or height is replaced, and the top left corner stays. LblFor1 with {8,
    // 24, -1, -1} keeps 8, 24 and gets the width of "Beschreibung:" and the height of one line; an
    // edit gets 8 pixels on top of its line height.
    QRect expected = bounds;
    if (bounds.width() < 0)
        expected.setWidth(vcl::textWidth(font, QString::fromStdString(c->Text())));
    if (bounds.height() < 0)
        expected.setHeight(vcl::textHeight(font) + (className == "TEdit" ? 8 : 0));
    QCOMPARE(w->geometry(), expected);
    QCOMPARE(c->TabOrder(), tabOrder);

    // Null means that the row makes no statement about the text; an empty string is compared.
    if (!text.isNull())
        QCOMPARE(QString::fromStdString(c->Text()), text);
    // The text includes the "&", which Qt needs to make the Alt key shortcut.
    if (auto* b = qobject_cast<QPushButton*>(w))
        QCOMPARE(b->text(), text);
    if (auto* g = qobject_cast<QGroupBox*>(w))
        QCOMPARE(g->title(), text);

    // The font is checked in three stages: what the control was given, what the widget asks for,
    // and what Qt really uses. QFontInfo reports the last, so a mapped family that is not
    // installed fails here, while QFont would just repeat the request.
    QCOMPARE(QString::fromStdString(c->Font().Name), face);
    QCOMPARE(c->Font().PixelHeight, pixels);
    QCOMPARE(bool(c->Font().Style & fsBold), bold);
    QCOMPARE(font.pixelSize(), pixels);
    QCOMPARE(QFontInfo(font).bold(), bold);
    QCOMPARE(QFontInfo(font).family(), vcl::mappedFamily(c->Font()));

    // What takes the focus: memos, edits and buttons, read-only ones too.
    const bool focusable = className == "TMemo" || className == "TEdit" || className == "TBitBtn";
    // The two comparisons together admit only StrongFocus for focusable controls and only NoFocus
    // for the rest; a policy in between, such as ClickFocus, fails.
    QCOMPARE(w->focusPolicy() == Qt::StrongFocus, focusable);
    QCOMPARE(w->focusPolicy() == Qt::NoFocus, !focusable);

    // Colours are compared with the running palette and not with constants, except for the
    // heading's navy, which the definition sets itself.
    const QPalette app = QApplication::palette();
    if (settings == "navy")
        QCOMPARE(w->palette().color(QPalette::WindowText), QColor(0, 0, 128));
    if (settings == "btnface")
        QCOMPARE(w->palette().color(QPalette::Base), app.color(QPalette::Window));
    if (settings == "window")
        QCOMPARE(w->palette().color(QPalette::Base), app.color(QPalette::Base));
    // The cast relies on the table, where tags beginning with "bk" stand only in TBitBtn rows.
    if (settings.startsWith("bk"))
        QCOMPARE(int(static_cast<TBitBtn*>(c)->Kind()),
                 int(std::map<QString, TBitBtnKind>{{"bkRetry", TBitBtnKind::bkRetry},
                                                    {"bkCancel", TBitBtnKind::bkCancel},
                                                    {"bkHelp", TBitBtnKind::bkHelp},
                                                    {"bkClose", TBitBtnKind::bkClose}}.at(settings)));
    // A QPlainTextEdit gives its document's height in lines, not pixels, which is why it is
    // multiplied by the line spacing below. The longest memo, MemRepeat1, has seven lines to fit
    // into a control 106 pixels high.
    if (auto* memo = qobject_cast<QPlainTextEdit*>(w)) {
        QVERIFY(memo->isReadOnly());
        QCOMPARE(memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
        // With both bars off, a line that did not fit would leave no sign of itself, hence the
        // check of the height further down.
        QCOMPARE(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QVERIFY(memo->frameShape() != QFrame::NoFrame);
        // Every line is visible without scrolling.
        QVERIFY(memo->document()->size().height() * QFontMetrics(font).lineSpacing()
                <= memo->viewport()->height());
    }
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        QVERIFY(edit->isReadOnly());
        QVERIFY(edit->hasFrame());
    }
    if (settings == "fixed")
        QVERIFY(!static_cast<TLabel*>(c)->AutoSize());
}

void tst_MainWindow::controlJoiningShownForm()
{
    // Controls of the definition are shown with the form (see controls());
    // one that joins it later is shown at once.
    auto form = showMainWindow();
    // Qt leaves a child hidden when it is added to a parent already on screen, until something
    // shows it. The form must therefore be up before the label is made, and isVisible() is true
    // only if the group and the window are visible too.
    auto* label = new TLabel(form.get());
    label->SetParent(form->GrpBoxFor);
    QVERIFY(label->Widget()->isVisible());
}

// Every member holds the control of its own name, of the class and under the
// parent the form definition gives; a name bound to another member in the
// class's published table, or a control parented elsewhere than its widget,
// shows here.
void tst_MainWindow::publishedMembers()
{
    // What the definition says of one control, kept under the control's name.
    struct Defined
    {
        QString className;
        QString parent;
    };
    // The definition is read from the resources and parsed independently of the form, so that the
    // two can be compared.
    QFile file(QStringLiteral(":/uKavrilent1.dfm"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    const vcl::FormObject root =
        vcl::parseFormDefinition(String(text.constData(), size_t(text.size())), "uKavrilent1.dfm");
    QMap<QString, Defined> defined;
    // A std::function, because the lambda calls itself by name. Only children are entered, each
    // with its direct parent's name; the root appears as a parent but gets no entry, as the form
    // is no member of itself.
    std::function<void(const vcl::FormObject&)> collect = [&](const vcl::FormObject& parent) {
        for (const vcl::FormObject& child : parent.children) {
            defined.insert(QString::fromStdString(child.name),
                           {QString::fromStdString(child.className), QString::fromStdString(parent.name)});
            collect(child);
        }
    };
    collect(root);

    auto form = showMainWindow();
    struct Member
    {
        QString name;
        TControl* control;
        QString className;
    };
    // Name and member from one token, so that this table cannot mix them up.
#define MEMBER(n) \
    Member{QStringLiteral(#n), form->n, QString::fromLatin1(std::remove_pointer_t<decltype(form->n)>::ClassName)}
    // The class name is taken from the member's declared pointer type, not from the object it
    // points to. A member declared with another class than the definition's therefore fails even
    // where the pointer itself is usable.
    const Member members[] = {
        MEMBER(PnlUeberschrift), MEMBER(GrpBoxFor), MEMBER(MemFor1), MEMBER(MemFor2), MEMBER(BitBtnFor),
        MEMBER(LblFor3), MEMBER(EdtFor), MEMBER(LblFor1), MEMBER(LblFor2), MEMBER(GrpBoxRepeat),
        MEMBER(LblRepeat1), MEMBER(MemRepeat1), MEMBER(MemRepeat2), MEMBER(LblRepeat2), MEMBER(BitBtnRepeat),
        MEMBER(LblRepeat3), MEMBER(EdtRepeat), MEMBER(GrpBoxWhile), MEMBER(LblWhile1), MEMBER(LblWhile2),
        MEMBER(LblWhile3), MEMBER(MemWhile1), MEMBER(MemWhile2), MEMBER(BitBtnWhile), MEMBER(EdtWhile),
        MEMBER(BitBtnInformation), MEMBER(BitBtnSchliessen), MEMBER(BitBtnAbbrechen), MEMBER(LblProblemstellung),
    };
#undef MEMBER
    QStringList memberNames;
    for (const Member& m : members) {
        memberNames << m.name;
        // Checked before the first use: a member that was never bound would otherwise crash the
        // test and not name the culprit.
        QVERIFY2(m.control, qPrintable(m.name));
        QCOMPARE(QString::fromStdString(m.control->Name()), m.name);
        // This has to come before defined[...], which would insert an empty entry for an unknown
        // name and so falsify the list of keys compared at the end.
        QVERIFY2(defined.contains(m.name), qPrintable(m.name));
        QCOMPARE(m.className, defined[m.name].className);
        QVERIFY2(m.control->Parent(), qPrintable(m.name));
        QCOMPARE(QString::fromStdString(m.control->Parent()->Name()), defined[m.name].parent);
        QCOMPARE(m.control->Widget()->parentWidget(), m.control->Parent()->Widget());
    }
    // QMap returns its keys sorted, so the members are sorted likewise. Comparing the whole lists
    // also finds a control of the definition that has no entry in the table above.
    memberNames.sort();
    QCOMPARE(memberNames, QStringList(defined.keys()));
}

void tst_MainWindow::creationOrder()
{
    // The controls are created in the designed order within each parent.
    auto form = showMainWindow();
    // Names in the order Controls() returns them, which the lists below fix exactly. This is not
    // the tab order: BitBtnAbbrechen comes second here but has tab order 4.
    auto children = [&](TControl* parent) {
        QStringList names;
        for (TControl* c : parent->Controls())
            names << QString::fromStdString(c->Name());
        return names;
    };
    QCOMPARE(children(form.get()), QStringList({"LblProblemstellung", "BitBtnAbbrechen", "BitBtnInformation",
                                                "PnlUeberschrift", "GrpBoxFor", "GrpBoxRepeat", "GrpBoxWhile",
                                                "BitBtnSchliessen"}));
    // The third label comes first in this group only; the other two have their labels in the order
    // 1, 2, 3.
    QCOMPARE(children(form->GrpBoxFor), QStringList({"LblFor3", "LblFor1", "LblFor2", "MemFor1", "MemFor2",
                                                     "BitBtnFor", "EdtFor"}));
    QCOMPARE(children(form->GrpBoxRepeat), QStringList({"LblRepeat1", "LblRepeat2", "LblRepeat3", "MemRepeat1",
                                                        "MemRepeat2", "BitBtnRepeat", "EdtRepeat"}));
    QCOMPARE(children(form->GrpBoxWhile), QStringList({"LblWhile1", "LblWhile2", "LblWhile3", "MemWhile1",
                                                       "MemWhile2", "BitBtnWhile", "EdtWhile"}));
}

void tst_MainWindow::memoLines_data()
{
    QTest::addColumn<QString>("memo");
    QTest::addColumn<QStringList>("lines");
    // The blank at the end of the third line belongs to the text and must survive reading; "" is
    // an empty line. In the same way "erhöhe i um 1" ends in a blank in MemRepeat1 but not in
    // MemWhile1.
    QTest::newRow("MemFor1") << "MemFor1"
                             << QStringList{"Initialisiere Summe", "", QString::fromUtf8("Zähle i von 1 bis 10 "), "  bilde Summe"};
    QTest::newRow("MemFor2") << "MemFor2"
                             << QStringList{"Summe := 0;", "", "for i := 1 to 10 do", "  Summe := Summe + i;"};
    QTest::newRow("MemRepeat1") << "MemRepeat1"
                                << QStringList{"Initialisiere Summe", "Initialisiere i", "", "Wiederhole",
                                               QString::fromUtf8("  erhöhe i um 1 "), "  bilde Summe", "bis i gleich 10 ist"};
    QTest::newRow("MemRepeat2") << "MemRepeat2"
                                << QStringList{"Summe := 0;", "i := 0;", "", "repeat", "  Inc(i);",
                                               "  Summe := Summe + i;", "until i = 10;"};
    QTest::newRow("MemWhile1") << "MemWhile1"
                               << QStringList{"Initialisiere Summe", "Initialisiere i", "", "Solange i nicht 10 ist",
                                              QString::fromUtf8("  erhöhe i um 1"), "  bilde Summe"};
    QTest::newRow("MemWhile2") << "MemWhile2"
                               << QStringList{"Summe := 0;", "i := 0;", "", "while i <> 10 do begin", "  Inc(i);",
                                              "  Summe := Summe + i;", "end;"};
}

void tst_MainWindow::memoLines()
{
    QFETCH(QString, memo);
    QFETCH(QStringList, lines);
    auto form = showMainWindow();
    // The cast is unchecked, so the rows may name memos only.
    auto* m = static_cast<TMemo*>(control(*form, memo));
    QStringList stored;
    for (const String& line : m->Lines())
        stored << QString::fromStdString(line);
    QCOMPARE(stored, lines);
    // The lines are held twice, in the control and in the widget, and both copies must match.
    QCOMPARE(static_cast<QPlainTextEdit*>(m->Widget())->toPlainText(), lines.join('\n'));
    // No line is so long that the memo wraps it.
    auto* edit = static_cast<QPlainTextEdit*>(m->Widget());
    // lineCount() counts lines as laid out, so a wrapped line would count twice and exceed the
    // number of stored lines. The widths are then checked against the viewport, which is narrower
    // than the memo by its frame.
    QCOMPARE(edit->document()->lineCount(), lines.size());
    for (const QString& line : lines)
        QVERIFY(vcl::textWidth(edit->font(), line) < edit->viewport()->width());
}

void tst_MainWindow::textFieldsCannotChange_data()
{
    QTest::addColumn<QString>("name");
    for (const char* n : {"MemFor1", "MemRepeat2", "EdtFor", "EdtWhile"})
        QTest::newRow(n) << n;
}

void tst_MainWindow::textFieldsCannotChange()
{
    QFETCH(QString, name);
    auto form = showMainWindow();
    // Without this the edits would be empty and a deletion could not be noticed.
    fillResults(*form);
    TControl* c = control(*form, name);
    const String before = c->Text();
    QWidget* w = c->Widget();
    // Typing and deleting come first. Ctrl+A then selects everything, so that a cut which got
    // through would empty the field, and paste and undo follow as further ways to alter it.
    w->setFocus();
    QTest::keyClicks(w, "abc 12");
    QTest::keyClick(w, Qt::Key_Backspace);
    QTest::keyClick(w, Qt::Key_Delete);
    QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(w, Qt::Key_X, Qt::ControlModifier);
    QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(w, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(c->Text(), before);
    // The widget's own text is compared as well as the control's. Text() separates the lines with
    // '\r', Qt with '\n', so one is turned into the other first.
    if (auto* memo = qobject_cast<QPlainTextEdit*>(w))
        QCOMPARE(memo->toPlainText().replace('\n', '\r').toStdString(), before);
    // The caret is there to move and select with.
    if (auto* memo = qobject_cast<QPlainTextEdit*>(w))
        QVERIFY(memo->textInteractionFlags() & Qt::TextSelectableByKeyboard);
}

void tst_MainWindow::copyFromTextFields()
{
    auto form = showMainWindow();
    form->MemFor2->Widget()->setFocus();
    QTest::keyClick(form->MemFor2->Widget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(form->MemFor2->Widget(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("Summe := 0;\n\nfor i := 1 to 10 do\n  Summe := Summe + i;"));

    // The results are empty at start and an empty selection copies nothing, so without a value the
    // clipboard would still hold the memo's text.
    fillResults(*form);
    form->EdtRepeat->Widget()->setFocus();
    QTest::keyClick(form->EdtRepeat->Widget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(form->EdtRepeat->Widget(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("55"));
}

void tst_MainWindow::problemStatementIsCutOff()
{
    // The label is wider than the window, which cuts off what runs past it.
    auto form = showMainWindow();
    QWidget* label = form->LblProblemstellung->Widget();
    QCOMPARE(label->width(), 793);
    // Both sides are in the window's coordinates, as the label is its direct child: the label's
    // last pixel column is 8 + 793 - 1 = 800, the window's is 750.
    QVERIFY(label->geometry().right() > form->Widget()->rect().right());
    // With word wrap the text would go on in a second line and not run past the edge.
    QCOMPARE(static_cast<QLabel*>(label)->wordWrap(), false);
}

void tst_MainWindow::tabCycle_data()
{
    QTest::addColumn<bool>("backwards");
    QTest::newRow("Tab") << false;
    QTest::newRow("Shift+Tab") << true;
}

void tst_MainWindow::tabCycle()
{
    QFETCH(bool, backwards);
    auto form = showMainWindow();
    // The start must be the first entry of cycleOrder, since the expected order below is worked
    // out from there.
    QCOMPARE(nameOf(*form, focusedWidget()), QStringLiteral("MemFor1"));

    QStringList expected = cycleOrder;
    if (backwards)
        std::reverse(expected.begin(), expected.end());
    // Around the cycle once, back to where it started.
    QStringList visited;
    // One key press for each entry, sent to whichever widget has the focus at that moment, so the
    // last press must lead back to the start.
    for (int i = 0; i < cycleOrder.size(); ++i) {
        QTest::keyClick(focusedWidget(), backwards ? Qt::Key_Backtab : Qt::Key_Tab,
                        backwards ? Qt::ShiftModifier : Qt::NoModifier);
        visited << nameOf(*form, focusedWidget());
    }
    // A name is noted after each press, so going forwards the list begins with MemFor2 and ends
    // with MemFor1: the order moved on by one. Going backwards, the reversed list already begins
    // with BitBtnSchliessen and ends with MemFor1, and is right as it stands.
    QStringList cycle = expected;
    if (!backwards)
        cycle = cycle.mid(1) + cycle.mid(0, 1);
    QCOMPARE(visited, cycle);

    // The layer's own list runs forwards from the start whichever key was used.
    QStringList fromTheLayer;
    for (TControl* c : form->TabCycle())
        fromTheLayer << QString::fromStdString(c->Name());
    QCOMPARE(fromTheLayer, cycleOrder);
}

// Esc clears the results from edits and buttons but not from memos. The rows with a modifier use
// controls where plain Esc does clear, so that the modifier alone accounts for the different
// outcome.
void tst_MainWindow::escape_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("clears");
    for (const QString& name : cycleOrder) {
        if (name == "BitBtnSchliessen" || name == "BitBtnInformation")
            continue;
        QTest::newRow(qPrintable(name)) << name << int(Qt::NoModifier) << !name.startsWith("Mem");
    }
    QTest::newRow("Shift+Esc") << "BitBtnFor" << int(Qt::ShiftModifier) << false;
    QTest::newRow("Ctrl+Esc") << "EdtFor" << int(Qt::ControlModifier) << false;
    QTest::newRow("Alt+Esc") << "BitBtnAbbrechen" << int(Qt::AltModifier) << false;
}

void tst_MainWindow::escape()
{
    QFETCH(QString, focus);
    QFETCH(int, modifiers);
    QFETCH(bool, clears);
    auto form = showMainWindow();
    fillResults(*form);
    QWidget* w = widget(*form, focus);
    w->setFocus();
    // Makes sure that the focus really moved; otherwise the key would be tried from the wrong
    // place.
    QCOMPARE(focusedWidget(), w);
    QTest::keyClick(w, Qt::Key_Escape, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(results(*form), clears ? QStringList({"", "", ""}) : QStringList({"55", "55", "55"}));
    // Clearing by Esc must leave the focus where it was and not move it to the cancel button.
    QCOMPARE(focusedWidget(), w);
}

void tst_MainWindow::enter_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<QStringList>("after");
    // The fields start out empty, so here this means that the key computed nothing.
    const QStringList none = {"", "", ""};
    // Return is the main key and Enter the one on the number pad. Each button fills its own field
    // and leaves the other two alone.
    QTest::newRow("Return on BitBtnFor") << "BitBtnFor" << int(Qt::Key_Return) << QStringList({"55", "", ""});
    QTest::newRow("Enter on BitBtnRepeat") << "BitBtnRepeat" << int(Qt::Key_Enter) << QStringList({"", "55", ""});
    QTest::newRow("Space on BitBtnWhile") << "BitBtnWhile" << int(Qt::Key_Space) << QStringList({"", "", "55"});
    // In fields and memos Return must not press a button; buttonGlyphs() checks that none is a
    // default button.
    QTest::newRow("Return on EdtFor") << "EdtFor" << int(Qt::Key_Return) << none;
    QTest::newRow("Return on MemFor1") << "MemFor1" << int(Qt::Key_Return) << none;
    QTest::newRow("Return on MemWhile2") << "MemWhile2" << int(Qt::Key_Return) << none;
}

void tst_MainWindow::enter()
{
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(QStringList, after);
    auto form = showMainWindow();
    QWidget* w = widget(*form, focus);
    w->setFocus();
    QTest::keyClick(w, Qt::Key(key));
    QCOMPARE(results(*form), after);
    // The key must not close the window either.
    QVERIFY(form->Visible());
}

void tst_MainWindow::accelerators()
{
    // The order matters: Alt+S hides the window, so it has to be the last key tried.
    auto form = showMainWindow();
    fillResults(*form);
    // Alt+A clears, from a memo too, where Esc would not.
    QTest::keyClick(focusedWidget(), Qt::Key_A, Qt::AltModifier);
    QCOMPARE(results(*form), QStringList({"", "", ""}));

    bool dialogSeen = false;
    // Set up before the key is pressed, because the dialog opens and is dealt with inside
    // keyClick(): dialogSeen is checked as soon as that returns. Accepting the dialog is what lets
    // the key press finish.
    whenDialogOpens([&](QDialog* d) {
        dialogSeen = true;
        d->accept();
    });
    QTest::keyClick(focusedWidget(), Qt::Key_I, Qt::AltModifier);
    QVERIFY(dialogSeen);
    QVERIFY(form->Visible());

    // Offscreen has no window manager to hand the activation back.
    form->Widget()->activateWindow();
    // Keyboard focus belongs to the active window, so the next key has to wait until the
    // activation has arrived.
    QVERIFY(QTest::qWaitForWindowActive(form->Widget()));
    QTest::keyClick(focusedWidget(), Qt::Key_S, Qt::AltModifier);
    QVERIFY(!form->Visible());
}

void tst_MainWindow::buttonGlyphs()
{
    auto form = showMainWindow();
    for (TBitBtn* b : {form->BitBtnFor, form->BitBtnRepeat, form->BitBtnWhile, form->BitBtnAbbrechen,
                       form->BitBtnInformation, form->BitBtnSchliessen}) {
        auto* button = static_cast<QPushButton*>(b->Widget());
        QVERIFY(!button->icon().isNull());
        QCOMPARE(button->iconSize(), QSize(16, 16));
        // Glyph and caption fit the button together.
        const int content = 16 + 4 + vcl::textWidth(button->font(), button->text().remove('&'));
        // The "&" is not drawn and so not measured. For a button 105 wide, 97 pixels remain after
        // the margin and 77 after glyph and gap, so the caption must be narrower than that.
        QVERIFY2(content < button->width() - 8, qPrintable(button->text()));
        // Both are needed: autoDefault alone would make a button the default in a dialog once it
        // has the focus.
        QVERIFY(!button->isDefault());
        QVERIFY(!button->autoDefault());
    }
}

void tst_MainWindow::groupFrames_data()
{
    QTest::addColumn<QString>("name");
    for (const char* n : {"GrpBoxFor", "GrpBoxRepeat", "GrpBoxWhile"})
        QTest::newRow(n) << n;
}

// Each group's frame, as drawn, takes up the group's designed rectangle: its
// sides and bottom at the rectangle's edges, its top below the title's top
// and above the first control inside. Where between, through the title or
// under it, is the style's.
void tst_MainWindow::groupFrames()
{
    QFETCH(QString, name);
    auto form = showMainWindow();
    auto* box = qobject_cast<QGroupBox*>(widget(*form, name));
    QVERIFY(box);
    // The picture is measured in device pixels, so designed lengths are multiplied by the pixel
    // ratio before they are compared with it.
    const QImage image = box->grab().toImage();
    const double dpr = image.devicePixelRatio();
    const int w = image.width(), h = image.height();
    const QRgb background = box->palette().color(QPalette::Window).rgb();
    // The share of the pixels along a line that are not background.
    auto drawn = [&](int x0, int y0, int dx, int dy, int n) {
        // Follows n pixels from x0, y0 in steps of dx, dy: (0, 1) goes down a column, (1, 0) along
        // a row. A background pixel has exactly the palette's window colour.
        int count = 0;
        for (int i = 0; i < n; ++i)
            count += image.pixel(x0 + i * dx, y0 + i * dy) != background;
        return double(count) / n;
    };
    // One designed pixel in device pixels, rounded up: 1 at a ratio of 1, 2 at 1.5.
    const int slack = int(std::ceil(dpr));
    // Sides along the lower half, bottom along the middle half: nothing
    // inside the group runs there.
    auto column = [&](int x) { return drawn(x, h / 2, 0, 1, h / 2 - 2 * slack) > 0.9; };
    // Nine tenths is enough, which allows for a few pixels that match the background. For a group
    // 358 wide at ratio 1 the bottom is tested from 89 to 268, and at least 162 of those 179
    // pixels must differ.
    auto row = [&](int y, int from, int to) { return drawn(from, y, 1, 0, to - from) > 0.9; };
    // Each search goes inwards from an edge and stops at a limit. Where no line is found the value
    // ends at that limit and fails the checks below: left would be 89 where at most 1 is allowed.
    int left = 0, right = w - 1, bottom = h - 1, top = 0;
    while (left < w / 4 && !column(left))
        ++left;
    while (right > 3 * w / 4 && !column(right))
        --right;
    while (bottom > h / 2 && !row(bottom, w / 4, 3 * w / 4))
        --bottom;
    // The top right of the title, as far as the right side.
    const int titleEnd = int(std::ceil((8 + vcl::textWidth(box->font(), box->title())) * dpr)) + 2 * slack;
    // The title interrupts or covers the line, so only the part to its right is tested. That part
    // ends at the right side found above, so this search has to come after that one.
    while (top < h / 2 && !row(top, titleEnd, right - 2 * slack))
        ++top;
    const QString seen = QStringLiteral("frame %1..%2 x %3..%4 in %5x%6").arg(left).arg(right).arg(top).arg(bottom).arg(w).arg(h);
    // For a group of 358 by 201 at ratio 1 this means left at most 1, right at least 356 and
    // bottom at least 199.
    QVERIFY2(left <= slack && right >= w - 1 - slack && bottom >= h - 1 - slack, qPrintable(seen));
    // Dropping the first six letters of "GrpBoxFor" leaves "For", which leads to LblFor1. Its y of
    // 24 is relative to the group, as the picture is, so at ratio 1 the top must lie between 1 and
    // 23.
    const int firstInside = int(std::floor(control(*form, "Lbl" + name.mid(6) + "1")->Widget()->y() * dpr));
    QVERIFY2(top > 0 && top < firstInside, qPrintable(seen));
}

// The texts are not all the controls' own. A memo or field is named after the label that goes with
// it and described by its group's title; a button is named by its caption without the "&".
void tst_MainWindow::accessibility_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("accessibleName");
    QTest::addColumn<QString>("description");
    const int edit = int(QAccessible::EditableText), button = int(QAccessible::Button);
    const QString task = QString::fromUtf8("Problemstellung: Addiere die natürlichen Zahlen n = 1 bis 10 mittels Iteration. Vergleiche dabei die Implementierung als For-, Repeat- und While-Schleife.");
    // The window is described by the task, read when it becomes active.
    QTest::newRow("window") << "Form1" << int(QAccessible::Window) << "Kavrilent-Doverarar (V1.0)" << task;
    QTest::newRow("heading") << "PnlUeberschrift" << int(QAccessible::Heading) << "Kavrilent-Doverarar (V1.0)" << "";
    QTest::newRow("group") << "GrpBoxRepeat" << int(QAccessible::Form) << "Repeat-Schleife" << "";
    QTest::newRow("description memo") << "MemFor1" << edit << "Beschreibung:" << "For-Schleife";
    QTest::newRow("source memo") << "MemWhile2" << edit << "Quellcode:" << "While-Schleife";
    QTest::newRow("result field") << "EdtRepeat" << edit << "Summe:" << "Repeat-Schleife";
    QTest::newRow("compute button") << "BitBtnWhile" << button << "Berechnen" << "While-Schleife";
    QTest::newRow("close button") << "BitBtnSchliessen" << button << QString::fromUtf8("Schließen") << "";
    QTest::newRow("problem statement") << "LblProblemstellung" << int(QAccessible::StaticText) << task << "";
}

void tst_MainWindow::accessibility()
{
    QFETCH(QString, name);
    QFETCH(int, role);
    QFETCH(QString, accessibleName);
    QFETCH(QString, description);
    auto form = showMainWindow();
    QWidget* w = name == "Form1" ? form->Widget() : widget(*form, name);
    // The interface belongs to Qt's cache and must not be deleted here.
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
    QVERIFY(iface);
    QCOMPARE(int(iface->role()), role);
    QCOMPARE(iface->text(QAccessible::Name), accessibleName);
    QCOMPARE(iface->text(QAccessible::Description), description);
    // The role stays EditableText for a field that cannot be edited; only this state tells a
    // screen reader so.
    if (role == int(QAccessible::EditableText))
        QVERIFY(iface->state().readOnly);
    // The control is reachable from the window's tree.
    QAccessibleInterface* root = QAccessible::queryAccessibleInterface(form->Widget());
    // Goes up parent by parent to the window or to null. Pointers can be compared because Qt keeps
    // one interface for each object. In the window's own row the walk ends before its first step.
    QAccessibleInterface* p = iface;
    while (p && p != root)
        p = p->parent();
    QCOMPARE(p, root);
}

void tst_MainWindow::windowLabelledByHeading()
{
    auto form = showMainWindow();
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(form->Widget());
    // Pairs of interface and relation. There must be exactly one, so that the heading is the
    // window's only label.
    const auto labels = window->relations(QAccessible::Label);
    QCOMPARE(labels.size(), 1);
    QCOMPARE(labels.front().first->object(), form->PnlUeberschrift->Widget());
}

void tst_MainWindow::resultFieldTextRuns_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << "";
    QTest::newRow("the sum") << "55";
    QTest::newRow("three digits") << "100";
}

void tst_MainWindow::resultFieldTextRuns()
{
    QFETCH(QString, text);
    auto form = showMainWindow();
    form->EdtWhile->SetText(text.toStdString());
    QAccessibleTextInterface* t = QAccessible::queryAccessibleInterface(form->EdtWhile->Widget())->textInterface();
    QVERIFY(t);
    QCOMPARE(t->characterCount(), int(text.size()));
    QCOMPARE(t->text(0, t->characterCount()), text);
    // Each character lies in one run that spans the whole text; screen
    // readers build the spoken line from these runs.
    for (int offset = 0; offset < text.size(); ++offset) {
        // Set to -1 so that a call which leaves them untouched fails. For "100" the offsets 0, 1
        // and 2 must each report the run from 0 to 3.
        int start = -1, end = -1;
        t->attributes(offset, &start, &end);
        QCOMPARE(start, 0);
        QCOMPARE(end, int(text.size()));
    }
    // The offset just behind the last character has no text, so its run must be empty; for the
    // empty field this is offset 0.
    int start = -1, end = -1;
    t->attributes(int(text.size()), &start, &end);
    QCOMPARE(start, end);
    // Caret and selection are the field's own.
    form->EdtWhile->Widget()->setFocus();
    // Selecting everything leaves the caret behind the last character, hence the expected
    // position. An empty field has nothing to select and reports no selection.
    static_cast<QLineEdit*>(form->EdtWhile->Widget())->selectAll();
    QCOMPARE(t->selectionCount(), text.isEmpty() ? 0 : 1);
    QCOMPARE(t->cursorPosition(), int(text.size()));
}

void tst_MainWindow::readableOnAnyPalette_data()
{
    QTest::addColumn<QColor>("window");
    QTest::addColumn<QColor>("text");
    QTest::addColumn<QColor>("base");
    QTest::newRow("light") << QColor(0xef, 0xef, 0xef) << QColor(Qt::black) << QColor(Qt::white);
    QTest::newRow("dark") << QColor(0x35, 0x35, 0x35) << QColor(0xee, 0xee, 0xee) << QColor(0x2a, 0x2a, 0x2a);
    QTest::newRow("navy-like desktop") << QColor(0x1e, 0x1e, 0x50) << QColor(Qt::white) << QColor(0x10, 0x10, 0x30);
}

void tst_MainWindow::readableOnAnyPalette()
{
    QFETCH(QColor, window);
    QFETCH(QColor, text);
    QFETCH(QColor, base);
    // The palette belongs to the whole application and other tests compare with it, so it is put
    // back at the end.
    const QPalette saved = QApplication::palette();
    QPalette desktop(saved);
    // Buttons get the window's colour, which lets the loop below measure their text against Window
    // too.
    for (auto role : {QPalette::Window, QPalette::Button})
        desktop.setColor(role, window);
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        desktop.setColor(role, text);
    desktop.setColor(QPalette::Base, base);
    // Has to be set before the form is built, so that the colours chosen while building it are
    // chosen for this desktop.
    QApplication::setPalette(desktop);
    auto form = showMainWindow();

    // Every text the window shows reads well against what it is drawn on.
    for (TComponent* c : form->Components()) {
        // The cast relies on the form having no components other than controls.
        QWidget* w = static_cast<TControl*>(c)->Widget();
        const QPalette pal = w->palette();
        const QColor fg = pal.color(w->foregroundRole());
        // Memos and fields are painted on Base, everything else on Window.
        const QColor bg = qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QLineEdit*>(w)
                              ? pal.color(QPalette::Base)
                              : pal.color(QPalette::Window);
        // 4.5 is the WCAG minimum for normal text. By that formula the heading's navy on the dark
        // row's grey would reach only about 1.3, so it has to give way to another colour there,
        // though controls() demands it on the usual palette.
        QVERIFY2(vcl::contrastRatio(fg, bg) >= 4.5,
                 qPrintable(QStringLiteral("%1: %2 on %3").arg(QString::fromStdString(c->Name()), fg.name(), bg.name())));
    }
    // Description memos keep the window's face colour, source memos the field colour.
    QCOMPARE(form->MemFor1->Widget()->palette().color(QPalette::Base), window);
    QCOMPARE(form->MemFor2->Widget()->palette().color(QPalette::Base), base);
    // The form goes first, so that it does not live to see the palette change back.
    form.reset();
    QApplication::setPalette(saved);
}

// Creates the QApplication the widgets need and runs the slots. The moc output is included after
// it because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(tst_MainWindow)
#include "tst_mainwindow.moc"
