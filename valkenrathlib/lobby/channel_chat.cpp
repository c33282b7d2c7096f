// The multi-channel chat's users, channels, lines and slash commands.

#include "lobby/channel_chat.h"

#include "net/chat_commands.h"
#include "net/command.h"
#include "net/session.h"
#include "platform/log.h"
#include "text/localised_text.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <ctime>

namespace
{
constexpr char COLOUR_CODE = '\xA7';
constexpr const char* END_COLOUR = "\xA7!";
// Indexed by ELineKind, so the order must follow that enum: LINE_TYPED is 'W', LINE_ERROR 'R',
// LINE_NOTICE 'Y', LINE_ACTION 'G' and LINE_WHISPER 'P'. A new kind needs a letter here, or Colour
// gives it the first.
constexpr char KIND_COLOURS[] = {'W', 'R', 'Y', 'G', 'P'};
constexpr int DEFAULT_DIE = 100;

std::string Colour(int kind)
{
    // The kind of a message arrives with the chat command, so it may be any integer: 7 or -3 falls
    // back to index 0 instead of reading past the array.
    const int index = kind >= 0 && kind < static_cast<int>(sizeof(KIND_COLOURS)) ? kind : 0;
    return std::string(1, COLOUR_CODE) + KIND_COLOURS[index];
}

std::string Trim(const std::string& text)
{
    const char* blanks = "\n\t\r ";
    const std::size_t first = text.find_first_not_of(blanks);
    // A text of blanks only has no first character to keep, and substr would throw on npos. Past
    // this test the last non-blank is sure to exist.
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

std::string Lower(std::string text)
{
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold for bytes above 127. The folding goes byte by byte.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string LocalClockStamp()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof(text), "[%H:%M]", &local);
    return text;
}

std::string Localise(const std::string& key, const std::vector<std::pair<std::string, std::string>>& parameters)
{
    CLocalisedText text(key);
    for (const auto& [name, value] : parameters)
        text.SetParameter(name, value);
    return text.Format(GetCurrentTextFormat());
}

// The roll the sender draws once: two steps of a linear generator from the
// performance counter's low bits. Only the line it makes is shared.
int RollDie(int sides)
{
    // The count is cut to 32 bits, and the unsigned arithmetic below may wrap freely without
    // undefined behaviour.
    auto x = static_cast<std::uint32_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
    x = x * 214013u + 2531011u;
    const std::uint32_t first = (x >> 16) & 0x7FFFu;
    x = x * 214013u + 2531011u;
    const std::uint32_t second = (x >> 16) & 0x7FFFu;
    // Both factors have 15 bits, so their product stays below 2^30 and fits. With 6 sides, a
    // product of 20 gives 20 % 6 + 1 = 3. The sides must be positive; Roll passes 2 or more.
    return static_cast<int>((first * second) % static_cast<std::uint32_t>(sides)) + 1;
}

// Only writes the log; each caller must itself return before it changes anything.
void Refuse(const char* what, int sender, int user)
{
    LOG(LOG_CATEGORY_ERROR) << "The chat refused " << what << " of user " << user << " from machine " << sender
                            << std::endl;
}
} // namespace

bool CChannelChat::SChatChannel::HasMember(int user) const
{
    return std::find(m_Members.begin(), m_Members.end(), user) != m_Members.end();
}

// Members keep their order of arrival, so when the first one leaves, the next in line operates the
// channel without any further step. Permanent channels have no operator, hence nobody can be
// kicked from them.
bool CChannelChat::SChatChannel::IsOperatedBy(int user) const
{
    return !m_Permanent && !m_Members.empty() && m_Members.front() == user;
}

// The order of the table is behaviour: RunSlashCommand and Complete take the first name that
// begins with the typed word, and Help prints in this order. Putting a new "/create..." name ahead
// of "/create", for instance, would change what "/c" runs. "/ban" and "/kick" share one handler.
const std::vector<CChannelChat::SSlashCommand>& CChannelChat::GetSlashCommands()
{
    static const std::vector<SSlashCommand> commands = {
        {"/slap", &CChannelChat::Slap},     {"/me", &CChannelChat::Me},       {"/whisper", &CChannelChat::WhisperCommand},
        {"/reply", &CChannelChat::Reply},   {"/invite", &CChannelChat::Invite}, {"/create", &CChannelChat::Create},
        {"/ban", &CChannelChat::Kick},      {"/kick", &CChannelChat::Kick},   {"/roll", &CChannelChat::Roll},
        {"/?", &CChannelChat::Help},        {"/help", &CChannelChat::Help},
    };
    return commands;
}

