// The relation kinds: their saved form, expiry and links into the statuses.

#include "diplomacy/relation.h"

#include "country/country.h"
#include "diplomacy/casus_belli_type.h"
#include "diplomacy/casus_belli_use.h"
#include "diplomacy/diplomacy_members.h"
#include "diplomacy/diplomacy_status.h"
#include "gamestate/current_game_state.h"
#include "institutions/faction.h"
#include "map/area_group.h"
#include "map/map.h"
#include "map/map_province.h"
#include "map/owner_area.h"
#include "map/province.h"
#include "map/province_template.h"
#include "units/unit.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "persistence/writer.h"
#include "rules/defines.h"
#include "rules/static_modifier.h"

#include <algorithm>
#include <cstdint>

namespace
{
// The date comes back by reference and is read afresh on each call, so every lapse test in this
// file compares against the game's current date.
const COrvDate& Now()
{
    return CCurrentGameState::Get().GetDate();
}

// Dates, and the modifiers and province refresh that only a running game has.
bool InGame()
{
    return CCurrentGameState::Get().IsGameRunning();
}

// A tag without a country yields the null faction instead of a null pointer, so callers can
// compare factions or ask IsValid without a check of their own.
const CFaction& FactionOf(const CCountryTag& tag)
{
    const CCountry* country = tag.GetCountry();
    return country != nullptr ? country->GetFaction() : CNullFaction::GetInstance();
}

bool SameFaction(const CCountryTag& a, const CCountryTag& b)
{
    return FactionOf(a) == FactionOf(b);
}

// A tag without a country counts as not existing, and for influences and alignments that alone is
// enough to make them expire.
bool Exists(const CCountryTag& tag)
{
    const CCountry* country = tag.GetCountry();
    return country != nullptr && country->Exists();
}

// The whole days of a diplomacy constant; negative for a negative constant.
int WholeDays(EDiplomacyDefine define)
{
    // The raw value is in thousandths and the division drops the fraction: 2500 gives 2 days, and
    // -500 gives 0, not a negative number.
    return CDefines::GetInstance().Get(define).GetRaw() / 1000;
}

// A saved game brings the countries' timed modifiers back with their blocks,
// the ones that attached relations gave included, so a relation attached as
// it is read adds none.
bool IsReadingSave()
{
    return CCurrentGameState::Get().IsReadingSave();
}

// The sign is taken from the raw value because WholeDays would turn -500 into 0 and hide it. The
// expiry tests read a negative constant as "no time limit".
bool IsNegative(EDiplomacyDefine define)
{
    return CDefines::GetInstance().Get(define).GetRaw() < 0;
}

// start + hours is strictly before now.
bool HasRunOut(const COrvDate& start, std::int64_t hours)
{
    return static_cast<std::int64_t>(start.GetHours()) + hours < Now().GetHours();
}

// Every province redraws its relations, while a game runs.
void RefreshProvinces()
{
    if (InGame())
        CCurrentGameState::Get().QueueProvinceUpdate(CGameState::ALL_PROVINCES);
}

void UpdateOverlord(const CCountryTag& tag)
{
    if (CCountry* country = tag.GetCountry())
        country->UpdateOverlord();
}

// One key per faction serves both influences and alignments; what differs is which country of the
// pair carries the modifier.
const CStaticModifier* AlignTowardsModifier(const CFaction& faction)
{
    return CStaticModifierDataBase::GetInstance().FindByName(faction.GetAlignTowardsKey());
}

// The faction is looked up by the name stored at Attach, not through the country, which may have
// changed faction since. With no such country or no such modifier nothing happens.
void RemoveAlignTowardsModifiers(const CCountryTag& tag, const std::string& factionName)
{
    CCountry* country = tag.GetCountry();
    const CFaction& faction = CCurrentGameState::Get().FindFactionByName(factionName);
    if (const CStaticModifier* modifier = AlignTowardsModifier(faction); country != nullptr && modifier != nullptr)
        country->RemoveTimedModifier(*modifier);
}

void WriteDate(CWriter& writer, int key, const COrvDate& date)
{
    writer.WriteStringMember(key, date.ToString());
}

// Sets the link of a two-sided relation in both statuses of the pair.
template <class T>
void SetInBoth(const CRelation& relation, void (CDiplomacyStatus::*set)(T*), T* value)
{
    // Each side is tested by itself, so a null status skips just that side's link.
    if (CDiplomacyStatus* status = relation.GetFirstStatus())
        (status->*set)(value);
    if (CDiplomacyStatus* status = relation.GetSecondStatus())
        (status->*set)(value);
}

} // namespace

