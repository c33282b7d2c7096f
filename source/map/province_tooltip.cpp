// The tooltip of a province under the pointer: warnings for the selected
// army, the title, the lines of the current map mode, the selected unit's
// range, the allies' objectives and the distance from a selected province.

#include "map/province_tooltip.h"

#include "combat/combat_history.h"
#include "combat/combat_manager.h"
#include "core/string_helpers.h"
#include "country/convoy.h"
#include "country/country.h"
#include "diplomacy/diplomacy_status.h"
#include "gamestate/current_game_state.h"
#include "institutions/faction.h"
#include "map/continent.h"
#include "map/map.h"
#include "map/province.h"
#include "map/province_building.h"
#include "map/province_template.h"
#include "map/region.h"
#include "map/terrain.h"
#include "map/weather_front.h"
#include "persistence/id_registry.h"
#include "rules/goods_keys.h"
#include "rules/modifier_key.h"
#include "rules/strategic_resource.h"
#include "text/localised_text.h"
#include "text/text_format.h"
#include "units/subunit_definition.h"
#include "units/theatre.h"
#include "units/unit.h"
#include "units/unit_base.h"

#include <atomic>
#include <cctype>
#include <cstdint>

namespace
{
// The view in force until a shell installs one, and again after null is set, so readers of the
// view have no null case to handle.
const CProvinceTooltipView DEFAULT_VIEW;
// Never null: SetProvinceTooltipView puts DEFAULT_VIEW here in place of null. The pointer does not
// own its target, so an installed view has to stay alive until another one, or null, replaces it.
const CProvinceTooltipView* g_View = &DEFAULT_VIEW;
std::atomic<bool> g_Debug{false};

// The colour codes are the byte 0xA7 and one more character. The hex escape ends here because Y,
// G, R, W and ! are not hex digits; a code with a letter from A to F would need its literal split
// in two, or the letter would be read as part of the escape.
const char* const YELLOW = "\xA7Y";
const char* const GREEN = "\xA7G";
const char* const RED = "\xA7R";
const char* const WHITE = "\xA7W";
const char* const BACK = "\xA7!";

std::string Text(const char* key)
{
    return GetLocalisedText(key);
}

// Takes the key first and the parameter's name second, the reverse of the library call below. Both
// are plain strings, so the compiler does not notice a swap.
std::string TextWith(const char* key, const char* name, const std::string& value)
{
    return GetLocalisedTextWithParameter(name, key, value);
}

// The argument is in thousandths but 64 bits wide, so callers can scale a raw value by 10 or 100
// first; a result beyond the fixed-point range is saturated here instead of wrapping.
std::string Decimals2(std::int64_t raw)
{
    return ThousandthsToString(SaturatedRaw(raw).GetRaw(), 2);
}

std::string OneDecimal(CFixedPoint value)
{
    return FloatToString(value.Get(), 1);
}

// The local player's country and its tag; the null tag and no country when
// nobody plays here.
struct SLocalPlayer
{
    CCountryTag m_Tag;
    CCountry* m_Country = nullptr;
    int m_Intel = 0;
};

// The tag is filled in only together with the country, so a valid m_Tag implies that m_Country is
// set. The functions below test one or the other for "somebody plays here".
SLocalPlayer FindLocalPlayer(const CProvince& province)
{
    SLocalPlayer local;
    const int index = GetProvinceGameView().GetLocalCountryIndex();
    const CCountryLookup* countries = CCountryTag::GetCountryLookup();
    // Index 0 and negative indices count as no country, even if the lookup exists.
    local.m_Country = countries != nullptr && index > 0 ? countries->GetCountryByIndex(index) : nullptr;
    if (local.m_Country != nullptr)
        local.m_Tag = local.m_Country->GetTag();
    // Read with the raw index, also when no country was found for it, so GetIntelLevel has to cope
    // with that index.
    local.m_Intel = province.GetIntelLevel(index);
    return local;
}

// Looks at the head of the selection only: with several units selected, the first one decides the
// army warning, the range line and the distance line.
const CSelectable* FirstSelected()
{
    const CSelection& selection = GetProvinceTooltipView().GetSelection();
    return selection.IsEmpty() ? nullptr : selection.GetHead()->GetValue();
}

// The controller of the province counts the tag as an enemy.
bool ControllerIsEnemyOf(const CProvince& province, const CCountryTag& tag)
{
    // A province whose controller has no country is nobody's enemy, which also keeps the hostile
    // warnings away from it.
    const CCountry* controller = province.GetController().GetCountry();
    return controller != nullptr && controller->IsEnemy(tag);
}

// The strength against the sub-units' maximum, in thousandths; -1 when the
// maximum is 0.
std::int64_t StrengthRatio(const CUnit& army)
{
    const std::int64_t maximum = army.GetMaxStrength().GetRaw();
    // Widened before the multiplication so that it cannot overflow 32 bits. With strength 2500 and
    // maximum 10000 the result is 250, a quarter. The -1 of an empty army lies below a required
    // ratio of 0 or more, so such an army gets the shatter warning in a hostile province.
    return maximum == 0 ? -1 : std::int64_t{army.GetStrength().GetRaw()} * 1000 / maximum;
}

// The first warning that applies to moving the army into the province; the
// empty key for none.
const char* ArmyWarning(const CUnit& army, const CProvince& province, const CProvince& pointed)
{
    // The tests run in order and the first hit wins, so moving one changes which warning is shown
    // when several apply. Access comes first, then retreat, then the dangers of a hostile
    // province.
    const CCountryTag& owner = army.GetOwner();
    const CCountry* country = owner.GetCountry();
    const CProvinceTemplate* definition = province.GetTemplate();
    // Only land provinces get the access test; a sea province goes straight on to the retreat
    // test. When the army cannot move in, the country's own right of entry tells the two keys
    // apart: with it the obstacle is infrastructure, without it access.
    if (definition != nullptr && definition->IsLand() && !army.CanMoveTo(province))
        return country != nullptr && country->CanEnterProvince(province, false) ? "UTM_NO_INFRA" : "UTM_NO_ACCESS";
    if (army.IsRetreating() && !army.IsLegalRetreatDestination(province))
        return "UTM_NOT_LEGAL_RETREAT";
    // Hostility is judged on the pointed province, which the caller passes separately from the
    // province being described. The fuel test further down asks about the described province
    // instead.
    const bool hostile = ControllerIsEnemyOf(pointed, owner);
    if (hostile && StrengthRatio(army) < army.GetRequiredOrganisationRatio().GetRaw())
        return "UTM_MAY_SHATTER";
    // Needs a supply ratio of exactly 0 and a real consumption, so an army that uses no supplies
    // is not warned. An army with a parent is passed over.
    if (army.GetParent() == nullptr && hostile && army.GetSupplyRatio().GetRaw() == 0 &&
        army.GetSupplyConsumption().GetRaw() > 0)
        return "UTM_LACK_OF_SUPPLIES";
    // Ends the search even when it has no warning to give: an army without a ready sub-unit and
    // with order state 0 gets the empty key, and the fuel test is not reached.
    if (!army.HasReadySubUnit() && hostile)
        return army.GetOrderState() != 0 ? "UTM_TOO_WEAK_TO_FIGHT" : "";
    if (army.GetFuelConsumption().GetRaw() > 0 && ControllerIsEnemyOf(province, owner) && army.GetFuel().GetRaw() == 0)
        return "UTM_LACK_OF_FUEL";
    return "";
}

// Runs before the title, so the warning stands above it, set apart by the line breaks on both
// sides.
void AddArmyWarning(std::string& text, const CProvince& province, const CProvince& pointed)
{
    const CSelectable* first = FirstSelected();
    if (first == nullptr || first->GetSelectableType() != CSelectable::TYPE_ARMY)
        return;
    // The type value selects armies and the cast gives access to the unit; a selectable that
    // claims the type without being a CUnit is ignored.
    const auto* army = dynamic_cast<const CUnit*>(first);
    if (army == nullptr)
        return;
    const char* key = ArmyWarning(*army, province, pointed);
    // The empty key stands for "no warning" and must not reach the text lookup or leave blank
    // lines.
    if (*key != '\0')
        text += "\n" + Text(key) + "\n";
}

// Gives "Name (Owner)", or the bare name for a province without a valid owner. The debug lines
// come on top of that and are built even if the owner is the null tag.
void AddTitle(std::string& text, const CProvince& province)
{
    text += province.GetName();
    if (province.GetOwner().IsValid())
        text += " (" + province.GetOwner().GetName() + ")";
    if (!IsTooltipDebug())
        return;
    text += std::string("\n") + YELLOW + "Country tag:" + BACK + " [" + GREEN + province.GetOwner().ToString() + BACK +
            "] " + YELLOW + "index:" + BACK + " [" + GREEN + std::to_string(province.GetOwner().GetIndex()) + BACK + "]";
    text += std::string("\n") + YELLOW + "Province id:" + BACK + " [" + GREEN +
            std::to_string(province.GetProvinceID()) + BACK + "]";
}

bool IsLand(const CProvince& province)
{
    return province.GetTemplate() != nullptr && province.GetTemplate()->IsLand();
}

void AddOwnerAndTerrain(std::string& text, const CProvince& province)
{
    const CCountryTag& owner = province.GetOwner();
    const CCountryTag& controller = province.GetController();
    if (IsLand(province))
    {
        // An occupied province shows the controller before the owner: controller AAA and owner BBB
        // give " - ( @AAA/@BBB)". When both are the same the tag appears once, and when both are
        // the null tag nothing is added.
        if (controller.GetIndex() != owner.GetIndex())
            text += " - ( @" + controller.ToString() + "/@" + owner.ToString() + ")";
        else if (owner.IsValid())
            text += " - ( @" + owner.ToString() + ")";
    }
    // Outside the land test, so sea provinces name their terrain too.
    if (const CTerrain* terrain = province.GetTemplate() != nullptr ? province.GetTemplate()->GetTerrain() : nullptr)
        text += "\n" + terrain->GetName();
}

// The order is a ranking, since a relation may satisfy several tests at once: a vassal that is
// also an ally reads OURVASSAL, and war outranks everything. The empty key means that none
// applies, which AddDiplomacy turns into its neutral case.
const char* RelationKey(const CDiplomacyStatus& relation)
{
    if (relation.HasWar())
        return "ATWARWITHUS";
    if (relation.IsFightingWarTogether())
        return "OURWARALLY";
    if (relation.IsVassal())
        return "OURVASSAL";
    if (relation.IsOverlord())
        return "DIP_THEY_PUPPET";
    if (relation.HasAlliance())
        return "ALLIEDWITHTHEM";
    if (relation.IsGuaranting())
        return "WEGUARANTEED";
    if (relation.IsGuaranteed())
        return "THEYGUARANTING";
    return "";
}

void AddDiplomacy(std::string& text, const CProvince& province, const SLocalPlayer& local)
{
    const CCountryTag& owner = province.GetOwner();
    if (!IsLand(province) || !owner.IsValid())
        return;
    text += "\n " + owner.GetName() + ": ";
    // Without a local player, or without a relation to the owner, the key stays empty and the line
    // is treated like one for a country with no special relation.
    const CDiplomacyStatus* relation = local.m_Country != nullptr ? local.m_Country->GetRelation(owner.GetIndex()) : nullptr;
    const char* key = relation != nullptr ? RelationKey(*relation) : "";
    if (*key == '\0')
    {
        // The neutral word is left out where the local player controls the province, so the
        // player's own land shows just the owner's name and the colon.
        if (local.m_Tag.GetIndex() != province.GetController().GetIndex())
            text += Text("NEUTRAL");
        return;
    }
    // This key needs its own branch because its text takes a parameter, the name of the owner's
    // overlord. The string_view makes the comparison go by content; comparing the two pointers
    // would depend on how literals are merged.
    if (std::string_view(key) == "DIP_THEY_PUPPET")
    {
        const CCountry* country = owner.GetCountry();
        text += TextWith(key, "OVERLORD", country != nullptr ? country->GetOverlord().GetName() : std::string());
        return;
    }
    text += Text(key);
}

void AddRegions(std::string& text, const CProvince& province)
{
    // The flag silences only the list of regions; the continent below is still named. A star marks
    // a region that is used for peace.
    if (!GetProvinceTooltipView().IsRegionsFlagSet())
        for (const CRegion* region : province.GetRegions())
            text += "\n - " + region->GetName() + (region->UseForPeace() ? "*" : "");
    if (const CContinent* continent = province.GetContinent())
    {
        std::string name = continent->GetName();
        // The cast to unsigned char is required: toupper has undefined behaviour for a negative
        // char, which a non-ASCII first letter can be. An empty name has no first letter to
        // change.
        if (!name.empty())
            name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
        text += "\n" + name;
    }
}

// The current infrastructure and the throughput it gives.
void AddInfrastructureLine(std::string& text, const CProvince& province, CFixedPoint throughput)
{
    // Infrastructure is shown at ten times its stored value: raw 800, which is 0.8, becomes 8000
    // and reads as 8. The widening keeps the product from overflowing.
    const std::int64_t current = std::int64_t{province.GetInfrastructure().GetRaw()} * 10;
    const std::int64_t maximum = std::int64_t{province.GetMaxInfrastructure().GetRaw()} * 10;
    // Near the capital the throughput is replaced by the text for "maximum" and no figures are
    // shown, so this return has to come before the normal line is built.
    if (province.IsCapitalNear())
    {
        text += "\n" + TextWith("SUPPLY_INFRA_CAPITAL_EFFECT_INFO", "THRU", Text("VALUE_MAX")) + "\n";
        return;
    }
    // Red while the infrastructure is below its maximum, green once it reaches it.
    const std::string infrastructure = (current < maximum ? RED : GREEN) + Decimals2(current) + BACK;
    CLocalisedText line("SUPPLY_INFRA_EFFECT_INFO");
    line.SetParameter("INFRA", infrastructure);
    line.SetParameter("MAX", Decimals2(maximum));
    line.SetParameter("THRU", FixedToStringTrimmed(throughput.GetRaw()));
    text += "\n" + line.Format(GetCurrentTextFormat()) + "\n";
}

// One line of a pair of goods amounts, supplies and fuel, each coloured.
void AddGoodsPair(std::string& text, const char* first, const char* firstColour, CFixedPoint supplies,
                  const char* second, const char* secondColour, CFixedPoint fuel)
{
    // The caller chooses both colours, because each of the three supply lines judges its amounts
    // by a different test. The line returns to white after each amount so that no colour runs on
    // into the next text.
    text += "\n" + Text(first) + firstColour + Decimals2(supplies.GetRaw()) + WHITE + Text(second) + secondColour +
            Decimals2(fuel.GetRaw()) + WHITE;
}

void AddSupplyGoods(std::string& text, CProvince& province, CFixedPoint throughput)
{
    const CGoodsPool& pool = province.GetPool();
    const CGoodsPool& required = province.GetSupplyRequirement();
    const CGoodsPool& drawn = province.GetDrawn();
    const CGoodsPool& passed = province.GetThroughput();
    // Compares one good of two pools. An equal amount counts as enough and gets the caller's
    // colour; anything less is red. The stock is measured against the requirement, the drawn goods
    // against those passed on.
    const auto atLeast = [](const CGoodsPool& a, const CGoodsPool& b, int good, const char* yes) {
        return a.GetRaw(good) >= b.GetRaw(good) ? yes : RED;
    };
    AddGoodsPair(text, "LOGTT_3", atLeast(pool, required, GOODS_SUPPLIES, GREEN), pool.Get(GOODS_SUPPLIES), "LOGTT_4",
                 atLeast(pool, required, GOODS_FUEL, GREEN), pool.Get(GOODS_FUEL));
    AddGoodsPair(text, "LOGTT_5", atLeast(drawn, passed, GOODS_SUPPLIES, YELLOW), drawn.Get(GOODS_SUPPLIES), "LOGTT_6",
                 atLeast(drawn, passed, GOODS_FUEL, YELLOW), drawn.Get(GOODS_FUEL));
    // Reversed against atLeast: red means the throughput is used up. With a throughput of 5000, a
    // passed amount of 4999 is yellow and 5000 is already red.
    const auto below = [&passed, throughput](int good) { return passed.GetRaw(good) < throughput.GetRaw() ? YELLOW : RED; };
    AddGoodsPair(text, "LOGTT_7", below(GOODS_SUPPLIES), passed.Get(GOODS_SUPPLIES), "LOGTT_6", below(GOODS_FUEL),
                 passed.Get(GOODS_FUEL));
    // The port line needs a naval base of a size above zero; the mere presence of the building is
    // not enough.
    const CProvinceBuilding* navalBase = province.GetNavalBaseBuilding();
    if (navalBase != nullptr && navalBase->GetSize().GetRaw() > 0)
        text += "\n" + TextWith("PORT_SHIPS", "SIZE", Decimals2(province.GetPortCapacity().GetRaw()));
}

void AddConvoyLines(std::string& text, CProvince& province, const SLocalPlayer& local)
{
    for (const CConvoy* convoy : province.GetConvoys())
    {
        // The validity test matters when nobody plays: without it the null tag could match a
        // convoy that has no owner. Only the local player's own convoys are listed.
        if (convoy == nullptr || !local.m_Tag.IsValid() || convoy->GetOwner() != local.m_Tag)
            continue;
        const CProvince* start = convoy->GetStartProvince();
        const CProvince* end = convoy->GetEndProvince();
        text += "\n" + Text("LOGTT_8") + (start != nullptr ? start->GetName() : std::string()) + Text("LOGTT_9") +
                (end != nullptr ? end->GetName() : std::string()) + Text("LOGTT_10");
        // Relies on the traded goods having the lowest indices, from 0 up to GOODS_TRADED_COUNT.
        // Goods without a positive daily amount get no line.
        for (int good = 0; good < GOODS_TRADED_COUNT; ++good)
        {
            const CFixedPoint amount = convoy->GetDaily().Get(good);
            if (amount.GetRaw() <= 0)
                continue;
            CLocalisedText line("CONV_SHIP_IRO");
            line.SetParameter("NAME", GetGoodsName(good));
            line.SetParameter("VALUE", OneDecimal(amount));
            text += "\n   " + line.Format(GetCurrentTextFormat());
        }
    }
}

// Sea provinces show convoys only. On land the detail grows with the local player's intel level:
// below 6 nothing is added, from 6 the infrastructure and the supply source, from 9 the goods as
// well.
void AddSupply(std::string& text, CProvince& province, const SLocalPlayer& local)
{
    if (!IsLand(province))
    {
        AddConvoyLines(text, province, local);
        return;
    }
    // In thousandths, so the bound is 0.2, which the infrastructure line would show as 2: raw 199
    // stops here and 200 passes. This message does not depend on the intel level.
    if (province.GetMaxInfrastructure().GetRaw() < 200)
    {
        text += "\n" + Text("TOOLOWINFRA");
        return;
    }
    const CFixedPoint throughput = province.GetSupplyThroughput();
    if (local.m_Intel < 6)
        return;
    AddInfrastructureLine(text, province, throughput);
    // A source outside the province table names nothing.
    const CCurrentGameState* state = CCurrentGameState::Peek();
    const CProvince* source = state != nullptr ? state->GetProvince(province.GetSupplySource()) : nullptr;
    if (source != nullptr)
        text += "\n" + Text("LOGTT_1") + YELLOW + source->GetName() + WHITE + " (" +
                std::to_string(province.GetSupplyDistance()) + " " + Text("LOGTT_2") + ")";
    if (local.m_Intel >= 9)
        AddSupplyGoods(text, province, throughput);
}

void AddResources(std::string& text, CProvince& province, const SLocalPlayer& local)
{
    static constexpr int GOODS[] = {GOODS_METAL, GOODS_ENERGY, GOODS_RAREMAT, GOODS_OIL};
    // Production needs an intel level of at least 1, while the strategic resource below is named
    // at any level.
    if (local.m_Intel >= 1)
        for (int good : GOODS)
        {
            const CFixedPoint maximum = province.GetMaxProduction().Get(good);
            // The maximum decides whether a good is listed, so a province that could produce but
            // currently does not still shows its line, with a current amount of zero.
            if (maximum.GetRaw() > 0)
                text += "\n" + GetGoodsName(good) + ": " + OneDecimal(province.GetCurrentProduction().Get(good)) + "/" +
                        OneDecimal(maximum);
        }
    const CStrategicResource& resource = province.GetStrategicResource();
    if (resource.IsValid())
        text += std::string("\n") + GREEN + resource.GetName() + WHITE;
}

const char* WeatherKey(const std::string& typeKey)
{
    static const struct { const char* m_Type; const char* m_Key; } KEYS[] = {
        {"weather_snow_storm", "WEATHER_SNOW_STORM"}, {"weather_snow", "WEATHER_SNOW"},
        {"weather_thunderstorm", "WEATHER_STORM"},    {"weather_rain", "WEATHER_RAIN"},
        {"weather_cloud", "WEATHER_CLOUD"},           {"weather_partialcloud", "WEATHER_PARTIAL_CLOUD"},
    };
    // Whole names are compared, so "weather_snow" does not catch "weather_snow_storm" and the
    // order of the table is free. A type missing from the table reads as clear sky.
    for (const auto& entry : KEYS)
        if (typeKey == entry.m_Type)
            return entry.m_Key;
    return "WEATHER_CLEAR_SKY";
}

void AddWeather(std::string& text, const CProvince& province)
{
    // Assigns where the other modes append: the title and any army warning written before are
    // replaced by the weather text. Lines added after the mode lines are kept.
    text = province.GetWeather().GetTooltip();
    if (const CWeatherFront* front = province.GetWeatherFront())
        text += front->GetTooltip();
    text += Text(WeatherKey(CWeather::GetTypeKeyText(province.GetWeather().GetTypeKey())));
}

void AddTheatre(std::string& text, const CProvince& province, const SLocalPlayer& local)
{
    const CCountry* controller = province.GetController().GetCountry();
    // The controller must be friendly to the local player, so the theatre of any other country is
    // not named. A province without a theatre is filtered here too, before the registry is
    // searched.
    if (controller == nullptr || !controller->IsFriend(local.m_Tag, false) || province.GetTheatre().IsNull())
        return;
    // Only a theatre answers to the identity; anything else has no line.
    const auto* theatre = dynamic_cast<const CTheatre*>(CIdRegistry::GetInstance().FindById(province.GetTheatre()));
    const CUnit* headquarters = theatre != nullptr ? theatre->GetUnit() : nullptr;
    if (headquarters != nullptr)
        text += "\n(" + headquarters->GetName() + ")";
}

const CCombatHistory* FindCombatHistory()
{
    CCurrentGameState* state = CCurrentGameState::Peek();
    return state != nullptr ? &state->GetCombatManager().GetHistory() : nullptr;
}

// A count of zero leaves its line out, so a province without battles adds nothing to the tooltip.
void AddCount(std::string& text, const char* key, int count)
{
    if (count > 0)
        text += "\n" + TextWith(key, "NUM", std::to_string(count));
}

void AddAirBattles(std::string& text, const CProvince& province, const SLocalPlayer& local)
{
    const CCombatHistory* history = FindCombatHistory();
    if (history == nullptr)
        return;
    // In a province the local player owns or controls, every air battle counts; elsewhere only
    // those that concern the player's country.
    const bool ours = (local.m_Tag.IsValid() && province.GetOwner() == local.m_Tag) ||
                      (local.m_Tag.IsValid() && province.GetController() == local.m_Tag);
    int bombings = 0;
    int dogfights = 0;
    for (const CCombatHistoryEntry* entry : history->GetEntries())
    {
        if (entry->GetLocation() != province.GetProvinceID())
            continue;
        const int kind = entry->GetKind();
        // Kinds 3 to 6 are the air battles: 3 counts as a dogfight, 4, 5 and 6 as bombings.
        // Entries of other kinds in the same history belong to other tooltips or to none.
        if (kind < 3 || kind > 6 || !(ours || entry->ConcernsCountry(local.m_Tag.GetIndex())))
            continue;
        ++(kind == 3 ? dogfights : bombings);
    }
    AddCount(text, "AIR_TOOLTIP_BOMBING", bombings);
    AddCount(text, "AIR_TOOLTIP_DOGFIGHT", dogfights);
}

void AddConvoyRaids(std::string& text, const CProvince& province, const SLocalPlayer& local)
{
    const CCombatHistory* history = FindCombatHistory();
    if (history == nullptr)
        return;
    // Our side is the local player and the partners in its wars. The null tag is rejected first,
    // or it would equal the local tag when nobody plays.
    const auto onOurSide = [&local](const CCountryTag& tag) {
        return tag.IsValid() && (tag == local.m_Tag || (local.m_Country != nullptr && local.m_Country->IsWarPartnerOf(tag)));
    };
    int raids = 0;
    int sunk = 0;
    int attacked = 0;
    int defended = 0;
    for (const CCombatHistoryEntry* entry : history->GetEntries())
    {
        if (entry->GetLocation() != province.GetProvinceID() || entry->GetKind() != 2)
            continue;
        // Splits each side's entries in two. A convoy entry counts as a raid for the attacker's
        // side and as a sunk convoy for the defender's; any other entry counts as attacked or
        // defended.
        const bool outcome = entry->IsConvoy();
        // The attacker is tested first and each entry is counted at most once, so a battle with
        // our side at both ends goes to the attacker's count. The last branch adds attacks by
        // outsiders on an enemy of ours to the same counts as our own attacks.
        if (onOurSide(entry->GetAttacker()))
            ++(outcome ? raids : attacked);
        else if (onOurSide(entry->GetDefender()))
            ++(outcome ? sunk : defended);
        else if (entry->GetDefender().IsValid() && local.m_Country != nullptr &&
                 local.m_Country->IsEnemy(entry->GetDefender()))
            ++(outcome ? raids : attacked);
    }
    AddCount(text, "NAVAL_TOOLTIP_RAIDS", raids);
    AddCount(text, "NAVAL_TOOLTIP_CONVOYS_SUNK", sunk);
    AddCount(text, "NAVAL_TOOLTIP_RAIDER_ATTACKED", attacked);
    AddCount(text, "NAVAL_TOOLTIP_RAIDER_DEFENDED", defended);
}

void AddModeLines(STooltip& record, CProvince& province, const SLocalPlayer& local)
{
    // The mode lines go into the first text, below the title. Only the two terrain modes that
    // share a case also fill the second text, with the terrain's own tooltip.
    std::string& text = record.m_Texts[0];
    switch (GetProvinceTooltipView().GetMapMode())
    {
    case MAPMODE_TERRAIN:
    case MAPMODE_TERRAIN_RELIEF:
        AddOwnerAndTerrain(text, province);
        if (const CTerrain* terrain = province.GetTemplate() != nullptr ? province.GetTemplate()->GetTerrain() : nullptr)
            record.m_Texts[1] += "\n" + GetTerrainTooltip(*terrain);
        break;
    case MAPMODE_TERRAIN_FLAT: AddOwnerAndTerrain(text, province); break;
    case MAPMODE_DIPLOMACY: AddDiplomacy(text, province, local); break;
    case MAPMODE_REGIONS: AddRegions(text, province); break;
    case MAPMODE_SUPPLY: AddSupply(text, province, local); break;
    case MAPMODE_INFRASTRUCTURE:
        // The modifier is a fraction in thousandths and is shown as a percentage: raw 250 times
        // 100 is 25000, which reads as 25%. It takes an intel level of at least 1.
        if (local.m_Intel >= 1)
            text += "\n" + Decimals2(std::int64_t{province.GetModifier().GetValue(MODIFIER_INFRASTRUCTURE).GetRaw()} * 100) + "%";
        break;
    case MAPMODE_INTELLIGENCE:
        if (local.m_Tag.IsValid())
            text += "\n" + GetIntelLevelText(local.m_Intel);
        break;
    case MAPMODE_VICTORY_POINTS: text += "\n" + Text("PROV_POINTS") + ": " + std::to_string(province.GetVictoryPoints()); break;
    case MAPMODE_THEATRES:
    case MAPMODE_THEATRE_FRONTS: AddTheatre(text, province, local); break;
    case MAPMODE_RESOURCES: AddResources(text, province, local); break;
    case MAPMODE_WEATHER: AddWeather(text, province); break;
    case MAPMODE_AIR: AddAirBattles(text, province, local); break;
    case MAPMODE_NAVAL: AddConvoyRaids(text, province, local); break;
    // A map mode without a case keeps the title alone, plus whatever the later steps add.
    default: break;
    }
}

void AddRangeLine(std::string& text, const CProvince& province)
{
    const CSelectable* first = FirstSelected();
    if (first == nullptr)
        return;
    const int type = first->GetSelectableType();
    // Only air and naval units have a range line. An army is covered by its warning and a selected
    // province by the distance line, so at most one of the three appears for a selection.
    if (type != CSelectable::TYPE_AIR && type != CSelectable::TYPE_NAVY)
        return;
    const auto* unit = dynamic_cast<const CUnit*>(first);
    const CUnitBase* base = unit != nullptr ? unit->GetBase() : nullptr;
    const CProvince* home = base != nullptr ? base->GetProvince() : nullptr;
    const CMap* map = CMap::GetInstance();
    // Covers a failed cast and a missing base as well, since home can only be set through both.
    // That is why unit is used below without another test.
    if (home == nullptr)
        return;
    const int distance = map != nullptr ? map->GetDistance(home->GetProvinceID(), province.GetProvinceID()) : 0;
    // The range is in thousandths and loses its fraction: at a distance of 340 and a raw range of
    // 800500 the line reads "340km (800km)". It is shown whether or not the province lies within
    // range.
    const std::int64_t range = unit->GetStatistics().GetStatistic(STAT_RANGE).GetRaw();
    text += "\n" + std::to_string(distance) + "km (" + std::to_string(range / 1000) + "km)";
}

// "§YX§W", ", §YY§W", " and §YZ§W": the countries of an objective.
std::string CountryList(const std::vector<int>& countries)
{
    std::string list;
    const CCountryLookup* lookup = CCountryTag::GetCountryLookup();
    for (std::size_t i = 0; i < countries.size(); ++i)
    {
        // The word comes before the last country only, so two countries read "X and Y" and a
        // single one stands alone. A country that cannot be found keeps its place in the list with
        // an empty name.
        if (i > 0)
            list += i + 1 == countries.size() ? " " + Text("AND") + " " : ", ";
        const CCountry* country = lookup != nullptr ? lookup->GetCountryByIndex(countries[i]) : nullptr;
        list += YELLOW + (country != nullptr ? country->GetName() : std::string()) + WHITE;
    }
    return list;
}

void AddObjectives(std::string& text, const CProvince& province, const SLocalPlayer& local)
{
    const int mode = GetProvinceTooltipView().GetMapMode();
    const CCurrentGameState* state = CCurrentGameState::Peek();
    // The air and naval modes leave the objectives out, and so does a game without a local player,
    // whose faction is needed below.
    if (mode == MAPMODE_AIR || mode == MAPMODE_NAVAL || state == nullptr || local.m_Country == nullptr)
        return;
    const CCountry* controller = province.GetController().GetCountry();
    // Factions are compared by address, so "same faction" means the very same object. If the
    // province is controlled by a member of the player's faction the objective reads as defence,
    // otherwise, or without a controlling country, as attack.
    const bool defend = controller != nullptr && &controller->GetFaction() == &local.m_Country->GetFaction();
    // The ending is the same for both lists: the verb, the province's name and the full stop.
    // Requests received put the countries in front of their text, our own requests put them behind
    // it.
    const std::string tail = Text(defend ? "OL_AO_DEFEND" : "OL_AO_ATTACK") + YELLOW + province.GetName() + WHITE + ".";
    const CAlliedObjectives& objectives = state->GetAlliedObjectives();
    const int index = local.m_Tag.GetIndex();
    for (const SAlliedObjective& asked : objectives.GetAlliedObjectivesReceived(index))
        if (asked.m_Province == province.GetProvinceID() && !asked.m_Countries.empty())
            text += "\n" + CountryList(asked.m_Countries) + Text("OL_AO_THEY_REQUEST") + tail;
    for (const SAlliedObjective& set : objectives.GetAlliedObjectivesSet(index))
        if (set.m_Province == province.GetProvinceID() && !set.m_Countries.empty())
            text += "\n" + Text("OL_AO_WE_REQUEST") + CountryList(set.m_Countries) + tail;
}

void AddDistanceLine(std::string& text, const CProvince& province)
{
    const CSelectable* first = FirstSelected();
    // The selected province itself is excluded, as its distance would be to itself.
    if (first == nullptr || first->GetSelectableType() != CSelectable::TYPE_PROVINCE || first == &province)
        return;
    const auto* selected = dynamic_cast<const CProvince*>(first);
    const CMap* map = CMap::GetInstance();
    if (selected == nullptr)
        return;
    CLocalisedText line("PROV_DISTANCE_FROM");
    line.SetParameter("DIST", map != nullptr ? map->GetDistance(selected->GetProvinceID(), province.GetProvinceID()) : 0);
    line.SetParameter("FROM", selected->GetName());
    text += "\n" + line.Format(GetCurrentTextFormat());
}
} // namespace

