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

// A title, a system menu and a close box; nothing to minimise or maximise.
// On the heap: its owner deletes its children, and a dialog on the caller's
// stack would be freed a second time if the owner went first.
QDialog* makeDialog(QWidget* owner, const DialogKind& kind)
{
    auto* dialog = new QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                          | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    dialog->setObjectName(QStringLiteral("MessageDialog"));
    dialog->setWindowTitle(QString::fromUtf8(kind.title));
    dialog->setWindowModality(Qt::ApplicationModal);
    // Screen readers read the text itself as the dialog's; a description
    // repeating it would be read twice.
    dialog->setAccessibleName(dialog->windowTitle());
    return dialog;
}

// The system's icon is the one this Qt's style draws, at its size: Qt 6.4
// has a 32-pixel picture for its 48-pixel message icon, Qt 6.8 a flat one
// drawn at 48. The dialog is laid out around it.
QLabel* makeIcon(QDialog& dialog, QStyle::StandardPixmap kind)
{
    auto* icon = new QLabel(&dialog);
    icon->setObjectName(QStringLiteral("MessageIcon"));
    const int iconSize = dialog.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &dialog);
    icon->setPixmap(dialog.style()->standardIcon(kind, nullptr, &dialog).pixmap(iconSize, iconSize));
    icon->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    return icon;
}

QLabel* makeText(QDialog& dialog, const QString& text, const QScreen* screen)
{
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
    return label;
}

// With a single button, that button is also the answer to Esc and to the
// close box.
int answerWithoutButton(const std::vector<TMsgDlgBtn>& wanted)
{
    if (wanted.size() == 1)
        for (const ButtonKind& b : buttonKinds)
            if (b.button == wanted.front())
                return b.result;
    return mrCancel;
}

// The buttons in their fixed order, centred; a click ends the dialog with
// its answer in result. The first is the default and has the focus.
QHBoxLayout* makeButtons(QDialog& dialog, const std::vector<TMsgDlgBtn>& wanted, int& result)
{
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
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
    return buttons;
}

// The icon beside the text, the buttons below; the dialog takes the size
// of what it holds.
QGridLayout* layOut(QDialog& dialog, QLabel* icon, QLabel* text, QHBoxLayout* buttons)
{
    auto* grid = new QGridLayout(&dialog);
    grid->setSizeConstraint(QLayout::SetFixedSize);
    grid->addWidget(icon, 0, 0, Qt::AlignTop);
    grid->addWidget(text, 0, 1);
    grid->addLayout(buttons, 1, 0, 1, 2);
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(16);
    grid->activate();
    dialog.adjustSize();
    return grid;
}

// Centred on the screen, placed before it is shown so that Qt does not move
// it over its owner instead. The frame is not known yet: the client area is
// centred on the whole screen. (The main window centres its frame on the
// work area, see TForm::Show.)
void centreOnScreen(QDialog& dialog, const QScreen* screen)
{
    if (!screen)
        return;
    QRect client(QPoint(0, 0), dialog.size());
    client.moveCenter(screen->geometry().center());
    dialog.setGeometry(client);
}

} // namespace

int MessageDlg(const String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int)
{
    const DialogKind kind = dialogKind(DlgType);
    QWidget* owner = QApplication::activeWindow();
    const QPointer<QDialog> guard = makeDialog(owner, kind);
    QDialog& dialog = *guard;
    const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    const QString text = vcl::qs(Msg).replace(QLatin1Char('\r'), QLatin1Char('\n'));

    std::vector<TMsgDlgBtn> wanted(Buttons);
    if (wanted.empty())
        wanted.push_back(mbOK);
    int result = answerWithoutButton(wanted);
    QLabel* icon = makeIcon(dialog, kind.icon);
    QLabel* label = makeText(dialog, text, screen);
    QGridLayout* grid = layOut(dialog, icon, label, makeButtons(dialog, wanted, result));
    centreOnScreen(dialog, screen);
    vcl::WindowSystem& windowSystem = vcl::windowSystem();
    windowSystem.fixDialogSize(&dialog, grid);

    QPointer<QWidget> keep(owner);
    dialog.exec();
    delete guard;
    if (keep)
        windowSystem.activateAfterModal(keep);
    return result;
}
