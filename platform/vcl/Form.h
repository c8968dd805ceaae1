#pragma once

#include "Controls.h"

enum class TFormBorderStyle { bsSizeable, bsSingle };
enum class TPosition { poDesigned, poScreenCenter };
enum class TShowState { Normal, Maximized, Minimized };

class TBitBtn;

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
    TFormBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TFormBorderStyle Value) { FBorderStyle = Value; }
    TPosition Position() const { return FPosition; }
    void SetPosition(TPosition Value) { FPosition = Value; }

    // The controls that take the focus, in the order Tab visits them.
    std::vector<TControl*> TabCycle() const;
    TBitBtn* CancelButton() const;

    void Show(TShowState State = TShowState::Normal);
    void Close();
    bool Visible() const;

protected:
    // Builds this form's controls from the named definition; the class
    // publishes what the definition may fill in and bind.
    void ReadDefinition(const char* FileName, const TPublished& Published);

private:
    friend class FormWindow;
    void Loaded();
    void Closed();

    TFormBorderStyle FBorderStyle = TFormBorderStyle::bsSizeable;
    TPosition FPosition = TPosition::poDesigned;
    bool FClosed = false;
};