const std::vector<const char*>& CChannelChat::GetTextKeys()
{
    // Written by hand, so a key that a new line or error uses must be added here as well.
    static const std::vector<const char*> keys = {
        "CHAT_CHANNEL_GENERAL", "CHAT_SYSTEM", "CHAT_WHISPER_TO", "CHAT_USERJOINEDCHANNEL", "CHAT_USERLEFTCHANNEL",
        "CHAT_USERWASBANNED", "CHAT_USERDISCONNECTED", "CHAT_YOUWEREBANNED", "CHAT_BETWEEN_X_AND_Y", "CHAT_SLAP",
        "CHAT_ROLL", "CHAT_YES", "CHAT_NO", "CHAT_ERROR_UNKNOWNSLASH", "CHAT_ERROR_UNKNOWNUSER",
        "CHAT_ERROR_UNKNOWNCHANNELUSER", "CHAT_ERROR_SLAP_MISSINGARG", "CHAT_ERROR_ME_MISSINGARG",
        "CHAT_ERROR_WHISPER_MISSINGARG", "CHAT_ERROR_REPLY_MISSINGUSER", "CHAT_ERROR_REPLY_MISSINGARG",
        "CHAT_ERROR_INVITE_MISSINGARG", "CHAT_ERROR_INVITE_ALREADYTHERE", "CHAT_ERROR_CREATE_MISSINGARG",
        "CHAT_ERROR_KICK_MISSINGARG", "CHAT_ERROR_KICK_NOTOPERATOR", "CHAT_ERROR_KICK_NOTTHERE",
    };
    return keys;
}

CChannelChat::CChannelChat(CSession* session, const std::array<std::string, 4>& factionChannels)
    : m_Session(session), m_TimeStamp(LocalClockStamp)
{
    // The general channel must come first: it takes id 0, which GENERAL_CHANNEL names. Each
    // AddChannel call raises m_NextChannelId, so the faction channels built in the loop get 1, 2,
    // 3 and 4.
    SChannel general{GetLocalisedText("CHAT_CHANNEL_GENERAL"), {}, m_NextChannelId};
    AddChannel(CCommand::HOST_MACHINE_ID, general);
    for (const std::string& name : factionChannels)
        AddChannel(CCommand::HOST_MACHINE_ID, SChannel{name, {}, m_NextChannelId});
    // AddChannel makes every channel non-permanent, so the mark is set afterwards. Without it
    // these channels would be erased as soon as their last member left.
    for (SChatChannel& channel : m_Channels)
        channel.m_Permanent = true;
    // Comes last, so that a chat command finds the five channels in place.
    SetInstance(this);
}

CChannelChat::~CChannelChat()
{
    // Another chat may have become the instance since; it must not be unset by the end of this
    // one.
    if (GetInstance() == this)
        SetInstance(nullptr);
}

// The pointer goes into the m_Channels vector, so it is good only until a channel is added or
// erased. Code that may do either keeps the id and looks the channel up again.
CChannelChat::SChatChannel* CChannelChat::FindChannel(int id)
{
    const auto it = std::find_if(m_Channels.begin(), m_Channels.end(), [id](const SChatChannel& c) { return c.m_Id == id; });
    return it != m_Channels.end() ? &*it : nullptr;
}

const CChannelChat::SChatChannel* CChannelChat::FindChannel(int id) const
{
    return const_cast<CChannelChat*>(this)->FindChannel(id);
}

const CChannelChat::SChatChannel& CChannelChat::GetChannel(int id) const
{
    const SChatChannel* channel = FindChannel(id);
    // The front exists because the permanent channels made by the constructor are never erased.
    return channel != nullptr ? *channel : m_Channels.front();
}

