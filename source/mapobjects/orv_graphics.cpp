// The game's graphics object: its type keywords, the flags and the loading screen.

#include "mapobjects/orv_graphics.h"

#include "country/country_database.h"
#include "graphics/actor_type.h"
#include "graphics/billboard_type.h"
#include "graphics/device/device.h"
#include "graphics/device/texture_codecs.h"
#include "graphics/font.h"
#include "graphics/texture_handler.h"
#include "graphics/object_type_tables.h"
#include "mapobjects/counter_object.h"
#include "mapobjects/counter_type.h"
#include "mapobjects/flag_type.h"
#include "mapobjects/masked_3d_flag.h"
#include "mapobjects/masked_sprite_type.h"
#include "mapobjects/orv_bitmap_font.h"
#include "mapobjects/projection_type.h"
#include "mapobjects/weather_billboard_type.h"
#include "maprender/province_types.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "platform/exception.h"
#include "platform/log.h"
#include "vfs/file.h"
#include "vfs/virtual_file_system.h"

#include <algorithm>
#include <iterator>

namespace
{
// Adds the game's own object types, the flag atlas and the loading screen to the engine's graphics
// object. Type keywords are looked up in a table first and fall back to the engine's. The
// constructors load the loading pictures, which belong to this object until they are released;
// each loading text then draws a complete frame of picture, text background and text, and presents
// it. A notice instead adds only its text to whatever the caller is drawing. The pointer below
// gives other code the object constructed last.
COrvGraphics* g_OrvGraphics = nullptr;

using FMakeType = CObjectType* (*)(COrvGraphics& graphics);

// One game keyword and the type it makes.
struct SGameTypeKeyword
{
    int m_Token;
    FMakeType m_Make;
};

// The type keeps the addresses of the graphics object and its flag map, so both must outlive it.
CObjectType* MakeMaskedShieldType(COrvGraphics& graphics)
{
    return new CMaskedSpriteType(&graphics, &graphics.GetFlagTextureMap());
}

CObjectType* MakeGameBitmapFont(COrvGraphics& graphics) { return new COrvBitmapFont(&graphics); }
CObjectType* MakeActorType(COrvGraphics& graphics) { return new CActorType(&graphics); }
CObjectType* MakeProvinceType(COrvGraphics& graphics) { return new CProvinceType(&graphics); }
CObjectType* MakeProvinceWaterType(COrvGraphics& graphics) { return new CProvinceWaterType(&graphics); }
CObjectType* MakeFlagType(COrvGraphics& graphics) { return new CFlagType(&graphics); }
CObjectType* MakeCounterType(COrvGraphics& graphics) { return new CCounterType(&graphics); }
CObjectType* MakeProjectionType(COrvGraphics& graphics) { return new CProjectionType(&graphics); }
CObjectType* MakeWeatherBillboardType(COrvGraphics& graphics) { return new CWeatherBillboardType(&graphics); }
CObjectType* MakeMasked3dFlagType(COrvGraphics& graphics)
{
    return new CMasked3dFlagType(&graphics, &graphics.GetFlagTextureMap());
}

// CreateType searches this table before asking the engine, so a keyword listed here takes the
// game's type even if the engine knows it too. A new game type needs a make function and one
// entry.
const SGameTypeKeyword GAME_TYPE_KEYWORDS[] = {
    {TOKEN_maskedShieldType, MakeMaskedShieldType},
    {TOKEN_bitmapfont, MakeGameBitmapFont},
    {TOKEN_EMFXActorType, MakeActorType},
    {TOKEN_provinceType, MakeProvinceType},
    {TOKEN_flagType, MakeFlagType},
    {TOKEN_provinceWaterType, MakeProvinceWaterType},
    {TOKEN_projectionType, MakeProjectionType},
    {TOKEN_CounterType, MakeCounterType},
    {TOKEN_weatherBillboardType, MakeWeatherBillboardType},
    {TOKEN_Masked3dFlag, MakeMasked3dFlagType},
};

// Null tells the caller that the keyword is not one of the game's.
const SGameTypeKeyword* FindGameTypeKeyword(int token)
{
    const auto found = std::find_if(std::begin(GAME_TYPE_KEYWORDS), std::end(GAME_TYPE_KEYWORDS),
                                    [token](const SGameTypeKeyword& entry) { return entry.m_Token == token; });
    return found != std::end(GAME_TYPE_KEYWORDS) ? found : nullptr;
}

// A texture of the file's bytes, or null (logged).
CBaseTexture* CreateTextureFromFile(const std::string& path, CDevice& device)
{
    const std::int64_t length = CVirtualFileSystem::GetFileLength(path);
    // Tested before the buffer is allocated, so a negative length never becomes a huge unsigned
    // size and an oversized file is not read.
    if (length < 0 || length >= CFlagTextureMap::MAX_PICTURE_BYTES)
    {
        LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "Could not read the picture " << path << std::endl;
        return nullptr;
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length));
    try
    {
        CFile file(CStream::TYPE_BINARY, path, false);
        if (length > 0)
            file.Read(bytes.data(), bytes.size());
    }
    catch (const CFileException&)
    {
        return nullptr;
    }
    CBaseTexture* texture = nullptr;
    std::string error;
    STextureLoadOptions options;
    if (CreateTextureFromFileInMemoryEx(device, bytes.data(), bytes.size(), options, texture, nullptr, &error) !=
        DEVICE_OK)
    {
        LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "The picture " << path << " could not be read: " << error << std::endl;
        return nullptr;
    }
    // The caller owns the texture and has to release it.
    return texture;
}

