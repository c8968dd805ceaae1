// SPDX-License-Identifier: MIT
#pragma once

#ifndef VCL_LAYER_INTERNAL
#error "internal to the platform layer: the program includes headers of platform/vcl/ only"
#endif

// Reads a form definition: a text that declares a form's controls, each with
// its class, name, parent, properties and event bindings.
//
//   object Form1: TForm1
//     Caption = 'Titel'
//     ClientWidth = 751
//     object Button1: TBitBtn
//       Kind = bkRetry
//       OnClick = Button1Click
//     end
//   end
//
// Values are integers, 'quoted strings' ('' for a quote), identifiers, sets
// [a, b] and string lists ('line' 'line'). Lines starting with // are comments.
// Every fault stops reading with one error that names the file and the line.

#include "formreader/FormHost.h"
#include "vcl/Classes.h"

#include <vector>

class TForm;

namespace vcl {

struct FormValue
{
    enum class Kind { Integer, String, Identifier, Set, Strings };
    Kind kind = Kind::Integer;
    long long integer = 0;
    String text;
    std::vector<String> items;
};

struct FormProperty
{
    String name;
    FormValue value;
    int line = 0;
};

struct FormObject
{
    String name;
    String className;
    int line = 0;
    int endLine = 0;
    std::vector<FormProperty> properties;
    std::vector<FormObject> children;
};

FormObject parseFormDefinition(const String& text, const String& fileName);

class FormReader
{
public:
    // Lays the form out for a screen of the given resolution, measuring its
    // text through the host.
    FormReader(String fileName, double screenPixelsPerInch, const FormHost& host = formHost());

    // Reads the definition the host has embedded under the file name.
    void read(TForm& form, const TPublished& published) const;
    void read(TForm& form, const TPublished& published, const String& text) const;

    // Lays a form read from this definition out anew for this reader's
    // resolution: places, sizes and fonts by the same rule, the rest kept.
    void relayout(TForm& form) const;
    void relayout(TForm& form, const FormObject& root) const;

private:
    String m_fileName;
    double m_ppi;
    const FormHost& m_host;
};

} // namespace vcl
