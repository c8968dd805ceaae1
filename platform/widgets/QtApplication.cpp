// SPDX-License-Identifier: MIT
#include "vcl/Application.h"

#include "startup/ChosenWindowSystem.h"
#include "startup/DisplayLoss.h"
#include "startup/Platform.h"
#include "startup/SessionBus.h"
#include "startup/Startup.h"
#include "startup/StartupChecks.h"
#include "widgets/Images.h"
#include "widgets/QtGraphics.h"
#include "widgets/QtControls.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QPixmap>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QTranslator>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Never destroyed: an exit() from inside Qt (a lost display) must not
// delete windows after Qt's own global state is gone.
union Undestroyed {
    Undestroyed()
        : application()
    {
    }
    ~Undestroyed() {}
    TApplication application;
} theApplication;

// While the window system comes up, Qt's own messages are held back: if it
// cannot come up, one clear line says why instead of Qt's abort.
bool startingUp = false;
QtMessageHandler qtHandler = nullptr;
QList<std::pair<QtMsgType, QString>> heldMessages;
const char* programName = "pKavrilent1";

void startupMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtFatalMsg && startingUp) {
        if (vcl::platform::showQtMessages())
            std::fprintf(stderr, "%s\n", qPrintable(message.trimmed()));
        vcl::platform::failStartup(programName);
    }
    if (!startingUp || vcl::platform::showQtMessages()) {
        qtHandler(type, context, message);
        return;
    }
    heldMessages.append({type, message});
}

void loadGermanTexts(QApplication* app)
{
    // The program speaks German whatever the desktop's language: Qt's own
    // texts (context menus, dialog buttons) too.
    auto* translator = new QTranslator(app);
    if (translator->load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

// Before the application object: the platform to try, the message
// handlers (Qt's warnings quietened beneath the lost-display watch, the
// start-up's own above it), no autolaunched session bus, the locale.
void prepareProcess(int argc, char** argv)
{
    vcl::platform::choose(KAVRILENT_APP_ID, argc, argv);
    vcl::quietQtWarnings();
    qtHandler = qInstallMessageHandler(startupMessageHandler);
    vcl::avoidSessionBusAutolaunch();
    vcl::endOnDisplayLoss(programName, argc, argv);
    // Before the font configuration's thread starts: see FontConfigLoader.
    vcl::chooseLocale();
}

// The application object, made while a second thread loads the font
// configuration; Qt's messages held back meanwhile.
QApplication* makeApplication(int& argc, char** argv)
{
    startingUp = true;
    vcl::FontConfigLoader fontConfig;
    fontConfig.start();
    vcl::watchDisplaySocket();
    auto* app = new QApplication(argc, argv);
    fontConfig.finish();
    startingUp = false;
    return app;
}

// Once the application object is up: the window system, and the watch on
// its connection.
void connectWindowSystem()
{
    // Decided once, here: the generic code asks this window system alone.
    vcl::chooseWindowSystem();
    vcl::watchDisplayConnection();
    // Lost while the application object came up: nothing would report it
    // before the first window waits for its server, and what Qt said on
    // the way (no screen, no EGL display) says nothing more.
    vcl::endIfDisplayLost();
    for (const auto& [type, message] : std::as_const(heldMessages))
        qtHandler(type, QMessageLogContext(), message);
    heldMessages.clear();
    // The window manager tells the frame while the rest is set up and the
    // form is built; the window is shown without waiting for it.
    vcl::windowSystem().askNewWindowFrame();
}

// What the window system cannot show, as one line; empty where it can.
// Sets the look on the way: the icon, the style's pictures, the default
// font (whose Latin letters are what is checked).
std::string setUpLook(QApplication* app)
{
    if (std::string problem = vcl::colourDepthProblem(); !problem.empty())
        return problem;
    // Pixels decoded at build time: neither an icon engine nor an image
    // plugin is looked for.
    QGuiApplication::setWindowIcon(QIcon(vcl::builtinPixmap("MAINICON")));
    vcl::preloadStylePictures();
    // Controls and dialogs that set no font of their own use the layer's
    // default font; the desktop's is never loaded just to be replaced.
    QApplication::setFont(vcl::toQFont(TFont()));
    if (std::string problem = vcl::fontProblem(QApplication::font()); !problem.empty())
        return problem;
    loadGermanTexts(app);
    return {};
}

} // namespace

TApplication* Application = &theApplication.application;

TApplication::TApplication()
    : TComponent(nullptr)
{
    ApplicationShowException = [](const std::exception& E) { Application->ShowException(E); };
    ApplicationHelpContext = [](int Context) { Application->HelpContext(Context); };
}

TApplication::~TApplication() = default;

void TApplication::Initialize(int& argc, char** argv)
{
    if (argc > 0 && argv[0])
        m_title = TitleFromFileName(argv[0]);
    if (QApplication::instance())
        return;
    prepareProcess(argc, argv);
    QApplication* app = makeApplication(argc, argv);
    connectWindowSystem();
    m_ownsQApplication = true;
    // What the window system cannot show stops the program with one line.
    if (const std::string problem = setUpLook(app); !problem.empty()) {
        std::fprintf(stderr, "%s: %s\n", programName, problem.c_str());
        m_failed = true;
        m_exitCode = EXIT_FAILURE;
    }
}

void TApplication::Run()
{
    if (!m_failed && m_mainForm) {
        QWidget* window = vcl::widget(m_mainForm);
        vcl::windowSystem().setIconName(window, vcl::qs(m_title));
        m_mainForm->Show(ParseShowState(std::getenv("STARTUP_SHOW_STATE")));
        if (!m_terminated)
            m_exitCode = QApplication::exec();
        vcl::endIfDisplayLost();
        // The process ends here anyway: tearing every widget down first
        // would only cost time.
        if (m_ownsQApplication && vcl::mayExitAtOnce())
            vcl::exitAtOnce(m_exitCode);
    }
    Finalize();
}

void TApplication::Terminate()
{
    m_terminated = true;
    QCoreApplication::quit();
}

void TApplication::ShowException(const std::exception& E)
{
    QMessageBox::critical(QApplication::activeWindow(), vcl::qs(m_title), QString::fromUtf8(E.what()));
}

void TApplication::SetMainForm(TForm* Form)
{
    m_mainForm = Form;
    Form->m_onMainFormClosed = [this, Form] {
        if (m_mainForm == Form)
            Terminate();
    };
}

bool TApplication::Guard(const std::function<void()>& Step)
{
    try {
        Step();
        return true;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", programName, e.what());
        m_failed = true;
        m_exitCode = EXIT_FAILURE;
        if (m_ownsQApplication)
            QMessageBox::critical(nullptr, vcl::qs(m_title), QString::fromUtf8(e.what()));
        return false;
    }
}

void TApplication::Finalize()
{
    // Back to the state before the first form, ready for another run.
    m_mainForm = nullptr;
    m_terminated = false;
    DestroyComponents();
    if (m_ownsQApplication) {
        delete QCoreApplication::instance();
        m_ownsQApplication = false;
    }
}
