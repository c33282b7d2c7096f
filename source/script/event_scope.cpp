// The context of script conditions and effects: its switches and saved form.

#include "script/event_scope.h"

#include "map/map.h"
#include "map/map_province.h"
#include "map/province_template.h"
#include "maths/mersenne_twister.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "persistence/writer.h"
#include "script/scope_world.h"
#include "units/unit.h"

#include <cstdlib>
#include <string>

namespace
{
// Null for id 0 (no province) and while no map is loaded, so the lookups below must test the
// result before using it.
const CProvince* FindProvince(int id)
{
    const CMap* map = CMap::GetInstance();
    return map != nullptr && id != 0 ? map->GetProvince(id) : nullptr;
}

CCountryTag OwnerOf(int province)
{
    const CProvince* found = FindProvince(province);
    return found != nullptr ? found->GetOwner() : CCountryTag();
}

CCountryTag ScopeControllerOf(int province)
{
    const CProvince* found = FindProvince(province);
    return found != nullptr ? found->GetController() : CCountryTag();
}

// Reads the province's template rather than the province itself. Without a map or a province the
// answer is 0, which a sea_zone switch then stores as NO_PROVINCE while the scope stays valid.
int SeaZoneOf(int province)
{
    const CMap* map = CMap::GetInstance();
    const CProvinceTemplate* found = map != nullptr && province != 0 ? map->GetProvinceTemplate(province) : nullptr;
    return found != nullptr ? found->GetPortSeaZone() : 0;
}

CCountryTag ReadTag(CReader& reader)
{
    std::string text;
    reader.ReadString(text);
    return CCountryTag::FromText(text);
}
} // namespace

bool IsMapProvince(int province)
{
    const CMap* map = CMap::GetInstance();
    // Without a loaded map there is nothing to check against.
    if (map == nullptr)
        return province >= 0;
    // Id 0 passes as "no province", so a saved or scripted 0 is accepted whatever the map holds.
    return province == 0 || map->GetProvince(province) != nullptr;
}

bool IsScopeName(const CToken& key)
{
    // The key is tried as a switch on a throwaway scope, so the scope words are listed in
    // SwitchScope alone. Numbers are checked beforehand because SwitchScope takes any number. A
    // word such as "ally" still counts as a scope name when the fresh scope has no ally: that
    // failure clears m_Valid but leaves m_NotAScopeName false.
    const CScopeTarget target(key);
    if (key.GetType() == TOKEN_NUMBER && !IsMapProvince(target.GetProvince()))
        return false;
    const CEventScope fresh(0, nullptr);
    return !fresh.SwitchScope(target).IsNotAScopeName();
}

CScopeTarget::CScopeTarget(const CToken& token) : m_Token(token)
{
    // atoi gives 0 for text that does not begin with a number, so "FRA" leaves province 0 and is
    // then looked up as a country tag. Scope words have token types of their own and get neither a
    // province nor a country.
    m_Province = std::atoi(m_Token.GetText());
    if (m_Province == 0 && m_Token.GetType() == TOKEN_STRING)
        m_Country = CCountryTag::FromText(m_Token.GetTextView());
}

CEventScope::CEventScope(std::int32_t seed, const CCombatant* combatant)
    : m_RandomState(static_cast<std::uint32_t>(seed)), m_Seed(seed), m_Root(this), m_Combatant(combatant)
{
}

// The random state is copied by value, so later draws in the copy do not advance the source. The
// root is copied as a pointer: a copy of a scope that is its own root points at the source, not at
// itself.
CEventScope::CEventScope(const CEventScope& other) = default;

CEventScope& CEventScope::operator=(const CEventScope& other) = default;

CEventScope WithTarget(const CEventScope& scope, int province)
{
    CEventScope target(scope);
    target.SetProvince(province);
    return target;
}

// Only the country changes; a province already in the scope stays beside it, whereas SwitchScope
// clears the province when it switches to a tag.
CEventScope WithTarget(const CEventScope& scope, const CCountryTag& country)
{
    CEventScope target(scope);
    target.SetCountry(country);
    return target;
}

std::int32_t CEventScope::GetSeededRandom() const
{
    return GetScopeRandom(&m_RandomState);
}

CCountryTag CEventScope::GetRootCountry() const
{
    const CEventScope& root = *m_Root;
    // A valid country wins over the province. A root with neither returns its null tag without a
    // map lookup.
    if (root.m_Country.IsValid() || root.m_Province == NO_PROVINCE)
        return root.m_Country;
    return OwnerOf(root.m_Province);
}

void CEventScope::SwitchToAlly(CEventScope& result) const
{
    // Counted first and then walked to the drawn one, so that the test
    // allocates nothing.
    const CScopeWorld& world = GetScopeWorld();
    // With no ally the scope becomes invalid before anything is drawn, so the random state does
    // not move.
    std::uint32_t count = 0;
    world.ForEachAlly(m_Country, CCountryVisit([&count](const CCountryTag&) {
                          ++count;
                          return false;
                      }));
    if (count == 0)
    {
        result.m_Valid = false;
        return;
    }
    // The pick lies between 0 and count - 1, and both walks must visit the same allies for it to
    // land. With 3 allies and a draw of 7, 7 % 3 = 1: the first visit lowers the pick to 0 and the
    // second ally is taken.
    std::uint32_t pick = static_cast<std::uint32_t>(GetSeededRandom()) % count;
    world.ForEachAlly(m_Country, CCountryVisit([&](const CCountryTag& ally) {
                          if (pick-- != 0)
                              return false;
                          result.m_Country = ally;
                          return true;
                      }));
}

