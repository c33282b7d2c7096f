#pragma once
// CFixedWindow: the engine's window, built from a window type by the window
// factory: its background (a sprite button that moves the window when
// dragged), its children of every kind in the type's reading order, nested
// sub-windows, all placed by the orientation against the area the window
// stands in. Every child is also in the GUI manager's live list, which owns
// it: the window refers to its children and never deletes them.

#include "gui/window.h"

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class C3dObjectGroup;
class CGraphics;
class CSpriteButton;

// What the window factory hands over besides the type.
struct SWindowPlacement
{
    C3dObjectGroup* m_Parent = nullptr;
    // The drawing object to hang the window's drawing object under; null: none.
    C2dObject* m_HangUnder = nullptr;
    int m_AreaWidth = 0;
    int m_AreaHeight = 0;
};

class CFixedWindow : public CWindow
{
public:
    // The kinds of child the window keeps by name.
    enum EKind
    {
        KIND_BUTTON,
        KIND_MULTI_SPRITE_BUTTON,
        KIND_ICON,
        KIND_INSTANT_TEXT_BOX,
        KIND_OVERLAPPING_BOX,
        KIND_CHECK_BOX,
        KIND_TEXT_BOX,
        KIND_3D_BUTTON,
        KIND_EDIT_BOX,
        KIND_LIST_BOX,
        KIND_SCROLLBAR,
        KIND_3D_GUI_OBJECT,
        KIND_COUNT,
    };

    CFixedWindow(CGraphics* graphics, CGui* gui, const CWindowType& type, const SWindowPlacement& placement);
    ~CFixedWindow() override;

    // CGuiObject.
    void HandleInput(SInputEvent& event, CMouse* mouse) override;
    void Update(CMouse* mouse) override { m_DragMouse = mouse; }
    void Kill() override { Destroy(); }
    bool QueryFlag() const override { return true; }
    void Show() override;
    void Hide() override;
    SGuiPoint GetLayoutPosition() const override { return m_Position; }
    void AttachToDrawList(CGraphicalObject* drawList) override;
    std::string GetTypeName() const override;
    void SetAuxFlag(bool flag) override;
    void SetName(const std::string& name) override;
    bool SetModalChild(const std::string& name) override;
    void ClearModal() override;
    void SetEnabled(bool enabled) override;
    bool IsSame(const CGuiObject* object) const override;

    // CWindow.
    void SetPosition(SGuiPoint position) override;
    void SetPositionByOrientation(SGuiPoint position) override;
    void ShowFrame() override;
    void HideFrame() override;
    void SetMoveable(bool moveable) override { m_Moveable = moveable ? 1 : 0; }
    void BringToFront() override;
    CGuiObject* FindElement(const std::string& name) const override;
    CGuiObject* FindButton(const std::string& name) const override;
    CGuiTextBox* FindTextBox(const std::string& name) const override;
    CInstantTextBox* FindInstantTextBox(const std::string& name) const override;
    CEditBox* FindEditBox(const std::string& name) const override;
    CIcon* FindIcon(const std::string& name) const override;
    CCheckBox* FindCheckBox(const std::string& name) const override;
    CScrollbar* FindScrollbar(const std::string& name) const override;
    void Destroy() override;
    C2dObject* GetDrawObject() const override { return m_DrawObject; }
    void AddElement(const std::string& name, CGuiObject* element) override;
    void RemoveElement(CGuiObject* element) override;
    SGuiPoint GetSize() const override;
    void SetSize(SGuiPoint size) override;
    SGuiPoint GetScreenPosition() const override;
    CWindow* FindWindow(const std::string& name) const override;
    void HideSubWindows() override;
    void HideSubWindowFrames() override;
    CListBox* FindListBox(const std::string& name) const override;
    void SetUpSound(int sound) override { m_UpSound = sound; }
    void SetDownSound(int sound) override { m_DownSound = sound; }
    void KillAddedElements() override;
    void ForgetAddedElements() override;
    void ForgetSubWindows() override { m_SubWindows.clear(); }
    void DestroySubWindows() override;
    void SetDrawPosition(SGuiPoint point) override;
    COverlappingElementsBox* FindOverlappingElementsBox(const std::string& name) const override;
    void BeginDrag(CMouse* mouse) override;
    void SetInstanceName(const std::string& name) override { m_OwnName = name; }
    void AttachElement(CGuiObject* element) override;
    void MoveToTopOfGroup() override;
    void RaiseChild(const std::string& name) override;
    CGuiObject* FindThreeDGui(const std::string& name) const override;
    void AddWindow(const std::string& name, CWindow* window) override;
    CWindow* AddGraphEntry(int ignored, const std::string& name) override;
    const CWindowType* GetWindowType() const override { return m_Type; }
    void CheckBounds(const CGuiObject* element) const override;
    // The window, its elements and its sub-windows take the scope.
    void SetTooltipScope(const std::string& scope) override;
    // A window whose area is the old screen moves by what its orientation
    // gains from the new one; a sub-window keeps its place in its window.
    void FollowScreenSize(int oldWidth, int oldHeight, int width, int height) override;

