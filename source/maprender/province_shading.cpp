// The map surface passes of the province manager: terrain, coast, province
// borders, water, water borders, terra incognita and the shadow quads, each
// with its technique, its render states and the values it hands its effect.

#include "maprender/province_manager.h"

#include "application/map_camera.h"
#include "graphics/3d_object_group.h"
#include "graphics/camera.h"
#include "graphics/device/device.h"
#include "graphics/device/shader_effect.h"
#include "graphics/graphics.h"
#include "graphics/graphics_settings.h"
#include "graphics/light_object.h"
#include "graphics/shadow_map.h"
#include "graphics/texture_handler.h"
#include "map/map.h"
#include "mapobjects/views_texture_manager.h"
#include "platform/clock.h"
#include "rules/game_settings.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
// Texture slots above this hold no texture.
constexpr int LARGEST_TEXTURE_SLOT = 9999;
// Mip-map level-of-detail biases of the terrain and coast passes.
constexpr float GRAPHICAL_TERRAIN_BIAS = -1.5f;
constexpr float GRAPHICAL_COAST_BIAS = -1.7f;
// A negative bias makes the sampler choose a finer mip level than the distance alone would give.
constexpr float GENERAL_BIAS = -2.5f;
// The folded time runs from -100 to 0.
constexpr double TIME_FOLD = 100.0;
// Render map modes whose water shows the province colours in stripes.
constexpr int STRIPED_WATER_MODES[] = {16, 18, 19};

// The smallest power of two that is at least n (1 for 0 and 1).
int PowerOfTwo(int n)
{
    int p = 1;
    // 600 gives 1024, and 1024 stays 1024. The cap keeps the shift from overflowing a 32-bit int;
    // a larger n gets 1 << 30.
    while (p < n && p < (1 << 30))
        p <<= 1;
    return p;
}

// A full-map sheet vertex: x, z, u, v.
struct SSheetVertex
{
    // DrawSheets hands these four floats to the device as raw memory with sizeof as the stride, so
    // their order and size must agree with the vertex declarations it is given.
    float m_X;
    float m_Z;
    float m_U;
    float m_V;
};
} // namespace

// Returns one more than the index of the last height that is exceeded, or 0 if none is, which
// assumes an ascending list. With {200, 400}, a height of 200 gives 0, 300 gives 1 and 500 gives
// 2. The result can equal the list's size, so one more texture than heights is needed to give each
// level its own.
int CProvinceManager::ComputeLevel(const std::vector<int>& heights, float height)
{
    int level = 0;
    for (std::size_t i = 0; i < heights.size(); ++i)
        if (height > static_cast<float>(heights[i]))
            level = static_cast<int>(i) + 1;
    return level;
}

float CProvinceManager::FoldTime(double seconds)
{
    // 30 seconds give -30 and 250 seconds give -50. An exact multiple such as 200 leaves a
    // remainder of zero, from which 100 is taken, so it ends at -100, just as repeated adding
    // would.
    double t = -seconds;
    // One subtraction per fold would take forever on a clock gone wild.
    if (t < -TIME_FOLD)
        t = std::fmod(t, TIME_FOLD) - (std::fmod(t, TIME_FOLD) < 0.0 ? 0.0 : TIME_FOLD);
    while (t < -TIME_FOLD)
        t += TIME_FOLD;
    // The narrowing to float comes after the fold, while the value is small, so a clock that has
    // run for long still gives fine steps.
    return static_cast<float>(t);
}

// Null comes back when there is no graphics object or the slot is negative or too large. The
// passes hand that null straight on to SetTexture.
CBaseTexture* CProvinceManager::SlotTexture(int slot) const
{
    if (m_pGraphics == nullptr || slot < 0 || slot > LARGEST_TEXTURE_SLOT)
        return nullptr;
    return m_pGraphics->GetTextureHandler().GetTexture(slot);
}

CBaseTexture* CProvinceManager::ListTexture(const std::vector<int>& slots, int level) const
{
    // Has to come before the clamp: size() - 1 on an empty list would wrap round to a huge
    // unsigned index.
    if (slots.empty())
        return nullptr;
    // A map with fewer textures than levels draws the higher levels with its last.
    const auto index = std::min(static_cast<std::size_t>(std::max(level, 0)), slots.size() - 1);
    // The index is held at both ends: with three slots, level 5 uses index 2 and level -1 uses
    // index 0.
    return SlotTexture(slots[index]);
}