bool CChannelChat::HasChannel(int channel) const
{
    return FindChannel(channel) != nullptr;
}

bool CChannelChat::HasUser(int user) const
{
    return std::any_of(m_Users.begin(), m_Users.end(), [user](const SUser& known) { return known.m_Id == user; });
}

std::string CChannelChat::GetUserName(int user) const
{
    for (const SUser& known : m_Users)
        if (known.m_Id == user)
            return known.m_Name;
    return std::string();
}

// Two passes let names that differ only in case be told apart: with "Anna" and "anna" present,
// "anna" finds the second, while "ANNA" matches neither exactly and finds the first of them.
int CChannelChat::FindUser(const std::string& name) const
{
    for (const SUser& known : m_Users)
        if (known.m_Name == name)
            return known.m_Id;
    const std::string lower = Lower(name);
    for (const SUser& known : m_Users)
        if (Lower(known.m_Name) == lower)
            return known.m_Id;
    return -1;
}

std::vector<int> CChannelChat::GetOwnChannels() const
{
    std::vector<int> own;
    for (const SChatChannel& channel : m_Channels)
        if (channel.HasMember(m_OwnId))
            own.push_back(channel.m_Id);
    return own;
}

void CChannelChat::SelectChannel(int id)
{
    SChatChannel* channel = FindChannel(id);
    if (channel == nullptr || !channel->HasMember(m_OwnId))
        return;
    m_CurrentChannel = id;
    channel->m_Unread = false;
    Changed();
}

void CChannelChat::SetUnread(int id, bool unread)
{
    if (SChatChannel* channel = FindChannel(id))
        channel->m_Unread = unread;
}

// The hook runs at once and may run several times within one command, at times before the command
// is done: LeaveChannel announces its notice while an emptied channel is still in the list.
// Callers also hold references into m_Channels across this call, so a hook must not add or erase
// channels.
void CChannelChat::Changed() const
{
    if (m_ChangeHook)
        m_ChangeHook();
}

// The oldest lines go once a channel holds its bound.
void CChannelChat::AddLine(SChatChannel& channel, std::string line, int sender)
{
    channel.m_Lines.push_back({std::move(line), sender});
    while (channel.m_Lines.size() > MAX_CHANNEL_LINES)
        channel.m_Lines.pop_front();
    // A line in the channel being looked at counts as read; one in any other channel marks it
    // unread until SelectChannel or SetUnread clears the mark.
    channel.m_Unread = channel.m_Id != m_CurrentChannel;
    Changed();
}

// Shows a line on this machine only, in the current channel, without passing through the session.
// Errors and help use it.
void CChannelChat::AddLocalLine(int kind, const std::string& text, bool timeStamp)
{
    SChatChannel* channel = FindChannel(m_CurrentChannel);
    if (channel == nullptr || text.empty())
        return;
    AddLine(*channel, FormLine(SYSTEM_USER, text, kind, timeStamp, false, -1));
}

std::string CChannelChat::FormLine(int user, const std::string& text, int kind, bool timeStamp, bool whisper,
                                   int receiver) const
{
    // Without a time stamp no speaker is shown either, so texts posted this way, such as those of
    // Me and Slap, must contain the name themselves.
    if (!timeStamp)
        return Colour(kind) + text;
    std::string line = Colour(kind);
    if (whisper)
    {
        if (user == SYSTEM_USER)
            line += GetLocalisedText("CHAT_SYSTEM");
        else if (user == m_OwnId)
            line += Localise("CHAT_WHISPER_TO", {{"NAME", GetUserName(receiver)}});
        else
            line += GetUserName(user);
        // A whisper from Anna reads "Anna[12:34]: hi" after its colour, whereas a channel line
        // puts the time first, as in "[12:34]Anna: hi". The time is that of the machine showing
        // the line, not the sender's.
        return line + m_TimeStamp() + ": " + text;
    }
    line += m_TimeStamp();
    if (user == SYSTEM_USER)
        line += GetLocalisedText("CHAT_SYSTEM") + ": ";
    else
        line += Colour(LINE_NOTICE) + GetUserName(user) + ":" + END_COLOUR + " ";
    return line + text;
}

