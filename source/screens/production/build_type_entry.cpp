/*
 * Fills the rows of the build lists with a unit type's name, counter, statistics and costs as the
 * player's country would build it. A concrete row's constructor passes its column table to
 * FillStandardColumns, which obtains the effective type and its level sum from the build panel and
 * writes the texts. The static Format functions do the number formatting and need no row. The
 * texts are written once, during construction, while clicks on "select" pass through the glue to
 * OnSelect and on to the panel.
 */
#include "screens/production/build_type_entry.h"

#include "application/in_game_idler.h"
#include "country/country.h"
#include "graphics/graphics.h"
#include "graphics/object_type_tables.h"
#include "gui/button.h"
#include "gui/icon.h"
#include "screens/production/build_runs.h"
#include "screens/production/unit_build_panel.h"
#include "units/subunit.h"

namespace
{
// The numbers after the statistic are the decimals and the factor. Softness is a fraction shown as
// a percentage: 0.35 is 350 thousandths, times 100 gives 35000, which reads "35%". Supply and fuel
// keep two decimals because small values would otherwise vanish. Speed and costs are absent, as
// FillStandardColumns formats them separately.
const std::vector<CBuildTypeEntry::SColumn>& BrigadeColumns()
{
    static const std::vector<CBuildTypeEntry::SColumn> columns = {
        {"org", STAT_DEFAULT_ORGANISATION, 0, 1, ""}, {"cw", STAT_COMBAT_WIDTH, 0, 1, ""},
        {"sa", STAT_SOFT_ATTACK, 0, 1, ""},           {"ha", STAT_HARD_ATTACK, 0, 1, ""},
        {"aa", STAT_AIR_ATTACK, 0, 1, ""},            {"piercing", STAT_AP_ATTACK, 0, 1, ""},
        {"armored", STAT_ARMOR_VALUE, 0, 1, ""},      {"def", STAT_DEFENSIVENESS, 0, 1, ""},
        {"ad", STAT_AIR_DEFENCE, 0, 1, ""},           {"tou", STAT_TOUGHNESS, 0, 1, ""},
        {"sof", STAT_SOFTNESS, 0, 100, "%"},          {"sup", STAT_SUPPRESSION, 0, 1, ""},
        {"sc", STAT_SUPPLY_CONSUMPTION, 2, 1, ""},    {"fc", STAT_FUEL_CONSUMPTION, 2, 1, ""},
        {"off", STAT_OFFICERS, 0, 1, ""},
    };
    return columns;
}

// Several statistics sit under other element names than in the brigade rows, such as "hard_a" for
// "ha", so the two tables cannot be swapped.
const std::vector<CBuildTypeEntry::SColumn>& AirColumns()
{
    static const std::vector<CBuildTypeEntry::SColumn> columns = {
        {"org", STAT_DEFAULT_ORGANISATION, 0, 1, ""}, {"hard_a", STAT_HARD_ATTACK, 0, 1, ""},
        {"soft_a", STAT_SOFT_ATTACK, 0, 1, ""},       {"sea_a", STAT_SEA_ATTACK, 0, 1, ""},
        {"air_a", STAT_AIR_ATTACK, 0, 1, ""},         {"strat_a", STAT_STRATEGIC_ATTACK, 0, 1, ""},
        {"surf_d", STAT_SURFACE_DEFENCE, 0, 1, ""},   {"air_d", STAT_AIR_DEFENCE, 0, 1, ""},
        {"sur_det", STAT_SURFACE_DETECTION, 0, 1, ""}, {"air_det", STAT_AIR_DETECTION, 0, 1, ""},
        {"trans", STAT_TRANSPORT_CAPABILITY, 0, 1, ""}, {"range", STAT_RANGE, 0, 1, ""},
        {"sc", STAT_SUPPLY_CONSUMPTION, 2, 1, ""},    {"fc", STAT_FUEL_CONSUMPTION, 2, 1, ""},
        {"off", STAT_OFFICERS, 0, 1, ""},
    };
    return columns;
}
} // namespace

// A row without a panel has nothing to select, so its button gets no observer.
CBuildTypeEntry::CBuildTypeEntry(CInGameIdler& shell, const char* windowType, const CSubUnitDefinition& type,
                                 CUnitBuildPanel* panel)
    : CBuildTypeEntry(shell, windowType, type, panel, panel != nullptr)
{
}

// The type is held by reference and must outlive the row. Passing selectable with a null panel
// suits a derived row that overrides OnSelect: the member pointer set below calls the override,
// since OnSelect is virtual.
CBuildTypeEntry::CBuildTypeEntry(CInGameIdler& shell, const char* windowType, const CSubUnitDefinition& type,
                                 CUnitBuildPanel* panel, bool selectable)
    : CUnitViewBaseEntry(shell, windowType), m_Type(type), m_Panel(panel), m_SelectGlue(this)
{
    m_SelectGlue.m_OnClick = &CBuildTypeEntry::OnSelect;
    if (CButton* select = FindButton("select"); select != nullptr && selectable)
        select->AddObserver(&m_SelectGlue);
}

// The glue is a member and dies with the row, so the button has to let go of it first. The base
// class is still intact here, so FindButton can be used. Removal is also tried for rows that did
// not attach.
CBuildTypeEntry::~CBuildTypeEntry()
{
    if (CButton* select = FindButton("select"))
        select->RemoveObserver(&m_SelectGlue);
}

