// SPDX-License-Identifier: MIT
// What screen readers are told beyond what the standard controls tell
// themselves: a field's name from its label, a control's description from
// its group (MSAA annotations through IAccPropServices), and a result shown
// away from the focus (a UI Automation notification where Windows has it).

#include "win32/WinControls.h"

#include <initguid.h>

#include <oleacc.h>

namespace vcl::win32 {

namespace {

IAccPropServices* propServices()
{
    static IAccPropServices* services = [] {
        IAccPropServices* s = nullptr;
        if (FAILED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices,
                                    reinterpret_cast<void**>(&s))))
            s = nullptr;
        return s;
    }();
    return services;
}

void setProperty(HWND window, const MSAAPROPID& property, const String& value)
{
    if (IAccPropServices* services = propServices())
        services->SetHwndPropStr(window, DWORD(OBJID_CLIENT), CHILDID_SELF, property, wide(value).c_str());
}

// What the name was set to, kept with the window for the announcements.
constexpr wchar_t nameProperty[] = L"VclAccessibleName";
constexpr wchar_t drawerProperty[] = L"VclDrawer";

} // namespace

void setAccessibleName(HWND window, const String& name)
{
    delete static_cast<std::wstring*>(RemovePropW(window, nameProperty));
    SetPropW(window, nameProperty, new std::wstring(wide(name)));
    setProperty(window, PROPID_ACC_NAME, name);
}

String accessibleName(HWND window)
{
    const auto* name = static_cast<const std::wstring*>(GetPropW(window, nameProperty));
    return name ? narrow(*name) : windowText(window);
}

void setAccessibleDescription(HWND window, const String& description)
{
    setProperty(window, PROPID_ACC_DESCRIPTION, description);
}

void announce(HWND window, const String& text)
{
    // UiaRaiseNotificationEvent comes with Windows 10 1709; loaded when it
    // is there, so that the program starts on older Windows too.
    using HostProvider = HRESULT(WINAPI*)(HWND, IUnknown**);
    using Notify = HRESULT(WINAPI*)(IUnknown*, int, int, BSTR, BSTR);
    static HMODULE uia = LoadLibraryW(L"uiautomationcore.dll");
    static const auto hostProvider = uia
        ? reinterpret_cast<HostProvider>(reinterpret_cast<void*>(GetProcAddress(uia, "UiaHostProviderFromHwnd")))
        : nullptr;
    static const auto notify = uia
        ? reinterpret_cast<Notify>(reinterpret_cast<void*>(GetProcAddress(uia, "UiaRaiseNotificationEvent")))
        : nullptr;
    IUnknown* provider = nullptr;
    if (hostProvider && notify && SUCCEEDED(hostProvider(window, &provider)) && provider) {
        constexpr int actionCompleted = 2; // NotificationKind_ActionCompleted
        constexpr int mostRecent = 1; // NotificationProcessing_ImportantMostRecent
        BSTR message = SysAllocString(wide(text).c_str());
        BSTR activity = SysAllocString(L"VclResult");
        notify(provider, actionCompleted, mostRecent, message, activity);
        SysFreeString(activity);
        SysFreeString(message);
        provider->Release();
        return;
    }
    // Before that, the changed value is what a screen reader can hear.
    NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, window, OBJID_CLIENT, CHILDID_SELF);
}

void setDrawer(HWND window, Drawer drawer)
{
    SetPropW(window, drawerProperty, reinterpret_cast<HANDLE>(drawer));
}

Drawer drawerOf(HWND window)
{
    return reinterpret_cast<Drawer>(GetPropW(window, drawerProperty));
}

} // namespace vcl::win32
