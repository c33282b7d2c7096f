// The province manager's device hooks and small services.

#include "maprender/province_manager.h"

#include "application/graphical_province.h"
#include "graphics/graphics.h"
#include "graphics/texture_handler.h"
#include "map/province_template.h"
#include "vfs/file.h"


void CProvinceManager::OnDeviceLost()
{
    // Text and quad resources are given up unconditionally; tree buffers go only if trees were
    // created. OnDeviceReset tests the same flag, so the two calls stay paired.
    ReleaseTextBuffers();
    if (m_TreesCreated)
        ReleaseDecorationBuffers();
    ReleaseQuadTextures();
}

void CProvinceManager::OnDeviceReset()
{
    CreateTextBuffers();
    if (m_TreesCreated)
        CreateDecorationBuffers();
    // Each read is bounded by the largest quad texture file.
    for (int quad = 0; quad < m_QuadsAcross * m_QuadsDown; ++quad)
        LoadQuadTexture(quad);
    // A zero height differs from the real camera height, so the next UpdateMap counts the camera
    // as moved and computes the visible quads again even if it has stood still.
    m_LastCameraHeight = 0.0f;
}

void CProvinceManager::ReleaseQuadTextures()
{
    for (SQuad& quad : m_Quads)
        quad.ReleaseTexture();
}

// Only the primary path is tested for existence. When it is missing, the fallback path goes to the
// texture handler unchecked. Without graphics the result is -1.
int CProvinceManager::LoadTextureWithFallback(const std::string& name, const std::string& primary,
                                              const std::string& fallback)
{
    const std::string path = primary + name;
    const std::string chosen = !path.empty() && CFile::Exists(path) ? path : fallback + name;
    return m_pGraphics != nullptr ? m_pGraphics->GetTextureHandler().LoadTexture(chosen, true) : -1;
}

void CProvinceManager::SetProvinceText(int id, const std::string& name)
{
    // The new name is laid out when the text next receives a display slot.
    for (SQuad& quad : m_Quads)
        for (const std::unique_ptr<SProvinceText>& text : quad.m_Texts)
            if (text->m_ProvinceId == id)
            {
                text->m_Name = name;
                // The search ends at the first text with this id, and an id that has no text
                // changes nothing.
                return;
            }
}

// The returned pointer refers into m_Quads and lasts only as long as that list is unchanged.
const SQuad* CProvinceManager::FindVisibleQuadOfProvince(int id) const
{
    const std::size_t count = m_VisibleQuads.size();
    for (std::size_t i = 0; i < count; ++i)
    {
        const int index = m_VisibleQuads[i];
        if (index < 0 || static_cast<std::size_t>(index) >= m_Quads.size())
            continue;
        const SQuad& quad = m_Quads[static_cast<std::size_t>(index)];
        for (const int province : quad.m_Provinces)
            if (province == id)
                return &quad;
    }
    return nullptr;
}
