// Undeclared wars: the links between their sides, coverage and saved form.

#include "diplomacy/undeclared_war.h"

#include "country/country.h"
#include "diplomacy/diplomacy_status.h"
#include "gamestate/current_game_state.h"
#include "map/map.h"
#include "map/province.h"
#include "map/region.h"
#include "map/search_inputs.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "persistence/writer.h"
#include "platform/log.h"

#include <algorithm>

namespace
{
// Links every attacker with every defender through the diplomacy statuses of both countries, and
// confines the war to a set of regions. Each arrival is linked with the whole opposite side
// present at that moment, so the sides may be filled in any order. Reading a save goes through the
// same adding methods and thereby restores the links. The statuses hold the war by plain pointer,
// so the sides must be emptied before the war is deleted, as EndUndeclaredWar does.
void RemoveFirst(std::vector<CCountryTag>& side, const CCountryTag& tag)
{
    const auto found = std::find(side.begin(), side.end(), tag);
    if (found != side.end())
        side.erase(found);
}

void UpdateList(const CCountryTag& tag)
{
    if (CCountry* country = tag.GetCountry())
        country->UpdateUndeclaredWarStatus();
}
} // namespace

CUndeclaredWar::CUndeclaredWar()
{
    SetKeywordToken(TOKEN_undeclared_war);
}

// Unlinks nothing. A status still holding the war would be left with a dangling pointer, so Empty
// has to run first.
CUndeclaredWar::~CUndeclaredWar() = default;

void CUndeclaredWar::Link(const CCountryTag& first, const CCountryTag& second, CUndeclaredWar* war)
{
    const CCountry* firstCountry = first.GetCountry();
    const CCountry* secondCountry = second.GetCountry();
    // Each direction of the pair has a status of its own; one that is missing is skipped without
    // stopping the other. A null war clears both.
    if (CDiplomacyStatus* status = firstCountry != nullptr ? firstCountry->GetRelation(second.GetIndex()) : nullptr)
        status->SetUndeclaredWar(war);
    if (CDiplomacyStatus* status = secondCountry != nullptr ? secondCountry->GetRelation(first.GetIndex()) : nullptr)
        status->SetUndeclaredWar(war);
    // The countries are refreshed only once both statuses have changed, so neither sees a
    // half-linked pair.
    UpdateList(first);
    UpdateList(second);
}

// Does not look for duplicates; ReadMember does so before it calls. With one defender present, a
// second attacker makes one new link and leaves the first attacker's alone.
void CUndeclaredWar::AddAttacker(const CCountryTag& tag)
{
    m_Attackers.push_back(tag);
    for (const CCountryTag& defender : m_Defenders)
        Link(tag, defender, this);
}

void CUndeclaredWar::AddDefender(const CCountryTag& tag)
{
    m_Defenders.push_back(tag);
    for (const CCountryTag& attacker : m_Attackers)
        Link(tag, attacker, this);
}

void CUndeclaredWar::RemoveAttacker(const CCountryTag& tag)
{
    // The tag is used again after this erase, so it must not refer to an element of the side
    // itself.
    RemoveFirst(m_Attackers, tag);
    for (const CCountryTag& defender : m_Defenders)
        Link(tag, defender, nullptr);
}

void CUndeclaredWar::RemoveDefender(const CCountryTag& tag)
{
    RemoveFirst(m_Defenders, tag);
    for (const CCountryTag& attacker : m_Attackers)
        Link(tag, attacker, nullptr);
}

// Keeps the region's address, so the region has to outlive the war.
void CUndeclaredWar::AddRegion(const CRegion& region)
{
    CSearchInputs::CloseWatch();
    m_Regions.push_back(&region);
    for (const int province : region.GetProvinceIter())
        m_Provinces.push_back(province);
}

void CUndeclaredWar::Empty()
{
    // The front tag is copied because the removal erases that element: a reference to it would
    // then name the next country, or nothing, and the wrong pair would be unlinked. This loop
    // already clears all links, as each attacker is parted from every defender; the second one
    // finds no attackers left. Regions and provinces stay.
    while (!m_Attackers.empty())
        RemoveAttacker(CCountryTag(m_Attackers.front()));
    while (!m_Defenders.empty())
        RemoveDefender(CCountryTag(m_Defenders.front()));
}

bool CUndeclaredWar::CoversProvince(const CProvince& province) const
{
    for (const CRegion* region : province.GetRegions())
        if (std::find(m_Regions.begin(), m_Regions.end(), region) != m_Regions.end())
            return true;
    return false;
}

void CUndeclaredWar::WriteMembers(CWriter& writer) const
{
    for (const CCountryTag& tag : m_Attackers)
        writer.WriteStringMember(TOKEN_attacker, tag.GetLetters());
    for (const CCountryTag& tag : m_Defenders)
        writer.WriteStringMember(TOKEN_defender, tag.GetLetters());
    // The province list is not written; AddRegion fills it again for each region read.
    for (const CRegion* region : m_Regions)
        writer.WriteStringMember(TOKEN_region, region->GetKey());
}

bool CUndeclaredWar::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_attacker:
    case TOKEN_defender:
    {
        std::string text;
        reader.ReadString(text);
        const CCountryTag tag = CCountryTag::FromText(text);
        const bool attacker = token == TOKEN_attacker;
        // All three refusals below only log. The text has been consumed, so reading goes on with
        // the next member.
        if (!tag.IsValid())
            LOG(LOG_CATEGORY_ERROR) << "Unknown country tag for " << (attacker ? "attacker " : "defender ") << text
                                    << " in undeclared war " << std::endl;
        // A country listed twice would be linked against itself, or twice.
        else if (std::find(m_Attackers.begin(), m_Attackers.end(), tag) != m_Attackers.end() ||
                 std::find(m_Defenders.begin(), m_Defenders.end(), tag) != m_Defenders.end())
            LOG(LOG_CATEGORY_ERROR) << "Dropped " << (attacker ? "attacker " : "defender ") << text
                                    << " in undeclared war (" << reader.GetPath() << ", line " << reader.GetLine()
                                    << "): it is listed already" << std::endl;
        else if (attacker)
            AddAttacker(tag);
        else
            AddDefender(tag);
        return true;
    }
    case TOKEN_region:
    {
        std::string name;
        reader.ReadString(name);
        // Without a loaded map no region can be found, and each one is logged as unknown.
        const CMap* map = CMap::GetInstance();
        if (const CRegion* region = map != nullptr ? map->FindRegionByName(name) : nullptr)
            AddRegion(*region);
        else
            LOG(LOG_CATEGORY_ERROR) << "Unknown region " << name << " in undeclared war " << std::endl;
        return true;
    }
    default:
        LOG(LOG_CATEGORY_ERROR) << "Unknown statement " << reader.GetKeyText() << " in undeclared war" << std::endl;
        reader.SkipValue();
        return true;
    }
}

void EndUndeclaredWar(CUndeclaredWar* war)
{
    if (war == nullptr)
        return;
    // Done while the war still exists, because unlinking walks its sides. The caller's pointer is
    // dead once this function returns.
    war->Empty();
    if (CCurrentGameState* state = CCurrentGameState::Peek())
        state->RemoveUndeclaredWar(war);
    delete war;
}
