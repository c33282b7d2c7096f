// A country's alignment between the ideology groups: the triangle of their
// corners, the drift of a country outside every faction, and the distances
// that the diplomacy, threat and faction rules read. All amounts are
// thousandths with 64-bit products and the quotient rule of CFixedPoint.

#include "country/alignment.h"

#include "country/country.h"
#include "country/country_database.h"
#include "institutions/faction.h"
#include "institutions/ideology.h"
#include "diplomacy/diplomacy_status.h"
#include "map/map.h"
#include "map/map_province.h"
#include "map/province.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "persistence/writer.h"
#include "rules/defines.h"
#include "rules/modifier_key.h"
#include "rules/static_modifier.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace
{
// The push-away terms apply only closer than 200 units (40,000 squared).
constexpr std::int64_t PUSH_SQUARED_LIMIT = 40000;
// In whole units, and the root of PUSH_SQUARED_LIMIT: the repulsion fades to 0 just where the
// push-away terms stop applying. Change the two together.
constexpr std::int64_t REPULSION_RANGE = 200;
// A multiplier of 100, in thousandths, taken when the faction has no IC to divide by.
constexpr std::int32_t MAX_REPULSION_FACTOR = 100000;

// Narrows to 32 bits, so the 64-bit result handed in must stay within about ±2,147,483 units.
CFixedPoint Fixed(std::int64_t raw)
{
    return CFixedPoint::FromRaw(static_cast<std::int32_t>(raw));
}

CFixedPoint Define(EAlignmentDefine index)
{
    return CDefines::GetInstance().Get(index);
}

// value × (1 + m), m in thousandths.
CFixedPoint Scale(CFixedPoint value, CFixedPoint m)
{
    // Divides last to keep the thousandths: a value of 2000 with m = 250 gives 2000 × 1250 / 1000
    // = 2500.
    return Fixed(std::int64_t{value.GetRaw()} * (1000 + std::int64_t{m.GetRaw()}) / 1000);
}

const CCountry* FindCountry(const CCountryTag& tag)
{
    return CCountryDataBase::GetInstance().GetCountryByIndex(tag.GetIndex());
}

// Base IC is the country's maximum IC, a whole number.
std::int64_t GetBaseIC(const CCountry* country)
{
    return country != nullptr ? country->GetMaxIC() : 0;
}

// Both susceptibility factors, after the term's weight.
CFixedPoint ApplySusceptibility(CFixedPoint value, const CFaction& faction, const CCountry& country)
{
    const CModifier& modifier = country.GetGlobalModifier();
    value = Scale(value, modifier.GetValue(MODIFIER_SUSEPTIBILITY));
    // A negative index means the faction has no susceptibility of its own, and the second factor
    // is then 1. Otherwise the two compound: 10% and 20% give 1.1 × 1.2 = 1.32, not 1.3.
    const int own = faction.GetSusceptibilityIndex();
    return Scale(value, own >= 0 ? modifier.GetValue(own) : CFixedPoint());
}

// Every pull term returns 0 on this test, in line with Update, which never lets a member drift.
bool IsFactionMember(const CCountry& country)
{
    return country.GetFaction().IsValid();
}

// The first member, or the null country.
const CCountry* GetLeader(const CFaction& faction)
{
    return FindCountry(faction.GetFactionLeader());
}

// The faction's progress as a percentage of every province's points.
std::int64_t GetWorldSharePercent(const CFaction& faction)
{
    std::int64_t total = 0;
    if (const CMap* map = CMap::GetInstance())
        for (const CProvince* province : map->GetProvinces())
            if (province != nullptr)
                total += std::int64_t{province->GetVictoryPoints()} * 1000;
    const std::int64_t progress = faction.GetProgress().GetRaw();
    // Progress of 250000 against a total of 1000000 gives a share of 250, returned as 25000, which
    // is 25.000 percent. With no map or no points the progress itself stands in for the share,
    // which avoids a division by zero.
    const std::int64_t share = total != 0 ? progress * 1000 / total : progress;
    return share * 100000 / 1000;
}

// Whole-number square root by Newton's steps from n / 2.
std::int64_t IntegerSquareRoot(std::int64_t n)
{
    // 0 and 1 are their own roots, and n / 2 would be 0 for them and then divide n below.
    if (n <= 1)
        return n;
    std::int64_t g = n / 2;
    // The steps fall until one no longer gets smaller, which leaves the root rounded down: for 10,
    // g goes from 5 to 3, the next step is 3 again, and 3 is returned.
    for (std::int64_t h = (g + n / g) / 2; h < g; h = (g + n / g) / 2)
        g = h;
    return g;
}
} // namespace

