#pragma once
// The tooltips of the statistics ledger's elements: the text of a table
// cell as its title, the statistic icons that head unit statistics columns,
// and the building icons that head the buildings page's columns. They
// depend on the element alone: its name and, for a cell, its text.

#include "gui/tooltip.h"

#include <string>

class CGuiObject;

STooltip GetLedgerElementTooltip(const CGuiObject* element);
// The localised text of the key, as the ledger shows its titles and headings.
std::string RenderLedgerText(const char* key);
