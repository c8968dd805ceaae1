// SPDX-License-Identifier: MIT
// What a click does on every platform: a close button closes its form, a
// help button looks for a help context, any other runs its handler.
#include "vcl/BitBtn.h"

#include "vcl/Form.h"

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
