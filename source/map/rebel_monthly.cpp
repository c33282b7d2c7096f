// The monthly pass of a rebel faction (defection and the independence
// draw), the faction's victory, a defecting province and the release of a
// country from provinces.

#include "map/rebel_faction.h"

#include "combat/combat.h"
#include "combat/combat_manager.h"
#include "country/country.h"
#include "diplomacy/casus_belli_use.h"
#include "diplomacy/diplomacy_status.h"
#include "diplomacy/war.h"
#include "gamestate/current_game_state.h"
#include "gamestate/player_screen.h"
#include "institutions/government.h"
#include "institutions/leader.h"
#include "institutions/technology.h"
#include "institutions/technology_status.h"
#include "map/area_group.h"
#include "map/map_lookups.h"
#include "map/owner_area.h"
#include "map/province.h"
#include "map/rebel_type.h"
#include "maths/mersenne_twister.h"
#include "messagehandler/message.h"
#include "messagehandler/message_handler.h"
#include "messagehandler/message_type_names.h"
#include "persistence/id_registry.h"
#include "platform/log.h"
#include "rules/defines.h"
#include "rules/modifier_key.h"
#include "text/localised_text.h"
#include "units/subunit.h"
#include "units/subunit_database.h"
#include "units/subunit_definition.h"
#include "units/unit.h"
#include "units/unit_kinds.h"
#include "units/unit_owners.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace
{
// Each army raised for a released country gets this many regiments, so it uses four identities:
// one for the army and three for its regiments.
constexpr int INDEPENDENCE_REGIMENTS = 3;
// In thousandths: 150 turns a full share of 1.000 into a chance of 15 in 100 per monthly draw.
constexpr std::int64_t INDEPENDENCE_SHARE = 150;

// Without a current game state the result is a default date, so callers need no null test of their
// own.
COrvDate GameDate()
{
    const CCurrentGameState* state = CCurrentGameState::Peek();
    return state != nullptr ? state->GetDate() : COrvDate();
}

// An owner without a country object counts as having no capital here, so the province passes as an
// ordinary one.
bool IsOwnersCapital(const CProvince& province)
{
    const CCountry* owner = province.GetOwner().GetCountry();
    return owner != nullptr && owner->GetCapital() == province.GetProvinceID();
}

// Only a running land battle in this very province counts; ended battles and other kinds are
// passed over, and with no manager there is no combat.
bool HasLandCombat(const CProvince& province)
{
    const CCombatManager* manager = CCombatManager::GetCurrent();
    if (manager == nullptr)
        return false;
    for (const CCombat* battle : manager->GetBattles())
        if (battle != nullptr && battle->GetLocation() == &province && battle->GetKind() == CCombat::KIND_LAND &&
            !battle->IsEnded())
            return true;
    return false;
}

// The unit leaves its battles, withdrawing from those still running, and
// passes from the rebels to the country.
void HandOverUnit(CUnit& unit, const CCountryTag& from, const CCountryTag& to, bool withLeader)
{
    const CUnitOwners& owners = GetUnitOwners();
    if (unit.IsInCombat())
    {
        // The retreat is set while the unit still belongs to its battles, because the next call
        // takes it out of all of them.
        if (owners.IsCombatActiveForSide(unit))
            unit.SetRetreating(true);
        owners.LeaveAllCombats(unit);
    }
    CCountry* source = from.GetCountry();
    CCountry* target = to.GetCountry();
    if (source == nullptr || target == nullptr)
        return;
    // The pointer is used again once the unit has changed hands, so taking the leader from the
    // source country must leave the leader object alive.
    CLeader* leader = withLeader && unit.GetLeader().IsValid() ? &unit.GetLeader() : nullptr;
    if (leader != nullptr)
        source->RemoveLeader(*leader);
    // Ownership passes through this pointer: the source country gives the unit up and the target
    // country takes it. A null result means there is nothing to move.
    std::unique_ptr<CUnit> taken = source->ReleaseUnit(unit);
    if (!taken)
        return;
    CUnit& moved = target->AddUnit(std::move(taken));
    moved.SetOwner(to);
    if (leader != nullptr)
        target->AddLeader(*leader);
    CProvince* location = moved.GetLocation();
    moved.SetLocation(location);
    moved.UpdateIntelLevel();
}

// The values are taken by value and moved on into the message, so callers should build a fresh set
// for each call. Without a game state nothing is shown.
void ShowToAll(const char* type, CMessage::CTextValues values, CProvince* province, const CCountryTag& country)
{
    CCurrentGameState* state = CCurrentGameState::Peek();
    if (state == nullptr)
        return;
    CMessageHandler& handler = CMessageHandler::GetInstance();
    ShowMessage(handler, state->GetInGameIdler(), &CPlayerScreen::GoToMessageProvince,
                CMessage(handler.GetMessageType(type), std::move(values), province, {}, {}, country, country));
}

} // namespace

