// The static mesh type: its keys, loading, bounds, culling and drawing.

#include "graphics/mesh_type.h"

#include "graphics/device/device.h"
#include "graphics/device/device_resources.h"
#include "graphics/effect_handler.h"
#include "graphics/graphics.h"
#include "graphics/texture_handler.h"
#include "graphics/x_mesh_reader.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "platform/exception.h"
#include "platform/log.h"
#include "vfs/file.h"
#include "vfs/virtual_file_system.h"

#include <array>
#include <cstring>

namespace
{
// 64 MiB, or 67108864 bytes; a file of exactly this length is still read.
constexpr std::int64_t MAX_X_FILE_BYTES = 64 * 1024 * 1024;

// Fills bytes with the file or gives a short reason in error, which LoadMeshFromX puts in its log
// line. After a failed read bytes may already have been resized, so its content counts only when
// the result is true.
bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& error)
{
    const std::int64_t length = CVirtualFileSystem::GetFileLength(path);
    // A negative length is reported as not found, while zero and lengths above the limit are bad.
    // The test also keeps a negative length out of the resize below, where it would become a huge
    // unsigned size.
    if (length <= 0 || length > MAX_X_FILE_BYTES)
    {
        error = length < 0 ? "not found" : "bad length";
        return false;
    }
    bytes.resize(static_cast<std::size_t>(length));
    try
    {
        CFile file(CStream::TYPE_BINARY, path, false);
        file.Read(bytes.data(), bytes.size());
    }
    catch (const CFileException&)
    {
        error = "not readable";
        return false;
    }
    return true;
}

// The six planes of the volume that the matrix maps onto the clip volume,
// each oriented so that points inside have positive distances.
std::array<SPlane, 6> ViewVolumePlanes(const SMatrix& inverse)
{
    SVector3 c[8];
    // The bits of i choose the corner: bit 0 is x, bit 1 is y, bit 2 is z. Corner 5 is (1, -1, 1).
    // Depth runs from 0 to 1 as in Direct3D clip space, while x and y run from -1 to 1.
    for (int i = 0; i < 8; ++i)
        c[i] = Vec3TransformCoord({(i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : 0.0f}, inverse);
    SVector3 centre;
    for (const SVector3& corner : c)
        centre = centre + corner * 0.125f;
    // Three corners of each face, in the order z = 0, z = 1, x = -1, x = 1, y = -1, y = 1. For
    // example 1, 5 and 3 all have bit 0 set, so they lie on x = 1.
    const int faces[6][3] = {{0, 1, 2}, {4, 6, 5}, {0, 2, 4}, {1, 5, 3}, {0, 4, 1}, {2, 3, 6}};
    std::array<SPlane, 6> planes;
    for (int f = 0; f < 6; ++f)
    {
        SPlane plane = PlaneFromPoints(c[faces[f][0]], c[faces[f][1]], c[faces[f][2]]);
        // The centre of the corners lies inside the volume, so a plane that gives it a negative
        // distance faces outwards and is turned round. The winding of the faces above therefore
        // does not matter.
        if (PlaneDotCoord(plane, centre) < 0.0f)
            plane = {-plane.a, -plane.b, -plane.c, -plane.d};
        planes[static_cast<std::size_t>(f)] = plane;
    }
    return planes;
}

SVector3 ToVector3(const SVector4& v) { return {v.x, v.y, v.z}; }
} // namespace

// The separator stays at the end, because the materials append the texture name directly:
// "meshes/rock/rock.x" gives "meshes/rock/". A forward slash is looked for only when the path has
// no backslash.
std::string GetMeshFolder(const std::string& path)
{
    std::size_t cut = path.rfind('\\');
    if (cut == std::string::npos)
        cut = path.rfind('/');
    return cut == std::string::npos ? path : path.substr(0, cut + 1);
}