// Only a machine's own user speaks from it: the user of the line is the
// sender, or the line is refused on every machine alike.
void CChannelChat::ShowMessage(int sender, int user, const std::string& text, int channel, int color, bool timeStamp,
                               int receiver)
{
    if (user != sender)
    {
        Refuse("a line in the name", sender, user);
        return;
    }
    if (text.empty())
        return;
    // Channel -1 stands for a whisper. If user 3 whispers to 5, machine 3 shows its own copy,
    // machine 5 also records 3 as the one to answer and counts the whisper, and machine 7 drops it
    // here.
    if (channel == -1)
    {
        if (user != m_OwnId && receiver != m_OwnId)
            return;
        if (receiver == m_OwnId && user != m_OwnId)
        {
            m_LastWhisperSender = user;
            ++m_WhispersReceived;
        }
        const std::string line = FormLine(user, text, color, timeStamp, true, receiver);
        // A whisper belongs to no channel, so it goes into each channel this user is in and is
        // seen whichever one is open.
        for (SChatChannel& own : m_Channels)
            if (own.HasMember(m_OwnId))
                AddLine(own, line, user);
        return;
    }
    SChatChannel* target = FindChannel(channel);
    if (target != nullptr && target->HasMember(m_OwnId))
        AddLine(*target, FormLine(user, text, color, timeStamp, false, receiver), user);
}

// A machine registers its own user; the host's synchronisation brings the
// others. A taken name gets the first free number after it.
void CChannelChat::AddUser(int sender, int user, const std::string& name)
{
    if (user != sender && sender != CCommand::HOST_MACHINE_ID)
    {
        Refuse("the arrival", sender, user);
        return;
    }
    // A repeated arrival is ignored, so a user known already keeps its name and gives no second
    // join notice.
    if (HasUser(user))
        return;
    std::string unique = name;
    // FindUser falls back to ignoring case, so the second test limits the clash to exact equality.
    // With "Anna" and "Anna1" present, another "Anna" becomes "Anna2", while "anna" is kept as it
    // is.
    for (int number = 1; FindUser(unique) != -1 && GetUserName(FindUser(unique)) == unique; ++number)
        unique = name + std::to_string(number);
    // The user must be listed before it joins, because the join notice looks its name up in
    // m_Users.
    m_Users.push_back({user, unique});
    JoinChannel(*FindChannel(GENERAL_CHANNEL), user);
}

void CChannelChat::RemoveUser(int sender, int user)
{
    if (sender != CCommand::HOST_MACHINE_ID)
    {
        Refuse("the removal", sender, user);
        return;
    }
    // Formed while the user is still listed; after the erase below GetUserName would return an
    // empty name.
    const std::string notice = Localise("CHAT_USERDISCONNECTED", {{"NAME", GetUserName(user)}});
    // LeaveChannel can erase a channel and shift the others, which would break a loop over
    // m_Channels. The ids are collected first and each channel is looked up afresh.
    std::vector<int> ids;
    for (const SChatChannel& channel : m_Channels)
        ids.push_back(channel.m_Id);
    for (const int id : ids)
        if (SChatChannel* channel = FindChannel(id); channel != nullptr && channel->HasMember(user))
            LeaveChannel(*channel, user, notice);
    std::erase_if(m_Users, [user](const SUser& known) { return known.m_Id == user; });
    if (m_LastWhisperSender == user)
        m_LastWhisperSender = -1;
    Changed();
}

void CChannelChat::JoinChannel(SChatChannel& channel, int user)
{
    if (channel.HasMember(user))
        return;
    // Added at the back, so a newcomer operates the channel only once everyone before it has left.
    channel.m_Members.push_back(user);
    AddLine(channel, FormLine(SYSTEM_USER, Localise("CHAT_USERJOINEDCHANNEL", {{"NAME", GetUserName(user)}}),
                              LINE_NOTICE, false, false, -1));
}

// A user joins a channel by its own machine or by the channel's operator.
void CChannelChat::AddUserToChannel(int sender, int user, int channel)
{
    SChatChannel* target = FindChannel(channel);
    if (target == nullptr)
        return;
    if (user != sender && !target->IsOperatedBy(sender))
    {
        Refuse("a join", sender, user);
        return;
    }
    // An unknown user is skipped, since its name could not be shown.
    if (HasUser(user))
        JoinChannel(*target, user);
}

