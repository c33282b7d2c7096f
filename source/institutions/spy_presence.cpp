// A country's spies in one country.

#include "institutions/spy_presence.h"

#include "country/country.h"
#include "diplomacy/ties_revision.h"
#include "rules/defines.h"
#include "rules/modifier.h"
#include "rules/modifier_key.h"
#include "rules/static_modifier.h"
#include "text/localised_text.h"

#include <algorithm>
#include <atomic>
#include <cstdint>

namespace
{
// The key stems of the missions in mission order, then of no mission.
const char* const MISSION_KEYS[SPYMISSION_MAX + 1] = {
    "SPYMISSION_COUNTER_ESPIONAGE",       "SPYMISSION_MILITARY",          "SPYMISSION_TECH",
    "SPYMISSION_BOOST_RULING_PARTY",      "SPYMISSION_BOOST_OUR_PARTY",   "SPYMISSION_LOWER_NATIONAL_UNITY",
    "SPYMISSION_INCREASE_THREAT",         "SPYMISSION_RAISE_NATIONAL_UNITY", "SPYMISSION_COVERT_OPS",
    "SPYMISSION_NONE",
};

std::string MissionKeyStem(int mission)
{
    // Any number outside the missions uses the last entry. GetPrimaryMission returns
    // SPYMISSION_MAX when there is no mission, and so gets the text for none.
    return MISSION_KEYS[mission >= 0 && mission < SPYMISSION_MAX ? mission : SPYMISSION_MAX];
}

// The named static modifier's values and name in the working copy, scaled by
// the level and then by the share; false when the data lacks the modifier.
bool RefreshScaledCopy(std::unique_ptr<CStaticModifier>& copy, int name, CFixedPoint level, CFixedPoint share)
{
    // The values are fetched afresh every time because Scale changes the copy in place; scaling an
    // old copy again would compound the factors.
    if (!CopyNamedStaticModifier(copy, name))
        return false;
    copy->Scale(level);
    copy->Scale(share);
    return true;
}
} // namespace

namespace
{
std::atomic<std::uint64_t> g_SpyArrivals{0};

void NoteSpyArrival(CFixedPoint level)
{
    // Only a level of at least one whole spy counts, so 0.999 does not.
    if (level.GetRaw() >= CFixedPoint::ONE)
        g_SpyArrivals.fetch_add(1, std::memory_order_relaxed);
}
} // namespace

std::uint64_t GetSpyArrivalCount()
{
    return g_SpyArrivals.load(std::memory_order_relaxed);
}

bool MissionAllowed(int mission, const CCountryTag& spying, const CCountryTag& target)
{
    const bool same = spying.GetIndex() == target.GetIndex();
    // Raising unity works only at home and the six missions listed last only abroad. The rest,
    // which include counter-espionage, boosting the ruling party and any unknown number, are
    // allowed in both.
    switch (mission)
    {
    case SPYMISSION_RAISE_NATIONAL_UNITY: return same;
    case SPYMISSION_MILITARY:
    case SPYMISSION_TECH:
    case SPYMISSION_BOOST_OUR_PARTY:
    case SPYMISSION_LOWER_NATIONAL_UNITY:
    case SPYMISSION_INCREASE_THREAT:
    case SPYMISSION_COVERT_OPS: return !same;
    default: return true;
    }
}

bool IsHostileMission(int mission)
{
    // Counter-espionage is not listed because its hostility depends on the two countries;
    // HasHostileMission decides that.
    switch (mission)
    {
    case SPYMISSION_MILITARY:
    case SPYMISSION_TECH:
    case SPYMISSION_BOOST_OUR_PARTY:
    case SPYMISSION_LOWER_NATIONAL_UNITY:
    case SPYMISSION_INCREASE_THREAT:
    case SPYMISSION_COVERT_OPS: return true;
    default: return false;
    }
}

// The target is the country the spies are in and the owner the one they work for. Two global
// notices follow the level from here on: an arrival when it grows or is brought in by a copy or
// move, and a ties change when spies may have appeared or gone.
CSpyPresence::CSpyPresence(const CCountryTag& target, const CCountryTag& owner) : m_Target(target), m_Owner(owner)
{
}

// The two unity modifiers are left out: they are only working copies, which
// ApplyNationalUnityMissions fills again when it needs them.
CSpyPresence::CSpyPresence(const CSpyPresence& other)
    : m_Level(other.m_Level), m_Priority(other.m_Priority), m_MissionPriorities(other.m_MissionPriorities),
      m_MissionShares(other.m_MissionShares), m_LastMissionChange(other.m_LastMissionChange),
      m_Target(other.m_Target), m_Owner(other.m_Owner), m_CovertPoints(other.m_CovertPoints)
{
    NoteSpyArrival(m_Level);
    NoteTiesChange();
}

