// The shared text values of the scripted commands' messages.

#include "commands/script_message_values.h"

#include "country/country.h"
#include "gamestate/game_state.h"
#include "institutions/government_position.h"
#include "institutions/minister.h"
#include "map/map.h"
#include "map/map_province.h"
#include "script/event_scope.h"
#include "text/localised_text.h"
#include "text/text_format.h"

// The minister entries of the local player's country, one per government
// position after the database's first (null) entry.
void AddMinisterEntries(CMessage::CTextValues& values, const CGameState& state)
{
    const CCountry* local = state.GetCountry(state.GetLocalTag().GetIndex());
    const std::vector<CGovernmentPosition*>& positions = CGovernmentPositionDataBase::GetInstance().GetEntries();
    for (std::size_t index = 1; index < positions.size(); ++index)
    {
        const CGovernmentPosition& position = *positions[index];
        CLocalisedText text("MINISTER_MESSAGE_ENTRY");
        text.SetParameter("TITLE", position.GetName());
        text.SetParameter("NAME", local != nullptr
                                      ? std::string(local->GetMinister(static_cast<int>(index)).GetName().c_str())
                                      : std::string());
        values.emplace_back(position.GetKey(), text.Format(GetCurrentTextFormat()));
    }
}

// The scope's country, else its province's owner, else the province itself;
// nothing with neither.
void AddCountryEntry(CMessage::CTextValues& values, const CEventScope& scope)
{
    if (scope.GetCountry().GetIndex() != 0)
    {
        values.emplace_back("COUNTRY", scope.GetCountry().GetName());
        return;
    }
    const CMap* map = CMap::GetInstance();
    const CProvince* province = map != nullptr && scope.GetProvince() != 0 ? map->GetProvince(scope.GetProvince()) : nullptr;
    if (province == nullptr)
        return;
    values.emplace_back("COUNTRY", province->GetOwner().GetIndex() != 0 ? province->GetOwner().GetName()
                                                                        : province->GetName());
}
