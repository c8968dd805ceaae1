// SPDX-License-Identifier: MIT
#include "x11/IconName.h"

#include "x11/X11Connection.h"

#include <QEvent>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QWidget>

namespace vcl::x11 {
namespace {

// ICCCM text: STRING when the name is Latin-1, otherwise COMPOUND_TEXT with
// an embedded UTF-8 segment. _NET_WM_ICON_NAME is written too, because a
// window Qt replaces during show misses it.
void writeIconNames(xcb_connection_t* c, xcb_window_t w, const QString& name)
{
    bool latin1 = true;
    for (QChar ch : name) {
        if (ch.unicode() > 0xff) {
            latin1 = false;
            break;
        }
    }
    QByteArray bytes;
    xcb_atom_t type = XCB_ATOM_STRING;
    if (latin1) {
        bytes = name.toLatin1();
        // STRING allows no control characters besides tab and newline.
        for (char& b : bytes) {
            const auto u = static_cast<unsigned char>(b);
            if ((u < 0x20 && b != '\t' && b != '\n') || (u >= 0x7f && u < 0xa0))
                b = '?';
        }
    } else {
        type = atom(c, "COMPOUND_TEXT");
        bytes = QByteArray("\x1b%G") + name.toUtf8() + QByteArray("\x1b%@");
    }
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_ICON_NAME, type, 8, uint32_t(bytes.size()),
                        bytes.constData());
    const QByteArray utf8 = name.toUtf8();
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, atom(c, "_NET_WM_ICON_NAME"), atom(c, "UTF8_STRING"), 8,
                        uint32_t(utf8.size()), utf8.constData());
    xcb_flush(c);
}

class IconName : public QObject
{
public:
    explicit IconName(QWidget* window)
        : QObject(window)
        , m_window(window)
    {
        setObjectName(QStringLiteral("vcl_x11_icon_name"));
        window->installEventFilter(this);
    }

    static IconName* of(QWidget* window)
    {
        // Found by name: the class has no meta-object, which Qt 6.8's typed
        // findChild requires.
        if (auto* n = dynamic_cast<IconName*>(
                window->findChild<QObject*>(QStringLiteral("vcl_x11_icon_name"), Qt::FindDirectChildrenOnly)))
            return n;
        return new IconName(window);
    }

    void set(const QString& name)
    {
        m_iconName = name;
        writeIconName();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_window)
            return false;
        if (event->type() == QEvent::WinIdChange) {
            // Qt writes only _NET_WM_ICON_NAME on a new native window.
            writeIconName();
        } else if (event->type() == QEvent::Show) {
            // Qt may replace the X window inside show (e.g. after a stay-on-top
            // change) without WinIdChange and without its own icon name, so
            // look again once show has finished.
            QTimer::singleShot(0, this, [this] {
                if (nativeWindow(m_window) != m_written)
                    writeIconName();
            });
        }
        return false;
    }

private:
    void writeIconName()
    {
        const xcb_window_t w = nativeWindow(m_window);
        xcb_connection_t* c = connection();
        if (!w || !c)
            return;
        writeIconNames(c, w, m_iconName);
        m_written = w;
    }

    QWidget* m_window;
    QString m_iconName;
    xcb_window_t m_written = 0;
};

} // namespace

void keepIconName(QWidget* window, const QString& name)
{
    IconName::of(window)->set(name);
}

} // namespace vcl::x11