struct SLoadingVertex
{
    float x, y, z;
    float u, v;
};
} // namespace

// Null before the first object is constructed and after the registered one is destroyed.
COrvGraphics* COrvGraphics::Get() { return g_OrvGraphics; }

COrvGraphics::COrvGraphics(SDL_Window* window, CGraphicsSettings& settings) : CGraphics(window, settings)
{
    ConstructGame();
}

COrvGraphics::COrvGraphics(SDL_Window* window, CGraphicsSettings& settings, const FDeviceFactory& factory)
    : CGraphics(window, settings, factory)
{
    ConstructGame();
}

// Both constructors end here, after the base has been constructed, because the loading pictures
// need its device.
void COrvGraphics::ConstructGame()
{
    g_OrvGraphics = this;
    LoadLoadingScreens();
}

COrvGraphics::~COrvGraphics()
{
    // Must happen here, while the device can still be asked for: the base's destructor runs only
    // after this one.
    ReleaseMasked3dFlagEffect(GetDevice());
    ReleaseLoadingTextures();
    // Another object constructed later may have taken the place, and its registration must stay.
    if (g_OrvGraphics == this)
        g_OrvGraphics = nullptr;
}

bool COrvGraphics::IsGameTypeKeyword(int token) { return FindGameTypeKeyword(token) != nullptr; }

CObjectType* COrvGraphics::CreateType(CReader& reader, int token)
{
    const SGameTypeKeyword* entry = FindGameTypeKeyword(token);
    if (entry == nullptr)
        return CGraphics::CreateType(reader, token);
    return entry->m_Make(*this);
}

void COrvGraphics::LoadFlags()
{
    // Loading comes first, since the registration reads the grid and the atlas that it makes.
    m_FlagTextureMap.Load(FLAG_FOLDER, CCountryDataBase::GetInstance(), GetDevice(), this);
    RegisterFlagAtlas();
}

// Enters the atlas under a fixed name with the size of its grid, so it has to run again whenever
// the atlas is made anew.
void COrvGraphics::RegisterFlagAtlas()
{
    const SFlagGrid& grid = m_FlagTextureMap.GetGrid();
    GetTextureHandler().RegisterTexture(FLAG_ATLAS_TEXTURE, m_FlagTextureMap.GetAtlas(),
                                        static_cast<std::uint32_t>(grid.m_Width),
                                        static_cast<std::uint32_t>(grid.m_Height));
}

