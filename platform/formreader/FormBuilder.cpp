// SPDX-License-Identifier: MIT
#include "formreader/FormReader.h"

#include "formreader/FormFault.h"
#include "vcl/BitBtn.h"
#include "vcl/Edit.h"
#include "vcl/Form.h"
#include "vcl/GroupBox.h"
#include "vcl/Label.h"
#include "vcl/Memo.h"
#include "vcl/Panel.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <optional>
#include <set>

namespace vcl {

namespace {

// Turns a parsed form definition into live controls on a form, and can later lay the same form out
// again for another screen resolution. The definition becomes a tree of objects. build() works out
// the scale, applies the form's own properties and then creates the children depth first. Each
// property goes through a table of setters, found by walking from the object's class to its bases.
// One Build carries the scale, the names, the pending font and the unresolved links through a
// pass, so the scale must be set before any property. Inner steps throw a Fault with a line
// number, which the reader's methods turn into an EFormError.
struct Build;
using Setter = void (*)(TControl&, const FormProperty&, Build&);

// One row of the class table. The chain of bases decides which properties an object accepts, so a
// class needs no rows for what it inherits.
struct ClassInfo
{
    const char* name;
    // Looked up by name with classNamed(); null ends the chain.
    const char* base;
    // Null for a class that cannot be nested in a form, such as TForm itself; findClass() passes
    // over such rows.
    TControl* (*create)(TComponent* owner);
    bool container;
};

// Gives each class a plain function with the same signature, so that the table can hold a pointer
// to it.
template <class C>
TControl* create(TComponent* owner)
{
    return new C(owner);
}

// A base named here needs a row of its own, or the walk in findProperty() would end early and the
// inherited properties would be unknown.
const ClassInfo classes[] = {
    {"TControl", nullptr, nullptr, false},         {"TForm", "TControl", nullptr, true},
    {"TPanel", "TControl", create<TPanel>, true},  {"TGroupBox", "TControl", create<TGroupBox>, true},
    {"TLabel", "TControl", create<TLabel>, false}, {"TMemo", "TControl", create<TMemo>, false},
    {"TEdit", "TControl", create<TEdit>, false},   {"TBitBtn", "TControl", create<TBitBtn>, false},
};

// For class names that come from a definition. A nested TForm or TControl has no create function,
// so it gives null and is reported as an unknown class.
const ClassInfo* findClass(const String& name)
{
    for (const ClassInfo& c : classes)
        if (name == c.name && c.create)
            return &c;
    return nullptr;
}

// For names the code itself uses: the root's class and the bases. Unlike findClass() it also finds
// rows that cannot be created.
const ClassInfo* classNamed(const char* name)
{
    for (const ClassInfo& c : classes)
        if (std::strcmp(name, c.name) == 0)
            return &c;
    return nullptr;
}

// A label may name a control that comes later in the definition, so the reference waits here until
// all controls exist. The line is kept for the fault raised when the target is missing.
struct Link
{
    TLabel* label;
    String target;
    int line;
};

// The form, the published members and the host are held by reference and must outlive the pass.
struct Build
{
    Build(TForm& f, const TPublished& p, const FormHost& h)
        : form(f)
        , published(p)
        , host(h)
    {
    }

    TForm& form;
    const TPublished& published;
    const FormHost& host;
    // True only while the form's own properties are applied; Font.Height scales differently then.
    bool root = false;
    // Screen resolution over design resolution; stays 1 when the definition gives no
    // PixelsPerInch.
    double ppiRatio = 1.0;
    // Measured over designed text height. This pair, not ppiRatio, scales places, sizes and the
    // children's fonts. 1 over 1 leaves them as written.
    int multiplier = 1;
    int divisor = 1;
    // One flat map for the whole form, whatever the nesting: it finds duplicate names, resolves
    // links and fills the published fields.
    std::map<String, std::pair<TControl*, int>> named;
    std::vector<Link> links;
    // Handlers that some OnClick has named; build() demands that each published method is among
    // them.
    std::set<String> boundMethods;
    // The font being gathered for the current object. Empty means that no font property has been
    // met, and then the control's font is left alone.
    std::optional<TFont> font;

