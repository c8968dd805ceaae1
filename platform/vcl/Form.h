// SPDX-License-Identifier: MIT
#pragma once

#include "vcl/Controls.h"

enum class TFormBorderStyle { bsSizeable, bsSingle };
enum class TPosition { poDesigned, poScreenCenter };
enum class TShowState { Normal, Maximized, Minimized };

class TApplication;

// A top-level window built from a form definition.
class TForm : public TControl
{
public:
    static constexpr const char* ClassName = "TForm";
    explicit TForm(TComponent* AOwner);

    void SetText(const String& Value) override;
    int ClientWidth() const { return Width(); }
    int ClientHeight() const { return Height(); }
    void SetClientWidth(int Value) { SetBounds(Left(), Top(), Value, Height()); }
    void SetClientHeight(int Value) { SetBounds(Left(), Top(), Width(), Value); }
    TFormBorderStyle BorderStyle() const { return m_borderStyle; }
    void SetBorderStyle(TFormBorderStyle Value) { m_borderStyle = Value; }
    TPosition Position() const { return m_position; }
    void SetPosition(TPosition Value) { m_position = Value; }

    // The controls that take the focus, in the order Tab visits them.
    std::vector<TControl*> TabCycle() const;
    // The enabled control that Esc clicks, or nullptr.
    TControl* CancelButton() const;

    void Show(TShowState State = TShowState::Normal);
    void Close();
    bool Visible() const;

protected:
    // Builds this form's controls from the named definition; the class
    // publishes what the definition may fill in and bind.
    void ReadDefinition(const char* FileName, const TPublished& Published);

private:
    friend class FormWindow;
    // The application ends when its main form closes.
    friend class TApplication;
    void Loaded();
    void Closed();
    // What builds the controls from outside: the implementation's form
    // reader, which sits above the form and the controls, so that the form
    // knows no reader.
    static void (*const m_definitionReader)(TForm& Form, const char* FileName, const TPublished& Published);

    std::function<void()> m_onMainFormClosed;

    TFormBorderStyle m_borderStyle = TFormBorderStyle::bsSizeable;
    TPosition m_position = TPosition::poDesigned;
    bool m_closed = false;
};

// The form the control sits on, or nullptr.
TForm* GetParentForm(const TControl* Control);
