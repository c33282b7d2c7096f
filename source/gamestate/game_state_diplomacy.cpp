// The game state's diplomacy and wars: their lists, names and saved blocks.

#include "gamestate/game_state.h"

#include "country/country.h"
#include "diplomacy/undeclared_war.h"
#include "diplomacy/war.h"
#include "institutions/faction.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "persistence/writer.h"

#include <vector>

namespace
{
// Nodes flagged as removed can still be linked in the list, so they are passed over here and in
// WriteWarList. Names are compared exactly, case included, and an empty list gives false.
bool HasNamed(const CList<CWar*>& wars, const std::string& name)
{
    for (auto node = wars.GetHead(); node != nullptr; node = node->GetNext())
        if (!node->IsRemoved() && node->GetValue()->GetName() == name)
            return true;
    return false;
}

void WriteWarList(CWriter& writer, int key, const CList<CWar*>& wars)
{
    for (auto node = wars.GetHead(); node != nullptr; node = node->GetNext())
        if (!node->IsRemoved())
            writer.WriteObjectMember(key, *node->GetValue());
}

// The list is emptied before the first delete, so that a war's destructor
// finds itself in no list.
void DeleteWars(CList<CWar*>& list)
{
    CList<CWar*> wars;
    wars.Swap(list);
    wars.DeleteAll();
}
} // namespace

// This only unlinks the war and does not delete it. Both lists are tried, so the caller need not
// know which one holds the war.
void CGameState::RemoveWar(CWar* war)
{
    m_ActiveWars.RemoveValue(war);
    m_PreviousWars.RemoveValue(war);
}

void CGameState::EndUnfoughtWars()
{
    // The wars to end are collected first, because the second loop takes them out of the very list
    // that this one walks.
    std::vector<CWar*> ended;
    for (CWar* war : m_ActiveWars)
        if (!war->IsFoughtByAnyPair())
            ended.push_back(war);
    for (CWar* war : ended)
    {
        war->EndUnfought();
        // Each war must stand in just one of the two lists, since ClearWars deletes the contents
        // of both.
        m_ActiveWars.RemoveValue(war);
        m_PreviousWars.AddTail(war);
    }
}

bool CGameState::HasWarNamed(const std::string& name) const
{
    return HasNamed(m_ActiveWars, name) || HasNamed(m_PreviousWars, name);
}

void CGameState::RemoveDeadCountries()
{
    // The snapshot keeps the walk independent of any change to m_ActiveWars. It serves every
    // country in turn, so its wars must stay alive until the outer loop ends.
    std::vector<CWar*> wars;
    for (CWar* war : m_ActiveWars)
        wars.push_back(war);
    for (CCountry* country : m_Countries)
    {
        if (country == nullptr || !country->GetTag().IsValid() || country->Exists() ||
            country->IsGovernmentInExile())
            continue;
        const CCountryTag tag = country->GetTag();
        for (CWar* war : wars)
        {
            // The two sides are tested separately, so a tag listed on both leaves both.
            if (war->IsAttacker(tag))
                war->RemoveAttacker(false, tag);
            if (war->IsDefender(tag))
                war->RemoveDefender(false, tag);
        }
        if (country->GetFaction().IsValid())
        {
            // The null faction stands for membership in none. The modifiers and rules are
            // refreshed after the change, so that they are worked out from the new membership.
            country->JoinFaction(&CNullFaction::GetInstance(), false, false);
            country->UpdateModifiers();
            country->UpdateRulesFromFaction();
        }
    }
}

void CGameState::WriteDiplomacy(CWriter& writer) const
{
    writer.WriteObjectMember(TOKEN_diplomacy, m_Diplomacy);
}

void CGameState::WriteWars(CWriter& writer) const
{
    WriteWarList(writer, TOKEN_active_war, m_ActiveWars);
    WriteWarList(writer, TOKEN_previous_war, m_PreviousWars);
    for (const CUndeclaredWar* war : m_UndeclaredWars)
        writer.WriteObjectMember(TOKEN_undeclared_war, *war);
}

// Wars are appended in the order they are read, which preserves the order that WriteWars saved
// within each list. For a foreign key the result is false and nothing is consumed, so the caller
// can still handle the value.
bool CGameState::ReadDiplomacyMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_diplomacy: reader.ReadBlock(m_Diplomacy); return true;
    case TOKEN_active_war:
    case TOKEN_previous_war:
    {
        // Listed before it reads, so that the war's name is known while its
        // sides link their statuses.
        CWar* war = new CWar;
        (token == TOKEN_active_war ? m_ActiveWars : m_PreviousWars).AddTail(war);
        reader.ReadBlock(*war);
        return true;
    }
    case TOKEN_undeclared_war:
    {
        auto* war = new CUndeclaredWar;
        m_UndeclaredWars.AddTail(war);
        reader.ReadBlock(*war);
        return true;
    }
    default: return false;
    }
}

void CGameState::ClearDiplomacy()
{
    m_Diplomacy.Clear();
}

void CGameState::ClearWars(bool unlink)
{
    // Every undeclared war is emptied before the first one is deleted.
    if (unlink)
        for (CUndeclaredWar* war : m_UndeclaredWars)
            war->Empty();
    m_UndeclaredWars.DeleteAll();
    DeleteWars(m_ActiveWars);
    DeleteWars(m_PreviousWars);
}
