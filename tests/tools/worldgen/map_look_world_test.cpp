// The map look on the tiny generated world: its names, the colours of the
// two views (the players' view with a human-played overlord and a
// computer-run one), the picture as written, and a file that cannot be
// opened.

#include "area_world_fixture.h"

#include "application/in_game_idler.h"
#include "application/map_look.h"
#include "application/picture_request.h"
#include "core/color.h"
#include "gamestate/human_player.h"
#include "map/province_template.h"
#include "vfs/bitmap.h"
#include "vfs/file.h"

#include <filesystem>
#include <fstream>
#include <algorithm>
#include <string>
#include <vector>

namespace
{
class MapLookWorldTest : public OwnerAreaWorldTest
{
protected:
    void TearDown() override
    {
        State().ResetPlayers();
        OwnerAreaWorldTest::TearDown();
    }

    std::vector<std::string> SavedLines() const
    {
        std::vector<std::string> lines;
        for (const SWorldLogLine& line : m_Log)
            if (line.m_Text.rfind("Map look saved: ", 0) == 0)
                lines.push_back(line.m_Text);
        return lines;
    }

    // The first land province in play with an owner, not among the taken.
    static CProvince* PickOwnedLand(const std::vector<CProvince*>& taken)
    {
        for (CProvince* province : LandInPlay())
            if (province->GetOwner().IsValid() && std::find(taken.begin(), taken.end(), province) == taken.end())
                return province;
        return nullptr;
    }

