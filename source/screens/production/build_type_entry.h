#pragma once
// The rows of the build panels' lists: one unit type each with its
// statistics at the player's country's levels, fixed when the row is made;
// the row's "select" button makes its type the panel's selection. The
// brigade panel's rows are CPossibleSingleBrigadeEntry, the air panel's
// CPossibleAirEntry; the ship rows follow the same pattern (ship_entries.h).

#include "gui/observers.h"
#include "screens/unitpanel/unit_view_base_entry.h"
#include "units/subunit_definition.h"

#include <string>
#include <vector>

class CCountry;
class CUnitBuildPanel;

class CBuildTypeEntry : public CUnitViewBaseEntry
{
public:
    // A statistic column: the element, the statistic, its decimals and a
    // factor the value is shown at (distance ×100, softness ×100).
    struct SColumn
    {
        const char* m_Element;
        EUnitStatistic m_Statistic;
        int m_Decimals;
        int m_Factor;
        const char* m_Suffix;
    };

    // panel: null for a row that selects nothing.
    CBuildTypeEntry(CInGameIdler& shell, const char* windowType, const CSubUnitDefinition& type,
                    CUnitBuildPanel* panel);
    ~CBuildTypeEntry() override;
    CBuildTypeEntry(const CBuildTypeEntry&) = delete;
    CBuildTypeEntry& operator=(const CBuildTypeEntry&) = delete;

    virtual void OnSelect();
    STooltip GetTooltip(const CGuiObject*) const override { return STooltip(); }
    const CSubUnitDefinition& GetType() const { return m_Type; }

    // The text of a column for a type.
    static std::string FormatColumn(const SColumn& column, const CSubUnitDefinition& type);
    // "ic", "mp" and "time" of an effective type at its level sum, not as reserves.
    static std::string FormatICCost(const CCountry& country, const CSubUnitDefinition& type, int levelSum);
    static std::string FormatManpowerCost(const CCountry& country, const CSubUnitDefinition& type);
    static std::string FormatBuildTime(const CCountry& country, const CSubUnitDefinition& type, int levelSum);

protected:
    // selectable: "select" calls OnSelect though no build panel owns the row.
    CBuildTypeEntry(CInGameIdler& shell, const char* windowType, const CSubUnitDefinition& type,
                    CUnitBuildPanel* panel, bool selectable);
    // The brigade columns, the compact strength and the unit group's
    // picture (the sprite prefix followed by the group's index) on "select".
    void FillBrigadeRow(const std::string& listButtonPrefix);
    // The name and counter of the type.
    void FillHeading(const CSubUnitDefinition& type) const;
    void FillColumns(const std::vector<SColumn>& columns, const CSubUnitDefinition& type) const;
    // The type at the country's levels: columns, speed and the three costs.
    void FillStandardColumns(const std::vector<SColumn>& columns);

private:
    const CSubUnitDefinition& m_Type;
    CUnitBuildPanel* m_Panel;
    CButtonObserverGlue<CBuildTypeEntry> m_SelectGlue;
};

class CPossibleSingleBrigadeEntry final : public CBuildTypeEntry
{
public:
    static constexpr const char* WINDOW_TYPE = "brigade_entry_3";
    CPossibleSingleBrigadeEntry(CInGameIdler& shell, const CSubUnitDefinition& type, CUnitBuildPanel* panel);
};

class CPossibleAirEntry final : public CBuildTypeEntry
{
public:
    static constexpr const char* WINDOW_TYPE = "build_air_entry";
    CPossibleAirEntry(CInGameIdler& shell, const CSubUnitDefinition& type, CUnitBuildPanel* panel);
};
