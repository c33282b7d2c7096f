#pragma once
// The start bookmarks of the sample world: "common/bookmarks.txt" with one
// bookmark for the start date and one for each later sample campaign, the
// staged setup mode's "cgm/bookmarks.txt" (one bookmark of four countries
// on the start date, its templates in the "standard" folder), and the
// localisation rows of their names and descriptions.

#include "worldgen/localisation_writer.h"

#include <string>
#include <vector>

struct SWorldCountry;

constexpr const char* COMMON_BOOKMARK_PATH = "common/bookmarks.txt";
constexpr const char* CGM_BOOKMARK_PATH = "cgm/bookmarks.txt";

// Three bookmarks on the start date and the later campaigns' years, each
// naming four to seven of the great powers that hold land (fewer when the
// world has fewer), the first with at least one of them.
std::string BuildBookmarks(const std::vector<SWorldCountry>& countries);
// The staged setup mode's bookmark file.
std::string BuildCgmBookmarks(const std::vector<SWorldCountry>& countries);

// The icon of each bookmark, in order: the name of the sprite that pictures it.
std::vector<std::string> GetBookmarkIconNames();

std::vector<SLocalisationRow> GetBookmarkRows();