CRelation::CRelation() : m_StartDate(DEFAULT_DATE), m_EndDate(DEFAULT_DATE)
{
}

CRelation::~CRelation() = default;

void CRelation::WriteMembers(CWriter& writer) const
{
    writer.WriteStringMember(TOKEN_first, m_First.GetLetters());
    writer.WriteStringMember(TOKEN_second, m_Second.GetLetters());
    // A year of 1 or less means that no end date was set; CCasusBelli::IsExpired uses the same
    // test.
    if (m_EndDate.GetYear() > 1)
        WriteDate(writer, TOKEN_end_date, m_EndDate);
    // Cancel takes the place of the start date, so a cancelled relation that is read back keeps
    // whatever start date its object already had.
    if (m_Cancel)
        writer.WriteBool(TOKEN_cancel, true);
    else
        WriteDate(writer, TOKEN_start_date, m_StartDate);
}

// The end of the chain for the derived readers: they handle their own keys and pass the rest here.
// Every path consumes the value and returns true, so an unknown key cannot leave the reader in the
// middle of a block.
bool CRelation::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    // Both tags go through the virtual setters, so a kind that overrides them also sees the tags
    // that come from a save.
    case TOKEN_first: SetFirst(ReadTagMember(reader)); return true;
    case TOKEN_second: SetSecond(ReadTagMember(reader)); return true;
    case TOKEN_start_date: ReadDateMember(reader, m_StartDate); return true;
    case TOKEN_end_date: ReadDateMember(reader, m_EndDate); return true;
    case TOKEN_cancel: reader.ReadBool(m_Cancel); return true;
    default: reader.SkipValue(); return true;
    }
}

// The first country's list of relations, indexed by the second; GetSecondStatus swaps the roles.
// The lookup runs on each call, so both tags must be set before Attach or Detach.
CDiplomacyStatus* CRelation::GetFirstStatus() const
{
    const CCountry* country = m_First.GetCountry();
    return country != nullptr ? country->GetRelation(m_Second.GetIndex()) : nullptr;
}

CDiplomacyStatus* CRelation::GetSecondStatus() const
{
    const CCountry* country = m_Second.GetCountry();
    return country != nullptr ? country->GetRelation(m_First.GetIndex()) : nullptr;
}

bool CAlliance::IsExpired() const
{
    // Asking one side is enough, since CDependency::Attach records the bond in both statuses. A
    // null status counts as no bond. The validity test keeps two countries without a real faction
    // from losing their alliance as supposed partners.
    const CDiplomacyStatus* status = GetFirstStatus();
    return (status == nullptr || status->GetDependency() == nullptr) && FactionOf(GetFirst()).IsValid() &&
           SameFaction(GetFirst(), GetSecond());
}

int CAlliance::GetType() const
{
    return TOKEN_alliance;
}

void CAlliance::Attach()
{
    SetInBoth<CAlliance>(*this, &CDiplomacyStatus::SetAlliance, this);
    RefreshProvinces();
}

// Null goes into both statuses whichever alliance they hold, so an old alliance has to be detached
// before its successor is attached; the other way round would wipe the new links. The same holds
// for the other kinds that use SetInBoth.
void CAlliance::Detach()
{
    SetInBoth<CAlliance>(*this, &CDiplomacyStatus::SetAlliance, nullptr);
    RefreshProvinces();
}

bool CGuarantee::IsExpired() const
{
    // The comparison is strict: exactly 175200 hours after the start the guarantee still stands,
    // and one hour later it has run out.
    return HasRunOut(GetStartDate(), GUARANTEE_HOURS);
}

int CGuarantee::GetType() const
{
    return TOKEN_guarantee;
}

void CGuarantee::Attach()
{
    // Both statuses get the same pointer, so a reader has to compare GetFirst with its own tags to
    // tell the guarantor from the guaranteed; UpdateRelations does this.
    SetInBoth<CGuarantee>(*this, &CDiplomacyStatus::SetGuarantee, this);
}

