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
    QCOMPARE(w->size(), QSize(751, 563));
    QCOMPARE(w->minimumSize(), QSize(751, 563));
    QCOMPARE(form->Position(), TPosition::poScreenCenter);
    QCOMPARE(form->BorderStyle(), TFormBorderStyle::bsSingle);
    // Centred on the screen's work area where it fits (there is no frame
    // here), else at the area's top left; within a pixel, as halves round.
    const QRect area = w->screen()->availableGeometry();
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

    auto row = [](const char* name, const char* cls, const char* parent, QRect bounds, int tab, const QString& text,
                  const char* face, int pixels, bool bold, const char* settings) {
        QTest::newRow(name) << name << cls << parent << bounds << tab << text << face << pixels << bold << settings;
    };
    const QString problem =
        QString::fromUtf8("Problemstellung: Addiere die natürlichen Zahlen n = 1 bis 10 mittels Iteration. "
                          "Vergleiche dabei die Implementierung als For-, Repeat- und While-Schleife.");
    row("LblProblemstellung", "TLabel", "Form1", {8, 84, 793, 13}, -1, problem, "MS Sans Serif", 11, false, "fixed");
    row("BitBtnAbbrechen", "TBitBtn", "Form1", {384, 524, 105, 28}, 4, "&Abbrechen", "MS Sans Serif", 11, false,
        "bkCancel");
    row("BitBtnInformation", "TBitBtn", "Form1", {506, 524, 105, 28}, 5, "&Information", "MS Sans Serif", 11, false,
        "bkHelp");
    row("PnlUeberschrift", "TPanel", "Form1", {8, 8, 734, 49}, 0, "Kavrilent-Doverarar (V1.0)", "Arial", 21, true,
        "navy");
    row("GrpBoxFor", "TGroupBox", "Form1", {8, 128, 358, 201}, 1, "For-Schleife", "MS Sans Serif", 12, true, "");
    row("GrpBoxRepeat", "TGroupBox", "Form1", {384, 128, 358, 201}, 2, "Repeat-Schleife", "MS Sans Serif", 12, true,
        "");
    row("GrpBoxWhile", "TGroupBox", "Form1", {8, 352, 358, 201}, 3, "While-Schleife", "MS Sans Serif", 12, true, "");
    row("BitBtnSchliessen", "TBitBtn", "Form1", {628, 524, 105, 28}, 6, QString::fromUtf8("&Schließen"),
        "MS Sans Serif", 11, false, "bkClose");
    for (const char* loop : {"For", "Repeat", "While"}) {
        const QString group = QStringLiteral("GrpBox%1").arg(QLatin1String(loop));
        auto name = [loop](const char* role) {
            return QStringLiteral("%1%2").arg(QLatin1String(role), QLatin1String(loop));
        };
        auto add = [&](const QString& n, const char* cls, QRect bounds, int tab, const QString& text, const char* face,
                       int pixels, bool bold, const char* settings) {
            QTest::newRow(qPrintable(n)) << n << cls << group << bounds << tab << text << face << pixels << bold
                                         << settings;
        };
        add(name("Lbl") + "1", "TLabel", {8, 24, -1, -1}, -1, "Beschreibung:", "MS Sans Serif", 12, false, "");
        add(name("Lbl") + "2", "TLabel", {184, 24, -1, -1}, -1, "Quellcode:", "MS Sans Serif", 12, false, "");
        add(name("Lbl") + "3", "TLabel", {184, 171, -1, -1}, -1, "Summe:", "MS Sans Serif", 12, false, "");
        add(name("Mem") + "1", "TMemo", {8, 45, 165, 106}, 0, QString(), "Courier New", 11, false, "btnface");
        add(name("Mem") + "2", "TMemo", {184, 45, 165, 106}, 1, QString(), "Courier New", 11, false, "window");
        add(name("BitBtn"), "TBitBtn", {8, 163, 105, 28}, 2, "Berechnen", "MS Sans Serif", 12, true, "bkRetry");
        add(name("Edt"), "TEdit", {230, 166, 35, -1}, 3, "", "MS Sans Serif", 12, true, "window");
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
    QVERIFY2(c, qPrintable(name));
    QWidget* w = vcl::widget(c);

    const std::map<QString, QString> classes = {{"TLabel", "QLabel"},        {"TBitBtn", "QPushButton"},
                                                {"TPanel", "QLabel"},        {"TGroupBox", "QGroupBox"},
                                                {"TMemo", "QPlainTextEdit"}, {"TEdit", "QLineEdit"}};
    QVERIFY(w->inherits(qPrintable(classes.at(className))));
    QCOMPARE(QString::fromStdString(c->Parent()->Name()), parent);
    QCOMPARE(w->parentWidget(), vcl::widget(c->Parent()));
    QVERIFY(w->isVisible());

    // Places are the designed ones; labels and edits take the size their font gives.
    const QFont font = w->font();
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

    QCOMPARE(QString::fromStdString(c->Font().Name), face);
    QCOMPARE(c->Font().PixelHeight, pixels);
    QCOMPARE(bool(c->Font().Style & fsBold), bold);
    QCOMPARE(font.pixelSize(), pixels);
    QCOMPARE(QFontInfo(font).bold(), bold);
    QCOMPARE(QFontInfo(font).family(), vcl::mappedFamily(c->Font()));

    // What takes the focus: memos, edits and buttons, read-only ones too.
    const bool focusable = className == "TMemo" || className == "TEdit" || className == "TBitBtn";
    QCOMPARE(w->focusPolicy() == Qt::StrongFocus, focusable);
    QCOMPARE(w->focusPolicy() == Qt::NoFocus, !focusable);

    const QPalette app = QApplication::palette();
    if (settings == "navy")
        QCOMPARE(w->palette().color(QPalette::WindowText), QColor(0, 0, 128));
    if (settings == "btnface")
        QCOMPARE(w->palette().color(QPalette::Base), app.color(QPalette::Window));
    if (settings == "window")
        QCOMPARE(w->palette().color(QPalette::Base), app.color(QPalette::Base));
    if (settings.startsWith("bk"))
        QCOMPARE(int(static_cast<TBitBtn*>(c)->Kind()),
                 int(std::map<QString, TBitBtnKind>{{"bkRetry", TBitBtnKind::bkRetry},
                                                    {"bkCancel", TBitBtnKind::bkCancel},
                                                    {"bkHelp", TBitBtnKind::bkHelp},
                                                    {"bkClose", TBitBtnKind::bkClose}}
                         .at(settings)));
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
    if (settings == "fixed")
        QVERIFY(!static_cast<TLabel*>(c)->AutoSize());
}

