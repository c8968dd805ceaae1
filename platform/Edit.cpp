/*
 * Implements a single-line edit control on top of a QLineEdit that draws its own blinking caret
 * while read-only. Focus, key and mouse events go to Qt first and then restart the blink, so the
 * caret is drawn at the position Qt has just set. A timer flips the caret state, and painting adds
 * the caret over Qt's own output. The TEdit methods forward to that widget.
 */
#include "Edit.h"

#include "QtGraphics.h"

#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QTimer>

#include <algorithm>

namespace {

// Qt hides the caret of a read-only line edit; this one shows it, so that
// the user sees where selecting with the keyboard starts.
class EditWidget : public QLineEdit
{
public:
    EditWidget()
    {
        // The flash time covers a full on-off cycle, so 1000 ms gives a 500 ms interval; 100 ms is
        // the floor.
        m_blink.setInterval(std::max(QApplication::cursorFlashTime() / 2, 100));
        QObject::connect(&m_blink, &QTimer::timeout, this, [this] {
            m_caretOn = !m_caretOn;
            update(caretRect());
        });
    }

protected:
    void focusInEvent(QFocusEvent* event) override
    {
        QLineEdit::focusInEvent(event);
        restartBlink();
    }

    void focusOutEvent(QFocusEvent* event) override
    {
        m_blink.stop();
        m_caretOn = false;
        QLineEdit::focusOutEvent(event);
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        QLineEdit::keyPressEvent(event);
        restartBlink();
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        QLineEdit::mousePressEvent(event);
        restartBlink();
    }

    void paintEvent(QPaintEvent* event) override
    {
        QLineEdit::paintEvent(event);
        if (isReadOnly() && m_caretOn && hasFocus()) {
            QPainter painter(this);
            painter.fillRect(caretRect(), palette().color(QPalette::Text));
        }
    }

private:
    QRect caretRect() const
    {
        const QRect r = cursorRect();
        // Narrows Qt's wider cursor rectangle to a one-pixel column at its centre.
        return QRect(r.center().x(), r.top(), 1, r.height());
    }

    void restartBlink()
    {
        if (!isReadOnly() || !hasFocus())
            return;
        // Repaints the whole widget because the caret may have moved away from where it was last
        // drawn. With a flash time of 0 the timer is not started here and the caret stays lit.
        update();
        m_caretOn = true;
        if (QApplication::cursorFlashTime() > 0)
            m_blink.start();
    }

    QTimer m_blink;
    bool m_caretOn = false;
};

QLineEdit* edit(const TControl* c) { return static_cast<QLineEdit*>(c->Widget()); }

// Room around the text: a two-pixel sunken border and a two-pixel margin on
// each side.
constexpr int autoSizeExtra = 8;

} // namespace

TEdit::TEdit(TComponent* AOwner)
    : TControl(AOwner, new EditWidget, TColor::clWindow)
{
    QLineEdit* w = edit(this);
    w->setFocusPolicy(Qt::StrongFocus);
    w->setTextMargins(1, 0, 1, 0);
}

String TEdit::Text() const
{
    return vcl::ss(edit(this)->text());
}

void TEdit::SetText(const String& Value)
{
    edit(this)->setText(vcl::qs(Value));
}

// Only the height is adjusted: a 15-pixel text height gives 23.
void TEdit::AutoAdjustSize(int&, int& AHeight) const
{
    if (FAutoSize && Widget())
        AHeight = vcl::textHeight(Widget()->font()) + autoSizeExtra;
}

bool TEdit::ReadOnly() const
{
    return edit(this)->isReadOnly();
}

void TEdit::SetReadOnly(bool Value)
{
    edit(this)->setReadOnly(Value);
}

void TEdit::SetAutoSize(bool Value)
{
    FAutoSize = Value;
    Realign();
}

void TEdit::FontChanged()
{
    Realign();
}