CAlignment::CAlignment()
{
    Reset();
    // Called for its side effects: a zero drift computes the triangle and its centre. The ideology
    // groups should be loaded by then, since a triangle with any size is not computed again.
    ClampDrift(SDrift{});
}

CAlignment::~CAlignment() = default;

void CAlignment::WriteMembers(CWriter& writer) const
{
    // The pulls and the triangle are not written. The triangle comes from the ideology groups, and
    // the pulls of a newly made object read 0 until its next drift.
    writer.WritePointFixed(TOKEN_position, m_X, m_Y);
    // A game that never took a step keeps the null date, which is not written.
    if (m_NextStepDate != COrvDate())
        writer.WriteStringMember(TOKEN_date, m_NextStepDate.ToString());
}

bool CAlignment::ReadMember(CReader& reader, int token)
{
    if (token == TOKEN_date)
    {
        std::string text;
        if (reader.ReadString(text))
            m_NextStepDate.FromString(text);
        // The key counts as handled even when its value can't be read; the old date then stays.
        return true;
    }
    if (token != TOKEN_position)
        return false;
    CFixedPoint x = m_X;
    CFixedPoint y = m_Y;
    // The point is stored as read, without clamping, and an unreadable one leaves the old point in
    // place.
    if (reader.ReadPointFixed(x, y))
        SetPosition(x, y);
    return true;
}

void CAlignment::Reset()
{
    m_X = CFixedPoint();
    m_Y = CFixedPoint();
    m_NextStepDate = COrvDate();
    // Also fits the pulls to the current number of groups. The triangle is left as it is.
    m_LastPull.assign(CIdeologyDataBase::GetInstance().GetGroups().size(), CFixedPoint());
}

void CAlignment::SetPosition(CFixedPoint x, CFixedPoint y)
{
    m_X = x;
    m_Y = y;
}

CFixedPoint CAlignment::GetLastDrift(int group) const
{
    // The sign is tested first, because a negative index cast to size_t would become a huge one.
    return group >= 0 && static_cast<std::size_t>(group) < m_LastPull.size()
               ? m_LastPull[static_cast<std::size_t>(group)]
               : CFixedPoint();
}

void CAlignment::Update(const CCountry& country)
{
    const CFaction& faction = country.GetFaction();
    if (faction.IsValid())
    {
        // The leader's own point is the one the members copy, so it must not move here.
        if (faction.GetNumberOfMembers() > 0 && faction.GetFactionLeader() == country.GetTag())
            return;
        if (const CCountry* leader = GetLeader(faction))
        {
            // The leader's point is read before anything is written, in case
            // the two alignments are one.
            const CFixedPoint x = leader->GetAlignment().GetX();
            const CFixedPoint y = leader->GetAlignment().GetY();
            SetPosition(x, y);
        }
        // A member whose leader can't be found keeps its point and doesn't drift.
        return;
    }
    const SDrift allowed = ClampDrift(ComputeDrift(country));
    m_X += allowed.m_X;
    m_Y += allowed.m_Y;
}

