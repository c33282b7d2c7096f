#pragma once
// The production screen's list rows and convoy windows: "production_trade_item"
// with its goods rows "production_trade_goods" and the seven goods icons
// "<goods>_trade_icon", "ai_need_entry", "convoy_entry", the panels
// "convoy_details" and "convoy_settings", "convoy_creation_window" with its
// rows "convoy_province_entry"; their sprites and texts.

#include "worldgen/localisation_writer.h"

#include <vector>

class CGuiBlock;
struct SGuiSprite;

std::vector<CGuiBlock> BuildProductionListTypes();
std::vector<SGuiSprite> GetProductionListSprites();
std::vector<SLocalisationRow> GetProductionListTextRows();
