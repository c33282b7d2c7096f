// The views textures of built hand-drawn maps: the map-mode colours with the
// selection, the water pictures, the fog of war with its margin, the border
// data, and their life across a device reset.

#include "world_fixture.h"

#include "application/orv_idler.h"
#include "graphics/device/device.h"
#include "graphics/device/device_resources.h"
#include "map/map_province.h"
#include "map/province_template.h"
#include "mapobjects/views_texture_manager.h"

#include <cstring>
#include <functional>

namespace
{
// B, G, R, A of texel i of an A8R8G8B8 texture's first row.
std::array<int, 4> Texel(const CBaseTexture* texture, int i)
{
    const std::vector<std::uint8_t>& bytes = texture->GetLevelData(0);
    const std::size_t at = static_cast<std::size_t>(i) * 4;
    return {bytes[at], bytes[at + 1], bytes[at + 2], bytes[at + 3]};
}

std::uint32_t Texel32(const CBaseTexture* texture, int x, int y, int width)
{
    std::uint32_t value = 0;
    std::memcpy(&value, texture->GetLevelData(0).data() + (static_cast<std::size_t>(y) * width + x) * 4, 4);
    return value;
}

bool AllZero(const CBaseTexture* texture)
{
    const std::vector<std::uint8_t>& bytes = texture->GetLevelData(0);
    return std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0; });
}

void Fill(CBaseTexture* texture, std::uint8_t value)
{
    std::vector<std::uint8_t>& bytes = texture->GetLevelData(0);
    std::fill(bytes.begin(), bytes.end(), value);
}

// The front end's view: the only idler whose front-end test is true.
class CFrontEndView : public COrvIdler
{
public:
    bool IsFrontEnd() const override { return true; }
    void Update(bool) override {}
};
} // namespace

class ViewsTextureTest : public ProvinceWorldTest
{
protected:
    void SetMode(int mode) { CSettings::GetInstance().GetMapRenderingOptions().m_MapMode = mode; }

    CViewsTextureManager& Views() { return *m_Manager->GetViewsTextureManager(); }
    CGraphicalProvince& Entry(int id) { return *m_Manager->GetProvinceEntries()[static_cast<std::size_t>(id)]; }
};

TEST_F(ViewsTextureTest, ColourTexturesCarryTheSelection)
{
    BuildWorld(SmallMap());
    Entry(1).m_PrimaryColor = 0xFF102030;
    Entry(1).m_SecondaryColor = 0xFF405060;
    Entry(2).m_PrimaryColor = 0x80405060;
    Entry(1).m_pProvince->SetSelected(true);

    SetMode(0);
    Views().RefreshProvinces(m_Manager->GetProvinceEntries(), false);
    EXPECT_EQ(Texel(Views().GetTexture1(), 1), (std::array<int, 4>{0x30, 25, 0x10, 255}));
    EXPECT_EQ(Texel(Views().GetTexture2(), 1), (std::array<int, 4>{0x60, 25, 0x40, 255}));
    EXPECT_EQ(Texel(Views().GetTexture1(), 2), (std::array<int, 4>{0x60, 0, 0x40, 255}));
    EXPECT_EQ(Texel(Views().GetTexture1(), 0), (std::array<int, 4>{0, 0, 0, 0}));

    SetMode(6);
    Entry(1).m_PrimaryColor = 0xFF102030;
    Views().RefreshProvinces(m_Manager->GetProvinceEntries(), false);
    // Each channel raised by 0.1 and truncated: 16, 32, 48 become 41, 57, 73.
    EXPECT_EQ(Texel(Views().GetTexture1(), 1), (std::array<int, 4>{73, 57, 41, 255}));
    // An unselected province keeps its own alpha.
    EXPECT_EQ(Texel(Views().GetTexture1(), 2), (std::array<int, 4>{0x60, 0x50, 0x40, 0x80}));
    // The water pictures are not touched outside modes 16, 18 and 19.
    EXPECT_TRUE(AllZero(Views().GetWaterTexture0()));

    // A list holding only the null entry writes no texel.
    Fill(Views().GetTexture1(), 7);
    Views().RefreshProvinces({nullptr}, false);
    EXPECT_EQ(Texel(Views().GetTexture1(), 1), (std::array<int, 4>{7, 7, 7, 7}));
}