CSpyPresence& CSpyPresence::operator=(const CSpyPresence& other)
{
    if (this != &other)
    {
        // The copy is completed before anything here changes, so an exception while copying leaves
        // this object as it was. The copy has no working modifiers, so moving it in also drops the
        // old ones.
        CSpyPresence copy(other);
        *this = std::move(copy);
    }
    return *this;
}

CSpyPresence::CSpyPresence() = default;

CSpyPresence::CSpyPresence(CSpyPresence&& other) noexcept
    : m_Level(other.m_Level), m_Priority(other.m_Priority), m_MissionPriorities(other.m_MissionPriorities),
      m_MissionShares(other.m_MissionShares), m_LastMissionChange(other.m_LastMissionChange),
      m_Target(std::move(other.m_Target)), m_Owner(std::move(other.m_Owner)), m_CovertPoints(other.m_CovertPoints),
      m_LowerUnityModifier(std::move(other.m_LowerUnityModifier)),
      m_RaiseUnityModifier(std::move(other.m_RaiseUnityModifier))
{
    // The source keeps its level, so if that is above zero its destructor will note a ties change
    // as well.
    NoteSpyArrival(m_Level);
    NoteTiesChange();
}

CSpyPresence& CSpyPresence::operator=(CSpyPresence&& other) noexcept
{
    m_Level = other.m_Level;
    m_Priority = other.m_Priority;
    m_MissionPriorities = other.m_MissionPriorities;
    m_MissionShares = other.m_MissionShares;
    m_LastMissionChange = other.m_LastMissionChange;
    m_Target = std::move(other.m_Target);
    m_Owner = std::move(other.m_Owner);
    m_CovertPoints = other.m_CovertPoints;
    m_LowerUnityModifier = std::move(other.m_LowerUnityModifier);
    m_RaiseUnityModifier = std::move(other.m_RaiseUnityModifier);
    NoteSpyArrival(m_Level);
    NoteTiesChange();
    return *this;
}
CSpyPresence::~CSpyPresence()
{
    // A presence without spies makes no tie, so its end changes nothing.
    if (m_Level.GetRaw() > 0)
        NoteTiesChange();
}

void CSpyPresence::Reset()
{
    // This has to look at the level before it is cleared below. The target and the owner are kept,
    // so the presence can be used again.
    if (m_Level.GetRaw() > 0)
        NoteTiesChange();
    m_Level = CFixedPoint();
    m_Priority = 0;
    m_MissionPriorities.fill(0);
    m_MissionShares.fill(CFixedPoint());
    m_LastMissionChange = DEFAULT_DATE;
    m_CovertPoints = CFixedPoint();
}

void CSpyPresence::SetLevel(CFixedPoint level)
{
    const CFixedPoint before = m_Level;
    m_Level = std::clamp(level, CFixedPoint(), CFixedPoint::FromRaw(MAX_SPY_LEVEL * CFixedPoint::ONE));
    // The comparison uses the clamped level, so adding to a full presence is no arrival. Going
    // from 0.4 to 0.8 is none either, as it stays below one spy, but 0.8 to 1.2 is.
    if (m_Level > before)
        NoteSpyArrival(m_Level);
    // Ties depend only on whether there are spies at all: 0 to 0.2 is noted, 0.2 to 3 is not.
    if ((m_Level.GetRaw() > 0) != (before.GetRaw() > 0))
        NoteTiesChange();
}

void CSpyPresence::SetMissionPriority(int value, int mission)
{
    // An unknown mission is ignored without a message, which also keeps the index inside the
    // array.
    if (mission < 0 || mission >= SPYMISSION_MAX)
        return;
    m_MissionPriorities[static_cast<std::size_t>(mission)] = value;
    // One changed priority changes the sum, and with it every share.
    RecomputeShares();
}

void CSpyPresence::SetMissionPriorities(const std::array<int, SPYMISSION_MAX>& values)
{
    m_MissionPriorities = values;
    RecomputeShares();
}

CFixedPoint CSpyPresence::GetMissionShare(int mission) const
{
    return mission >= 0 && mission < SPYMISSION_MAX ? m_MissionShares[static_cast<std::size_t>(mission)]
                                                    : CFixedPoint();
}

// Each share is its priority's part of the sum in thousandths, truncated, so
// that three equal priorities give 333 each and the shares may not add up.
void CSpyPresence::RecomputeShares()
{
    // The sum is kept in 64 bits because the priorities together may exceed an int.
    std::int64_t sum = 0;
    for (const int priority : m_MissionPriorities)
        sum += priority;
    for (std::size_t i = 0; i < m_MissionShares.size(); ++i)
    {
        // With no priorities set there is nothing to divide by, and every share is 0.
        if (sum == 0)
        {
            m_MissionShares[i] = CFixedPoint();
            continue;
        }
        // The result is in thousandths: priorities 1 and 2 give 1000000 / 3000 = 333 and 2000000 /
        // 3000 = 666.
        const std::int64_t share = static_cast<std::int64_t>(m_MissionPriorities[i]) * 1000000 / (sum * 1000);
        m_MissionShares[i] = CFixedPoint::FromRaw(static_cast<std::int32_t>(
            std::clamp<std::int64_t>(share, INT32_MIN, INT32_MAX)));
    }
}

