#pragma once
// The rows of the politics screen's lists: a law group's current law and the
// laws of a group to choose from, an occupied enemy's policy and the policies
// to choose from, and the countries a puppet creation or a liberation may
// bring back. Each row owns its window and one button; it keeps laws and
// policies (definitions, which outlive the game) and country tags, never
// pointers to countries or provinces.

#include "gui/listbox_item.h"
#include "gui/observers.h"
#include "gui/tooltip.h"
#include "persistence/country_tag.h"

#include <string>

class CButton;
class CGuiObject;
class CInGameIdler;
class CLaw;
class COccupationPolicy;
class CPoliticsView;

// A row whose one button answers through Press.
class CPoliticsRow : public CStandardlistboxItem
{
public:
    CPoliticsRow(CInGameIdler& shell, CPoliticsView& view, const char* windowType, const char* buttonName);
    ~CPoliticsRow() override;
    CPoliticsRow(const CPoliticsRow&) = delete;
    CPoliticsRow& operator=(const CPoliticsRow&) = delete;
    void DestroyWindow() override;

    // The press of the row's button.
    virtual void Press() = 0;
    // The tooltip of an element of the row's window; empty by default.
    virtual STooltip GetTooltip(const CGuiObject* element) const;

    CButton* GetButton() const { return m_Button; }

protected:
    CInGameIdler& GetShell() const { return m_Shell; }
    CPoliticsView& GetView() const { return m_View; }
    void SetText(const char* name, const std::string& text) const;
    // The icon of that name hidden for good (its hidden mark set).
    void HideIcon(const char* name) const;
    bool IsElement(const CGuiObject* element, const char* name) const;

private:
    void OnButton() { Press(); }
    void Detach();

    CInGameIdler& m_Shell;
    CPoliticsView& m_View;
    CButton* m_Button = nullptr;
    CButtonObserverGlue<CPoliticsRow> m_Glue;
};

// A law group's current law; its button opens the group's chooser.
class CLawEntry : public CPoliticsRow
{
public:
    static constexpr const char* WINDOW_TYPE = "current_law_entry";
    CLawEntry(CInGameIdler& shell, CPoliticsView& view, const CLaw& law);
    void Press() override;
    STooltip GetTooltip(const CGuiObject* element) const override;
    const CLaw& GetLaw() const { return m_Law; }

private:
    const CLaw& m_Law;
};

// One law of a group with its cost; its button asks to take it.
class CPossibleLawEntry : public CPoliticsRow
{
public:
    static constexpr const char* WINDOW_TYPE = "possible_law_entry";
    CPossibleLawEntry(CInGameIdler& shell, CPoliticsView& view, const CLaw& law);
    void Press() override;
    STooltip GetTooltip(const CGuiObject* element) const override;
    const CLaw& GetLaw() const { return m_Law; }

private:
    bool IsCurrent() const;
    const CLaw& m_Law;
};

// The policy towards one occupied enemy; its button opens the chooser.
class CPolicyEntry : public CPoliticsRow
{
public:
    static constexpr const char* WINDOW_TYPE = "current_policy_entry";
    CPolicyEntry(CInGameIdler& shell, CPoliticsView& view, const CCountryTag& target);
    void Press() override;
    // "which" shows the policy in force anew.
    void Refresh() override;
    STooltip GetTooltip(const CGuiObject* element) const override;
    const CCountryTag& GetTarget() const { return m_Target; }

private:
    CCountryTag m_Target;
};

// One policy offered towards the enemy; its button posts it.
class CPossiblePolicyEntry : public CPoliticsRow
{
public:
    static constexpr const char* WINDOW_TYPE = "possible_Policy_entry";
    CPossiblePolicyEntry(CInGameIdler& shell, CPoliticsView& view, const COccupationPolicy& policy,
                         const CCountryTag& target);
    void Press() override;
    STooltip GetTooltip(const CGuiObject* element) const override;
    const COccupationPolicy& GetPolicy() const { return m_Policy; }

private:
    const COccupationPolicy& m_Policy;
    CCountryTag m_Target;
};

// A country the player may release as a puppet, with the provinces it gets.
class CPuppetEntry : public CPoliticsRow
{
public:
    static constexpr const char* WINDOW_TYPE = "puppet_entry";
    CPuppetEntry(CInGameIdler& shell, CPoliticsView& view, const CCountryTag& target);
    void Press() override;
    const CCountryTag& GetTarget() const { return m_Target; }

private:
    CCountryTag m_Target;
};

// A government in exile the player may restore.
class CLiberateEntry : public CPoliticsRow
{
public:
    static constexpr const char* WINDOW_TYPE = "liberate_entry";
    CLiberateEntry(CInGameIdler& shell, CPoliticsView& view, const CCountryTag& target);
    void Press() override;
    const CCountryTag& GetTarget() const { return m_Target; }

private:
    CCountryTag m_Target;
};