void tst_MainWindowLayout::controlJoiningShownForm()
{
    // Controls of the definition are shown with the form (see controls());
    // one that joins it later is shown at once.
    auto form = showMainWindow();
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
    QMap<QString, Defined> defined;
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
#define MEMBER(n)                                                                                                      \
    Member                                                                                                             \
    {                                                                                                                  \
        QStringLiteral(#n), form->n, QString::fromLatin1(std::remove_pointer_t<decltype(form->n)>::ClassName)          \
    }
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
        QVERIFY2(m.control, qPrintable(m.name));
        QCOMPARE(QString::fromStdString(m.control->Name()), m.name);
        QVERIFY2(defined.contains(m.name), qPrintable(m.name));
        QCOMPARE(m.className, defined[m.name].className);
        QVERIFY2(m.control->Parent(), qPrintable(m.name));
        QCOMPARE(QString::fromStdString(m.control->Parent()->Name()), defined[m.name].parent);
        QCOMPARE(vcl::widget(m.control)->parentWidget(), vcl::widget(m.control->Parent()));
    }
    memberNames.sort();
    QCOMPARE(memberNames, QStringList(defined.keys()));
}

void tst_MainWindowLayout::creationOrder()
{
    // The controls are created in the designed order within each parent.
    auto form = showMainWindow();
    auto children = [&](TControl* parent) {
        QStringList names;
        for (TControl* c : parent->Controls())
            names << QString::fromStdString(c->Name());
        return names;
    };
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
    QTest::newRow("MemFor1") << "MemFor1"
                             << QStringList{"Initialisiere Summe", "", QString::fromUtf8("Zähle i von 1 bis 10 "),
                                            "  bilde Summe"};
    QTest::newRow("MemFor2") << "MemFor2"
                             << QStringList{"Summe := 0;", "", "for i := 1 to 10 do", "  Summe := Summe + i;"};
    QTest::newRow("MemRepeat1") << "MemRepeat1" << QStringList{"Initialisiere Summe",
                                                               "Initialisiere i",
                                                               "",
                                                               "Wiederhole",
                                                               QString::fromUtf8("  erhöhe i um 1 "),
                                                               "  bilde Summe",
                                                               "bis i gleich 10 ist"};
    QTest::newRow("MemRepeat2") << "MemRepeat2"
                                << QStringList{"Summe := 0;",           "i := 0;",      "", "repeat", "  Inc(i);",
                                               "  Summe := Summe + i;", "until i = 10;"};
    QTest::newRow("MemWhile1") << "MemWhile1" << QStringList{"Initialisiere Summe",
                                                             "Initialisiere i",
                                                             "",
                                                             "Solange i nicht 10 ist",
                                                             QString::fromUtf8("  erhöhe i um 1"),
                                                             "  bilde Summe"};
    QTest::newRow("MemWhile2") << "MemWhile2"
                               << QStringList{
                                      "Summe := 0;",           "i := 0;", "", "while i <> 10 do begin", "  Inc(i);",
                                      "  Summe := Summe + i;", "end;"};
}

void tst_MainWindowLayout::memoLines()
{
    QFETCH(QString, memo);
    QFETCH(QStringList, lines);
    auto form = showMainWindow();
    auto* m = static_cast<TMemo*>(control(*form, memo));
    QStringList stored;
    for (const String& line : m->Lines())
        stored << QString::fromStdString(line);
    QCOMPARE(stored, lines);
    QCOMPARE(static_cast<QPlainTextEdit*>(vcl::widget(m))->toPlainText(), lines.join('\n'));
    // No line is so long that the memo wraps it.
    auto* edit = static_cast<QPlainTextEdit*>(vcl::widget(m));
    QCOMPARE(edit->document()->lineCount(), lines.size());
    for (const QString& line : lines)
        QVERIFY(vcl::textWidth(edit->font(), line) < edit->viewport()->width());
}

void tst_MainWindowLayout::problemStatementIsCutOff()
{
    // The label is wider than the window, which cuts off what runs past it.
    auto form = showMainWindow();
    QWidget* label = vcl::widget(form->LblProblemstellung);
    QCOMPARE(label->width(), 793);
    QVERIFY(label->geometry().right() > vcl::widget(form)->rect().right());
    QCOMPARE(static_cast<QLabel*>(label)->wordWrap(), false);
}

QTEST_MAIN(tst_MainWindowLayout)
#include "tst_mainwindow_layout.moc"