void CChannelChat::LeaveChannel(SChatChannel& channel, int user, const std::string& notice)
{
    std::erase(channel.m_Members, user);
    AddLine(channel, FormLine(SYSTEM_USER, notice, LINE_NOTICE, false, false, -1));
    // The id is copied and the notice added before EraseEmptyChannel, which may destroy the
    // channel or move another into its place; the reference must not be used after that call.
    const int id = channel.m_Id;
    EraseEmptyChannel(id);
    // This user can no longer see the channel it left, so its view returns to the general one.
    if (user == m_OwnId && id == m_CurrentChannel)
        m_CurrentChannel = GENERAL_CHANNEL;
}

void CChannelChat::EraseEmptyChannel(int id)
{
    std::erase_if(m_Channels, [id](const SChatChannel& c) { return c.m_Id == id && !c.m_Permanent && c.m_Members.empty(); });
}

// The user leaves by its own machine, or the channel's operator removes it;
// the operator named is always the sender.
void CChannelChat::RemoveUserFromChannel(int sender, int user, int channel, int banUser)
{
    SChatChannel* target = FindChannel(channel);
    if (target == nullptr || !target->HasMember(user))
        return;
    // Two cases pass. User 5 leaves by itself when sender, user and banUser are all 5; operator 3
    // removes user 5 when sender and banUser are 3. A banUser other than the sender is refused, so
    // nobody can act in another's name.
    if (banUser != sender || (user != sender && !target->IsOperatedBy(sender)))
    {
        Refuse("a leave", sender, user);
        return;
    }
    // Copied because LeaveChannel may erase the channel that target points to.
    const std::string channelName = target->m_Name;
    const std::string notice = banUser == user ? Localise("CHAT_USERLEFTCHANNEL", {{"NAME", GetUserName(user)}})
                                               : Localise("CHAT_USERWASBANNED", {{"NAME", GetUserName(user)},
                                                                                 {"OP", GetUserName(banUser)}});
    LeaveChannel(*target, user, notice);
    // Only the machine of a user removed by someone else goes on to show the second notice. An
    // operator who kicks itself has banUser equal to user and counts as leaving.
    if (user != m_OwnId || banUser == user)
        return;
    const std::string banned =
        Localise("CHAT_YOUWEREBANNED", {{"CHANNEL", channelName}, {"OP", GetUserName(banUser)}});
    // The user is already out of the channel, so the notice reaches the channels it still belongs
    // to.
    for (SChatChannel& own : m_Channels)
        if (own.HasMember(m_OwnId))
            AddLine(own, FormLine(SYSTEM_USER, banned, LINE_NOTICE, false, false, -1));
}

// A machine makes channels for its own user only, and no more than the bound.
int CChannelChat::CreateChannel(int sender, const std::string& name, const std::vector<int>& members)
{
    // The sender must be the first member, because the first member becomes the operator.
    if (members.empty() || members.front() != sender)
    {
        Refuse("a channel", sender, members.empty() ? -1 : members.front());
        return -1;
    }
    if (m_Channels.size() >= MAX_CHANNELS)
    {
        Refuse("a channel past the bound", sender, sender);
        return -1;
    }
    // Keeps the order but drops unknown and repeated ids: with 9 unknown, {3, 9, 3, 5} becomes {3,
    // 5}.
    std::vector<int> known;
    for (const int member : members)
        if (HasUser(member) && std::find(known.begin(), known.end(), member) == known.end())
            known.push_back(member);
    // Taken from the counter only after the refusals, so a refused request uses up no id. Later
    // commands name the channel by this id, so the counters of all machines have to agree.
    const int id = m_NextChannelId++;
    m_Channels.push_back({name, known, false, id, {}, false});
    // Only the creator's view moves to the new channel; the other members stay where they are.
    if (!known.empty() && known.front() == m_OwnId)
        m_CurrentChannel = id;
    Changed();
    return id;
}