void CGuarantee::Detach()
{
    SetInBoth<CGuarantee>(*this, &CDiplomacyStatus::SetGuarantee, nullptr);
}

// The starting balance of -1.000 marks a pact whose forces were not yet counted.
// ComputeForceBalance passes counts of zero or more, so it cannot produce a negative balance.
CNap::CNap() : m_Balance(CFixedPoint::FromRaw(-1000))
{
}

bool CNap::IsExpired() const
{
    // The term is added to a copy of the start date in calendar months, so its length in days
    // varies with the months it spans. The pact still holds at the end date itself.
    COrvDate end = GetStartDate();
    end.AddMonths(CDefines::GetInstance().Get(EDiplomacyDefine::NAP_EXPIRY_MONTHS).GetRaw() / 1000);
    return end < Now();
}

int CNap::GetType() const
{
    return TOKEN_nap;
}

void CNap::Attach()
{
    SetInBoth<CNap>(*this, &CDiplomacyStatus::SetPact, this);
    // Outside a running game the forces are not counted, and the pact keeps the balance and powers
    // it has, such as those ReadMember took from a save.
    if (InGame())
        ComputeForceBalance();
}

void CNap::Detach()
{
    SetInBoth<CNap>(*this, &CDiplomacyStatus::SetPact, nullptr);
}

namespace
{
// Strength is counted in sub-units, not units: one land unit with three sub-units adds 3. Units of
// other countries standing in the province are left out.
int LandSubUnitsOf(const CProvince& province, const CCountryTag& owner)
{
    int count = 0;
    for (const CUnit* unit : province.GetUnits())
        if (unit->IsLand() && unit->GetOwner().GetIndex() == owner.GetIndex())
            count += static_cast<int>(unit->GetSubUnits().size());
    return count;
}
} // namespace

// The land forces facing each other across the two countries' border: the
// first's provinces found through its owner-area groups, each neighbour of
// the second counted once for every province of the first it borders.
void CNap::ComputeForceBalance()
{
    // The sums are kept in 64 bits because a neighbour is added again for each province it
    // touches; they are cut to int only at the end.
    std::int64_t ours = 0;
    std::int64_t theirs = 0;
    const CCountry* first = GetFirst().GetCountry();
    const CMap* map = CMap::GetInstance();
    if (first != nullptr && map != nullptr)
    {
        for (const CAreaGroup* group : first->GetOwnerAreaGroups())
        {
            for (const COwnerArea* area : group->GetAreas())
            {
                // Areas with another owner are passed over, so only what the first country owns is
                // walked.
                if (area->GetOwnerTag().GetIndex() != GetFirst().GetIndex())
                    continue;
                for (const CProvince* province : area->GetProvinces())
                {
                    // The flag makes a province of the first count once however many neighbours it
                    // faces. If two provinces with 4 sub-units each both border one enemy province
                    // with 6, ours is 8, theirs is 12 and the balance 0.666.
                    bool borders = false;
                    for (const SAdjacency& record : province->GetTemplate()->GetAdjacencies())
                    {
                        const CProvince* neighbour = map->GetProvince(record.m_Neighbour);
                        // The null test must come before the owner test, which dereferences the
                        // neighbour. Impassable borders add nothing to either side.
                        if (record.m_Type == ADJACENCY_IMPASSABLE || neighbour == nullptr ||
                            neighbour->GetOwner().GetIndex() != GetSecond().GetIndex())
                            continue;
                        borders = true;
                        theirs += LandSubUnitsOf(*neighbour, GetSecond());
                    }
                    if (borders)
                        ours += LandSubUnitsOf(*province, GetFirst());
                }
            }
        }
    }
    // Only the upper bound needs cutting, as the counts cannot be negative.
    const auto clamp = [](std::int64_t value) { return static_cast<int>(std::min<std::int64_t>(value, INT32_MAX)); };
    SetPowers(clamp(ours), clamp(theirs));
}

void CNap::SetPowers(int ours, int theirs)
{
    m_OurPower = ours;
    m_TheirPower = theirs;
    // This branch also keeps the division below from dividing by zero. It depends on their power
    // alone, so 0 against 0 gives 1000.000 as well.
    if (theirs <= 0)
    {
        m_Balance = CFixedPoint::FromRaw(1000000);
        return;
    }
    // Thousandths: 2.000 when we are twice as strong.
    const std::int64_t raw = static_cast<std::int64_t>(ours) * 1000 / theirs;
    // The quotient can exceed 32 bits: 3000000 against 1 gives 3000000000 thousandths, which is
    // cut to 2147483647 instead of wrapping round.
    m_Balance = CFixedPoint::FromRaw(static_cast<std::int32_t>(std::clamp<std::int64_t>(raw, INT32_MIN, INT32_MAX)));
}

