#pragma once
// The text values that the messages of scripted commands (event choices,
// decisions) share: the local player's minister entries and the acting
// country's name. They are message text only, made anew for each message.

#include "messagehandler/message.h"

class CEventScope;
class CGameState;

// The minister entries of the local player's country, one per government
// position after the database's first (null) entry, keyed by the position.
void AddMinisterEntries(CMessage::CTextValues& values, const CGameState& state);
// "COUNTRY": the scope's country, else its province's owner, else the
// province itself; nothing with neither.
void AddCountryEntry(CMessage::CTextValues& values, const CEventScope& scope);