// Sets each pointer to null after its release, so a reload or the destructor can call it again
// without releasing twice.
void COrvGraphics::ReleaseLoadingTextures()
{
    for (CBaseTexture*& picture : m_LoadingPictures)
        if (picture != nullptr)
        {
            picture->Release();
            picture = nullptr;
        }
    if (m_TextBackground != nullptr)
        m_TextBackground->Release();
    m_TextBackground = nullptr;
}

void COrvGraphics::LoadLoadingScreens()
{
    ReleaseLoadingTextures();
    m_LoadingPictureNames.clear();
    CVirtualFileSystem::ListFiles(LOADING_SCREEN_FOLDER, m_LoadingPictureNames, ".dds");
    // One place for each name, all null at first, so the list has its full length even without a
    // device.
    m_LoadingPictures.assign(m_LoadingPictureNames.size(), nullptr);
    CDevice* device = GetDevice();
    if (device == nullptr)
        return;
    // Pictures that fail to load are skipped and the rest move up: with the second of three
    // broken, the list holds the first, the third and null. An index here therefore need not match
    // the list of names.
    std::size_t next = 0;
    for (const std::string& name : m_LoadingPictureNames)
        if (CBaseTexture* picture = CreateTextureFromFile(std::string(LOADING_SCREEN_FOLDER) + "/" + name, *device))
            m_LoadingPictures[next++] = picture;
    // Without this file the background stays null, and then neither loading texts nor notices are
    // drawn.
    if (CFile::Exists(TEXT_BACKGROUND_FILE))
        m_TextBackground = CreateTextureFromFile(TEXT_BACKGROUND_FILE, *device);
}

void COrvGraphics::ReleaseLoadingScreens()
{
    // Starts at 1 to keep the first picture, so that a later loading screen still has one to show;
    // the text background stays as well.
    for (std::size_t i = 1; i < m_LoadingPictures.size(); ++i)
        if (m_LoadingPictures[i] != nullptr)
        {
            m_LoadingPictures[i]->Release();
            m_LoadingPictures[i] = nullptr;
        }
}

// Takes the current picture or the next one present, wrapping at the end. After
// ReleaseLoadingScreens, with five places and the current one at 3, it tries 3 and 4 and then
// finds 0.
CBaseTexture* COrvGraphics::FindPictureToShow() const
{
    const int count = static_cast<int>(m_LoadingPictures.size());
    if (count == 0)
        return nullptr;
    int index = std::clamp(m_CurrentPicture, 0, count - 1);
    for (int step = 0; step < count; ++step)
    {
        if (m_LoadingPictures[static_cast<std::size_t>(index)] != nullptr)
            return m_LoadingPictures[static_cast<std::size_t>(index)];
        index = (index + 1) % count;
    }
    return nullptr;
}

CFont* COrvGraphics::FindLoadingFont()
{
    if (!m_LoadingFontSought)
    {
        // Set whether or not the font is found, so the search and the error message happen once.
        m_LoadingFontSought = true;
        m_LoadingFont = dynamic_cast<CFont*>(GetTypes().FindFont(LOADING_FONT));
        if (m_LoadingFont == nullptr)
            LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "The font " << LOADING_FONT
                                               << " does not exist: the loading screen shows no text" << std::endl;
    }
    return m_LoadingFont;
}

void COrvGraphics::DrawLoadingText(const std::string& text, bool advancePicture)
{
    DrawLoadingText(text, true, advancePicture);
}