SDrift CAlignment::ComputeDrift(const CCountry& country)
{
    const std::vector<CIdeologyGroup*>& groups = CIdeologyDataBase::GetInstance().GetGroups();
    // Keeps one pull per group at the same index, which the second loop relies on when it pairs
    // pulls with corners.
    m_LastPull.resize(groups.size());
    for (std::size_t i = 0; i < groups.size(); ++i)
    {
        const CIdeologyGroup& group = *groups[i];
        if (!group.IsValid())
        {
            // A zero pull keeps the slot, so later groups keep their indexes and this one adds
            // nothing to the drift.
            m_LastPull[i] = CFixedPoint();
            continue;
        }
        CFixedPoint pull = GetRelationPull(group, country) + GetIdeologyPull(group, country) +
                           GetProximityPull(group, country);
        // The squared distance is in thousandths, hence the division before comparing it with
        // whole squared units. The influence pull is added outside this test and works at any
        // distance.
        if (GetSquaredDistance(group.GetX(), group.GetY()) / 1000 < PUSH_SQUARED_LIMIT)
            pull -= GetRevanchismPull(group, country) + GetThreatPull(group, country) +
                    GetRepulsionPull(group, country);
        pull += GetInfluencePull(group, country);
        m_LastPull[i] = pull;
    }

    std::int64_t driftX = 0;
    std::int64_t driftY = 0;
    for (std::size_t i = 0; i < m_LastPull.size(); ++i)
    {
        const std::int64_t dx = std::int64_t{groups[i]->GetX().GetRaw()} - m_X.GetRaw();
        const std::int64_t dy = std::int64_t{groups[i]->GetY().GetRaw()} - m_Y.GetRaw();
        // On the corner itself there is no direction to move in.
        if (dx == 0 && dy == 0)
            continue;
        // Turns the offset into a unit vector. With dx = 3000 and dy = 4000, s is 25, the length
        // 5000 and the inverse 200, so the unit vector is (600, 800), or 0.6 and 0.8.
        const float s = static_cast<float>(dx * dx / 1000 + dy * dy / 1000) / 1000.0f;
        const std::int64_t length = CFixedPoint::RawFromFloat(std::sqrt(s));
        // Offsets under 32 thousandths on both axes square to 0 and give length 0. The inverse of
        // -1 then makes both unit parts round to 0, so such a near corner doesn't pull.
        const std::int64_t inverse = length != 0 ? 1000000 / length : -1;
        const std::int64_t unitX = static_cast<std::int32_t>(dx * inverse / 1000);
        const std::int64_t unitY = static_cast<std::int32_t>(dy * inverse / 1000);
        driftX += static_cast<std::int32_t>(m_LastPull[i].GetRaw() * unitX / 1000);
        driftY += static_cast<std::int32_t>(m_LastPull[i].GetRaw() * unitY / 1000);
    }
    return SDrift{Fixed(driftX), Fixed(driftY)};
}

CFixedPoint CAlignment::GetRelationPull(const CIdeologyGroup& group, const CCountry& country) const
{
    const CFaction& faction = group.GetFaction();
    if (IsFactionMember(country) || faction.GetNumberOfMembers() == 0)
        return CFixedPoint();
    std::int64_t sum = 0;
    std::int64_t count = 0;
    for (const CCountryTag& member : faction.GetMembers())
    {
        const CDiplomacyStatus* status = country.GetRelation(member.GetIndex());
        // A member without a relation counts as 0 but still enters the mean: 100000, -50000 and a
        // missing one give 50000 / 3 = 16666.
        sum += status != nullptr ? status->GetValue().GetRaw() : 0;
        ++count;
    }
    const CFixedPoint mean = Fixed(sum * 1000 / (count * 1000));
    return ApplySusceptibility(mean * Define(EAlignmentDefine::RELATION_WEIGHT), faction, country);
}

CFixedPoint CAlignment::GetIdeologyPull(const CIdeologyGroup& group, const CCountry& country) const
{
    const CIdeology& ideology = country.GetRulingIdeology();
    // The ruling ideology pulls only towards its own group, by a fixed weight scaled with the
    // country's drift speed. The null test must come before the index is read.
    if (IsFactionMember(country) || !ideology.IsValid() || ideology.GetGroup() == nullptr ||
        ideology.GetGroup()->GetIndex() != group.GetIndex())
        return CFixedPoint();
    return Scale(Define(EAlignmentDefine::IDEOLOGY_WEIGHT), country.GetGlobalModifier().GetValue(MODIFIER_DRIFT_SPEED));
}

CFixedPoint CAlignment::GetProximityPull(const CIdeologyGroup& group, const CCountry& country) const
{
    const CFaction& faction = group.GetFaction();
    if (IsFactionMember(country) || faction.GetNumberOfMembers() == 0)
        return CFixedPoint();
    const CMap* map = CMap::GetInstance();
    const std::int64_t own = GetBaseIC(&country);
    bool first = true;
    CFixedPoint best;
    for (const CCountryTag& tag : faction.GetMembers())
    {
        const CCountry* member = FindCountry(tag);
        const std::int64_t distance =
            map != nullptr && member != nullptr ? map->GetDistance(country.GetActingCapital(), member->GetActingCapital()) : 0;
        // Closeness falls in a straight line with distance: 0 gives 10.000, 2500 gives 5.000, and
        // from 4950 on it stays at the floor of 0.100. An unknown distance counts as 0, the
        // closest.
        const CFixedPoint closeness = std::max(Fixed(100), Fixed((5000000 - distance * 1000) / 500));
        // A whole-number ratio: 150 IC against 40 gives 3, and a member with less IC than the
        // country gives 0. A country without IC uses the member's IC as the ratio.
        const std::int64_t ratio = own != 0 ? GetBaseIC(member) / own : GetBaseIC(member);
        const CFixedPoint value = closeness * Fixed(ratio * 1000);
        // The strongest single member decides and the others add nothing. The flag lets the first
        // value in whatever its sign.
        if (first || value > best)
            best = value;
        first = false;
    }
    return ApplySusceptibility(best * Define(EAlignmentDefine::PROXIMITY_WEIGHT), faction, country);
}