    static int FirstSeaId()
    {
        for (const CProvinceTemplate* provinceTemplate : CMap::GetInstance()->GetProvinceTemplates())
            if (provinceTemplate != nullptr && provinceTemplate->GetId() > 0 && provinceTemplate->IsSea())
                return provinceTemplate->GetId();
        return 0;
    }
};

// Named after the player's country, or "mp", and the date; numbered for
// each name apart. A tag that is none, or whose letters are no file name,
// names nothing.
TEST_P(MapLookWorldTest, NamesCarryTheCountryOrMpAndTheDate)
{
    const CCountryTag player = Countries().front()->GetTag();
    const std::string tag = player.ToString();
    const struct
    {
        bool multiplayer;
        CCountryTag local;
        const char* date;
        const char* name;
    } cases[] = {
        {true, player, "1936.1.1.0", "Screenshots/Kvnr_MAP_mp_1936.1.1.0_1.bmp"},
        {false, player, "1936.1.1.0", nullptr},
        {false, player, "1936.1.1.0", nullptr},
        {true, CCountryTag(), "1939.10.2.17", "Screenshots/Kvnr_MAP_mp_1939.10.2.17_1.bmp"},
        {false, CCountryTag(), "1936.1.1.0", ""},
        {false, CCountryTag("./x", player.GetIndex()), "1936.1.1.0", ""},
    };
    const std::string byTag[] = {"Screenshots/Kvnr_MAP_" + tag + "_1936.1.1.0_1.bmp",
                                 "Screenshots/Kvnr_MAP_" + tag + "_1936.1.1.0_2.bmp"};
    int tagged = 0;
    for (const auto& c : cases)
    {
        const std::string name = c.name != nullptr ? c.name : byTag[tagged++];
        CInGameIdler shell;
        shell.SetMultiplayer(c.multiplayer);
        State().SetLocalTag(c.local);
        State().SetDate(COrvDate(c.date));
        m_Log.clear();
        shell.RequestMapLook();
        shell.UpdateMapLook();
        EXPECT_FALSE(shell.IsMapLookRequested()) << name;
        if (name.empty())
        {
            EXPECT_TRUE(SavedLines().empty()) << c.local.ToString();
            EXPECT_EQ(ErrorLines().size(), 1u) << c.local.ToString();
            EXPECT_FALSE(shell.IsMapSavedNoticeRequested());
            continue;
        }
        EXPECT_TRUE(std::filesystem::is_regular_file(m_User / name)) << name;
        EXPECT_EQ(SavedLines(), std::vector<std::string>{"Map look saved: " + name + "\n"});
        EXPECT_TRUE(shell.IsMapSavedNoticeRequested()) << name;
        EXPECT_EQ(shell.GetMapLookRequest().GetCoolDown(), CPictureRequest::COOL_DOWN_FRAMES - 1) << name;
        EXPECT_TRUE(ErrorLines().empty()) << name;
    }
}

// In the plain view each land province has its controller's colour. In the
// players' view only what humans play shows: a vassal of a human-played
// overlord in the overlord's colour at three quarters of its brightness, a
// province without owner black; once the human plays the third country
// instead, the overlord and its vassal are computer-run and black. Sea is
// white in both.
TEST_P(MapLookWorldTest, TheTwoViewsColourControllersVassalsAndSea)
{
    const std::vector<CCountry*> countries = Countries();
    ASSERT_GE(countries.size(), 3u);
    CCountry& overlord = *countries[0];
    CCountry& vassal = *countries[1];
    CCountry& third = *countries[2];
    ASSERT_TRUE(CCountry::MakeVassal(overlord.GetTag(), vassal.GetTag()));
    ASSERT_EQ(vassal.GetOverlord(), overlord.GetTag());
    const auto playedBy = [](const CCountry& country) {
        State().ResetPlayers();
        CHumanPlayer player("Player", 1, false);
        player.SetCountry(country.GetTag());
        State().AddHumanPlayer(player);
    };

    std::vector<CProvince*> provinces;
    for (const CCountry* controller : {&overlord, &vassal, &third, &overlord})
    {
        CProvince* province = PickOwnedLand(provinces);
        ASSERT_NE(province, nullptr);
        province->ChangeController(controller->GetTag());
        provinces.push_back(province);
    }
    // Held by the human, owned by nobody.
    provinces[3]->ChangeOwner(CCountryTag());
    ASSERT_FALSE(provinces[3]->GetOwner().IsValid());
    const int sea = FirstSeaId();
    ASSERT_GT(sea, 0);

    const CMap& map = *CMap::GetInstance();
    const CColor colour = overlord.GetColor();
    const auto byte = [](float channel) { return static_cast<std::uint32_t>(channel * 255.0f); };
    const std::uint32_t darkened = 0xFF000000u | byte(colour.m_R * 0.75f) << 16 | byte(colour.m_G * 0.75f) << 8 |
                                   byte(colour.m_B * 0.75f);
    const struct
    {
        const char* what;
        int id;
        std::uint32_t plain;
        std::uint32_t overlordPlayed;
        std::uint32_t thirdPlayed;
    } cases[] = {
        {"overlord", provinces[0]->GetProvinceID(), overlord.GetColor().ToARGB(), overlord.GetColor().ToARGB(),
         CMapLook::BLACK},
        {"vassal", provinces[1]->GetProvinceID(), vassal.GetColor().ToARGB(), darkened, CMapLook::BLACK},
        {"third", provinces[2]->GetProvinceID(), third.GetColor().ToARGB(), CMapLook::BLACK,
         third.GetColor().ToARGB()},
        {"no owner", provinces[3]->GetProvinceID(), overlord.GetColor().ToARGB(), CMapLook::BLACK,
         CMapLook::BLACK},
        {"sea", sea, CMapLook::WHITE, CMapLook::WHITE, CMapLook::WHITE},
        {"no province", 0, CMapLook::WHITE, CMapLook::WHITE, CMapLook::WHITE},
    };
    playedBy(third);
    const std::vector<std::uint32_t> thirdPlayed = CMapLook::BuildProvinceColours(map, State(), true);
    playedBy(overlord);
    const std::vector<std::uint32_t> plain = CMapLook::BuildProvinceColours(map, State(), false);
    const std::vector<std::uint32_t> overlordPlayed = CMapLook::BuildProvinceColours(map, State(), true);
    for (const auto& c : cases)
    {
        const auto id = static_cast<std::size_t>(c.id);
        EXPECT_EQ(plain[id], c.plain) << c.what;
        EXPECT_EQ(overlordPlayed[id], c.overlordPlayed) << c.what;
        EXPECT_EQ(thirdPlayed[id], c.thirdPlayed) << c.what;
    }

    // The written picture, read back top row first, shows north up: the
    // map's rows count from the south, so a province's first pixel (x, y)
    // is the picture's pixel (x, height - 1 - y), in its colour.
    CBitmap picture;
    ASSERT_TRUE(CMapLook::Paint(map, overlordPlayed, picture));
    ASSERT_TRUE(CMapLook::Write(picture, "Screenshots/look.bmp").m_Written);
    CFile file(CStream::TYPE_BINARY, "Screenshots/look.bmp", false);
    CBitmap read;
    ASSERT_TRUE(read.Load(file, false));
    ASSERT_EQ(read.GetWidth(), map.GetWidth());
    ASSERT_EQ(read.GetHeight(), map.GetHeight());
    for (const auto& c : cases)
    {
        if (c.id == 0)
            continue;
        std::vector<CPoint<int>> pixels;
        map.GetProvincePixels(c.id, pixels);
        ASSERT_FALSE(pixels.empty()) << c.what;
        const std::uint8_t* pixel = read.GetPixel(pixels.front().m_X, map.GetHeight() - 1 - pixels.front().m_Y);
        ASSERT_NE(pixel, nullptr) << c.what;
        EXPECT_EQ(0xFF000000u | std::uint32_t{pixel[2]} << 16 | std::uint32_t{pixel[1]} << 8 | pixel[0],
                  c.overlordPlayed)
            << c.what;
    }
}

// The file cannot be opened where a file takes the folder's name: logged,
// no notice, the request dropped without a cool-down, nothing thrown.
TEST_P(MapLookWorldTest, AFileThatCannotBeOpenedIsLoggedWithoutANotice)
{
    std::ofstream(m_User / "Screenshots") << "in the way";
    State().SetLocalTag(Countries().front()->GetTag());
    CInGameIdler shell;
    m_Log.clear();
    shell.RequestMapLook();
    ASSERT_NO_THROW(shell.UpdateMapLook());
    EXPECT_TRUE(SavedLines().empty());
    EXPECT_FALSE(shell.IsMapSavedNoticeRequested());
    EXPECT_FALSE(shell.IsMapLookRequested());
    EXPECT_EQ(shell.GetMapLookRequest().GetCoolDown(), 0);
    const std::vector<std::string> errors = ErrorLines();
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.back().rfind("Map look not written: ", 0), 0u) << errors.back();
}

INSTANTIATE_TEST_SUITE_P(Tiny, MapLookWorldTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);
} // namespace
