#pragma once
// Buttons that draw themselves with one 2-D drawing object of the graphics
// object. CLabelledButton is the button a window builds for its buttons: a
// sprite, a sprite with a text label or a text alone, placed by orientation,
// with sounds for its looks and clicks, a shortcut key and a tooltip box
// shown once the mouse has rested on it. CTooltipButton is a sprite without
// label or sounds with the same delayed tooltip box. Both show their state
// by the drawing object's frame: 1 idle, 2 pressed, 3 under the mouse,
// 4 disabled.

#include "gui/button.h"

#include <memory>
#include <string>

class C2dObject;
class CButtonType;
class CClock;
class CFont;
class CGraphics;
class CGuiTextBox;
class CWindow;

// The tooltip box of a button: made through the GUI manager from a text box
// type, shown after the mouse rested half a second, switched to the delayed
// text after two seconds.
class CButtonTooltip
{
public:
    static constexpr double SHOW_AFTER = 0.5;
    static constexpr double DELAYED_AFTER = 2.0;
    static constexpr int OFFSET_X = 30;
    static constexpr int OFFSET_Y = 10;

    // What a new box gets besides being withdrawn: the tooltip value and the
    // text, or nothing until the first hover.
    enum class EBoxStart
    {
        VALUE_AND_TEXT,
        WITHDRAWN_ONLY,
    };

    // What a type name that names no text box type gives.
    enum class EMissingType
    {
        // The manager's stand-in box that says so.
        STAND_IN_BOX,
        // No box: the button has no tooltip (the manager logs the name once).
        NO_BOX,
    };

    // No box for an empty type name or "NOTOOLTIP".
    CButtonTooltip(CGui* gui, const std::string& boxType, const std::string& text, const std::string& delayedText,
                   EBoxStart start = EBoxStart::VALUE_AND_TEXT, EMissingType missing = EMissingType::STAND_IN_BOX);
    ~CButtonTooltip();
    CButtonTooltip(const CButtonTooltip&) = delete;
    CButtonTooltip& operator=(const CButtonTooltip&) = delete;

    // The hover clock starts when it reads 0; the box shows the text between
    // 0.5 and 2 seconds and the delayed text after 2 seconds.
    void Hover(SGuiPoint layoutPosition);
    // Hides the box and stops the clock.
    void Leave();
    void Kill();
    void MoveTo(SGuiPoint layoutPosition);
    void ShowDrawingObject();
    // Moves the box to the end of the draw list, over what stands in it.
    void HangIn(CGraphicalObject* drawList);

    CGuiTextBox* GetBox() const { return m_Box; }
    CClock& GetClock() const { return *m_Clock; }
    const std::string& GetText() const { return m_Text; }
    const std::string& GetDelayedText() const { return m_DelayedText; }

private:
    void PrepareBox(EBoxStart start);

    CGuiTextBox* m_Box = nullptr;
    std::unique_ptr<CClock> m_Clock;
    std::string m_Text;
    std::string m_DelayedText;
};

// What a labelled button is built from.
struct SLabelledButtonDescription
{
    std::string m_SpriteType;
    SGuiPoint m_Position;
    std::string m_Parent;
    std::string m_TooltipType;
    std::string m_TooltipText;
    std::string m_DelayedTooltipText;
    std::string m_Label;
    std::string m_Font;
    int m_Orientation = 0;
    float m_Rotation = 0.0f;
    SGuiPoint m_BorderSize;
    float m_Scale = 1.0f;
    int m_ReferenceWidth = 0;
    int m_ReferenceHeight = 0;
    int m_Width = 0;
    int m_Height = 0;
};

class CLabelledButton : public CButton
{
public:
    // The type may be null (no shortcut, no sounds of its own, centred label).
    CLabelledButton(const CButtonType* type, CGraphics* graphics, CGui* gui, const SLabelledButtonDescription& description,
                    CGraphicalObject* drawList);
    ~CLabelledButton() override;

    void HandleInput(SInputEvent& event, CMouse* mouse) override;
    void Kill() override;
    void Show() override;
    void Hide() override;
    SGuiPoint GetLayoutPosition() const override { return m_LayoutPosition; }
    SGuiPoint GetPosition() const override;
    void AttachToDrawList(CGraphicalObject* drawList) override;
    void Reattach() override;
    void Detach() override;
    void SetModal(bool modal) override;
    std::string GetShortcutText() const override;
    int QueryObject() const override;
    void SetObjectParameter(int value) override;
    void OnClickedHook() override;
    void ApplyState(CMouse* mouse) override;

