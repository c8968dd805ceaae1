// SPDX-License-Identifier: MIT
// The form reader's cases on whichever implementation the build has: the
// same table as tst_formreader, on a harness of a few lines, since the
// Windows build has no QtTest. Also the scaling rule with a host whose
// lines measure what the case says.

#include "core/FormReaderCases.h"
#include "formreader/FormReader.h"
#include "vcl/Application.h"

#include <cmath>
#include <cstdio>
#include <memory>

namespace {

int failures = 0;
int checks = 0;

void check(bool ok, const String& what)
{
    ++checks;
    if (!ok) {
        ++failures;
        std::printf("FAIL: %s\n", what.c_str());
    }
}

template <class A, class B>
void same(const A& actual, const B& expected, const String& what)
{
    check(actual == expected, what);
}

// The platform's host, with lines that measure as the case says.
class MeasuringHost : public vcl::FormHost
{
public:
    explicit MeasuringHost(int lineHeight)
        : m_lineHeight(lineHeight)
    {
    }
    std::optional<String> definition(const String& name) const override { return vcl::formHost().definition(name); }
    double screenPixelsPerInch() const override { return vcl::formHost().screenPixelsPerInch(); }
    int textHeight(const TFont&) const override { return m_lineHeight; }

private:
    int m_lineHeight;
};

std::unique_ptr<cases::TFixture> readFixture(double ppi, const vcl::FormHost& host = vcl::formHost())
{
    auto form = std::make_unique<cases::TFixture>(nullptr);
    vcl::FormReader("fixture.dfm", ppi, host).read(*form, cases::TFixture::Published, cases::fixture);
    return form;
}

void readsFixture()
{
    // Lines measuring as designed: the places are the definition's on any
    // machine, whichever face stands in for the named one.
    const MeasuringHost designed(13);
    auto form = readFixture(96, designed);
    check(form->Lbl && form->Btn, "readsFixture: the references are set");
    if (!form->Lbl || !form->Btn)
        return;
    same(form->Name(), String("Fixture"), "readsFixture: name");
    same(form->Text(), String("Prüfung"), "readsFixture: caption");
    same(form->Lbl->FocusControl(), static_cast<TControl*>(form->Btn), "readsFixture: focus control");
    same(form->Btn->Left(), 8, "readsFixture: left");
    same(form->Btn->Top(), 163, "readsFixture: top");
    same(form->Btn->Width(), 105, "readsFixture: width");
    same(form->Btn->Height(), 28, "readsFixture: height");
    form->Btn->Click();
    same(form->clicks, 1, "readsFixture: the click is bound");
}

void rejectsBrokenDefinitions()
{
    for (const cases::BrokenDefinition& c : cases::brokenDefinitions) {
        String text = cases::fixture;
        const size_t at = text.find(c.from);
        check(at != String::npos, String(c.name) + ": the case must change the fixture");
        if (at == String::npos)
            continue;
        text.replace(at, String(c.from).size(), c.to);
        cases::TFixture form(nullptr);
        try {
            vcl::FormReader("fixture.dfm", 96).read(form, cases::TFixture::Published, text);
            check(false, String(c.name) + ": the broken definition was accepted");
        } catch (const EFormError& e) {
            check(String(e.what()).rfind(c.error, 0) == 0, String(c.name) + ": " + e.what());
        }
        // A form that was not built whole gets none of its references.
        check(!form.Lbl && !form.Btn, String(c.name) + ": references set");
    }
}

void scalesByTheMeasuredLine()
{
    // A line of the window's font measuring 16 instead of 13: every place,
    // size and font follows 16/13.
    const MeasuringHost taller(16);
    auto scale = [](int v) { return int(std::lround(v * 16.0 / 13)); };
    auto form = readFixture(120, taller);
    same(form->Font().PixelHeight, 14, "scaling: the form's font follows the resolution");
    same(form->ClientWidth(), scale(751), "scaling: client width");
    same(form->ClientHeight(), scale(563), "scaling: client height");
    same(form->Btn->Left(), scale(8), "scaling: left");
    same(form->Btn->Width(), scale(105), "scaling: width");
    same(form->Lbl->Font().PixelHeight, scale(12), "scaling: a control's own font");

    // Measuring 13, nothing but the form's font follows the resolution.
    const MeasuringHost measured13(13);
    auto unscaled = readFixture(120, measured13);
    same(unscaled->ClientWidth(), 751, "no scaling: client width");
    same(unscaled->Lbl->Font().PixelHeight, 12, "no scaling: a control's own font");
}

void relayoutsForAnotherResolution()
{
    // Read at 96 and laid out anew at 120 where a line measures 16, the
    // form is as if read there; what is not layout stays.
    const MeasuringHost taller(16);
    const MeasuringHost designed(13);
    auto form = readFixture(96, designed);
    form->Btn->SetText("Neu");
    vcl::FormReader("fixture.dfm", 120, taller)
        .relayout(*form, vcl::parseFormDefinition(cases::fixture, "fixture.dfm"));
    auto direct = readFixture(120, taller);
    same(form->Font().PixelHeight, direct->Font().PixelHeight, "relayout: the form's font");
    same(form->ClientWidth(), direct->ClientWidth(), "relayout: client width");
    same(form->Btn->Top(), direct->Btn->Top(), "relayout: top");
    same(form->Btn->Height(), direct->Btn->Height(), "relayout: height");
    same(form->Lbl->Font().PixelHeight, direct->Lbl->Font().PixelHeight, "relayout: a control's own font");
    same(form->Lbl->Width(), direct->Lbl->Width(), "relayout: an auto-sized label's width");
    same(form->Btn->Text(), String("Neu"), "relayout: the rest kept");
}

void startupParsers()
{
    for (const cases::ShowCode& c : cases::showCodes)
        same(ParseShowState(c.code), c.state, String("show state: ") + c.name);
    for (const cases::Title& c : cases::titles)
        same(TitleFromFileName(c.file), String(c.title), String("title: ") + c.name);
    for (const cases::Decimal& c : cases::decimals)
        same(IntToStr(c.value), String(c.text), String("IntToStr: ") + c.name);
}

} // namespace

int main(int argc, char** argv)
{
    Application->Initialize(argc, argv);
    readsFixture();
    rejectsBrokenDefinitions();
    scalesByTheMeasuredLine();
    relayoutsForAnotherResolution();
    startupParsers();
    std::printf("%d checks, %d failed\n", checks, failures);
    return failures ? 1 : 0;
}
