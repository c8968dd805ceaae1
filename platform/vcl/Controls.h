// SPDX-License-Identifier: MIT
#pragma once

#include "vcl/Classes.h"
#include "vcl/Graphics.h"

#include <optional>

// The native window a control stands on, opaque here: a widget on Qt, a
// window handle on Windows.
using TNativeHandle = void*;

// A visible control: a place inside its parent, a font, a colour and a text.
// It stands on a native window that it owns; the window tree follows the
// parents.
class TControl : public TComponent
{
public:
    ~TControl() override;

    TControl* Parent() const { return m_parent; }
    void SetParent(TControl* AParent);
    const std::vector<TControl*>& Controls() const { return m_controls; }

    int Left() const { return m_left; }
    int Top() const { return m_top; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    void SetLeft(int Value) { SetBounds(Value, m_top, m_statedWidth, m_statedHeight); }
    void SetTop(int Value) { SetBounds(m_left, Value, m_statedWidth, m_statedHeight); }
    void SetWidth(int Value) { SetBounds(m_left, m_top, Value, m_statedHeight); }
    void SetHeight(int Value) { SetBounds(m_left, m_top, m_statedWidth, Value); }
    virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);

    // The caption of labels, panels, group boxes, buttons and forms; the
    // content of edits and memos.
    virtual String Text() const { return m_text; }
    virtual void SetText(const String& Value);

    const TFont& Font() const;
    void SetFont(const TFont& Value);
    bool ParentFont() const { return m_parentFont; }
    void SetParentFont(bool Value);

    TColor Color() const { return m_color; }
    void SetColor(TColor Value);

    int TabOrder() const { return m_tabOrder; }
    void SetTabOrder(int Value) { m_tabOrder = Value; }
    virtual bool TakesFocus() const { return false; }
    bool Focused() const;
    void SetFocus();

    // Where help for this control would be found; 0 is none.
    int HelpContext() const { return m_helpContext; }
    void SetHelpContext(int Value) { m_helpContext = Value; }

    // What a click does; a control that can be clicked says.
    virtual void Click() {}
    // Whether Esc clicks this control (a form's cancel button).
    virtual bool Cancel() const { return false; }

    TNativeHandle Handle() const { return m_handle; }

protected:
    TControl(TComponent* AOwner, TNativeHandle AHandle, TColor AColor);
    // A control that sizes itself to its content turns the stated size into
    // the size it takes.
    virtual void AutoAdjustSize(int& AWidth, int& AHeight) const;
    // Applies the stated bounds again, after content or font changed.
    void Realign() { SetBounds(m_left, m_top, m_statedWidth, m_statedHeight); }
    // Called after the effective font or the colour changed.
    virtual void FontChanged();
    virtual void ColorChanged();

private:
    void ApplyFont();
    // Forgets the parent and the children, as a control goes.
    void Unlink();
    // The platform's half of SetParent and SetBounds: the native window
    // follows the new parent, the new bounds.
    void ParentChanged();
    void BoundsChanged();

    TNativeHandle m_handle;
    TControl* m_parent = nullptr;
    std::vector<TControl*> m_controls;
    int m_left = 0, m_top = 0, m_width = 0, m_height = 0;
    int m_statedWidth = 0, m_statedHeight = 0;
    String m_text;
    TFont m_font;
    std::optional<TFont> m_applied;
    bool m_parentFont = true;
    TColor m_color;
    int m_tabOrder = -1;
    int m_helpContext = 0;
};
