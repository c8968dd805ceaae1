// SPDX-License-Identifier: MIT
#pragma once

#include "vcl/Controls.h"

// A frame with a title around a group of controls.
class TGroupBox : public TControl
{
public:
    static constexpr const char* ClassName = "TGroupBox";
    explicit TGroupBox(TComponent* AOwner);

    void SetText(const String& Value) override;
};
