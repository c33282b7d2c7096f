#pragma once
// The unit panel of a selected unit and the leader choice behind its leader
// button, written into interface/unitpanel.gui and .gfx: the window
// "unitpanel", the leader selection panel with its three kinds of leader
// rows, the trait rows, the trait filter window and its rows; their sprites
// (sizes, activities, leader kinds and ranks, an icon per trait) and texts.

#include "worldgen/gui_block.h"
#include "worldgen/gui_writer.h"
#include "worldgen/localisation_writer.h"

#include <vector>

// The sprite frames the panels choose among.
inline constexpr int UNIT_VIEW_SIZE_FRAMES = 6;
inline constexpr int UNIT_VIEW_ACTIVITY_FRAMES = 6;
inline constexpr int UNIT_VIEW_LEADER_KIND_FRAMES = 4;
inline constexpr int LEADER_RANK_FRAMES = 5;

std::vector<CGuiBlock> GetLeaderPanelTypes();
std::vector<SGuiSprite> GetLeaderPanelSprites();
std::vector<SLocalisationRow> GetLeaderPanelTextRows();
