// SPDX-License-Identifier: MIT
#pragma once

#include "vcl/Controls.h"

// Adds to the plain control a bevel, held as a kind and a width: a new panel starts raised with
// width 1, and changes to either go through setters rather than the fields.
enum class TBevelCut { bvNone, bvLowered, bvRaised };

// A raised area with a caption centred in it.
class TPanel : public TControl
{
public:
    static constexpr const char* ClassName = "TPanel";
    explicit TPanel(TComponent* AOwner);

    void SetText(const String& Value) override;
    TBevelCut BevelOuter() const { return m_bevelOuter; }
    void SetBevelOuter(TBevelCut Value);
    int BevelWidth() const { return m_bevelWidth; }
    void SetBevelWidth(int Value);

private:
    void UpdateFrame();

    TBevelCut m_bevelOuter = TBevelCut::bvRaised;
    int m_bevelWidth = 1;
};
