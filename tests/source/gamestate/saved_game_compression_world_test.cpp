// The saved game of a generated world, compressed as the large-file transfer
// sends it to a joining machine, comes back byte for byte and loads.

#include "gamestate/current_game_state.h"
#include "net/blob_compression.h"
#include "persistence/id_registry.h"
#include "persistence/reader.h"
#include "persistence/text_lexer.h"
#include "tools/worldgen/loaded_world_fixture.h"
#include "vfs/memory_stream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Runs once for each world size named at the bottom of the file, here only the tiny one.
class SavedGameCompressionWorldTest : public LoadedWorldTest
{
protected:
    void BeforeLoad() override { CIdRegistry::GetInstance().SetMachineId(0, 1); }
};

TEST_P(SavedGameCompressionWorldTest, TheSaveRoundTripsThroughBzip2AndLoads)
{
    NewGameFromHistory();
    // Kept outside the game state, because the load further down overwrites the state and the last
    // check still needs these bytes.
    const std::vector<std::uint8_t> saved = CCurrentGameState::Get().WriteSavedGame(false);
    const CByteBuffer save(saved.data(), saved.size());
    CByteBuffer compressed;
    ASSERT_TRUE(CompressBlob(save, compressed));
    // A codec that merely copied its input would pass the round trip, so the size is checked too.
    EXPECT_LT(compressed.GetSize(), save.GetSize());
    CByteBuffer restored;
    ASSERT_TRUE(DecompressBlob(compressed, restored));
    ASSERT_EQ(restored.GetBytes(), save.GetBytes());

    // The stream type must match the form written: WriteSavedGame(false) gives text, so a text
    // lexer reads it back.
    auto* stream = new CMemoryStream(new CByteBuffer(restored), CStream::TYPE_TEXT, true);
    CReader reader(CReader::UNNAMED_SESSION, new CTextLexer(stream, true));
    std::string error;
    ASSERT_TRUE(CCurrentGameState::Get().ReadSavedGame(reader, error)) << error;
    // Writing again after the load shows that the reader rebuilt everything the writer puts out.
    EXPECT_EQ(CCurrentGameState::Get().WriteSavedGame(false), saved);
}

INSTANTIATE_TEST_SUITE_P(Worlds, SavedGameCompressionWorldTest, ::testing::Values(EWorldSize::TINY),
                         WorldSizeTestName);
} // namespace