// Reads the file, makes the mesh, builds one material part for each attribute range and hands the
// mesh to the type. A failure to read or make the mesh returns before the type is changed, so its
// former mesh and parts stay.
bool LoadMeshFromX(CMeshType& type, CGraphics& graphics, CDevice& device, const std::string& xFile)
{
    const std::string path = MakeForwardSlashPath(xFile);
    std::vector<std::uint8_t> bytes;
    std::string error;
    SXMeshData data;
    std::unique_ptr<CMesh> mesh;
    if (ReadWholeFile(path, bytes, error) && ReadXMesh(bytes.data(), bytes.size(), data, error))
    {
        mesh = CMesh::Create(device, data.m_Vertices, data.m_Indices, data.m_Attributes);
        if (mesh == nullptr)
            error = "the buffers could not be made";
    }
    if (mesh == nullptr)
    {
        LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "Error opeing file: " << path << " [" << error << "]" << std::endl;
        return false;
    }
    // Scaling comes before the bounds are computed at the end, so that box and sphere fit the
    // scaled mesh.
    if (type.GetScale() != 1.0f)
        mesh->ScalePositions(type.GetScale());
    CShaderEffect* effect = nullptr;
    int effectIndex = -1;
    if (!type.GetEffectFile().empty())
    {
        CEffectHandler& effects = graphics.GetEffectHandler();
        // The effect is kept under its own key if the type has one, else under its file name.
        const std::string& key = type.GetEffectKey().empty() ? type.GetEffectFile() : type.GetEffectKey();
        effectIndex = effects.LoadEffect(MakeForwardSlashPath(type.GetEffectFile()), key, device);
        effect = effects.GetEffect(effectIndex);
    }
    const std::string folder = GetMeshFolder(path);
    auto& parts = type.GetMaterialParts();
    // The old parts hold plain pointers to the old mesh, so they go before SetMesh replaces it.
    parts.clear();
    CTextureHandler& textures = graphics.GetTextureHandler();
    for (const CMesh::SAttributeRange& range : mesh->GetAttributeTable())
    {
        // The attribute id serves twice: as the index of the material and as the subset the part
        // draws.
        const SXMaterial& material = data.m_Materials[range.m_AttributeId];
        // The choice hangs on the effect itself, not on the file name: if GetEffect gives null,
        // the parts are made for the fixed function.
        if (effect != nullptr)
            parts.push_back(std::make_unique<CMeshMaterial>(mesh.get(), range.m_AttributeId, material, textures,
                                                            effect, effectIndex, folder));
        else
            parts.push_back(
                std::make_unique<CMeshMaterial>(mesh.get(), range.m_AttributeId, material, textures, folder));
    }
    // Moving the pointer does not move the mesh, so the addresses the parts took above stay valid.
    // The bounds need the mesh in the type and must follow this line.
    type.SetMesh(std::move(mesh));
    type.ComputeBoundingBox();
    type.ComputeBoundingSphere();
    return true;
}

CMeshType::CMeshType(CGraphics* graphics) : C3dObjectType(graphics) {}

CMeshType::~CMeshType()
{
    // The parts go before the slots they show. Each part releases only what it loaded itself; the
    // slots lent by the type are released in the next line.
    m_Materials.clear();
    ReleaseTextureSlots();
}

bool CMeshType::ReadMember(CReader& reader, int token)
{
    // A repeated textureFile adds another entry, and its position decides the stage it is shown
    // on. The tokens effect and effectFile fill different members: the key and the file.
    switch (token)
    {
    case TOKEN_xFile: reader.ReadString(m_XFile); return true;
    case TOKEN_textureFile: m_TextureFiles.push_back(reader.ReadString()); return true;
    case TOKEN_effect: reader.ReadString(m_EffectKey); return true;
    case TOKEN_effectFile: reader.ReadString(m_EffectFile); return true;
    case TOKEN_scale: reader.ReadFloat(m_Scale); return true;
    default: return C3dObjectType::ReadMember(reader, token);
    }
}

void CMeshType::ReleaseTextureSlots()
{
    // Each entry stands for one LoadTexture call and gets one release, also when two entries hold
    // the same slot. The list is emptied afterwards, so a second call releases nothing twice.
    if (m_TextureHandler != nullptr)
        for (int slot : m_TextureSlots)
            if (slot >= 0 && slot < CTextureHandler::SLOT_COUNT)
                m_TextureHandler->ReleaseTexture(slot);
    m_TextureSlots.clear();
}

void CMeshType::Initialise(CGraphics& graphics)
{
    m_Graphics = &graphics;
    m_Device = graphics.GetDevice();
    m_TextureHandler = &graphics.GetTextureHandler();
    // Without a device nothing is loaded, but the graphics and texture handler are already
    // remembered.
    if (m_Device == nullptr)
        return;
    // The parts are made in this call, so it must come before the loop that gives them their
    // textures.
    m_Loaded = LoadMeshFromX(*this, graphics, *m_Device, m_XFile);
    ReleaseTextureSlots();
    // A material part has four stages: later texture files are not loaded.
    for (std::size_t i = 0; i < m_TextureFiles.size() && i < CMeshMaterial::TEXTURE_STAGES; ++i)
    {
        const int slot = m_TextureHandler->LoadTexture(m_TextureFiles[i], true);
        m_TextureSlots.push_back(slot);
        // The type's texture replaces the one the part loaded from the mesh's material, which
        // SetTextureSlot releases. With two texture files, stages 0 and 1 change and stages 2 and
        // 3 stay. The slot remains the type's to release.
        for (auto& part : m_Materials)
            part->SetTextureSlot(static_cast<int>(i), slot);
    }
}

