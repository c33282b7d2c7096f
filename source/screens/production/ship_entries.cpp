/*
 * Fills the rows of the ship panel with ship values, costs and model names. Both kinds of ship row
 * take their texts from FormatShipColumns as pairs of element name and text; when it is also given
 * reference values, it marks what differs from them. The values come from
 * CUnitBuildPanel::MakeEffectiveType, with the preview's chosen levels or without them. The two
 * kinds of model row observe their own buttons and pass a click to CShipBuilder with the row and
 * level they were built with, so the panel must outlive them.
 */
#include "screens/production/ship_entries.h"

#include "application/in_game_idler.h"
#include "country/country.h"
#include "country/model_names.h"
#include "gui/button.h"
#include "gui/icon.h"
#include "institutions/faction.h"
#include "institutions/technology.h"
#include "institutions/technology_status.h"
#include "screens/production/ship_builder.h"
#include "screens/production/unit_build_panel.h"
#include "units/subunit.h"
#include "units/subunit_database.h"

namespace
{
constexpr char CHANGE_COLOUR = '\xA7';

const std::vector<CBuildTypeEntry::SColumn>& ShipColumns()
{
    // Built on the first call and kept, so the element names that FormatShipColumns hands out stay
    // valid after it returns.
    static const std::vector<CBuildTypeEntry::SColumn> columns = {
        {"org", STAT_DEFAULT_ORGANISATION, 0, 1, ""},   {"con_a", STAT_CONVOY_ATTACK, 0, 1, ""},
        {"sea_a", STAT_SEA_ATTACK, 0, 1, ""},           {"sub_a", STAT_SUB_ATTACK, 0, 1, ""},
        {"air_a", STAT_AIR_ATTACK, 0, 1, ""},           {"shore", STAT_SHORE_BOMBARDMENT, 0, 1, ""},
        {"sea_d", STAT_SEA_DEFENCE, 0, 1, ""},          {"air_d", STAT_AIR_DEFENCE, 0, 1, ""},
        {"sur_det", STAT_SURFACE_DETECTION, 0, 1, ""},  {"air_det", STAT_AIR_DETECTION, 0, 1, ""},
        {"sub_det", STAT_SUB_DETECTION, 0, 1, ""},      {"visibi", STAT_VISIBILITY, 0, 1, ""},
        {"trans", STAT_TRANSPORT_CAPABILITY, 0, 1, ""}, {"range", STAT_RANGE, 0, 1, ""},
        {"distance", STAT_DISTANCE, 0, 100, ""},        {"hull", STAT_HULL, 2, 1, ""},
        {"sc", STAT_SUPPLY_CONSUMPTION, 2, 1, ""},      {"fc", STAT_FUEL_CONSUMPTION, 2, 1, ""},
        {"pos", STAT_POSITIONING, 1, 100, "%"},         {"off", STAT_OFFICERS, 0, 1, ""},
    };
    return columns;
}

// A changed "12" becomes the colour byte followed by "Y12". No closing code is added, as each
// element shows one value. The byte is made a std::string first, because adding a char to a
// literal would be pointer arithmetic.
std::string Marked(const std::string& text, bool changed)
{
    return changed ? std::string(1, CHANGE_COLOUR) + "Y" + text : text;
}
} // namespace

const CCountry* GetExileLeader(const CCountry& country)
{
    if (!country.IsGovernmentInExile())
        return nullptr;
    // An empty member list falls back to the country of a default tag, so begin() is read only
    // when there is a first member. GetModelNamingCountry takes a null result as having no leader.
    const CList<CCountryTag>& members = country.GetFaction().GetMembers();
    return members.IsEmpty() ? CCountryTag().GetCountry() : members.begin()->GetCountry();
}

const CCountry& GetModelNamingCountry(const CCountry& country, const CTechnology& technology, int level)
{
    const CCountry* leader = GetExileLeader(country);
    // The comparison is strict: with an own level of 2, level 2 keeps the country's own name and
    // level 3 takes the leader's.
    if (leader != nullptr && country.GetTechnologyStatus().GetLevel(technology) < level)
        return *leader;
    return country;
}

std::vector<std::pair<const char*, std::string>>
CPossibleShipEntry::FormatShipColumns(const CCountry& country, const SShipValues& shown, const SShipValues* reference)
{
    std::vector<std::pair<const char*, std::string>> texts;
    const CSubUnitDefinition& type = *shown.m_Type;
    // Compares raw values instead of the printed texts, so a difference too small to show is still
    // marked. Without a reference nothing is marked.
    const auto differs = [reference](EUnitStatistic statistic, const CSubUnitDefinition& value) {
        return reference != nullptr &&
               reference->m_Type->GetStatistic(statistic).GetRaw() != value.GetStatistic(statistic).GetRaw();
    };
    for (const SColumn& column : ShipColumns())
        texts.emplace_back(column.m_Element, Marked(FormatColumn(column, type), differs(column.m_Statistic, type)));
    texts.emplace_back("speed", Marked(type.GetSpeedText(), differs(STAT_MAXIMUM_SPEED, type)));
    // IC and time depend on the level sum as well as the type, so shown and reference must each
    // bring their own sum; manpower is asked for by type alone.
    const CFixedPoint ic = country.GetBuildCostIC(type, shown.m_LevelSum, false);
    const CFixedPoint mp = country.GetBuildCostMP(type, false);
    const int time = country.GetBuildTime(type, shown.m_LevelSum);
    const bool icChanged =
        reference != nullptr && country.GetBuildCostIC(*reference->m_Type, reference->m_LevelSum, false) != ic;
    const bool mpChanged = reference != nullptr && country.GetBuildCostMP(*reference->m_Type, false) != mp;
    const bool timeChanged =
        reference != nullptr && country.GetBuildTime(*reference->m_Type, reference->m_LevelSum) != time;
    texts.emplace_back("ic", Marked(ThousandthsToString(ic.GetRaw(), 2), icChanged));
    texts.emplace_back("mp", Marked(ThousandthsToString(mp.GetRaw(), 2), mpChanged));
    texts.emplace_back("time", Marked(std::to_string(time), timeChanged));
    return texts;
}

