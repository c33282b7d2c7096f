// The stance texts of the sample world.

#include "worldgen/plan_text_writer.h"

namespace
{
// One stance's texts. The pointers refer to string literals, so the table can be constexpr and
// nothing has to be freed.
struct SStanceText
{
    const char* m_Key;
    const char* m_Name;
    const char* m_Description;
};

// The order here is the order of the returned rows: five land stances, then three for the air and
// three for the navy.
constexpr SStanceText STANCES[] = {
    {"STANCE_WITHDRAW", "Withdraw", "Fall back to the fallback line and avoid battle."},
    {"STANCE_PREPARE", "Prepare", "Hold position and build up for the coming operation."},
    {"STANCE_DEFEND", "Defend", "Hold the area of operations against any attack."},
    {"STANCE_ATTACK", "Attack", "Advance on the objectives along the axes of advance."},
    {"STANCE_BLITZ", "Blitz", "Break through at speed and exploit every gap."},
    {"STANCE_AIR_PREPARE", "Air: prepare", "Keep the air units ready at their bases."},
    {"STANCE_AIR_DEFEND", "Air: defend", "Protect the area's skies and support the defence."},
    {"STANCE_AIR_ATTACK", "Air: attack", "Strike the enemy ahead of the advance."},
    {"STANCE_NAVAL_PREPARE", "Navy: prepare", "Keep the fleets in port, ready to sail."},
    {"STANCE_NAVAL_DEFEND", "Navy: defend", "Guard the coasts and the sea lanes of the area."},
    {"STANCE_NAVAL_ATTACK", "Navy: attack", "Seek out the enemy fleets and their convoys."},
};
} // namespace

// Walks the table once and appends two rows a stance, the name directly before its description:
// eleven stances give 22 rows.
std::vector<SLocalisationRow> GetPlanTextRows()
{
    std::vector<SLocalisationRow> rows;
    for (const SStanceText& stance : STANCES)
    {
        rows.push_back({stance.m_Key, stance.m_Name});
        // The key becomes a std::string first, since + cannot join two C strings.
        rows.push_back({std::string(stance.m_Key) + "_DESC", stance.m_Description});
    }
    return rows;
}
