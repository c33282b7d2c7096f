// The military and exile effects.

#include "script/military_effects.h"

#include "country/country.h"
#include "diplomacy/diplomacy_status.h"
#include "gamestate/current_game_state.h"
#include "gamestate/session_door.h"
#include "institutions/leader.h"
#include "map/area_group.h"
#include "map/owner_area.h"
#include "map/province.h"
#include "map/province_template.h"
#include "net/session.h"
#include "persistence/id_registry.h"
#include "platform/log.h"
#include "rules/game_state_access.h"
#include "script/effect_targets.h"
#include "script/event_scope.h"
#include "text/colour_codes.h"
#include "text/localised_text.h"
#include "text/text_format.h"
#include "unitcommands/move_commands.h"
#include "units/owned_units.h"
#include "units/subunit.h"
#include "units/subunit_definition.h"
#include "units/unit.h"
#include "units/unit_kinds.h"
#include "units/unit_owners.h"
#include "vfs/file.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <vector>

namespace
{
// Carries out the effects that move, load or remove a country's forces and settle its exile. Each
// Execute looks its countries up from the scope and does nothing to a country it cannot find. The
// troop split is the longest path: it fixes a budget from the source's sub-units, walks the units
// by identity, and for each one drawn runs Transfer and then StepAside, which may post a move
// order back. Manpower is shared out after that walk. Amounts are raw fixed-point numbers widened
// to 64 bits for the arithmetic.
constexpr std::int64_t SPLIT_MOST_RAW = std::numeric_limits<std::int32_t>::max();
constexpr const char* OOB_UNIT_FOLDER = "history/units/";

// Keeps an officer or manpower stock between 0 and the largest 32-bit raw value, so a subtraction
// cannot leave it negative nor an addition wrap it.
CFixedPoint SplitHeldRaw(std::int64_t raw)
{
    return CFixedPoint::FromRaw(static_cast<std::int32_t>(std::clamp<std::int64_t>(raw, 0, SPLIT_MOST_RAW)));
}

// The share as a whole percentage, cut towards zero: 0.333 is 33.
std::int64_t SplitChancePercent(CFixedPoint share)
{
    return std::int64_t{share.GetRaw()} * 100000 / RAW_ONE / RAW_ONE;
}

std::int64_t CountSplitSubUnits(const CCountry& country, bool landOnly)
{
    std::int64_t count = 0;
    for (const std::unique_ptr<CUnit>& unit : country.GetUnits().GetUnits())
        if (!landOnly || unit->IsLand())
            count += unit->GetSubUnitCount();
    return count;
}

// The unit of the identity while the country still holds it.
CUnit* FindSplitUnit(const CCountry& country, const CID& id)
{
    // A stale identity finds nothing, and the ownership test also drops a unit that is registered
    // but no longer in this country's list.
    CUnit* unit = dynamic_cast<CUnit*>(CIdRegistry::GetInstance().FindById(id));
    return unit != nullptr && country.GetUnits().Contains(*unit) ? unit : nullptr;
}

// An empty province passes, as there is no foreign unit to find.
bool HoldsOnlyUnitsOfOwner(const CProvince& province, const CCountryTag& owner)
{
    for (const CUnit* unit : province.GetUnits())
        if (unit->GetOwner() != owner)
            return false;
    return true;
}

void PostSplitMoveBack(CUnit& unit, const CProvince& left)
{
    CSession* session = GetGameSession();
    // The order is posted only where the unit is commanded, so that machines sharing a session do
    // not each send it. Nothing is posted when no units remain in the province left behind.
    if (session == nullptr || !unit.IsCommandedHere() || left.GetUnits().IsEmpty())
        return;
    session->PostCommand(std::make_unique<CMoveCommand>(unit, left.GetProvinceID(), true, false, false));
}
} // namespace

bool CSplitTroopsEffect::CanSplit(const CUnit& unit)
{
    if (unit.IsCarried())
        return false;
    // This bars only fleets with children; a land unit with children may go, and Transfer detaches
    // them first.
    if (unit.AsNavy() != nullptr && !unit.GetChildren().empty())
        return false;
    // A land unit yields null from both conversions, so the carried-units test below is skipped
    // for it.
    const CCarrierUnit* carrier = unit.AsNavy() != nullptr ? static_cast<const CCarrierUnit*>(unit.AsNavy())
                                                            : static_cast<const CCarrierUnit*>(unit.AsAir());
    if (carrier != nullptr && !carrier->GetCarriedUnits().empty())
        return false;
    if (unit.IsInCombat() || GetUnitOwners().HasAttackCombat(unit))
        return false;
    return unit.GetLevel() != LEVEL_THEATRE && !unit.GetExpeditionaryOwner().IsValid();
}

