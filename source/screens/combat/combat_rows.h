#pragma once
// The rows of the battle window's lists: CUnitOption shows one division of a
// land battle, CShipOption one ship of a naval battle and CWingOption one
// row of a "planes" list: an air wing, or on the bombed side one target of
// the bombing (a building, a goods stock or a goods production of the
// province). Each row keeps its object by identity, refreshes its window
// when the battle window asks and writes the battle figures of its
// tooltips; a row whose object is gone keeps its last look and answers
// empty tooltips. The rows never change the game.

#include "persistence/id.h"
#include "persistence/ref.h"
#include "screens/unitpanel/unit_view_base_entry.h"

#include <cstdint>
#include <string>
#include <vector>

class CCombat;
class CProvince;
class CProvinceBuilding;
class CSubUnit;
class CUnit;
struct SBattleModifier;

namespace combat_figures
{
// The bar frame of a ratio in thousandths: its whole percentage, held
// within 0 to 100 (-1, the ratio of an empty maximum, gives 0).
int GetRatioFrame(std::int64_t ratio);
// current × 1000 / maximum, or -1 for a maximum of 0.
std::int64_t GetRatio(std::int64_t current, std::int64_t maximum);
// A fraction in thousandths as a percentage in thousandths (× 100).
std::int32_t ToPercent(std::int64_t value);
// The integer part of a value in thousandths: a minus sign for a negative
// value, then |value| / 1000.
std::string FormatWholePart(std::int32_t value);
// The attack or defence line of a division: the label, the total (scale ×
// modifier) coloured against the modifier alone, which follows when the two
// differ.
std::string FormatScaledModifierLine(const std::string& label, std::int32_t scale, std::int32_t modifier);
// One battle-modifier entry: its name, then the attack share, and the
// defence share when it differs.
std::string FormatModifierEntry(const SBattleModifier& entry);
// The icon's x on a ship row: the ship's distance to the line (thousandths
// of km, full at 40 km) carries it from the near end of the row to the far.
int GetShipIconX(int rowX, int rowWidth, int iconWidth, std::int32_t distance, bool attacker);
// A ship with a target faces the enemy: frame 2 on the attacker's side,
// frame 1 on the defender's; without one the other way round.
int GetShipFacingFrame(bool hasTarget, bool attacker);
} // namespace combat_figures

class CUnitOption : public CUnitViewBaseEntry
{
public:
    static constexpr const char* WINDOW_TYPE = "division_option";
    static constexpr const char* TOOLTIP_SCOPE = "army_option";

    CUnitOption(CInGameIdler& shell, CUnit& unit, bool attacker, CCombat* battle);

    void Refresh() override;
    STooltip GetTooltip(const CGuiObject* element) const override;
    STooltip GetReserveTooltip() const;
    CUnit* GetUnit() const { return m_Unit.Get(); }

private:
    std::string GetDetailsText(const CUnit& unit) const;
    static std::string GetLandingText(const CUnit& unit);

    mutable CRef<CUnit> m_Unit;
    CCombat* m_Battle;
    bool m_Attacker;
};

class CShipOption : public CUnitViewBaseEntry
{
public:
    static constexpr const char* ATTACKER_WINDOW_TYPE = "ship_l_option";
    static constexpr const char* DEFENDER_WINDOW_TYPE = "ship_r_option";
    static constexpr const char* TOOLTIP_SCOPE = "navy_option";

    CShipOption(CInGameIdler& shell, CSubUnit& ship, bool attacker, CCombat* battle);

    void Refresh() override;
    STooltip GetTooltip(const CGuiObject* element) const override;
    CSubUnit* GetShip() const { return m_Ship.Get(); }

private:
    std::string GetDetailsText(const CSubUnit& ship) const;
    void PlaceIcon(const CSubUnit& ship) const;

    mutable CRef<CSubUnit> m_Ship;
    CCombat* m_Battle;
    bool m_Attacker;
};

class CWingOption : public CUnitViewBaseEntry
{
public:
    static constexpr const char* WINDOW_TYPE = "wing_option";
    static constexpr const char* TOOLTIP_SCOPE = "wing_option";
    static constexpr int NO_GOODS = 7;

    // A wing row.
    CWingOption(CInGameIdler& shell, CSubUnit& wing, CCombat* battle);
    // A target row of the province: a building type (its index, the others
    // NO_GOODS), a stock or a production of goods.
    CWingOption(CInGameIdler& shell, CProvince& province, int buildingType, int productionGoods, int stockGoods,
                CCombat* battle);

    void Refresh() override;
    STooltip GetTooltip(const CGuiObject* element) const override;
    // The wing, resolved by its identity; null for a target row or a wing
    // that is gone.
    CSubUnit* GetWing() const;
    // A wing row while its wing resolves; a target row while its building
    // type is a real one.
    bool IsValid() const;
    bool IsWingRow() const { return !m_Wing.IsNull(); }

private:
    void ShowTarget();
    // The building the row shows, looked up in the province each time.
    const CProvinceBuilding* FindBuilding() const;
    std::string GetWingText(const CSubUnit& wing) const;

    CID m_Wing;
    int m_BuildingType = -1;
    int m_ProductionGoods = NO_GOODS;
    int m_StockGoods = NO_GOODS;
    CProvince* m_Province = nullptr;
    CCombat* m_Battle;
};
