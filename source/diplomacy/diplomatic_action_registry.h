#pragma once
// The factory of diplomatic actions: each action class files a maker under its
// type token, and whoever re-makes an action (a saved country, a command read
// from the network, a country's list of actions towards another) asks here.

#include <memory>

class CDiplomaticAction;

using CDiplomaticActionMaker = std::unique_ptr<CDiplomaticAction> (*)();

// A new empty action of the class filed under the token (null tags, the
// default dates, answer 0, value yes, unless the class makes it otherwise),
// owned by the caller; null for a token that names no action.
std::unique_ptr<CDiplomaticAction> CreateDiplomaticAction(int token);
// Whether a class is filed under the token.
bool IsDiplomaticActionType(int token);
// Files the maker under the token, replacing one filed there before; a null
// maker takes the token out (tests file their own actions and take them out).
void RegisterDiplomaticActionType(int token, CDiplomaticActionMaker maker);
// Files the game's own classes again, dropping what tests filed.
void ResetDiplomaticActionTypes();