// Gathers the camera and map mode values for a single pass; the passes that need them call it
// afresh. It reads the camera pointers that RenderShadows stores, and without them the matching
// fields keep their defaults.
SShadingValues CProvinceManager::MakeShadingValues() const
{
    SShadingValues values;
    if (m_pMapCamera != nullptr)
    {
        values.m_Height = m_pMapCamera->m_Height;
        // The position carries no height: y is 0, and the height travels separately in m_Height.
        values.m_CameraPosition = {m_pMapCamera->m_X, 0.0f, m_pMapCamera->m_Z, 0.0f};
    }
    // Land sheets and borders have their own height lists, so their textures can switch at
    // different camera heights.
    values.m_SheetLevel = ComputeLevel(m_Map.GetTerrainSheetHeights(), values.m_Height);
    values.m_BorderLevel = ComputeLevel(m_Map.GetBorderHeights(), values.m_Height);
    // The far view starts just above the first sheet height. If that is 300, a camera at 300 is
    // near and one at 301 is far; a map with no sheet heights stays near.
    values.m_FarView = values.m_SheetLevel > 0;
    values.m_RenderMapMode = CSettings::GetInstance().GetMapRenderingOptions().m_MapMode;
    if (m_pView != nullptr)
    {
        values.m_View = m_pView->Get3dCamera().GetViewMatrix();
        values.m_Projection = m_pView->Get3dCamera().GetProjectionMatrix();
    }
    return values;
}

// Selects the technique and hands out the effect. On false the caller must not draw: shader is
// still unset if the device, the effect or the technique is missing. On true the caller goes on to
// Begin and BeginPass itself.
bool CProvinceManager::BeginMapEffect(EMapEffect effect, const char* technique, CShaderEffect*& shader)
{
    // A missing effect or technique was logged when the effects were loaded.
    const SMapEffect& entry = m_Effects[effect];
    const int index = entry.GetTechnique(effect, technique);
    if (m_pDevice == nullptr || entry.m_pEffect == nullptr || index < 0)
        return false;
    shader = entry.m_pEffect;
    return shader->SetTechnique(index);
}

// Sampler states are 32-bit integers, so the float's bit pattern is passed unchanged: -1.5f goes
// in as 0xBFC00000. A numeric cast would lose the fraction and give the device a different number.
void CProvinceManager::SetLodBias(int sampler, float bias)
{
    std::uint32_t bits = 0;
    std::memcpy(&bits, &bias, sizeof(bits));
    m_pDevice->SetSamplerState(sampler, SAMP_MIPMAPLODBIAS, bits);
}

// Hands over the map and colour map sizes, and with lightAndView also the view, the projection and
// the light direction. Values go only to parameters the terrain effect is known to have, so an
// effect without one of them is left alone.
void CProvinceManager::SetCommonTerrainValues(CShaderEffect& shader, const SShadingValues& values, bool lightAndView)
{
    const SMapEffect& terrain = m_Effects[MAP_EFFECT_TERRAIN];
    const auto present = [&terrain](const char* name) { return terrain.HasParameter(MAP_EFFECT_TERRAIN, name); };
    if (lightAndView)
    {
        if (present("ViewMatrix"))
            shader.SetMatrix("ViewMatrix", values.m_View);
        if (present("ProjectionMatrix"))
            shader.SetMatrix("ProjectionMatrix", values.m_Projection);
        if (present("LightDirection") && m_pMapLight != nullptr)
        {
            const SVector3 direction = m_pMapLight->GetLight().m_Direction;
            const float light[3] = {direction.x, direction.y, direction.z};
            shader.SetFloatArray("LightDirection", light, 3);
        }
    }
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    const int colorMap = m_TerrainTextures[TERRAIN_COLOR_MAP];
    // Without a usable slot both sizes stay 0. PowerOfTwo then turns the two texture sizes below
    // into 1, so they do not become 0.
    if (m_pGraphics != nullptr && colorMap >= 0 && colorMap <= LARGEST_TEXTURE_SLOT)
        m_pGraphics->GetTextureHandler().GetTextureSize(colorMap, width, height);
    const auto setFloat = [&](const char* name, float value) {
        if (present(name))
            shader.SetFloat(name, value);
    };
    setFloat("ColorMapHeight", static_cast<float>(height));
    setFloat("ColorMapWidth", static_cast<float>(width));
    // The image size and the enclosing power-of-two size are passed separately: a 600 by 400
    // colour map is reported with a texture of 1024 by 512.
    setFloat("ColorMapTextureHeight", static_cast<float>(PowerOfTwo(static_cast<int>(height))));
    setFloat("ColorMapTextureWidth", static_cast<float>(PowerOfTwo(static_cast<int>(width))));
    setFloat("MapWidth", static_cast<float>(m_Map.GetWidth()));
    setFloat("MapHeight", static_cast<float>(m_Map.GetHeight()));
}

