#pragma once
// CScrollingArea: a window-like container that the player drags by its
// background and resizes by its right and bottom edges. Its buttons and text
// boxes may reach beyond the view: two scroll bars move them, and each child
// is clipped to the view. It answers the window interface with its buttons
// and text boxes; the other kinds of child it does not have.

#include "gui/observers.h"
#include "gui/window.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class C2dObject;
class CAreaButton;
class CGraphics;
class CLabelledButton;

class CScrollingArea : public CWindow
{
public:
    static constexpr float DEFAULT_DEPTH = 94.0f;
    static constexpr int MINIMUM_SIZE = 140;
    // How close to the screen's right and bottom ends the area may come.
    static constexpr int SCREEN_MARGIN = 5;

    // Builds every child from the window type (its own children, then its
    // parent's) into the manager's live list.
    CScrollingArea(CGraphics* graphics, CGui* gui, const CWindowType& type);
    ~CScrollingArea() override;

    // Children placed at their type position plus the area's, less the
    // scroll offsets; the bars and edges along the view.
    void SetPosition(SGuiPoint position) override;
    void SetPositionByOrientation(SGuiPoint position) override { SetPosition(position); }
    void ShowFrame() override { Show(); }
    void HideFrame() override { Hide(); }
    void SetMoveable(bool) override {}
    void BringToFront() override {}
    CGuiObject* FindElement(const std::string& name) const override;
    CGuiObject* FindButton(const std::string& name) const override;
    CGuiTextBox* FindTextBox(const std::string& name) const override;
    CInstantTextBox* FindInstantTextBox(const std::string&) const override { return nullptr; }
    CEditBox* FindEditBox(const std::string&) const override { return nullptr; }
    CIcon* FindIcon(const std::string&) const override { return nullptr; }
    CCheckBox* FindCheckBox(const std::string&) const override { return nullptr; }
    CScrollbar* FindScrollbar(const std::string&) const override { return nullptr; }
    void Destroy() override;
    C2dObject* GetDrawObject() const override { return m_DrawObject.get(); }
    void AddElement(const std::string&, CGuiObject*) override {}
    void RemoveElement(CGuiObject*) override {}
    // The view's size.
    SGuiPoint GetSize() const override { return m_Size; }
    void SetSize(SGuiPoint) override {}
    SGuiPoint GetScreenPosition() const override { return {}; }
    CWindow* FindWindow(const std::string&) const override { return nullptr; }
    void HideSubWindows() override {}
    void HideSubWindowFrames() override {}
    CListBox* FindListBox(const std::string&) const override { return nullptr; }
    void SetUpSound(int) override {}
    void SetDownSound(int) override {}
    void KillAddedElements() override {}
    void ForgetAddedElements() override {}
    void ForgetSubWindows() override {}
    void DestroySubWindows() override {}
    void SetDrawPosition(SGuiPoint) override {}
    COverlappingElementsBox* FindOverlappingElementsBox(const std::string&) const override { return nullptr; }
    void BeginDrag(CMouse* mouse) override;
    void SetInstanceName(const std::string&) override {}
    void AttachElement(CGuiObject*) override {}
    void MoveToTopOfGroup() override {}
    void RaiseChild(const std::string&) override {}
    CGuiObject* FindThreeDGui(const std::string&) const override { return nullptr; }
    void AddWindow(const std::string&, CWindow*) override {}
    CWindow* AddGraphEntry(int, const std::string&) override { return nullptr; }
    const CWindowType* GetWindowType() const override { return m_WindowType; }
    void CheckBounds(const CGuiObject*) const override {}

    void HandleInput(SInputEvent&, CMouse*) override {}
    // As BeginDrag: the once-per-update mark of the move and the resize clears.
    void Update(CMouse* mouse) override;
    // The depth: the background takes it, the edges 0.01 more, the children
    // 0.1 more and the scroll bars 0.2 more.
    void SetValue(float depth) override;
    void Show() override;
    // Window observers hear OnWindowHidden first.
    void Hide() override;
    SGuiPoint GetLayoutPosition() const override { return m_Position; }
    // The parts stop being heard, since the manager may delete them first.
    void Kill() override;

    // The move and the resize, as the held background and edges call them.
    void OnMove();
    void OnResize();
    void OnResizeEnd() { m_Resizing = false; }
    void OnHorizontalScroll();
    void OnVerticalScroll();

    SGuiPoint GetOffset() const { return {m_OffsetX, m_OffsetY}; }
    int GetMoveable() const { return m_Moveable; }
    bool IsResizing() const { return m_Resizing; }
    CAreaButton* GetBackground() const { return m_Background; }
    // Right, left, top and bottom.
    CAreaButton* GetEdge(int index) const { return m_Edges[static_cast<std::size_t>(index)]; }
    CScrollbar* GetHorizontalScrollbar() const { return m_HorizontalBar; }
    CScrollbar* GetVerticalScrollbar() const { return m_VerticalBar; }
    const std::vector<std::string>& GetButtonNames() const { return m_ButtonNames; }

private:
    struct SChild
    {
        std::string m_Name;
        CGuiObject* m_Object;
        SGuiPoint m_TypePosition;
    };
    struct SExtent
    {
        int m_Left;
        int m_Top;
        int m_Right;
        int m_Bottom;
    };

    CAreaButton* BuildEdge(const std::string& name);
    void Unhook();
    void BuildChildren();
    void BuildScrollbars();
    void StartDrag(CMouse* mouse);
    // The mouse's movement since the last call; none without a mouse.
    SGuiPoint TakeMouseMovement();
    void SetBarRange(CScrollbar* bar, int contentSize, int viewSize);
    SExtent ContentExtent() const;
    bool NeedsHorizontalBar() const;
    bool NeedsVerticalBar() const;
    void ShowBarsByNeed();
    void Clip();
    SExtent ChildExtent(const SChild& child) const;
    C2dObject* ChildDrawObject(const SChild& child) const;
    template <class F>
    void ForEachChild(F visit) const;
    template <class F>
    void ForEachPart(F visit) const;

    CGraphics* m_Graphics;
    const CWindowType* m_WindowType;
    CButtonObserverGlue<CScrollingArea> m_MoveGlue;
    CScrollbarObserverGlue<CScrollingArea> m_HorizontalGlue;
    CScrollbarObserverGlue<CScrollingArea> m_VerticalGlue;
    CButtonObserverGlue<CScrollingArea> m_ResizeGlue;
    std::string m_HorizontalBorder;
    std::string m_VerticalBorder;
    CAreaButton* m_Background = nullptr;
    SGuiPoint m_Position;
    SGuiPoint m_Size;
    SGuiPoint m_MousePosition;
    CMouse* m_Mouse = nullptr;
    float m_Depth = DEFAULT_DEPTH;
    int m_Moveable = 1;
    std::vector<SChild> m_Buttons;
    std::vector<SChild> m_TextBoxes;
    std::vector<std::string> m_ButtonNames;
    std::vector<std::string> m_TextBoxNames;
    std::vector<std::string> m_ScrollbarNames;
    std::int16_t m_OffsetX = 0;
    std::int16_t m_OffsetY = 0;
    CScrollbar* m_VerticalBar = nullptr;
    CScrollbar* m_HorizontalBar = nullptr;
    bool m_Resizing = false;
    bool m_NotResizingAtDrag = true;
    bool m_MovedThisUpdate = false;
    bool m_Unhooked = false;
    // Right, left, top, bottom.
    std::array<CAreaButton*, 4> m_Edges{};
    std::unique_ptr<C2dObject> m_DrawObject;
};