void CChannelChat::AddChannel(int sender, const SChannel& channel)
{
    // A channel whose id exists is left untouched, so one sent again makes no duplicate.
    if (sender != CCommand::HOST_MACHINE_ID || m_Channels.size() >= MAX_CHANNELS || HasChannel(channel.m_Id))
        return;
    m_Channels.push_back({channel.m_Name, channel.m_Members, false, channel.m_Id, {}, false});
    m_NextChannelId = std::max(m_NextChannelId, channel.m_Id + 1);
    Changed();
}

void CChannelChat::SetSynchronised(int sender, int counter)
{
    if (sender != CCommand::HOST_MACHINE_ID)
        return;
    // The host's counter can be ahead of the channels it sends: if channels 5 and 6 were made and
    // have emptied, it is 7 though no channel shows it. Taking the larger value keeps the next id
    // equal to the host's and never moves back.
    m_NextChannelId = std::max(m_NextChannelId, counter);
    m_Synchronised = true;
    Changed();
}

CLobbyChat::SState CChannelChat::GetState() const
{
    // Names and ids are filled in step, so the same index means the same user. Lines and unread
    // marks are not part of the state.
    SState state;
    for (const SUser& user : m_Users)
    {
        state.m_UserNames.push_back(user.m_Name);
        state.m_UserIds.push_back(user.m_Id);
    }
    for (const SChatChannel& channel : m_Channels)
        state.m_Channels.push_back({channel.m_Name, channel.m_Members, channel.m_Id});
    state.m_Counter = m_NextChannelId;
    return state;
}

void CChannelChat::SendLine(const std::string& input)
{
    const std::string line = Trim(input);
    // Reset even for a blank line, so the next Backspace in an empty input may offer the reply
    // again.
    m_ReplyPrefilled = false;
    if (line.empty())
        return;
    if (line.front() == '/')
        RunSlashCommand(line);
    else
        Post(line, m_CurrentChannel, LINE_TYPED, true, -1);
    m_History.push_back(line);
    while (m_History.size() > MAX_HISTORY)
        m_History.pop_front();
    m_HistoryPosition = -1;
}

void CChannelChat::RunCommand(const std::string& line)
{
    const std::string command = Trim(line);
    if (!command.empty() && command.front() == '/')
        RunSlashCommand(command);
}

std::string CChannelChat::TakeReplyPrefill()
{
    // The flag keeps the offer from returning each time the player deletes it, until SendLine
    // resets it. With no whisper yet, or its sender gone, there is nobody to answer.
    if (m_ReplyPrefilled || !HasUser(m_LastWhisperSender))
        return std::string();
    m_ReplyPrefilled = true;
    return "/reply ";
}

std::string CChannelChat::StepHistory(int step)
{
    const int count = static_cast<int>(m_History.size());
    // The position counts back from the newest line, with -1 for the empty input. Of three lines,
    // the first +1 gives 0 and index 2, the newest; two more reach index 0, where it stays. With
    // no history both bounds are -1.
    m_HistoryPosition = std::clamp(m_HistoryPosition + step, -1, count - 1);
    if (m_HistoryPosition < 0)
        return std::string();
    return m_History[static_cast<std::size_t>(count - 1 - m_HistoryPosition)];
}

std::string CChannelChat::Complete(const std::string& input) const
{
    if (input.empty())
        return input;
    const std::size_t space = input.find_last_of(' ');
    const std::string head = space == std::string::npos ? std::string() : input.substr(0, space + 1);
    // Only the last word is completed and the rest is kept: "/whisper an" becomes "/whisper Anna
    // ". Case is ignored here, so "/CR" completes to "/create ", while RunSlashCommand compares
    // case exactly.
    const std::string word = Lower(space == std::string::npos ? input : input.substr(space + 1));
    if (head.empty() && !word.empty() && word.front() == '/')
    {
        for (const SSlashCommand& command : GetSlashCommands())
            if (std::string(command.m_Name).starts_with(word))
                return std::string(command.m_Name) + " ";
        return input;
    }
    for (const SUser& user : m_Users)
        if (Lower(user.m_Name).starts_with(word))
            return head + user.m_Name + " ";
    return input;
}