// An owner's capital is never released, whatever its cores. For the rest, a core of the
// independence country is enough, and a type with defection needs no such core.
bool CRebelFaction::IsReleasable(const CProvince& province) const
{
    if (IsOwnersCapital(province) || !IsValidTarget(province))
        return false;
    if (m_Independence.IsValid() && province.HasCore(m_Independence))
        return true;
    return m_Type != nullptr && m_Type->HasDefection();
}

// Walks the faction's own list in its order; identities that match no province are skipped, so the
// result holds no null pointers.
std::vector<CProvince*> CRebelFaction::GetDemandedProvinces() const
{
    std::vector<CProvince*> demanded;
    for (const int id : m_Provinces)
        if (CProvince* province = FindGameStateProvince(id); province != nullptr && IsReleasable(*province))
            demanded.push_back(province);
    return demanded;
}

// The null tag means the provinces the faction holds. A valid tag means that country's provinces
// in the home province's area or one directly linked to it; the faction's province list is not
// consulted in that case.
std::vector<CProvince*> CRebelFaction::GetReleasableProvinces(const CCountryTag& tag) const
{
    if (!tag.IsValid())
        return GetDemandedProvinces();
    std::vector<CProvince*> releasable;
    const CCountry* country = tag.GetCountry();
    if (country == nullptr || m_HomeProvince == nullptr)
        return releasable;
    const COwnerArea& home = m_HomeProvince->GetOwnerArea();
    for (CProvince* province : country->GetOwnedProvinces())
    {
        if (province == nullptr)
            continue;
        const COwnerArea& area = province->GetOwnerArea();
        // Areas are compared by address, so this relies on provinces of one area returning the
        // same object.
        bool near = &area == &home;
        if (!near)
            for (const COwnerArea::SNeighbourLink& link : area.GetNeighbourLinks())
                if (link.m_Area == &home)
                {
                    near = true;
                    break;
                }
        if (near && IsReleasable(*province))
            releasable.push_back(province);
    }
    return releasable;
}

CCountryTag CRebelFaction::GetDefectionTarget(const CProvince& province) const
{
    if (m_Type == nullptr || !m_Type->HasDefection())
        return CCountryTag();
    for (const CCountryTag& core : province.GetCores())
    {
        // The receiver must own a province because AcceptDefection does nothing for a country
        // without one, and MonthlyUpdate would still hand the armies over.
        const CCountry* country = core.GetCountry();
        if (country == nullptr || core.IsRebel() || core.GetIndex() == province.GetOwner().GetIndex() ||
            country->GetNumberOfOwnedProvinces() < 1)
            continue;
        return core;
    }
    return CCountryTag();
}

