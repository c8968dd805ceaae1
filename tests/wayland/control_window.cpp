// A plain resizable window of the program's size, the control in the
// Wayland window tests: what a compositor does to it shows that an action
// reached a client at all.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("control"));
    window.resize(751, 563);
    window.show();
    return app.exec();
}
