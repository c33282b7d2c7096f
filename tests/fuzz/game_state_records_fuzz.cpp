// Fuzzes the game state's records of a saved game: any bytes as top-level
// members, of which selectionGroups, allied_objectives and the statistics
// blocks are read. What was read is written; that text must read again and
// write the same.

#include "fuzz_input.h"
#include "gamestate/allied_objectives.h"
#include "gamestate/game_play_settings.h"
#include "gamestate/graph_statistics.h"
#include "gamestate/selection_groups.h"
#include "persistence/keywords.h"
#include "source/rules/country_lookup_fixture.h"

#include <string>

namespace
{
constexpr int PROVINCE_COUNT = 50;

struct SRecords
{
    SRecords()
    {
        m_Groups.Reset({CCountryTag(), CCountryTag("GER", 1), CCountryTag("ENG", 2), CCountryTag("SOV", 3),
                        CCountryTag("REB", 4)});
        m_Objectives.Reset(5);
    }

    // Reads at most a bounded number of members, so that one input cannot run for long.
    void Read(CReader& reader)
    {
        for (int members = 0; members < 64 && reader.NextMember(); ++members)
        {
            switch (reader.GetKey())
            {
            case TOKEN_selectionGroups: m_Groups.ReadEntry(reader); break;
            case TOKEN_allied_objectives: m_Objectives.Read(reader, PROVINCE_COUNT); break;
            case TOKEN_income_statistics: reader.ReadBlock(m_Statistics); break;
            case TOKEN_gameplaysettings: reader.ReadBlock(m_Settings); break;
            default: reader.SkipValue(); break;
            }
        }
    }

    std::string Write() const
    {
        return fuzz::WriteText([this](CWriter& writer) {
            m_Groups.Write(writer);
            m_Objectives.Write(writer);
            writer.WriteObjectMember(TOKEN_income_statistics, m_Statistics);
            writer.WriteObjectMember(TOKEN_gameplaysettings, m_Settings);
        });
    }

    CSelectionGroupTable m_Groups;
    CAlliedObjectives m_Objectives;
    CGraphStatistics m_Statistics;
    CGamePlaySettings m_Settings;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static CTestCountries countries;
    SRecords records;
    records.Read(*fuzz::MakeTextReader(data, size, "save games/fuzz.kvnr"));
    const std::string written = records.Write();

    const auto again = fuzz::MakeTextReader(written, "save games/again.kvnr");
    SRecords copy;
    copy.Read(*again);
    fuzz::Require(!again->HasErrors(), "The written records read again without errors");
    fuzz::RequireSame(written, copy.Write(), "The records written before and after a reread");
    return 0;
}