std::string CSplitTroopsEffect::GetDescription(const CEventScope& scope, std::string, int) const
{
    CLocalisedText text("SPLIT_TROOPS_EFF");
    text.SetParameter("NAME", YellowText(scope.GetRoot()->GetCountry().GetName()));
    // Multiplying by 100 keeps the fixed-point form, so a share of 0.125 becomes 12.5 in the text,
    // whereas the draw uses the whole percentage 12.
    const std::int64_t percent = std::int64_t{GetValue().GetRaw()} * 100000 / RAW_ONE;
    text.SetParameter("VALUE", FixedToStringTrimmed(static_cast<std::int32_t>(std::clamp<std::int64_t>(
                                   percent, std::numeric_limits<std::int32_t>::min(), SPLIT_MOST_RAW))));
    return text.Format(GetCurrentTextFormat());
}

void CSplitTroopsEffect::Transfer(CUnit& unit, CCountry& source, CCountry& receiver, SBudget& budget)
{
    // Works on a copy of the list, so detaching a child cannot disturb the walk. The children stay
    // with the source and face their own draw.
    for (CUnit* child : std::vector<CUnit*>(unit.GetChildren()))
        child->RemoveFromParent(false);
    std::int64_t officers = 0;
    for (const std::unique_ptr<CSubUnit>& subUnit : unit.GetSubUnits())
        officers += subUnit->GetType().GetStatistic(STAT_OFFICERS).GetRaw();
    // The officers that move are the sub-units' nominal need scaled by the source's officer ratio:
    // a need of 300 at a ratio of 0.5 moves 150.
    officers = officers * source.GetOfficerRatio().GetRaw() / RAW_ONE;
    const std::int64_t count = unit.GetSubUnitCount();
    // The budget is counted in thousandths of a sub-unit, hence the scaling. A land unit is
    // charged to both totals, any other unit to the first alone.
    budget.m_SubUnits -= RAW_ONE * count;
    if (unit.IsLand())
        budget.m_Regiments -= RAW_ONE * count;
    source.SetOfficers(SplitHeldRaw(std::int64_t{source.GetOfficers().GetRaw()} - officers));
    receiver.SetOfficers(SplitHeldRaw(std::int64_t{receiver.GetOfficers().GetRaw()} + officers));
    // Leader and parent are cleared while the source still holds the unit, so neither link is
    // carried over to the receiver.
    unit.SetLeader(CNullLeader::GetInstance());
    unit.RemoveFromParent(false);
    // Ownership passes through the released pointer; the unit object itself stays the same, which
    // lets the caller go on using its reference.
    if (std::unique_ptr<CUnit> released = source.ReleaseUnit(unit))
        receiver.AddUnit(std::move(released));
}

void CSplitTroopsEffect::StepAside(CUnit& unit, const CCountry& source, const CCountry& receiver)
{
    CProvince* left = unit.GetLocation();
    if (!unit.IsLand() || left == nullptr || left->GetTemplate() == nullptr)
        return;
    // Adjacency order decides: the first fitting neighbour is taken. If none fits, the unit stays
    // where it is and no move order is posted.
    for (const SAdjacency& adjacency : left->GetTemplate()->GetAdjacencies())
    {
        if (adjacency.m_Type == ADJACENCY_IMPASSABLE)
            continue;
        CProvince* neighbour = FindEffectProvince(adjacency.m_Neighbour);
        // Control by either side is enough, but one unit of another owner rules the neighbour out.
        if (neighbour == nullptr ||
            (neighbour->GetController() != source.GetTag() && neighbour->GetController() != receiver.GetTag()) ||
            !HoldsOnlyUnitsOfOwner(*neighbour, unit.GetOwner()))
            continue;
        // The location is changed before the intelligence level is updated and before the order
        // back is posted, so both work from the new position.
        unit.SetLocation(neighbour);
        unit.UpdateIntelLevel();
        PostSplitMoveBack(unit, *left);
        return;
    }
}

