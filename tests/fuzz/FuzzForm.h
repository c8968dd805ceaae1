// SPDX-License-Identifier: MIT
#pragma once

// The forms the form reader is fuzzed with, shared by the fuzz target and
// the test that replays its regression inputs.

#include "uKavrilent1.h"

#include "formreader/FormReader.h"

#include <map>
#include <optional>
#include <string_view>

namespace fuzzform {

// A form that stores what the definition binds by name, so that any table's
// fields can land in it.
class TFuzzForm : public TForm
{
public:
    using TForm::TForm;
    std::map<String, TComponent*> fields;
    int clicks = 0;
};

inline TPublished mirror(const TPublished& original, const String& className)
{
    TPublished table;
    table.ClassName = className;
    for (const TPublishedField& f : original.Fields)
        table.Fields.push_back({f.Name, f.ClassName, [name = f.Name](TObject& form, TComponent* c) {
                                    static_cast<TFuzzForm&>(form).fields[name] = c;
                                    return c != nullptr;
                                }});
    for (const TPublishedMethod& m : original.Methods)
        table.Methods.push_back({m.Name, [](TObject& form) -> TNotifyEvent {
                                     auto* f = &static_cast<TFuzzForm&>(form);
                                     return [f](TObject*) { ++f->clicks; };
                                 }});
    return table;
}

// TForm1's names and classes.
inline const TPublished& form1Table()
{
    static const TPublished table = mirror(TForm1::Published, TForm1::ClassName);
    return table;
}

// One control of each class, so that whole forms are built often.
inline const TPublished& smallTable()
{
    static const TPublished table = mirror({"TFuzz",
                                            {{"Lbl", "TLabel", {}},
                                             {"Btn", "TBitBtn", {}},
                                             {"Grp", "TGroupBox", {}},
                                             {"Mem", "TMemo", {}},
                                             {"Edt", "TEdit", {}},
                                             {"Pnl", "TPanel", {}}},
                                            {{"BtnClick", {}}}},
                                           "TFuzz");
    return table;
}

// Reads the text into a fresh form: std::nullopt if accepted, else the
// error's message. Other exceptions pass through.
inline std::optional<String> readForm(const String& text, const char* fileName)
{
    try {
        const vcl::FormObject root = vcl::parseFormDefinition(text, fileName);
        TFuzzForm form(nullptr);
        vcl::FormReader(fileName, 96).read(form, root.className == "TFuzz" ? smallTable() : form1Table(), text);
        return std::nullopt;
    } catch (const EFormError& e) {
        return String(e.what());
    }
}

// Empty if the message reads "<fileName>:<line>: <reason>" with the line
// within the text; else what is wrong with it.
inline String checkMessage(const String& message, const String& fileName, const String& text)
{
    const String prefix = fileName + ":";
    if (message.compare(0, prefix.size(), prefix) != 0)
        return "no file name: " + message;
    size_t i = prefix.size();
    long long line = 0;
    while (i < message.size() && message[i] >= '0' && message[i] <= '9' && line < 1'000'000'000)
        line = line * 10 + (message[i++] - '0');
    if (i == prefix.size())
        return "no line: " + message;
    if (message.compare(i, 2, ": ") != 0 || message.size() <= i + 2)
        return "no reason: " + message;
    long long lines = 1;
    for (char c : text)
        lines += c == '\n';
    if (line < 1 || line > lines)
        return "line outside the text (" + std::to_string(lines) + " lines): " + message;
    return {};
}

} // namespace fuzzform
