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

} // namespace

TApplication* Application = &theApplication.application;

TShowState ParseShowState(const char* Code)
{
    if (!Code || !*Code)
        return TShowState::Normal;
    const char* end = Code + std::strlen(Code);
    unsigned value = 0;
    // Digits only: no sign, no blanks, nothing after them, no overflow.
    if (*Code < '0' || *Code > '9')
        return TShowState::Normal;
    const auto [ptr, ec] = std::from_chars(Code, end, value);
    if (ec != std::errc() || ptr != end)
        return TShowState::Normal;
    switch (value) {
    case 3: return TShowState::Maximized;
    case 7: return TShowState::Minimized;
    default: return TShowState::Normal;
    }
}

String TitleFromFileName(const String& FileName)
{
    String base = FileName.substr(FileName.find_last_of('/') + 1);
    base = base.substr(0, base.find('.'));
    for (size_t i = 1; i < base.size(); ++i)
        if (base[i] >= 'A' && base[i] <= 'Z')
            base[i] = char(base[i] - 'A' + 'a');
    return base;
}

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
    vcl::platform::choose(KAVRILENT_APP_ID, argc, argv);
    vcl::quietQtWarnings();
    qtHandler = qInstallMessageHandler(startupMessageHandler);
    vcl::avoidSessionBusAutolaunch();
    vcl::endOnDisplayLoss(programName, argc, argv);
    // Before the font configuration's thread starts: see FontConfigLoader.
    vcl::chooseLocale();
    startingUp = true;
    vcl::FontConfigLoader fontConfig;
    fontConfig.start();
    vcl::watchDisplaySocket();
    auto* app = new QApplication(argc, argv);
    fontConfig.finish();
    startingUp = false;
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
    m_ownsQApplication = true;
    // The window manager tells the frame while the rest is set up and the
    // form is built; the window is shown without waiting for it.
    vcl::windowSystem().askNewWindowFrame();
    // What the window system cannot show stops the program with one line.
    const auto refuse = [this](const std::string& problem) {
        if (problem.empty())
            return false;
        std::fprintf(stderr, "%s: %s\n", programName, problem.c_str());
        m_failed = true;
        m_exitCode = EXIT_FAILURE;
        return true;
    };
    if (refuse(vcl::colourDepthProblem()))
        return;
    // Pixels decoded at build time: neither an icon engine nor an image
    // plugin is looked for.
    QGuiApplication::setWindowIcon(QIcon(vcl::builtinPixmap("MAINICON")));
    vcl::preloadStylePictures();
    // Controls and dialogs that set no font of their own use the layer's
    // default font; the desktop's is never loaded just to be replaced.
    QApplication::setFont(vcl::toQFont(TFont()));
    if (refuse(vcl::fontProblem(QApplication::font())))
        return;
    loadGermanTexts(app);
}

void TApplication::Run()
{
    if (!m_failed && m_mainForm) {
        QWidget* window = m_mainForm->Widget();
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

void TApplication::Dispatch(const std::function<void()>& Handler)
{
    DispatchEvent(Handler);
}

void TApplication::ShowException(const std::exception& E)
{
    QMessageBox::critical(QApplication::activeWindow(), vcl::qs(m_title), QString::fromUtf8(E.what()));
}

void TApplication::HelpContext(int)
{
    // No help file is installed with the program; a help context leads nowhere.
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