void CSplitTroopsEffect::Execute(CEventScope& scope, int) const
{
    CCountry* source = FindEffectCountry(scope.GetRoot()->GetCountry());
    CCountry* receiver = FindEffectCountry(scope.GetCountry());
    CCurrentGameState* state = CCurrentGameState::Peek();
    if (source != nullptr && receiver != nullptr && source != receiver)
    {
        const CFixedPoint share = GetValue();
        const std::int64_t chance = SplitChancePercent(share);
        // Both totals are taken before any unit moves, so the share refers to the original forces.
        // With 40 sub-units and a share of 0.5 the first budget is 40 x 500 = 20000, worth 20
        // sub-units.
        SBudget budget{CountSplitSubUnits(*source, false) * share.GetRaw(), CountSplitSubUnits(*source, true) * share.GetRaw()};
        // Units leave the list as the walk goes: it follows their identities.
        std::vector<CID> walk;
        for (const std::unique_ptr<CUnit>& unit : source->GetUnits().GetUnits())
            walk.push_back(unit->GetId());
        for (const CID& id : walk)
        {
            // The unit is looked up afresh at each step, because earlier transfers change the
            // source's list.
            CUnit* unit = FindSplitUnit(*source, id);
            if (unit == nullptr || !CanSplit(*unit))
                continue;
            // A spent budget ends the whole walk, not just this unit's turn. The test comes before
            // the transfer, so the last unit may overshoot: with 1 sub-unit left, a unit of 4
            // still moves.
            if (budget.m_SubUnits <= 0 || (unit->IsLand() && budget.m_Regiments <= 0))
                break;
            // A share of 0.25 gives a chance of 25, so remainders 0 to 24 move the unit. Units
            // barred by the checks above take no draw, and a failed draw costs no budget.
            if (scope.GetSeededRandom() % 100 >= chance)
                continue;
            Transfer(*unit, *source, *receiver, budget);
            StepAside(*unit, *source, *receiver);
        }
        // No more manpower leaves than the source has, none comes back.
        const std::int64_t manpower = std::clamp<std::int64_t>(
            std::int64_t{source->GetManpower().GetRaw()} * share.GetRaw() / RAW_ONE, 0, source->GetManpower().GetRaw());
        // The amount was fixed before either stock changes, so both sides use the same figure: 80
        // manpower at a share of 0.25 moves 20.
        receiver->SetManpower(SplitHeldRaw(std::int64_t{receiver->GetManpower().GetRaw()} + manpower));
        source->SetManpower(SplitHeldRaw(std::int64_t{source->GetManpower().GetRaw()} - manpower));
    }
    // This runs even when no split took place, provided a game state exists.
    if (state != nullptr)
        state->QueueProvinceUpdate(CGameState::ALL_PROVINCES);
}

std::string CLoadOOBEffect::GetUnitFilePath(const std::string& name)
{
    // Separators and colons are refused because they could make the name point outside the units
    // folder.
    if (name.empty() || name == "." || name == ".." || name.find_first_of("/\\:") != std::string::npos)
        return std::string();
    return OOB_UNIT_FOLDER + name;
}

std::string CLoadOOBEffect::GetDescription(const CEventScope&, std::string, int) const
{
    return GetLocalisedText(GetValue());
}

void CLoadOOBEffect::Execute(CEventScope& scope, int) const
{
    CCountry* country = FindEffectCountry(scope.GetCountry());
    if (country == nullptr)
        return;
    const std::string path = GetUnitFilePath(GetValue());
    // The check comes before the country is touched, so a bad name does not replace its order of
    // battle file.
    if (path.empty() || !CFile::Exists(path))
    {
        LOG(LOG_CATEGORY_ERROR) << "load_oob: \"" << GetValue() << "\" names no unit file of the folder "
                                << OOB_UNIT_FOLDER << "; no units loaded" << std::endl;
        return;
    }
    // The country is given the bare file name, not the path that was checked.
    country->SetOrderOfBattleFile(GetValue());
    // Read errors are only logged; the local player's units are still attached afterwards, for
    // whatever did load.
    if (!country->LoadOrderOfBattle())
        LOG(LOG_CATEGORY_ERROR) << "load_oob: " << path << " was read with errors" << std::endl;
    AttachLocalPlayerUnits(country->GetTag());
}

