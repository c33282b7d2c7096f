#pragma once
// The outliner's force rows: an army, a fleet or an air unit of the player's
// country with its marks, its strength or size, a mark while it moves and a
// button that lists its children under it. A click selects the unit and
// brings the camera to it; a fleet or air row whose unit is gone stands for
// the home base it left.

#include "gui/observers.h"
#include "persistence/ref.h"
#include "screens/outliner_member.h"

#include <cstdint>
#include <string>

class CProvince;
class CUnit;
class CUnitBase;

// What the three kinds share: the unit reference, the unit entry window
// laid into the row window as "items", its two buttons' glue and the
// selection group last shown.
class COutLinerUnitMember : public COutLinerMember
{
public:
    static constexpr const char* WINDOW_TYPE = "outliner_unit_entry_bg";
    static constexpr const char* ENTRY_WINDOW_TYPE = "outliner_top_unit_entry";
    static constexpr const char* OFFSET_TYPE = "outliner_browser_offset";

    ~COutLinerUnitMember() override;

    // The unit the row shows; null once it is gone.
    CUnit* GetUnit() const;
    const void* GetCurrentObject() const override { return GetUnit(); }
    CWindow* GetUnitEntryWindow() const { return m_EntryWindow; }
    bool OwnsElement(const CGuiObject* element) const override;
    // The row window, then the mark while the unit moves; the list shows
    // its rows through either.
    void Show() override;
    void ShowObject() override;
    int GetSelectionGroup() const { return m_SelectionGroup; }

    void OnClick();
    // Hands the unit (or nothing, which ends a pick-up) to the
    // order-of-battle browser for a drag.
    void OnPress();
    virtual void OnExpand() = 0;

protected:
    COutLinerUnitMember(CInGameIdler& shell, CUnit* unit);
    // Binds the two buttons once the derived row stands.
    void AttachGlues();
    // The expand button enabled exactly while there is something to list.
    void SetExpandEnabled(bool enabled) const;
    void SetExpandFrame(bool expanded) const;
    void ShowMovement() const;
    // The selection group of the player's that holds the unit first; -1 for none.
    static int FindGroup(const CUnit& unit);
    static std::string GroupText(int group);
    // "OL_ARMY", "OL_NAVY" or "OL_AIR" for the unit, with the move line.
    static std::string UnitTooltip(const CUnit& unit, const char* key, const char* moveKey);
    // The click on a row whose unit is not the player's; nothing for armies.
    virtual void OnClickWithoutUnit() {}

    mutable CRef<CUnit> m_Unit;
    CWindow* m_EntryWindow = nullptr;
    std::string m_CachedName;
    int m_SelectionGroup = -1;

private:
    void HandleClick() { OnClick(); }
    void HandlePress() { OnPress(); }
    void HandleExpand() { OnExpand(); }
    CButtonObserverGlue<COutLinerUnitMember> m_RowGlue;
    CButtonObserverGlue<COutLinerUnitMember> m_ExpandGlue;
};

class CArmyMember : public COutLinerUnitMember
{
public:
    explicit CArmyMember(CInGameIdler& shell, CUnit& unit);

    void Update() override;
    int GetSection() const override { return OUTLINER_ARMIES; }
    STooltip GetTooltip(const CGuiObject* element) const override;
    bool IsStillListed(const COutLinerCollection& collection) const override;
    void AddToList(COutLinerCollection& collection) const override;
    void OnExpand() override;

private:
    void WriteEntryText(const CUnit& unit);
    void WriteConstructionStrength(const CUnit& unit);

    float m_LastStrength = 0.0f;
};

// The fleet and air rows, one design: the naval base for fleets, the air
// base for air units.
class CBasedUnitMember : public COutLinerUnitMember
{
public:
    void Update() override;
    STooltip GetTooltip(const CGuiObject* element) const override;
    bool IsStillListed(const COutLinerCollection& collection) const override;
    void AddToList(COutLinerCollection& collection) const override;
    void OnExpand() override;
    CProvince* GetHomeProvince() const { return m_HomeProvince; }

protected:
    CBasedUnitMember(CInGameIdler& shell, CUnit* unit, CProvince* baseProvince, bool naval);
    void OnClickWithoutUnit() override;

private:
    CUnitBase* HomeBase() const;
    int CountHomeBaseUnits() const;
    void WriteEntryText();

    CProvince* m_HomeProvince = nullptr;
    int m_LastSize = 0;
    bool m_Naval;
};

class CNavyMember : public CBasedUnitMember
{
public:
    CNavyMember(CInGameIdler& shell, CUnit* unit, CProvince* baseProvince)
        : CBasedUnitMember(shell, unit, baseProvince, true)
    {
    }
    int GetSection() const override { return OUTLINER_NAVIES; }
};

class CAirMember : public CBasedUnitMember
{
public:
    CAirMember(CInGameIdler& shell, CUnit* unit, CProvince* baseProvince)
        : CBasedUnitMember(shell, unit, baseProvince, false)
    {
    }
    int GetSection() const override { return OUTLINER_AIR_UNITS; }
};
