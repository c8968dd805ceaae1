// SPDX-License-Identifier: MIT
// The main window as the form definition builds it: every control's class,
// place, text, font and settings, the members that hold them, their order,
// the memos' lines.

#include "MainWindowFixture.h"

#include "formreader/FormReader.h"
#include "widgets/QtGraphics.h"
#include "widgets/QtControls.h"

#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include <cstdlib>
#include <functional>
#include <map>
#include <type_traits>

// The checks draw on two descriptions of the window. controls() and memoLines() take their rows
// from window.tsv, while publishedMembers() parses the form definition itself and compares the
// form's members with it. The remaining tests carry their expected values in the code.
class tst_MainWindowLayout : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void window();
    void controls_data();
    void controls();
    void controlJoiningShownForm();
    void publishedMembers();
    void creationOrder();
    void memoLines_data();
    void memoLines();
    void problemStatementIsCutOff();
};

void tst_MainWindowLayout::window()
{
    auto form = showMainWindow();
    QWidget* w = vcl::widget(form);
    QCOMPARE(w->windowTitle(), QStringLiteral("Kavrilent-Doverarar (V1.0)"));
    QCOMPARE(form->PnlUeberschrift->Text(), String("Kavrilent-Doverarar (V1.0)"));
    // The minimum equals the size, so the window cannot be made smaller than designed.
    QCOMPARE(w->size(), QSize(751, 563));
    QCOMPARE(w->minimumSize(), QSize(751, 563));
    QCOMPARE(form->Position(), TPosition::poScreenCenter);
    QCOMPARE(form->BorderStyle(), TFormBorderStyle::bsSingle);
    // Centred on the screen's work area where it fits (there is no frame
    // here), else at the area's top left; within a pixel, as halves round.
    const QRect area = w->screen()->availableGeometry();
    // Compares doubled distances to stay in whole numbers. On an area 1024 wide starting at 0, the
    // 751 wide window belongs at 136.5: position 136 gives 272 + 751 - 1024 = -1 and 137 gives 1,
    // both within 2, while 135 gives -3 and fails. A window longer than the area must start
    // exactly at its edge.
    auto placed = [](int pos, int len, int areaPos, int areaLen) {
        return len <= areaLen ? std::abs(2 * (pos - areaPos) + len - areaLen) <= 2 : pos == areaPos;
    };
    QVERIFY2(
        placed(w->x(), w->width(), area.x(), area.width()) && placed(w->y(), w->height(), area.y(), area.height()),
        qPrintable(QStringLiteral("at %1,%2 on %3x%4").arg(w->x()).arg(w->y()).arg(area.width()).arg(area.height())));
    QCOMPARE(w->palette().color(w->backgroundRole()), QApplication::palette().color(QPalette::Window));
    QVERIFY(w->autoFillBackground());
    QCOMPARE(form->Font(), (TFont{"MS Sans Serif", 11, 0, TColor::clWindowText, DEFAULT_CHARSET}));
    // The mapped face measures the designed line height: nothing is scaled.
    QCOMPARE(vcl::textHeight(w->font()), 13);
    QCOMPARE(w->font().pixelSize(), 11);
    // All results are empty at start.
    QCOMPARE(results(*form), QStringList({"", "", ""}));
}

namespace {

// tests/window.tsv, which the Windows build's checks read too: one row of
// fields a control.
QList<QStringList> windowTable()
{
    QFile file(QStringLiteral(KAVRILENT_TEST_DIR "/window.tsv"));
    // Without the table there are no rows to test, so the program ends here rather than pass with
    // nothing checked.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        qFatal("cannot read %s", qPrintable(file.fileName()));
    QList<QStringList> rows;
    // Unlike a list of names, a row is not trimmed: a trailing tab marks an empty last field and
    // must survive. Text mode has already turned CR LF line ends into plain newlines.
    for (const QByteArray& line : file.readAll().split('\n'))
        if (!line.isEmpty() && !line.startsWith('#'))
            rows << QString::fromUtf8(line).split(QLatin1Char('\t'));
    // The callers index fields 0 to 12 without checking, so a row of another length has to stop
    // the run here. The message names the row by its first field.
    for (const QStringList& row : rows)
        if (row.size() != 13)
            qFatal("window.tsv: %lld fields in the row of %s", qlonglong(row.size()), qPrintable(row.value(0)));
    return rows;
}

} // namespace

