// SPDX-License-Identifier: MIT
#pragma once

#include "vcl/Controls.h"

// The kind of a button decides its picture and some of its behaviour.
enum class TBitBtnKind {
    bkCustom,
    bkRetry, // recompute
    bkCancel, // the window's cancel button: Esc clicks it
    bkHelp, // looks for a help context before calling its handler
    bkClose, // closes its window on a click
};

// A push button with a picture left of its caption.
class TBitBtn : public TControl
{
public:
    static constexpr const char* ClassName = "TBitBtn";
    explicit TBitBtn(TComponent* AOwner);

    void SetText(const String& Value) override;
    TBitBtnKind Kind() const { return m_kind; }
    void SetKind(TBitBtnKind Value);
    bool Cancel() const override { return m_kind == TBitBtnKind::bkCancel; }
    const TNotifyEvent& OnClick() const { return m_onClick; }
    void SetOnClick(TNotifyEvent Value) { m_onClick = std::move(Value); }
    bool TakesFocus() const override { return true; }

    // What a mouse click, Space, Enter or the caption's Alt key does.
    void Click() override;

private:
    void UpdateCaption();

    TBitBtnKind m_kind = TBitBtnKind::bkCustom;
    bool m_captionStored = false;
    TNotifyEvent m_onClick;
};
