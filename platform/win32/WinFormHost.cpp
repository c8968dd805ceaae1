// SPDX-License-Identifier: MIT
// The form reader on Windows: the definition from the program's RCDATA
// resources, the screen's resolution, text measured by GDI.

#include "formreader/FormHost.h"
#include "formreader/FormReader.h"
#include "vcl/Form.h"
#include "win32/WinForm.h"
#include "win32/WinGraphics.h"

#include <algorithm>

namespace vcl {

namespace {

class WinFormHost final : public FormHost
{
public:
    std::optional<String> definition(const String& fileName) const override
    {
        // Named by the file name with its dot as an underscore: resource
        // names are identifiers.
        String name = fileName;
        std::replace(name.begin(), name.end(), '.', '_');
        HMODULE module = GetModuleHandleW(nullptr);
        HRSRC resource = FindResourceW(module, win32::wide(name).c_str(), MAKEINTRESOURCEW(10)); // RT_RCDATA
        HGLOBAL loaded = resource ? LoadResource(module, resource) : nullptr;
        const void* data = loaded ? LockResource(loaded) : nullptr;
        if (!data)
            return std::nullopt;
        return String(static_cast<const char*>(data), SizeofResource(module, resource));
    }

    double screenPixelsPerInch() const override { return double(win32::systemDpi()); }

    int textHeight(const TFont& font) const override { return win32::textHeight(font); }
};

void readDefinition(TForm& form, const char* fileName, const TPublished& published)
{
    FormReader(fileName, formHost().screenPixelsPerInch()).read(form, published);
}

void relayout(TForm& form, const char* fileName, double pixelsPerInch)
{
    FormReader(fileName, pixelsPerInch).relayout(form);
}

} // namespace

const FormHost& formHost()
{
    static const WinFormHost host;
    return host;
}

} // namespace vcl

void (*const vcl::win32::relayoutForm)(TForm&, const char*, double) = vcl::relayout;
void (*const TForm::m_definitionReader)(TForm&, const char*, const TPublished&) = vcl::readDefinition;
