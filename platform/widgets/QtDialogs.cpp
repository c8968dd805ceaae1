// SPDX-License-Identifier: MIT
#include "vcl/Dialogs.h"

#include "startup/ChosenWindowSystem.h"
#include "widgets/QtGraphics.h"

#include <QApplication>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace {

struct DialogKind
{
    const char* title;
    QStyle::StandardPixmap icon;
};

DialogKind dialogKind(TMsgDlgType type)
{
    switch (type) {
    case mtWarning: return {"Warnung", QStyle::SP_MessageBoxWarning};
    case mtError: return {"Fehler", QStyle::SP_MessageBoxCritical};
    case mtInformation: return {"Informationen", QStyle::SP_MessageBoxInformation};
    case mtConfirmation: return {"Bestätigen", QStyle::SP_MessageBoxQuestion};
    }
    return {"", QStyle::SP_MessageBoxInformation};
}

struct ButtonKind
{
    TMsgDlgBtn button;
    const char* caption;
    TModalResult result;
};

const ButtonKind buttonKinds[] = {
    {mbYes, "&Ja", mrYes},
    {mbNo, "&Nein", mrNo},
    {mbOK, "OK", mrOk},
    {mbCancel, "Abbrechen", mrCancel},
};

// The widest a line may be before it wraps: half the screen.
int wrapWidth(const QScreen* screen)
{
    return screen ? screen->geometry().width() / 2 : 512;
}

// Managers that maximise a window of fixed size all the same (fluxbox from
// its window menu) get the request to undo it at once.
class StayNormal : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        constexpr Qt::WindowStates grown = Qt::WindowMaximized | Qt::WindowFullScreen;
        if (event->type() == QEvent::WindowStateChange) {
            auto* window = static_cast<QWidget*>(watched);
            if (window->windowState() & grown)
                QTimer::singleShot(0, window,
                                   [window, grown] { window->setWindowState(window->windowState() & ~grown); });
        }
        return false;
    }
};

} // namespace

int MessageDlg(const String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int)
{
    const DialogKind kind = dialogKind(DlgType);
    QWidget* owner = QApplication::activeWindow();
    // A title, a system menu and a close box; nothing to minimise or maximise.
    // On the heap: its owner deletes its children, and a dialog on this
    // stack would be freed a second time if the owner went first.
    const QPointer<QDialog> guard = new QDialog(owner,
                                                Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                                    | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    QDialog& dialog = *guard;
    dialog.setObjectName(QStringLiteral("MessageDialog"));
    dialog.setWindowTitle(QString::fromUtf8(kind.title));
    dialog.setWindowModality(Qt::ApplicationModal);
    // On Wayland a window must take the size of the state it was given, so
    // there the dialog follows the compositor instead (below).
    vcl::WindowSystem& windowSystem = vcl::windowSystem();
    if (!windowSystem.takesConfiguredSize())
        dialog.installEventFilter(new StayNormal(&dialog));

    const QString text = vcl::qs(Msg).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();

    // The system's icon is the one this Qt's style draws, at its size: Qt
    // 6.4 has a 32-pixel picture for its 48-pixel message icon, Qt 6.8 a
    // flat one drawn at 48. The dialog is laid out around it.
    auto* icon = new QLabel(&dialog);
    icon->setObjectName(QStringLiteral("MessageIcon"));
    const int iconSize = dialog.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &dialog);
    icon->setPixmap(dialog.style()->standardIcon(kind.icon, nullptr, &dialog).pixmap(iconSize, iconSize));
    icon->setAlignment(Qt::AlignTop | Qt::AlignLeft);

    auto* label = new QLabel(text, &dialog);
    label->setObjectName(QStringLiteral("MessageText"));
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Selectable, yet no stop for the keyboard: screen readers read a text
    // that can take the focus as a control, not as the dialog's message
    // (Orca 51 leaves it out of the dialog altogether).
    label->setFocusPolicy(Qt::NoFocus);
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, vcl::textWidth(label->font(), line));
    const int limit = wrapWidth(screen);
    if (widest > limit) {
        label->setWordWrap(true);
        label->setFixedWidth(limit);
    }

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    std::vector<TMsgDlgBtn> wanted(Buttons);
    if (wanted.empty())
        wanted.push_back(mbOK);
    // With a single button, that button is also the answer to Esc and to the
    // close box.
    int result = mrCancel;
    if (wanted.size() == 1)
        for (const ButtonKind& b : buttonKinds)
            if (b.button == wanted.front())
                result = b.result;
    QPushButton* first = nullptr;
    for (const ButtonKind& b : buttonKinds) {
        if (std::find(wanted.begin(), wanted.end(), b.button) == wanted.end())
            continue;
        auto* button = new QPushButton(QString::fromUtf8(b.caption), &dialog);
        button->setObjectName(QStringLiteral("MessageButton"));
        QObject::connect(button, &QPushButton::clicked, &dialog, [&dialog, &result, r = b.result] {
            result = r;
            dialog.done(r);
        });
        buttons->addWidget(button);
        if (!first)
            first = button;
    }
    buttons->addStretch();
    first->setDefault(true);
    first->setFocus();

    auto* grid = new QGridLayout(&dialog);
    grid->setSizeConstraint(QLayout::SetFixedSize);
    grid->addWidget(icon, 0, 0, Qt::AlignTop);
    grid->addWidget(label, 0, 1);
    grid->addLayout(buttons, 1, 0, 1, 2);
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(16);

    // Screen readers read the text itself as the dialog's; a description
    // repeating it would be read twice.
    dialog.setAccessibleName(dialog.windowTitle());

    // Centred on the screen, placed before it is shown so that Qt does not
    // move it over its owner instead. The frame is not known yet: the client
    // area is centred on the whole screen. (The main window centres its frame
    // on the work area, see TForm::Show.)
    grid->activate();
    dialog.adjustSize();
    if (screen) {
        QRect client(QPoint(0, 0), dialog.size());
        client.moveCenter(screen->geometry().center());
        dialog.setGeometry(client);
    }
    if (windowSystem.takesConfiguredSize()) {
        // Qt's own Wayland frame offers maximise even here, and a fixed-size
        // window that the compositor maximises is disconnected.
        grid->setSizeConstraint(QLayout::SetMinimumSize);
        windowSystem.installFixedSize(&dialog, dialog.size());
    }
    QPointer<QWidget> keep(owner);
    dialog.exec();
    delete guard;
    if (keep)
        windowSystem.activateAfterModal(keep);
    return result;
}
