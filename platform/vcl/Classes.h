// SPDX-License-Identifier: MIT
#pragma once

#include "vcl/SysUtils.h"

#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

class TComponent;

class TObject
{
public:
    virtual ~TObject() = default;
};

using TNotifyEvent = std::function<void(TObject* Sender)>;

// A component lives as long as its owner: the owner deletes what it owns,
// newest first, when it goes.
class TComponent : public TObject
{
public:
    explicit TComponent(TComponent* AOwner);
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    TComponent* Owner() const { return m_owner; }
    const String& Name() const { return m_name; }
    void SetName(const String& Value) { m_name = Value; }
    const std::vector<TComponent*>& Components() const { return m_components; }
    TComponent* FindComponent(const String& AName) const;
    // Deletes what this component owns, newest first.
    void DestroyComponents();

private:
    TComponent* m_owner;
    String m_name;
    std::vector<TComponent*> m_components;
};

// What the application does with an exception that escapes an event
// handler, and with a request for help. TApplication sets both, so that a
// control runs its handlers without knowing the application.
extern void (*ApplicationShowException)(const std::exception& E);
extern void (*ApplicationHelpContext)(int Context);

// Runs an event handler; an exception that escapes it is shown to the user
// (ApplicationShowException) and the program goes on.
void DispatchEvent(const std::function<void()>& Handler);

// Raised by the form reader; the message already names file and line.
class EFormError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// What a form class lets its definition fill in: its control references and
// its event handlers, each under the name the definition uses.
struct TPublishedField
{
    String Name;
    String ClassName;
    // Stores the component into the field; false if it is of another class.
    std::function<bool(TObject& Form, TComponent* Component)> Assign;
};

struct TPublishedMethod
{
    String Name;
    std::function<TNotifyEvent(TObject& Form)> Bind;
};

struct TPublished
{
    String ClassName;
    std::vector<TPublishedField> Fields;
    std::vector<TPublishedMethod> Methods;
};

template <class Form, class Control>
TPublishedField Field(const char* Name, Control* Form::*Member)
{
    return {Name, Control::ClassName, [Member](TObject& F, TComponent* C) {
                auto* typed = dynamic_cast<Control*>(C);
                if (typed)
                    static_cast<Form&>(F).*Member = typed;
                return typed != nullptr;
            }};
}

template <class Form>
TPublishedMethod Method(const char* Name, void (Form::*Handler)(TObject*))
{
    return {Name, [Handler](TObject& F) -> TNotifyEvent {
                auto* form = &static_cast<Form&>(F);
                return [form, Handler](TObject* Sender) { (form->*Handler)(Sender); };
            }};
}