// The panel receives the plain type, not the effective one whose figures the row shows.
void CBuildTypeEntry::OnSelect()
{
    if (m_Panel != nullptr)
        m_Panel->SelectType(&m_Type);
}

std::string CBuildTypeEntry::FormatColumn(const SColumn& column, const CSubUnitDefinition& type)
{
    const CFixedPoint value = build_figures::Multiply(column.m_Factor, type.GetStatistic(column.m_Statistic));
    return ThousandthsToString(value.GetRaw(), column.m_Decimals) + column.m_Suffix;
}

// The level sum affects the IC cost and the build time; the manpower cost below is asked for
// without it.
std::string CBuildTypeEntry::FormatICCost(const CCountry& country, const CSubUnitDefinition& type, int levelSum)
{
    return ThousandthsToString(country.GetBuildCostIC(type, levelSum, false).GetRaw(), 2);
}

std::string CBuildTypeEntry::FormatManpowerCost(const CCountry& country, const CSubUnitDefinition& type)
{
    return ThousandthsToString(country.GetBuildCostMP(type, false).GetRaw(), 2);
}

std::string CBuildTypeEntry::FormatBuildTime(const CCountry& country, const CSubUnitDefinition& type, int levelSum)
{
    return std::to_string(country.GetBuildTime(type, levelSum));
}

// The counter sprite is named after the type's key. If no such sprite is defined, the icon keeps
// the picture its window came with.
void CBuildTypeEntry::FillHeading(const CSubUnitDefinition& type) const
{
    SetElementText("name", type.GetName());
    const std::string counter = "GFX_counter_" + type.GetKey();
    const CGraphics* graphics = GetShell().GetGraphics();
    if (CIcon* icon = FindIcon("counter_type"); icon != nullptr && graphics != nullptr &&
                                                graphics->GetTypes().FindSpriteType(counter) != nullptr)
        icon->ReplaceSprite(counter);
    SetFrame("counter_size", 1);
}

void CBuildTypeEntry::FillColumns(const std::vector<SColumn>& columns, const CSubUnitDefinition& type) const
{
    for (const SColumn& column : columns)
        SetElementText(column.m_Element, FormatColumn(column, type));
}

// The heading needs no country and is filled first, so a row still has its name when the player
// has none; the figures then stay as the window defines them.
void CBuildTypeEntry::FillStandardColumns(const std::vector<SColumn>& columns)
{
    FillHeading(m_Type);
    const CCountry* country = GetShell().GetPlayerTag().GetCountry();
    if (country == nullptr)
        return;
    // The costs take type and level sum from this one result, so the two belong together.
    const CUnitBuildPanel::SEffectiveType effective = CUnitBuildPanel::MakeEffectiveType(*country, m_Type);
    const CSubUnitDefinition& type = *effective.m_Type;
    FillColumns(columns, type);
    SetElementText("speed", type.GetSpeedText());
    SetElementText("ic", FormatICCost(*country, type, effective.m_LevelSum));
    SetElementText("mp", FormatManpowerCost(*country, type));
    SetElementText("time", FormatBuildTime(*country, type, effective.m_LevelSum));
}

CPossibleSingleBrigadeEntry::CPossibleSingleBrigadeEntry(CInGameIdler& shell, const CSubUnitDefinition& type,
                                                         CUnitBuildPanel* panel)
    : CBuildTypeEntry(shell, WINDOW_TYPE, type, panel)
{
    FillBrigadeRow("GFX_brigade_listbutton");
}

// The group index completes the sprite name: prefix "GFX_brigade_listbutton" and group 2 give
// "GFX_brigade_listbutton2". An undefined sprite leaves the button's own picture.
void CBuildTypeEntry::FillBrigadeRow(const std::string& listButtonPrefix)
{
    FillStandardColumns(BrigadeColumns());
    const std::string sprite = listButtonPrefix + std::to_string(m_Type.GetUnitGroup());
    const CGraphics* graphics = GetShell().GetGraphics();
    // ReplaceSprite is called through CIcon, so a "select" that is not also an icon is passed
    // over.
    if (CButton* select = FindButton("select"); select != nullptr && graphics != nullptr &&
                                                graphics->GetTypes().FindSpriteType(sprite) != nullptr)
        if (auto* icon = dynamic_cast<CIcon*>(select))
            icon->ReplaceSprite(sprite);
    if (const CCountry* country = GetShell().GetPlayerTag().GetCountry())
    {
        const CUnitBuildPanel::SEffectiveType effective = CUnitBuildPanel::MakeEffectiveType(*country, m_Type);
        // A strength of 30 is raw 30000; times 100 and divided by 1000 that is 3000, shown as
        // "3k". The value is widened to 64 bits before multiplying, since a large raw value times
        // 100 would not fit in 32.
        SetElementText("str", build_figures::FormatCompactNumber(
                                  std::int64_t{effective.m_Type->GetStatistic(STAT_MAX_STRENGTH).GetRaw()} * 100 / 1000));
    }
}

// Air rows have neither the group picture nor the "str" figure, so the standard columns are
// enough.
CPossibleAirEntry::CPossibleAirEntry(CInGameIdler& shell, const CSubUnitDefinition& type, CUnitBuildPanel* panel)
    : CBuildTypeEntry(shell, WINDOW_TYPE, type, panel)
{
    FillStandardColumns(AirColumns());
}
