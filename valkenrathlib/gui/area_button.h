#pragma once
// CAreaButton: a button for surfaces the player drags, such as a scrolling
// area's background and its edges. Held by the left mouse button it tells its
// observers OnRepeat in every frame, wherever the mouse goes meanwhile, and
// OnRelease once the button is let go.

#include "gui/labelled_button.h"

class CAreaButton : public CTooltipButton
{
public:
    using CTooltipButton::CTooltipButton;

    void HandleInput(SInputEvent& event, CMouse* mouse) override;
    void Update(CMouse* mouse) override;
    // The size the button stands for: a cornered tile sprite is drawn at it.
    void SetObjectSize(SGuiPoint size);
    // The size given, else one frame of the sprite.
    SGuiPoint GetObjectExtent() const;
    bool IsHeld() const { return m_Held; }

private:
    void LetGo();

    bool m_Held = false;
    bool m_HasObjectSize = false;
    SGuiPoint m_ObjectSize;
};
