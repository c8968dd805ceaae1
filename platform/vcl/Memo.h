// SPDX-License-Identifier: MIT
#pragma once

#include "vcl/Controls.h"

#include <vector>

// Several lines of text, wrapped at the right edge, without scroll bars.
class TMemo : public TControl
{
public:
    static constexpr const char* ClassName = "TMemo";
    explicit TMemo(TComponent* AOwner);

    const std::vector<String>& Lines() const { return m_lines; }
    void SetLines(const std::vector<String>& Value);
    String Text() const override;
    void SetText(const String& Value) override;
    bool ReadOnly() const;
    void SetReadOnly(bool Value);
    bool TakesFocus() const override { return true; }

private:
    std::vector<String> m_lines;
};