TEST_F(ViewsTextureTest, WaterPicturesOnlyInTheWaterModesWithTheFullList)
{
    BuildWorld(SmallMap());
    Entry(1).m_PrimaryColor = 0xFF112233;
    Entry(1).m_SecondaryColor = 0xFF445566;
    for (const int mode : {16, 18, 19})
    {
        SetMode(mode);
        // Emptied behind the manager's back: it is told so, as after a reset.
        Fill(Views().GetWaterTexture0(), 0);
        Views().ForgetWrittenTextures();
        Views().RefreshProvinces({m_Manager->GetProvinceEntries().begin(), m_Manager->GetProvinceEntries().end() - 1},
                                 false);
        EXPECT_TRUE(AllZero(Views().GetWaterTexture0())) << mode;
        Views().RefreshProvinces(m_Manager->GetProvinceEntries(), false);
        EXPECT_EQ(Texel32(Views().GetWaterTexture0(), 0, 0, 1024), 0xFF112233u) << mode;
        EXPECT_EQ(Texel32(Views().GetWaterTexture1(), 0, 0, 1024), 0xFF445566u) << mode;
        // Texel 1000 samples map pixel 19 (the scale is below 1): no province there.
        EXPECT_EQ(Texel32(Views().GetWaterTexture0(), 1000, 0, 1024), CViewsTextureManager::NO_PROVINCE_TEXEL)
            << mode;
    }
}

TEST_F(ViewsTextureTest, FogOfWarWithItsMargin)
{
    // 32 x 16: a texel every 32nd column samples one map pixel exactly.
    std::vector<std::string> rows(16, "1111111122222222....33333333....");
    SHandMap map = SHandMap::FromRows(rows, 4);
    BuildWorld(map);
    for (const int id : {1, 2})
        m_Map->GetProvinceTemplate(id)->SetInPlay(true);
    m_Map->GetProvinceTemplate(3)->SetInPlay(false);
    m_View.m_Player = 1;
    SetHidden(1, false);
    SetHidden(2, true);
    Views().UpdateFogOfWarTexture();
    const auto fog = [this](int pixel) {
        return static_cast<int>(Views().GetFogOfWarTexture()->GetLevelData(0)[static_cast<std::size_t>(pixel * 32)]);
    };
    const struct
    {
        int m_Pixel;
        int m_Byte;
    } cases[] = {
        {0, 255},  // seen
        {10, 153}, // in play, under the fog
        {16, 255}, // no province, next to the played area
        {18, 255}, // three pixels from it
        {19, 0},   // four pixels from it
        {22, 0},   // not in play
        {29, 0},   // no province, beside one not in play
    };
    for (const auto& c : cases)
        EXPECT_EQ(fog(c.m_Pixel), c.m_Byte) << c.m_Pixel;

    // Without a player every province in play is clear.
    m_View.m_Player = 0;
    Views().UpdateFogOfWarTexture();
    EXPECT_EQ(fog(10), 255);

    // The front end sees everything too.
    m_View.m_Player = 1;
    CFrontEndView frontEnd;
    COrvIdler::SetCurrent(&frontEnd);
    Views().UpdateFogOfWarTexture();
    COrvIdler::SetCurrent(nullptr);
    EXPECT_EQ(fog(10), 255);
}

