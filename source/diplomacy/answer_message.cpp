// Messages and sounds of the credit actions for the player they concern.

#include "diplomacy/answer_message.h"

#include "country/country.h"
#include "diplomacy/diplomacy_members.h"
#include "gamestate/current_game_state.h"
#include "gamestate/player_screen.h"
#include "messagehandler/message.h"
#include "messagehandler/message_handler.h"

// Builds the text parameters of a credit action and delivers its message or sound on one machine
// alone, the one whose local player plays the country concerned. A caller starts with
// GetAnswerTexts, may append the action's own pairs and passes the list to ShowAnswerMessage,
// which moves it into the message. Elsewhere both delivery functions return without effect.
CAnswerTexts GetAnswerTexts(const CCountryTag& actor, const CCountryTag& recipient)
{
    CAnswerTexts texts;
    if (const CCountry* local = CCurrentGameState::Get().GetLocalTag().GetCountry())
        texts = local->GetTextParameters();
    texts.emplace_back("ACTOR", actor.GetName());
    texts.emplace_back("RECIPIENT", recipient.GetName());
    return texts;
}

void ShowAnswerMessage(const char* messageType, const CCountryTag& seenBy, const CCountryTag& actor,
                       const CCountryTag& recipient, CAnswerTexts texts)
{
    if (!IsLocalPlayerCountry(seenBy))
        return;
    const CCountry* at = recipient.GetCountry();
    CMessageHandler& handler = CMessageHandler::GetInstance();
    // The location is the province of the recipient's acting capital; a recipient without a
    // country leaves it null.
    CMessage message(handler.GetMessageType(messageType), std::move(texts),
                     at != nullptr ? FindMessageProvince(at->GetActingCapital()) : nullptr, {}, {}, actor, recipient);
    ShowMessage(handler, &handler, &CMessageHandler::GoToMessageLocation, std::move(message));
}

void PlayAnswerSoundFor(const CCountryTag& seenBy, const char* sound)
{
    if (!IsLocalPlayerCountry(seenBy))
        return;
    if (CPlayerScreen* view = CCurrentGameState::Get().GetInGameIdler())
        view->PlayInterfaceSound(sound);
}
