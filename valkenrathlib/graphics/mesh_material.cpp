// Mesh materials, and the textured triangle list.

#include "graphics/mesh_material.h"

#include "graphics/camera.h"
#include "graphics/device/device.h"
#include "graphics/device/shader_effect.h"
#include "graphics/graphics.h"
#include "graphics/texture_handler.h"

#include <filesystem>
#include <string_view>

namespace
{
// The id last handed out. Both constructors add one before they take it, so the first material
// gets 1, and the id of a destroyed material is not handed out again.
int g_LastMaterialId = 0;

// Indexed by EParameter, so the order must follow the enum's: PARAMETER_POWER is 11 and finds
// "Power" here. An entry added to one of the two lists alone would send values to the wrong effect
// parameter.
const std::string PARAMETER_NAMES[CMeshMaterial::PARAMETER_COUNT] = {
    "CameraPosition", "LightDirection", "LightColor", "LightAmbient", "FogStart", "FogEnd",
    "HighAmbient", "Ambient", "Specular", "Diffuse", "Emissive", "Power",
    "WorldMatrix", "ViewMatrix", "ProjectionMatrix", "WorldViewProjectionMatrix", "WorldViewMatrix", "tex0",
    "tex1", "tex2", "tex3", "BlendColor",
};

const std::string& ParameterName(int parameter) { return PARAMETER_NAMES[parameter]; }

SVector4 ToVector(const SColorValue& c) { return {c.r, c.g, c.b, c.a}; }
SVector4 ToVector(const SVector3& v) { return {v.x, v.y, v.z, 1.0f}; }

// The nine characters cut include the four of the extension, which GetNormalMapName puts back, so
// five characters before the extension are lost.
constexpr std::size_t NORMAL_CUT = 9;
constexpr std::size_t EXTENSION_LENGTH = 4;
} // namespace

// The index is not checked and must lie in 0 to PARAMETER_COUNT - 1. The pointer leads into the
// static table, so the caller must not free it.
const char* CMeshMaterial::GetParameterName(int parameter) { return PARAMETER_NAMES[parameter].c_str(); }

