#pragma once
// The list row: TListboxItem is what a list box asks of the rows it holds;
// CStandardlistboxItem is the engine's row, an option that owns one window
// made from a window type. The screens' rows derive from it, fill the
// window's elements in their constructors and override the hooks they need.
// Every operation on the window does nothing when the row has none (its
// window type was unknown).

#include "gui/gui_object.h"
#include "gui/option.h"

#include <string>

class C3dObjectGroup;
class CGraphicalObject;
class CWindow;

class TListboxItem
{
public:
    virtual ~TListboxItem() = default;
    virtual void SetItemParameters(int, int, int) {}
    virtual void SetPosition(SGuiPoint point) = 0;
    virtual void SetDepth(float) {}
    virtual void DestroyWindow() = 0;
    // Zero without a window.
    virtual SGuiPoint GetSize() const = 0;
    virtual void SetItemValue(int) {}
    virtual void SetItemRange(int, int) {}
    virtual void SetItemFlag(int) {}
    // Rebuilds the row's contents; nothing here.
    virtual void Refresh() {}
    virtual void ShowObject() = 0;
    virtual void Show() = 0;
    virtual void HideObject() = 0;
    virtual void Hide() = 0;
    virtual bool IsShown() const = 0;
    virtual SGuiPoint GetPosition() const = 0;
    virtual SGuiPoint GetLayoutPosition() const { return GetPosition(); }
    virtual void AttachToDrawList(CGraphicalObject* list) = 0;
    virtual void DetachFromDrawList() {}
    virtual CGraphicalObject* GetWindowDrawParent() const = 0;
    virtual void Reinsert() = 0;
    virtual void ItemHook() {}
    // Whether the object is one of the row window's descendants.
    virtual bool ContainsObject(const CGuiObject* object) const = 0;
};

class CStandardlistboxItem : public COption, public TListboxItem
{
public:
    // The window comes from the manager's window type of that name, made in
    // the parent group; an unknown name leaves the row without a window.
    CStandardlistboxItem(CGui* gui, C3dObjectGroup* parent, const std::string& windowTypeName);
    // Destroys the window; observers still registered hear nothing.
    ~CStandardlistboxItem() override;

    void SetWindowName(const std::string& name) override;

    void SetPosition(SGuiPoint point) override;
    void DestroyWindow() override;
    SGuiPoint GetSize() const override;
    void ShowObject() override;
    void Show() override;
    void HideObject() override;
    void Hide() override;
    bool IsShown() const override { return m_Shown; }
    SGuiPoint GetPosition() const override;
    void AttachToDrawList(CGraphicalObject* list) override;
    CGraphicalObject* GetWindowDrawParent() const override;
    void Reinsert() override;
    bool ContainsObject(const CGuiObject* object) const override;

    CWindow* GetWindow() const { return m_Window; }

protected:
    CWindow* m_Window = nullptr;

private:
    bool m_Shown = false;
};
