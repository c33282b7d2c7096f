#pragma once
// CQvxMeshType (keyword qvxmesh): a 3-D type whose model is one asset file.
// Initialising reads the file and keeps its mesh pieces grouped by level of
// detail, their box, the skeleton (only when the type has animations), the
// locators and the collision triangles. Its objects (CAssetMeshObject) queue
// themselves in the type's entry of the asset mesh batches, and the type
// draws that entry. All qvxmesh types share one asset vertex declaration,
// held while any of them is initialised.

#include "graphics/asset_objects.h"
#include "graphics/object_type.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CAnimationRegistry;
class CCamera;
class CVertexDeclaration;
struct SAnimationEntry;

// One `animation` entry: the id as a hash and the library's animation of its
// type.
class CQvxAnimation : public CPersistent
{
public:
    explicit CQvxAnimation(const CAnimationRegistry* registry = nullptr);

    bool ReadMember(CReader& reader, int token) override;

    std::uint32_t GetId() const { return m_Id; }
    const SAnimationEntry* GetAnimation() const { return m_Animation; }
    const std::string& GetTypeName() const { return m_Type; }

private:
    std::uint32_t m_Id = 0;
    const SAnimationEntry* m_Animation = nullptr;
    std::string m_Type;
    const CAnimationRegistry* m_Registry;
};

// h = 2166136261, then h = (h * 16777619) xor byte for each byte, in 32 bits.
std::uint32_t HashQvxAnimationId(const std::string& text);

class CQvxMeshType : public C3dObjectType
{
public:
    using TGroup = std::vector<SAssetMesh>;

    // The registry is where `animation` entries find their type (null: none
    // found).
    explicit CQvxMeshType(CGraphics* graphics = nullptr, CAnimationRegistry* registry = nullptr);
    ~CQvxMeshType() override;

    // file, animation and scale; the rest are the base's.
    bool ReadMember(CReader& reader, int token) override;
    void Initialise(CGraphics& graphics) override;
    // Gives back the shared vertex declaration; the model stays.
    void Uninitialise(CGraphics& graphics) override;
    // Registers the type in the asset mesh batches on the first call.
    C3dVisibleObject* CreateObject() override;
    // The pieces' effects, techniques and parameters, looked up again.
    void RefreshEffect() override;
    SVector4 GetBoundingBoxMax() const override;
    SVector4 GetBoundingBoxMin() const override;

    // Draws the objects queued in the type's entry of the pass, then empties it.
    void DrawBatch(CGraphics& graphics, int pass);

    const std::vector<TGroup>& GetGroups() const { return m_Groups; }
    const CAssetSkeleton* GetSkeleton() const { return m_Skeleton.get(); }
    const SVector3& GetBoxMinimum() const { return m_BoxMinimum; }
    const SVector3& GetBoxMaximum() const { return m_BoxMaximum; }
    std::int16_t GetBatchIndex() const { return m_BatchIndex; }
    const std::string& GetFile() const { return m_File; }
    // The file's folder with its final "/"; empty without one.
    std::string GetFolder() const;
    float GetScale() const { return m_Scale; }
    const std::vector<CQvxAnimation>& GetAnimations() const { return m_Animations; }
    const std::vector<SAssetLocator>& GetLocators() const { return m_Locators; }
    const std::vector<SVector3>& GetCollisionPositions() const { return m_CollisionPositions; }
    const std::vector<std::uint16_t>& GetCollisionIndices() const { return m_CollisionIndices; }
    const std::vector<float>& GetLodDistances() const { return m_LodDistances; }
    CAnimationRegistry* GetAnimationRegistry() const { return m_Registry; }
    // Whether the last group holds the pieces without a level.
    bool HasUnlevelledGroup() const { return m_HasUnlevelledGroup; }

    // The declaration all qvxmesh types share, and how many hold it.
    static CVertexDeclaration* GetSharedDeclaration();
    static int GetSharedDeclarationUsers();

    // Groups the pieces: group j holds the pieces of level j, and one group
    // more the pieces without a level. A level not below the piece count
    // names no group the asset could fill: its piece counts as without one.
    void GroupPieces(std::vector<SAssetMesh> pieces, const std::string& path);

private:
    void LoadModel(CGraphics& graphics, const CAssetNode& root);
    void AcquireDeclaration(CDevice& device);
    void ReleaseDeclaration();
    void FreeModel();
    // The levelled group an object at the position draws; -1 for none.
    int ChooseLevel(const SVector3& position, const CCamera& camera) const;
    // The piece for every queued object whose level is the group.
    void DrawPiece(CGraphics& graphics, CDevice& device, const SAssetMesh& piece, int group);

    std::vector<TGroup> m_Groups;
    std::unique_ptr<CAssetSkeleton> m_Skeleton;
    SVector3 m_BoxMinimum;
    SVector3 m_BoxMaximum;
    std::int16_t m_BatchIndex = -1;
    std::string m_File;
    float m_Scale = 1.0f;
    std::vector<CQvxAnimation> m_Animations;
    std::vector<SAssetLocator> m_Locators;
    std::vector<SVector3> m_CollisionPositions;
    std::vector<std::uint16_t> m_CollisionIndices;
    std::vector<float> m_LodDistances;
    CAnimationRegistry* m_Registry;
    bool m_HoldsDeclaration = false;
    bool m_HasUnlevelledGroup = false;
    // The batch being drawn: each object's world matrix and level.
    std::vector<SMatrix> m_DrawWorlds;
    std::vector<int> m_DrawLevels;
};

// Every asset mesh type's batch of the pass, in the order the types registered.
void DrawAssetMeshBatches(CGraphics& graphics, int pass);
