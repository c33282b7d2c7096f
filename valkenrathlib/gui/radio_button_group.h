#pragma once
// CRadioButtonGroup: a one-of-many choice over check boxes. At most one member
// is checked; a checked member cannot be unchecked by a click (members are
// locked), and checking another member unchecks the rest. The group draws
// nothing: its members are widgets of their own, owned by the GUI manager.

#include "core/ternary.h"
#include "gui/gui_object.h"
#include "gui/observers.h"

#include <memory>
#include <string>
#include <vector>

class CCheckBox;
class CClock;
class CGraphics;
class CRadioButtonGroupType;

class CRadioButtonGroup : public CGuiObject, public CRadioButtonGroupObservable
{
public:
    // One member per button name of the type, made from the type's child of
    // that name (a name without a child type is logged and skipped).
    CRadioButtonGroup(CGui* gui, const CRadioButtonGroupType* type, CGraphics* graphics);
    // An empty group.
    CRadioButtonGroup(CGui* gui, CGraphics* graphics);
    ~CRadioButtonGroup() override;

    void HandleInput(SInputEvent&, CMouse*) override {}
    void Update(CMouse*) override {}
    void Show() override { m_Visible = true; }
    void Hide() override { m_Visible = false; }

    // Unchecks the box, locks it and files it under the name; null is ignored.
    virtual void AddMember(CCheckBox* box, const std::string& name);
    // Forgets every member; the boxes stay.
    virtual void Clear();
    CCheckBox* FindMember(const std::string& name) const;
    // Silently: every member reset, the named one checked and selected.
    void Select(const std::string& name);
    CCheckBox* GetSelected() const { return m_Selected; }
    int GetMemberCount() const;

private:
    class CMemberObserver;

    void OnMemberChecked(CCheckBox* box);
    void ClearUnlockedChecks();
    template <class F>
    void ForEachMember(F visit) const;

    CTernary<CCheckBox*> m_Members;
    std::unique_ptr<CMemberObserver> m_Observer;
    CGraphics* m_Graphics;
    CCheckBox* m_Selected = nullptr;
    std::unique_ptr<CClock> m_Timer;
};
