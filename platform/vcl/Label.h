#pragma once

#include "vcl/Controls.h"

#include <optional>
#include <utility>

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

    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

protected:
    void AutoAdjustSize(int& AWidth, int& AHeight) const override;
    void FontChanged() override;

private:
    void FitText(int ALeft, int AWidth);

    bool FAutoSize = true;
    // What the text was last fitted to: text and extent.
    std::optional<std::pair<String, int>> FFitted;
    TControl* FFocusControl = nullptr;
};