void tst_MainWindowLayout::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("bounds"); // width or height -1: sized to the content
    QTest::addColumn<int>("tabOrder");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("face");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<QString>("settings");

    for (const QStringList& r : windowTable()) {
        // The fields of a row are: 0 name, 1 class, 2 parent, 3 to 6 left, top, width and height,
        // 7 tab order, 8 face, 9 pixels, 10 bold, 11 settings, 12 text. The test's columns come in
        // another order, with the text ahead of the face.
        const QString& cls = r[1];
        QRect bounds(r[3].toInt(), r[4].toInt(), r[5].toInt(), r[6].toInt());
        // Labels but a fixed one size themselves to their text, edits their
        // height to their font.
        if (cls == "TLabel" && r[11] != "fixed")
            bounds.setSize({-1, -1});
        // Only the height is left open; an edit keeps its designed width.
        if (cls == "TEdit")
            bounds.setHeight(-1);
        // A memo's lines are memoLines' to check.
        const QString text = cls == "TMemo" ? QString() : r[12];
        // A "-" in the table stands for nothing: it becomes tab order -1 or a null settings
        // string, for which none of the settings checks in controls() applies. A memo's null text
        // makes controls() skip the text comparison.
        QTest::newRow(qPrintable(r[0])) << r[0] << cls << r[2] << bounds << (r[7] == "-" ? -1 : r[7].toInt()) << text
                                        << r[8] << r[9].toInt() << (r[10] == "1") << (r[11] == "-" ? QString() : r[11]);
    }
}

