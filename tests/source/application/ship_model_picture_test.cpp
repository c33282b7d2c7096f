// The unit model's picture among the country's own, the generic and the
// default pictures of the "gfx" folders, with and without a mod.

#include "application/ship_model_picture.h"

#include "rules/directory_settings.h"
#include "valkenrathlib/vfs/vfs_fixture.h"

#include "persistence/persistent.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
class ShipModelPictureTest : public VfsTest
{
protected:
    void TearDown() override
    {
        CDirectorySettings::SetInstance(nullptr);
        VfsTest::TearDown();
    }
    void UseMod(const char* modeLine)
    {
        auto settings = std::make_unique<CDirectorySettings>();
        settings->SetModFolderName("m");
        WriteReal(m_Base / "modfile.txt", modeLine);
        ASSERT_TRUE(ReadPersistentFile("modfile.txt", *settings));
        CDirectorySettings::SetInstance(std::move(settings));
    }
};
} // namespace

TEST_F(ShipModelPictureTest, TheFirstPictureThatExistsIsChosen)
{
    for (const char* file : {"GER_destroyer_2.tga", "destroyer_2.tga", "destroyer_0.tga", "ENG_cruiser_0.tga",
                             "cruiser_0.tga", "GER_carrier_0.tga"})
        WriteReal(m_Base / "gfx/models" / file, "tga");
    MountStandard();
    CDirectorySettings::SetInstance(std::make_unique<CDirectorySettings>());
    const struct
    {
        const char* m_Tag;
        const char* m_Type;
        int m_Model;
        const char* m_Picture;
    } cases[] = {
        {"GER", "destroyer", 2, "gfx/models/GER_destroyer_2.tga"},
        // Another country with the same model gets the generic picture.
        {"ENG", "destroyer", 2, "gfx/models/destroyer_2.tga"},
        // A model without any picture of its number: the type's default.
        {"GER", "destroyer", 1, "gfx/models/destroyer_0.tga"},
        // No model: the country's default, else the generic default.
        {"ENG", "cruiser", -1, "gfx/models/ENG_cruiser_0.tga"},
        {"GER", "cruiser", -1, "gfx/models/cruiser_0.tga"},
        // A country's own default is only asked for without a model.
        {"GER", "carrier", 3, ""},
        {"GER", "submarine", -1, ""},
        // Names from data that would leave the folder, and tags that are
        // no tags, give no picture.
        {"GER", "../destroyer", 2, ""},
        {"GER", "models/destroyer", 2, ""},
        {"G/R", "destroyer", 2, ""},
        {"GE", "destroyer", 2, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChooseShipModelPicture(c.m_Tag, c.m_Type, c.m_Model), c.m_Picture)
            << c.m_Tag << " " << c.m_Type << " " << c.m_Model;
}

TEST_F(ShipModelPictureTest, AModExtendingTheGraphicsStillFindsTheGamesPictures)
{
    WriteReal(m_Base / "gfx/models/destroyer_0.tga", "tga");
    WriteReal(m_Base / "mod/m/gfx/models/cruiser_0.tga", "tga");
    MountStandard();
    UseMod("extend = gfx\n");
    EXPECT_EQ(ChooseShipModelPicture("GER", "destroyer", -1), "gfx/models/destroyer_0.tga");
    EXPECT_EQ(ChooseShipModelPicture("GER", "cruiser", -1), "mod/m/gfx/models/cruiser_0.tga");
    UseMod("replace = gfx\n");
    EXPECT_EQ(ChooseShipModelPicture("GER", "destroyer", -1), "");
    EXPECT_EQ(ChooseShipModelPicture("GER", "cruiser", -1), "mod/m/gfx/models/cruiser_0.tga");
}
