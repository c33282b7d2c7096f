#pragma once
// The start of a new game from a staged-setup bookmark, which the game setup
// and the headless driver share: the game is marked for the mode and the
// bookmark's templates are read.

#include <string>

class CBookmark;

// The game's flag set as the bookmark is one of the mode's or not; for one
// of the mode, the templates of the game before emptied and its own read.
void ChooseBookmarkStart(const CBookmark& bookmark);
// The program's staged-setup bookmark of that name; null for none.
const CBookmark* FindStagedSetupBookmark(const std::string& name);
