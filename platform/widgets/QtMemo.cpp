// SPDX-License-Identifier: MIT
#include "vcl/Memo.h"

#include "widgets/QtGraphics.h"
#include "widgets/QtControls.h"

#include <QKeyEvent>
#include <QPlainTextEdit>

namespace {

class MemoWidget : public QPlainTextEdit
{
protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // A memo keeps Esc and Enter for itself: they must not reach the
        // window's cancel button, nor any other button.
        const int key = event->key();
        if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (!isReadOnly())
                QPlainTextEdit::keyPressEvent(event);
            event->accept();
            return;
        }
        QPlainTextEdit::keyPressEvent(event);
    }
};

MemoWidget* memo(const TControl* c)
{
    return static_cast<MemoWidget*>(vcl::widget(c));
}

} // namespace

TMemo::TMemo(TComponent* AOwner)
    : TControl(AOwner, new MemoWidget, TColor::clWindow)
{
    MemoWidget* w = memo(this);
    // Its colour is that of the text area, as with any text field.
    w->setBackgroundRole(QPalette::Base);
    w->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    w->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    w->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    w->setTabChangesFocus(true);
    w->setFocusPolicy(Qt::StrongFocus);
    w->document()->setDocumentMargin(2);
    w->setContextMenuPolicy(Qt::DefaultContextMenu);
}

void TMemo::SetLines(const std::vector<String>& Value)
{
    m_lines = Value;
    QStringList lines;
    for (const String& line : m_lines)
        lines << vcl::qs(line);
    memo(this)->setPlainText(lines.join(QLatin1Char('\n')));
}

bool TMemo::ReadOnly() const
{
    return memo(this)->isReadOnly();
}

void TMemo::SetReadOnly(bool Value)
{
    MemoWidget* w = memo(this);
    w->setReadOnly(Value);
    // Read-only still shows the caret and lets the user select and copy.
    if (Value)
        w->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    else
        w->setTextInteractionFlags(Qt::TextEditorInteraction);
}
