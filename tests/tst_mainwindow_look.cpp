// SPDX-License-Identifier: MIT
// How the main window looks: the program's icon, the buttons' glyphs, the
// group frames as drawn, and every text readable on any desktop palette.

#include "MainWindowFixture.h"

#include "widgets/QtGraphics.h"
#include "widgets/QtControls.h"

#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include <cmath>

class tst_MainWindowLook : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void programIcon();
    void buttonGlyphs();
    void groupFrames_data();
    void groupFrames();
    void readableOnAnyPalette_data();
    void readableOnAnyPalette();
};

void tst_MainWindowLook::programIcon()
{
    const QImage icon(QStringLiteral(":/MAINICON.png"));
    QCOMPARE(icon.size(), QSize(32, 32));
    QVERIFY(icon.colorCount() > 0 && icon.colorCount() <= 16);
}

void tst_MainWindowLook::buttonGlyphs()
{
    auto form = showMainWindow();
    for (TBitBtn* b : {form->BitBtnFor, form->BitBtnRepeat, form->BitBtnWhile, form->BitBtnAbbrechen,
                       form->BitBtnInformation, form->BitBtnSchliessen}) {
        auto* button = static_cast<QPushButton*>(vcl::widget(b));
        QVERIFY(!button->icon().isNull());
        QCOMPARE(button->iconSize(), QSize(16, 16));
        // Glyph and caption fit the button together.
        const int content = 16 + 4 + vcl::textWidth(button->font(), button->text().remove('&'));
        QVERIFY2(content < button->width() - 8, qPrintable(button->text()));
        QVERIFY(!button->isDefault());
        QVERIFY(!button->autoDefault());
    }
}

void tst_MainWindowLook::groupFrames_data()
{
    QTest::addColumn<QString>("name");
    for (const char* n : {"GrpBoxFor", "GrpBoxRepeat", "GrpBoxWhile"})
        QTest::newRow(n) << n;
}

// Each group's frame, as drawn, takes up the group's designed rectangle: its
// sides and bottom at the rectangle's edges, its top below the title's top
// and above the first control inside. Where between, through the title or
// under it, is the style's.
void tst_MainWindowLook::groupFrames()
{
    QFETCH(QString, name);
    auto form = showMainWindow();
    auto* box = qobject_cast<QGroupBox*>(widget(*form, name));
    QVERIFY(box);
    const QImage image = box->grab().toImage();
    const double dpr = image.devicePixelRatio();
    const int w = image.width(), h = image.height();
    const QRgb background = box->palette().color(QPalette::Window).rgb();
    // The share of the pixels along a line that are not background.
    auto drawn = [&](int x0, int y0, int dx, int dy, int n) {
        int count = 0;
        for (int i = 0; i < n; ++i)
            count += image.pixel(x0 + i * dx, y0 + i * dy) != background;
        return double(count) / n;
    };
    const int slack = int(std::ceil(dpr));
    // Sides along the lower half, bottom along the middle half: nothing
    // inside the group runs there.
    auto column = [&](int x) { return drawn(x, h / 2, 0, 1, h / 2 - 2 * slack) > 0.9; };
    auto row = [&](int y, int from, int to) { return drawn(from, y, 1, 0, to - from) > 0.9; };
    int left = 0, right = w - 1, bottom = h - 1, top = 0;
    while (left < w / 4 && !column(left))
        ++left;
    while (right > 3 * w / 4 && !column(right))
        --right;
    while (bottom > h / 2 && !row(bottom, w / 4, 3 * w / 4))
        --bottom;
    // The top right of the title, as far as the right side.
    const int titleEnd = int(std::ceil((8 + vcl::textWidth(box->font(), box->title())) * dpr)) + 2 * slack;
    while (top < h / 2 && !row(top, titleEnd, right - 2 * slack))
        ++top;
    const QString seen =
        QStringLiteral("frame %1..%2 x %3..%4 in %5x%6").arg(left).arg(right).arg(top).arg(bottom).arg(w).arg(h);
    QVERIFY2(left <= slack && right >= w - 1 - slack && bottom >= h - 1 - slack, qPrintable(seen));
    const int firstInside = int(std::floor(vcl::widget(control(*form, "Lbl" + name.mid(6) + "1"))->y() * dpr));
    QVERIFY2(top > 0 && top < firstInside, qPrintable(seen));
}

void tst_MainWindowLook::readableOnAnyPalette_data()
{
    QTest::addColumn<QColor>("window");
    QTest::addColumn<QColor>("text");
    QTest::addColumn<QColor>("base");
    QTest::newRow("light") << QColor(0xef, 0xef, 0xef) << QColor(Qt::black) << QColor(Qt::white);
    QTest::newRow("dark") << QColor(0x35, 0x35, 0x35) << QColor(0xee, 0xee, 0xee) << QColor(0x2a, 0x2a, 0x2a);
    QTest::newRow("navy-like desktop") << QColor(0x1e, 0x1e, 0x50) << QColor(Qt::white) << QColor(0x10, 0x10, 0x30);
}

void tst_MainWindowLook::readableOnAnyPalette()
{
    QFETCH(QColor, window);
    QFETCH(QColor, text);
    QFETCH(QColor, base);
    const QPalette saved = QApplication::palette();
    QPalette desktop(saved);
    for (auto role : {QPalette::Window, QPalette::Button})
        desktop.setColor(role, window);
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        desktop.setColor(role, text);
    desktop.setColor(QPalette::Base, base);
    QApplication::setPalette(desktop);
    auto form = showMainWindow();

    // Every text the window shows reads well against what it is drawn on.
    for (TComponent* c : form->Components()) {
        QWidget* w = vcl::widget(static_cast<TControl*>(c));
        const QPalette pal = w->palette();
        const QColor fg = pal.color(w->foregroundRole());
        const QColor bg = qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QLineEdit*>(w) ? pal.color(QPalette::Base)
                                                                                          : pal.color(QPalette::Window);
        QVERIFY2(
            vcl::contrastRatio(fg, bg) >= 4.5,
            qPrintable(QStringLiteral("%1: %2 on %3").arg(QString::fromStdString(c->Name()), fg.name(), bg.name())));
    }
    // Description memos keep the window's face colour, source memos the field colour.
    QCOMPARE(vcl::widget(form->MemFor1)->palette().color(QPalette::Base), window);
    QCOMPARE(vcl::widget(form->MemFor2)->palette().color(QPalette::Base), base);
    form.reset();
    QApplication::setPalette(saved);
}

QTEST_MAIN(tst_MainWindowLook)
#include "tst_mainwindow_look.moc"
