#pragma once

#include "Controls.h"

// A line of text. With AutoSize on it takes the size its text measures.
class TLabel : public TControl
{
public:
    static constexpr const char* ClassName = "TLabel";
    explicit TLabel(TComponent* AOwner);

    void SetText(const String& Value) override;
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value);

    // The control this label names, for screen readers and mnemonics.
    TControl* FocusControl() const { return FFocusControl; }
    void SetFocusControl(TControl* Value);

protected:
    void AutoAdjustSize(int& AWidth, int& AHeight) const override;
    void FontChanged() override;

private:
    bool FAutoSize = true;
    TControl* FFocusControl = nullptr;
};