void CMeshType::Uninitialise(CGraphics&)
{
    // The parts are about to be destroyed; clearing the flag lets RegisterMaterialParts hand out
    // the new ones after the next Initialise.
    m_PartsRegistered = false;
    // Parts before mesh, since they point to it without owning it.
    m_Materials.clear();
    m_Mesh.reset();
    ReleaseTextureSlots();
    m_Loaded = false;
}

void CMeshType::ComputeBoundingBox()
{
    if (!m_Mesh)
        return;
    const std::vector<SVector3> positions = m_Mesh->GetPositions();
    SVector3 minimum;
    SVector3 maximum;
    // The leading colons reach the free function; without them the name would mean this method.
    // When it fails, the former box is kept, and the sphere below is treated the same way.
    if (!::ComputeBoundingBox(positions.data(), static_cast<int>(positions.size()), minimum, maximum))
        return;
    m_BoundingBoxMin = {minimum.x, minimum.y, minimum.z, 1.0f};
    m_BoundingBoxMax = {maximum.x, maximum.y, maximum.z, 1.0f};
}

void CMeshType::ComputeBoundingSphere()
{
    if (!m_Mesh)
        return;
    const std::vector<SVector3> positions = m_Mesh->GetPositions();
    SVector3 centre;
    float radius = 0.0f;
    if (!::ComputeBoundingSphere(positions.data(), static_cast<int>(positions.size()), centre, radius))
        return;
    m_BoundingSphereCentre = {centre.x, centre.y, centre.z, 1.0f};
    m_BoundingSphereRadius = radius;
}

// Adds the parts once; later calls add nothing until Uninitialise clears the flag. The list
// receives plain pointers, which are valid only as long as the type keeps its parts.
void CMeshType::RegisterMaterialParts(std::vector<CMeshPart*>& parts)
{
    if (m_PartsRegistered)
        return;
    for (const auto& part : m_Materials)
        parts.push_back(part.get());
    m_PartsRegistered = true;
}

// Tests each triangle and returns the smallest distance, or -1 without a hit. The positions are
// taken as stored, without a world matrix, so origin and direction must be in the mesh's own
// space.
float CMeshType::IntersectRay(SVector3 origin, SVector3 direction, bool, SPickHit*)
{
    if (!m_Mesh || m_Mesh->GetIndexBuffer() == nullptr)
        return -1.0f;
    const std::vector<SVector3> positions = m_Mesh->GetPositions();
    const std::vector<std::uint8_t>& bytes = m_Mesh->GetIndexBuffer()->GetData();
    // The index buffer is read as 32-bit indices, four bytes each. Copying avoids reading the
    // bytes through a pointer of another type.
    std::vector<std::uint32_t> indices(bytes.size() / 4);
    std::memcpy(indices.data(), bytes.data(), indices.size() * 4);
    float nearest = -1.0f;
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3)
    {
        // A triangle with an index beyond the positions is passed over instead of read.
        if (indices[i] >= positions.size() || indices[i + 1] >= positions.size() || indices[i + 2] >= positions.size())
            continue;
        float u = 0.0f;
        float v = 0.0f;
        float distance = 0.0f;
        // A negative nearest means no hit so far, so the first one is taken whatever its distance.
        // Hits at 5, 2 and 9 leave 2.
        if (IntersectTriangle(positions[indices[i]], positions[indices[i + 1]], positions[indices[i + 2]], origin,
                              direction, u, v, distance) &&
            (nearest < 0.0f || distance < nearest))
            nearest = distance;
    }
    return nearest;
}

