// The espionage minister.

#include "ai/ai_espionage_minister.h"

#include "ai/ai_minister_support.h"
#include "country/country.h"
#include "diplomacy/diplomacy_status.h"
#include "gamestate/current_game_state.h"
#include "institutions/faction.h"

namespace
{
// Must match the name of the function the minister's script defines.
constexpr const char* ESPIONAGE_TICK_FUNCTION = "IntelligenceMinister_Tick";
} // namespace

CAIEspionageMinister::CAIEspionageMinister(const CCountryTag& country, COrvAI* owner) : CAIAgent(country, owner) {}

void CAIEspionageMinister::Activate()
{
    // The base class goes first here and last in Deactivate, so the subscriptions exist only while
    // the agent is active.
    CAIAgent::Activate();
    SubscribeMinisterLists(*this);
    SetCountdown(DrawFirstCountdown(GetCountryTag().GetIndex(), 10));
}

void CAIEspionageMinister::Deactivate()
{
    UnsubscribeMinisterLists(*this);
    CAIAgent::Deactivate();
}

void CAIEspionageMinister::Tick()
{
    // Set again at every tick, so the minister wakes each update and the hour test below decides.
    // For country index 30 the hour is (30 + 1) mod 24 = 7.
    SetCountdown(1);
    if (IsMinisterHour(GetCountryTag().GetIndex(), HOUR_OFFSET))
        CallMinisterScript(ESPIONAGE_TICK_FUNCTION, *this);
}

bool CAIEspionageMinister::IsAligningToFaction() const
{
    const CCountry* country = GetCountry();
    if (country == nullptr)
        return false;
    for (const CFaction* faction : CCurrentGameState::Get().GetFactions())
    {
        // An empty member list has no head to read, so such factions must be skipped before the
        // next line.
        if (faction == nullptr || faction->GetMembers().IsEmpty())
            continue;
        const CCountryTag& first = faction->GetMembers().GetHead()->GetValue();
        const CDiplomacyStatus* status = country->GetRelation(first.GetIndex());
        if (status != nullptr && status->IsAligning())
            return true;
    }
    return false;
}
