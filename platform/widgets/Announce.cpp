// SPDX-License-Identifier: MIT
#include "widgets/Announce.h"

#include "widgets/AccessibleFactory.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>

namespace vcl {

namespace {

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)

// Qt 6.8 has the announcement that screen readers speak as it comes,
// whatever has the focus.
void say(QWidget* window, const QString& message)
{
    QAccessibleAnnouncementEvent event(window, message);
    QAccessible::updateAccessibility(&event);
}

#else

// workaround: qt-before-68-notification
// Orca drops the text changes of a control without focus, Qt has no
// announcement event before 6.8, and Qt 6.4 sends a changed name or
// description without its text, which Orca cannot speak. What Orca speaks
// whatever has the focus is a notification that appears: this one takes no
// room and draws nothing, so the window looks as before.
class Notification : public QWidget
{
public:
    explicit Notification(QWidget* window)
        : QWidget(window)
    {
        setObjectName(QStringLiteral("Announcement"));
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(0, 0, 0, 0);
        // Gone again once the user moves on.
        QObject::connect(qApp, &QApplication::focusChanged, this, [this] { hide(); });
    }
};

QAccessibleInterface* notificationAccessible(Notification* w)
{
    return new QAccessibleWidget(w, QAccessible::Notification);
}

void say(QWidget* window, const QString& message)
{
    vcl::installAccessible<Notification, notificationAccessible>();
    // A new one each time: Qt 6.4 reports a changed name without the name,
    // and the screen reader's cache would keep an empty one.
    static QPointer<Notification> shown;
    delete shown;
    shown = new Notification(window);
    shown->setAccessibleName(message);
    shown->show();
}

#endif

class Announcer
{
public:
    void add(const QString& message)
    {
        if (!m_pending.contains(message))
            m_pending.append(message);
        if (!m_posted)
            QTimer::singleShot(0, qApp, [this] { flush(); });
        m_posted = true;
    }

private:
    // Once per turn of the event loop, so that the fields one click changes
    // make one message.
    void flush()
    {
        const QString message = m_pending.join(QLatin1String(", "));
        m_pending.clear();
        m_posted = false;
        if (QWidget* window = QApplication::activeWindow())
            say(window, message);
    }

    QStringList m_pending;
    bool m_posted = false;
};

} // namespace

void announce(const QString& message)
{
    if (!QAccessible::isActive() || !qApp)
        return;
    static Announcer announcer;
    announcer.add(message);
}

void announceNow(const QString& message)
{
    if (!QAccessible::isActive() || !qApp)
        return;
    if (QWidget* window = QApplication::activeWindow())
        say(window, message);
}

} // namespace vcl