// Inside an open pass, new values reach the device at CommitChanges, so the terrain, coast and
// border passes call it after this and before they draw.
void CProvinceManager::SetQuadMatrices(CShaderEffect& shader, const SQuad& quad)
{
    const SMapEffect& terrain = m_Effects[MAP_EFFECT_TERRAIN];
    if (terrain.HasParameter(MAP_EFFECT_TERRAIN, "WorldViewProjectionMatrix"))
        shader.SetMatrix("WorldViewProjectionMatrix", quad.m_WorldViewProjection);
    if (terrain.HasParameter(MAP_EFFECT_TERRAIN, "WorldMatrix"))
        shader.SetMatrix("WorldMatrix", quad.m_World);
    shader.SetMatrix("AbsoluteWorldMatrix", quad.m_AbsoluteWorld);
}

void CProvinceManager::SetOffsetTexture(CShaderEffect& shader, const SQuad& quad)
{
    // A quad without its texture draws with the previous quad's.
    if (quad.m_pTexture == nullptr)
        return;
    shader.SetTexture("tex1", quad.m_pTexture);
    // The rectangle describes the texture just bound, so the two are changed together or, for a
    // quad without a texture, not at all.
    const SQuadRect& rect = quad.m_TerrainIndexRect;
    shader.SetFloat("TerrainIndexOffsetX", static_cast<float>(rect.m_X));
    shader.SetFloat("TerrainIndexOffsetY", static_cast<float>(rect.m_Z));
    shader.SetFloat("TerrainIndexSizeX", static_cast<float>(rect.m_Width));
    shader.SetFloat("TerrainIndexSizeY", static_cast<float>(rect.m_Height));
}

void CProvinceManager::DrawLand(const SQuad& quad)
{
    const CPrimitivesContainer& vertices = quad.m_LandVertices;
    // In Direct3D 9 setting an FVF replaces the current vertex declaration. A container with FVF 0
    // therefore draws with the declaration the caller has set, which must be in place before this
    // call.
    if (vertices.GetFvf() != 0)
        m_pDevice->SetFVF(vertices.GetFvf());
    m_pDevice->SetStreamSource(0, vertices.GetVertexBuffer(), 0, vertices.GetStride());
    m_pDevice->SetIndices(quad.m_LandIndices.GetIndexBuffer());
    // The vertex count covers the whole buffer, while the number of triangles comes from the index
    // container.
    m_pDevice->DrawIndexedPrimitive(PT_TRIANGLELIST, 0, 0, vertices.GetVertexCount(), 0,
                                    quad.m_LandIndices.GetPrimitiveCount());
}

// Works like DrawLand on the coast buffers and serves both the coast pass and the shadow quads.
// The caller sets the coast vertex declaration and checks for geometry first.
void CProvinceManager::DrawCoastMesh(const SQuad& quad)
{
    const CPrimitivesContainer& vertices = quad.m_CoastVertices;
    if (vertices.GetFvf() != 0)
        m_pDevice->SetFVF(vertices.GetFvf());
    m_pDevice->SetStreamSource(0, vertices.GetVertexBuffer(), 0, vertices.GetStride());
    m_pDevice->SetIndices(quad.m_CoastIndices.GetIndexBuffer());
    m_pDevice->DrawIndexedPrimitive(PT_TRIANGLELIST, 0, 0, vertices.GetVertexCount(), 0,
                                    quad.m_CoastIndices.GetPrimitiveCount());
}

namespace
{
bool HasGeometry(const CPrimitivesContainer& container)
{
    // Either count is enough, so this also works for a container that fills in just one of them.
    return container.GetVertexCount() != 0 || container.GetPrimitiveCount() != 0;
}
} // namespace

