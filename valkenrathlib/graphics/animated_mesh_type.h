#pragma once
// CAnimatedMeshType (keyword animatedMeshType): a skinned or rigid .x frame
// hierarchy with its animation controller, shared by its objects
// (CAnimatedMeshObject), which each play the animation with a controller of
// their own and place the shared frames with their world matrix before they
// are drawn or picked. Skinned meshes are skinned in software.

#include "graphics/animation_controller.h"
#include "graphics/object_type.h"
#include "graphics/skinned_hierarchy.h"

#include <memory>
#include <string>
#include <vector>

class CAnimationLibrary;

class CAnimatedMeshType : public C3dObjectType
{
public:
    explicit CAnimatedMeshType(CGraphics* graphics = nullptr);
    ~CAnimatedMeshType() override;

    // xFile, effect, effectFile, xAnimationFile; the rest are the base's.
    bool ReadMember(CReader& reader, int token) override;
    // Loads the hierarchy once; it stays until the type is destroyed.
    void Initialise(CGraphics& graphics) override;
    void ComputeBoundingSphere() override;
    C3dVisibleObject* CreateObject() override;
    // The hierarchy is picked through its objects: 0.0 here.
    float IntersectRay(SVector3 origin, SVector3 direction, bool axisMode, SPickHit* hit) override;
    // Every mesh container of the hierarchy as its frames stand now.
    void DrawObject(CGraphics& graphics, CDevice& device, const SMatrix& world, float value, std::int16_t frame,
                    CBaseTexture* texture) override;

    // Loads the hierarchy from the bytes of a .x file (the loader of
    // Initialise, also for tests without files). False, with a log line,
    // when it cannot be read.
    bool LoadHierarchy(const std::uint8_t* bytes, std::size_t length, CTextureHandler& textures, CDevice* device);
    // Combined frame matrices under the object's world matrix.
    void UpdateFrames(const SMatrix& world);
    // The distance to the first mesh the view-space ray meets, or -1.0;
    // the frames must stand for the object (UpdateFrames).
    float IntersectHierarchy(const SMatrix& view, const SVector3& ray, bool axisMode);
    // Adds the named source's sets and cross-fades to the newest; false when
    // the library has no such name.
    bool PlayAnimation(const std::string& name);
    // A texture in place of the materials' for the next draws (null: none).
    void SetCurrentTexture(CBaseTexture* texture) { m_CurrentTexture = texture; }
    void SetTextTexture(CBaseTexture* texture) { m_TextTexture = texture; }
    void SetAnimationLibrary(CAnimationLibrary* library) { m_Library = library; }
    CAnimationLibrary* GetAnimationLibrary() const { return m_Library; }
    void RemoveObject();

    SSkinnedFrame* GetRoot() const { return m_Root.get(); }
    CAnimationController* GetController() const { return m_Controller.get(); }
    int GetObjectCount() const { return m_ObjectCount; }
    int GetCurrentTrack() const { return m_CurrentTrack; }
    const std::string& GetXFile() const { return m_XFile; }
    const std::string& GetAnimationFile() const { return m_AnimationFile; }
    std::uint16_t GetTextTextureWidth() const { return m_TextTextureWidth; }
    std::uint16_t GetTextTextureHeight() const { return m_TextTextureHeight; }
    float GetBoundingSphereRadius() const { return m_BoundingSphereRadius; }

private:
    void DrawContainer(CDevice& device, const SSkinnedFrame& frame, SSkinnedMeshContainer& container);
    void DrawSkinned(CDevice& device, SSkinnedMeshContainer& container);
    void DrawRigid(CDevice& device, const SSkinnedFrame& frame, SSkinnedMeshContainer& container);
    void DrawFrames(CDevice& device, SSkinnedFrame* frame);
    void SetMaterialTexture(CDevice& device, const SSkinnedMeshContainer& container, std::size_t material);
    float IntersectFrames(SSkinnedFrame* frame, const SMatrix& view, const SVector3& ray, bool axisMode);
    void ReleaseTextureSlots(SSkinnedFrame* frame);

    std::string m_XFile;
    std::string m_EffectFile;
    std::string m_EffectKey;
    std::string m_AnimationFile;
    std::unique_ptr<SSkinnedFrame> m_Root;
    std::unique_ptr<CAnimationController> m_Controller;
    std::uint16_t m_TextTextureWidth = 0;
    std::uint16_t m_TextTextureHeight = 0;
    CBaseTexture* m_TextTexture = nullptr;
    CBaseTexture* m_CurrentTexture = nullptr;
    int m_AnimationsAdded = 0;
    int m_CurrentTrack = 0;
    int m_ObjectCount = 0;
    CAnimationLibrary* m_Library = nullptr;
    // The skinning's bone matrices: room for the most bones a model may have.
    std::vector<SMatrix> m_BoneMatrices;
};
