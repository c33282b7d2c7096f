// The members, saved form and shared texts of every diplomatic action.

#include "diplomacy/diplomatic_action.h"

#include "commands/command_members.h"
#include "country/country.h"
#include "diplomacy/diplomacy_members.h"
#include "diplomacy/diplomacy_status.h"
#include "diplomacy/diplomatic_action_command.h"
#include "gamestate/current_game_state.h"
#include "gamestate/player_screen.h"
#include "map/province.h"
#include "maths/fixed_point.h"
#include "messagehandler/message_handler.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "persistence/writer.h"
#include "rules/date_text.h"
#include "text/localised_text.h"
#include "text/text_format.h"
#include "vfs/byte_buffer.h"
#include "vfs/memory_stream.h"

#include <cstdlib>
#include <limits>

namespace
{
// Holds what diplomatic actions share (two countries, an answer, two dates and a yes/no value) and
// turns it into saved text, commands, refusal texts, messages and sounds. Members are written and
// read under the same keys, and the written form also serves to match an answer to its offer. The
// refusal helpers return an empty string when nothing stands in the way. Sounds and viewpoint
// messages depend on who the local player is, while the rebuild of both countries runs without
// that test.
void WriteActionDate(CWriter& writer, int key, const COrvDate& date)
{
    writer.WriteStringMember(key, date.ToString());
}

// "%i": decimal, or hexadecimal and octal by their prefixes. A text that is
// no whole number in range is malformed and leaves the answer as it was.
void ReadAnswer(CReader& reader, int& answer)
{
    // Copied before SkipValue moves the reader on, since the text is still needed for the
    // conversion and the malformed report.
    const std::string text(reader.GetValueText());
    reader.SkipValue();
    char* end = nullptr;
    // Base 0 takes the base from the prefix: "12" gives 12, "010" gives 8 and "0x10" gives 16.
    const long long value = std::strtoll(text.c_str(), &end, 0);
    // An end still at the start means that no digit was read. The range is tested on the wide
    // value, before the cast could cut it; strtoll answers an overflow with its own largest or
    // smallest value, which fails the same test where long long is wider than int.
    if (text.empty() || end == text.c_str() || value < std::numeric_limits<int>::min() ||
        value > std::numeric_limits<int>::max())
    {
        reader.ReportMalformed(text);
        return;
    }
    answer = static_cast<int>(value);
}

// A tag the country database does not know is the null tag.
void ReadTag(CReader& reader, CCountryTag& tag)
{
    ReadCountryMember(reader, tag);
    if (tag.GetIndex() == 0)
        tag = CCountryTag();
}
} // namespace

// Members are initialised in the order of their declaration, not of this list. m_Date is declared
// before m_LastCommandDate, so the copy reads a date already set; swapping the declarations would
// break that.
CDiplomaticAction::CDiplomaticAction(const CCountryTag& actor, const CCountryTag& recipient)
    : m_Actor(actor), m_Recipient(recipient), m_Date(GetGameDate()), m_LastCommandDate(m_Date)
{
}

// IsAnswerTo compares this output through ToText, so a member added here, or in a subclass's
// override, also becomes part of what an answer must share with its offer.
void CDiplomaticAction::WriteMembers(CWriter& writer) const
{
    // The key "type" holds the answer, not the class. The class is named by the token from
    // GetActionType, under which the command writes this whole block.
    writer.WriteInt(TOKEN_type, m_Answer);
    WriteCountryMember(writer, TOKEN_actor, m_Actor);
    WriteCountryMember(writer, TOKEN_recipient, m_Recipient);
    WriteActionDate(writer, TOKEN_date, m_Date);
    writer.WriteBool(TOKEN_value, m_Value);
    WriteActionDate(writer, TOKEN_last_command_date, m_LastCommandDate);
}

// True means that the key was known and its value handled here. For an unknown key the reader is
// left untouched, so the value is still the caller's to deal with.
bool CDiplomaticAction::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_type: ReadAnswer(reader, m_Answer); return true;
    case TOKEN_actor: ReadTag(reader, m_Actor); return true;
    case TOKEN_recipient: ReadTag(reader, m_Recipient); return true;
    case TOKEN_date: ReadDateMember(reader, m_Date); return true;
    case TOKEN_value: reader.ReadBool(m_Value); return true;
    case TOKEN_last_command_date: ReadDateMember(reader, m_LastCommandDate); return true;
    default: return false;
    }
}

