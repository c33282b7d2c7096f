// What a unit tells the player in fixed texts: the message when the player's
// unit arrives, the names of a plan's targets and provinces, and the tooltip
// on the strength share below which the unit shatters.

#include "units/unit.h"

#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "institutions/leader.h"
#include "map/building.h"
#include "map/province.h"
#include "map/province_building.h"
#include "messagehandler/message_handler.h"
#include "messagehandler/message_type_names.h"
#include "orders/order.h"
#include "persistence/keywords.h"
#include "text/localised_text.h"
#include "text/text_format.h"
#include "units/unit_base.h"
#include "units/unit_kinds.h"
#include "units/unit_services.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace
{
// A value shown times 100 with one decimal: 0.500 shows 50.0.
std::string Percent(std::int64_t raw)
{
    // The clamp keeps the cast to 32 bits from wrapping. Raw 500 becomes 50000, shown as 50.0.
    const std::int64_t scaled = std::clamp<std::int64_t>(raw * 100, std::numeric_limits<std::int32_t>::min(),
                                                         std::numeric_limits<std::int32_t>::max());
    return ThousandthsToString(static_cast<std::int32_t>(scaled), 1);
}

// A province's weight as a target: victory points far above all, then
// industry, bases and being its controller's capital.
std::int64_t TargetScore(const CProvince& province)
{
    // One victory point is worth 20000, more than a capital and both bases together at 12000.
    std::int64_t score = std::int64_t{province.GetVictoryPoints()} * 20000;
    // Industry adds its whole levels, so a size of 5.000 adds only 5 and mostly separates
    // provinces that are otherwise equal.
    if (const CProvinceBuilding* industry = province.GetBuilding(CBuildingDataBase::GetInstance().GetIndustry().GetIndex()))
        score += industry->GetSize().GetRaw() / 1000;
    const CProvinceBuilding* naval = province.GetNavalBaseBuilding();
    if (naval != nullptr && naval->GetSize().GetRaw() > 0)
        score += 1000;
    const CProvinceBuilding* air = province.GetAirBaseBuilding();
    if (air != nullptr && air->GetSize().GetRaw() > 0)
        score += 1000;
    const CCountry* controller = province.GetController().GetCountry();
    // The controller's capital counts, not the owner's, so an occupied capital brings its former
    // holder's weight only if it is also the occupier's capital.
    if (controller != nullptr && controller->GetCapital() == province.GetProvinceID())
        score += 10000;
    return score;
}
} // namespace

// Posts the message only for a unit of a valid local player that stands in a province. The checks
// run first, so other units build no texts.
void CUnit::PostArrivalMessage() const
{
    const CCountryTag player = GetUnitServices().GetLocalPlayer();
    if (!player.IsValid() || m_Owner != player || m_Location == nullptr)
        return;
    // An air unit reports only when it reaches the province of its own base, not each province it
    // flies over.
    if (IsAir() && (m_Base == nullptr || m_Base->GetProvince() != m_Location))
        return;
    // These orders keep a fleet moving from province to province, and each stop would bring
    // another message.
    const int order = m_Order->GetType();
    if (order == TOKEN_patrol || order == TOKEN_convoy_escort || order == TOKEN_convoy_raid)
        return;
    const char* type = MESSAGE_UNITARRIVED_LAND;
    const char* kind = "ARMY";
    if (IsNaval())
    {
        type = MESSAGE_UNITARRIVED_NAVAL;
        kind = "NAVY";
    }
    else if (IsAir())
    {
        type = MESSAGE_UNITARRIVED_AIR;
        kind = "EXP_SQUADRON";
    }
    CMessageHandler& handler = CMessageHandler::GetInstance();
    CMessage message(handler.GetMessageType(type),
                     {{"MESSENGER", GetLocalisedText("MESSAGE_HEAD_MARS")},
                      {"NAME", GetName()},
                      {"PROV", m_Location->GetName()},
                      {"TYPE", GetLocalisedText(kind)}},
                     m_Location, {}, {}, player, CCountryTag(), GetId());
    ShowMessage(handler, &handler, &CMessageHandler::GoToMessageLocation, std::move(message));
}

// Names up to three targets in full; from four on it names only the one with the highest score,
// within a text for the rest. An empty list gives an empty string.
std::string CUnit::FormatTargetProvinces(const std::vector<const CProvince*>& targets)
{
    if (targets.empty())
        return std::string();
    if (targets.size() <= 3)
    {
        std::string text;
        for (std::size_t i = 0; i < targets.size(); ++i)
        {
            // The separator goes before each name but the first, and the last one gets the
            // ampersand: A, then A & B, then A, B & C.
            if (i > 0)
                text += i + 1 == targets.size() ? " & " : ", ";
            text += targets[i]->GetName();
        }
        return text;
    }
    const CProvince* best = nullptr;
    std::int64_t bestScore = -1000;
    // Only a strictly higher score replaces the best, so the earlier province wins a tie. The null
    // check takes the first one whatever its score, so best is set after the loop.
    for (const CProvince* province : targets)
        if (const std::int64_t score = TargetScore(*province); best == nullptr || score > bestScore)
        {
            best = province;
            bestScore = score;
        }
    CLocalisedText text("OBJ_AND_MORE");
    text.SetParameter("NAME", best->GetName());
    return text.Format(GetCurrentTextFormat());
}

// Joins all names with commas, however many there are, without the shortening of
// FormatTargetProvinces.
std::string CUnit::FormatPlanProvinces(const std::vector<const CProvince*>& provinces)
{
    std::string text;
    for (const CProvince* province : provinces)
    {
        if (!text.empty())
            text += ", ";
        text += province->GetName();
    }
    return text;
}

// Shows the unit's strength share beside the threshold and the parts that make it up. The parts
// are worked out again here with the same numbers as in GetRequiredOrganisationRatio, so a change
// to its weights or cap must be made in both places.
std::string CUnit::GetShatterTooltip() const
{
    const std::int64_t highest = GetHighestTotal().GetRaw();
    const std::int64_t strength = GetStrength().GetRaw();
    // A valid expeditionary owner takes precedence over the owner, so its officer ratio is the one
    // shown.
    const CCountryTag& tag = m_ExpeditionaryOwner.IsValid() ? m_ExpeditionaryOwner : m_Owner;
    const CCountry* country = tag.GetCountry();
    const std::int64_t officerRatio = country != nullptr ? GetUnitServices().GetOfficerRatio(*country).GetRaw() : 1000;
    CLocalisedText text("SHATTER_TOOLTIP");
    // If the highest total is 0 there is nothing to divide by, and the strength itself is shown.
    text.SetParameter("STRENGTH", Percent(highest != 0 ? strength * 1000 / highest : strength));
    text.SetParameter("THRESHOLD", Percent(GetRequiredOrganisationRatio().GetRaw()));
    // An officer ratio of 1.200 gives 1000 - 600 = 400, shown as 40.0; 1.000 or less stays at the
    // cap, 50.0.
    text.SetParameter("OFFICER", Percent(std::min<std::int64_t>(500, 1000 - officerRatio * 500 / 1000)));
    text.SetParameter("EXP", Percent(std::int64_t{GetAverageExperience().GetRaw()} * 3 / 1000));
    // Skill 3 gives 30 thousandths, shown as 3.0. Like experience it is shown as a positive
    // number, though it lowers the threshold.
    text.SetParameter("LEADER", Percent(std::int64_t{m_Leader->GetSkill()} * 1000 * 10 / 1000));
    text.SetParameter("NAME", std::string(m_Leader->GetName()));
    return text.Format(GetCurrentTextFormat());
}
