#pragma once
// CScrollbarGroup: scroll bars whose values always add up to one total;
// moving one bar takes the difference from the others or gives it to them,
// step by step within each bar's range (CScrollbarDistributor). The group
// draws nothing; its bars are widgets of the GUI manager.

#include "gui/gui_object.h"
#include "gui/observers.h"
#include "gui/scrollbar_distributor.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class CClock;
class CGraphics;
class CScrollbar;
class CScrollbarGroupType;

class CScrollbarGroup : public CGuiObject
{
public:
    // One bar per member name of the type, made from the type's child of
    // that name; a name without a scroll-bar type is logged and skipped.
    CScrollbarGroup(CGui* gui, const CScrollbarGroupType* type, CGraphics* graphics);
    ~CScrollbarGroup() override;

    void HandleInput(SInputEvent&, CMouse*) override {}
    void Update(CMouse*) override {}
    void Show() override { m_Visible = true; }
    void Hide() override { m_Visible = false; }
    // The bars stop being heard: the manager may delete them before the group.
    void Kill() override;

    // The member bar of that name (without regard to case), or null.
    CScrollbar* FindBar(const std::string& name) const;
    // The bar's value in units; 0 without such a bar.
    float GetBarValue(const std::string& name) const;
    const CScrollbarDistributor& GetDistributor() const { return m_Distributor; }
    // Locks the bar's entry: it never moves.
    void SetLocked(const std::string& name, bool locked);

private:
    class CBarObserver;

    void AddBar(const std::string& name, CScrollbar* bar);
    void OnValueChanged(CScrollbar* bar, int value);
    void OnRaise(CScrollbar* bar, int amount);
    void OnLower(CScrollbar* bar, int amount);
    // Every bar to its entry's value, notifying; the group's own handling
    // is shut meanwhile.
    void UpdateBars();

    std::unique_ptr<CBarObserver> m_Observer;
    std::vector<std::pair<std::string, CScrollbar*>> m_Bars;
    CGraphics* m_Graphics;
    std::unique_ptr<CClock> m_Timer;
    CScrollbarDistributor m_Distributor;
    bool m_Updating = false;
};