void tst_MainWindowLayout::controls()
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
    // Ends the row with the control's name if the form has none by it, before the pointer is used.
    QVERIFY2(c, qPrintable(name));
    QWidget* w = vcl::widget(c);

    // Maps the form's class names to the Qt classes behind them; panels and labels are both
    // QLabel. inherits() accepts subclasses as well. A class new to window.tsv needs an entry
    // here, as at() throws for an unknown key.
    const std::map<QString, QString> classes = {{"TLabel", "QLabel"},        {"TBitBtn", "QPushButton"},
                                                {"TPanel", "QLabel"},        {"TGroupBox", "QGroupBox"},
                                                {"TMemo", "QPlainTextEdit"}, {"TEdit", "QLineEdit"}};
    QVERIFY(w->inherits(qPrintable(classes.at(className))));
    // The parent is checked twice, by name in the control layer and as a widget in Qt, because the
    // two trees could differ while each looks right alone.
    QCOMPARE(QString::fromStdString(c->Parent()->Name()), parent);
    QCOMPARE(w->parentWidget(), vcl::widget(c->Parent()));
    QVERIFY(w->isVisible());

    // Places are the designed ones; labels and edits take the size their font gives.
    const QFont font = w->font();
    // A size of -1 is replaced by what the widget's own font measures. An edit adds 8 to the line
    // height, so a font 13 pixels high makes it 21 high.
    QRect expected = bounds;
    if (bounds.width() < 0)
        expected.setWidth(vcl::textWidth(font, QString::fromStdString(c->Text())));
    if (bounds.height() < 0)
        expected.setHeight(vcl::textHeight(font) + (className == "TEdit" ? 8 : 0));
    QCOMPARE(w->geometry(), expected);
    QCOMPARE(c->TabOrder(), tabOrder);

    if (!text.isNull())
        QCOMPARE(QString::fromStdString(c->Text()), text);
    if (auto* b = qobject_cast<QPushButton*>(w))
        QCOMPARE(b->text(), text);
    if (auto* g = qobject_cast<QGroupBox*>(w))
        QCOMPARE(g->title(), text);

    // The font is checked at three levels: what the control stores, what the widget was given, and
    // what Qt really uses. QFontInfo answers the last, so a family or weight that Qt had to
    // substitute shows up here.
    QCOMPARE(QString::fromStdString(c->Font().Name), face);
    QCOMPARE(c->Font().PixelHeight, pixels);
    QCOMPARE(bool(c->Font().Style & fsBold), bold);
    QCOMPARE(font.pixelSize(), pixels);
    QCOMPARE(QFontInfo(font).bold(), bold);
    QCOMPARE(QFontInfo(font).family(), vcl::mappedFamily(c->Font()));

    // What takes the focus: memos, edits and buttons, read-only ones too.
    const bool focusable = className == "TMemo" || className == "TEdit" || className == "TBitBtn";
    // Two comparisons, because Qt has policies between these: a widget that took focus by click
    // only would be neither StrongFocus nor NoFocus and fails one of them.
    QCOMPARE(w->focusPolicy() == Qt::StrongFocus, focusable);
    QCOMPARE(w->focusPolicy() == Qt::NoFocus, !focusable);

    const QPalette app = QApplication::palette();
    // Each row has at most one settings word, and it selects one of the checks that follow. Base
    // is the palette role a text field is filled with, so "btnface" means a field in the window's
    // colour and "window" one in the usual field colour.
    if (settings == "navy")
        QCOMPARE(w->palette().color(QPalette::WindowText), QColor(0, 0, 128));
    if (settings == "btnface")
        QCOMPARE(w->palette().color(QPalette::Base), app.color(QPalette::Window));
    if (settings == "window")
        QCOMPARE(w->palette().color(QPalette::Base), app.color(QPalette::Base));
    // The cast relies on the table giving a "bk" word to TBitBtn rows only.
    if (settings.startsWith("bk"))
        QCOMPARE(int(static_cast<TBitBtn*>(c)->Kind()),
                 int(std::map<QString, TBitBtnKind>{{"bkRetry", TBitBtnKind::bkRetry},
                                                    {"bkCancel", TBitBtnKind::bkCancel},
                                                    {"bkHelp", TBitBtnKind::bkHelp},
                                                    {"bkClose", TBitBtnKind::bkClose}}
                         .at(settings)));
    // In a QPlainTextEdit the document's height counts lines, not pixels, which is why the last
    // check multiplies it by the line spacing: four lines spaced 13 apart need a viewport at least
    // 52 high. With both scroll bars off, a line below that could not be seen by its reader.
    if (auto* memo = qobject_cast<QPlainTextEdit*>(w)) {
        QVERIFY(memo->isReadOnly());
        QCOMPARE(memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
        QCOMPARE(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QVERIFY(memo->frameShape() != QFrame::NoFrame);
        // Every line is visible without scrolling.
        QVERIFY(memo->document()->size().height() * QFontMetrics(font).lineSpacing() <= memo->viewport()->height());
    }
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        QVERIFY(edit->isReadOnly());
        QVERIFY(edit->hasFrame());
    }
    // Goes with controls_data(), which leaves the designed size in place for a "fixed" label
    // instead of having it measured.
    if (settings == "fixed")
        QVERIFY(!static_cast<TLabel*>(c)->AutoSize());
}

void tst_MainWindowLayout::controlJoiningShownForm()
{
    // Controls of the definition are shown with the form (see controls());
    // one that joins it later is shown at once.
    auto form = showMainWindow();
    // The window is already up when the label gets its parent. Nothing calls Show or processes
    // events in between, so joining the parent alone has to make it visible.
    auto* label = new TLabel(form.get());
    label->SetParent(form->GrpBoxFor);
    QVERIFY(vcl::widget(label)->isVisible());
}