std::string CRemoveBrigadeEffect::GetDescription(const CEventScope&, std::string, int) const
{
    return GetLocalisedTextWithParameter("NAME", "REMOVE_BRIGADE", YellowText(GetValue()));
}

void CRemoveBrigadeEffect::Execute(CEventScope& scope, int) const
{
    CCountry* country = FindEffectCountry(scope.GetCountry());
    CCurrentGameState* state = CCurrentGameState::Peek();
    if (country == nullptr || state == nullptr)
        return;
    for (const std::unique_ptr<CUnit>& unit : country->GetUnits().GetUnits())
    {
        for (const std::unique_ptr<CSubUnit>& subUnit : unit->GetSubUnits())
        {
            // The match is exact, and the first one in unit order and then sub-unit order is
            // taken; later sub-units of the same name are left alone.
            if (subUnit->GetName() != GetValue())
                continue;
            // The last sub-unit stays with its unit, which goes as a whole.
            if (unit->GetSubUnitCount() == 1)
            {
                // The unit is queued rather than destroyed here, because this loop is still
                // walking the list that owns it.
                state->QueueUnitForRemoval(*unit);
                return;
            }
            // Removal changes the list being walked and takes the sub-unit out of it, so the loop
            // must not continue after this; the return below ends both walks.
            std::unique_ptr<CSubUnit> removed = unit->RemoveSubUnit(*subUnit);
            unit->RecalculateStats(true);
            unit->SetGraphicsRefresh();
            // The game state takes ownership of the removed sub-unit, whatever its kind, so it
            // outlives this call.
            state->AddSunkShip(std::move(removed));
            return;
        }
    }
}

std::string CFormGovernmentInExileAction::GetDescription(const CEventScope&, std::string, int) const
{
    return GetLocalisedText(GetValue() ? "FORM_GOVERMENT_IN_EXILE" : "REVOKE_GOVERMENT_IN_EXILE");
}

void CFormGovernmentInExileAction::Execute(CEventScope& scope, int) const
{
    CCountry* country = FindEffectCountry(scope.GetCountry());
    if (country == nullptr)
        return;
    const CCountry* host = FindEffectCountry(scope.GetFromCountry());
    // Without a host no province changes hands and only the exile flag at the end is set.
    if (host != nullptr)
    {
        const CProvince* capital = host->GetCapitalLocation();
        const CContinent* continent = capital != nullptr ? capital->GetContinent() : nullptr;
        // The provinces are gathered first, since changing a controller can alter the list of
        // controlled provinces during the walk. With no known continent for the host's capital,
        // only the border test can select one.
        std::vector<CProvince*> near;
        for (CProvince* province : country->GetControlledProvinces())
            if (province != nullptr && ((continent != nullptr && province->GetContinent() == continent) ||
                                        province->GetOwnerArea().BordersCountry(host->GetTag())))
                near.push_back(province);
        const COrvDate today = GetCurrentGameDate();
        for (CProvince* province : near)
        {
            const CCountryTag owner = province->GetOwner();
            const CCountry* ownerCountry = FindEffectCountry(owner);
            const CDiplomacyStatus* status =
                ownerCountry != nullptr ? ownerCountry->GetRelation(host->GetTag().GetIndex()) : nullptr;
            // War is read from the province owner's relation to the host, not from that of the
            // country going into exile. A province owned by a third country at peace with the host
            // therefore goes back to that owner, unless rebels are involved.
            const bool hostTakes = owner != host->GetTag() && ((status != nullptr && status->GetWar() != nullptr) ||
                                                               host->GetTag().IsRebel() || owner.IsRebel());
            const CCountryTag controller = hostTakes ? host->GetTag() : owner;
            // A province no one owns keeps its controller.
            if (controller.IsValid())
                province->ChangeController(controller, today, true);
        }
        // The area groups depend on who holds what, so they are rebuilt once, after the last
        // change of control; each kind is cleared before it is built.
        ClearOwnerAreaGroups();
        BuildOwnerAreaGroups();
        ClearAccessAreaGroups();
        BuildAccessAreaGroups();
    }
    // This is the one step that depends on yes or no; the provinces above are settled the same way
    // for both.
    country->SetGovernmentInExile(GetValue());
}
