// A country's status towards another country.

#include "diplomacy/diplomacy_status.h"

#include "diplomacy/casus_belli_use.h"
#include "diplomacy/diplomacy.h"
#include "diplomacy/relation.h"
#include "diplomacy/trade_route.h"
#include "gamestate/current_game_state.h"
#include "institutions/occupation_policy.h"
#include "map/search_inputs.h"
#include "maths/state_hash.h"
#include "rules/defines.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "persistence/writer.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cstdint>
#include <string>

namespace
{
// Both counters are shared by every status of the process. A reader keeps the number beside its
// result and later compares for equality; the relaxed order keeps the count exact but does not
// make the lists themselves readable from another thread.
std::atomic<std::uint64_t> g_TradeRouteRevision{0};
std::atomic<std::uint64_t> g_StandingRevision{0};

void NoteTradeRouteChange()
{
    g_TradeRouteRevision.fetch_add(1, std::memory_order_relaxed);
}

// Dates at year 1 or before are the "never" of a new status and are not saved.
void WriteDateIfSet(CWriter& writer, int key, const COrvDate& date)
{
    if (date.GetYear() > 1)
        writer.WriteStringMember(key, date.ToString());
}
} // namespace

CDiplomacyStatus::CDiplomacyStatus(const CCountryTag& target)
    : m_Target(target), m_OccupationPolicy(&CNullOccupationPolicy::GetInstance())
{
    // The route list is still empty here, so Clear does not reach for the running game and a
    // status can be built before one exists.
    Clear();
}

CDiplomacyStatus::~CDiplomacyStatus()
{
    // A status that goes away changes the standings too. This also runs for the moved-from
    // statuses left behind while a country's array is filled, which merely raises the count.
    NoteStandingChange();
}

void CDiplomacyStatus::Clear()
{
    NoteStandingChange();
    EndTradeRoutes();
    m_Alliance = nullptr;
    m_Dependency = nullptr;
    m_Guarantee = nullptr;
    m_War = nullptr;
    m_UndeclaredWar = nullptr;
    m_Pact = nullptr;
    m_Influence = nullptr;
    m_Alignment = nullptr;
    m_Embargo = nullptr;
    // The pointers above are emptied directly and not through SetLink, so their bits have to be
    // dropped here; otherwise the assertion in Hash would fail.
    m_Links = 0;
    m_Value = CFixedPoint();
    m_CasusBelli.RemoveAll();
    m_Threat = CFixedPoint();
    SetOccupationPolicy(nullptr);
    m_MilitaryAccess = false;
    m_FightingTogether = false;
    m_LastWar = DEFAULT_DATE;
    m_LastSendDiplomat = DEFAULT_DATE;
    m_Debt = CFixedPoint();
    m_DailyRepay = CFixedPoint();
    m_AllowDebts = false;
    m_NextWargoalDate = DEFAULT_DATE;
}

bool CDiplomacyStatus::IsCleared() const
{
    // These are the members that WriteMembers saves, with the same limit of year 1 for dates. The
    // links are left out because the diplomacy saves the relations itself. A newly saved member
    // has to be added here, in WriteMembers and in ReadMember.
    return m_Value == CFixedPoint() && m_Threat == CFixedPoint() && !m_MilitaryAccess &&
           m_LastSendDiplomat.GetYear() <= 1 && m_NextWargoalDate.GetYear() <= 1 && m_LastWar.GetYear() <= 1 &&
           !m_OccupationPolicy->IsValid() && !m_AllowDebts && m_Debt == CFixedPoint() &&
           m_DailyRepay == CFixedPoint();
}

