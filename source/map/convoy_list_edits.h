#pragma once
// Counts the changes of what the hourly convoy lists hold: a province's
// list of passing convoys, an owner area's departing and arriving lists,
// and which owner area a province is in. A rebuild that finds both counts
// and every convoy's route as it left them has nothing to change.

#include <cstdint>

class CConvoyListEdits
{
public:
    static void NoteProvinceList();
    static void NoteAreaList();
    static std::uint32_t GetProvinceLists();
    static std::uint32_t GetAreaLists();
};