bool FileExistsOnDisc(const std::string& name)
{
    if (name.empty())
        return false;
    const std::filesystem::path path(name);
    // A root name is refused by itself as well: on Windows "c:rock.dds" is not absolute, yet it
    // may name a folder on another drive.
    if (path.is_absolute() || path.has_root_name())
        return false;
    // The parts are compared as written, without resolving them: "a/../b.dds" is refused although
    // it ends in the folder, while "a..b.dds" passes because no part of it equals "..".
    for (const auto& part : path)
        if (part == "..")
            return false;
    // With the error code a failed look-up gives false instead of an exception. A directory of
    // that name gives false too.
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

// For "rockcolor.dds", 13 characters, the first four stay, "normal" follows and the last four
// close it: "rocknormal.dds".
std::string CMeshMaterial::GetNormalMapName(const std::string& name)
{
    // The sizes are unsigned: without this test a shorter name would wrap the subtraction below to
    // a huge length.
    if (name.size() < NORMAL_CUT)
        return {};
    return name.substr(0, name.size() - NORMAL_CUT) + "normal" + name.substr(name.size() - EXTENSION_LENGTH);
}

CMeshMaterial::CMeshMaterial(const CMesh* mesh, std::uint32_t subset, const SXMaterial& material,
                             CTextureHandler& textures, CShaderEffect* effect, int effectIndex,
                             const std::string& folder)
    : m_Id(++g_LastMaterialId), m_Mesh(mesh), m_Subset(subset), m_Material(material.m_Material),
      m_TextureHandler(textures), m_Effect(effect), m_EffectIndex(effectIndex)
{
    // The parameters must be found first, since the two calls after it ask HasParameter what they
    // may set.
    FindParameters();
    LoadEffectTextures(material, folder);
    SetMaterialColours();
}

CMeshMaterial::CMeshMaterial(const CMesh* mesh, std::uint32_t subset, const SXMaterial& material,
                             CTextureHandler& textures, const std::string& folder)
    : m_Id(++g_LastMaterialId), m_Mesh(mesh), m_Subset(subset), m_Material(material.m_Material),
      m_TextureHandler(textures)
{
    if (material.m_TextureFile.empty())
        return;
    const std::string& name = material.m_TextureFile;
    // A file in the working folder goes before one in the mesh's folder. The folder is joined
    // without a separator, so it must bring its own at the end.
    m_TextureSlots[0] = m_TextureHandler.LoadTexture(FileExistsOnDisc(name) ? name : folder + name, true);
    m_OwnsSlot[0] = true;
}

CMeshMaterial::~CMeshMaterial()
{
    // Setting -1 releases the slots this material loaded and leaves those it was given. The
    // texture handler is held by reference and must still exist here.
    for (int stage = 0; stage < TEXTURE_STAGES; ++stage)
        SetTextureSlot(stage, -1);
}

void CMeshMaterial::SetTextureSlot(int stage, int slot)
{
    const auto index = static_cast<std::size_t>(stage);
    // The release comes before the new slot is stored, as the old number is lost afterwards. A
    // slot outside the handler's range, such as -1, is not released even when it is marked as
    // owned.
    const int old = m_TextureSlots[index];
    if (m_OwnsSlot[index] && old >= 0 && old < CTextureHandler::SLOT_COUNT)
        m_TextureHandler.ReleaseTexture(old);
    m_TextureSlots[index] = slot;
    m_OwnsSlot[index] = false;
}

void CMeshMaterial::FindParameters()
{
    // Starts from nothing declared, so without an effect HasParameter is false for every
    // parameter. The other methods rely on this to skip their effect calls.
    m_Declared.fill(false);
    m_Technique = -1;
    if (m_Effect == nullptr)
        return;
    if (m_Effect->GetTechniqueCount() > 0)
        m_Technique = 0;
    for (int i = 0; i < PARAMETER_COUNT; ++i)
        m_Declared[static_cast<std::size_t>(i)] = m_Effect->HasParameter(ParameterName(i));
}

void CMeshMaterial::LoadEffectTextures(const SXMaterial& material, const std::string& folder)
{
    const std::string& name = material.m_TextureFile;
    if (name.empty())
        return;
    // Marks the slot as owned, so that SetTextureSlot releases it later. An empty file name, as
    // GetNormalMapName gives for a short name, leaves the stage at its former slot.
    const auto load = [this](int stage, const std::string& file) {
        if (file.empty())
            return;
        m_TextureSlots[static_cast<std::size_t>(stage)] = m_TextureHandler.LoadTexture(file, true);
        m_OwnsSlot[static_cast<std::size_t>(stage)] = true;
    };
    if (FileExistsOnDisc(name))
    {
        // For a file in the working folder both textures are loaded, whether or not the effect
        // declares them; from the mesh's folder only the declared ones are.
        load(1, GetNormalMapName(name));
        load(0, name);
    }
    else
    {
        const std::string path = folder + name;
        if (HasParameter(PARAMETER_TEX1))
            load(1, GetNormalMapName(path));
        if (HasParameter(PARAMETER_TEX0))
            load(0, path);
    }
    // A declared parameter implies an effect, so m_Effect needs no test of its own here.
    if (HasParameter(PARAMETER_TEX1) && m_TextureSlots[1] != -1)
        m_Effect->SetTexture(ParameterName(PARAMETER_TEX1), GetSlotTexture(m_TextureSlots[1]));
    if (HasParameter(PARAMETER_TEX0) && m_TextureSlots[0] != -1)
        m_Effect->SetTexture(ParameterName(PARAMETER_TEX0), GetSlotTexture(m_TextureSlots[0]));
}

// The parts of a mesh can share one effect, so these values last only until another part sets its
// own. Draw therefore sends the colours again each time.
void CMeshMaterial::SetMaterialColours()
{
    if (m_Effect == nullptr)
        return;
    const std::pair<int, const SColorValue*> colours[] = {
        {PARAMETER_AMBIENT, &m_Material.m_Ambient},
        {PARAMETER_SPECULAR, &m_Material.m_Specular},
        {PARAMETER_DIFFUSE, &m_Material.m_Diffuse},
        {PARAMETER_EMISSIVE, &m_Material.m_Emissive},
    };
    for (const auto& [parameter, colour] : colours)
        if (HasParameter(parameter))
            m_Effect->SetVector(ParameterName(parameter), ToVector(*colour));
}

// Gives null for -1 and any other number outside the handler's range, which callers pass on to
// leave a stage or parameter without a texture.
CBaseTexture* CMeshMaterial::GetSlotTexture(int slot) const
{
    if (slot < 0 || slot >= CTextureHandler::SLOT_COUNT)
        return nullptr;
    return m_TextureHandler.GetTexture(slot);
}

void CMeshMaterial::DrawFixed(CDevice& device) const
{
    // Empty slots are set as well: their null removes a texture that an earlier draw left on the
    // stage.
    for (int stage = 0; stage < TEXTURE_STAGES; ++stage)
        device.SetTexture(stage, GetSlotTexture(m_TextureSlots[static_cast<std::size_t>(stage)]));
    if (m_Mesh)
        m_Mesh->DrawSubset(device, m_Subset);
}

void CMeshMaterial::Draw(const SMaterialConstants& constants, CGraphics& graphics, const CColor& tint,
                         bool modulate) const
{
    CDevice* device = graphics.GetDevice();
    if (device == nullptr || m_Mesh == nullptr)
        return;
    const bool tinted = !tint.IsOpaque();
    const auto beginTint = [&]() {
        if (tinted)
            graphics.BeginTint(tint.ToARGB(), modulate, m_TextureSlots[0] != -1);
    };
    // Without an effect no texture is bound here: the subset is drawn with the stages as the
    // caller left them. DrawFixed is the method that binds the slots.
    if (m_Effect == nullptr)
    {
        beginTint();
        m_Mesh->DrawSubset(*device, m_Subset);
        if (tinted)
            graphics.EndTint();
        return;
    }
    CShaderEffect& effect = *m_Effect;
    const auto vector = [&](int parameter, const SVector4& value) {
        if (HasParameter(parameter))
            effect.SetVector(ParameterName(parameter), value);
    };
    const auto scalar = [&](int parameter, float value) {
        if (HasParameter(parameter))
            effect.SetFloat(ParameterName(parameter), value);
    };
    const auto matrix = [&](int parameter, const SMatrix& value) {
        if (HasParameter(parameter))
            effect.SetMatrix(ParameterName(parameter), value);
    };
    // Without a current camera the effect keeps the camera position it was last given.
    if (const CCamera* camera = graphics.GetCurrentCamera())
    {
        const SVector3& eye = camera->Get3dCamera().GetPositionVector();
        vector(PARAMETER_CAMERA_POSITION, {eye.x, eye.y, eye.z, 1.0f});
    }
    scalar(PARAMETER_FOG_START, constants.m_FogStart);
    scalar(PARAMETER_FOG_END, constants.m_FogEnd);
    vector(PARAMETER_LIGHT_DIRECTION, ToVector(constants.m_LightDirection));
    vector(PARAMETER_LIGHT_COLOR, ToVector(constants.m_LightColor));
    vector(PARAMETER_LIGHT_AMBIENT, ToVector(constants.m_LightAmbient));
    CColor high;
    // The packed value is unpacked at each draw, so a call of SetHighAmbient shows from the next
    // draw on.
    high.FromARGB(m_HighAmbient);
    vector(PARAMETER_HIGH_AMBIENT, {high.m_R, high.m_G, high.m_B, high.m_A});
    vector(PARAMETER_AMBIENT, ToVector(m_Material.m_Ambient));
    vector(PARAMETER_SPECULAR, ToVector(m_Material.m_Specular));
    vector(PARAMETER_DIFFUSE, ToVector(m_Material.m_Diffuse));
    vector(PARAMETER_EMISSIVE, ToVector(m_Material.m_Emissive));
    scalar(PARAMETER_POWER, m_Material.m_Power);
    vector(PARAMETER_BLEND_COLOR, {tint.m_R, tint.m_G, tint.m_B, tint.m_A});
    matrix(PARAMETER_WORLD, constants.m_World);
    matrix(PARAMETER_VIEW, constants.m_View);
    matrix(PARAMETER_PROJECTION, constants.m_Projection);
    // World comes first, then view, then projection; matrix products do not commute, so the order
    // matters. The world-view product is kept because it is also sent by itself.
    const SMatrix worldView = MatrixMultiply(constants.m_World, constants.m_View);
    matrix(PARAMETER_WORLD_VIEW_PROJECTION, MatrixMultiply(worldView, constants.m_Projection));
    matrix(PARAMETER_WORLD_VIEW, worldView);
    // Unlike at loading, an empty slot is sent too, as null, so that a texture set by another part
    // of the same effect does not stay in use.
    if (HasParameter(PARAMETER_TEX0))
        effect.SetTexture(ParameterName(PARAMETER_TEX0), GetSlotTexture(m_TextureSlots[0]));
    if (HasParameter(PARAMETER_TEX1))
        effect.SetTexture(ParameterName(PARAMETER_TEX1), GetSlotTexture(m_TextureSlots[1]));
    const int passes = effect.Begin();
    // The whole subset is drawn once in each pass, so an effect of two passes costs two draws.
    for (int pass = 0; pass < passes; ++pass)
    {
        effect.BeginPass(pass);
        effect.CommitChanges();
        beginTint();
        m_Mesh->DrawSubset(*device, m_Subset);
        effect.EndPass();
    }
    effect.End();
    if (tinted)
        graphics.EndTint();
}

void DrawTexturedTriangleList(const STexturedTriangleList& list, const CTextureHandler& textures)
{
    if (list.m_Device == nullptr)
        return;
    CDevice& device = *list.m_Device;
    // An untextured list does not switch blending on; it is drawn under the blend state the caller
    // set.
    if (list.m_TextureSlot == -1)
        device.SetTexture(0, nullptr);
    else
    {
        device.SetRenderState(RS_ALPHABLENDENABLE, 1);
        device.SetTexture(0, textures.GetTexture(list.m_TextureSlot));
        // The colour comes from the texture alone, while alpha is the product of texture and
        // vertex alpha: 0.5 and 0.5 give 0.25. The vertex colour thus only fades the list. The
        // blend factors are not set here and come from the caller.
        device.SetTextureStageState(0, TSS_COLOROP, TOP_SELECTARG1);
        device.SetTextureStageState(0, TSS_COLORARG1, TA_TEXTURE);
        device.SetTextureStageState(0, TSS_ALPHAOP, TOP_MODULATE);
        device.SetTextureStageState(0, TSS_ALPHAARG1, TA_TEXTURE);
        device.SetTextureStageState(0, TSS_ALPHAARG2, TA_DIFFUSE);
    }
    device.SetStreamSource(0, list.m_VertexBuffer, 0, list.m_Stride);
    device.SetFVF(list.m_Fvf);
    // The count is of triangles, and the division drops a remainder: 7 vertices draw 2 triangles.
    device.DrawPrimitive(PT_TRIANGLELIST, 0, list.m_VertexCount / 3);
    // These are fixed values, not the ones found on entry: blending is off afterwards even if the
    // caller had it on. The untextured path passes through here as well.
    device.SetTexture(0, nullptr);
    device.SetTextureStageState(0, TSS_COLOROP, TOP_MODULATE);
    device.SetTextureStageState(0, TSS_COLORARG1, TA_TEXTURE);
    device.SetTextureStageState(0, TSS_COLORARG2, TA_DIFFUSE);
    device.SetTextureStageState(1, TSS_COLOROP, TOP_DISABLE);
    device.SetTextureStageState(1, TSS_ALPHAOP, TOP_DISABLE);
    device.SetRenderState(RS_ALPHABLENDENABLE, 0);
}