void CNap::WriteMembers(CWriter& writer) const
{
    writer.WriteFixedPoint(m_Balance, TOKEN_balance);
    writer.WriteInt(TOKEN_our_power, m_OurPower);
    writer.WriteInt(TOKEN_their_power, m_TheirPower);
    CRelation::WriteMembers(writer);
}

// The powers and the balance are read as stored, without a recount, so a loaded pact shows the
// figures of the time it was saved.
bool CNap::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_balance: reader.ReadFixedPoint(m_Balance); return true;
    case TOKEN_our_power: reader.ReadInt(m_OurPower); return true;
    case TOKEN_their_power: reader.ReadInt(m_TheirPower); return true;
    default: return CRelation::ReadMember(reader, token);
    }
}

bool CWarning::IsExpired() const
{
    // Shares the guarantee's term. As no status holds a warning, CDiplomacyStatus::UpdateRelations
    // does not reach this test.
    return HasRunOut(GetStartDate(), GUARANTEE_HOURS);
}

int CWarning::GetType() const
{
    return TOKEN_warning;
}

// The links are set before the two countries update their overlords, so the update finds the
// statuses in their new state. Detach keeps the same order.
void CDependency::Attach()
{
    SetInBoth<CDependency>(*this, &CDiplomacyStatus::SetDependency, this);
    UpdateOverlord(GetFirst());
    UpdateOverlord(GetSecond());
}

void CDependency::Detach()
{
    SetInBoth<CDependency>(*this, &CDiplomacyStatus::SetDependency, nullptr);
    UpdateOverlord(GetFirst());
    UpdateOverlord(GetSecond());
}

int CVassal::GetType() const
{
    return TOKEN_vassal;
}

bool CCasusBelli::IsExpired() const
{
    // Without an end date a casus belli does not lapse. With one it stays usable through the end
    // date itself.
    return GetEndDate().GetYear() > 1 && GetEndDate() < Now();
}

int CCasusBelli::GetType() const
{
    return TOKEN_casus_belli;
}

// Only the holder's status gets an entry; the target's status towards the holder is untouched.
void CCasusBelli::Attach()
{
    if (IsExpired())
        return;
    if (CDiplomacyStatus* status = GetFirstStatus())
        status->AddCasusBelli(this);
}

// Goes through LoseCasusBelli with notify set, so a detach may show the player a message. Code
// that wants to drop one silently has to bypass Detach, as UpdateRelations does. The object itself
// is not freed here.
void CCasusBelli::Detach()
{
    if (CDiplomacyStatus* status = GetFirstStatus())
        LoseCasusBelli(*this, *status, true);
}

const CCasusBelliType& CCasusBelli::GetCasusBelliType() const
{
    return CCasusBelliTypeDataBase::GetInstance().GetByIndex(m_TypeIndex);
}

void CCasusBelli::WriteMembers(CWriter& writer) const
{
    // The type is saved by name and turned back into an index on reading, so a save does not
    // depend on the order of the type database.
    writer.WriteStringMember(TOKEN_type, GetCasusBelliType().GetName());
    CRelation::WriteMembers(writer);
}

bool CCasusBelli::ReadMember(CReader& reader, int token)
{
    if (token != TOKEN_type)
        return CRelation::ReadMember(reader, token);
    std::string name;
    reader.ReadString(name);
    m_TypeIndex = CCasusBelliTypeDataBase::GetInstance().GetByName(name).GetIndex();
    return true;
}

