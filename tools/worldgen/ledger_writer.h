#pragma once
// The statistics ledger's files: interface/ledger.gui with the window
// "ledger" (title, page number, the page and tab buttons, the close button,
// the overlay behind the tables, the country skin and the graph area), its
// background window "topcolor_statistics", the table's element types (the
// header and cell texts, the country flags, the scroll bar) and the position
// types that place the table and size its columns; interface/ledger.gfx with
// the sprites and the flag strip (one frame per country, by tag index); and
// the texts the ledger shows.

#include "worldgen/localisation_writer.h"
#include "worldgen/sound_writer.h"

#include <string>
#include <vector>

struct SWorldCountry;

inline constexpr const char* LEDGER_GUI_PATH = "interface/ledger.gui";
inline constexpr const char* LEDGER_GFX_PATH = "interface/ledger.gfx";

std::string BuildLedgerGui();
// The ledger's texts; the first country with land names its ideology its own way.
std::vector<SLocalisationRow> GetLedgerTextRows(const std::vector<SWorldCountry>& countries);
std::vector<SGeneratedFile> BuildLedgerFiles(const std::vector<SWorldCountry>& countries);
