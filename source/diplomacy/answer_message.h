#pragma once
// The message of a credit action (a licence purchase, a debt permission) on
// the machine of the player it concerns: the local player's country's text
// parameters, then ACTOR, RECIPIENT and the action's own, shown at the
// recipient's acting capital with the two countries as its subjects.

#include "persistence/country_tag.h"

#include <string>
#include <utility>
#include <vector>

using CAnswerTexts = std::vector<std::pair<std::string, std::string>>;

// The local player's text parameters followed by ACTOR and RECIPIENT.
CAnswerTexts GetAnswerTexts(const CCountryTag& actor, const CCountryTag& recipient);
// Shows the message of the type with the texts; nothing unless the local
// player plays `seenBy`.
void ShowAnswerMessage(const char* messageType, const CCountryTag& seenBy, const CCountryTag& actor,
                       const CCountryTag& recipient, CAnswerTexts texts);
// Plays the interface sound on the machine whose player plays `seenBy`.
void PlayAnswerSoundFor(const CCountryTag& seenBy, const char* sound);