TEST_F(ViewsTextureTest, RefreshesOfWhatChangedEqualAWholeRewrite)
{
    // 45 x 23 (not a divisor of the texture: texels read pixels of two
    // provinces and blend them); province 4 is out of play, '.' is no province.
    std::vector<std::string> rows;
    for (int y = 0; y < 23; ++y)
    {
        std::string row;
        for (int x = 0; x < 45; ++x)
            row += (x + y) % 11 == 0 ? '.' : static_cast<char>('1' + (x / 9 + y / 8 * 5) % 9);
        rows.push_back(row);
    }
    BuildWorld(SHandMap::FromRows(rows, 10));
    for (int id = 1; id <= 9; ++id)
        m_Map->GetProvinceTemplate(id)->SetInPlay(id != 4);
    m_View.m_Player = 1;
    for (int id = 1; id <= 9; ++id)
        SetHidden(id, id % 2 == 0);
    SetMode(16);
    const auto pictures = [this] {
        return std::array<std::vector<std::uint8_t>, 5>{
            Views().GetFogOfWarTexture()->GetLevelData(0), Views().GetWaterTexture0()->GetLevelData(0),
            Views().GetWaterTexture1()->GetLevelData(0), Views().GetTexture1()->GetLevelData(0),
            Views().GetTexture2()->GetLevelData(0)};
    };
    Views().RefreshProvinces(m_Manager->GetProvinceEntries(), true);

    // Each step changes the fog or the colours; the refresh that follows
    // must leave what a whole rewrite writes.
    const std::function<void()> steps[] = {
        [this] { SetHidden(3, true); },
        [this] {
            SetHidden(2, false);
            SetHidden(6, false);
        },
        [this] { Entry(5).m_PrimaryColor = 0xFF00FF00; },
        [this] { Entry(8).m_pProvince->SetSelected(true); },
        [this] {
            Entry(7).m_SecondaryColor = 0xFF0000FF;
            SetHidden(7, true);
        },
        [this] { m_Map->GetProvinceTemplate(4)->SetInPlay(true); },
        [this] { m_View.m_Player = 0; },
        [this] {
            m_View.m_Player = 1;
            SetHidden(1, true);
        },
        [] {},
    };
    int step = 0;
    for (const std::function<void()>& change : steps)
    {
        const auto before = pictures();
        change();
        Views().RefreshProvinces(m_Manager->GetProvinceEntries(), true);
        const auto refreshed = pictures();
        Views().ForgetWrittenTextures();
        for (CBaseTexture* texture :
             {Views().GetFogOfWarTexture(), Views().GetWaterTexture0(), Views().GetWaterTexture1()})
            Fill(texture, 0x5A);
        Views().RefreshProvinces(m_Manager->GetProvinceEntries(), true);
        const auto whole = pictures();
        for (std::size_t t = 0; t < whole.size(); ++t)
            EXPECT_TRUE(refreshed[t] == whole[t]) << "step " << step << ", texture " << t;
        // Every step but the last changes a picture. (The colour textures
        // keep the texels of ids without an entry, as a whole write does.)
        EXPECT_EQ(refreshed != before, step + 1 < static_cast<int>(std::size(steps))) << step;
        ++step;
    }
}

TEST_F(ViewsTextureTest, FogSampleOfAPixelWithoutAProvince)
{
    const struct
    {
        bool m_PlayerView;
        bool m_FogOfWar;
        float m_Sample;
    } cases[] = {{true, true, 0.0f}, {true, false, 1.0f}, {false, true, 1.0f}, {false, false, 1.0f}};
    for (const auto& c : cases)
        EXPECT_EQ(CViewsTextureManager::FogSample(nullptr, 7, c.m_PlayerView, 1, c.m_FogOfWar, false), c.m_Sample)
            << c.m_PlayerView << c.m_FogOfWar;
}

TEST_F(ViewsTextureTest, BorderTexelsStayInTheirProvincesBlock)
{
    // Province 17 ('h') is a strip between sixteen others: sixteen records.
    std::vector<std::string> rows = {"2233445566778899", "hhhhhhhhhhhhhhhh", "aabbccddeeffgg11"};
    BuildWorld(SHandMap::FromRows(rows, 18));
    const CProvinceTemplate& strip = *m_Map->GetProvinceTemplate(17);
    ASSERT_GT(strip.GetAdjacencies().size(), 14u);
    CBaseTexture* texture = Views().GetBorderTexture();
    Fill(texture, 0xEE);
    Views().UpdateBorderTexture();
    const auto texel = [texture](int i) { return Texel32(texture, i % 512, i / 512, 512); };
    // The strip's fourteen texels are its first records; nothing is written
    // past its block.
    for (int i = 0; i < 14; ++i)
        EXPECT_EQ(texel(17 * 14 + i), CViewsTextureManager::SAME_CONTROLLER_TEXEL) << i;
    EXPECT_EQ(texel(18 * 14), 0xEEEEEEEEu);
    // Texel 0 to 13 belong to no province and are cleared.
    EXPECT_EQ(texel(0), 0u);
}

