// SPDX-License-Identifier: MIT
// What a button is on every platform: a caption set is kept before the
// kind's own, and a click closes the form (close button), looks for a help
// context (help button) or runs the handler.
#include "vcl/BitBtn.h"

#include "vcl/Form.h"

void TBitBtn::SetText(const String& Value)
{
    m_captionStored = true;
    TControl::SetText(Value);
    UpdateCaption();
}

void TBitBtn::Click()
{
    DispatchEvent([this] {
        if (m_kind == TBitBtnKind::bkClose) {
            if (TForm* form = GetParentForm(this))
                form->Close();
            return;
        }
        if (m_kind == TBitBtnKind::bkHelp) {
            for (const TControl* c = this; c; c = c->Parent())
                if (c->HelpContext()) {
                    if (ApplicationHelpContext)
                        ApplicationHelpContext(c->HelpContext());
                    return;
                }
        }
        if (m_onClick)
            m_onClick(this);
    });
}