void CSpyPresence::AddCovertPoints(CFixedPoint gain)
{
    const std::int64_t sum = std::int64_t{m_CovertPoints.GetRaw()} + gain.GetRaw();
    const std::int64_t cap = CDefines::GetInstance().Get(ECountryDefine::SPY_COVERT_OPS_MAX).GetRaw();
    // Only the upper side is limited by the define. With a cap of 100, 99.5 points and a gain of 1
    // end at 100, while a negative gain can take the points below zero.
    m_CovertPoints = CFixedPoint::FromRaw(static_cast<std::int32_t>(std::clamp<std::int64_t>(
        std::min(sum, cap), INT32_MIN, INT32_MAX)));
}

SpyMission CSpyPresence::GetPrimaryMission() const
{
    int best = SPYMISSION_MAX;
    for (int mission = 0; mission < SPYMISSION_MAX; ++mission)
    {
        const int priority = m_MissionPriorities[static_cast<std::size_t>(mission)];
        // The first mission with a positive priority is taken, and a later one must be strictly
        // higher to replace it, so a tie goes to the lower number: priorities 0, 2, 3, 3 choose
        // mission 2. Zero and negative priorities are never chosen.
        if (priority > 0 && (best == SPYMISSION_MAX || priority > m_MissionPriorities[static_cast<std::size_t>(best)]))
            best = mission;
    }
    return static_cast<SpyMission>(best);
}

bool CSpyPresence::HasAnyMission() const
{
    return std::any_of(m_MissionPriorities.begin(), m_MissionPriorities.end(), [](int p) { return p > 0; });
}

bool CSpyPresence::HasHostileMission() const
{
    for (int mission = 0; mission < SPYMISSION_MAX; ++mission)
        if (IsHostileMission(mission) && GetMissionPriority(mission) > 0)
            return true;
    if (GetMissionPriority(SPYMISSION_COUNTER_ESPIONAGE) <= 0)
        return false;
    const CCountry* target = m_Target.GetCountry();
    // Counter-espionage is hostile unless the target counts the owner as a friend. A target
    // without a country object has no friends and so counts as hostile.
    return target == nullptr || !target->IsFriend(m_Owner, false);
}

CFixedPoint CSpyPresence::GetEffectiveLevel() const
{
    // The level is turned into thousandths of the highest level, so half of it gives 500. The
    // target's counter-intelligence is taken off in the same unit: a full level against 0.25
    // leaves 750. The result may be negative, and without a country object nothing is taken off.
    std::int64_t effective = std::int64_t{m_Level.GetRaw()} * 1000 / (MAX_SPY_LEVEL * CFixedPoint::ONE);
    if (const CCountry* target = m_Target.GetCountry())
        effective -= target->GetCumulativeModifier().GetValue(MODIFIER_COUNTER_INTELLIGENCE).GetRaw();
    return CFixedPoint::FromRaw(static_cast<std::int32_t>(std::clamp<std::int64_t>(effective, INT32_MIN, INT32_MAX)));
}

std::string CSpyPresence::GetMissionTitleKey(int mission)
{
    return MissionKeyStem(mission) + "_TITLE";
}

std::string CSpyPresence::GetMissionDescriptionKey(int mission)
{
    return MissionKeyStem(mission) + "_DESC";
}

std::string CSpyPresence::GetMissionTitle(int mission)
{
    return GetLocalisedText(GetMissionTitleKey(mission));
}

std::string CSpyPresence::GetMissionDescription(int mission)
{
    return GetLocalisedText(GetMissionDescriptionKey(mission));
}

void CSpyPresence::ApplyNationalUnityMissions(CModifier& cumulative)
{
    // The priority is tested first, so a mission that is not being run leaves its working copy
    // alone. If the data lacks the modifier, nothing is added. MissionAllowed is not asked here;
    // the priority alone decides.
    if (GetMissionPriority(SPYMISSION_LOWER_NATIONAL_UNITY) > 0 &&
        RefreshScaledCopy(m_LowerUnityModifier, STATIC_MODIFIER_SPY_LOWER_NATIONAL_UNITY, m_Level,
                          GetMissionShare(SPYMISSION_LOWER_NATIONAL_UNITY)))
        cumulative.Add(*m_LowerUnityModifier);
    // This mission has its own working copy because its values and share differ from those of the
    // first.
    if (GetMissionPriority(SPYMISSION_RAISE_NATIONAL_UNITY) > 0 &&
        RefreshScaledCopy(m_RaiseUnityModifier, STATIC_MODIFIER_SPY_RAISE_NATIONAL_UNITY, m_Level,
                          GetMissionShare(SPYMISSION_RAISE_NATIONAL_UNITY)))
        cumulative.Add(*m_RaiseUnityModifier);
}