void CProvinceManager::DrawTerrain()
{
    const SShadingValues values = MakeShadingValues();
    const bool graphical = values.m_RenderMapMode == 0;
    // The low variant exists for the general modes alone; the graphical mode keeps one technique
    // at all heights and changes its sheet texture instead.
    const bool low = !graphical && values.m_SheetLevel > 0;
    const char* technique =
        graphical ? "TerrainShader_Graphical" : (low ? "TerrainShader_General_Low" : "TerrainShader_General");
    CShaderEffect* shader = nullptr;
    if (!BeginMapEffect(MAP_EFFECT_TERRAIN, technique, shader))
        return;
    // Land is drawn opaque: blending is off, and the factors one and zero would overwrite the
    // target even if it were on.
    m_pDevice->SetRenderState(RS_ALPHABLENDENABLE, 0);
    m_pDevice->SetRenderState(RS_SRCBLEND, BLEND_ONE);
    m_pDevice->SetRenderState(RS_DESTBLEND, BLEND_ZERO);
    m_pDevice->SetRenderState(RS_CULLMODE, CULL_CCW);
    const int passes = shader->Begin();
    SetCommonTerrainValues(*shader, values, true);
    shader->SetTexture("tex0", SlotTexture(m_TerrainTextures[TERRAIN_BASE]));
    shader->SetFloat("BorderWidth", static_cast<float>(m_QuadWidth));
    shader->SetFloat("BorderHeight", static_cast<float>(m_QuadHeight));
    // Samplers 0 and 1 share the bias, which stays on the device after the draw, so both are put
    // back to 0 at the end.
    const float bias = graphical ? GRAPHICAL_TERRAIN_BIAS : GENERAL_BIAS;
    SetLodBias(0, bias);
    SetLodBias(1, bias);
    CViewsTextureManager* views = m_pViewsTextureManager.get();
    for (int pass = 0; pass < passes; ++pass)
    {
        shader->BeginPass(pass);
        if (!graphical)
            shader->SetTexture("tex7", SlotTexture(m_TerrainTextures[TERRAIN_STRIPES]));
        shader->SetTexture("tex2", views != nullptr ? views->GetTexture1() : nullptr);
        shader->SetTexture("tex3", views != nullptr ? views->GetTexture2() : nullptr);
        // Render map mode 0 colours the land from the terrain colour map, the others from the
        // political one.
        shader->SetTexture("tex4", SlotTexture(m_TerrainTextures[graphical ? TERRAIN_COLOR_MAP
                                                                           : TERRAIN_POLITICAL_COLOR_MAP]));
        shader->SetTexture("tex5", low ? SlotTexture(m_OverlayTexture)
                                       : SlotTexture(m_TerrainTextures[TERRAIN_NOISE_TEST2]));
        shader->SetTexture("tex6", ListTexture(m_TerrainSheetTextures, values.m_SheetLevel));
        // Set once per pass, ahead of the quads, because DrawLand does not choose a declaration.
        m_pDevice->SetVertexDeclaration(GetProvinceVertexDecl());
        for (const int q : m_VisibleQuads)
        {
            const SQuad& quad = m_Quads[static_cast<std::size_t>(q)];
            if (!HasGeometry(quad.m_LandIndices))
                continue;
            SetOffsetTexture(*shader, quad);
            SetQuadMatrices(*shader, quad);
            // Must follow the texture and matrix changes, or this quad would be drawn with the
            // values of the one before.
            shader->CommitChanges();
            DrawLand(quad);
        }
        shader->CommitChanges();
        shader->EndPass();
    }
    shader->End();
    SetLodBias(0, 0.0f);
    SetLodBias(1, 0.0f);
    // Puts back ordinary alpha factors and turns culling off for whatever is drawn next. Alpha
    // blending itself stays disabled; the coast, border and water passes switch it on themselves.
    m_pDevice->SetRenderState(RS_SRCBLEND, BLEND_SRCALPHA);
    m_pDevice->SetRenderState(RS_DESTBLEND, BLEND_INVSRCALPHA);
    m_pDevice->SetRenderState(RS_CULLMODE, CULL_NONE);
}

