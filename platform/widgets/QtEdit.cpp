// SPDX-License-Identifier: MIT
#include "vcl/Edit.h"

#include "widgets/AccessibleFactory.h"
#include "widgets/Announce.h"
#include "widgets/QtGraphics.h"
#include "widgets/QtControls.h"

#include <QAccessible>
#include <QAccessibleWidget>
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
        return QRect(r.center().x(), r.top(), 1, r.height());
    }

    void restartBlink()
    {
        if (!isReadOnly() || !hasFocus())
            return;
        update();
        m_caretOn = true;
        if (QApplication::cursorFlashTime() > 0)
            m_blink.start();
    }

    QTimer m_blink;
    bool m_caretOn = false;

    friend class EditAccessible;
};

// Qt's own interface for a line edit reports every text attribute run as
// empty (start = end = offset); Orca 43 builds the spoken line from those
// runs and loses the last character, "55" becoming "5". This one reports the
// whole text as one run and is otherwise what a read-only line edit says.
class EditAccessible : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit EditAccessible(EditWidget* w)
        : QAccessibleWidget(w, QAccessible::EditableText)
    {
    }

    void* interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return edit()->text();
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = edit()->isReadOnly();
        s.editable = !s.readOnly;
        s.selectableText = true;
        return s;
    }

    QString attributes(int offset, int* startOffset, int* endOffset) const override
    {
        const int count = characterCount();
        *startOffset = offset >= 0 && offset < count ? 0 : offset;
        *endOffset = offset >= 0 && offset < count ? count : offset;
        return QString();
    }

    QString text(int startOffset, int endOffset) const override
    {
        return edit()->text().mid(startOffset, endOffset - startOffset);
    }

    int characterCount() const override { return int(edit()->text().size()); }
    int cursorPosition() const override { return edit()->cursorPosition(); }
    void setCursorPosition(int position) override { edit()->setCursorPosition(position); }

    int selectionCount() const override { return edit()->hasSelectedText() ? 1 : 0; }

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = 0;
        if (selectionIndex == 0 && edit()->hasSelectedText()) {
            *startOffset = edit()->selectionStart();
            *endOffset = edit()->selectionEnd();
        }
    }

    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int) override { edit()->deselect(); }

    void setSelection(int, int startOffset, int endOffset) override
    {
        edit()->setSelection(startOffset, endOffset - startOffset);
    }

    // The caret's place is known exactly; other characters are measured from
    // it, which holds since the window's faces have no kerning.
    QRect characterRect(int offset) const override
    {
        const EditWidget* w = edit();
        const QString t = w->text();
        if (offset < 0 || offset >= t.size())
            return QRect();
        const QFontMetrics fm(w->font());
        const int caretX = w->cursorRect().center().x();
        const int x = caretX + fm.horizontalAdvance(t.left(offset)) - fm.horizontalAdvance(t.left(w->cursorPosition()));
        const QRect r(x, w->cursorRect().top(), fm.horizontalAdvance(t.at(offset)), w->cursorRect().height());
        return QRect(w->mapToGlobal(r.topLeft()), r.size());
    }

    int offsetAtPoint(const QPoint& point) const override
    {
        const QPoint local = edit()->mapFromGlobal(point);
        return edit()->rect().contains(local) ? edit()->cursorPositionAt(local) : -1;
    }

    void scrollToSubstring(int, int) override {}

private:
    EditWidget* edit() const { return static_cast<EditWidget*>(widget()); }
};

QAccessibleInterface* editAccessible(EditWidget* w)
{
    return new EditAccessible(w);
}

QLineEdit* edit(const TControl* c)
{
    return static_cast<QLineEdit*>(vcl::widget(c));
}

// Room around the text: a two-pixel sunken border and a two-pixel margin on
// each side.
constexpr int autoSizeExtra = 8;

} // namespace

TEdit::TEdit(TComponent* AOwner)
    : TControl(AOwner, new EditWidget, TColor::clWindow)
{
    vcl::installAccessible<EditWidget, editAccessible>();
    QLineEdit* w = edit(this);
    w->setFocusPolicy(Qt::StrongFocus);
    w->setTextMargins(1, 0, 1, 0);
    // Without a caret place of its own the field reports its first caret
    // move before its focus, and Orca then stays silent on the first visit.
    w->setCursorPosition(0);
}

String TEdit::Text() const
{
    return vcl::ss(edit(this)->text());
}

void TEdit::SetText(const String& Value)
{
    QLineEdit* w = edit(this);
    const QString text = vcl::qs(Value);
    const bool changed = text != w->text();
    w->setText(text);
    // A read-only field shows what the program worked out: said as it
    // appears, by the field's name and its new value.
    if (changed && w->isReadOnly())
        vcl::announce(w->accessibleName() + QLatin1Char(' ') + (text.isEmpty() ? QStringLiteral("leer") : text));
}

void TEdit::AutoAdjustSize(int&, int& AHeight) const
{
    if (m_autoSize && vcl::widget(this))
        AHeight = vcl::textHeight(vcl::widget(this)->font()) + autoSizeExtra;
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
    m_autoSize = Value;
    Realign();
}

void TEdit::FontChanged()
{
    Realign();
}