bool CInfluence::IsExpired() const
{
    const CCountry* second = GetSecond().GetCountry();
    // These conditions end the influence at once, whatever time is left: a shared faction, a
    // target that has joined a real faction or become a puppet, or either country gone.
    if (SameFaction(GetFirst(), GetSecond()) || FactionOf(GetSecond()).IsValid() ||
        (second != nullptr && second->IsPuppet()) || !Exists(GetFirst()) || !Exists(GetSecond()))
        return true;
    // A negative constant switches the time limit off, so only the conditions above can end the
    // influence. Otherwise days become hours: 30 days run out after 720 hours.
    if (IsNegative(EDiplomacyDefine::DAYS_OF_INFLUENCE_RELATION_CHANGE))
        return false;
    return HasRunOut(GetStartDate(),
                     std::int64_t{WholeDays(EDiplomacyDefine::DAYS_OF_INFLUENCE_RELATION_CHANGE)} * 24);
}

int CInfluence::GetType() const
{
    return TOKEN_influence;
}

void CInfluence::Attach()
{
    const CFaction& faction = FactionOf(GetFirst());
    // The name is kept because Detach must remove the modifier of this faction even if the first
    // country has left it by then. As it is not saved, a loaded influence takes the faction the
    // first belongs to when attached.
    m_FactionName = faction.GetName();
    if (CDiplomacyStatus* status = GetSecondStatus())
        status->SetInfluence(this);
    if (CCountry* second = GetSecond().GetCountry())
    {
        second->SetInfluenced(true);
        if (!IsReadingSave())
            second->AddTimedModifier(faction.GetAlignTowardsKey(),
                                     WholeDays(EDiplomacyDefine::DAYS_OF_INFLUENCE_RELATION_CHANGE));
    }
}

void CInfluence::Detach()
{
    if (CDiplomacyStatus* status = GetSecondStatus())
        status->SetInfluence(nullptr);
    if (CCountry* second = GetSecond().GetCountry())
        second->SetInfluenced(false);
    RemoveAlignTowardsModifiers(GetSecond(), m_FactionName);
}

// Unlike an influence, an alignment does not end because the second country is in a faction: that
// faction is what the first is aligning towards.
bool CAlign::IsExpired() const
{
    if (SameFaction(GetFirst(), GetSecond()) || !Exists(GetFirst()) || !Exists(GetSecond()))
        return true;
    if (IsNegative(EDiplomacyDefine::DAYS_OF_ALIGN_RELATION_CHANGE))
        return false;
    return HasRunOut(GetStartDate(), std::int64_t{WholeDays(EDiplomacyDefine::DAYS_OF_ALIGN_RELATION_CHANGE)} * 24);
}

int CAlign::GetType() const
{
    return TOKEN_align;
}

// Mirrors CInfluence::Attach with the roles swapped: the faction is the second's, while the link
// and the modifier go to the first.
void CAlign::Attach()
{
    const CFaction& faction = FactionOf(GetSecond());
    m_FactionName = faction.GetName();
    if (CDiplomacyStatus* status = GetFirstStatus())
        status->SetAlignment(this);
    CCountry* first = GetFirst().GetCountry();
    if (first == nullptr || IsReadingSave())
        return;
    const CStaticModifier* modifier = AlignTowardsModifier(faction);
    // A modifier that is already running is left alone, so attaching does not restart its time.
    if (!first->HasTimedModifier(modifier))
        first->AddTimedModifier(faction.GetAlignTowardsKey(), WholeDays(EDiplomacyDefine::DAYS_OF_ALIGN_RELATION_CHANGE));
}

void CAlign::Detach()
{
    if (CDiplomacyStatus* status = GetFirstStatus())
        status->SetAlignment(nullptr);
    RemoveAlignTowardsModifiers(GetFirst(), m_FactionName);
}

// Worked out from the start date on each call; the stored end date plays no part. This hides the
// base's GetEndDate, which is not virtual, so a call through a CRelation pointer or reference
// returns the stored date instead.
COrvDate CAlign::GetEndDate() const
{
    COrvDate end = GetStartDate();
    end.AddHours(WholeDays(EDiplomacyDefine::DAYS_OF_ALIGN_RELATION_CHANGE) * 24);
    return end;
}

int CEmbargo::GetType() const
{
    return TOKEN_embargo;
}

// Linked in both statuses although it has a direction, so either country's side can find it;
// GetFirst and GetSecond tell which is which.
void CEmbargo::Attach()
{
    SetInBoth<CEmbargo>(*this, &CDiplomacyStatus::SetEmbargo, this);
}

void CEmbargo::Detach()
{
    SetInBoth<CEmbargo>(*this, &CDiplomacyStatus::SetEmbargo, nullptr);
}