TEST_F(ViewsTextureTest, DeviceResetEmptiesAndRefillsOnTheFifthFrame)
{
    BuildWorld(SmallMap());
    CMapCamera camera(SCREEN_WIDTH, SCREEN_HEIGHT);
    camera.m_X = 10.0f;
    camera.m_Z = 6.0f;
    camera.m_Height = 500.0f;
    m_Manager->UpdateMap(camera, camera, false);
    const int passes = m_Manager->GetVisibilityPasses();
    m_Manager->UpdateMap(camera, camera, false);
    ASSERT_EQ(m_Manager->GetVisibilityPasses(), passes);
    std::vector<bool> hadTexture;
    for (const SQuad& quad : m_Manager->GetQuads())
        hadTexture.push_back(quad.m_pTexture != nullptr);
    ASSERT_TRUE(std::find(hadTexture.begin(), hadTexture.end(), true) != hadTexture.end());
    // A map-mode switch hands the entries over.
    Entry(1).m_PrimaryColor = 0xFF102030;
    SetMode(6);
    Views().RefreshProvinces(m_Manager->GetProvinceEntries(), false);

    // A client registered after the managers sees them between the hooks.
    class CWitness : public CLostDeviceInterface
    {
    public:
        explicit CWitness(const CProvinceManager& manager) : m_Manager(manager) {}
        void OnDeviceLost() override
        {
            const CViewsTextureManager& views = *m_Manager.GetViewsTextureManager();
            m_TexturesNull = views.GetTexture1() == nullptr && views.GetTexture2() == nullptr &&
                             views.GetBorderTexture() == nullptr && views.GetFogOfWarTexture() == nullptr &&
                             views.GetWaterTexture0() == nullptr && views.GetWaterTexture1() == nullptr;
            for (const SQuad& quad : m_Manager.GetQuads())
                m_QuadTexturesNull = m_QuadTexturesNull && quad.m_pTexture == nullptr;
        }
        void OnDeviceReset() override {}
        const CProvinceManager& m_Manager;
        bool m_TexturesNull = false;
        bool m_QuadTexturesNull = true;
    } witness(*m_Manager);
    m_Graphics->RegisterLostDeviceInterface(&witness);
    m_Recording->SimulateLoss(1);
    while (!m_Graphics->CheckDevice())
    {
    }
    m_Graphics->UnregisterLostDeviceInterface(&witness);
    EXPECT_TRUE(witness.m_TexturesNull);
    EXPECT_TRUE(witness.m_QuadTexturesNull);

    ASSERT_NE(Views().GetTexture1(), nullptr);
    EXPECT_EQ(m_Manager->GetLastCameraHeight(), 0.0f);
    for (std::size_t q = 0; q < hadTexture.size(); ++q)
        EXPECT_EQ(m_Manager->GetQuads()[q].m_pTexture != nullptr, hadTexture[q]) << q;
    for (int frame = 1; frame <= 4; ++frame)
    {
        m_Manager->UpdateMap(camera, camera, false);
        EXPECT_EQ(Texel(Views().GetTexture1(), 1), (std::array<int, 4>{0, 0, 0, 0})) << frame;
    }
    // The first update after the reset recomputed the visible quads.
    EXPECT_EQ(m_Manager->GetVisibilityPasses(), passes + 1);
    m_Manager->UpdateMap(camera, camera, false);
    EXPECT_EQ(Texel(Views().GetTexture1(), 1), (std::array<int, 4>{0x30, 0x20, 0x10, 0xFF}));
    EXPECT_FALSE(Views().IsRefreshPending());
    // The countdown rests at 0 afterwards.
    for (int frame = 0; frame < 3; ++frame)
        m_Manager->UpdateMap(camera, camera, false);
    EXPECT_EQ(Views().GetRefreshCountdown(), 0);
}