CFixedPoint CAlignment::GetRevanchismPull(const CIdeologyGroup& group, const CCountry& country) const
{
    if (IsFactionMember(country))
        return CFixedPoint();
    const CFaction& faction = group.GetFaction();
    std::int64_t lost = 0;
    for (const CProvince* province : country.GetCoreProvinces())
    {
        if (province == nullptr || province->GetOwner() == country.GetTag())
            continue;
        const CCountry* owner = FindCountry(province->GetOwner());
        // Factions are compared by address, so the owner must return the very faction object that
        // the group holds.
        if (owner != nullptr && &owner->GetFaction() == &faction)
            ++lost;
    }
    // The world share is only needed once some core is lost.
    if (lost == 0)
        return CFixedPoint();
    // Brings the percentage back to thousandths, so 25000 becomes 250. A faction with half of the
    // world's points or more has no such push.
    const std::int64_t share = GetWorldSharePercent(faction) * 1000 / 100000;
    if (share >= 500)
        return CFixedPoint();
    // Each lost core weighs more the smaller the faction's share: at 250 it is 5 × 750 = 3750, so
    // two lost cores give 7.500 before the weight.
    const std::int64_t per = 5 * (1000 - share);
    return ApplySusceptibility(Fixed(per * lost) * Define(EAlignmentDefine::REVANCHISM_WEIGHT), faction, country);
}

CFixedPoint CAlignment::GetThreatPull(const CIdeologyGroup& group, const CCountry& country) const
{
    const CFaction& faction = group.GetFaction();
    if (IsFactionMember(country))
        return CFixedPoint();
    // Starts at 0, so members without a relation or with a negative threat don't count, and a
    // faction without members gives 0.
    CFixedPoint highest;
    for (const CCountryTag& member : faction.GetMembers())
        if (const CDiplomacyStatus* status = country.GetRelation(member.GetIndex()))
            if (status->GetThreat() > highest)
                highest = status->GetThreat();
    const CFixedPoint value = ApplySusceptibility(highest * Define(EAlignmentDefine::THREAT_WEIGHT), faction, country);
    // Small countries feel less threat: a total IC of half LARGE_COUNTRY_IC halves the value, and
    // the cap at 1 keeps larger countries from feeling more than the full amount.
    const CFixedPoint size = Fixed(std::int64_t{country.GetTotalIC()} * 1000) / Define(EAlignmentDefine::LARGE_COUNTRY_IC);
    return value * std::min(Fixed(1000), size);
}

CFixedPoint CAlignment::GetRepulsionPull(const CIdeologyGroup& group, const CCountry& country) const
{
    if (IsFactionMember(country))
        return CFixedPoint();
    const std::int64_t r = IntegerSquareRoot(GetSquaredDistance(group.GetX(), group.GetY()) / 1000);
    // Grows linearly towards the corner: 150 units away leaves 50.000 before the weight. The floor
    // at 0 covers direct calls from beyond the range.
    CFixedPoint value = Fixed(std::max<std::int64_t>(0, REPULSION_RANGE - r) * 1000) * Define(EAlignmentDefine::REPULSION_WEIGHT);
    const CIdeology& ideology = country.GetRulingIdeology();
    // A country of the group's own ideology gets the plain distance term; only others have it
    // raised by their IC.
    if (value.GetRaw() <= 0 || !ideology.IsValid() || ideology.GetGroup() == nullptr ||
        ideology.GetGroup()->GetIndex() == group.GetIndex())
        return value;
    const CFaction& faction = group.GetFaction();
    const std::int64_t leader = GetBaseIC(GetLeader(faction));
    std::int64_t members = 0;
    for (const CCountryTag& member : faction.GetMembers())
        members += GetBaseIC(FindCountry(member));
    // The leader counts in full and the other members at a quarter. A leader with 100 in a faction
    // of 180 gives 100 + 80 / 4 = 120.
    const std::int64_t e = leader + (members - leader) / 4;
    const std::int64_t u =
        e <= 0 ? MAX_REPULSION_FACTOR
               : std::int64_t{Define(EAlignmentDefine::REPULSION_IC_FACTOR).GetRaw()} * GetBaseIC(&country) / e;
    // The factor only strengthens the repulsion; at 1 or below the value stays as it is.
    if (u > 1000)
        value = value * Fixed(u);
    return value;
}

