// SPDX-License-Identifier: MIT
#include "vcl/Form.h"

#include "startup/ChosenWindowSystem.h"
#include "vcl/GroupBox.h"
#include "vcl/Label.h"
#include "vcl/Panel.h"
#include "widgets/AccessibleFactory.h"
#include "widgets/Announce.h"
#include "widgets/QtGraphics.h"
#include "widgets/QtControls.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMarginsF>
#include <QScreen>
#include <QWidget>

#include <algorithm>

class FormWindow : public QWidget
{
public:
    explicit FormWindow(TForm* form)
        : m_form(form)
    {
    }

    TForm* Form() const { return m_form; }

protected:
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    bool event(QEvent* event) override
    {
        // workaround: orca-task-announce
        // Orca 43 reads the window's description when it becomes active and
        // knows no announcements; Orca 48 and later read its title alone.
        // Announced once, where Qt can announce, the task is heard once by
        // either.
        const bool done = QWidget::event(event);
        if (event->type() == QEvent::WindowActivate && !m_taskAnnounced && QAccessible::isActive()) {
            m_taskAnnounced = true;
            if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(this))
                if (const QString task = iface->text(QAccessible::Description); !task.isEmpty())
                    vcl::announceNow(task);
        }
        return done;
    }
#endif

    void keyPressEvent(QKeyEvent* event) override
    {
        // Esc with no Shift, Ctrl or Alt clicks the cancel button. Keys reach
        // the window only when the focused control did not take them.
        if (event->key() == Qt::Key_Escape && !(event->modifiers() & ~Qt::KeypadModifier)) {
            if (TControl* cancel = m_form->CancelButton()) {
                cancel->Click();
                return;
            }
        }
        QWidget::keyPressEvent(event);
    }

    void closeEvent(QCloseEvent* event) override
    {
        // A close request while a modal dialog is open is refused, as X11
        // refuses it; on Wayland Qt passes the compositor's request through.
        if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != this) {
            event->ignore();
            return;
        }
        event->accept();
        m_form->Closed();
    }

private:
    TForm* m_form;
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    bool m_taskAnnounced = false;
#endif
};

namespace {

// The texts on the form itself that belong to no control, from top to
// bottom: its heading banners (captioned panels holding nothing), or the
// labels that name no control.
std::vector<const TControl*> ownTexts(const TForm* form, bool headings)
{
    std::vector<const TControl*> texts;
    for (const TControl* c : form->Controls()) {
        auto* label = dynamic_cast<const TLabel*>(c);
        auto* panel = dynamic_cast<const TPanel*>(c);
        const bool own = headings ? panel && c->Controls().empty() : label && !label->FocusControl();
        if (own && !c->Text().empty())
            texts.push_back(c);
    }
    std::stable_sort(texts.begin(), texts.end(),
                     [](const TControl* a, const TControl* b) { return a->Top() < b->Top(); });
    return texts;
}

// A form is a window to screen readers, not a mere container (Qt's role for
// a plain top-level widget). Its heading labels it and its other own texts
// describe it, which Orca reads with the title whenever the window becomes
// active: the task is heard when the window opens, not only in flat review.
class FormAccessible : public QAccessibleWidget
{
public:
    explicit FormAccessible(FormWindow* w)
        : QAccessibleWidget(w, QAccessible::Window)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Description || !widget()->accessibleDescription().isEmpty())
            return QAccessibleWidget::text(t);
        QStringList texts;
        for (const TControl* c : ownTexts(form(), false))
            texts.append(vcl::widget(c)->accessibleName().isEmpty() ? vcl::qs(c->Text())
                                                                    : vcl::widget(c)->accessibleName());
        return texts.join(QLatin1Char('\n'));
    }

    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation match) const override
    {
        auto result = QAccessibleWidget::relations(match);
        // Orca takes the first label only.
        if (match & QAccessible::Label)
            for (const TControl* c : ownTexts(form(), true))
                if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(vcl::widget(c))) {
                    result.append({iface, QAccessible::Label});
                    break;
                }
        return result;
    }

private:
    const TForm* form() const { return static_cast<FormWindow*>(widget())->Form(); }
};

QAccessibleInterface* formAccessible(FormWindow* window)
{
    return new FormAccessible(window);
}

void collectControls(const TControl* parent, std::vector<TControl*>& all)
{
    for (TControl* child : parent->Controls()) {
        all.push_back(child);
        collectControls(child, all);
    }
}

// Where the frame's top left goes when the window opens centred: the frame
// centred on the work area of the screen (the screen less its panels);
// where it is larger than that, its title bar and top left stay inside, at
// the area's top left.
QPoint centredFrame(const QWidget* window, QSize client, const QMarginsF& frame)
{
    const QScreen* screen = window->screen();
    if (!screen)
        return {};
    const QRect area = screen->availableGeometry();
    const QSizeF outer = QSizeF(client).grownBy(frame);
    return {area.x() + qRound(std::max(0.0, (area.width() - outer.width()) / 2)),
            area.y() + qRound(std::max(0.0, (area.height() - outer.height()) / 2))};
}

