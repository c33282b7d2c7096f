#pragma once
// COrvGraphics: the game's graphics object. It adds to the engine's the
// game's type keywords of the .gfx files, the flag atlas of all countries,
// the loading screen shown while the program loads (full-screen pictures of
// gfx/loadingscreens, a text background and the progress text in the font
// "Loading_Font") and the late 3-D hook that draws the queues the map objects
// fill during a frame. Map objects reach it through Get().

#include "graphics/graphics.h"
#include "graphics/loading_screen.h"
#include "mapobjects/flag_texture_map.h"

#include <functional>
#include <string>
#include <vector>

class CBillboardObject;
class CFont;
class CReader;

class COrvGraphics : public CGraphics, public CLoadingScreen
{
public:
    static constexpr const char* LOADING_SCREEN_FOLDER = "gfx/loadingscreens";
    static constexpr const char* TEXT_BACKGROUND_FILE = "gfx/load_textbg.dds";
    static constexpr const char* LOADING_FONT = "Loading_Font";
    static constexpr const char* FLAG_FOLDER = "gfx/flags";
    // The texture handler's name of the flag atlas (the unit models' flags sample it).
    static constexpr const char* FLAG_ATLAS_TEXTURE = "flagmap";
    // Half the text background's width, and its band above the bottom edge.
    static constexpr int TEXT_BACKGROUND_HALF_WIDTH = 300;
    static constexpr int TEXT_BACKGROUND_BOTTOM = 4;
    static constexpr int TEXT_BACKGROUND_TOP = 108;
    static constexpr int TEXT_BOX_HEIGHT = 100;

    // The engine's object on the window's OpenGL device, then the loading screens.
    COrvGraphics(SDL_Window* window, CGraphicsSettings& settings);
    // With a device from the factory (tests give a recording one).
    COrvGraphics(SDL_Window* window, CGraphicsSettings& settings, const FDeviceFactory& factory);
    ~COrvGraphics() override;

    // The program's one game graphics object, or null.
    static COrvGraphics* Get();

    // The game's keywords make the game's types; every other keyword goes to
    // the engine.
    CObjectType* CreateType(CReader& reader, int token) override;
    // Whether the keyword is one of the game's type keywords.
    static bool IsGameTypeKeyword(int token);

    // The atlas of the country database's countries (made when missing),
    // kept in the texture handler as FLAG_ATLAS_TEXTURE.
    void LoadFlags();
    // The atlas made into the texture handler under FLAG_ATLAS_TEXTURE; nothing without one.
    void RegisterFlagAtlas();
    CFlagTextureMap& GetFlagTextureMap() { return m_FlagTextureMap; }
    const CFlagTextureMap& GetFlagTextureMap() const { return m_FlagTextureMap; }

    // The pictures of gfx/loadingscreens (their names sorted) and the text
    // background. Called by the constructor.
    void LoadLoadingScreens();
    // Releases every loading picture but the first.
    void ReleaseLoadingScreens();
    // Shows the text on the loading screen. Without the draw flag only the
    // text is drawn, where the device's state puts it: the screen is neither
    // cleared nor presented. With the advance flag the next picture shows.
    void DrawLoadingText(const std::string& text, bool draw, bool advance);
    // CLoadingScreen: draws the whole screen.
    void DrawLoadingText(const std::string& text, bool advancePicture) override;
    // A notice over the frame under way (the screenshot's, the autosave's):
    // the loading text without its box, in the middle of the screen in the
    // 2-D passes' space. Drawn every frame it stands, it is not logged here.
    void DrawNotice(const std::string& text);

    // The late 3-D hook: the queued unit counters, then the queued weather
    // billboards; each drawer empties its queue.
    void RenderLate3d() override;
    // Drawers that replace the default drawing of the two queues.
    using FQueueDrawer = std::function<void(COrvGraphics&)>;
    void SetCounterQueueDrawer(FQueueDrawer drawer) { m_CounterQueueDrawer = std::move(drawer); }
    void SetWeatherBillboardDrawer(FQueueDrawer drawer) { m_WeatherBillboardDrawer = std::move(drawer); }
    // The game's second billboard queue, which the weather billboards fill;
    // drawn by the late hook unless a drawer of its own is installed.
    std::vector<CBillboardObject*>& GetWeatherBillboardQueue() { return m_WeatherBillboards; }

    const std::vector<std::string>& GetLoadingPictureNames() const { return m_LoadingPictureNames; }
    const std::vector<CBaseTexture*>& GetLoadingPictures() const { return m_LoadingPictures; }
    CBaseTexture* GetTextBackground() const { return m_TextBackground; }
    int GetCurrentPictureIndex() const { return m_CurrentPicture; }
    // The picture the next full draw shows: from the current index, the
    // first loaded one (wrapping to the start); null when there is none.
    CBaseTexture* FindPictureToShow() const;

private:
    // The loading text's drawing, unlogged.
    void DrawScreenText(const std::string& text, bool draw, bool advance);
    void ConstructGame();
    void ReleaseLoadingTextures();
    CFont* FindLoadingFont();
    void DrawLoadingPicture(CDevice& device, int width, int height);
    void DrawTextBackground(CDevice& device, int width);

    CFlagTextureMap m_FlagTextureMap;
    CFont* m_LoadingFont = nullptr;
    bool m_LoadingFontSought = false;
    std::vector<std::string> m_LoadingPictureNames;
    std::vector<CBaseTexture*> m_LoadingPictures;
    CBaseTexture* m_TextBackground = nullptr;
    int m_CurrentPicture = 0;
    // Half the side of the square picture quad, fixed at the first draw.
    float m_PictureHalfSide = 0.0f;
    FQueueDrawer m_CounterQueueDrawer;
    FQueueDrawer m_WeatherBillboardDrawer;
    std::vector<CBillboardObject*> m_WeatherBillboards;
};
