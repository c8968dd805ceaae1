#include "Form.h"

#include "Application.h"
#include "BitBtn.h"
#include "FormReader.h"
#include "GroupBox.h"
#include "QtGraphics.h"
#include "X11Window.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QWidget>

#include <algorithm>

class FormWindow : public QWidget
{
public:
    explicit FormWindow(TForm* form)
        : FForm(form)
    {
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // Esc with no Shift, Ctrl or Alt clicks the cancel button. Keys reach
        // the window only when the focused control did not take them.
        if (event->key() == Qt::Key_Escape && !(event->modifiers() & ~Qt::KeypadModifier)) {
            if (TBitBtn* cancel = FForm->CancelButton()) {
                cancel->Click();
                return;
            }
        }
        QWidget::keyPressEvent(event);
    }

    void closeEvent(QCloseEvent* event) override
    {
        event->accept();
        FForm->Closed();
    }

private:
    TForm* FForm;
};

namespace {

// A form is a window to screen readers, not a mere container (Qt's role for
// a plain top-level widget).
QAccessibleInterface* formAccessible(const QString&, QObject* object)
{
    if (auto* window = dynamic_cast<FormWindow*>(object))
        return new QAccessibleWidget(window, QAccessible::Window);
    return nullptr;
}

void collectTabCycle(const TControl* parent, std::vector<TControl*>& cycle)
{
    std::vector<TControl*> children = parent->Controls();
    // Controls without a tab order (labels) take no focus and hold nothing.
    std::stable_sort(children.begin(), children.end(), [](const TControl* a, const TControl* b) {
        return unsigned(a->TabOrder()) < unsigned(b->TabOrder());
    });
    for (TControl* child : children) {
        if (child->TakesFocus())
            cycle.push_back(child);
        collectTabCycle(child, cycle);
    }
}

void collectControls(const TControl* parent, std::vector<TControl*>& all)
{
    for (TControl* child : parent->Controls()) {
        all.push_back(child);
        collectControls(child, all);
    }
}

} // namespace

TForm::TForm(TComponent* AOwner)
    : TControl(AOwner, new FormWindow(this), TColor::clBtnFace)
{
    static const bool factoryInstalled = (QAccessible::installFactory(formAccessible), true);
    Q_UNUSED(factoryInstalled);
    Widget()->setAutoFillBackground(true);
}

void TForm::SetText(const String& Value)
{
    TControl::SetText(Value);
    Widget()->setWindowTitle(vcl::qs(Value));
}

std::vector<TControl*> TForm::TabCycle() const
{
    std::vector<TControl*> cycle;
    collectTabCycle(this, cycle);
    return cycle;
}

TBitBtn* TForm::CancelButton() const
{
    std::vector<TControl*> all;
    collectControls(this, all);
    for (TControl* c : all)
        if (auto* button = dynamic_cast<TBitBtn*>(c); button && button->Cancel()
            && button->Widget()->isEnabled())
            return button;
    return nullptr;
}

void TForm::ReadDefinition(const char* FileName, const TPublished& Published)
{
    vcl::FormReader(FileName, vcl::FormReader::screenPixelsPerInch()).read(*this, Published);
    Loaded();
}

void TForm::Loaded()
{
    const std::vector<TControl*> cycle = TabCycle();
    for (size_t i = 1; i < cycle.size(); ++i)
        QWidget::setTabOrder(cycle[i - 1]->Widget(), cycle[i]->Widget());
    if (!cycle.empty())
        cycle.front()->SetFocus();

    // A screen reader names a control inside a group together with the group.
    std::vector<TControl*> all;
    collectControls(this, all);
    for (TControl* c : all) {
        if (!c->TakesFocus())
            continue;
        for (const TControl* p = c->Parent(); p; p = p->Parent())
            if (dynamic_cast<const TGroupBox*>(p)) {
                c->Widget()->setAccessibleDescription(vcl::qs(p->Text()));
                break;
            }
    }

    if (FBorderStyle == TFormBorderStyle::bsSingle)
        vcl::x11::installFixedSize(Widget(), QSize(Width(), Height()));
}

void TForm::Show(TShowState State)
{
    QWidget* w = Widget();
    if (FPosition == TPosition::poScreenCenter && !w->isVisible()) {
        // The frame is known only once the window manager has it, so the
        // client area is what is centred.
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect client(QPoint(0, 0), QSize(Width(), Height()));
            client.moveCenter(screen->geometry().center());
            w->setGeometry(client);
        }
    }
    switch (State) {
    case TShowState::Maximized:
        w->showMaximized();
        break;
    case TShowState::Minimized:
        // Minimised without taking the focus from whatever has it.
        w->setAttribute(Qt::WA_ShowWithoutActivating);
        vcl::x11::showMinimized(w);
        break;
    case TShowState::Normal:
        w->show();
        break;
    }
}

void TForm::Close()
{
    if (!FClosed)
        Widget()->close();
}

bool TForm::Visible() const
{
    return Widget()->isVisible();
}

void TForm::Closed()
{
    if (FClosed)
        return;
    FClosed = true;
    if (Application->MainForm() == this)
        Application->Terminate();
}