void CRebelFaction::MonthlyUpdate()
{
    if (m_Dead || m_Type == nullptr)
        return;
    const COrvDate today = GameDate();
    // The independence tag decides the branch: without one, provinces defect singly to existing
    // countries; with one, the whole rising is settled by a single draw further down.
    if (!m_Independence.IsValid())
    {
        // Defection changes the list: walk a copy.
        const std::vector<int> provinces = m_Provinces;
        for (const int id : provinces)
        {
            CProvince* province = FindGameStateProvince(id);
            // The list alone is not enough: a province must still be under rebel control, and an
            // undecided land battle or the owner's capital puts it off.
            if (province == nullptr || !province->GetController().IsRebel())
                continue;
            if (HasLandCombat(*province) || IsOwnersCapital(*province))
                continue;
            // The delay runs in months from the day the rebels took control. Held since 1 March
            // with a delay of 3, the province can defect from 1 June on, that day included.
            COrvDate held = province->GetControlDate(m_RebelTag);
            held.AddMonths(m_Type->GetDefectDelay());
            // This leaves the whole pass, not just this province: entries after it in the list are
            // not looked at this month.
            if (today < held)
                return;
            const CCountryTag receiver = GetDefectionTarget(*province);
            CCountry* receiving = receiver.GetCountry();
            if (receiving == nullptr)
                continue;
            receiving->AcceptDefection(*province);
            // Gathered before any hand-over, so the province's unit list is not being walked while
            // units are placed anew. Armies of other factions in the province stay as they are.
            std::vector<CUnit*> present;
            for (CUnit* unit : province->GetUnits())
                if (unit != nullptr && HasUnit(unit->GetId()))
                    present.push_back(unit);
            for (CUnit* unit : present)
            {
                // The army leaves the faction's list first, so the faction no longer counts a unit
                // that belongs to the receiver. Here leaders do not go along, unlike at
                // independence.
                RemoveUnit(*unit);
                HandOverUnit(*unit, m_RebelTag, receiver, false);
            }
        }
        return;
    }

    const std::vector<CProvince*> demanded = GetDemandedProvinces();
    if (demanded.empty())
        return;
    // Starts at the latest date of the game so that any earlier control date replaces it.
    COrvDate earliest = CDefines::GetInstance().GetEndDate();
    for (const CProvince* province : demanded)
    {
        const COrvDate held = province->GetControlDate(m_RebelTag);
        if (held < earliest)
            earliest = held;
    }
    // The longest-held province opens the draw for all of them. With provinces held since 1
    // January and 1 May and a delay of 3, draws begin on 1 April or later, once both are on the
    // list.
    earliest.AddMonths(m_Type->GetDefectDelay());
    if (today < earliest)
        return;
    const std::int64_t n = static_cast<std::int64_t>(demanded.size());
    const std::int64_t m = static_cast<std::int64_t>(GetReleasableProvinces(CCountryTag()).size());
    // Guards the division below, where m is part of the divisor.
    if (m == 0)
        return;
    // Whole-number arithmetic in thousandths, multiplying before dividing to keep the precision.
    // Both counts come from GetDemandedProvinces, so with 4 and 4 the share is 4000000 / 4000 =
    // 1000, scaled is 100000 * 150 / 1000 = 15000, and the chance is 15.
    const std::int64_t share = n * 1000000 / (m * 1000);
    const std::int64_t scaled = share * 100000 / 1000 * INDEPENDENCE_SHARE / 1000;
    const std::int64_t chance = static_cast<std::int64_t>(std::lround(static_cast<double>(scaled) / 1000.0));
    // The cast to unsigned keeps the remainder within 0 to 99 even for a negative draw; a chance
    // of 15 succeeds on 0 to 14.
    if (chance > 0 && static_cast<std::int64_t>(static_cast<std::uint32_t>(GetRandom()) % 100) < chance)
        GainIndependence(CCountryTag());
}