void CDiplomacyStatus::Hash(CStateHash& hash) const
{
    // HasWar and its like trust the bits alone, so a pointer set without SetLink would give wrong
    // answers; debug builds stop here.
    assert(m_Links == LinksFromPointers());
    hash.AddWords(CStateHash::Pack(m_Value.GetRaw(), m_Threat.GetRaw()),
                  CStateHash::Pack(m_Debt.GetRaw(), m_DailyRepay.GetRaw()),
                  CStateHash::Pack(m_LastSendDiplomat.GetHours(), m_LastWar.GetHours()),
                  CStateHash::Pack(m_NextWargoalDate.GetHours(), m_CasusBelli.GetSize()));
    // The three flags take the values 1, 2 and 4 and the links start at 8, so they share one word
    // without overlap: military access with an alliance gives 1 + 8 = 9.
    hash.AddWords(CStateHash::Pack(m_OccupationPolicyIndex, m_TradeRoutes.GetSize()),
                  (m_MilitaryAccess ? 1u : 0u) | (m_FightingTogether ? 2u : 0u) | (m_AllowDebts ? 4u : 0u) |
                      m_Links);
    for (const CTradeRoute* route : m_TradeRoutes)
        route->Hash(hash);
}

std::uint16_t CDiplomacyStatus::LinksFromPointers() const
{
    return static_cast<std::uint16_t>(
        (m_Alliance != nullptr ? LINK_ALLIANCE : 0) | (m_Dependency != nullptr ? LINK_DEPENDENCY : 0) |
        (m_Guarantee != nullptr ? LINK_GUARANTEE : 0) | (m_War != nullptr ? LINK_WAR : 0) |
        (m_UndeclaredWar != nullptr ? LINK_UNDECLARED_WAR : 0) | (m_Pact != nullptr ? LINK_PACT : 0) |
        (m_Influence != nullptr ? LINK_INFLUENCE : 0) | (m_Alignment != nullptr ? LINK_ALIGNMENT : 0) |
        (m_Embargo != nullptr ? LINK_EMBARGO : 0));
}

void CDiplomacyStatus::SetValue(CFixedPoint value)
{
    // Raw figures are thousandths: a raw 250000 is cut to 200000, which is 200.000. The mark below
    // is set even when the value comes out unchanged.
    m_Value = std::clamp(value, CFixedPoint::FromRaw(-MAX_VALUE_RAW), CFixedPoint::FromRaw(MAX_VALUE_RAW));
    m_Changed = true;
}

void CDiplomacyStatus::SetOccupationPolicy(const COccupationPolicy* policy)
{
    // The null policy replaces a null pointer, so the policy can be used without a test. The index
    // is kept beside it for the hash and has to change together with it.
    m_OccupationPolicy = policy != nullptr ? policy : &CNullOccupationPolicy::GetInstance();
    m_OccupationPolicyIndex = m_OccupationPolicy->IsValid() ? m_OccupationPolicy->GetIndex() : -1;
}

bool CDiplomacyStatus::HasTruce(const COrvDate& now) const
{
    if (m_War != nullptr)
        return false;
    // Taken in 64 bits so that two distant dates cannot overflow. With a limit of 2400 hours, 2399
    // hours after the war the truce holds and at 2400 it is over; a last war later than now gives
    // a negative span and no truce.
    const std::int64_t since = static_cast<std::int64_t>(now.GetHours()) - m_LastWar.GetHours();
    return since >= 0 && since < TRUCE_HOURS;
}

void CDiplomacyStatus::SetFightingTogether(bool together)
{
    // Only a real change is counted, as each count makes the answers kept under the old number
    // stale.
    if (together != m_FightingTogether)
        NoteStandingChange();
    m_FightingTogether = together;
}

void CDiplomacyStatus::SetWar(CWar* war)
{
    // SetLink closes the search watch for a war but leaves the standing count alone, so the count
    // is raised here.
    if (war != m_War)
        NoteStandingChange();
    // The war is stored before the influence and the routes end, so whatever reads this status
    // while they are detached sees the new state.
    SetLink(m_War, war, LINK_WAR);
    if (CInfluence* influence = m_Influence)
        CCurrentGameState::Get().GetDiplomacy().EndRelation(influence);
    EndTradeRoutes();
}

void CDiplomacyStatus::AddTradeRoute(CTradeRoute* route)
{
    m_TradeRoutes.AddTail(route);
    NoteTradeRouteChange();
}