void CProvinceManager::DrawCoast()
{
    const SShadingValues values = MakeShadingValues();
    const bool graphical = values.m_RenderMapMode == 0;
    const char* technique = graphical ? "BeachShader_Graphical"
                                      : (values.m_SheetLevel > 0 ? "BeachShader_General_Low" : "BeachShader_General");
    CShaderEffect* shader = nullptr;
    if (!BeginMapEffect(MAP_EFFECT_TERRAIN, technique, shader))
        return;
    // The coast is added to the land already drawn, weighted by its alpha: a source of 0.5 at
    // alpha 0.5 over 0.4 gives 0.65. It can therefore brighten the target but not darken it.
    m_pDevice->SetRenderState(RS_ALPHABLENDENABLE, 1);
    m_pDevice->SetRenderState(RS_SRCBLEND, BLEND_SRCALPHA);
    m_pDevice->SetRenderState(RS_DESTBLEND, BLEND_ONE);
    SetCommonTerrainValues(*shader, values, false);
    shader->Begin();
    // Only the technique's first pass draws the coast.
    shader->BeginPass(0);
    // Sets the sizes again, now together with the view, the projection and the light, which the
    // call before Begin left out.
    SetCommonTerrainValues(*shader, values, true);
    if (graphical)
        shader->SetTexture("tex4", SlotTexture(m_TerrainTextures[TERRAIN_COLOR_MAP]));
    else
    {
        shader->SetTexture("tex4", SlotTexture(m_TerrainTextures[TERRAIN_POLITICAL_COLOR_MAP]));
        shader->SetTexture("tex0", SlotTexture(m_TerrainTextures[TERRAIN_BASE]));
    }
    CViewsTextureManager* views = m_pViewsTextureManager.get();
    shader->SetTexture("tex2", views != nullptr ? views->GetTexture1() : nullptr);
    shader->SetTexture("tex6", ListTexture(m_TerrainSheetTextures, values.m_SheetLevel));
    shader->SetFloat("BorderWidth", static_cast<float>(m_QuadWidth));
    shader->SetFloat("BorderHeight", static_cast<float>(m_QuadHeight));
    // Sampler 0 alone gets a bias here, and it is reset after the pass.
    SetLodBias(0, graphical ? GRAPHICAL_COAST_BIAS : GENERAL_BIAS);
    m_pDevice->SetVertexDeclaration(GetCoastVertexDecl());
    for (const int q : m_VisibleQuads)
    {
        const SQuad& quad = m_Quads[static_cast<std::size_t>(q)];
        if (!HasGeometry(quad.m_CoastVertices))
            continue;
        SetOffsetTexture(*shader, quad);
        SetQuadMatrices(*shader, quad);
        // Needed besides the vertex test above, since the mesh is drawn through its indices and
        // vertices alone give nothing to draw.
        if (!HasGeometry(quad.m_CoastIndices))
            continue;
        shader->CommitChanges();
        DrawCoastMesh(quad);
    }
    shader->CommitChanges();
    shader->EndPass();
    shader->End();
    SetLodBias(0, 0.0f);
    // The additive target factor must not outlast this pass, or later blended drawing would
    // brighten the map. Blending itself stays enabled.
    m_pDevice->SetRenderState(RS_SRCBLEND, BLEND_SRCALPHA);
    m_pDevice->SetRenderState(RS_DESTBLEND, BLEND_INVSRCALPHA);
    m_pDevice->SetRenderState(RS_CULLMODE, CULL_NONE);
}

void CProvinceManager::DrawBorders()
{
    CShaderEffect* shader = nullptr;
    if (!BeginMapEffect(MAP_EFFECT_TERRAIN, "TerrainShader_Border", shader))
        return;
    // Built after the technique check, so a missing border technique costs nothing and leaves the
    // render states untouched.
    const SShadingValues values = MakeShadingValues();
    m_pDevice->SetRenderState(RS_ALPHABLENDENABLE, 1);
    m_pDevice->SetRenderState(RS_SRCBLEND, BLEND_SRCALPHA);
    m_pDevice->SetRenderState(RS_DESTBLEND, BLEND_INVSRCALPHA);
    const int passes = shader->Begin();
    SetCommonTerrainValues(*shader, values, true);
    shader->SetFloat("BorderWidth", static_cast<float>(m_QuadWidth));
    shader->SetFloat("BorderHeight", static_cast<float>(m_QuadHeight));
    CViewsTextureManager* views = m_pViewsTextureManager.get();
    for (int pass = 0; pass < passes; ++pass)
    {
        shader->BeginPass(pass);
        shader->SetTexture("tex4", views != nullptr ? views->GetBorderTexture() : nullptr);
        // Uses the border level, not the sheet level, so line textures follow their own list of
        // heights.
        shader->SetTexture("tex2", ListTexture(m_BorderTextures, values.m_BorderLevel));
        m_pDevice->SetVertexDeclaration(GetBorderVertexDecl());
        for (const int q : m_VisibleQuads)
        {
            SQuad& quad = m_Quads[static_cast<std::size_t>(q)];
            // A quad without border lines is skipped before any of its matrices are set.
            if (!HasGeometry(quad.m_BorderMesh))
                continue;
            SetQuadMatrices(*shader, quad);
            shader->CommitChanges();
            quad.m_BorderMesh.Draw(*m_pDevice);
        }
        shader->CommitChanges();
        shader->EndPass();
    }
    shader->End();
    m_pDevice->SetRenderState(RS_SRCBLEND, BLEND_SRCALPHA);
    m_pDevice->SetRenderState(RS_DESTBLEND, BLEND_INVSRCALPHA);
}

