// SPDX-License-Identifier: MIT
#include "vcl/BitBtn.h"

#include "vcl/Form.h"
#include "widgets/Images.h"
#include "widgets/QtGraphics.h"
#include "widgets/QtControls.h"

#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QPixmap>
#include <QPushButton>

#include <string>

namespace {

class ButtonWidget : public QPushButton
{
protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // Enter clicks the focused button; a plain window has no default button.
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            if (event->modifiers() & ~Qt::KeypadModifier) {
                event->ignore();
                return;
            }
            click();
            return;
        }
        QPushButton::keyPressEvent(event);
    }

    bool event(QEvent* event) override
    {
        // The caption's Alt key clicks at once, as it reads.
        if (event->type() == QEvent::Shortcut) {
            click();
            return true;
        }
        return QPushButton::event(event);
    }
};

ButtonWidget* button(const TControl* c)
{
    return static_cast<ButtonWidget*>(vcl::widget(c));
}

const char* glyphName(TBitBtnKind kind)
{
    switch (kind) {
    case TBitBtnKind::bkRetry: return "retry";
    case TBitBtnKind::bkCancel: return "cancel";
    case TBitBtnKind::bkHelp: return "help";
    case TBitBtnKind::bkClose: return "close";
    case TBitBtnKind::bkCustom: break;
    }
    return nullptr;
}

// One icon per kind for the whole program: its pictures are decoded once.
// It lives as long as the application, as pixmaps must.
class GlyphCache : public QObject
{
public:
    // The picture drawn for the screen's pixel density: a glyph is 16 pixels
    // at 1, and each size is decoded only where it is shown.
    static int pictureSize()
    {
        const qreal ratio = qApp->devicePixelRatio();
        for (int size : {16, 24, 32})
            if (size >= 16 * ratio - 0.01)
                return size;
        return 32;
    }

    static const QIcon& glyph(TBitBtnKind kind)
    {
        auto* cache = static_cast<GlyphCache*>(qApp->findChild<QObject*>(name(), Qt::FindDirectChildrenOnly));
        if (!cache)
            cache = new GlyphCache(qApp);
        QIcon& icon = cache->m_icons[int(kind)];
        const char* file = glyphName(kind);
        if (icon.isNull() && file)
            icon.addPixmap(
                vcl::builtinPixmap(("glyph-" + std::string(file) + '-' + std::to_string(pictureSize())).c_str()));
        return icon;
    }

private:
    static QString name() { return QStringLiteral("vcl_glyph_cache"); }
    explicit GlyphCache(QObject* parent)
        : QObject(parent)
    {
        setObjectName(name());
    }

    QIcon m_icons[int(TBitBtnKind::bkClose) + 1];
};

} // namespace

TBitBtn::TBitBtn(TComponent* AOwner)
    : TControl(AOwner, new ButtonWidget, TColor::clBtnFace)
{
    ButtonWidget* w = button(this);
    w->setFocusPolicy(Qt::StrongFocus);
    w->setAutoDefault(false);
    w->setIconSize(QSize(16, 16));
    QObject::connect(w, &QPushButton::clicked, w, [this] { Click(); });
}

void TBitBtn::SetKind(TBitBtnKind Value)
{
    m_kind = Value;
    button(this)->setIcon(GlyphCache::glyph(m_kind));
    UpdateCaption();
}

void TBitBtn::UpdateCaption()
{
    // A close button without a caption of its own shows the desktop's word.
    if (!m_captionStored && m_kind == TBitBtnKind::bkClose)
        TControl::SetText("&Schließen");
    button(this)->setText(vcl::qs(Text()));
}