QSize designedSize(const TForm* form)
{
    return {form->Width(), form->Height()};
}

// Before the first show: the window goes where its frame lands centred.
void placeCentred(QWidget* w, QSize client, TShowState state)
{
    w->resize(client);
    // Only a window shown normal is made before its show, as Qt would no
    // longer apply another show state to it; and only unscaled, as Qt
    // places a made window's client in whole logical pixels, which a frame
    // told in device pixels need not fill.
    const bool makeFirst = state == TShowState::Normal && w->devicePixelRatioF() == 1.0;
    // In device pixels, as the window manager counts.
    const QMargins frame = vcl::windowSystem().newWindowFrame(makeFirst ? w : nullptr);
    const qreal ratio = w->devicePixelRatioF();
    const QPoint place = centredFrame(w, client, QMarginsF(frame) / ratio);
    if (w->testAttribute(Qt::WA_WState_Created))
        // Qt moves a window already made by its client, which the window
        // manager leaves there (static gravity).
        w->move(place + QPoint(qRound(frame.left() / ratio), qRound(frame.top() / ratio)));
    else
        // Moved before it is made, a window's position is its frame's: the
        // window manager puts the frame there (north-west gravity).
        w->move(place);
}

void showIn(QWidget* w, TShowState state)
{
    switch (state) {
    case TShowState::Maximized: w->showMaximized(); break;
    case TShowState::Minimized:
        // Minimised without taking the focus from whatever has it.
        w->setAttribute(Qt::WA_ShowWithoutActivating);
        vcl::windowSystem().showMinimized(w);
        break;
    case TShowState::Normal:
        w->show();
        vcl::windowSystem().keepOpenNormal(w);
        break;
    }
}

// A window manager started after the program brings its panels once it has
// framed the window: a window still where it was put, or framed a moment
// ago where the window system says a late manager reports it elsewhere,
// goes to the middle of the new work area.
void followLatePanels(QWidget* w, const TForm* form, QMargins frame, QPoint at)
{
    QScreen* screen = w->screen();
    if (!screen)
        return;
    QElapsedTimer framed;
    framed.start();
    QObject::connect(screen, &QScreen::availableGeometryChanged, w, [w, form, frame, at, framed]() mutable {
        vcl::WindowSystem& windowSystem = vcl::windowSystem();
        const bool stayed = windowSystem.framePosition(w) == at || framed.elapsed() < windowSystem.latePanelsMs();
        if (stayed && !(w->windowState() & ~Qt::WindowActive))
            at = windowSystem.moveFrame(w, centredFrame(w, designedSize(form), frame));
    });
}

// Where the window manager did not tell the frame beforehand, or framed a
// window started maximised or minimised anew when it was first restored,
// the frame goes to its place then.
void centreWhenFramed(QWidget* w, const TForm* form)
{
    vcl::windowSystem().whenFirstNormal(w, [w, form](QMargins frame) {
        const QPoint at = vcl::windowSystem().moveFrame(w, centredFrame(w, designedSize(form), frame));
        followLatePanels(w, form, frame, at);
    });
}

} // namespace

TForm::TForm(TComponent* AOwner)
    : TControl(AOwner, new FormWindow(this), TColor::clBtnFace)
{
    vcl::installAccessible<FormWindow, formAccessible>();
    vcl::widget(this)->setAutoFillBackground(true);
}

void TForm::SetText(const String& Value)
{
    TControl::SetText(Value);
    vcl::widget(this)->setWindowTitle(vcl::qs(Value));
}

TControl* TForm::CancelButton() const
{
    std::vector<TControl*> all;
    collectControls(this, all);
    for (TControl* c : all)
        if (c->Cancel() && vcl::widget(c)->isEnabled())
            return c;
    return nullptr;
}

void TForm::ReadDefinition(const char* FileName, const TPublished& Published)
{
    m_definitionReader(*this, FileName, Published);
    Loaded();
}

void TForm::Loaded()
{
    const std::vector<TControl*> cycle = TabCycle();
    for (size_t i = 1; i < cycle.size(); ++i)
        QWidget::setTabOrder(vcl::widget(cycle[i - 1]), vcl::widget(cycle[i]));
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
                vcl::widget(c)->setAccessibleDescription(vcl::qs(p->Text()));
                break;
            }
    }

    if (m_borderStyle == TFormBorderStyle::bsSingle)
        vcl::windowSystem().installFixedSize(vcl::widget(this), QSize(Width(), Height()));
}

void TForm::Show(TShowState State)
{
    QWidget* w = vcl::widget(this);
    const bool centred = m_position == TPosition::poScreenCenter;
    if (centred && !w->isVisible())
        placeCentred(w, designedSize(this), State);
    showIn(w, State);
    if (centred)
        centreWhenFramed(w, this);
}

void TForm::Close()
{
    if (!m_closed)
        vcl::widget(this)->close();
}

bool TForm::Visible() const
{
    return vcl::widget(this)->isVisible();
}

