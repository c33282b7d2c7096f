// The release of a quad's device resources.

#include "maprender/map_quad.h"

#include "graphics/device/device_resources.h"

// Gives back a quad's buffers and texture at destruction, also after an earlier release by hand.
SQuad::~SQuad()
{
    ReleaseMeshes();
    ReleaseTexture();
    for (const std::unique_ptr<SProvinceText>& text : m_Texts)
        text->m_Vertices.Release();
}

void SQuad::ReleaseMeshes()
{
    for (CPrimitivesContainer* container : {&m_LandIndices, &m_LandVertices, &m_BorderMesh, &m_CoastVertices,
                                            &m_CoastIndices})
        container->Release();
}

void SQuad::ReleaseTexture()
{
    if (m_pTexture != nullptr)
        m_pTexture->Release();
    // Cleared so that a second call, such as the destructor's, does not release the same reference
    // again.
    m_pTexture = nullptr;
}
