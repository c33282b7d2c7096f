#pragma once
// CCheckBox: the two-state widget a window builds for its check boxes. One
// sprite (or a text sprite with the label) shows the state and the mouse:
// frame 1 unchecked, 2 checked, 3 unchecked under the mouse, 4 inactive. A
// left click or the shortcut key toggles it, a right click is reported, its
// tooltip box shows after the mouse rested half a second and switches to the
// delayed text after two. Radio groups lock their members, so that a click
// cannot uncheck a checked one.

#include "gui/gui_object.h"
#include "gui/labelled_button.h"
#include "gui/observers.h"

#include <string>

class C2dObject;
class CFont;
class CGraphics;

struct SCheckBoxDescription
{
    std::string m_SpriteType;
    SGuiPoint m_Position;
    std::string m_Label;
    std::string m_Font;
    std::string m_TooltipText;
    std::string m_DelayedTooltipText;
    std::string m_TooltipType;
    std::string m_Parent;
    std::string m_Shortcut;
    std::string m_UncheckedSound;
    std::string m_CheckedSound;
    int m_Orientation = 0;
    int m_ParentWidth = 0;
    int m_ParentHeight = 0;
};

class CCheckBox : public CGuiObject, public CCheckBoxObservable
{
public:
    enum ECheckState : int
    {
        UNCHECKED = 0,
        CHECKED = 1,
        UNCHECKED_UNDER_MOUSE = 2,
    };

    CCheckBox(const CGuiType* type, CGraphics* graphics, CGui* gui, const SCheckBoxDescription& description);
    ~CCheckBox() override;

    void HandleInput(SInputEvent& event, CMouse* mouse) override;
    void Update(CMouse* mouse) override;
    void Kill() override;
    void Show() override;
    void Hide() override;
    SGuiPoint GetLayoutPosition() const override { return m_LayoutPosition; }
    void SetObjectParameter(int value) override;
    SGuiPoint GetPosition() const override;
    void AttachToDrawList(CGraphicalObject* drawList) override;
    void SetEnabled(bool enabled) override { m_Enabled = enabled; }
    std::string GetShortcutText() const override { return m_ShortcutText; }

    // For owners: checked (and checked-while-locked on a locked box), with
    // OnCheck and OnChanged and the checked sound.
    void Check();
    void Uncheck();
    void SetCheckedSilently() { m_CheckState = CHECKED; }
    // Unchecked without an event, unless the box is locked and inactive.
    void ResetSilently();
    // One of the two above.
    void SetCheckedSilently(bool checked)
    {
        if (checked)
            SetCheckedSilently();
        else
            ResetSilently();
    }
    bool IsChecked() const { return m_CheckState == CHECKED; }
    int GetCheckState() const { return m_CheckState; }
    void Activate();
    void Deactivate() { m_Active = false; }
    bool IsActive() const { return m_Active; }
    // Places the sprite by the orientation in the parent's area.
    void SetPosition(SGuiPoint position);
    void SetLocked(bool locked) { m_Locked = locked; }
    bool IsLocked() const { return m_Locked; }
    bool WasCheckedWhileLocked() const { return m_CheckedWhileLocked; }
    void ClearCheckedWhileLocked() { m_CheckedWhileLocked = false; }
    void SetShowBlocked(bool blocked) { m_ShowBlocked = blocked; }

    C2dObject* GetSprite() const { return m_Sprite; }
    CGuiTextBox* GetTooltipBox() const { return m_Tooltip.GetBox(); }
    CClock& GetHoverClock() const { return m_Tooltip.GetClock(); }
    int GetCheckedSound() const { return m_CheckedSound; }
    int GetUncheckedSound() const { return m_UncheckedSound; }

private:
    void Toggle(SInputEvent& event);
    void ApplyState();
    int LoadSound(const std::string& name) const;

    int m_CheckState = UNCHECKED;
    C2dObject* m_Sprite = nullptr;
    CGraphics* m_Graphics;
    SGuiPoint m_LayoutPosition;
    CButtonTooltip m_Tooltip;
    int m_ShortcutKey = 0;
    int m_ShortcutMessage = 0;
    std::string m_ShortcutText;
    bool m_Locked = false;
    bool m_CheckedWhileLocked = false;
    std::string m_Parent;
    CFont* m_Font = nullptr;
    int m_Orientation;
    int m_ParentWidth;
    int m_ParentHeight;
    CGraphicalObject* m_DrawList = nullptr;
    bool m_Enabled = true;
    bool m_Active = true;
    bool m_ShowBlocked = false;
    int m_PlacedHeight = 0;
    int m_UncheckedSound = -1;
    int m_CheckedSound = -1;
};