// Returns false with nothing changed when there is no independence country or no province to
// release. The null tag is the rising winning by itself, which leads to war with the former
// owners; a valid tag releases that country's provinces without one.
bool CRebelFaction::GainIndependence(const CCountryTag& tag)
{
    if (!m_Independence.IsValid())
        return false;
    const std::vector<CProvince*> provinces = GetReleasableProvinces(tag);
    if (provinces.empty())
        return false;
    // Must be gathered before GrantIndependence, which overwrites the owners. Repeats are dropped
    // by country index, so five provinces of two owners give two wars.
    std::vector<CCountryTag> owners;
    for (const CProvince* province : provinces)
    {
        const CCountryTag& owner = province->GetOwner();
        if (std::none_of(owners.begin(), owners.end(),
                         [&owner](const CCountryTag& other) { return other.GetIndex() == owner.GetIndex(); }))
            owners.push_back(owner);
    }
    GrantIndependence(provinces, m_Independence);
    // GetUnits returns its own vector, so removing armies inside the loop is harmless to the walk.
    // All remaining armies pass over, wherever they stand, and take their leaders with them.
    for (CUnit* unit : GetUnits())
    {
        RemoveUnit(*unit);
        HandOverUnit(*unit, m_RebelTag, m_Independence, true);
    }
    CCountry* independent = m_Independence.GetCountry();
    if (independent != nullptr && m_Government != nullptr && m_Government->IsValid())
        independent->SetGovernment(const_cast<CGovernment&>(*m_Government));
    CCurrentGameState* state = CCurrentGameState::Peek();
    if (!tag.IsValid() && state != nullptr)
        for (const CCountryTag& owner : owners)
        {
            auto* war = new CWar;
            war->SetActionDate(GameDate());
            state->AddActiveWar(war);
            // The released country is the attacker and the former owner the defender; both sides
            // are in place before the name is generated.
            war->AddAttacker(true, false, m_Independence);
            war->AddDefender(true, false, owner);
            war->SetRevolutionary(true);
            war->GenerateName(true);
        }
    // Only marks the faction; from here on MonthlyUpdate returns at once for it.
    m_Dead = true;
    return true;
}

