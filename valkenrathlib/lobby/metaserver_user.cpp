// A lobby server's user session: its channel, its chat and the end of it.

#include "lobby/metaserver_user.h"

#include "gui/chat_message.h"
#include "lobby/lobby_answers.h"
#include "lobby/lobby_game_info.h"
#include "lobby/lobby_store.h"
#include "lobby/metaserver_application.h"
#include "lobby/metaserver_channel.h"
#include "net/session.h"
#include "persistence/keywords.h"
#include "platform/exception.h"
#include "platform/log.h"
#include "text/player_text.h"

#include <algorithm>

namespace
{
// Starts a two-byte colour code, the second byte being a letter. The cast is needed because 0xA7
// does not fit a signed char.
constexpr char COLOUR_CODE = static_cast<char>(0xA7);
constexpr std::size_t MAX_CHANNEL_NAME_BYTES = 32;
// Covers the whole chat message, the speaker's name and its colour codes included.
constexpr std::size_t MAX_CHAT_TEXT_BYTES = 250;

// The user's text without colour codes (the code byte and its letter), icon
// marks and control bytes, cut to the bytes.
std::string Bounded(const std::string& line, std::size_t maxBytes)
{
    // Cleaning comes before measuring, so removed bytes do not use up the limit.
    std::string text = CleanPlayerText(line);
    if (text.size() > maxBytes)
        text.resize(maxBytes);
    return text;
}

// Cuts blanks at both ends and keeps those inside; a line of blanks alone gives an empty text.
std::string Trimmed(const std::string& line)
{
    const char* blanks = "\n\t\r ";
    const std::size_t first = line.find_first_not_of(blanks);
    if (first == std::string::npos)
        return std::string();
    return line.substr(first, line.find_last_not_of(blanks) - first + 1);
}

struct SCommandLine
{
    std::string m_Word;
    std::string m_First;
    std::string m_Second;
};

// "/word first second": each part up to the first blank after it.
SCommandLine SplitCommandLine(const std::string& line)
{
    // "/join den my key" becomes "join", "den" and "my key": the second part keeps its blanks. The
    // line must not be empty, since substr(1) would throw; the caller has checked for the leading
    // slash.
    SCommandLine parts;
    const std::string text = line.substr(1);
    const std::size_t blank = text.find(' ');
    parts.m_Word = text.substr(0, blank);
    if (blank == std::string::npos || blank + 1 >= text.size())
        return parts;
    const std::string remainder = text.substr(blank + 1);
    const std::size_t split = remainder.find(' ');
    parts.m_First = remainder.substr(0, split);
    if (split != std::string::npos)
        parts.m_Second = remainder.substr(split + 1);
    return parts;
}

// Just these four spellings count; "JOIN" is treated as any other command.
bool IsJoinWord(const std::string& word)
{
    return word == "join" || word == "Join" || word == "J" || word == "j";
}
} // namespace

CMetaserverUser::CMetaserverUser(CMetaserverApplication& application, SIdentity identity)
    : m_Application(application), m_Identity(std::move(identity))
{
}

CMetaserverUser::~CMetaserverUser()
{
    // A session that was never registered must not touch the stored games of a user with the same
    // name.
    if (!m_Registered)
        return;
    LeaveChannel();
    ReleaseGames(GetName());
}

void CMetaserverUser::Send(std::unique_ptr<CCommand> command) const
{
    m_Application.Post(std::move(command));
}

void CMetaserverUser::SendToEach(std::unique_ptr<CCommand> command, const std::vector<CMetaserverUser*>& users) const
{
    m_Application.PostToEach(std::move(command), users);
}

void CMetaserverUser::SendNotice(const std::string& text) const
{
    Send(std::make_unique<CDistributeChat>(GetAddress(), GetPort(), CStandardChatMessage(text, std::string()), true));
}

bool CMetaserverUser::JoinChannel(CMetaserverChannel& channel, const std::string& password)
{
    // The new channel is asked first, so a refusal leaves the user in the old one.
    if (!channel.Join(*this, password))
    {
        SendNotice("Bad password, very bad.");
        return false;
    }
    // Joining the current channel again must end here, or LeaveChannel would take the user
    // straight out of it.
    if (m_Channel == &channel)
        return true;
    LeaveChannel();
    m_Channel = &channel;
    return true;
}

void CMetaserverUser::LeaveChannel()
{
    CMetaserverChannel* channel = m_Channel;
    if (channel == nullptr)
        return;
    // Cleared before the calls below, so that whatever they reach already sees the user in no
    // channel. The local pointer keeps the channel at hand, and nothing here uses it after
    // OnChannelLeft.
    m_Channel = nullptr;
    channel->Leave(*this);
    m_Application.OnChannelLeft(*channel);
}

