#pragma once
// One map quad: 50 x 50 map pixels of the 3-D map with the provinces whose
// position lies in it, the meshes of its land, border strips and coast (in
// coordinates relative to its centre), the box its land provinces cover, the
// quads its provinces reach into, and its terrain-offset texture.

#include "graphics/device/d3d_maths.h"
#include "graphics/primitives_container.h"

#include <cstdint>
#include <vector>

class CBaseTexture;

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
