#pragma once
// Cornered tile sprites: panels, frames and buttons of any size cut from one
// small picture. The picture's frame is a border of fixed width around a
// middle section; the four corners are drawn once at their size, the border
// strips repeat along the edges and the middle repeats over the inside (or is
// filled from one texel row). The pieces are textured triangles in pixels,
// drawn in one call; with an effect, each button state but the plain one
// draws through its own technique ("up", "over", "down", "disable").
//
// The pieces are kept per (state, size): objects of one type drawn at other
// sizes or in other states do not rebuild each other's pieces every frame.

#include "core/color.h"
#include "graphics/2d_object.h"
#include "graphics/object_type.h"

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

// What the pieces are cut from and laid over.
struct SCorneredLayout
{
    int m_Width = 0;            // the sprite, pixels
    int m_Height = 0;
    int m_BorderWidth = 0;      // pixels and texels
    int m_BorderHeight = 0;
    int m_TextureWidth = 0;     // the whole picture, texels
    int m_TextureHeight = 0;
    std::uint32_t m_FrameCount = 1;
    std::uint32_t m_Frame = 0;
    bool m_TilingCenter = false;
};

class CCorneredTileSpriteType : public C2dObjectType
{
public:
    // Vertex of the pieces: position and one texture-coordinate pair.
    struct SVertex
    {
        float x, y, z;
        float u, v;
    };
    // The button states of the objects.
    enum EState : std::uint16_t
    {
        STATE_PLAIN = 0,
        STATE_UP = 1,
        STATE_DOWN = 2,
        STATE_OVER = 3,
        STATE_DISABLE = 4,
    };
    // The key under which the effect is loaded.
    static constexpr const char* EFFECT_KEY = "ButtonEffect";
    // Geometry kept for this many (state, size) pairs; more start the cache anew.
    static constexpr std::size_t MAX_CACHED_LAYOUTS = 64;

    explicit CCorneredTileSpriteType(CGraphics* graphics);
    ~CCorneredTileSpriteType() override;

    bool ReadMember(CReader& reader, int token) override;
    void Initialise(CGraphics& graphics) override;
    void Uninitialise(CGraphics& graphics) override;
    // Draws at the type's size; the frame is the state.
    void DrawObject(CGraphics& graphics, CDevice& device, const SMatrix& world, float value, std::int16_t frame,
                    CBaseTexture* texture) override;
    // Bounds included, at the type's size.
    bool HitTest(std::uint16_t pointX, std::uint16_t pointY, std::int16_t positionX, std::int16_t positionY,
                 float scale) const override;
    void GetTextureSize(int& width, int& height) const override;
    bool IsTransparentAt(int x, int y, int frame) const override;
    C2dObject* CreateObject(CGraphics& graphics) override;

    // Draws a sprite of the size whose top-left corner the world matrix's
    // translation holds (y up, as the 2-D pass projects).
    void DrawTiles(CGraphics& graphics, CDevice& device, const SMatrix& world, std::uint16_t state, int width, int height,
              CBaseTexture* texture);
    // The pieces of the state at the size: six vertices a piece.
    const std::vector<SVertex>& GetPieces(std::uint16_t state, int width, int height);
    // The pieces of a layout, in the order corners (top-left, top-right,
    // bottom-right, bottom-left), top, bottom, left and right edges, then the
    // centre row by row. Each edge and the centre repeat the middle section
    // whole and close with one cut piece where the size leaves a rest.
    static std::vector<SVertex> BuildPieces(const SCorneredLayout& layout);

    void SetColor(const CColor& color) { m_Color = color; }
    const CColor& GetColor() const { return m_Color; }
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    int GetBorderWidth() const { return m_BorderWidth; }
    int GetBorderHeight() const { return m_BorderHeight; }
    std::uint32_t GetFrameCount() const { return m_FrameCount; }
    const std::string& GetTextureFile() const { return m_TextureFile; }
    const std::string& GetEffectFile() const { return m_EffectFile; }
    bool IsTilingCenter() const { return m_TilingCenter; }
    bool IsAlwaysTransparent() const { return m_AlwaysTransparent; }
    // How often pieces were built (the benchmark's count of rebuilds).
    int GetBuildCount() const { return m_Builds; }

private:
    void TakeEffect(CGraphics& graphics);
    void ReleaseTextureSlot();
    void DrawWithEffect(CDevice& device, const SMatrix& world, std::uint16_t state,
                        const std::vector<SVertex>& pieces);

    CGraphics* m_Graphics;
    CColor m_Color;
    std::string m_TextureFile;
    std::uint32_t m_FrameCount = 1;
    int m_TextureSlot = -1;
    int m_TextureWidth = 0;
    int m_TextureHeight = 0;
    int m_Width = 0;
    int m_Height = 0;
    int m_BorderWidth = 0;
    int m_BorderHeight = 0;
    std::string m_EffectFile;
    int m_EffectId = 0;
    bool m_AlwaysTransparent = false;
    bool m_TilingCenter = false;
    CBaseTexture* m_Texture = nullptr;
    std::map<std::tuple<std::uint16_t, int, int>, std::vector<SVertex>> m_Layouts;
    int m_Builds = 0;
};

// The object of a cornered tile sprite type: its state (0 plain, 1 up,
// 2 down, 3 over, 4 disable, through SetFrame), its size (the type's at
// first; the GUI sizes its panels and buttons) and its alpha.
class CCorneredTileSpriteObject : public C2dVisibleObject
{
public:
    CCorneredTileSpriteObject(CCorneredTileSpriteType* type, int screenWidth, int screenHeight);

    void Render(CGraphics& graphics, CDevice& device, const SMatrix& world, float value, std::int16_t frame,
                CBaseTexture* texture) override;
    void SetFrame(std::uint16_t frame) override { m_State = frame; }
    std::uint16_t GetFrame() const override { return m_State; }
    void SetAlpha(float alpha) override { m_Alpha = alpha; }
    // The drawn size, not the picture's.
    SScreenSize GetSize() const override;
    // The rectangle of the object's size, bounds included.
    float Pick(float screenX, float screenY, const SMatrix& view, float x, float y, float z, SPickHit* hit,
               bool axisMode) override;
    C2dObjectType* GetType() const override { return m_Type; }

    void SetSize(std::uint16_t width, std::uint16_t height);
    std::uint16_t GetBorderWidth() const { return m_BorderWidth; }
    std::uint16_t GetBorderHeight() const { return m_BorderHeight; }
    float GetAlpha() const { return m_Alpha; }

private:
    CCorneredTileSpriteType* m_Type;
    std::uint16_t m_State = 0;
    std::uint16_t m_Width;
    std::uint16_t m_Height;
    std::uint16_t m_BorderWidth;
    std::uint16_t m_BorderHeight;
    float m_Alpha = 1.0f;
};