// Gives the height of the vertex nearest in x and z, without interpolating across a triangle. With
// vertices at (0, 5, 0) and (10, 8, 0), the point x = 4, z = 0 has squared distances 16 and 36 and
// gets 5.
float CMeshType::GetHeightAt(float x, float z) const
{
    if (!m_Mesh)
        return -1.0f;
    float height = -1.0f;
    // A squared distance: vertices about 65536 units away or farther are not considered, and if
    // there is no nearer one the result is -1.
    double best = 4294967295.0;
    for (const SVector3& p : m_Mesh->GetPositions())
    {
        const double dx = p.x - x;
        const double dz = p.z - z;
        const double distance = dx * dx + dz * dz;
        // The strict comparison keeps the first of several vertices at the same distance.
        if (distance < best)
        {
            best = distance;
            height = p.y;
        }
    }
    return height;
}

bool CMeshType::IsCulled(const SMatrix& world, const SMatrix& viewProjection) const
{
    SMatrix inverse;
    // Without an inverse there are no planes to test against, so the object counts as visible.
    if (!MatrixInverse(viewProjection, inverse))
        return false;
    const std::array<SPlane, 6> planes = ViewVolumePlanes(inverse);
    const SVector3 centre = Vec3TransformCoord(ToVector3(m_BoundingSphereCentre), world);
    // The sphere is outside once its centre lies farther behind a plane than the radius: with
    // radius 2, a distance of -3 culls and -1.5 does not. This needs planes with normals of unit
    // length.
    for (const SPlane& plane : planes)
        if (PlaneDotCoord(plane, centre) < -m_BoundingSphereRadius)
            return true;
    const SVector3 low = Vec3TransformCoord(ToVector3(m_BoundingBoxMin), world);
    const SVector3 high = Vec3TransformCoord(ToVector3(m_BoundingBoxMax), world);
    for (const SPlane& plane : planes)
    {
        // One corner in front of the plane ends the loop for that plane. Corners that are behind
        // different planes do not cull, so an object near an edge of the volume may be drawn
        // without being seen.
        bool allBehind = true;
        for (int i = 0; i < 8 && allBehind; ++i)
        {
            const SVector3 corner{(i & 1) ? high.x : low.x, (i & 2) ? high.y : low.y, (i & 4) ? high.z : low.z};
            allBehind = PlaneDotCoord(plane, corner) <= 0.0f;
        }
        if (allBehind)
            return true;
    }
    return false;
}

SMaterialConstants CMeshType::MakeConstants(const CGraphics& graphics, const CDevice& device,
                                            const SMatrix& world) const
{
    SMaterialConstants constants;
    constants.m_World = world;
    // View and projection are read from the device, so they must be set there before the object is
    // drawn.
    constants.m_View = device.GetTransform(TS_VIEW);
    constants.m_Projection = device.GetTransform(TS_PROJECTION);
    // With light 0 off, the light members keep the values they start with.
    if (device.IsLightEnabled(0))
    {
        const SLight& light = device.GetLight(0);
        constants.m_LightDirection = Vec3Normalize(light.m_Direction);
        constants.m_LightColor = {light.m_Diffuse.r, light.m_Diffuse.g, light.m_Diffuse.b};
        constants.m_LightAmbient = {light.m_Ambient.r, light.m_Ambient.g, light.m_Ambient.b};
    }
    constants.m_FogStart = graphics.GetFogStart();
    constants.m_FogEnd = graphics.GetFogEnd();
    return constants;
}

// Draws the bare subsets: no culling, textures, effects or world matrix, so all of these are as
// the caller left them.
void CMeshType::Draw(CGraphics& graphics, int)
{
    CDevice* device = graphics.GetDevice();
    if (!m_Mesh || device == nullptr)
        return;
    for (const auto& part : m_Materials)
        m_Mesh->DrawSubset(*device, part->GetSubset());
}

void CMeshType::DrawObject(CGraphics& graphics, CDevice& device, const SMatrix& world, float, std::int16_t,
                           CBaseTexture* texture)
{
    if (!m_Mesh)
        return;
    // Uses the same device matrices that MakeConstants reads below, so culling and drawing agree
    // on the view.
    if (IsCulled(world, MatrixMultiply(device.GetTransform(TS_VIEW), device.GetTransform(TS_PROJECTION))))
        return;
    // Without a texture from the caller, the one in the handler's slot 1 is used.
    device.SetTexture(0, texture != nullptr ? texture : graphics.GetTextureHandler().GetTexture(1));
    const SMaterialConstants constants = MakeConstants(graphics, device, world);
    // The device's world matrix serves the parts without an effect; those with one receive it
    // through the constants.
    device.SetTransform(TS_WORLD, world);
    for (const auto& part : m_Materials)
    {
        if (part->GetEffect() != nullptr)
            part->Draw(constants, graphics, CColor(), false);
        else
            part->DrawFixed(device);
    }
}