CFixedPoint CAlignment::GetInfluencePull(const CIdeologyGroup& group, const CCountry& country) const
{
    const CFaction& faction = group.GetFaction();
    if (IsFactionMember(country) || faction.GetNumberOfMembers() == 0)
        return CFixedPoint();
    const CStaticModifier* modifier = faction.GetModifier();
    // Influence works only while the country carries the faction's own timed modifier.
    if (modifier == nullptr || !country.HasTimedModifier(modifier))
        return CFixedPoint();
    const CCountry* leader = GetLeader(faction);
    const std::int64_t leaderNeutrality =
        leader != nullptr ? std::max<std::int64_t>(0, leader->GetEffectiveNeutrality().GetRaw()) : 0;
    // The less neutral the leader, the stronger the influence: a neutrality of 30.000 gives 0.700.
    // A missing leader counts as not neutral at all, which gives 1.000.
    const CFixedPoint l = Fixed((100000 - leaderNeutrality) / 100);
    const CFixedPoint b = modifier->GetValue(MODIFIER_ALIGN_TOWARDS) * l;
    const std::int64_t n = (100000 - std::int64_t{country.GetEffectiveNeutrality().GetRaw()}) / 100;
    // The country's neutrality weakens the influence but never ends it: 40.000 gives 0.250 + 0.600
    // = 0.850, and 100.000 or more leaves 0.250.
    return b * Fixed(250 + std::max<std::int64_t>(0, n));
}

SDrift CAlignment::ClampDrift(SDrift drift)
{
    SDrift allowed = drift;
    // Must come first, since the box and slopes used below are zero until it has run.
    UpdateTriangle();
    const CFixedPoint right = m_BoxLeft + m_BoxWidth;
    const CFixedPoint bottom = m_BoxTop + m_BoxHeight;
    // With the right edge at 100, the point at 95 and a drift of 8, only 5 is allowed.
    if (m_X + drift.m_X > right)
        allowed.m_X = right - m_X;
    if (m_X + drift.m_X < m_BoxLeft)
        allowed.m_X = m_BoxLeft - m_X;
    if (m_Y + drift.m_Y > bottom)
        allowed.m_Y = bottom - m_Y;
    if (m_Y + drift.m_Y < m_BoxTop)
        allowed.m_Y = m_BoxTop - m_Y;
    // The width of the triangle depends on the height, so the slanted edges are read at the height
    // reached after y was limited.
    const CFixedPoint y = m_Y + allowed.m_Y;
    const CFixedPoint low = GetLowX(y);
    const CFixedPoint high = GetHighX(y);
    const CFixedPoint x = m_X + allowed.m_X;
    if (x < low)
        allowed.m_X = low - m_X;
    else if (x > high)
        allowed.m_X = high - m_X;
    ComputeCentre();
    return allowed;
}

void CAlignment::ClampPosition()
{
    UpdateTriangle();
    m_X = std::clamp(m_X, m_BoxLeft, m_BoxLeft + m_BoxWidth);
    // y is settled before the slanted edges are read, because they depend on it.
    m_Y = std::clamp(m_Y, m_BoxTop, m_BoxTop + m_BoxHeight);
    const CFixedPoint low = GetLowX(m_Y);
    const CFixedPoint high = GetHighX(m_Y);
    if (m_X < low)
        m_X = low;
    else if (m_X > high)
        m_X = high;
    ComputeCentre();
}

CFixedPoint CAlignment::GetDistanceFrom(const CIdeologyGroup& group) const
{
    // Narrowed to 32 bits, so it holds distances up to about 1465 units; GetDistance works on the
    // 64-bit value instead.
    return Fixed(GetSquaredDistance(group.GetX(), group.GetY()));
}

bool CAlignment::IsCloseTo(const CFaction& faction) const
{
    return IsWithin(faction, Define(EAlignmentDefine::FACTION_JOIN_DIST));
}

bool CAlignment::CanGiveStrategicBonus(const CFaction& faction) const
{
    return IsWithin(faction, Define(EAlignmentDefine::FACTION_STRAT_BONUS_DIST));
}

