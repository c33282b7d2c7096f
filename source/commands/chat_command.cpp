// The chat command.

#include "commands/chat_command.h"

#include "gamestate/current_game_state.h"
#include "gamestate/human_player.h"
#include "persistence/country_tag.h"
#include "persistence/reader.h"
#include "persistence/writer.h"
#include "platform/log.h"
#include "text/player_text.h"

#include <utility>

// Carries a chat record to a buffer and rewrites it on arrival. ReadMember builds the record from
// its type token and notes whether a key came after it, which IsValid then refuses. Execute
// resolves the target and stores what MakeDelivered returns, a changed clone, so the command's own
// record stays as it was sent.
CChatCommand::CChatCommand(std::unique_ptr<CChatMessage> record, CChatBuffer& target)
    : m_Target(&target), m_Record(std::move(record))
{
}

CChatCommand::CChatCommand(const CChatCommand& other)
    : TCommand(other), m_Target(other.m_Target), m_Record(other.m_Record ? other.m_Record->Clone() : nullptr),
      m_KeyAfterRecord(other.m_KeyAfterRecord)
{
}

void CChatCommand::WriteMembers(CWriter& writer) const
{
    CCommand::WriteMembers(writer);
    writer.WriteMemberName(TOKEN_chatbuffer);
    writer.WriteId(m_Target.GetId());
    writer.WriteNewline();
    if (m_Record != nullptr)
        writer.WriteObjectMember(m_Record->GetType(), *m_Record);
}

bool CChatCommand::ReadMember(CReader& reader, int token)
{
    // Tested before the token is looked at, so any later key sets the flag: a second record, the
    // chat buffer or a base member.
    if (m_Record != nullptr)
        m_KeyAfterRecord = true;
    if (token == TOKEN_chatbuffer)
    {
        CID id;
        reader.ReadId(id);
        m_Target.SetId(id);
        return true;
    }
    // The token itself chooses the record's class; null means that it names no record, and the
    // base gets the key.
    std::unique_ptr<CChatMessage> record = CChatMessage::Create(token);
    if (record == nullptr)
        return CCommand::ReadMember(reader, token);
    reader.ReadBlock(*record);
    m_Record = std::move(record);
    return true;
}

bool CChatCommand::IsValid() const
{
    if (m_KeyAfterRecord)
    {
        LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "A chat command with a key after its record was refused" << std::endl;
        return false;
    }
    return CRef<CChatBuffer>::Resolve(m_Target.GetId()) != nullptr;
}

std::unique_ptr<CChatMessage> CChatCommand::MakeDelivered() const
{
    // The clone needs a record; Execute tests for one before it calls this.
    std::unique_ptr<CChatMessage> record = m_Record->Clone();
    // Only the host speaks as the system; a peer's notice is its own line.
    if (record->GetType() == TOKEN_systemmessage && !IsSentByHost())
        record = std::make_unique<CStandardChatMessage>(record->GetMessage(), std::string());
    record->SetMessage(CleanPlayerText(record->GetMessage()));
    // The player stays null when there is no game state or no player has the sender's id. The user
    // name then becomes empty, unless it is a host's record without a user, which is left alone.
    const CHumanPlayer* player = nullptr;
    if (const CCurrentGameState* state = CCurrentGameState::Peek())
        for (const CHumanPlayer& candidate : state->GetHumanPlayers())
            if (candidate.GetId() == GetSender())
                player = &candidate;
    // The host's records without a user are the system's notices; every other
    // record names the machine that sent it.
    if (!record->GetUser().empty() || !IsSentByHost())
        record->SetUser(player != nullptr ? CleanPlayerText(player->GetName()) : std::string());
    // Only this kind of record has a country. The one it was sent with is overwritten in both
    // branches, so a claimed country is never shown.
    if (auto* country = dynamic_cast<CCountryChatMessage*>(record.get()))
    {
        if (player != nullptr && player->GetCountry().IsValid())
            country->SetCountry(player->GetCountry().GetIndex(), CleanPlayerText(player->GetCountry().GetName()));
        else
            country->SetCountry(CCountryChatMessage::NO_IDENTITY, std::string());
    }
    return record;
}

void CChatCommand::Execute()
{
    CChatBuffer* target = m_Target.Get();
    if (target == nullptr || m_Record == nullptr)
        return;
    target->AddMessage(*MakeDelivered());
}
