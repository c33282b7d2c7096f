// The generated worlds' flags and loading pictures: the first start builds the
// atlas, the next reads its cache, with no error line.

#include "tools/worldgen/generated_world_fixture.h"

#include "application/interface_types.h"
#include "country/country_database.h"
#include "country/graphical_culture_type.h"
#include "gamestate/database_load.h"
#include "graphics/device/recording_device.h"
#include "graphics/graphics_settings.h"
#include "graphics/texture_handler.h"
#include "mapobjects/orv_graphics.h"
#include "rules/data_file_reader.h"
#include "rules/directory_settings.h"
#include "text/text_database.h"
#include "text/text_format.h"

class FlagWorldTest : public GeneratedWorldTest
{
protected:
    void SetUp() override
    {
        GeneratedWorldTest::SetUp();
        if (HasFatalFailure())
            return;
        m_User = MakeTemporaryFolder("flag_world_user");
        ASSERT_FALSE(m_User.empty());
        ASSERT_TRUE(CVirtualFileSystem::MountWriteFolder(m_User.string()));
        CTextDatabase::Load(CDirectorySettings::Get().GetTextTableFolders(), CTextFormat::LANGUAGE_ENGLISH);
        LoadDatabasesBeforeMap();
        // The countries come after the map in the start-up; the flags need only them.
        InitialiseGraphicalCultures();
        CCountryDataBase::GetInstance().Load(OpenDataFileReader(DIRECTORY_COMMON, "countries.txt"));
    }

    void TearDown() override
    {
        UnloadDatabases();
        CTextDatabase::SetInstance(nullptr);
        GeneratedWorldTest::TearDown();
        std::error_code error;
        if (!m_User.empty())
            std::filesystem::remove_all(m_User, error);
    }

    // A start of the graphics object: the interface's types, then the flags.
    std::unique_ptr<COrvGraphics> Start()
    {
        auto graphics = std::make_unique<COrvGraphics>(
            nullptr, m_Settings, [](const SPresentParameters& parameters, int) {
                return std::unique_ptr<CDevice>(new CRecordingDevice(parameters));
            });
        ReadInterfaceTypes(*graphics);
        graphics->LoadFlags();
        return graphics;
    }

    CGraphicsSettings m_Settings{1024, 768};
    std::filesystem::path m_User;
};

TEST_P(FlagWorldTest, TheAtlasIsBuiltOnceAndThenRead)
{
    const int countries = CCountryDataBase::GetInstance().GetCountryCount();
    ASSERT_GT(countries, 1);
    m_Log.clear();
    {
        const std::unique_ptr<COrvGraphics> first = Start();
        EXPECT_TRUE(first->GetFlagTextureMap().WasRebuilt());
        EXPECT_NE(first->GetFlagTextureMap().GetAtlas(), nullptr);
        EXPECT_EQ(first->GetLoadingPictureNames().size(), 2u);
        EXPECT_NE(first->GetLoadingPictures()[1], nullptr);
        EXPECT_NE(first->GetTextBackground(), nullptr);
    }
    const std::unique_ptr<COrvGraphics> second = Start();
    EXPECT_FALSE(second->GetFlagTextureMap().WasRebuilt());
    const SFlagGrid grid = CFlagTextureMap::ComputeGrid(countries, 93, 64);
    EXPECT_EQ(second->GetFlagTextureMap().GetRows(), grid.m_Rows);
    EXPECT_EQ(second->GetFlagTextureMap().GetColumns(), grid.m_Columns);
    EXPECT_TRUE(std::filesystem::exists(m_User / "gfx/flags/flagfiles.tga"));
    // The unit models find the atlas by name.
    EXPECT_EQ(second->GetTextureHandler().GetTextureByName(COrvGraphics::FLAG_ATLAS_TEXTURE),
              second->GetFlagTextureMap().GetAtlas());
    // A recording device offers no display modes: the settings' note on the
    // resolution is not the world's.
    std::vector<std::string> errors = ErrorLines();
    std::erase_if(errors, [](const std::string& line) { return line.find("isn't supported by your screen") != std::string::npos; });
    EXPECT_TRUE(errors.empty()) << errors.front();
}

INSTANTIATE_TEST_SUITE_P(Sizes, FlagWorldTest,
                         ::testing::Values(EWorldSize::TINY, EWorldSize::DEFAULT, EWorldSize::LARGE),
                         WorldSizeTestName);