bool CAlignment::IsWithin(const CFaction& faction, CFixedPoint distance) const
{
    const CIdeologyGroup* group = faction.GetIdeologyGroup();
    if (group == nullptr)
        return false;
    const std::int64_t limit = distance.GetRaw();
    // The limit is squared on the same scale as the distance, which saves a root: 50000 becomes
    // 2500000, or 2500.000.
    return GetSquaredDistance(group->GetX(), group->GetY()) < limit * limit / 1000;
}

CFixedPoint CAlignment::GetThreatDistanceFactor(const CIdeologyGroup& group) const
{
    const std::int64_t limit = Define(EAlignmentDefine::FACTION_THREAT_DIST).GetRaw();
    // Below 1 inside the threat distance and, being a ratio of squares, 4 at twice that distance.
    return GetDistanceFrom(group) / Fixed(limit * limit / 1000);
}

float CAlignment::GetDistance(const CIdeologyGroup& group) const
{
    return std::sqrt(static_cast<float>(GetSquaredDistance(group.GetX(), group.GetY())) / 1000.0f);
}

void CAlignment::UpdateTriangle()
{
    // A box with any size marks the triangle as done, so later changes to the corners are not
    // picked up. Without groups the box stays empty and the next call tries again.
    if (m_BoxWidth.GetRaw() != 0 || m_BoxHeight.GetRaw() != 0)
        return;
    // The box grows from (0, 0), so it contains the origin even when no corner lies there.
    std::int64_t left = 0;
    std::int64_t top = 0;
    std::int64_t width = 0;
    std::int64_t height = 0;
    for (const CIdeologyGroup* group : CIdeologyDataBase::GetInstance().GetGroups())
    {
        const std::int64_t x = group->GetX().GetRaw();
        const std::int64_t y = group->GetY().GetRaw();
        if (x < left)
        {
            // Widening by the same amount keeps the right edge in place: a box from 0 to 50 that
            // meets -100 becomes left -100, width 150.
            width += left - x;
            left = x;
        }
        if (left + width < x)
            width = x - left;
        if (y < top)
        {
            height += top - y;
            top = y;
        }
        if (top + height < y)
            height = y - top;
    }
    m_BoxLeft = Fixed(left);
    m_BoxTop = Fixed(top);
    m_BoxWidth = Fixed(width);
    m_BoxHeight = Fixed(height);
    const CFixedPoint apex = Fixed(left + width - width / 2);
    // The edges are lines y = slope × x + intercept that both cross x = 0 at the top of the box.
    // They fit a triangle with one corner at the top on x = 0 and two at the bottom, equally far
    // to each side.
    m_LeftSlope = -m_BoxHeight / (apex - m_BoxLeft);
    m_RightSlope = -m_BoxHeight / (apex - (m_BoxLeft + m_BoxWidth));
    m_LeftIntercept = m_BoxTop;
    m_RightIntercept = m_BoxTop;
}

void CAlignment::ComputeCentre()
{
    const std::int64_t left = m_BoxLeft.GetRaw();
    const std::int64_t right = left + m_BoxWidth.GetRaw();
    const std::int64_t top = m_BoxTop.GetRaw();
    const std::int64_t bottom = top + m_BoxHeight.GetRaw();
    // The mean of the three corners: x of the left, right and middle, y of one corner at the top
    // and two at the bottom. A top of -50000 and a bottom of 100000 give 50000.
    m_CentreX = Fixed((left + right + (left + right) / 2) / 3);
    m_CentreY = Fixed((top + 2 * bottom) / 3);
}

CFixedPoint CAlignment::GetLowX(CFixedPoint y) const
{
    // Solves the edge's line for x. With the top at -50 and a slope of -1.5, y = 100 gives 150 /
    // -1.5 = -100.
    return (y - m_LeftIntercept) / m_LeftSlope;
}

CFixedPoint CAlignment::GetHighX(CFixedPoint y) const
{
    return (y - m_RightIntercept) / m_RightSlope;
}

std::int64_t CAlignment::GetSquaredDistance(CFixedPoint x, CFixedPoint y) const
{
    const std::int64_t dx = std::int64_t{x.GetRaw()} - m_X.GetRaw();
    const std::int64_t dy = std::int64_t{y.GetRaw()} - m_Y.GetRaw();
    // Each square is cut to thousandths before the sum, so an offset under 32 thousandths on an
    // axis counts as 0.
    return dx * dx / 1000 + dy * dy / 1000;
}