void CProvinceManager::SetSheetValues(CShaderEffect& shader, const SShadingValues& values)
{
    shader.SetVector("CameraPosition", values.m_CameraPosition);
    // The view comes first because positions are row vectors multiplied from the left. No world
    // matrix is needed: the sheet corners are already in map coordinates.
    shader.SetMatrix("ViewProjectionMatrix", MatrixMultiply(values.m_View, values.m_Projection));
}

// Draws the whole map area as one flat rectangle, three times over. The effect, its values and the
// pass must be ready, as nothing is set here but the declaration.
void CProvinceManager::DrawSheets(CVertexDeclaration* declaration)
{
    const auto w = static_cast<float>(m_Map.GetWidth());
    const auto h = static_cast<float>(m_Map.GetHeight());
    m_pDevice->SetVertexDeclaration(declaration);
    // The map repeats once to each side.
    for (const float shift : {0.0f, -w, w})
    {
        // With a map 2000 wide the copies span 0 to 2000, -2000 to 0 and 2000 to 4000, so a view
        // across the left or right edge still finds a surface. The texture coordinates run from 0
        // to 1 in each copy. The four corners go round in order, which the fan needs to form two
        // triangles.
        const SSheetVertex sheet[4] = {
            {shift, 0.0f, 0.0f, 0.0f}, {w + shift, 0.0f, 1.0f, 0.0f}, {w + shift, h, 1.0f, 1.0f}, {shift, h, 0.0f, 1.0f}};
        // The device takes the vertices during the call, so a local array is enough. Direct3D 9
        // also clears stream 0 here, which is why later mesh draws must bind their own buffer.
        m_pDevice->DrawPrimitiveUP(PT_TRIANGLEFAN, 2, sheet, sizeof(SSheetVertex));
    }
}

