#pragma once
// Counts the changes of what the hourly convoy lists hold and are built
// from: a province's list of passing convoys, an owner area's departing and
// arriving lists and a province's move between areas that hold some, and a
// convoy's ports or route or a country's convoys. A rebuild that finds the
// counts as it left them has nothing to change.

#include <cstdint>

class CConvoyListEdits
{
public:
    static void NoteProvinceList();
    static void NoteAreaList();
    static void NoteConvoys();
    static std::uint32_t GetProvinceLists();
    static std::uint32_t GetAreaLists();
    static std::uint32_t GetConvoys();
};
