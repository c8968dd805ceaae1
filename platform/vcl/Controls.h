#pragma once

#include "vcl/Classes.h"
#include "vcl/Graphics.h"

#include <optional>

class QWidget;

// A visible control: a place inside its parent, a font, a colour and a text.
// It stands on a Qt widget that it owns; the widget tree follows the parents.
class TControl : public TComponent
{
public:
    ~TControl() override;

    TControl* Parent() const { return FParent; }
    void SetParent(TControl* AParent);
    const std::vector<TControl*>& Controls() const { return FControls; }

    int Left() const { return FLeft; }
    int Top() const { return FTop; }
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    void SetLeft(int Value) { SetBounds(Value, FTop, FStatedWidth, FStatedHeight); }
    void SetTop(int Value) { SetBounds(FLeft, Value, FStatedWidth, FStatedHeight); }
    void SetWidth(int Value) { SetBounds(FLeft, FTop, Value, FStatedHeight); }
    void SetHeight(int Value) { SetBounds(FLeft, FTop, FStatedWidth, Value); }
    virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);

    // The caption of labels, panels, group boxes, buttons and forms; the
    // content of edits and memos.
    virtual String Text() const { return FText; }
    virtual void SetText(const String& Value);

    const TFont& Font() const;
    void SetFont(const TFont& Value);
    bool ParentFont() const { return FParentFont; }
    void SetParentFont(bool Value);

    TColor Color() const { return FColor; }
    void SetColor(TColor Value);

    int TabOrder() const { return FTabOrder; }
    void SetTabOrder(int Value) { FTabOrder = Value; }
    virtual bool TakesFocus() const { return false; }
    bool Focused() const;
    void SetFocus();

    // Where help for this control would be found; 0 is none.
    int HelpContext() const { return FHelpContext; }
    void SetHelpContext(int Value) { FHelpContext = Value; }

    // What a click does; a control that can be clicked says.
    virtual void Click() {}
    // Whether Esc clicks this control (a form's cancel button).
    virtual bool Cancel() const { return false; }

    QWidget* Widget() const { return FWidget; }

protected:
    TControl(TComponent* AOwner, QWidget* AWidget, TColor AColor);
    // A control that sizes itself to its content turns the stated size into
    // the size it takes.
    virtual void AutoAdjustSize(int& AWidth, int& AHeight) const;
    // Applies the stated bounds again, after content or font changed.
    void Realign() { SetBounds(FLeft, FTop, FStatedWidth, FStatedHeight); }
    // Called after the effective font or the colour changed.
    virtual void FontChanged();
    virtual void ColorChanged();

private:
    void ApplyFont();

    QWidget* FWidget;
    TControl* FParent = nullptr;
    std::vector<TControl*> FControls;
    int FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;
    int FStatedWidth = 0, FStatedHeight = 0;
    String FText;
    TFont FFont;
    std::optional<TFont> FApplied;
    bool FParentFont = true;
    TColor FColor;
    int FTabOrder = -1;
    int FHelpContext = 0;
};