void CEventScope::SwitchToLocalEnemy(CEventScope& result) const
{
    const CProvince* province = FindProvince(m_Province);
    if (province == nullptr)
    {
        result.m_Valid = false;
        return;
    }
    // Counted without a list so that the test allocates nothing: a country
    // occurs once per unit of its own.
    const CScopeWorld& world = GetScopeWorld();
    const CCountryTag& owner = province->GetOwner();
    // Units are measured against the province's owner, not against the scope's country. Both loops
    // must use this same test, or the pick could run past the last candidate.
    auto isCandidate = [&](const CUnit* unit) {
        return unit != nullptr && unit->GetOwner() != owner && world.HoldsSubUnit(*unit);
    };
    std::uint32_t count = 0;
    for (const CUnit* unit : province->GetUnits())
        count += isCandidate(unit) ? 1 : 0;
    if (count == 0)
    {
        result.m_Valid = false;
        return;
    }
    // Countries are weighted by their units: with candidates owned by A, A and B, a draw of 5
    // gives 5 % 3 = 2 and picks B, while A has two chances in three.
    std::uint32_t pick = static_cast<std::uint32_t>(GetSeededRandom()) % count;
    for (const CUnit* unit : province->GetUnits())
    {
        if (!isCandidate(unit))
            continue;
        if (pick-- == 0)
        {
            result.m_Country = unit->GetOwner();
            return;
        }
    }
}

CEventScope CEventScope::SwitchScope(const CScopeTarget& target) const
{
    // Starting from a copy carries the from side, root, combatant, leader and look-ahead days
    // along. No branch sets m_Valid back to true, so a scope that is already invalid stays so
    // through further switches.
    CEventScope result(*this);
    if (target.GetCountry().IsValid())
    {
        result.m_Country = target.GetCountry();
        result.m_Province = NO_PROVINCE;
        return result;
    }
    const CScopeWorld& world = GetScopeWorld();
    switch (target.GetToken().GetType())
    {
    // The id is taken unchecked here; IsScopeName is where it is compared with the map.
    case TOKEN_NUMBER:
        result.m_Country = CCountryTag();
        result.m_Province = target.GetProvince();
        break;
    case TOKEN_owner:
        result.m_Country = OwnerOf(m_Province);
        result.m_Province = NO_PROVINCE;
        break;
    case TOKEN_controller:
        result.m_Country = ScopeControllerOf(m_Province);
        result.m_Province = NO_PROVINCE;
        break;
    case TOKEN_from:
        result.m_Country = m_FromCountry;
        result.m_Province = m_FromProvince;
        break;
    // Copies the root's country and province into the result; the from side remains that of the
    // current scope.
    case TOKEN_this:
        result.m_Country = m_Root->m_Country;
        result.m_Province = m_Root->m_Province;
        break;
    case TOKEN_capital_scope:
        result.m_Country = CCountryTag();
        result.m_Province = world.GetCapital(m_Country);
        break;
    case TOKEN_sea_zone:
        result.m_Country = CCountryTag();
        result.m_Province = SeaZoneOf(m_Province);
        break;
    case TOKEN_overlord:
        result.m_Country = world.GetOverlord(m_Country);
        result.m_Province = NO_PROVINCE;
        break;
    // These two replace only the country on success, so the scope's province is kept.
    case TOKEN_ally: SwitchToAlly(result); break;
    case TOKEN_local_enemy: SwitchToLocalEnemy(result); break;
    default:
        // Both flags are set, which lets a caller tell an unknown key from a known scope word that
        // found no target.
        result.m_Valid = false;
        result.m_NotAScopeName = true;
        break;
    }
    return result;
}

void CEventScope::WriteMembers(CWriter& writer) const
{
    // Unset members are left out and rely on the defaults of the scope they are read into. The
    // seed is written in every case.
    if (m_Country.IsValid())
        writer.WriteStringMember(TOKEN_country, m_Country.GetLetters());
    if (m_Province != NO_PROVINCE)
        writer.WriteInt(TOKEN_province, m_Province);
    if (m_FromCountry.IsValid())
        writer.WriteStringMember(TOKEN_from_country, m_FromCountry.GetLetters());
    if (m_FromProvince != NO_PROVINCE)
        writer.WriteInt(TOKEN_from_province, m_FromProvince);
    if (!m_RebelFaction.IsNull())
    {
        writer.WriteMemberName(TOKEN_rebel_faction);
        writer.WriteId(m_RebelFaction);
    }
    writer.WriteInt(TOKEN_seed, m_Seed);
}

void CEventScope::Read(CReader& reader)
{
    CPersistent::Read(reader);
    MakeRoot();
}

bool CEventScope::ReadMember(CReader& reader, int token)
{
    // A province outside the map is reported and the field keeps its former value. The value is
    // skipped on both paths, so reading goes on at the next member.
    auto readProvince = [&reader](std::int32_t& province) {
        const int value = std::atoi(std::string(reader.GetValueText()).c_str());
        if (!IsMapProvince(value))
            reader.ReportMalformed();
        else
            province = value;
        reader.SkipValue();
    };
    switch (token)
    {
    case TOKEN_country: m_Country = ReadTag(reader); return true;
    case TOKEN_from_country: m_FromCountry = ReadTag(reader); return true;
    case TOKEN_province: readProvince(m_Province); return true;
    case TOKEN_from_province: readProvince(m_FromProvince); return true;
    case TOKEN_rebel_faction: reader.ReadId(m_RebelFaction); return true;
    case TOKEN_seed:
        m_Seed = std::atoi(std::string(reader.GetValueText()).c_str());
        reader.SkipValue();
        return true;
    // Unknown keys are accepted and their values dropped, so they do not fail the read.
    default: reader.SkipValue(); return true;
    }
}
