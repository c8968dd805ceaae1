// SPDX-License-Identifier: MIT
// The least a Qt Widgets program of the same window does: title, client
// size and one label, nothing else. The program is measured against it.
#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Kavrilent-Doverarar (V1.0)"));
    window.resize(751, 563);
    QLabel label(QStringLiteral("Kavrilent-Doverarar"), &window);
    label.move(8, 8);
    window.show();
    return app.exec();
}
