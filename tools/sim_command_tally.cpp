#include "sim_command_tally.h"

#include "diplomacy/diplomatic_action.h"
#include "diplomacy/diplomatic_action_command.h"
#include "net/command.h"
#include "persistence/keyword_table.h"

#include <climits>

namespace
{
constexpr int NO_ACTION = INT_MIN;

const CDiplomaticAction* FindAction(const CCommand& command)
{
    if (command.GetType() != CDiplomaticActionCommand::TYPE)
        return nullptr;
    const auto* diplomacy = dynamic_cast<const CDiplomaticActionCommand*>(&command);
    return diplomacy != nullptr ? diplomacy->GetAction() : nullptr;
}

std::string NameOf(int type, int action, int answer)
{
    std::string kind = GetTokenText(type);
    if (kind.empty())
        kind = std::to_string(type);
    if (action != NO_ACTION)
        kind += "/" + GetTokenText(action) + "/" + std::to_string(answer);
    return kind;
}
} // namespace

CSimCommandTally::CKey CSimCommandTally::KeyOf(const CCommand& command)
{
    const CDiplomaticAction* action = FindAction(command);
    if (action == nullptr)
        return {command.GetType(), NO_ACTION, 0};
    return {command.GetType(), action->GetActionType(), action->GetAnswer()};
}

void CSimCommandTally::Count(const CCommand& command)
{
    ++m_Counts[KeyOf(command)];
}

void CSimCommandTally::AddTo(std::map<std::string, int>& counts) const
{
    for (const auto& [key, count] : m_Counts)
        counts[NameOf(key[0], key[1], key[2])] += count;
}

std::string CSimCommandTally::KindName(const CCommand& command)
{
    const CKey key = KeyOf(command);
    return NameOf(key[0], key[1], key[2]);
}