// Every member holds the control of its own name, of the class and under the
// parent the form definition gives; a name bound to another member in the
// class's published table, or a control parented elsewhere than its widget,
// shows here.
void tst_MainWindowLayout::publishedMembers()
{
    // What the definition says of one control; the map below keys it by the control's name.
    struct Defined
    {
        QString className;
        QString parent;
    };
    QFile file(QStringLiteral(":/uKavrilent1.dfm"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    const vcl::FormObject root =
        vcl::parseFormDefinition(String(text.constData(), size_t(text.size())), "uKavrilent1.dfm");
    // QMap keeps its keys sorted, which the final comparison of names relies on.
    QMap<QString, Defined> defined;
    // Walks the tree depth first and notes for each child the object that contains it. The root is
    // not entered itself and appears only as a parent's name. It is a std::function because a
    // plain lambda cannot call itself by name.
    std::function<void(const vcl::FormObject&)> collect = [&](const vcl::FormObject& parent) {
        for (const vcl::FormObject& child : parent.children) {
            defined.insert(QString::fromStdString(child.name),
                           {QString::fromStdString(child.className), QString::fromStdString(parent.name)});
            collect(child);
        }
    };
    collect(root);

    auto form = showMainWindow();
    // The class name comes from the declared type of the member, not from the object it points to,
    // so a member declared with the wrong class is found.
    struct Member
    {
        QString name;
        TControl* control;
        QString className;
    };
    // Name and member from one token, so that this table cannot mix them up.
#define MEMBER(n)                                                                                                      \
    Member                                                                                                             \
    {                                                                                                                  \
        QStringLiteral(#n), form->n, QString::fromLatin1(std::remove_pointer_t<decltype(form->n)>::ClassName)          \
    }
    // This table is kept by hand: a control added to the definition needs a line here, or the
    // comparison of names at the end fails. The order does not matter, since the names are sorted
    // first.
    const Member members[] = {
        MEMBER(PnlUeberschrift),
        MEMBER(GrpBoxFor),
        MEMBER(MemFor1),
        MEMBER(MemFor2),
        MEMBER(BitBtnFor),
        MEMBER(LblFor3),
        MEMBER(EdtFor),
        MEMBER(LblFor1),
        MEMBER(LblFor2),
        MEMBER(GrpBoxRepeat),
        MEMBER(LblRepeat1),
        MEMBER(MemRepeat1),
        MEMBER(MemRepeat2),
        MEMBER(LblRepeat2),
        MEMBER(BitBtnRepeat),
        MEMBER(LblRepeat3),
        MEMBER(EdtRepeat),
        MEMBER(GrpBoxWhile),
        MEMBER(LblWhile1),
        MEMBER(LblWhile2),
        MEMBER(LblWhile3),
        MEMBER(MemWhile1),
        MEMBER(MemWhile2),
        MEMBER(BitBtnWhile),
        MEMBER(EdtWhile),
        MEMBER(BitBtnInformation),
        MEMBER(BitBtnSchliessen),
        MEMBER(BitBtnAbbrechen),
        MEMBER(LblProblemstellung),
    };
#undef MEMBER
    QStringList memberNames;
    for (const Member& m : members) {
        memberNames << m.name;
        // The pointer checks come first, as the lines after them use the control and its parent.
        // contains() likewise goes ahead of defined[], which would otherwise add an empty entry
        // for an unknown name.
        QVERIFY2(m.control, qPrintable(m.name));
        QCOMPARE(QString::fromStdString(m.control->Name()), m.name);
        QVERIFY2(defined.contains(m.name), qPrintable(m.name));
        QCOMPARE(m.className, defined[m.name].className);
        QVERIFY2(m.control->Parent(), qPrintable(m.name));
        QCOMPARE(QString::fromStdString(m.control->Parent()->Name()), defined[m.name].parent);
        QCOMPARE(vcl::widget(m.control)->parentWidget(), vcl::widget(m.control->Parent()));
    }
    memberNames.sort();
    // The loop has shown that each member is in the definition; this shows the reverse, that no
    // defined control lacks a member. A name listed twice fails as well, since the map holds each
    // name once.
    QCOMPARE(memberNames, QStringList(defined.keys()));
}

void tst_MainWindowLayout::creationOrder()
{
    // The controls are created in the designed order within each parent.
    auto form = showMainWindow();
    // Lists direct children only, so each group box is asked separately.
    auto children = [&](TControl* parent) {
        QStringList names;
        for (TControl* c : parent->Controls())
            names << QString::fromStdString(c->Name());
        return names;
    };
    // This is not the tab order: BitBtnAbbrechen is second here, though it comes after all three
    // groups when tabbing.
    QCOMPARE(children(form.get()),
             QStringList({"LblProblemstellung", "BitBtnAbbrechen", "BitBtnInformation", "PnlUeberschrift", "GrpBoxFor",
                          "GrpBoxRepeat", "GrpBoxWhile", "BitBtnSchliessen"}));
    QCOMPARE(children(form->GrpBoxFor),
             QStringList({"LblFor3", "LblFor1", "LblFor2", "MemFor1", "MemFor2", "BitBtnFor", "EdtFor"}));
    QCOMPARE(children(form->GrpBoxRepeat),
             QStringList(
                 {"LblRepeat1", "LblRepeat2", "LblRepeat3", "MemRepeat1", "MemRepeat2", "BitBtnRepeat", "EdtRepeat"}));
    QCOMPARE(children(form->GrpBoxWhile),
             QStringList({"LblWhile1", "LblWhile2", "LblWhile3", "MemWhile1", "MemWhile2", "BitBtnWhile", "EdtWhile"}));
}

void tst_MainWindowLayout::memoLines_data()
{
    QTest::addColumn<QString>("memo");
    QTest::addColumn<QStringList>("lines");
    // A row is a single line of the file, so its line breaks are spelled out as the four
    // characters \r\n, which the split looks for. Two in a row give an empty string between them,
    // and so an empty line in the memo.
    for (const QStringList& r : windowTable())
        if (r[1] == "TMemo")
            QTest::newRow(qPrintable(r[0])) << r[0] << r[12].split(QStringLiteral("\\r\\n"));
}

void tst_MainWindowLayout::memoLines()
{
    QFETCH(QString, memo);
    QFETCH(QStringList, lines);
    auto form = showMainWindow();
    // The cast holds because memoLines_data() makes rows for TMemo only.
    auto* m = static_cast<TMemo*>(control(*form, memo));
    QStringList stored;
    for (const String& line : m->Lines())
        stored << QString::fromStdString(line);
    // The lines are compared in the control layer and then in the widget, which joins them with
    // plain newlines.
    QCOMPARE(stored, lines);
    QCOMPARE(static_cast<QPlainTextEdit*>(vcl::widget(m))->toPlainText(), lines.join('\n'));
    // No line is so long that the memo wraps it.
    auto* edit = static_cast<QPlainTextEdit*>(vcl::widget(m));
    // lineCount() counts lines as laid out, so a line broken in two would make it larger than the
    // list. The width check below then names the limit for each line on its own.
    QCOMPARE(edit->document()->lineCount(), lines.size());
    for (const QString& line : lines)
        QVERIFY(vcl::textWidth(edit->font(), line) < edit->viewport()->width());
}

void tst_MainWindowLayout::problemStatementIsCutOff()
{
    // The label is wider than the window, which cuts off what runs past it.
    auto form = showMainWindow();
    QWidget* label = vcl::widget(form->LblProblemstellung);
    // At 793 the label is 42 pixels wider than the 751 of the window. Without word wrap it stays
    // on one line, so its end runs past the right edge.
    QCOMPARE(label->width(), 793);
    QVERIFY(label->geometry().right() > vcl::widget(form)->rect().right());
    QCOMPARE(static_cast<QLabel*>(label)->wordWrap(), false);
}

QTEST_MAIN(tst_MainWindowLayout)
#include "tst_mainwindow_layout.moc"