    // Computed in floating point and rounded to nearest, halves away from zero. With 16 over 13,
    // 75 becomes 92.3 and so 92, and -75 becomes -92.
    int scaled(long long value) const { return int(std::lround(double(value) * multiplier / divisor)); }
};

// The default bound is the smallest int, so places such as Left may be negative; callers pass 0 or
// 1 where a negative or zero value makes no sense.
long long integer(const FormProperty& p, long long min = std::numeric_limits<int>::min())
{
    if (p.value.kind != FormValue::Kind::Integer)
        throw Fault{p.line, inQuotes(p.name) + " takes a number"};
    if (p.value.integer < min)
        throw Fault{p.line, inQuotes(p.name) + " must be at least " + std::to_string(min)};
    return p.value.integer;
}

// The reference points into the parsed property and lives as long as it does. An empty string is
// accepted here; Font.Name refuses it itself.
const String& text(const FormProperty& p)
{
    if (p.value.kind != FormValue::Kind::String)
        throw Fault{p.line, inQuotes(p.name) + " takes a quoted string"};
    return p.value.text;
}

// Matches the exact spelling, case included, against the allowed names. Anything else is a fault
// that lists them all.
template <class E>
E identifier(const FormProperty& p, std::initializer_list<std::pair<const char*, E>> names)
{
    if (p.value.kind == FormValue::Kind::Identifier)
        for (const auto& [name, value] : names)
            if (p.value.text == name)
                return value;
    String allowed;
    for (const auto& entry : names)
        allowed += (allowed.empty() ? "" : ", ") + String(entry.first);
    // An unknown name is quoted back to the reader; a value of another kind, such as a number,
    // only gets "expected".
    const String given = p.value.kind == FormValue::Kind::Identifier ? inQuotes(p.value.text) + " is not" : "expected";
    throw Fault{p.line, given + " a value of " + inQuotes(p.name) + " (" + allowed + ")"};
}

// The type is spelled out because it cannot be deduced from nested braces. Only True and False
// pass, not true or 1.
bool boolean(const FormProperty& p)
{
    return identifier<bool>(p, {{"True", true}, {"False", false}});
}

TColor color(const FormProperty& p)
{
    return identifier<TColor>(p,
                              {{"clBtnFace", TColor::clBtnFace},
                               {"clWindow", TColor::clWindow},
                               {"clWindowText", TColor::clWindowText},
                               {"clNavy", TColor::clNavy}});
}

// The styles are combined as bits, so an empty set gives 0 and a repeated item changes nothing.
TFontStyles fontStyles(const FormProperty& p)
{
    if (p.value.kind != FormValue::Kind::Set)
        throw Fault{p.line, inQuotes(p.name) + " takes a set such as [fsBold]"};
    TFontStyles styles = 0;
    for (const String& item : p.value.items) {
        // Each item is dressed as a property of its own, with the set's name and line, so that
        // identifier() can check it and word the fault.
        FormProperty one{p.name, {FormValue::Kind::Identifier, 0, item, {}}, p.line};
        styles |= identifier<TFontStyles>(
            one,
            {{"fsBold", fsBold}, {"fsItalic", fsItalic}, {"fsUnderline", fsUnderline}, {"fsStrikeOut", fsStrikeOut}});
    }
    return styles;
}

// An unchecked cast. It holds because findProperty() gives out only setters of the object's own
// class or its bases.
template <class C>
C& as(TControl& c)
{
    return static_cast<C&>(c);
}

// The font properties of one object are gathered and applied together: each
// font change costs a font lookup and a new layout of the control's text.
void setFont(TControl& c, Build& b, const std::function<void(TFont&)>& change)
{
    // Starts from the control's present font unless applyProperties() has already put the parent's
    // here; later font properties of the same object change the same copy.
    if (!b.font)
        b.font = c.Font();
    change(*b.font);
}

// The class is the one that introduces the property. Caption has a row for each class that shows
// one, since TControl has none.
struct PropertyInfo
{
    const char* className;
    const char* name;
    Setter set;
};

// Pixel measures pass through scaled(), while counts and orders such as TabOrder do not. A name
// with the prefix "Font." is applied in the earlier font pass, so a setter under such a name
// should go through setFont().
const PropertyInfo properties[] = {
    {"TControl", "Left", [](TControl& c, const FormProperty& p, Build& b) { c.SetLeft(b.scaled(integer(p))); }},
    {"TControl", "Top", [](TControl& c, const FormProperty& p, Build& b) { c.SetTop(b.scaled(integer(p))); }},
    {"TControl", "Width", [](TControl& c, const FormProperty& p, Build& b) { c.SetWidth(b.scaled(integer(p, 0))); }},
    {"TControl", "Height", [](TControl& c, const FormProperty& p, Build& b) { c.SetHeight(b.scaled(integer(p, 0))); }},
    {"TControl", "TabOrder", [](TControl& c, const FormProperty& p, Build&) { c.SetTabOrder(int(integer(p, 0))); }},
    {"TControl", "HelpContext",
     [](TControl& c, const FormProperty& p, Build&) { c.SetHelpContext(int(integer(p, 0))); }},
    {"TControl", "Color", [](TControl& c, const FormProperty& p, Build&) { c.SetColor(color(p)); }},
    {"TControl", "ParentFont", [](TControl& c, const FormProperty& p, Build&) { c.SetParentFont(boolean(p)); }},
    {"TControl", "Font.Charset",
     [](TControl& c, const FormProperty& p, Build& b) {
         const int charset = identifier<int>(p, {{"DEFAULT_CHARSET", DEFAULT_CHARSET}});
         setFont(c, b, [&](TFont& f) { f.Charset = charset; });
     }},
    {"TControl", "Font.Color",
     [](TControl& c, const FormProperty& p, Build& b) {
         const TColor value = color(p);
         setFont(c, b, [&](TFont& f) { f.Color = value; });
     }},
    {"TControl", "Font.Height",
     [](TControl& c, const FormProperty& p, Build& b) {
         // A negative height is the height of the letters, without leading.
         const long long height = integer(p);
         // Zero is refused as well, since it would give letters of no height.
         if (height >= 0)
             throw Fault{p.line, "'Font.Height' must be negative: the letters' height in pixels"};
         // The form's font follows the resolution alone, because scaling() measured the text in
         // just that font; the children follow the measured ratio. With a design at 96, a screen
         // at 144 and text measuring 20 instead of 13, a height of -11 becomes 17 on the form
         // (16.5 rounded) and 17 on a child (16.9 rounded).
         const int pixels = b.root ? int(std::lround(double(-height) * b.ppiRatio)) : b.scaled(-height);
         setFont(c, b, [&](TFont& f) { f.PixelHeight = pixels; });
     }},
    {"TControl", "Font.Name",
     [](TControl& c, const FormProperty& p, Build& b) {
         const String& name = text(p);
         if (name.empty())
             throw Fault{p.line, "'Font.Name' must not be empty"};
         setFont(c, b, [&](TFont& f) { f.Name = name; });
     }},
    {"TControl", "Font.Style",
     [](TControl& c, const FormProperty& p, Build& b) {
         const TFontStyles styles = fontStyles(p);
         setFont(c, b, [&](TFont& f) { f.Style = styles; });
     }},
    {"TForm", "Caption", [](TControl& c, const FormProperty& p, Build&) { c.SetText(text(p)); }},
    {"TForm", "ClientWidth",
     [](TControl& c, const FormProperty& p, Build& b) { as<TForm>(c).SetClientWidth(b.scaled(integer(p, 1))); }},
    {"TForm", "ClientHeight",
     [](TControl& c, const FormProperty& p, Build& b) { as<TForm>(c).SetClientHeight(b.scaled(integer(p, 1))); }},
    {"TForm", "BorderStyle",
     [](TControl& c, const FormProperty& p, Build&) {
         as<TForm>(c).SetBorderStyle(identifier<TFormBorderStyle>(
             p, {{"bsSingle", TFormBorderStyle::bsSingle}, {"bsSizeable", TFormBorderStyle::bsSizeable}}));
     }},
    {"TForm", "Position",
     [](TControl& c, const FormProperty& p, Build&) {
         as<TForm>(c).SetPosition(identifier<TPosition>(
             p, {{"poScreenCenter", TPosition::poScreenCenter}, {"poDesigned", TPosition::poDesigned}}));
     }},
    // Read before the controls are built, to scale them; see scaling().
    {"TForm", "PixelsPerInch", [](TControl&, const FormProperty& p, Build&) { integer(p, 1); }},
    {"TForm", "TextHeight", [](TControl&, const FormProperty& p, Build&) { integer(p, 1); }},
    {"TPanel", "Caption", [](TControl& c, const FormProperty& p, Build&) { c.SetText(text(p)); }},
    {"TPanel", "BevelOuter",
     [](TControl& c, const FormProperty& p, Build&) {
         as<TPanel>(c).SetBevelOuter(identifier<TBevelCut>(
             p,
             {{"bvNone", TBevelCut::bvNone}, {"bvLowered", TBevelCut::bvLowered}, {"bvRaised", TBevelCut::bvRaised}}));
     }},
    {"TPanel", "BevelWidth",
     [](TControl& c, const FormProperty& p, Build&) { as<TPanel>(c).SetBevelWidth(int(integer(p, 1))); }},
    {"TGroupBox", "Caption", [](TControl& c, const FormProperty& p, Build&) { c.SetText(text(p)); }},
    {"TLabel", "Caption", [](TControl& c, const FormProperty& p, Build&) { c.SetText(text(p)); }},
    {"TLabel", "AutoSize", [](TControl& c, const FormProperty& p, Build&) { as<TLabel>(c).SetAutoSize(boolean(p)); }},
    {"TLabel", "FocusControl",
     [](TControl& c, const FormProperty& p, Build& b) {
         if (p.value.kind != FormValue::Kind::Identifier)
             throw Fault{p.line, "'FocusControl' takes the name of a control"};
         // Only noted here; build() looks the name up once every control has been made.
         b.links.push_back({&as<TLabel>(c), p.value.text, p.line});
     }},
    {"TMemo", "Lines.Strings",
     [](TControl& c, const FormProperty& p, Build&) {
         if (p.value.kind != FormValue::Kind::Strings)
             throw Fault{p.line, "'Lines.Strings' takes a list of quoted lines in parentheses"};
         as<TMemo>(c).SetLines(p.value.items);
     }},
    {"TMemo", "ReadOnly", [](TControl& c, const FormProperty& p, Build&) { as<TMemo>(c).SetReadOnly(boolean(p)); }},
    {"TEdit", "Text", [](TControl& c, const FormProperty& p, Build&) { c.SetText(text(p)); }},
    {"TEdit", "ReadOnly", [](TControl& c, const FormProperty& p, Build&) { as<TEdit>(c).SetReadOnly(boolean(p)); }},
    {"TEdit", "AutoSize", [](TControl& c, const FormProperty& p, Build&) { as<TEdit>(c).SetAutoSize(boolean(p)); }},
    {"TBitBtn", "Caption", [](TControl& c, const FormProperty& p, Build&) { c.SetText(text(p)); }},
    {"TBitBtn", "Kind",
     [](TControl& c, const FormProperty& p, Build&) {
         as<TBitBtn>(c).SetKind(identifier<TBitBtnKind>(p,
                                                        {{"bkCustom", TBitBtnKind::bkCustom},
                                                         {"bkRetry", TBitBtnKind::bkRetry},
                                                         {"bkCancel", TBitBtnKind::bkCancel},
                                                         {"bkHelp", TBitBtnKind::bkHelp},
                                                         {"bkClose", TBitBtnKind::bkClose}}));
     }},
    {"TBitBtn", "OnClick",
     [](TControl& c, const FormProperty& p, Build& b) {
         if (p.value.kind != FormValue::Kind::Identifier)
             throw Fault{p.line, "'OnClick' takes the name of a handler"};
         // A relayout passes an empty list of methods, but it never gets here because isLayout()
         // leaves OnClick out.
         for (const TPublishedMethod& m : b.published.Methods)
             if (m.Name == p.value.text) {
                 as<TBitBtn>(c).SetOnClick(m.Bind(b.form));
                 // Recorded so that build() can tell which handlers were left without an event.
                 b.boundMethods.insert(m.Name);
                 return;
             }
         throw Fault{p.line, b.published.ClassName + " has no handler " + inQuotes(p.value.text)};
     }},
};

// The nearest class wins: Font.Name on a TLabel finds no TLabel row and then takes the one of
// TControl. Null means that no class in the chain knows the name.
Setter findProperty(const ClassInfo* cls, const String& name)
{
    for (; cls; cls = cls->base ? classNamed(cls->base) : nullptr)
        for (const PropertyInfo& p : properties)
            if (name == p.name && std::strcmp(cls->name, p.className) == 0)
                return p.set;
    return nullptr;
}

// One of two passes over the same list, in the order of the definition: font properties when fonts
// is true, the others when it is false. An unknown name is a fault in the pass its prefix puts it
// in.
void applyProperties(TControl& control, const ClassInfo* cls, const FormObject& object, Build& build, bool fonts)
{
    for (const FormProperty& p : object.properties) {
        if ((p.name.rfind("Font.", 0) == 0) != fonts)
            continue;
        const Setter set = findProperty(cls, p.name);
        if (!set)
            throw Fault{p.line, inQuotes(p.name) + " is not a property of " + cls->name};
        set(control, p, build);
    }
    // The gathered changes are applied in one call, then cleared so that neither the second pass
    // nor the next object applies them again.
    if (build.font) {
        control.SetFont(*build.font);
        build.font.reset();
    }
}

// The font comes first, even before the parent, so that a control's text is
// measured and laid out once, in the font it is shown in. A font stated in
// part starts from the parent's.
void applyProperties(TControl& control, TControl* parent, const ClassInfo* cls, const FormObject& object, Build& build)
{
    build.font.reset();
    // The parent's font is taken only if the object states some font property; otherwise the
    // pending font stays empty and SetFont() is not called.
    if (parent && std::any_of(object.properties.begin(), object.properties.end(), [](const FormProperty& p) {
            return p.name.rfind("Font.", 0) == 0;
        }))
        build.font = parent->Font();
    applyProperties(control, cls, object, build, true);
    // The form itself comes with no parent and skips this.
    if (parent)
        control.SetParent(parent);
    applyProperties(control, cls, object, build, false);
}

// Every check on a child stands before its creation, so a child refused for its class, name or
// field leaves no control behind.
void buildChildren(TControl& parent, const ClassInfo* parentClass, const FormObject& object, Build& build)
{
    for (const FormObject& child : object.children) {
        // Tested inside the loop, so a class that is no container is refused only when it does
        // hold something.
        if (!parentClass->container)
            throw Fault{child.line, String("a ") + parentClass->name + " holds no controls"};
        const ClassInfo* cls = findClass(child.className);
        if (!cls)
            throw Fault{child.line, "unknown class " + inQuotes(child.className)};
        // Names must be unique across the form, not just within one parent, and differ from the
        // form's own, which build() sets beforehand.
        if (auto it = build.named.find(child.name); it != build.named.end() || child.name == build.form.Name())
            throw Fault{child.line, "a second control named " + inQuotes(child.name)};
        const TPublishedField* field = nullptr;
        for (const TPublishedField& f : build.published.Fields)
            if (f.Name == child.name)
                field = &f;
        if (!field)
            throw Fault{child.line, build.published.ClassName + " has no field " + inQuotes(child.name)};
        // The class must match exactly; a field declared with a base class is not enough.
        if (field->ClassName != cls->name)
            throw Fault{child.line, inQuotes(child.name) + " must be a " + field->ClassName + ", not a " + cls->name};
        // The form is the owner at every depth, while the parent is the control around it.
        // relayoutObject() relies on this to find nested controls by name on the form.
        TControl* control = cls->create(&build.form);
        control->SetName(child.name);
        // Entered before the children are built, so that a nested control cannot take the same
        // name.
        build.named[child.name] = {control, child.line};
        applyProperties(*control, &parent, cls, child, build);
        buildChildren(*control, cls, child, build);
    }
}

// Takes the first property of that name, or null; the pointer is into the parsed tree.
const FormProperty* findRootProperty(const FormObject& root, const char* name)
{
    for (const FormProperty& p : root.properties)
        if (p.name == name)
            return &p;
    return nullptr;
}

// A form laid out for one screen resolution and font keeps its proportions on
// another: the form's font follows the resolution, and if a line of it then
// measures other than it did at design time, every place, size and font of
// the form follows that ratio.
void scaling(const FormObject& root, double screenPpi, Build& build)
{
    const FormProperty* designPpi = findRootProperty(root, "PixelsPerInch");
    const FormProperty* designTextHeight = findRootProperty(root, "TextHeight");
    // Without a design resolution nothing is scaled, even if TextHeight is given.
    if (!designPpi)
        return;
    // The lower bound of 1 rules out a division by zero. A design at 96 shown at 144 gives 1.5.
    build.ppiRatio = screenPpi / double(integer(*designPpi, 1));
    if (!designTextHeight)
        return;
    // Must come out as the font the form will get from its own properties, or the measured ratio
    // would belong to another font. What the definition leaves out keeps the defaults of TFont.
    TFont font;
    if (const FormProperty* p = findRootProperty(root, "Font.Name"))
        font.Name = text(*p);
    if (const FormProperty* p = findRootProperty(root, "Font.Style"))
        font.Style = fontStyles(*p);
    if (const FormProperty* p = findRootProperty(root, "Font.Height"))
        font.PixelHeight = int(std::lround(double(-integer(*p)) * build.ppiRatio));
    const int measured = build.host.textHeight(font);
    const int designed = int(integer(*designTextHeight, 1));
    // Equal heights keep 1 over 1, so the layout stays exact to the pixel. A measurement of zero
    // or less is ignored, as it would collapse every size.
    if (measured != designed && measured > 0) {
        build.multiplier = measured;
        build.divisor = designed;
    }
}

// The order matters: scale, form name, form properties, children, links, completeness checks, and
// the published references last.
void build(TForm& form, const TPublished& published, const FormObject& root, double screenPpi, const FormHost& host)
{
    // Checked before the form is touched.
    if (root.className != published.ClassName)
        throw Fault{root.line, "the form is a " + published.ClassName + ", not a " + root.className};
    Build b(form, published, host);
    scaling(root, screenPpi, b);
    form.SetName(root.name);
    const ClassInfo* formClass = classNamed("TForm");
    b.root = true;
    applyProperties(form, nullptr, formClass, root, b);
    b.root = false;
    buildChildren(form, formClass, root, b);

    // All names are known by now, so a label may point forward or backward in the definition.
    for (const Link& link : b.links) {
        auto it = b.named.find(link.target);
        if (it == b.named.end())
            throw Fault{link.line, "no control named " + inQuotes(link.target)};
        link.label->SetFocusControl(it->second.first);
    }
    // buildChildren() refuses a control without a field; this refuses a field without a control.
    // What is missing has no line of its own, so the fault points at the end of the form.
    for (const TPublishedField& f : published.Fields)
        if (!b.named.count(f.Name))
            throw Fault{root.endLine,
                        published.ClassName + " expects a " + f.ClassName + " named " + inQuotes(f.Name)
                            + ", which is missing"};
    for (const TPublishedMethod& m : published.Methods)
        if (!b.boundMethods.count(m.Name))
            throw Fault{root.endLine,
                        "handler " + inQuotes(m.Name) + " of " + published.ClassName + " is bound to no event"};
    // Only a form built whole gets its references.
    for (const TPublishedField& f : published.Fields)
        f.Assign(form, b.named[f.Name].first);
}

// Chooses what a relayout may touch. Captions, text, lines and handlers are left out, so what they
// hold now is not overwritten. All font properties are in, not just the height, because the font
// is rebuilt starting from the parent's.
bool isLayout(const String& name)
{
    static const char* const names[] = {"Left", "Top", "Width", "Height", "ClientWidth", "ClientHeight"};
    return name.rfind("Font.", 0) == 0
        || std::any_of(std::begin(names), std::end(names), [&](const char* n) { return name == n; });
}

// Places, sizes and fonts of one object and what it holds, applied again.
void relayoutObject(TControl& control, TControl* parent, const ClassInfo* cls, const FormObject& object, Build& b)
{
    // The parent has been laid out before its children, so its font already has the new size when
    // a child starts from it.
    b.font.reset();
    if (parent && std::any_of(object.properties.begin(), object.properties.end(), [](const FormProperty& p) {
            return p.name.rfind("Font.", 0) == 0;
        }))
        b.font = parent->Font();
    for (bool fonts : {true, false}) {
        // Values come from the definition and not from the control, so rounding does not add up
        // over repeated relayouts. Other properties are passed over without a fault.
        for (const FormProperty& p : object.properties)
            if (isLayout(p.name) && (p.name.rfind("Font.", 0) == 0) == fonts)
                if (const Setter set = findProperty(cls, p.name))
                    set(control, p, b);
        if (fonts && b.font) {
            control.SetFont(*b.font);
            b.font.reset();
        }
    }
    for (const FormObject& child : object.children) {
        // Null both when no component has the name and when the one found is not a control.
        auto* c = dynamic_cast<TControl*>(b.form.FindComponent(child.name));
        const ClassInfo* childClass = findClass(child.className);
        if (!c || !childClass)
            throw Fault{child.line, "no control " + inQuotes(child.name) + " of this definition on the form"};
        // From the first child on, font heights follow the text ratio; only the form's own follows
        // the resolution.
        b.root = false;
        relayoutObject(*c, &control, childClass, child, b);
    }
}

} // namespace

FormReader::FormReader(String fileName, double screenPixelsPerInch, const FormHost& host)
    : m_fileName(std::move(fileName))
    , m_ppi(screenPixelsPerInch)
    , m_host(host)
{
}

// No value means that the definition could not be had, which is kept apart from an empty text:
// that one goes on to the parser.
void FormReader::read(TForm& form, const TPublished& published) const
{
    const std::optional<String> text = m_host.definition(m_fileName);
    if (!text)
        throw EFormError(m_fileName + ": cannot read the form definition");
    read(form, published, *text);
}

void FormReader::read(TForm& form, const TPublished& published, const String& text) const
{
    // Parsed outside the try, with the file name handed along; only faults from building are
    // translated below.
    const FormObject root = parseFormDefinition(text, m_fileName);
    try {
        build(form, published, root, m_ppi, m_host);
    } catch (const Fault& fault) {
        // Gives messages in the form "name:12: text", with the line the fault carried.
        throw EFormError(m_fileName + ":" + std::to_string(fault.line) + ": " + fault.message);
    }
}

// Fetches and parses the definition afresh, so the reader keeps no tree between calls.
void FormReader::relayout(TForm& form) const
{
    const std::optional<String> text = m_host.definition(m_fileName);
    if (!text)
        throw EFormError(m_fileName + ": cannot read the form definition");
    const FormObject root = parseFormDefinition(*text, m_fileName);
    relayout(form, root);
}

void FormReader::relayout(TForm& form, const FormObject& root) const
{
    try {
        // Build needs published members to refer to, but a relayout binds no handlers and assigns
        // no fields, so an empty set will do.
        static const TPublished nothing;
        Build b(form, nothing, m_host);
        // Measured again for this reader's resolution. The ratios relate to the design and not to
        // the form's present size.
        scaling(root, m_ppi, b);
        b.root = true;
        relayoutObject(form, nullptr, classNamed("TForm"), root, b);
    } catch (const Fault& fault) {
        throw EFormError(m_fileName + ":" + std::to_string(fault.line) + ": " + fault.message);
    }
}

} // namespace vcl
