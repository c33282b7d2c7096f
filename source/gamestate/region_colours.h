#pragma once
// The colours of the map's regions and continents for the map modes that
// show them: handed out in order from the list of the interface's colors.txt,
// starting again from the first when the list runs out.

#include "core/color.h"
#include "persistence/persistent.h"

#include <vector>

class CContinent;
class CMap;
class CRegion;

// The `color` entries of the file, in file order; other keys are skipped.
class CColourList : public CPersistent
{
public:
    static constexpr const char* FILE_NAME = "colors.txt";

    bool ReadMember(CReader& reader, int token) override;
    const std::vector<CColor>& GetColours() const { return m_Colours; }

private:
    std::vector<CColor> m_Colours;
};

// Regions with provinces take the colours in turn (an empty region takes
// none); the continents take them in turn from the first colour again. No
// colours: nothing changes.
void AssignRegionColours(const std::vector<CColor>& colours, const std::vector<CRegion*>& regions,
                         const std::vector<CContinent*>& continents);

// Reads colors.txt of the interface folder (the mod's when the mod replaces
// the folder, or extends it and has the file) and colours the map's regions
// and continents. False, with a log line and every colour as it was, when
// the file cannot be read.
bool ApplyRegionColours(CMap& map);
