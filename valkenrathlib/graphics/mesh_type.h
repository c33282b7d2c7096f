#pragma once
// CMeshType (keyword meshType): one static .x mesh drawn through its
// materials, with up to four texture stages named in the definition, a
// uniform scale and an optional effect. Its objects are plain visible 3-D
// objects; the type culls them against the view volume and draws each
// material part with the frame's light, fog and matrices.

#include "graphics/mesh.h"
#include "graphics/mesh_material.h"
#include "graphics/object_type.h"

#include <memory>
#include <string>
#include <vector>

class CMeshType : public C3dObjectType
{
public:
    explicit CMeshType(CGraphics* graphics = nullptr);
    ~CMeshType() override;

    // xFile, textureFile (repeatable: entry i feeds stage i), effect,
    // effectFile and scale; the rest are the base's.
    bool ReadMember(CReader& reader, int token) override;
    // Loads the mesh with its materials, then the texture files into the
    // material parts' stages.
    void Initialise(CGraphics& graphics) override;
    void Uninitialise(CGraphics& graphics) override;
    // The bounds of the positions, which already carry the scale.
    void ComputeBoundingBox() override;
    void ComputeBoundingSphere() override;
    // The first call appends the material parts; later ones nothing until
    // the type is uninitialised.
    void RegisterMaterialParts(std::vector<CMeshPart*>& parts) override;
    // The distance to the nearest triangle the ray meets, or -1.0.
    float IntersectRay(SVector3 origin, SVector3 direction, bool axisMode, SPickHit* hit) override;
    // The y of the vertex nearest to (x, z) across the plane; -1.0 without vertices.
    float GetHeightAt(float x, float z) const override;
    // The geometry alone, under an effect the caller has begun (the shadow
    // pass): every part's subset, no state changed.
    void Draw(CGraphics& graphics, int pass) override;
    // Culled against the device's view volume, else every material part draws.
    void DrawObject(CGraphics& graphics, CDevice& device, const SMatrix& world, float value, std::int16_t frame,
                    CBaseTexture* texture) override;

    // Whether the object with the world matrix lies outside the view volume
    // of the view x projection matrix.
    bool IsCulled(const SMatrix& world, const SMatrix& viewProjection) const;

    // The mesh, its materials and the effect: the loader fills them.
    void SetMesh(std::unique_ptr<CMesh> mesh) { m_Mesh = std::move(mesh); }
    CMesh* GetMesh() const { return m_Mesh.get(); }
    std::vector<std::unique_ptr<CMeshMaterial>>& GetMaterialParts() { return m_Materials; }
    const std::string& GetXFile() const { return m_XFile; }
    const std::string& GetEffectFile() const { return m_EffectFile; }
    const std::string& GetEffectKey() const { return m_EffectKey; }
    const std::vector<std::string>& GetTextureFiles() const { return m_TextureFiles; }
    const std::vector<int>& GetTextureSlots() const { return m_TextureSlots; }
    float GetScale() const { return m_Scale; }
    bool IsLoaded() const { return m_Loaded; }
    void SetLoaded(bool loaded) { m_Loaded = loaded; }
    bool GetFlag() const { return m_Flag; }
    void SetFlag(bool flag) { m_Flag = flag; }
    float GetBoundingSphereRadius() const { return m_BoundingSphereRadius; }
    SVector4 GetBoundingSphereCentre() const { return m_BoundingSphereCentre; }

private:
    void ReleaseTextureSlots();
    SMaterialConstants MakeConstants(const CGraphics& graphics, const CDevice& device, const SMatrix& world) const;

    std::string m_XFile;
    std::string m_EffectFile;
    std::string m_EffectKey;
    std::vector<std::unique_ptr<CMeshMaterial>> m_Materials;
    CDevice* m_Device = nullptr;
    std::vector<std::string> m_TextureFiles;
    std::vector<int> m_TextureSlots;
    std::unique_ptr<CMesh> m_Mesh;
    float m_Scale = 1.0f;
    bool m_Loaded = false;
    bool m_Flag = false;
    bool m_PartsRegistered = false;
};

// Loads the type's .x file on the device: the mesh (positions scaled by the
// type's scale when it is not 1), its effect, one material part per
// attribute and the bounds. A file that cannot be read is logged
// ("Error opeing file: ") and leaves the type without a mesh.
bool LoadMeshFromX(CMeshType& type, CGraphics& graphics, CDevice& device, const std::string& xFile);
// The folder of a path: up to and with its last "\" or, failing that, "/";
// the whole text when it has neither.
std::string GetMeshFolder(const std::string& path);
