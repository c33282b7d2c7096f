#pragma once
// CSpriteButton: the plain sprite button the GUI manager's CreateButton makes
// from a button type: a sprite whose frame follows the state (1 idle, 2
// pressed or held, 3 under the mouse, 4 disabled), an optional tooltip box
// that it only ever withdraws, and a hover clock. It is a drag handle: held
// down, it clicks in every frame in which the mouse moves.

#include "gui/button.h"

#include <memory>
#include <string>

class C2dObject;
class CClock;
class CGraphics;
class CGuiTextBox;

class CSpriteButton : public CButton
{
public:
    static constexpr const char* NO_TOOLTIP = "NOTOOLTIP";

    // The sprite of the named type goes into the draw list (null: the
    // graphics object's base list) at the position; a tooltip box type name
    // other than empty or NOTOOLTIP makes a withdrawn tooltip box.
    CSpriteButton(const CGuiType* type, CGraphics* graphics, CGui* gui, const std::string& spriteType,
                  const std::string& tooltipType, SGuiPoint position, CGraphicalObject* drawList);
    ~CSpriteButton() override;

    void HandleInput(SInputEvent& event, CMouse* mouse) override;
    void Update(CMouse* mouse) override;
    void ApplyState(CMouse* mouse) override;
    void Show() override;
    void Hide() override;
    void Kill() override;
    bool QueryFlag() const override { return m_FlagC; }
    SGuiPoint GetLayoutPosition() const override { return m_LayoutPosition; }
    SGuiPoint GetPosition() const override;
    void AttachToDrawList(CGraphicalObject* drawList) override;
    void Reattach() override;
    void Detach() override;
    // One frame's size of the sprite, or the size an owner gave it.
    SGuiPoint GetObjectExtent() const;
    // The size the button stands for (a window's background takes the
    // window's): a resizeable sprite takes it, and GetObjectExtent answers it.
    void SetObjectSize(SGuiPoint size);
    void MoveTo(SGuiPoint position);

    C2dObject* GetSprite() const { return m_Sprite; }
    CGuiTextBox* GetTooltipBox() const { return m_TooltipBox; }
    CClock& GetHoverClock() const { return *m_HoverClock; }
    SGuiPoint GetHoverMousePosition() const { return m_HoverMousePosition; }

private:
    void WithdrawTooltip();
    void SetFrame(std::uint16_t frame);
    void PutBackIntoDrawList();

    C2dObject* m_Sprite = nullptr;
    CGraphics* m_Graphics;
    SGuiPoint m_LayoutPosition;
    SGuiPoint m_HoverMousePosition;
    std::unique_ptr<CClock> m_HoverClock;
    CGuiTextBox* m_TooltipBox = nullptr;
    bool m_FlagC = false;
    CGraphicalObject* m_DrawList = nullptr;
    int m_LastMouseHash = 0;
    bool m_HasObjectSize = false;
    SGuiPoint m_ObjectSize;
};
