#pragma once
// The ship panel's rows: CPossibleShipEntry, a buildable ship type of the
// list; CSelectedShipEntry, the preview ship with every value its chosen
// models change marked yellow; CCurrentModelEntry, one technology of the
// preview with its chosen model; CPossibleModelEntry, one level of that
// technology to choose from. Model names follow the exile rule: a country
// in exile names the levels above its own by its faction's first member.

#include "gui/observers.h"
#include "screens/production/build_type_entry.h"

class CCountry;
class CShip;
class CShipBuilder;
class CTechnology;

// The country whose names a level of the technology carries.
const CCountry& GetModelNamingCountry(const CCountry& country, const CTechnology& technology, int level);
// The faction's first member of a country in exile; null otherwise.
const CCountry* GetExileLeader(const CCountry& country);

class CPossibleShipEntry final : public CBuildTypeEntry
{
public:
    static constexpr const char* WINDOW_TYPE = "build_ship_entry";
    CPossibleShipEntry(CInGameIdler& shell, const CSubUnitDefinition& type, CShipBuilder* panel);

    // The 24 columns of a ship type; reference: the values at the country's
    // own levels, whose differing columns get the yellow mark.
    struct SShipValues
    {
        const CSubUnitDefinition* m_Type = nullptr;
        int m_LevelSum = 0;
    };
    static std::vector<std::pair<const char*, std::string>> FormatShipColumns(const CCountry& country,
                                                                              const SShipValues& shown,
                                                                              const SShipValues* reference);
};

class CSelectedShipEntry final : public CBuildTypeEntry
{
public:
    CSelectedShipEntry(CInGameIdler& shell, CShip& preview);
};

class CCurrentModelEntry final : public CUnitViewBaseEntry
{
public:
    static constexpr const char* WINDOW_TYPE = "shipbuild_model_entry";
    CCurrentModelEntry(CShipBuilder& panel, CInGameIdler& shell, const CTechnology& technology, int level,
                       const CSubUnitDefinition& type, int row);
    ~CCurrentModelEntry() override;
    void OnSelect();
    STooltip GetTooltip(const CGuiObject*) const override { return STooltip(); }

private:
    CShipBuilder& m_Panel;
    const CTechnology& m_Technology;
    int m_Level;
    int m_Row;
    CButtonObserverGlue<CCurrentModelEntry> m_SelectGlue;
};

class CPossibleModelEntry final : public CUnitViewBaseEntry
{
public:
    static constexpr const char* WINDOW_TYPE = "shipbuild_possible_model_entry";
    CPossibleModelEntry(CShipBuilder& panel, CInGameIdler& shell, const CTechnology& technology, int row, int level,
                        const CSubUnitDefinition& type, bool current);
    ~CPossibleModelEntry() override;
    void OnChange();
    // The mark of the chosen level stays hidden on the other rows when the list shows them.
    void Refresh() override;
    STooltip GetTooltip(const CGuiObject*) const override { return STooltip(); }
    int GetLevel() const { return m_Level; }
    bool IsCurrent() const { return m_Current; }

private:
    CShipBuilder& m_Panel;
    int m_Row;
    int m_Level;
    bool m_Current;
    CButtonObserverGlue<CPossibleModelEntry> m_ChangeGlue;
};
