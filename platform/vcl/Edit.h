// SPDX-License-Identifier: MIT
#pragma once

#include "vcl/Controls.h"

// A single line of text. With AutoSize on its height follows its font.
class TEdit : public TControl
{
public:
    static constexpr const char* ClassName = "TEdit";
    explicit TEdit(TComponent* AOwner);

    String Text() const override;
    void SetText(const String& Value) override;
    bool ReadOnly() const;
    void SetReadOnly(bool Value);
    bool AutoSize() const { return m_autoSize; }
    void SetAutoSize(bool Value);
    bool TakesFocus() const override { return true; }

protected:
    void AutoAdjustSize(int& AWidth, int& AHeight) const override;
    void FontChanged() override;

private:
    bool m_autoSize = true;
};
