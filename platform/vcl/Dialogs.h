// SPDX-License-Identifier: MIT
#pragma once

#include "vcl/SysUtils.h"

#include <initializer_list>

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation };
enum TMsgDlgBtn { mbYes, mbNo, mbOK, mbCancel };
using TMsgDlgButtons = std::initializer_list<TMsgDlgBtn>;

enum TModalResult { mrNone = 0, mrOk = 1, mrCancel = 2, mrYes = 6, mrNo = 7 };

// Shows a message in a modal dialog, centred on the screen, and waits until
// the user dismisses it. The text breaks at each carriage return; a line wider
// than half the screen wraps at word boundaries.
int MessageDlg(const String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx);