void CMetaserverUser::HandleChatLine(const std::string& line)
{
    const std::string trimmed = Trimmed(line);
    if (!trimmed.empty() && trimmed.front() == '/')
    {
        const SCommandLine parts = SplitCommandLine(trimmed);
        // The typed parts are cleaned and cut before they reach the log.
        LOG(LOG_CATEGORY_METASERVER) << "Command: " << Bounded(parts.m_Word, MAX_CHANNEL_NAME_BYTES) << " "
                                     << Bounded(parts.m_First, MAX_CHANNEL_NAME_BYTES) << " "
                                     << Bounded(parts.m_Second, MAX_CHANNEL_NAME_BYTES) << std::endl;
        // Only the channel name is bounded; the password is passed on as typed. Other commands go
        // to Say, which refuses them with a notice, and without a channel they have no effect.
        if (IsJoinWord(parts.m_Word))
            JoinOrMakeChannel(Bounded(parts.m_First, MAX_CHANNEL_NAME_BYTES), parts.m_Second);
        else if (m_Channel != nullptr)
            Say(*m_Channel, trimmed);
        return;
    }
    if (m_Channel != nullptr)
        Say(*m_Channel, trimmed);
}

void CMetaserverUser::JoinOrMakeChannel(const std::string& name, const std::string& password)
{
    if (CMetaserverChannel* channel = m_Application.FindChannel(name))
    {
        JoinChannel(*channel, password);
        return;
    }
    CMetaserverChannel* made = m_Application.MakeUserChannel(name);
    if (made == nullptr)
    {
        SendNotice("Too many channels.");
        return;
    }
    // A new channel is entered with an empty password; one typed with the command is used only for
    // a channel that already exists.
    JoinChannel(*made, std::string());
}

void CMetaserverUser::Say(CMetaserverChannel& channel, const std::string& line)
{
    // Tested here as well as in HandleChatLine, because Say is public and can be called with any
    // line.
    if (!line.empty() && line.front() == '/')
    {
        SendNotice("Illegal Command!");
        return;
    }
    const std::string prefix = std::string(1, COLOUR_CODE) + "Y" + GetName() + COLOUR_CODE + "W: ";
    // The name "Anna" makes a prefix of 10 bytes and leaves 240 for the text. The comparison keeps
    // the unsigned subtraction from wrapping when a long name fills the limit.
    const std::size_t room = MAX_CHAT_TEXT_BYTES > prefix.size() ? MAX_CHAT_TEXT_BYTES - prefix.size() : 0;
    const CStandardChatMessage message(prefix + Bounded(line, room), std::string());
    // Address and port stay 0 here because PostToEach is given the members to send to.
    SendToEach(std::make_unique<CDistributeChat>(0u, 0, message, false), channel.GetMembers());
}

void CMetaserverUser::EnterGame(CLobbyGameInfo& game)
{
    // A player of a game is in no channel, so the channel is left before the name joins the game's
    // users.
    LeaveChannel();
    game.m_Users.push_back(GetName());
}

void CMetaserverUser::ReleaseGames(const std::string& name)
{
    CLobbyStore& store = m_Application.GetStore();
    if (!store.IsDefaultLayout())
        return;
    // Guards each step on its own, so that a failed statement is logged and the later steps still
    // run.
    const auto guarded = [&name](const auto& step) {
        try
        {
            step();
        }
        catch (const CDatabaseException& exception)
        {
            LOG(LOG_CATEGORY_METASERVER) << "failed to set games for user " << name << ": " << exception.GetText()
                                         << std::endl;
        }
    };
    guarded([&] {
        const CQueryResult created = store.GetGamesOfCreatorIn(name, "created");
        for (std::size_t row = 0; row < created.GetRowCount(); ++row)
        {
            const int id = LobbyValues::ToInt(created.GetField(row, 0));
            // Both records of the game go under the same id: the created game and the stored one.
            store.DeleteCreatedGame(id);
            store.DeleteStoredGame(id);
        }
    });
    // Must come before the next step. In the reverse order a RUNNING_LOBBY game would turn RUNNING
    // and then SAVED at once; this way it ends as RUNNING.
    guarded([&] { store.SetGameStatusOfCreator(name, "RUNNING", "SAVED"); });
    guarded([&] { store.SetGameStatusOfCreator(name, "RUNNING_LOBBY", "RUNNING"); });
    guarded([&] { store.SetGameStatusOfCreator(name, "SAVED_LOBBY", "SAVED"); });
}