    // Places the drawing object by the orientation in the reference area.
    virtual void SetLayoutPosition(SGuiPoint position);
    // A null font keeps the one the button has.
    virtual void SetLabel(const std::string& label, CFont* font);
    CFont* GetFont() const { return m_Font; }
    // The drawing object's text, empty without one.
    std::string GetLabelText() const;
    // The old drawing object goes; the new one takes its place in the draw list.
    virtual void ReplaceDrawingObject(C2dObject* object);
    // Nothing happens without a sprite type of the name.
    virtual void ChangeSpriteType(const std::string& name);

    virtual void SetUpLook();
    virtual void SetDownLook();
    virtual void SetOverLook();
    virtual void SetDisabledLook();

    C2dObject* GetDrawingObject() const { return m_Object; }
    CGuiTextBox* GetTooltipBox() const { return m_Tooltip.GetBox(); }
    CClock& GetHoverClock() const { return m_Tooltip.GetClock(); }
    int GetLook() const { return m_Look; }
    int GetClickSound() const { return m_ClickSound; }
    int GetOverSound() const { return m_OverSound; }
    int GetUpSound() const { return m_UpSound; }
    int GetDownSound() const { return m_DownSound; }
    const std::string& GetLabel() const { return m_Label; }

private:
    C2dObject* MakeDrawingObject(const std::string& spriteType);
    void LoadSounds();
    void ShowFrame(int look);
    CGraphicalObject* GetList() const;
    void KeepPlaced();

    CGraphics* m_Graphics;
    const CButtonType* m_ButtonType;
    SGuiPoint m_LayoutPosition;
    SGuiPoint m_InitialPosition;
    C2dObject* m_Object = nullptr;
    CButtonTooltip m_Tooltip;
    std::string m_Label;
    std::string m_FontName;
    CFont* m_Font = nullptr;
    CGraphicalObject* m_DrawList;
    int m_Orientation;
    int m_ReferenceWidth;
    int m_ReferenceHeight;
    int m_Format = 2;
    SGuiPoint m_BorderSize;
    int m_OverSound = -1;
    int m_DownSound = -1;
    int m_UpSound = -1;
    int m_ClickSound = -1;
    int m_Look = 1;
    int m_PlacedHeight = 0;
    int m_ObjectValue = 1;
    int m_Width;
    int m_Height;
    int m_Value = -1;
    float m_Rotation;
    float m_Scale;
};

// What a tooltip button is built from.
struct STooltipButtonDescription
{
    std::string m_SpriteType;
    SGuiPoint m_Position;
    std::string m_TooltipType;
    std::string m_TooltipText;
    std::string m_DelayedTooltipText;
};

class CTooltipButton : public CButton
{
public:
    CTooltipButton(const CGuiType* type, CGui* gui, CGraphics* graphics, const std::string& spriteType,
                   SGuiPoint position, const std::string& parent, const std::string& tooltipType,
                   const std::string& tooltipText, const std::string& delayedTooltipText, CGraphicalObject* drawList);
    // A button of the window: its sprite goes into the sprite owner's draw
    // list (null: the graphics object's base list) and its tooltip box is a
    // box of its own hung in the window, placed by the button.
    CTooltipButton(const CGuiType* type, CGui* gui, CGraphics* graphics, CWindow* parentWindow,
                   const STooltipButtonDescription& description, CGraphicalObject* spriteOwner);
    ~CTooltipButton() override;

    void Kill() override;
    void Show() override;
    void Hide() override;
    SGuiPoint GetLayoutPosition() const override { return m_LayoutPosition; }
    SGuiPoint GetPosition() const override;
    void AttachToDrawList(CGraphicalObject* drawList) override;
    void Reattach() override;
    void Detach() override;
    void ApplyState(CMouse* mouse) override;
    // Places the sprite at the position itself and moves the tooltip box along.
    virtual void SetLayoutPosition(SGuiPoint position);

    // Keeps the cell and shows it on the sprite (column and row from 0).
    void SetFrameCell(std::uint16_t column, std::uint16_t row);
    // The cell last set, the column in the low half.
    std::uint32_t GetFrameCell() const { return m_FrameCell; }

    C2dObject* GetDrawingObject() const { return m_Object; }
    CGuiTextBox* GetTooltipBox() const { return m_Tooltip.GetBox(); }
    CClock& GetHoverClock() const { return m_Tooltip.GetClock(); }

private:
    void MakeSprite(const std::string& spriteType);

    CGraphics* m_Graphics;
    SGuiPoint m_LayoutPosition;
    C2dObject* m_Object = nullptr;
    CButtonTooltip m_Tooltip;
    CGraphicalObject* m_DrawList;
    std::uint32_t m_FrameCell = 0;
    // A window's button keeps its tooltip box over itself in its draw list.
    bool m_HangsTooltip = false;
};

// A sound of the sound definitions by name: -1 for an empty name, and for a
// name no definition gave (which the sound table logs).
int FindGuiSound(const std::string& name);
// Plays the sound unless it is -1 or still playing.
void PlayGuiSound(int sound);
