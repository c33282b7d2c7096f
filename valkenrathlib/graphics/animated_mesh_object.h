#pragma once
// CAnimatedMeshObject: one object of an animated .x mesh type on the map. It
// plays the type's animation sets on a controller of its own with two
// tracks, cross-fades between them, can repeat the current set, freeze a
// pose or take further sets from the animation library by name, and places
// the type's shared frames with its world matrix before it is drawn or
// picked.

#include "graphics/3d_object.h"
#include "graphics/animation_controller.h"
#include "graphics/animation_kit.h"

#include <memory>
#include <string>

class CAnimatedMeshType;
class CTextureHandler;

class CAnimatedMeshObject : public C3dVisibleObject, public CAnimatedActor
{
public:
    // The cross-fade of a repeat, also the lead before the set's end.
    static constexpr float REPEAT_FADE = 0.2f;
    static constexpr double NAMED_FADE = 1.0;
    static constexpr float POSE_BACKSTEP = 0.001f;

    // The textures may be null (no override can be loaded then).
    CAnimatedMeshObject(CAnimatedMeshType* type, CTextureHandler* textures);
    ~CAnimatedMeshObject() override;

    using C3dVisibleObject::Update;
    // Time runs from the first update; the controller advances at the next
    // preparation by what has elapsed since.
    void Update(float elapsed);
    // The animation kit's step: Update.
    void AdvanceAnimation(float elapsed) override { Update(elapsed); }
    void SetObjectTime(float seconds);
    float GetObjectTime() const { return m_Time; }
    // A pose of 0 or more shows that quarter of the animation, still.
    void SetPose(std::uint16_t pose) { m_Pose = pose; }
    // The pose, the pending advance, the texture override and the frames
    // under the world matrix: what the draw and the ray test need.
    void PrepareDraw() override;
    void Render(CGraphics& graphics, CDevice& device, const SMatrix& world, float value, std::int16_t frame,
                CBaseTexture* texture) override;
    // The distance to the first mesh the view-space ray meets, or -1.0.
    float Pick(float screenX, float screenY, const SMatrix& view, float x, float y, float z, SPickHit* hit,
               bool axisMode) override;
    bool SetTextureOverride(const std::string& file);
    // Also loads the file as the texture override.
    bool SetTextureFile(const std::string& file) override;
    // Plays the set once on the current track (index 0) or on track 0,
    // fading out over its period.
    void PlayOnce(int set);
    // Adds the named source from the library and cross-fades to its set;
    // false for an unknown name.
    bool PlayByName(const std::string& name);
    bool SetAnimation(const std::string& name, int value) override;

    void SetRepeat(bool repeat) { m_Repeat = repeat; }
    int GetCurrentTrack() const { return m_CurrentTrack; }
    int GetPose() const { return m_Pose; }
    float GetPendingTime() const { return m_PendingTime; }
    int GetAddedCount() const { return m_AddedCount; }
    CAnimationController* GetController() const { return m_Controller.get(); }

private:
    void Prepare(const SMatrix& world);
    void ApplyPose();
    void CheckRepeat();

    CAnimatedMeshType* m_AnimatedType;
    int m_TextureSlot = -1;
    float m_Time = -1.0f;
    float m_PendingTime = 0.0f;
    int m_CurrentTrack = 0;
    bool m_Repeat = false;
    CTextureHandler* m_TextureHandler;
    int m_Pose = -1;
    std::unique_ptr<CAnimationController> m_Controller;
    const SAnimationSource* m_LastSource = nullptr;
    int m_AddedCount = 0;
};