// The loading text without a box stands half a screen up and right of the
// space's origin: moved back, it stands in the middle; screen texts of the
// 2-D pass lie at depth -1.
void COrvGraphics::DrawNotice(const std::string& text)
{
    // Tested here because the world transform is set before CheckDevice is asked.
    if (GetDevice() == nullptr)
        return;
    SMatrix world = MatrixTranslation(-0.5f * static_cast<float>(GetScreenWidth()),
                                      -0.5f * static_cast<float>(GetScreenHeight()), 0.0f);
    world.m[3][2] = -1.0f;
    GetDevice()->SetTransform(TS_WORLD, world);
    // Without the draw flag DrawScreenText neither clears nor presents, so the notice lands in the
    // caller's scene. The world transform set above stays in force afterwards.
    if (CheckDevice() && m_TextBackground != nullptr)
        DrawScreenText(text, false, false);
}

void COrvGraphics::DrawLoadingText(const std::string& text, bool draw, bool advance)
{
    // A device that is not ready drops the text altogether: it is not logged, and the picture does
    // not advance.
    if (!CheckDevice() || m_TextBackground == nullptr || GetDevice() == nullptr)
        return;
    LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Load text  " << text << std::endl;
    DrawScreenText(text, draw, advance);
}

// The caller has found the device ready and the text background made.
void COrvGraphics::DrawScreenText(const std::string& text, bool draw, bool advance)
{
    CFont* font = FindLoadingFont();
    CDevice& device = *GetDevice();
    int screenWidth = 0;
    int screenHeight = 0;
    // Text only: no box, no picture and no change of transforms; the caller has placed the world.
    if (!draw)
    {
        if (font != nullptr)
            font->DrawText(text, 2, 4, 0, 0, 0, 0, 0, 0, screenWidth, screenHeight);
        return;
    }
    // Stops at the last picture: with three, the index goes 0, 1, 2, 2. An empty list is left out
    // because the minimum would be -1.
    if (advance && !m_LoadingPictures.empty())
        m_CurrentPicture = std::min(m_CurrentPicture + 1, static_cast<int>(m_LoadingPictures.size()) - 1);

    const int width = device.GetBackBufferWidth();
    const int height = device.GetBackBufferHeight();
    device.SetTransform(TS_WORLD, SMatrix::Identity());
    device.SetTransform(TS_VIEW, SMatrix::Identity());
    // This projection has its origin in the middle of the screen, as the picture's corners expect.
    device.SetTransform(TS_PROJECTION,
                        MatrixOrthoLH(static_cast<float>(width), static_cast<float>(height), 0.0f, 1.0f));
    device.BeginScene();
    s_3dObjectsDrawn = 0;
    s_2dObjectsCollected = 0;
    device.Clear(CLEAR_TARGET | CLEAR_ZBUFFER | CLEAR_STENCIL, 0xFF000000u, 1.0f, 0);
    // The order counts: the picture needs the centred projection, the text background replaces it
    // with one from the bottom left, and the text is placed for that second one.
    DrawLoadingPicture(device, width, height);
    DrawTextBackground(device, width);
    if (font != nullptr)
    {
        device.SetTextureStageState(0, TSS_COLORARG2, TA_CURRENT);
        device.SetTextureStageState(0, TSS_ALPHAOP, TOP_MODULATE);
        // The font places a box of the screen's centred space (mode 0) at the
        // depth of the 2-D passes; the world moves that space onto the
        // bottom-left origin of this projection, between its planes.
        device.SetTransform(TS_WORLD, MatrixTranslation(static_cast<float>(width / 2), static_cast<float>(height / 2),
                                                        -0.5f));
        font->DrawText(text, 2, 0, 0, height - TEXT_BACKGROUND_TOP, width, TEXT_BOX_HEIGHT, 0, 0, screenWidth,
                       screenHeight);
        // Taken back so that the shift for the text does not move what is drawn next.
        device.SetTransform(TS_WORLD, SMatrix::Identity());
    }
    device.EndScene();
    // Presenting has to wait until the scene is closed.
    Present();
}

