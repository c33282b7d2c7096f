#pragma once
// CGuiObject: the base of every widget the GUI manager makes from an element
// type. It keeps what every widget shares (name, type, manager, visibility,
// collision level and mouse-over state, focus requests, the modal flag and
// the kill mark) and declares the operations through which the manager
// updates widgets, hands them input and places them. The graphics object's
// mouse pass reaches it as a mouse listener of its drawing object.

#include "core/color.h"
#include "graphics/mouse_listener.h"

#include <cstdint>
#include <string>

class CGraphicalObject;
class CGui;
class CGuiType;
class CMouse;
struct SInputEvent;

// A point of two signed 16-bit coordinates, kept packed with x in the low half.
struct SGuiPoint
{
    std::int16_t m_X = 0;
    std::int16_t m_Y = 0;

    std::uint32_t Pack() const
    {
        return static_cast<std::uint16_t>(m_X) | static_cast<std::uint32_t>(static_cast<std::uint16_t>(m_Y)) << 16;
    }
    static SGuiPoint Unpack(std::uint32_t packed)
    {
        return {static_cast<std::int16_t>(packed & 0xFFFFu), static_cast<std::int16_t>(packed >> 16)};
    }
    bool operator==(const SGuiPoint&) const = default;
};

class CGuiObject : public CMouseListener
{
public:
    // The name is the type's; the type may be null.
    CGuiObject(const CGuiType* type, CGui* gui);
    CGuiObject(const CGuiObject&) = delete;
    CGuiObject& operator=(const CGuiObject&) = delete;
    // A widget destroyed while it is the manager's object under the mouse or
    // its focus leaves neither behind.
    ~CGuiObject() override;

    // The widgets alive now.
    static int GetLiveCount();

    // The mouse pass: only visible widgets take part; the place counted from
    // the end of the hits is the collision level.
    bool IsEnabled() const override { return m_Visible; }
    void OnMouseHit(int placeFromEnd) override { OnCollision(placeFromEnd); }

    // Mouse-over when the own level is -1 or not below the reported one; the
    // widget is offered as the object under the mouse (the top-most offer of
    // a pass wins), except at a level of -2 or lower.
    virtual void OnCollision(int level);
    virtual void HandleInput(SInputEvent& event, CMouse* mouse) = 0;
    virtual bool IsModal() const { return m_Modal; }
    virtual void SetCollisionLevel(int level) { m_CollisionLevel = level; }
    // Once per frame while visible.
    virtual void Update(CMouse* mouse) = 0;
    virtual std::string GetText() const { return {}; }
    virtual void SetValue(float value) { m_Value = value; }
    virtual float GetValue() const { return m_Value; }
    virtual bool QueryFlag() const { return false; }
    // Marks the widget for deletion at the manager's next dispatch.
    virtual void Kill() { m_Killed = true; }
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual SGuiPoint GetLayoutPosition() const { return {}; }
    // The type's name; empty without a type.
    virtual std::string GetTypeName() const;
    virtual void SetObjectParameter(int) {}
    virtual int GetObjectParameter() const { return 0; }
    virtual void OnFocusGained() {}
    virtual void OnFocusLost() {}
    virtual bool IsTabStop() const { return false; }
    virtual bool AcceptsMouse() const { return true; }
    virtual SGuiPoint GetPosition() const { return {}; }
    virtual void AttachToDrawList(CGraphicalObject*) {}
    virtual void SetColour(const CColor&) {}
    virtual void Reattach() {}
    virtual void Detach() {}
    virtual void SetName(const std::string& name) { m_Name = name; }
    virtual void SetAuxFlag(bool flag) { m_AuxFlag = flag; }
    virtual int QueryObject() const { return -1; }
    virtual void SetModal(bool modal) { m_Modal = modal; }
    // The screen went from the old size to the new one: a widget placed
    // against the screen by its orientation is placed again.
    virtual void FollowScreenSize(int /*oldWidth*/, int /*oldHeight*/, int /*width*/, int /*height*/) {}
    // Windows and list boxes make a child of that type name modal.
    virtual bool SetModalChild(const std::string&) { return false; }
    virtual void ClearModal() { m_Modal = false; }
    virtual bool IsSame(const CGuiObject* object) const { return object == this; }
    virtual void SetEnabled(bool) {}
    virtual std::string GetShortcutText() const { return {}; }
    virtual int GetUserValue() const { return 0; }
    virtual void SetUserValue(int) {}
    // The scope the tooltip dispatch routes by: the type's "scope" until a
    // controller sets one; a window passes it on to everything in it.
    virtual void SetTooltipScope(const std::string& scope) { m_TooltipScope = scope; }

    const std::string& GetName() const { return m_Name; }
    const CGuiType* GetType() const { return m_Type; }
    const std::string& GetTooltipScope() const { return m_TooltipScope; }
    CGui* GetGui() const { return m_Gui; }
    int GetCollisionLevel() const { return m_CollisionLevel; }
    bool IsVisible() const { return m_Visible; }
    bool IsKilled() const { return m_Killed; }
    bool IsMouseOver() const { return m_MouseOver; }
    bool WasMouseOver() const { return m_WasMouseOver; }
    bool WantsFocus() const { return m_WantsFocus; }
    bool KeepsFocus() const { return m_KeepsFocus; }
    bool GetAuxFlag() const { return m_AuxFlag; }
    // Forgets the mouse over the widget, now and in the last frame.
    void ForgetMouse()
    {
        m_MouseOver = false;
        m_WasMouseOver = false;
    }
    // The manager hands the focus over after the frame's updates.
    void RequestFocus() { m_WantsFocus = true; }
    void SetKeepsFocus(bool keeps) { m_KeepsFocus = keeps; }

    // The manager's end of a widget's frame: mouse-over moves into
    // was-mouse-over; answers whether the widget asked for the focus, and
    // clears the request.
    bool EndFrame();

protected:
    std::string m_Name;
    std::string m_TooltipScope;
    const CGuiType* m_Type;
    CGui* m_Gui;
    bool m_MouseOver = false;
    bool m_WasMouseOver = false;
    bool m_Killed = false;
    float m_Value = 0.0f;
    int m_CollisionLevel = -1;
    bool m_WantsFocus = false;
    bool m_KeepsFocus = false;
    bool m_AuxFlag = true;
    bool m_Visible = false;
    bool m_Modal = false;
};
