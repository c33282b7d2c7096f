#pragma once
// What the country screens share to lay out their run-time filter buttons:
// a position type's point, and one button per listed continent of the map
// ("lake" and "greenland" get none), named by the prefix and the
// continent's place in the map's list and placed in lines from the
// interface's positions.

#include "gui/gui_object.h"

#include <vector>

class CContinent;
class CGui;
class CLabelledButton;
class CWindow;

// The point of the position type of that name; (0, 0) when there is none.
SGuiPoint GetGuiPosition(const CGui* gui, const char* name);

struct SContinentButton
{
    CLabelledButton* m_Button = nullptr;
    const CContinent* m_Continent = nullptr;
};
// The positions' names: where the first button goes, the step after each,
// and the end (its x the right limit, its y the step down to a new line).
struct SContinentButtonPlaces
{
    const char* m_First;
    const char* m_Step;
    const char* m_End;
};
// The buttons added to the window, labelled with their continents' names;
// the buttons made before a type that builds none stop the row.
std::vector<SContinentButton> AddContinentButtons(CGui& gui, CWindow& window, const char* buttonType,
                                                  const char* namePrefix, const SContinentButtonPlaces& places);