// Stamps this action as well as the copy, hence not const. m_Date stays as it was, because an
// answer must still carry the date of its offer to match it.
std::unique_ptr<CDiplomaticActionCommand> CDiplomaticAction::MakeCommand()
{
    m_LastCommandDate = GetGameDate();
    std::unique_ptr<CDiplomaticAction> copy = Clone();
    // Clone sets the last command date back to the action's date. An offer dated the 1st and
    // answered on the 5th would otherwise travel with the 1st.
    copy->m_LastCommandDate = m_LastCommandDate;
    return std::make_unique<CDiplomaticActionCommand>(std::move(copy));
}

std::string CDiplomaticAction::GetTitle() const
{
    // The stem "ALLIANCE" looks up "ALLIANCETITLE".
    return GetLocalisedText(GetCommandKey() + "TITLE");
}

bool CDiplomaticAction::IsSelectable() const
{
    return m_Actor.GetIndex() != m_Recipient.GetIndex();
}

// Works on a clone, so neither action changes. The clone takes over the two fields in which an
// answer may differ: for an acceptance, its 2 becomes the offer's 0. Every other written member,
// the date included, must then agree to the letter.
bool CDiplomaticAction::IsAnswerTo(const CDiplomaticAction& offer) const
{
    // The written block does not name the class, so two classes with the same members would
    // otherwise look alike.
    if (GetActionType() != offer.GetActionType())
        return false;
    std::unique_ptr<CDiplomaticAction> answer = Clone();
    answer->m_Answer = offer.m_Answer;
    answer->m_LastCommandDate = offer.m_LastCommandDate;
    return answer->ToText() == offer.ToText();
}

std::string CDiplomaticAction::ToText() const
{
    CByteBuffer buffer;
    {
        CMemoryStream stream(&buffer, CStream::TYPE_TEXT, false, true);
        CWriter writer(&stream, false);
        WriteMembers(writer);
        writer.Close();
    }
    // Taken once the writer is closed and both it and the stream are destroyed, so the text is
    // complete and neither still uses the buffer.
    const std::vector<std::uint8_t> bytes = buffer.TakeBytes();
    return std::string(bytes.begin(), bytes.end());
}

std::string CDiplomaticAction::GetCommonRefusal() const
{
    if (m_Actor.GetIndex() == m_Recipient.GetIndex())
        return GetLocalisedText("ACT_NO_SELF");
    const CCountry* actor = m_Actor.GetCountry();
    if (NeedsDiplomat() && actor != nullptr && actor->HasDiplomatEnroute(m_Recipient))
    {
        const CDiplomacyStatus* status = actor->GetRelation(m_Recipient.GetIndex());
        CLocalisedText text("ENROUTE");
        // The stored date is the arrival, not the departure: the command sets it to the act's date
        // plus 168 hours, so an offer made on the 1st shows the 8th.
        text.SetParameter("DATE", status != nullptr ? ToLongText(status->GetLastSendDiplomat()) : std::string());
        return text.Format(GetCurrentTextFormat());
    }
    return {};
}

// The cost is in raw thousandths, like the influence it is compared with. A cost of 1500 is
// refused at 1499 and covered at exactly 1500. An actor without a country gets no refusal here.
std::string CDiplomaticAction::GetInfluenceRefusal(int costRaw, int decimals) const
{
    const CCountry* actor = m_Actor.GetCountry();
    if (actor == nullptr || actor->GetDiplomaticInfluence().GetRaw() >= costRaw)
        return {};
    CLocalisedText text("DIP_NO_INFL");
    text.SetParameter("INF", ThousandthsToString(costRaw, decimals));
    return text.Format(GetCurrentTextFormat());
}

std::string CDiplomaticAction::GetInfluenceCostText(int costRaw, int decimals)
{
    CLocalisedText text("DIP_INFLUENCECOST");
    text.SetParameter("COST", ThousandthsToString(costRaw, decimals));
    return text.Format(GetCurrentTextFormat());
}

