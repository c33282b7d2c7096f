#pragma once
// The army, navy and air side bars: the player's land units as a tree
// (divisions under corps under armies, each level indented), and the air
// and naval bases each followed by the units stationed there. A row's
// click selects its unit; its expand button opens or closes the unit's
// children. The bars post no commands: the expanded mark is interface state
// on the unit that no save or hash holds.

#include "gui/listbox_item.h"
#include "gui/observers.h"
#include "persistence/ref.h"
#include "screens/unitpanel/window_side_menu.h"

#include <cstdint>
#include <string>
#include <vector>

class CListBox;
class CProvince;
class CUnit;

class CUnitBrowserEntry final : public CStandardlistboxItem
{
public:
    static constexpr const char* WINDOW_TYPE = "unitbrowse_entry";
    static constexpr const char* OFFSET_TYPE = "browser_offset";

    // Army rows move right by the depth; air and naval rows never do.
    CUnitBrowserEntry(CInGameIdler& shell, CUnit& unit, int depth, bool indented);
    ~CUnitBrowserEntry() override;

    // The expand button follows whether the unit has children; the row
    // stands at its indent right of where the list lays it.
    void Refresh() override;
    // The unit alone selected on the map.
    void Select() override;
    void ToggleExpanded();

    CUnit* GetUnit() const;
    int GetDepth() const { return m_Depth; }

private:
    void Bind(const char* name, CButtonObserverGlue<CUnitBrowserEntry>& glue, bool attach);

    CInGameIdler& m_Shell;
    mutable CRef<CUnit> m_Unit;
    int m_Depth;
    bool m_Indented;
    // The x the row was last moved to; any other x is the list's own.
    std::int16_t m_IndentedX = INT16_MIN;
    CButtonObserverGlue<CUnitBrowserEntry> m_ExpandGlue;
    CButtonObserverGlue<CUnitBrowserEntry> m_SelectGlue;
};

// An air or naval base: the province's name and the base's level.
class CBaseBrowserEntry final : public CStandardlistboxItem
{
public:
    static constexpr const char* WINDOW_TYPE = "basebrowse_entry";

    CBaseBrowserEntry(CInGameIdler& shell, const CProvince& province, bool naval);

    int GetProvinceId() const { return m_ProvinceId; }

    // "3.50/4": the current level with two decimals, truncated, and the
    // whole maximum.
    static std::string GetSizeText(std::int32_t currentRaw, std::int32_t maximumRaw);

private:
    int m_ProvinceId;
};

// The bars whose one list "unit_queue" is rebuilt whenever its row count
// differs from the count the game gives, and refreshed in place otherwise.
class CSideMenuUnitList : public CWindowSideMenu
{
public:
    static constexpr const char* LIST_NAME = "unit_queue";

    ~CSideMenuUnitList() override;

    void Show() override;
    void Refresh() override { RebuildList(); }
    void Update() override;
    bool Reload() override;

    void RebuildList();
    CListBox* GetList() const;
    virtual int CountRows() const = 0;

protected:
    CSideMenuUnitList(CInGameIdler& shell, const char* windowType);
    virtual void AddRows(CListBox& list) = 0;
    // The rows of the units and, below each expanded unit, of its children.
    void AddUnitRows(CListBox& list, const std::vector<CUnit*>& units, int depth, bool topLevel, bool indented);
    static int CountUnitRows(const std::vector<CUnit*>& units, bool topLevel);
};

class CSideMenuArmy final : public CSideMenuUnitList
{
public:
    explicit CSideMenuArmy(CInGameIdler& shell);
    int CountRows() const override;

protected:
    void AddRows(CListBox& list) override;

private:
    std::vector<CUnit*> GetPlayerUnits() const;
};

// The air bar, or with naval set the naval bar.
class CSideMenuBases : public CSideMenuUnitList
{
public:
    int CountRows() const override;

protected:
    CSideMenuBases(CInGameIdler& shell, const char* windowType, bool naval);
    void AddRows(CListBox& list) override;

private:
    const std::vector<CProvince*>* GetBaseProvinces() const;
    std::vector<CUnit*> GetBasedUnits(const CProvince& province) const;

    bool m_Naval;
};

class CSideMenuAir final : public CSideMenuBases
{
public:
    explicit CSideMenuAir(CInGameIdler& shell) : CSideMenuBases(shell, "sidebar_air", false) {}
};

class CSideMenuNaval final : public CSideMenuBases
{
public:
    explicit CSideMenuNaval(CInGameIdler& shell) : CSideMenuBases(shell, "sidebar_naval", true) {}
};
