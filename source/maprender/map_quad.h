#pragma once
// One map quad: 50 x 50 map pixels of the 3-D map with the provinces whose
// position lies in it, the meshes of its land, border strips and coast (in
// coordinates relative to its centre), the box its land provinces cover, the
// quads its provinces reach into, and its terrain-offset texture.

#include "graphics/device/d3d_maths.h"
#include "graphics/primitives_container.h"

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

class CBaseTexture;

// A province's name lying on the map, anchored in the quad that holds the
// province.
struct SProvinceText
{
    // 300 vertices of position and one texture coordinate, made while the
    // text holds a display slot.
    CPrimitivesContainer m_Vertices;
    std::string m_Name;
    int m_ProvinceId = 0;
    bool m_Shown = true;
    bool m_Sea = false;
    // The display slot, -1 for none.
    int m_Slot = -1;
    // x and z relative to the quad centre, y above the ground.
    float m_X = 0.0f;
    float m_Y = 0.0f;
    float m_Z = 0.0f;
    float m_Angle = 0.0f;
    float m_Size = 1.0f;
};

// x, z, width and height in map pixels.
struct SQuadRect
{
    std::int32_t m_X = 0;
    std::int32_t m_Z = 0;
    std::int32_t m_Width = 0;
    std::int32_t m_Height = 0;

    bool operator==(const SQuadRect&) const = default;
};

struct SQuad
{
    SQuad() = default;
    SQuad(const SQuad&) = delete;
    SQuad& operator=(const SQuad&) = delete;
    // Releases the meshes and the texture.
    ~SQuad();

    // The mesh buffers and the texture go; the lists stay.
    void ReleaseMeshes();
    void ReleaseTexture();

    // The province ids whose position lies in the quad.
    std::vector<int> m_Provinces;
    // Element p is the first land index of province p, the last the total.
    std::vector<std::int32_t> m_IndexStarts;
    // The quad centre in map pixels.
    int m_CentreX = 0;
    int m_CentreZ = 0;
    // The translation to the centre in map space.
    SMatrix m_AbsoluteWorld;
    CPrimitivesContainer m_LandIndices;
    CPrimitivesContainer m_LandVertices;
    CPrimitivesContainer m_BorderMesh;
    CPrimitivesContainer m_CoastVertices;
    CPrimitivesContainer m_CoastIndices;
    // Quads whose provinces reach into this one, once per province.
    std::vector<int> m_Neighbours;
    CBaseTexture* m_pTexture = nullptr;
    // The name texts of the quad's provinces.
    std::deque<std::unique_ptr<SProvinceText>> m_Texts;
    // The trees: the provinces that hold them in order of their first tree,
    // and per tree type and province slot the positions (x, height, z
    // relative to the centre) and atlas rows of the trees.
    std::vector<int> m_TreeProvinces;
    std::vector<std::vector<std::vector<std::array<float, 3>>>> m_TreePositions;
    std::vector<std::vector<std::vector<int>>> m_TreeRows;
    int m_TreeCount = 0;
    // The union of the boxes of the quad's land provinces.
    SQuadRect m_LandBox;
    // The window of the terrain-offset texture: the land box and two pixels
    // around it.
    SQuadRect m_TerrainIndexRect;
    // The frame's part: drawn this frame, the translation to the centre
    // relative to the camera (wrapped across the map's edge), its inverse,
    // and with the view and projection.
    bool m_Visible = false;
    SMatrix m_World;
    SMatrix m_WorldInverse;
    SMatrix m_WorldViewProjection;
};