void CRebelFaction::GrantIndependence(const std::vector<CProvince*>& provinces, const CCountryTag& tag)
{
    CCountry* country = tag.GetCountry();
    if (provinces.empty() || country == nullptr || tag.IsRebel())
        return;
    // Copied before the loop changes owners. Only the first province's owner serves as the model
    // for technology and as the name in the message, even when several countries lose land.
    const CCountryTag oppressor = provinces.front()->GetOwner();
    // The last war is dated one day before today, in both directions of the relation.
    COrvDate truce = GameDate();
    truce.AddHours(-24);
    std::vector<int> listed;
    for (CProvince* province : provinces)
    {
        // A copy, because the owner is changed further down while the former one is still needed.
        // Provinces of A, A and B update two pairs of relations, not three.
        const CCountryTag owner = province->GetOwner();
        if (std::find(listed.begin(), listed.end(), owner.GetIndex()) == listed.end())
        {
            if (CDiplomacyStatus* status = country->GetRelation(owner.GetIndex()))
                status->SetLastWar(truce);
            if (const CCountry* former = owner.GetCountry())
                if (CDiplomacyStatus* status = former->GetRelation(tag.GetIndex()))
                    status->SetLastWar(truce);
            listed.push_back(owner.GetIndex());
        }
        province->ChangeOwnerAndController(tag, GameDate(), true, false, true);
        if (!province->HasCore(tag))
            province->AddCore(tag, true);
        // The capital moves only when the historical one is among the released provinces;
        // otherwise the present setting stays.
        const int historical = country->GetHistoricalCapital();
        if (historical == province->GetProvinceID() && country->GetCapital() != historical)
            country->SetCapital(province->GetProvinceID());
    }
    // Done once after the loop, when all the provinces have their new owner.
    RebuildAreaGroups();

    if (const CCountry* former = oppressor.GetCountry())
        for (const CTechnology* technology : GetTechnologies().GetTechnologyList())
        {
            if (technology == nullptr)
                continue;
            const int theirs = former->GetTechnologyStatus().GetLevel(*technology);
            const int ours = country->GetTechnologyStatus().GetLevel(*technology);
            // Levels are only raised, never lowered, and stay within the technology's maximum:
            // with 2 against 5 and a maximum of 4 the result is 4, while 3 against 1 stays 3.
            if (ours < theirs)
                country->GetTechnologyStatus().SetLevel(*technology, std::min(theirs, technology->GetMaxLevel()), false);
        }

    const CSubUnitDefinition* infantry = CSubUnitDataBase::GetInstance().FindByName("infantry_brigade");
    if (infantry != nullptr && infantry->IsValid())
        for (CProvince* province : provinces)
        {
            // Only provinces with a positive value raise an army, so a release may bring none at
            // all.
            if (province->GetModifier().GetValue(MODIFIER_IC).GetRaw() <= 0)
                continue;
            // Identities are never given twice: at the counter's end no army is raised.
            if (CUnit::GetCounter() > std::numeric_limits<std::int32_t>::max() - (1 + INDEPENDENCE_REGIMENTS))
            {
                LOG(LOG_CATEGORY_ERROR) << "No army raised for " << tag.ToString() << " in province "
                                        << province->GetProvinceID() << ": the unit identities are used up"
                                        << std::endl;
                // Leaves the loop but not the method: later provinces get no army either, while
                // the message and the ministers still follow.
                break;
            }
            auto created = std::make_unique<CArmy>();
            created->RegisterId(CUnit::TakeNewId());
            CUnit& army = country->AddUnit(std::move(created));
            army.SetLocation(province);
            for (int i = 0; i < INDEPENDENCE_REGIMENTS; ++i)
            {
                auto regiment = std::make_unique<CRegiment>();
                regiment->RegisterId(CUnit::TakeNewId());
                const std::string name = country->GenerateSubUnitName(*infantry, province, nullptr);
                regiment->SetName(name);
                // Recorded at once, so the name is already marked as used when the next regiment
                // asks for one.
                country->AddUsedUnitName(name);
                regiment->SetDefinition(*infantry);
                regiment->SetHome(province);
                regiment->RecalculateStats(false);
                army.AddSubUnit(std::move(regiment));
            }
            // Comes after the regiments have been added, so the army's figures take them in.
            army.RecalculateStats(false);
            const std::string name = country->GetUnitName(army);
            army.SetName(name);
            country->AddUsedUnitName(name);
            army.SetLocation(province);
            army.UpdateIntelLevel();
            GetUnitOwners().HandleUnitArrival(army, *province);
        }

    CMessage::CTextValues values;
    values.emplace_back("MESSENGER", GetLocalisedText("MESSAGE_HEAD_CHAN"));
    values.emplace_back("ACTOR", CountryNameOf(tag));
    values.emplace_back("OPRESSOR", CountryNameOf(oppressor));
    // The capital is read only now, after the loop above may have moved it.
    ShowToAll(MESSAGE_INDEPENDANCE, std::move(values), FindGameStateProvince(country->GetCapital()), tag);
    country->FillMinisterPositions(true, false);
}

void CCountry::AcceptDefection(CProvince& province)
{
    if (!m_Tag.IsValid() || GetNumberOfOwnedProvinces() < 1)
        return;
    // Copied before the change of owner, since the choice of message and the message itself still
    // need the former owner.
    const CCountryTag oldOwner = province.GetOwner();
    AddCasusBelliFor(m_Tag, oldOwner);
    const COrvDate today = GameDate();
    province.ChangeOwner(m_Tag, today, true);
    province.ChangeController(m_Tag, today, true, true, false);
    const CCurrentGameState* state = CCurrentGameState::Peek();
    const CCountryTag local = state != nullptr ? state->GetLocalTag() : CCountryTag();
    // The wording depends on the local player: the receiving country, the country losing the
    // province, or an onlooker, which is also the default without a valid local tag.
    const char* type = MESSAGE_OTHERDEFECT;
    if (local.IsValid() && local.GetIndex() == m_Tag.GetIndex())
        type = MESSAGE_THEYDEFECT;
    else if (local.IsValid() && local.GetIndex() == oldOwner.GetIndex())
        type = MESSAGE_WEDEFECT;
    CMessage::CTextValues values;
    values.emplace_back("COUNTRY", GetName());
    values.emplace_back("PROV", province.GetName());
    ShowToAll(type, std::move(values), &province, oldOwner);
}