    CSpriteButton* GetBackground() const { return m_Background; }
    // The children attached to the drawing object, in reading order.
    const std::vector<CGuiObject*>& GetChildList() const { return m_ChildList; }
    int GetUpSound() const { return m_UpSound; }
    int GetDownSound() const { return m_DownSound; }
    bool IsMoveable() const { return m_Moveable != 0; }
    SGuiPoint GetAreaSize() const { return {static_cast<std::int16_t>(m_AreaWidth), static_cast<std::int16_t>(m_AreaHeight)}; }

private:
    struct SChild
    {
        std::string m_Name;  // lower-cased
        CGuiObject* m_Element;
    };
    class CGlue;

    void BuildBackground();
    void BuildChildren();
    CGuiObject* BuildChild(EKind kind, const std::string& name);
    void BuildSubWindows();
    void AttachInReadingOrder();
    void HangTooltipBoxes();
    CGuiObject* FindOfKind(EKind kind, const std::string& name) const;
    CGuiObject* FindInReadingOrder(const std::string& name) const;
    template <class F>
    void ForEachChild(F visit) const;
    void OnBackgroundPress();
    void OnBackgroundClick();
    void MoveByMouse();
    void PlaceDrawObject(int x, int y);

    CGraphics* m_Graphics;
    const CWindowType* m_Type;
    std::string m_BackgroundName;
    std::unique_ptr<CGlue> m_MoveGlue;
    std::unique_ptr<CGlue> m_PressGlue;
    std::unique_ptr<CGlue> m_FrontGlue;
    CSpriteButton* m_Background = nullptr;
    SGuiPoint m_Position;
    CMouse* m_DragMouse = nullptr;
    int m_RecordedX = 0;
    int m_RecordedY = 0;
    std::int16_t m_Moveable;
    std::array<std::vector<SChild>, KIND_COUNT> m_Children;
    std::vector<SChild> m_Added;
    std::vector<std::pair<std::string, CWindow*>> m_SubWindows;
    std::vector<CGuiObject*> m_ChildList;
    C2dObject* m_DrawObject = nullptr;
    int m_Orientation;
    C3dObjectGroup* m_Parent;
    int m_Width;
    int m_Height;
    int m_UpSound = -1;
    int m_DownSound = -1;
    std::string m_OwnName;
    int m_AreaWidth;
    int m_AreaHeight;
    bool m_Enabled = true;
};

// The window factory: builds a window from the type (the caller enters it
// into the GUI manager's live list).
CFixedWindow* CreateFixedWindow(CGraphics* graphics, CGui* gui, const CWindowType& type,
                                const SWindowPlacement& placement);