CProvinceTooltipView::~CProvinceTooltipView() = default;

const CSelection& CProvinceTooltipView::GetSelection() const
{
    // A local static, because the function returns a reference that has to outlive the call.
    static const CSelection EMPTY;
    return EMPTY;
}

const CProvinceTooltipView& GetProvinceTooltipView()
{
    return *g_View;
}

void SetProvinceTooltipView(const CProvinceTooltipView* view)
{
    g_View = view != nullptr ? view : &DEFAULT_VIEW;
}

bool IsTooltipDebug()
{
    // Relaxed order is enough, as the flag stands alone and no other data is published through it.
    return g_Debug.load(std::memory_order_relaxed);
}

void SetTooltipDebug(bool on)
{
    g_Debug.store(on, std::memory_order_relaxed);
}

// Builds the tooltip by passing one text through the steps below, each of which appends its lines
// or leaves the text alone. The warning comes first, then the title, the mode lines, the range,
// the objectives and the distance.
void CProvince::GetTooltip(STooltip& record, const CProvince* pointed) const
{
    // Cleared before anything else, so a call without a pointed province hands back an empty
    // record and not the previous tooltip.
    record = STooltip();
    if (pointed == nullptr)
        return;
    // The tooltip reads the province's stores through their non-const
    // accessors; it changes nothing.
    CProvince& province = const_cast<CProvince&>(*this);
    const SLocalPlayer local = FindLocalPlayer(province);
    std::string& text = record.m_Texts[0];
    AddArmyWarning(text, province, *pointed);
    AddTitle(text, province);
    // A province out of play has no tooltip, and the warning and title already written are dropped
    // with the record. With the debug flag on they are kept, so its id can still be read, but the
    // mode lines and the rest are skipped.
    if (m_Template == nullptr || !m_Template->IsInPlay())
    {
        if (!IsTooltipDebug())
            record = STooltip();
        return;
    }
    // Has to follow the title and precede the three steps below: the weather mode overwrites the
    // text, so lines added earlier would be lost.
    AddModeLines(record, province, local);
    AddRangeLine(text, province);
    AddObjectives(text, province, local);
    AddDistanceLine(text, province);
}