void CProvinceManager::DrawWater()
{
    const SShadingValues values = MakeShadingValues();
    m_pDevice->SetRenderState(RS_ALPHABLENDENABLE, 1);
    m_pDevice->SetRenderState(RS_SRCBLEND, BLEND_SRCALPHA);
    m_pDevice->SetRenderState(RS_DESTBLEND, BLEND_INVSRCALPHA);
    // Linear filtering within the top level only: with the mip filter off, smaller levels are not
    // used for the water.
    for (const int sampler : {0, 1})
    {
        m_pDevice->SetSamplerState(sampler, SAMP_MINFILTER, FILTER_LINEAR);
        m_pDevice->SetSamplerState(sampler, SAMP_MAGFILTER, FILTER_LINEAR);
        m_pDevice->SetSamplerState(sampler, SAMP_MIPFILTER, FILTER_NONE);
    }
    m_pDevice->SetRenderState(RS_CULLMODE, CULL_NONE);
    // The water effect and its handles are taken again every frame.
    ReadEffectHandles(MAP_EFFECT_WATER);
    // The striped modes choose the Color variant of a technique and also bind the two province
    // colour textures and the stripes further down.
    const bool stripes = std::find(std::begin(STRIPED_WATER_MODES), std::end(STRIPED_WATER_MODES),
                                   values.m_RenderMapMode) != std::end(STRIPED_WATER_MODES);
    const bool simple = CSettings::GetInstance().GetMapRenderingOptions().m_SimpleWater;
    const char* technique = nullptr;
    // Simple water takes precedence over distance. Without it, mode 18 seen from afar gives
    // WaterFarColor and mode 0 from close by gives WaterNear.
    if (simple)
        technique = stripes ? "WaterSimpleColor" : "WaterSimple";
    else if (values.m_FarView)
        technique = stripes ? "WaterFarColor" : "WaterFar";
    else
        technique = stripes ? "WaterNearColor" : "WaterNear";
    CShaderEffect* shader = nullptr;
    if (!BeginMapEffect(MAP_EFFECT_WATER, technique, shader))
        return;
    CViewsTextureManager* views = m_pViewsTextureManager.get();
    if (!simple)
    {
        // Time is handed over in the near view alone, and m_pTimer must be set by then. Folding
        // keeps the number small enough for a shader float.
        if (!values.m_FarView && m_Effects[MAP_EFFECT_WATER].HasParameter(MAP_EFFECT_WATER, "Time"))
            shader->SetFloat("Time", FoldTime(m_pTimer->GetTime()));
        shader->SetTexture("ColorTex", SlotTexture(m_TerrainTextures[TERRAIN_WATER_COLOR_MAP]));
        shader->SetTexture("OverlayTex", SlotTexture(m_OverlayTexture));
        shader->SetTexture("FOWTex", views != nullptr ? views->GetFogOfWarTexture() : nullptr);
        shader->SetTexture("NormalTex", SlotTexture(m_SeaNormalTexture));
    }
    // Outside the block above because simple water can be striped too.
    if (stripes)
    {
        shader->SetTexture("color0", views != nullptr ? views->GetWaterTexture0() : nullptr);
        shader->SetTexture("color1", views != nullptr ? views->GetWaterTexture1() : nullptr);
        shader->SetTexture("stripes", SlotTexture(m_TerrainTextures[TERRAIN_STRIPES]));
    }
    SetSheetValues(*shader, values);
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    const int colorMap = m_TerrainTextures[TERRAIN_WATER_COLOR_MAP];
    if (m_pGraphics != nullptr && colorMap >= 0 && colorMap <= LARGEST_TEXTURE_SLOT)
        m_pGraphics->GetTextureHandler().GetTextureSize(colorMap, width, height);
    const auto pw = static_cast<float>(PowerOfTwo(static_cast<int>(width)));
    const auto ph = static_cast<float>(PowerOfTwo(static_cast<int>(height)));
    // The limits lie half a texel inside the image, so linear filtering does not mix in the unused
    // part of the power-of-two texture. A width of 600 in 1024 gives u from 0.5 / 1024 to 599.5 /
    // 1024, about 0.0005 to 0.5854.
    const float minMax[4] = {0.5f / pw, 0.5f / ph, static_cast<float>(width) / pw - 0.5f / pw,
                             static_cast<float>(height) / ph - 0.5f / ph};
    shader->SetFloatArray("MinMaxUV", minMax, 4);
    // All values were set before the pass opens, so no CommitChanges is needed; only the first
    // pass is drawn.
    shader->Begin();
    shader->BeginPass(0);
    // The near, far and simple techniques all use this one declaration, since they draw the same
    // sheets.
    DrawSheets(m_VertexDecls[DECL_WATER_FAR]);
    shader->EndPass();
    shader->End();
}

void CProvinceManager::DrawTerraIncognita()
{
    const SShadingValues values = MakeShadingValues();
    CShaderEffect* shader = nullptr;
    // The far view picks the technique here; the values, Time included, are the same for both.
    if (!BeginMapEffect(MAP_EFFECT_TERRA_INCOGNITA, values.m_FarView ? "TerraIncognitaFar" : "TerraIncognitaNear",
                        shader))
        return;
    m_pDevice->SetRenderState(RS_ALPHABLENDENABLE, 1);
    m_pDevice->SetRenderState(RS_SRCBLEND, BLEND_SRCALPHA);
    m_pDevice->SetRenderState(RS_DESTBLEND, BLEND_INVSRCALPHA);
    m_pDevice->SetRenderState(RS_CULLMODE, CULL_NONE);
    CViewsTextureManager* views = m_pViewsTextureManager.get();
    shader->SetTexture("FOWTex", views != nullptr ? views->GetFogOfWarTexture() : nullptr);
    shader->SetTexture("OverlayTex", SlotTexture(m_OverlayTexture));
    shader->SetFloat("Time", FoldTime(m_pTimer->GetTime()));
    SetSheetValues(*shader, values);
    shader->Begin();
    shader->BeginPass(0);
    // Laid over the same three copies of the map as the water, so the cover also continues past
    // the left and right edges.
    DrawSheets(m_VertexDecls[DECL_TERRA_INCOGNITA]);
    shader->EndPass();
    shader->End();
}

