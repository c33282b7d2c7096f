#pragma once
// CWindow: what controllers ask of a window the GUI manager built from a
// window type: its children by name and kind, placement, showing and hiding
// it with its children, moving it, sub-windows and elements added at run
// time. CFixedWindow (gui/fixed_window.h) is the engine's window.

#include "gui/gui_object.h"
#include "gui/observers.h"

#include <string>

class C2dObject;
class C3dButton;
class CCheckBox;
class CEditBox;
class CGuiTextBox;
class CIcon;
class CInstantTextBox;
class CListBox;
class COverlappingElementsBox;
class CScrollbar;
class CWindowType;

class CWindow : public CGuiObject, public CWindowObservable
{
public:
    using CGuiObject::CGuiObject;

    // (screen width / 2 + x, screen height / 2 + y) for the drawing object.
    virtual void SetPosition(SGuiPoint position) = 0;
    // The orientation's offset against the area first.
    virtual void SetPositionByOrientation(SGuiPoint position) = 0;
    virtual void ShowFrame() = 0;
    virtual void HideFrame() = 0;
    virtual void SetMoveable(bool moveable) = 0;
    virtual void BringToFront() = 0;
    // Buttons, 3-D buttons, text boxes, edit boxes, sub-windows and the
    // elements added at run time, in this order.
    virtual CGuiObject* FindElement(const std::string& name) const = 0;
    // Labelled buttons, multi-sprite buttons, then 3-D buttons.
    virtual CGuiObject* FindButton(const std::string& name) const = 0;
    virtual CGuiTextBox* FindTextBox(const std::string& name) const = 0;
    virtual CInstantTextBox* FindInstantTextBox(const std::string& name) const = 0;
    virtual CEditBox* FindEditBox(const std::string& name) const = 0;
    virtual CIcon* FindIcon(const std::string& name) const = 0;
    virtual CCheckBox* FindCheckBox(const std::string& name) const = 0;
    virtual CScrollbar* FindScrollbar(const std::string& name) const = 0;
    // Kills the window and every child; the manager deletes them at its next dispatch.
    virtual void Destroy() = 0;
    virtual C2dObject* GetDrawObject() const = 0;
    virtual void AddElement(const std::string& name, CGuiObject* element) = 0;
    virtual void RemoveElement(CGuiObject* element) = 0;
    virtual SGuiPoint GetSize() const = 0;
    virtual void SetSize(SGuiPoint size) = 0;
    virtual SGuiPoint GetScreenPosition() const = 0;
    // Logs a warning for a name no sub-window has.
    virtual CWindow* FindWindow(const std::string& name) const = 0;
    virtual void HideSubWindows() = 0;
    virtual void HideSubWindowFrames() = 0;
    virtual CListBox* FindListBox(const std::string& name) const = 0;
    virtual void SetUpSound(int sound) = 0;
    virtual void SetDownSound(int sound) = 0;
    virtual void KillAddedElements() = 0;
    virtual void ForgetAddedElements() = 0;
    virtual void ForgetSubWindows() = 0;
    virtual void DestroySubWindows() = 0;
    virtual void SetDrawPosition(SGuiPoint point) = 0;
    virtual COverlappingElementsBox* FindOverlappingElementsBox(const std::string& name) const = 0;
    virtual void BeginDrag(CMouse* mouse) = 0;
    virtual void SetInstanceName(const std::string& name) = 0;
    virtual void AttachElement(CGuiObject* element) = 0;
    virtual void MoveToTopOfGroup() = 0;
    virtual void RaiseChild(const std::string& name) = 0;
    virtual CGuiObject* FindThreeDGui(const std::string& name) const = 0;
    virtual void AddWindow(const std::string& name, CWindow* window) = 0;
    virtual CWindow* AddGraphEntry(int ignored, const std::string& name) = 0;
    virtual const CWindowType* GetWindowType() const = 0;
    virtual void CheckBounds(const CGuiObject* element) const = 0;
};