// Reads the actor's side of the relation only. A missing country or relation counts as no war.
bool CDiplomaticAction::AreAtWar() const
{
    const CCountry* actor = m_Actor.GetCountry();
    const CDiplomacyStatus* status = actor != nullptr ? actor->GetRelation(m_Recipient.GetIndex()) : nullptr;
    return status != nullptr && status->GetWar() != nullptr;
}

std::string CDiplomaticAction::GetPeaceRefusal() const
{
    return AreAtWar() ? GetLocalisedText("WEWAR") : std::string();
}

void CDiplomaticAction::ShowActionMessage(const char* messageType, const CCountryTag& concerned, bool war) const
{
    ShowMessageWith(messageType, concerned, war, {});
}

void CDiplomaticAction::ShowActionMessage(const char* messageType, const CCountryTag& concerned,
                                          const CExtraTexts& extra) const
{
    ShowMessageWith(messageType, concerned, false, extra);
}

void CDiplomaticAction::ShowMessageWith(const char* messageType, const CCountryTag& concerned, bool war,
                                        const CExtraTexts& extra) const
{
    // A tag without a country still gives a message, with the common and extra parameters but no
    // province to go to.
    const CCountry* country = concerned.GetCountry();
    CMessage::CTextValues values;
    if (country != nullptr)
        values = country->GetTextParameters();
    values.emplace_back("ACTOR", m_Actor.GetName());
    values.emplace_back("RECIPIENT", m_Recipient.GetName());
    values.emplace_back("MESSENGER", GetLocalisedText(war ? "MESSAGE_HEAD_MARS" : "MESSAGE_HEAD_CHAN"));
    values.insert(values.end(), extra.begin(), extra.end());
    CMessageHandler& handler = CMessageHandler::GetInstance();
    CMessage message(handler.GetMessageType(messageType), std::move(values),
                     country != nullptr ? FindMessageProvince(country->GetActingCapital()) : nullptr, {}, {}, m_Actor,
                     m_Recipient);
    ShowMessage(handler, &handler, &CMessageHandler::GoToMessageLocation, std::move(message));
}

void CDiplomaticAction::PlayAnswerSound() const
{
    if (m_Answer == PROPOSE || !IsLocalPlayerCountry(m_Actor))
        return;
    if (CPlayerScreen* view = CCurrentGameState::Get().GetInGameIdler())
        view->PlayInterfaceSound(m_Answer == ACCEPT ? "diplomaticsuccess" : "diplomaticfailure");
}

void CDiplomaticAction::ShowViewpointMessage(const char* ours, const char* theirs, const char* others,
                                             const CExtraTexts& extra) const
{
    if (IsLocalPlayerCountry(m_Actor))
        ShowActionMessage(ours, m_Recipient, extra);
    else if (IsLocalPlayerCountry(m_Recipient))
        ShowActionMessage(theirs, m_Actor, extra);
    else
        ShowActionMessage(others, m_Actor, extra);
}

void CDiplomaticAction::PlayActorSound(const char* sound) const
{
    if (!IsLocalPlayerCountry(m_Actor))
        return;
    if (CPlayerScreen* view = CCurrentGameState::Get().GetInGameIdler())
        view->PlayInterfaceSound(sound);
}

// The actor goes through both steps before the recipient starts. The method is const because it
// changes the countries, not the action.
void CDiplomaticAction::RebuildActorAndRecipient() const
{
    for (const CCountryTag* tag : {&m_Actor, &m_Recipient})
        if (CCountry* country = tag->GetCountry())
        {
            country->UpdateRelationsAndLists();
            country->DailyPactAndStrategyCheck();
        }
}

// Must be the last change of state in Execute. The command skips its own rebuild when it finds the
// flag, so anything changed afterwards would not reach the relations.
void CDiplomaticAction::RebuildActorAndRecipientLast() const
{
    RebuildActorAndRecipient();
    m_RebuiltBothLast = true;
}

void CDiplomaticAction::RefreshActionMap()
{
    // The queue is saved and its update hashed: every machine of a running
    // game asks alike, whether it shows the game or not.
    if (GetProvinceGameView().IsGameRunning())
        GetProvinceGameView().QueueProvinceUpdate(-1);
}
