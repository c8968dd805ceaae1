// SPDX-License-Identifier: MIT
// Which session bus address the program leaves for libdbus when none is
// set: the user bus and a bus that dbus-launch started for the display are
// found, anything else is refused so that nothing is autolaunched.

#include "startup/SessionBus.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// As dbus-launch writes it for display number 7.
const char* const autolaunchFile = "# This file allows processes on the machine ... using\n"
                                   "# display :7 to find the D-Bus session bus with the below address.\n"
                                   "DBUS_SESSION_BUS_ADDRESS='unix:path=/tmp/dbus-test,guid=0123'\n"
                                   "DBUS_SESSION_BUS_PID=4242\n"
                                   "DBUS_SESSION_BUS_WINDOWID=4194305\n";

// A listening socket at a path, as a bus has it.
struct SocketAt
{
    // Stays -1 until socket() succeeds, which tells the destructor there is nothing to close.
    int fd = -1;
    // Returns false if the socket can't be made, the path is too long, or bind or listen fails.
    // Call it once per object: a second call would overwrite the descriptor still held in fd.
    bool bind(const QString& path)
    {
        fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        const QByteArray name = path.toLocal8Bit();
        // With >= one byte stays free for the terminating zero, which the zeroed struct supplies.
        // On Linux sun_path has 108 bytes, so a path of 107 bytes still fits.
        if (fd < 0 || size_t(name.size()) >= sizeof address.sun_path)
            return false;
        std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
        return ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 && ::listen(fd, 1) == 0;
    }
    // Closing leaves the socket's file in place; in address() it goes with the temporary
    // directory.
    ~SocketAt()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

} // namespace

class tst_SessionBus : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void machineId();
    void address_data();
    void address();
    // Qt Test calls this by its name after each test function and each data row.
    void cleanup();
};

// The id dbus-launch names its file after is libdbus's, which dbus-uuidgen
// prints.
void tst_SessionBus::machineId()
{
    const QString uuidgen = QStandardPaths::findExecutable(QStringLiteral("dbus-uuidgen"));
    if (uuidgen.isEmpty())
        QSKIP("dbus-uuidgen is not installed");
    QProcess get;
    get.start(uuidgen, {QStringLiteral("--get")});
    // Both conditions must hold to skip. Without the variable a failed start goes on to
    // waitForFinished() and fails the test there.
    if (!get.waitForStarted() && qEnvironmentVariableIsSet("KAVRILENT_EMULATED"))
        QSKIP("no child process under qemu-user, which refuses the clone flags of Qt's process start");
    QVERIFY(get.waitForFinished());
    if (get.exitCode() != 0)
        QSKIP("no machine id on this system");
    QCOMPARE(vcl::machineId(), get.readAllStandardOutput().trimmed());
}

void tst_SessionBus::address_data()
{
    QTest::addColumn<QByteArray>("preset"); // DBUS_SESSION_BUS_ADDRESS before, empty: unset
    QTest::addColumn<QByteArray>("display");
    QTest::addColumn<QString>("userBus"); // socket, file or none at XDG_RUNTIME_DIR/bus
    QTest::addColumn<bool>("autolaunched"); // dbus-launch's file for display 7
    QTest::addColumn<QByteArray>("expected"); // empty: left unset

    const QByteArray found = "unix:path=/tmp/dbus-test,guid=0123";
    // The autolaunch file is present here too, so the row shows that a preset address wins over
    // it.
    QTest::newRow("address set") << QByteArray("unix:path=/run/bus") << QByteArray(":7") << "none" << true
                                 << QByteArray("unix:path=/run/bus");
    // The file for display 7 exists as well, yet the variable must stay unset: the user bus comes
    // first.
    QTest::newRow("user bus") << QByteArray() << QByteArray(":7") << "socket" << true << QByteArray();
    QTest::newRow("user bus path not a socket")
        << QByteArray() << QByteArray(":5") << "file" << false << QByteArray("disabled:");
    QTest::newRow("autolaunched for the display") << QByteArray() << QByteArray(":7") << "none" << true << found;
    QTest::newRow("autolaunched, screen named") << QByteArray() << QByteArray(":7.0") << "none" << true << found;
    // Guards against matching by prefix: the file on disk ends in -7, and display 70 must not pick
    // it up.
    QTest::newRow("autolaunched for another display")
        << QByteArray() << QByteArray(":70") << "none" << true << QByteArray("disabled:");
    QTest::newRow("remote display") << QByteArray() << QByteArray("localhost:7.0") << "none" << true
                                    << QByteArray("disabled:");
    QTest::newRow("no bus anywhere") << QByteArray() << QByteArray(":7") << "none" << false << QByteArray("disabled:");
}

void tst_SessionBus::address()
{
    QFETCH(QByteArray, preset);
    QFETCH(QByteArray, display);
    QFETCH(QString, userBus);
    QFETCH(bool, autolaunched);
    QFETCH(QByteArray, expected);

    // Fresh directories for every row keep the real user's bus and home out of the result.
    QTemporaryDir home, runtime;
    QVERIFY(home.isValid() && runtime.isValid());
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    qputenv("DISPLAY", display);
    if (preset.isEmpty())
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    else
        qputenv("DBUS_SESSION_BUS_ADDRESS", preset);

    // Declared at function level so that the socket is still listening when
    // avoidSessionBusAutolaunch() runs.
    SocketAt server;
    const QString busPath = runtime.filePath(QStringLiteral("bus"));
    if (userBus == QLatin1String("socket"))
        QVERIFY(server.bind(busPath));
    else if (userBus == QLatin1String("file"))
        QVERIFY(QFile(busPath).open(QIODevice::WriteOnly));
    if (autolaunched) {
        const QByteArray id = vcl::machineId();
        if (id.isEmpty())
            QSKIP("no machine id: dbus-launch names its file after it");
        QVERIFY(QDir(home.path()).mkpath(QStringLiteral(".dbus/session-bus")));
        // The name ends in -7 whatever display the row sets, which is how the rows for other
        // displays get a file that doesn't fit. Leaving this block destroys the QFile, which
        // flushes the text before the call below.
        QFile file(
            home.filePath(QStringLiteral(".dbus/session-bus/") + QString::fromLatin1(id) + QStringLiteral("-7")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(autolaunchFile);
    }

    vcl::avoidSessionBusAutolaunch();
    // qgetenv() gives an empty array for an unset variable, so an empty expected value matches it.
    QCOMPARE(qgetenv("DBUS_SESSION_BUS_ADDRESS"), expected);
}

void tst_SessionBus::cleanup()
{
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
}

// No GUI application is created, so the made-up DISPLAY values are never used to open a connection
// by Qt.
QTEST_GUILESS_MAIN(tst_SessionBus)
#include "tst_sessionbus.moc"
