#include "vcl/Controls.h"

#include "widgets/QtGraphics.h"

#include <QApplication>
#include <QWidget>

#include <algorithm>

TControl::TControl(TComponent* AOwner, QWidget* AWidget, TColor AColor)
    : TComponent(AOwner)
    , FWidget(AWidget)
    , FColor(AColor)
{
    // Qt deletes a widget with its parent; forget it then, so that we never
    // delete it twice.
    QObject::connect(FWidget, &QObject::destroyed, FWidget, [this] { FWidget = nullptr; });
}

TControl::~TControl()
{
    for (TControl* child : FControls)
        child->FParent = nullptr;
    if (FParent) {
        auto& siblings = FParent->FControls;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    delete FWidget;
}

void TControl::SetParent(TControl* AParent)
{
    if (AParent == FParent)
        return;
    if (FParent) {
        auto& siblings = FParent->FControls;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    FParent = AParent;
    if (FParent)
        FParent->FControls.push_back(this);
    if (FWidget) {
        FWidget->setParent(FParent ? FParent->Widget() : nullptr);
        // Under a parent not shown yet it is shown with the parent; shown
        // now, Qt would first size it to its content, only for its bounds
        // to replace that size.
        if (FParent && FParent->Widget()->isVisible())
            FWidget->show();
    }
    if (FParentFont)
        ApplyFont();
}

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    FLeft = ALeft;
    FTop = ATop;
    FStatedWidth = AWidth;
    FStatedHeight = AHeight;
    AutoAdjustSize(AWidth, AHeight);
    FWidth = std::max(0, AWidth);
    FHeight = std::max(0, AHeight);
    if (FWidget) {
        // QRect keeps its right and bottom edges (left + width - 1): held
        // within Qt's widget size limit, they cannot overflow.
        const int x = std::clamp(FLeft, -QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        const int y = std::clamp(FTop, -QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        FWidget->setGeometry(x, y, std::min(FWidth, QWIDGETSIZE_MAX), std::min(FHeight, QWIDGETSIZE_MAX));
    }
}

void TControl::AutoAdjustSize(int&, int&) const {}

void TControl::SetText(const String& Value)
{
    FText = Value;
}

const TFont& TControl::Font() const
{
    return FParentFont && FParent ? FParent->Font() : FFont;
}

void TControl::SetFont(const TFont& Value)
{
    FFont = Value;
    FParentFont = false;
    ApplyFont();
}

void TControl::SetParentFont(bool Value)
{
    if (Value == FParentFont)
        return;
    if (!Value)
        FFont = Font();
    FParentFont = Value;
    ApplyFont();
}

void TControl::ApplyFont()
{
    const TFont& font = Font();
    // Passing the same font down again costs a lookup and a new text layout.
    if (FApplied && *FApplied == font)
        return;
    FApplied = font;
    if (FWidget) {
        FWidget->setFont(vcl::toQFont(font));
        if (font.Color != TColor::clWindowText) {
            // The theme already gives every role its own text colour; only a
            // fixed colour needs setting.
            QPalette pal = FWidget->palette();
            pal.setColor(FWidget->foregroundRole(),
                         vcl::resolveColor(font.Color, QApplication::palette(),
                                           pal.color(FWidget->backgroundRole())));
            FWidget->setPalette(pal);
        }
    }
    FontChanged();
    for (TControl* child : FControls)
        if (child->FParentFont)
            child->ApplyFont();
}

void TControl::SetColor(TColor Value)
{
    FColor = Value;
    ColorChanged();
}

void TControl::FontChanged() {}

void TControl::ColorChanged()
{
    if (!FWidget)
        return;
    QPalette pal = FWidget->palette();
    pal.setColor(FWidget->backgroundRole(), vcl::resolveColor(FColor, QApplication::palette()));
    FWidget->setPalette(pal);
}

bool TControl::Focused() const
{
    return FWidget && FWidget->hasFocus();
}

void TControl::SetFocus()
{
    if (FWidget)
        FWidget->setFocus(Qt::OtherFocusReason);
}