void COrvGraphics::DrawLoadingPicture(CDevice& device, int width, int)
{
    // Zero means not set yet: the first loading screen fixes the size, and later ones keep it.
    if (m_PictureHalfSide == 0.0f)
        m_PictureHalfSide = static_cast<float>(width) * 0.5f;
    const float h = m_PictureHalfSide;
    if (CBaseTexture* picture = FindPictureToShow())
    {
        device.SetTexture(0, picture);
        device.SetSamplerState(0, SAMP_MAGFILTER, FILTER_LINEAR);
    }
    // A square as wide as the screen, centred: at 1920 by 1080 it reaches 960 each way, so 420 are
    // cut off at the top and at the bottom. The depth of 0.5 lies between the planes 0 and 1, and
    // v runs against y.
    const SLoadingVertex quad[4] = {
        {-h, -h, 0.5f, 0.0f, 1.0f},
        {h, -h, 0.5f, 1.0f, 1.0f},
        {h, h, 0.5f, 1.0f, 0.0f},
        {-h, h, 0.5f, 0.0f, 0.0f},
    };
    device.SetFVF(FVF_XYZ | FVF_TEX1);
    device.DrawPrimitiveUP(PT_TRIANGLEFAN, 2, quad, sizeof(SLoadingVertex));
}

void COrvGraphics::DrawTextBackground(CDevice& device, int width)
{
    const int height = device.GetBackBufferHeight();
    // From here on one unit is one pixel and the origin is at the bottom left; the text drawn
    // afterwards relies on this.
    device.SetTransform(TS_PROJECTION, MatrixOrthoOffCenterLH(0.0f, static_cast<float>(width), 0.0f,
                                                              static_cast<float>(height), 0.0f, 1.0f));
    // Blends by the texture's alpha over the picture drawn before. The states are not put back, so
    // they also hold for the text that follows.
    device.SetRenderState(RS_ALPHABLENDENABLE, 1);
    device.SetRenderState(RS_SRCBLEND, BLEND_SRCALPHA);
    device.SetRenderState(RS_DESTBLEND, BLEND_INVSRCALPHA);
    device.SetTextureStageState(0, TSS_COLOROP, TOP_MODULATE);
    device.SetTextureStageState(0, TSS_ALPHAOP, TOP_MODULATE);
    device.SetTexture(0, m_TextBackground);
    device.SetSamplerState(0, SAMP_MAGFILTER, FILTER_LINEAR);
    // The half width is a whole number, which keeps the edges on whole pixels: a width of 1023 is
    // centred on 511.
    const float left = static_cast<float>(width / 2 - TEXT_BACKGROUND_HALF_WIDTH);
    const float right = static_cast<float>(width / 2 + TEXT_BACKGROUND_HALF_WIDTH);
    const float bottom = static_cast<float>(TEXT_BACKGROUND_BOTTOM);
    const float top = static_cast<float>(TEXT_BACKGROUND_TOP);
    const SLoadingVertex quad[4] = {
        {left, bottom, 0.5f, 0.0f, 1.0f},
        {right, bottom, 0.5f, 1.0f, 1.0f},
        {right, top, 0.5f, 1.0f, 0.0f},
        {left, top, 0.5f, 0.0f, 0.0f},
    };
    device.SetFVF(FVF_XYZ | FVF_TEX1);
    device.DrawPrimitiveUP(PT_TRIANGLEFAN, 2, quad, sizeof(SLoadingVertex));
}

// Draws the counters before the weather billboards, so the billboards blend over counters already
// there. For each, a drawer that has been set replaces the default one entirely.
void COrvGraphics::RenderLate3d()
{
    if (m_CounterQueueDrawer)
        m_CounterQueueDrawer(*this);
    else
        DrawCounterQueue(*this);
    if (m_WeatherBillboardDrawer)
        m_WeatherBillboardDrawer(*this);
    else
        DrawQueuedBillboards(m_WeatherBillboards, *this);
}
