#pragma once
// The production screen: interface/production.gui with the screen's window
// "country_production" (the country screens' frame, the goods with their
// stock and balance, IC, transports and escorts, the strategic resources,
// the automation arrows, the build buttons, one button per building type
// ordered at the capital, and the four lists), its background
// "topcolor_production", the rows "domesticpanel_slider",
// "production_strat_resource" and "queue_entry", the lend-lease panel, and
// the slider positions;
// interface/production.gfx with its sprites and pictures; and its texts.

#include "worldgen/localisation_writer.h"
#include "worldgen/sound_writer.h"

#include <string>
#include <vector>

inline constexpr const char* PRODUCTION_GUI_PATH = "interface/production.gui";
inline constexpr const char* PRODUCTION_GFX_PATH = "interface/production.gfx";
// The frames of the queue rows' progress bar: 0 to 100 per cent.
inline constexpr int PRODUCTION_PROGRESS_FRAMES = 101;

// The goods of the screen in the order of its texts, with their goods index.
struct SProductionGoods
{
    const char* m_Key;
    int m_Goods;
};
const std::vector<SProductionGoods>& GetProductionGoods();

std::string BuildProductionGui();
std::string BuildProductionGfx();
// The screen's texts and its build panels'.
std::vector<SLocalisationRow> GetProductionTextRows();
std::vector<SLocalisationRow> GetProductionScreenTextRows();
std::vector<SGeneratedFile> BuildProductionFiles();

class CGuiBlock;
// The scroll bar "actual_slider" of a distribution row, IC or leadership,
// with its four parts, below the row's title.
CGuiBlock BuildDistributionSliderBar();
