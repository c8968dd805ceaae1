// SPDX-License-Identifier: MIT
#include "vcl/Form.h"

#include "vcl/GroupBox.h"
#include "vcl/Label.h"
#include "vcl/Memo.h"
#include "win32/WinControls.h"
#include "win32/WinForm.h"

#include <algorithm>

using namespace vcl::win32;

namespace {

constexpr wchar_t formClass[] = L"VclForm";

// A fixed border: no drag resize, and the system menu, minimise and
// maximise boxes.
constexpr DWORD singleStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

void collectControls(const TControl* parent, std::vector<TControl*>& all)
{
    for (TControl* child : parent->Controls()) {
        all.push_back(child);
        collectControls(child, all);
    }
}

TForm* formOf(HWND window)
{
    return dynamic_cast<TForm*>(controlOf(window));
}

} // namespace

class FormWindow
{
public:
    static void registerClass()
    {
        static const bool registered = [] {
            WNDCLASSEXW c{};
            c.cbSize = sizeof c;
            c.style = CS_DBLCLKS;
            c.lpfnWndProc = procedure;
            c.hInstance = GetModuleHandleW(nullptr);
            // The program's icon, as the form has none of its own.
            c.hIcon = LoadIconW(c.hInstance, L"MAINICON");
            c.hIconSm = static_cast<HICON>(LoadImageW(c.hInstance, L"MAINICON", IMAGE_ICON,
                                                      GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
            c.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
            c.hbrBackground = nullptr;
            c.lpszClassName = formClass;
            return RegisterClassExW(&c) != 0;
        }();
        (void)registered;
    }

    static void closed(TForm& form) { form.Closed(); }
    static bool isClosed(const TForm& form) { return form.m_closed; }

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
};

LRESULT CALLBACK FormWindow::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    TForm* form = formOf(window);
    if (!form)
        return DefWindowProcW(window, message, wParam, lParam);
    switch (message) {
    case WM_ERASEBKGND: {
        RECT r;
        GetClientRect(window, &r);
        FillRect(reinterpret_cast<HDC>(wParam), &r, colorBrush(form->Color()));
        return 1;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN: {
        const TControl* c = controlOf(reinterpret_cast<HWND>(lParam));
        if (!c)
            break;
        auto* dc = reinterpret_cast<HDC>(wParam);
        SetTextColor(dc, colorRef(c->Font().Color));
        SetBkColor(dc, colorRef(c->Color()));
        return reinterpret_cast<LRESULT>(colorBrush(c->Color()));
    }
    case WM_DRAWITEM: {
        const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (TControl* c = controlOf(item.hwndItem))
            if (Drawer draw = drawerOf(item.hwndItem)) {
                draw(*c, item);
                return TRUE;
            }
        break;
    }
    case WM_COMMAND:
        if (HIWORD(wParam) == BN_CLICKED && lParam)
            if (TControl* c = controlOf(reinterpret_cast<HWND>(lParam))) {
                c->Click();
                return 0;
            }
        break;
    case WM_ACTIVATE:
        // As a dialog does: the focus goes back where it was, or to the first
        // control of the tab cycle.
        if (LOWORD(wParam) == WA_INACTIVE) {
            HWND focus = GetFocus();
            if (focus && GetParent(focus) == window)
                SetPropW(window, L"VclFocus", focus);
        } else {
            auto focus = static_cast<HWND>(GetPropW(window, L"VclFocus"));
            if (!focus || !IsWindow(focus)) {
                const std::vector<TControl*> cycle = form->TabCycle();
                focus = cycle.empty() ? nullptr : hwnd(cycle.front());
            }
            if (focus && !IsIconic(window)) {
                ::SetFocus(focus);
                return 0;
            }
        }
        break;
    case WM_DPICHANGED: {
        // On a screen of another resolution the form is laid out by the
        // same rule as at the start, where Windows suggests.
        const auto* suggested = reinterpret_cast<const RECT*>(lParam);
        if (const auto* name = static_cast<const char*>(GetPropW(window, L"VclDefinition")))
            DispatchEvent([&] { relayoutForm(*form, name, double(HIWORD(wParam))); });
        SetWindowPos(window, nullptr, suggested->left, suggested->top, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        InvalidateRect(window, nullptr, TRUE);
        return 0;
    }
    case WM_SYSCOMMAND:
        // The main form, owned by the application's window, minimises the
        // application: that window goes to the taskbar and hides the form
        // until it is restored.
        if ((wParam & 0xFFF0) == SC_MINIMIZE)
            if (HWND owner = GetWindow(window, GW_OWNER)) {
                SendMessageW(owner, WM_SYSCOMMAND, SC_MINIMIZE, 0);
                return 0;
            }
        break;
    case WM_CLOSE:
        // Closed once, whichever way; hidden, the loop ends.
        if (!isClosed(*form)) {
            ShowWindow(window, SW_HIDE);
            closed(*form);
        }
        return 0;
    default: break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

namespace vcl::win32 {

HWND formWindowOf(HWND window)
{
    HWND root = window ? GetAncestor(window, GA_ROOT) : nullptr;
    return formOf(root) ? root : nullptr;
}

bool formKey(const MSG& message)
{
    if (message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN)
        return false;
    HWND window = formWindowOf(message.hwnd);
    TForm* form = formOf(window);
    if (!form || !IsWindowEnabled(window))
        return false;
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    const bool control = GetKeyState(VK_CONTROL) < 0;
    const bool alt = GetKeyState(VK_MENU) < 0;
    TControl* focused = controlOf(GetFocus());
    const std::vector<TControl*> cycle = form->TabCycle();
    switch (message.wParam) {
    case VK_TAB: {
        if (control || alt || cycle.empty())
            return false;
        auto at = std::find(cycle.begin(), cycle.end(), focused);
        size_t next = 0;
        if (at == cycle.end())
            next = shift ? cycle.size() - 1 : 0;
        else
            next = (size_t(at - cycle.begin()) + (shift ? cycle.size() - 1 : 1)) % cycle.size();
        TControl* target = cycle[next];
        target->SetFocus();
        // A single-line field selects its text as the focus arrives.
        wchar_t name[16] = {};
        GetClassNameW(hwnd(target), name, 16);
        if (!dynamic_cast<TMemo*>(target) && lstrcmpiW(name, L"EDIT") == 0)
            SendMessageW(hwnd(target), EM_SETSEL, 0, -1);
        // The focus rectangle shows from the first key on.
        SendMessageW(window, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
        return true;
    }
    case VK_ESCAPE:
        if (shift || control || alt)
            return false;
        // The memos take Esc for themselves.
        if (!dynamic_cast<TMemo*>(focused))
            if (TControl* cancel = form->CancelButton())
                cancel->Click();
        return true;
    case VK_RETURN:
        if (shift || control || alt)
            return false;
        // No default button: Enter clicks the focused button alone.
        if (focused && focused->TakesFocus())
            focused->Click();
        return true;
    default: break;
    }
    if (message.message == WM_SYSKEYDOWN && alt && !control && message.wParam >= 'A' && message.wParam <= 'Z') {
        for (TControl* c : cycle) {
            wchar_t name[16] = {};
            GetClassNameW(hwnd(c), name, 16);
            if (lstrcmpiW(name, L"BUTTON") == 0 && mnemonic(c->Text()) == wchar_t(message.wParam)
                && IsWindowEnabled(hwnd(c))) {
                // The caption's Alt key clicks at once, as it reads.
                c->Click();
                return true;
            }
        }
    }
    return false;
}

} // namespace vcl::win32

TForm::TForm(TComponent* AOwner)
    : TControl(AOwner,
               (FormWindow::registerClass(),
                CreateWindowExW(0, formClass, L"", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT, CW_USEDEFAULT,
                                CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr)),
               TColor::clBtnFace)
{
}

void TForm::SetText(const String& Value)
{
    TControl::SetText(Value);
}

TControl* TForm::CancelButton() const
{
    std::vector<TControl*> all;
    collectControls(this, all);
    for (TControl* c : all)
        if (c->Cancel() && IsWindowEnabled(hwnd(c)))
            return c;
    return nullptr;
}

void TForm::ReadDefinition(const char* FileName, const TPublished& Published)
{
    m_definitionReader(*this, FileName, Published);
    // Kept for a move to a screen of another resolution; the program's
    // file names are literals.
    SetPropW(hwnd(this), L"VclDefinition", const_cast<char*>(FileName));
    Loaded();
}

void TForm::Loaded()
{
    HWND window = hwnd(this);
    // The z-order is the dialog manager's tab order: the tab cycle on top,
    // in its order, then the rest, containers at the bottom so that what
    // they hold is drawn over them.
    const std::vector<TControl*> cycle = TabCycle();
    std::vector<TControl*> all;
    collectControls(this, all);
    HWND after = HWND_TOP;
    for (TControl* c : cycle) {
        SetWindowPos(hwnd(c), after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        after = hwnd(c);
    }
    for (TControl* c : all)
        if (!c->TakesFocus() && c->Controls().empty()) {
            SetWindowPos(hwnd(c), after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            after = hwnd(c);
        }
    for (TControl* c : all)
        if (!c->TakesFocus() && !c->Controls().empty())
            SetWindowPos(hwnd(c), HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (!cycle.empty())
        SetPropW(window, L"VclFocus", hwnd(cycle.front()));
    // A screen reader names a control inside a group together with the group.
    for (TControl* c : all) {
        if (!c->TakesFocus())
            continue;
        for (const TControl* p = c->Parent(); p; p = p->Parent())
            if (dynamic_cast<const TGroupBox*>(p)) {
                setAccessibleDescription(hwnd(c), p->Text());
                break;
            }
    }
    // To screen readers the window is described by its own texts that name
    // no control (the task statement), from top to bottom.
    std::vector<const TLabel*> own;
    for (const TControl* c : Controls())
        if (auto* label = dynamic_cast<const TLabel*>(c); label && !label->FocusControl() && !c->Text().empty())
            own.push_back(label);
    std::stable_sort(own.begin(), own.end(), [](const TLabel* a, const TLabel* b) { return a->Top() < b->Top(); });
    String description;
    for (const TLabel* label : own) {
        if (!description.empty())
            description += ' ';
        description += withoutMnemonic(label->Text());
    }
    if (!description.empty())
        setAccessibleDescription(window, description);
    if (m_borderStyle == TFormBorderStyle::bsSingle) {
        SetWindowLongPtrW(window, GWL_STYLE, LONG_PTR(singleStyle | WS_CLIPCHILDREN));
        SetWindowPos(window, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        Realign();
    }
}

void TForm::Show(TShowState State)
{
    HWND window = hwnd(this);
    if (m_position == TPosition::poScreenCenter && !IsWindowVisible(window)) {
        // The frame centred on the work area of the screen it opens on;
        // larger than that, its top left at the area's.
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &monitor);
        const RECT area = monitor.rcWork;
        RECT frame;
        GetWindowRect(window, &frame);
        const int width = frame.right - frame.left, height = frame.bottom - frame.top;
        const int x = area.left + std::max(0L, (area.right - area.left - width) / 2);
        const int y = area.top + std::max(0L, (area.bottom - area.top - height) / 2);
        // Placed as the normal place too, where a maximised or minimised
        // window goes back to.
        WINDOWPLACEMENT placement{};
        placement.length = sizeof placement;
        GetWindowPlacement(window, &placement);
        placement.rcNormalPosition = {x, y, x + width, y + height};
        placement.showCmd = SW_HIDE;
        SetWindowPlacement(window, &placement);
    }
    switch (State) {
    case TShowState::Maximized: ShowWindow(window, SW_SHOWMAXIMIZED); break;
    case TShowState::Minimized: ShowWindow(window, SW_SHOWMINNOACTIVE); break;
    case TShowState::Normal: ShowWindow(window, SW_SHOWNORMAL); break;
    }
    UpdateWindow(window);
}

void TForm::Close()
{
    if (!m_closed)
        SendMessageW(hwnd(this), WM_CLOSE, 0, 0);
}

bool TForm::Visible() const
{
    return IsWindowVisible(hwnd(this)) != FALSE;
}