void CDiplomacyStatus::RemoveTradeRoute(CTradeRoute* route)
{
    m_TradeRoutes.RemoveValue(route);
    // Counted even if the route was not listed; one count too many only makes a reader look again.
    NoteTradeRouteChange();
}

std::uint64_t CDiplomacyStatus::GetTradeRouteRevision()
{
    return g_TradeRouteRevision.load(std::memory_order_relaxed);
}

std::uint64_t CDiplomacyStatus::GetStandingRevision()
{
    return g_StandingRevision.load(std::memory_order_relaxed);
}

void CDiplomacyStatus::NoteEntryChange()
{
    // The standing count stays as it is: military access, for one, opens the way for units without
    // changing whose side a country takes.
    CSearchInputs::CloseWatch();
}

void CDiplomacyStatus::NoteStandingChange()
{
    CSearchInputs::CloseWatch();
    g_StandingRevision.fetch_add(1, std::memory_order_relaxed);
}

void CDiplomacyStatus::EndTradeRoutes()
{
    while (!m_TradeRoutes.IsEmpty())
    {
        // The head is fetched anew each time because ending a route changes the list. The route is
        // taken off here first, so the loop moves on without relying on Detach, and it is deleted
        // by the end of the turn.
        CTradeRoute* route = m_TradeRoutes.GetHead()->GetValue();
        m_TradeRoutes.RemoveValue(route);
        NoteTradeRouteChange();
        CCurrentGameState::Get().GetDiplomacy().EndRelation(route);
    }
}

CTradeRoute* CDiplomacyStatus::FindTradeRoute(const CTradeRoute& route) const
{
    // Routes are compared by their terms and not by address, so a route that is not listed itself
    // can serve as the pattern.
    for (CTradeRoute* candidate : m_TradeRoutes)
        if (candidate->IsSameDeal(route))
            return candidate;
    return nullptr;
}

CFixedPoint CDiplomacyStatus::GetDailyRepay()
{
    // Not a plain getter: the result is stored in a member that is both hashed and saved, so
    // calling it can change the game's state. GetStoredDailyRepay reads without that effect.
    if (m_Debt.GetRaw() > 0 && m_DailyRepay.GetRaw() <= 0)
    {
        const std::int64_t years = CDefines::GetInstance().Get(EDiplomacyDefine::YEARS_TO_REPAY_DEBT).GetRaw();
        // Days of repayment in thousandths: the years x 365.
        const std::int64_t days = years * 365;
        // Guards the division below. The stored -0.001 is still not positive, so the next call
        // computes again.
        if (days == 0)
            m_DailyRepay = CFixedPoint::FromRaw(-1);
        else
        {
            // A debt of 73.000 over 2.000 years is 73000 * 1000 / 730000 = 100, or 0.100 a day. A
            // tiny debt can round down to 0 and is then computed again at each call. The clamp
            // matters for a span under a thousandth of the usual scale, where the quotient can
            // outgrow 32 bits.
            const std::int64_t raw = static_cast<std::int64_t>(m_Debt.GetRaw()) * 1000 / days;
            m_DailyRepay = CFixedPoint::FromRaw(static_cast<std::int32_t>(
                std::clamp<std::int64_t>(raw, INT32_MIN, INT32_MAX)));
        }
    }
    return m_DailyRepay;
}

bool CDiplomacyStatus::IsGuaranting() const
{
    // The guarantor is the relation's first country. If that is not the target, it is this
    // country, as the link joins just these two.
    return m_Guarantee != nullptr && m_Guarantee->GetFirst() != m_Target;
}

bool CDiplomacyStatus::IsGuaranteed() const
{
    return m_Guarantee != nullptr && m_Guarantee->GetFirst() == m_Target;
}

bool CDiplomacyStatus::IsOverlord() const
{
    // A vassal relation names the overlord first. With A over B, A's status towards B answers true
    // here and B's status towards A answers true in IsVassal. Other kinds of dependency count for
    // neither.
    return m_Dependency != nullptr && m_Dependency->GetType() == TOKEN_vassal && m_Dependency->GetSecond() == m_Target;
}

