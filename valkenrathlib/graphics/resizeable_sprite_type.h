#pragma once
// Resizeable sprites: a box of any size filled with copies of one animation
// frame of a picture at the frame's own pixel size, the last row and column
// cut at the box's edges. The frame comes from the frame number, or from the
// time when the number is 0. Copies are built per (frame, box size) and kept,
// so that boxes that do not change draw without rebuilding.

#include "graphics/object_type.h"

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

class CResizeableSpriteType : public C2dObjectType
{
public:
    struct SVertex
    {
        float x, y, z;
        float u, v;
    };
    // Geometry kept for this many (frame, box) pairs; more start the cache anew.
    static constexpr std::size_t MAX_CACHED_BOXES = 64;

    explicit CResizeableSpriteType(CGraphics* graphics);
    ~CResizeableSpriteType() override;

    bool ReadMember(CReader& reader, int token) override;
    void Initialise(CGraphics& graphics) override;
    void Uninitialise(CGraphics& graphics) override;
    // Draws the type's box; the value is the time in seconds.
    void DrawObject(CGraphics& graphics, CDevice& device, const SMatrix& world, float value, std::int16_t frame,
                    CBaseTexture* texture) override;
    // Strictly inside the type's box.
    bool HitTest(std::uint16_t pointX, std::uint16_t pointY, std::int16_t positionX, std::int16_t positionY,
                 float scale) const override;
    void GetTextureSize(int& width, int& height) const override;
    bool IsTransparentAt(int x, int y, int frame) const override;
    // An animated 2-D object of the type's box.
    C2dObject* CreateObject(CGraphics& graphics) override;

    // Draws a box of the size whose bottom-left corner the world matrix's
    // translation holds (y up, as the 2-D pass projects).
    void DrawBox(CDevice& device, const SMatrix& world, float time, std::uint16_t frame, CBaseTexture* texture,
                 int boxWidth, int boxHeight);
    // The frame drawn: frame number - 1 (0 past the last), or by time for 0.
    std::uint32_t ChooseFrame(float time, std::uint16_t frame) const;
    // The copies filling the box, six vertices each, with the first copy's
    // top-left corner at (0, texture height + 1) and y going down.
    std::vector<SVertex> BuildCopies(std::uint32_t frame, int boxWidth, int boxHeight) const;

    int GetBoxWidth() const { return m_BoxWidth; }
    int GetBoxHeight() const { return m_BoxHeight; }
    std::uint32_t GetFrameCount() const { return m_FrameCount; }
    float GetAnimationTime() const { return m_AnimationTime; }
    int GetTextureSlot() const { return m_TextureSlot; }
    // How often copies were built (the benchmark's count of rebuilds).
    int GetBuildCount() const { return m_Builds; }

private:
    const std::vector<SVertex>& GetCopies(std::uint32_t frame, int boxWidth, int boxHeight);

    CGraphics* m_Graphics;
    std::string m_TextureFile;
    std::uint32_t m_FrameCount = 1;
    float m_AnimationTime = 1.0f;
    int m_TextureWidth = 0;
    int m_TextureHeight = 0;
    int m_BoxWidth = 0;
    int m_BoxHeight = 0;
    int m_TextureSlot = -1;
    CBaseTexture* m_Texture = nullptr;
    std::map<std::tuple<std::uint32_t, int, int>, std::vector<SVertex>> m_Copies;
    int m_Builds = 0;
};
