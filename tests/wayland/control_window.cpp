// SPDX-License-Identifier: MIT
// A plain resizable window of the program's size, the control in the
// Wayland window tests: what a compositor does to it shows that an action
// reached a client at all. With "fixed-maximise", a window of fixed size
// that asks to be maximised: whether the compositor grants it.
#include <QApplication>
#include <QTimer>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("control"));
    window.resize(751, 563);
    if (argc > 1 && QByteArrayView(argv[1]) == "fixed-maximise") {
        window.setWindowTitle(QStringLiteral("fixed"));
        window.setFixedSize(751, 563);
        QTimer::singleShot(1000, &window, [&window] { window.showMaximized(); });
    }
    window.show();
    return app.exec();
}