bool CDiplomacyStatus::IsVassal() const
{
    return m_Dependency != nullptr && m_Dependency->GetType() == TOKEN_vassal && m_Dependency->GetFirst() == m_Target;
}

bool CDiplomacyStatus::HasFriendlyAgreement() const
{
    return m_Alliance != nullptr || m_MilitaryAccess || IsOverlord() || IsVassal() || IsGuaranting() ||
           IsGuaranteed();
}

bool CDiplomacyStatus::HasHostileAgreement(const CCountryTag& actor, const CCountryTag& target) const
{
    // The war bit is tested first, which spares the search through the casus belli types.
    return HasWar() || CanUseAnyCasusBelli(*this, actor, target);
}

void CDiplomacyStatus::WriteMembers(CWriter& writer) const
{
    // With its fraction, so that a joining player gets the host's value.
    writer.WriteFixedPoint(m_Value, TOKEN_value);
    writer.WriteFixedPoint(m_Threat, TOKEN_threat);
    if (m_MilitaryAccess)
        writer.WriteBool(TOKEN_military_access, true);
    WriteDateIfSet(writer, TOKEN_last_send_diplomat, m_LastSendDiplomat);
    WriteDateIfSet(writer, TOKEN_next_wargoal_date, m_NextWargoalDate);
    WriteDateIfSet(writer, TOKEN_last_war, m_LastWar);
    // The policy is saved by its key, not its index, and ReadOccupationPolicy finds it again by
    // name.
    if (m_OccupationPolicy->IsValid())
        writer.WriteStringMember(TOKEN_occupation_policy, m_OccupationPolicy->GetKey());
    if (m_AllowDebts)
        writer.WriteBool(TOKEN_debtaction_action, true);
    if (m_Debt != CFixedPoint())
        writer.WriteFixedPoint(m_Debt, TOKEN_debt);
    if (m_DailyRepay != CFixedPoint())
        writer.WriteFixedPoint(m_DailyRepay, TOKEN_dailyrepay);
}

bool CDiplomacyStatus::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_value: ReadValue(reader); return true;
    case TOKEN_threat: reader.ReadFixedPoint(m_Threat); return true;
    case TOKEN_military_access: reader.ReadBool(m_MilitaryAccess); return true;
    case TOKEN_last_war: ReadDate(reader, m_LastWar); return true;
    case TOKEN_last_send_diplomat: ReadDate(reader, m_LastSendDiplomat); return true;
    case TOKEN_next_wargoal_date: ReadDate(reader, m_NextWargoalDate); return true;
    case TOKEN_occupation_policy: ReadOccupationPolicy(reader); return true;
    case TOKEN_debtaction_action: reader.ReadBool(m_AllowDebts); return true;
    case TOKEN_debt: reader.ReadFixedPoint(m_Debt); return true;
    case TOKEN_dailyrepay: reader.ReadFixedPoint(m_DailyRepay); return true;
    // An unknown key still has its value consumed, so reading goes on at the next key.
    default: reader.SkipValue(); return true;
    }
}

void CDiplomacyStatus::ReadValue(CReader& reader)
{
    // Older files hold a whole number; the text form reads either.
    CFixedPoint value;
    // Going through SetValue holds a saved figure to the limits and marks the status changed; if
    // nothing can be read, the old value stays.
    if (reader.ReadFixedPoint(value))
        SetValue(value);
}

void CDiplomacyStatus::ReadDate(CReader& reader, COrvDate& date)
{
    std::string text;
    if (reader.ReadString(text))
        date.FromString(text);
}

void CDiplomacyStatus::ReadOccupationPolicy(CReader& reader)
{
    std::string name;
    if (!reader.ReadString(name))
        return;
    // A name the database does not know leaves the present policy in place.
    if (const COccupationPolicy* policy = COccupationPolicyDataBase::GetInstance().FindByName(name))
        SetOccupationPolicy(policy);
}
