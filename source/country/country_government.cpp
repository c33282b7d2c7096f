// A country and its political definitions: laws kept within what they allow,
// the text parameters that name the country and its ministers in messages,
// and the triggered modifiers that switch on and off with their conditions.

#include "country/country.h"

#include "commands/minister_law_commands.h"

#include "gamestate/current_game_state.h"
#include "institutions/government.h"
#include "institutions/ideology.h"
#include "institutions/government_position.h"
#include "institutions/law.h"
#include "institutions/minister.h"
#include "messagehandler/message_handler.h"
#include "messagehandler/message_type_names.h"
#include "rules/triggered_modifier.h"
#include "script/event_scope.h"
#include "text/localised_text.h"
#include "text/text_format.h"

#include <algorithm>

namespace
{
// The first three entries of the text parameters name the country; the
// ministers follow.
constexpr std::size_t COUNTRY_PARAMETER_COUNT = 3;

bool IsLocalPlayersCountry(const CCountryTag& tag)
{
    const CCountryTag& local = CCurrentGameState::Get().GetLocalTag();
    return local.IsValid() && local.GetIndex() == tag.GetIndex();
}

// The first law of the group, in list order, that may replace the current one.
CLaw* FindAllowedLaw(const CLawGroup& group, const CLaw& current, const CCountryTag& tag)
{
    for (CLaw* law : group)
        if (law->IsValid() && law != &current && law->ValidFor(tag))
            return law;
    return nullptr;
}
} // namespace

std::vector<CLaw*> CCountry::FindLawReplacements() const
{
    std::vector<CLaw*> replacements;
    const std::vector<CLawGroup*>& groups = CLawDataBase::GetInstance().GetGroups();
    for (std::size_t index = 1; index < groups.size(); ++index)
    {
        const CLaw& current = GetLaw(static_cast<int>(index));
        if (!current.IsValid() || current.ValidFor(m_Tag))
            continue;
        if (CLaw* law = FindAllowedLaw(*groups[index], current, m_Tag))
            replacements.push_back(law);
    }
    return replacements;
}

void CCountry::ReplaceDisallowedLaws()
{
    // Each replacement becomes a law change command of this country, posted
    // only on the machine that controls it (the keeper of time for a
    // computer-run one), so that one copy reaches the session.
    PostLawReplacements(*this);
}

const CCountry::CTextParameters& CCountry::UpdateTextParameters()
{
    m_TextParameters.clear();
    const std::string title = GetGovernmentName();
    m_TextParameters.emplace_back("COUNTRY", GetName());
    m_TextParameters.emplace_back("MONARCHTITLE", title);
    m_TextParameters.emplace_back("TITLE", title);
    UpdateMinisterTextParameters();
    return m_TextParameters;
}

void CCountry::UpdateMinisterTextParameters()
{
    if (m_TextParameters.size() > COUNTRY_PARAMETER_COUNT)
        m_TextParameters.resize(COUNTRY_PARAMETER_COUNT);
    const std::vector<CGovernmentPosition*>& positions = CGovernmentPositionDataBase::GetInstance().GetEntries();
    const CTextFormat format = GetCurrentTextFormat();
    for (std::size_t index = 1; index < positions.size(); ++index)
    {
        const CGovernmentPosition& position = *positions[index];
        CLocalisedText text("MINISTER_MESSAGE_ENTRY");
        text.SetParameter("TITLE", position.GetName());
        text.SetParameter("NAME", std::string(GetMinister(static_cast<int>(index)).GetName().c_str()));
        m_TextParameters.emplace_back(position.GetKey(), text.Format(format));
    }
}

void CCountry::UpdateTriggeredModifiers(bool announce)
{
    if (!m_Tag.IsValid())
        return;
    const bool local = announce && IsLocalPlayersCountry(m_Tag);
    // A modifier switches at most once per call, so each message is shown
    // once per change; the list changes alike on every machine.
    const auto show = [this](const CTriggeredModifier& modifier, const char* type, bool explain) {
        UpdateTextParameters();
        CLocalisedText messenger("MESSAGE_HEAD_GOV");
        for (const auto& [key, text] : m_TextParameters)
            messenger.SetParameter(key, text);
        CMessage::CTextValues values = {{"MESSENGER", messenger.Format(GetCurrentTextFormat())},
                                        {"NAME", modifier.GetName()},
                                        {"EFFECT", modifier.GetTooltip()}};
        if (explain)
        {
            CEventScope scope(0, nullptr);
            scope.SetCountry(m_Tag);
            values.emplace_back("EXPLANATION", modifier.GetTrigger().GetListDescription(scope, false, 0));
        }
        CMessageHandler& handler = CMessageHandler::GetInstance();
        ShowMessage<CMessageHandler>(handler, &handler, nullptr,
                                     CMessage(handler.GetMessageType(type), std::move(values), nullptr, {}, {}, m_Tag));
    };

    for (const CTriggeredModifier* modifier : CTriggeredModifierDataBase::GetInstance().GetEntries())
    {
        if (std::find(m_ActiveTriggeredModifiers.begin(), m_ActiveTriggeredModifiers.end(), modifier) !=
                m_ActiveTriggeredModifiers.end() ||
            !modifier->IsActive(m_Tag))
            continue;
        if (local)
            show(*modifier, MESSAGE_TRIGMOD, true);
        m_ActiveTriggeredModifiers.push_back(modifier);
    }
    for (auto entry = m_ActiveTriggeredModifiers.begin(); entry != m_ActiveTriggeredModifiers.end();)
    {
        // An entry without a condition stays until it is taken out directly.
        const auto* modifier = dynamic_cast<const CTriggeredModifier*>(*entry);
        if (modifier == nullptr || modifier->IsActive(m_Tag))
        {
            ++entry;
            continue;
        }
        if (local)
            show(*modifier, MESSAGE_TRIGMODLOST, false);
        entry = m_ActiveTriggeredModifiers.erase(entry);
    }
}

void CCountry::FillMinisterPositions(bool replaceFilled, bool onlyAllowed)
{
    const CGovernmentPositionDataBase& positions = CGovernmentPositionDataBase::GetInstance();
    const CIdeologyGroup* rulingGroup = m_RulingIdeology->GetGroup();
    for (int index = 1; index < static_cast<int>(m_Ministers.size()); ++index)
    {
        if (!replaceFilled && GetMinister(index).IsValid())
            continue;
        if (onlyAllowed && !m_Government->IsPositionAllowed(index))
            continue;
        const CGovernmentPosition& position = positions.GetGovernmentPositionByIndex(index);
        CMinister* chosen = nullptr;
        for (CMinister* minister : m_PossibleMinisters)
        {
            if (!minister->CanTakePosition(position))
                continue;
            if (&minister->GetIdeology() == m_RulingIdeology)
            {
                chosen = minister;
                break;
            }
            if (rulingGroup != nullptr && minister->GetIdeology().GetGroup() == rulingGroup)
                chosen = minister;
            else if (chosen == nullptr)
                chosen = minister;
        }
        if (chosen != nullptr)
            SetMinister(index, *chosen);
    }
}