void CProvinceManager::DrawWaterBorders()
{
    CShaderEffect* shader = nullptr;
    if (!BeginMapEffect(MAP_EFFECT_BORDERS, "WaterBorderShader", shader))
        return;
    // With the depth test off, the strips show whatever depth is already in the buffer, and
    // Direct3D 9 then writes no depth either, despite the write flag. The blend factors are not
    // set here, so they are those of the previous drawing.
    m_pDevice->SetRenderState(RS_ZWRITEENABLE, 1);
    m_pDevice->SetRenderState(RS_ZENABLE, 0);
    m_pDevice->SetRenderState(RS_ALPHABLENDENABLE, 1);
    shader->Begin();
    shader->BeginPass(0);
    shader->SetTexture("tex1", SlotTexture(m_WaterBorderTexture));
    shader->SetTexture("tex3", SlotTexture(m_WaterDiagBorderTexture));
    m_pDevice->SetVertexDeclaration(m_VertexDecls[DECL_WATER_BORDER]);
    // Looked up once, since the answer is the same for all quads.
    const bool hasMatrix = m_Effects[MAP_EFFECT_BORDERS].HasParameter(MAP_EFFECT_BORDERS, "WorldViewProjectionMatrix");
    for (const int q : m_VisibleQuads)
    {
        // The strip list is separate from m_Quads and may be shorter, so a visible quad can lie
        // beyond its end.
        if (static_cast<std::size_t>(q) >= m_WaterBorderMeshes.size())
            continue;
        CPrimitivesContainer& strip = m_WaterBorderMeshes[static_cast<std::size_t>(q)];
        if (!HasGeometry(strip))
            continue;
        if (hasMatrix)
            shader->SetMatrix("WorldViewProjectionMatrix", m_Quads[static_cast<std::size_t>(q)].m_WorldViewProjection);
        shader->CommitChanges();
        strip.Draw(*m_pDevice);
    }
    shader->EndPass();
    shader->End();
    m_pDevice->SetRenderState(RS_ZWRITEENABLE, 1);
    // Depth testing must come back on, or later drawing would ignore what lies in front of it.
    m_pDevice->SetRenderState(RS_ZENABLE, 1);
    m_pDevice->SetRenderState(RS_ALPHABLENDENABLE, 0);
}

void CProvinceManager::RenderShadows(CMapCamera& camera, CCamera& view)
{
    // Stored before the early returns, so MakeShadingValues finds the camera even when shadows are
    // off. The manager keeps bare pointers, so both objects must live as long as passes may still
    // use them.
    m_pMapCamera = &camera;
    m_pView = &view;
    if (m_pGraphics == nullptr || !m_pGraphics->GetSettings().HasShadows())
        return;
    // The shadow comes from the light of the map's first object group.
    const C3dObjectGroup* group = m_ObjectGroups[0];
    // An empty light list has to be caught here, because front() below requires at least one
    // light.
    if (group == nullptr || group->GetLights().empty())
        return;
    CShadowMap& shadows = m_pGraphics->GetShadowMap();
    // The matching EndShadowToScene is reached only after a successful begin.
    if (!shadows.BeginShadowToScene(view, *group->GetLights().front()))
        return;
    DrawShadowQuads(shadows.GetEffect());
    shadows.EndShadowToScene();
}

// Draws the coast and land of the visible quads again to receive the shadow. With an effect the
// matrix goes in as a parameter; without one the world matrix goes to the device's fixed
// transform.
void CProvinceManager::DrawShadowQuads(CShaderEffect* shadowEffect)
{
    if (m_pDevice == nullptr)
        return;
    const SMatrix view = m_pView != nullptr ? m_pView->Get3dCamera().GetViewMatrix() : SMatrix();
    for (const int q : m_VisibleQuads)
    {
        const SQuad& quad = m_Quads[static_cast<std::size_t>(q)];
        if (shadowEffect != nullptr)
        {
            SMatrix world = quad.m_World;
            // Row 3 holds the translation, so this lifts the quad by 0.001 along y. The slight
            // offset keeps the surface from flickering against the same surface drawn before. It
            // changes a copy and leaves the quad's own matrix alone.
            world.m[3][1] += 0.001f;
            shadowEffect->SetMatrix("WorldViewMatrix", MatrixMultiply(world, view));
            shadowEffect->CommitChanges();
        }
        else
            m_pDevice->SetTransform(TS_WORLD, quad.m_World);
        // Coast and land have different vertex layouts, so the declaration is switched before each
        // of the two draws.
        if (HasGeometry(quad.m_CoastVertices))
        {
            m_pDevice->SetVertexDeclaration(GetCoastVertexDecl());
            DrawCoastMesh(quad);
        }
        if (HasGeometry(quad.m_LandIndices))
        {
            m_pDevice->SetVertexDeclaration(GetProvinceVertexDecl());
            DrawLand(quad);
        }
    }
}