// The first command whose name begins with the whole typed word runs: "/r"
// is "/reply", "/" alone is "/slap".
void CChannelChat::RunSlashCommand(const std::string& line)
{
    const std::size_t space = line.find(' ');
    const std::string word = line.substr(0, space);
    // "/whisper Anna, hi" gives the word "/whisper" and the argument "Anna, hi". The handlers get
    // it trimmed, so an empty argument means none was typed.
    const std::string argument = space == std::string::npos ? std::string() : Trim(line.substr(space + 1));
    for (const SSlashCommand& command : GetSlashCommands())
        if (std::string(command.m_Name).starts_with(word))
        {
            (this->*command.m_Handler)(argument);
            return;
        }
    AddLocalLine(LINE_ERROR, GetLocalisedText("CHAT_ERROR_UNKNOWNSLASH"), true);
}

// Sends the text to the session as a command in this user's name. Without a session it is dropped.
// The text is already localised, so every machine shows it in the sender's language.
void CChannelChat::Post(const std::string& text, int channel, int kind, bool timeStamp, int receiver) const
{
    if (m_Session != nullptr)
        m_Session->PostCommand(std::make_unique<CChatMessageCommand>(text, m_OwnId, channel, kind, timeStamp, receiver));
}

void CChannelChat::Whisper(int receiver, const std::string& text)
{
    Post(text, -1, LINE_WHISPER, true, receiver);
}

void CChannelChat::Slap(const std::string& argument)
{
    if (argument.empty())
        return AddLocalLine(LINE_ERROR, GetLocalisedText("CHAT_ERROR_SLAP_MISSINGARG"), true);
    // The whole argument is the name, so names with spaces can be found.
    const int user = FindUser(argument);
    if (user == -1)
        return AddLocalLine(LINE_ERROR, Localise("CHAT_ERROR_UNKNOWNUSER", {{"NAME", argument}}), true);
    if (!GetCurrentChannel().HasMember(user))
        return AddLocalLine(LINE_ERROR, Localise("CHAT_ERROR_UNKNOWNCHANNELUSER", {{"NAME", argument}}), true);
    Post(Localise("CHAT_SLAP", {{"FIRST", GetUserName(m_OwnId)}, {"SECOND", GetUserName(user)}}), m_CurrentChannel,
         LINE_ACTION, false, -1);
}

void CChannelChat::Me(const std::string& argument)
{
    if (argument.empty())
        return AddLocalLine(LINE_ERROR, GetLocalisedText("CHAT_ERROR_ME_MISSINGARG"), true);
    Post(GetUserName(m_OwnId) + " " + argument, m_CurrentChannel, LINE_ACTION, false, -1);
}

void CChannelChat::WhisperCommand(const std::string& argument)
{
    if (argument.empty())
        return AddLocalLine(LINE_ERROR, GetLocalisedText("CHAT_ERROR_WHISPER_MISSINGARG"), true);
    // The search starts at 1, so at least one character stands before the comma. "Anna, hi" splits
    // into "Anna" and "hi"; without a comma the whole argument is reported as an unknown user.
    const std::size_t comma = argument.find(',', 1);
    const int user = comma == std::string::npos ? -1 : FindUser(Trim(argument.substr(0, comma)));
    if (user == -1)
        return AddLocalLine(LINE_ERROR, Localise("CHAT_ERROR_UNKNOWNUSER", {{"NAME", argument}}), true);
    const std::string text = Trim(argument.substr(comma + 1));
    // At least two characters must follow the comma: "Anna,x" leaves one and is refused, "Anna, x"
    // leaves two and is sent.
    if (argument.size() - comma - 1 < 2 || text.empty())
        return AddLocalLine(LINE_ERROR, GetLocalisedText("CHAT_ERROR_WHISPER_MISSINGARG"), true);
    Whisper(user, text);
}

void CChannelChat::Reply(const std::string& argument)
{
    if (!HasUser(m_LastWhisperSender))
        return AddLocalLine(LINE_ERROR, GetLocalisedText("CHAT_ERROR_REPLY_MISSINGUSER"), true);
    if (argument.empty())
        return AddLocalLine(LINE_ERROR, GetLocalisedText("CHAT_ERROR_REPLY_MISSINGARG"), true);
    Whisper(m_LastWhisperSender, argument);
}

