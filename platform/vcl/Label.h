// SPDX-License-Identifier: MIT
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
    bool AutoSize() const { return m_autoSize; }
    void SetAutoSize(bool Value);

    // The control this label names, for screen readers and mnemonics.
    TControl* FocusControl() const { return m_focusControl; }
    void SetFocusControl(TControl* Value);

    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

protected:
    void AutoAdjustSize(int& AWidth, int& AHeight) const override;
    void FontChanged() override;

private:
    void FitText(int ALeft, int AWidth);

    bool m_autoSize = true;
    // What the text was last fitted to: text and extent.
    std::optional<std::pair<String, int>> m_fitted;
    TControl* m_focusControl = nullptr;
};