CPossibleShipEntry::CPossibleShipEntry(CInGameIdler& shell, const CSubUnitDefinition& type, CShipBuilder* panel)
    : CBuildTypeEntry(shell, WINDOW_TYPE, type, panel)
{
    FillHeading(type);
    const CCountry* country = shell.GetPlayerTag().GetCountry();
    if (country == nullptr)
        return;
    // Owns the type that the SShipValues below only points to, so it must live until the columns
    // are formatted.
    const CUnitBuildPanel::SEffectiveType effective = CUnitBuildPanel::MakeEffectiveType(*country, type);
    for (const auto& [element, text] : FormatShipColumns(*country, {effective.m_Type.get(), effective.m_LevelSum}, nullptr))
        SetElementText(element, text);
}

CSelectedShipEntry::CSelectedShipEntry(CInGameIdler& shell, CShip& preview)
    : CBuildTypeEntry(shell, CPossibleShipEntry::WINDOW_TYPE, preview.GetType(), nullptr)
{
    FillHeading(preview.GetType());
    const CCountry* country = shell.GetPlayerTag().GetCountry();
    const CSubUnitDataBase* database = CSubUnitDataBase::Peek();
    // Both value sets start from the database's definition under the preview's key, so they differ
    // only by the levels applied. Without it or a country the row keeps just its heading.
    const CSubUnitDefinition* own = database != nullptr ? database->FindByName(preview.GetType().GetKey()) : nullptr;
    if (country == nullptr || own == nullptr)
        return;
    // Keeps the order of the preview's upgrades: levels 3, 1 and 2 are passed on as 3, 1, 2.
    std::vector<int> chosen;
    for (const SSubUnitUpgrade& upgrade : preview.GetUpgrades())
        chosen.push_back(upgrade.m_Level);
    const CUnitBuildPanel::SEffectiveType shown = CUnitBuildPanel::MakeEffectiveType(*country, *own, &chosen);
    const CUnitBuildPanel::SEffectiveType reference = CUnitBuildPanel::MakeEffectiveType(*country, *own);
    const CPossibleShipEntry::SShipValues referenceValues{reference.m_Type.get(), reference.m_LevelSum};
    for (const auto& [element, text] :
         CPossibleShipEntry::FormatShipColumns(*country, {shown.m_Type.get(), shown.m_LevelSum}, &referenceValues))
        SetElementText(element, text);
}

// The technology is kept by reference and read again on a click, so it must outlive the row; the
// type serves only to find the name here.
CCurrentModelEntry::CCurrentModelEntry(CShipBuilder& panel, CInGameIdler& shell, const CTechnology& technology,
                                       int level, const CSubUnitDefinition& type, int row)
    : CUnitViewBaseEntry(shell, WINDOW_TYPE), m_Panel(panel), m_Technology(technology), m_Level(level), m_Row(row),
      m_SelectGlue(this)
{
    m_SelectGlue.m_OnClick = &CCurrentModelEntry::OnSelect;
    if (CButton* select = FindButton("select"))
    {
        select->AddObserver(&m_SelectGlue);
        // OnSelect tests the same condition, so a click that still arrives opens nothing.
        if (!technology.IsChange())
            select->Disable();
    }
    SetElementText("title", technology.GetKey());
    if (const CCountry* country = shell.GetPlayerTag().GetCountry())
        SetElementText("name", GetModelName(GetModelNamingCountry(*country, technology, level), type, level));
}

CCurrentModelEntry::~CCurrentModelEntry()
{
    // The glue is a member and dies with the row, so the button must let go of it first.
    if (CButton* select = FindButton("select"))
        select->RemoveObserver(&m_SelectGlue);
}

void CCurrentModelEntry::OnSelect()
{
    if (m_Technology.IsChange())
        m_Panel.OpenModelSelection(m_Technology, m_Level, m_Row);
}

CPossibleModelEntry::CPossibleModelEntry(CShipBuilder& panel, CInGameIdler& shell, const CTechnology& technology,
                                         int row, int level, const CSubUnitDefinition& type, bool current)
    : CUnitViewBaseEntry(shell, WINDOW_TYPE), m_Panel(panel), m_Row(row), m_Level(level), m_Current(current),
      m_ChangeGlue(this)
{
    m_ChangeGlue.m_OnClick = &CPossibleModelEntry::OnChange;
    if (CButton* change = FindButton("change"))
        change->AddObserver(&m_ChangeGlue);
    if (const CCountry* country = shell.GetPlayerTag().GetCountry())
    {
        SetElementText("name", GetModelName(GetModelNamingCountry(*country, technology, level), type, level));
        std::string effect;
        SetElementText("effect", technology.GetTooltip(effect, level, &type, country->GetTag()));
    }
    // Hides the mark from the start on a row that is not current. m_Current is not changed after
    // construction, so moving the mark to another level takes new rows.
    Refresh();
}

void CPossibleModelEntry::Refresh()
{
    if (!m_Current)
        HideKept("current_model");
}

CPossibleModelEntry::~CPossibleModelEntry()
{
    if (CButton* change = FindButton("change"))
        change->RemoveObserver(&m_ChangeGlue);
}

void CPossibleModelEntry::OnChange()
{
    // The call comes last, so no member of this row is read after the panel has reacted.
    m_Panel.ChangeModel(m_Row, m_Level);
}