void CChannelChat::Invite(const std::string& argument)
{
    if (argument.empty())
        return AddLocalLine(LINE_ERROR, GetLocalisedText("CHAT_ERROR_INVITE_MISSINGARG"), true);
    const int user = FindUser(argument);
    if (user == -1)
        return AddLocalLine(LINE_ERROR, Localise("CHAT_ERROR_UNKNOWNUSER", {{"NAME", argument}}), true);
    if (user == m_OwnId || m_Session == nullptr)
        return;
    const SChatChannel& current = GetCurrentChannel();
    // In a channel this user does not operate, AddUserToChannel would refuse to bring in another
    // user. A new channel for the two is asked for instead, with this user first and so its
    // operator.
    if (!current.IsOperatedBy(m_OwnId))
    {
        const std::string name =
            Localise("CHAT_BETWEEN_X_AND_Y", {{"X", GetUserName(m_OwnId)}, {"Y", GetUserName(user)}});
        m_Session->PostCommand(std::make_unique<CChatNewChannelCommand>(name, std::vector<int>{m_OwnId, user}));
        return;
    }
    if (current.HasMember(user))
        return AddLocalLine(LINE_ERROR, GetLocalisedText("CHAT_ERROR_INVITE_ALREADYTHERE"), true);
    m_Session->PostCommand(std::make_unique<CChatUserJoinedChannelCommand>(user, current.m_Id));
}

void CChannelChat::Create(const std::string& argument)
{
    if (argument.empty())
        return AddLocalLine(LINE_ERROR, GetLocalisedText("CHAT_ERROR_CREATE_MISSINGARG"), true);
    if (m_Session != nullptr)
        m_Session->PostCommand(std::make_unique<CChatNewChannelCommand>(argument, std::vector<int>{m_OwnId}));
}

void CChannelChat::Kick(const std::string& argument)
{
    if (argument.empty())
        return AddLocalLine(LINE_ERROR, GetLocalisedText("CHAT_ERROR_KICK_MISSINGARG"), true);
    const SChatChannel& current = GetCurrentChannel();
    // Checked here to give the player an error at once; RemoveUserFromChannel checks the operator
    // again when the command executes.
    if (!current.IsOperatedBy(m_OwnId))
        return AddLocalLine(LINE_ERROR, GetLocalisedText("CHAT_ERROR_KICK_NOTOPERATOR"), true);
    const int user = FindUser(argument);
    if (user == -1)
        return AddLocalLine(LINE_ERROR, Localise("CHAT_ERROR_UNKNOWNUSER", {{"NAME", argument}}), true);
    if (!current.HasMember(user))
        return AddLocalLine(LINE_ERROR, GetLocalisedText("CHAT_ERROR_KICK_NOTTHERE"), true);
    if (m_Session != nullptr)
        m_Session->PostCommand(std::make_unique<CChatUserLeftChannelCommand>(user, current.m_Id, m_OwnId));
}

void CChannelChat::Roll(const std::string& argument)
{
    int sides = DEFAULT_DIE;
    // Fewer than ten digits keeps the value at most 999999999, so std::stoi cannot overflow. "-5",
    // "1d6" and longer numbers leave the default of 100, as do 0 and 1 below.
    if (!argument.empty() && std::all_of(argument.begin(), argument.end(), [](unsigned char c) { return std::isdigit(c); }) &&
        argument.size() < 10)
        sides = std::stoi(argument);
    if (sides <= 1)
        sides = DEFAULT_DIE;
    const int result = RollDie(sides);
    std::string number = std::to_string(result);
    // A two-sided die answers a question: 1 is shown as yes and 2 as no.
    if (sides == 2)
        number = GetLocalisedText(result == 1 ? "CHAT_YES" : "CHAT_NO");
    Post(Localise("CHAT_ROLL", {{"USER", GetUserName(m_OwnId)}, {"DIE", std::to_string(sides)}, {"NUMBER", number}}),
         m_CurrentChannel, LINE_ACTION, false, -1);
}

void CChannelChat::Help(const std::string&)
{
    for (const SSlashCommand& command : GetSlashCommands())
        AddLocalLine(LINE_NOTICE, command.m_Name, false);
}
