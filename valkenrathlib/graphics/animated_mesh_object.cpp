// Objects of the animated .x mesh type: their own playback of the shared hierarchy.

#include "graphics/animated_mesh_object.h"

#include "graphics/animated_mesh_type.h"
#include "graphics/animation_library.h"
#include "graphics/texture_handler.h"

// Each object plays on a clone of the type's controller, so two objects can stand at different
// times of one animation. Without a controller to clone, m_Controller stays null, and the playback
// methods test for that.
CAnimatedMeshObject::CAnimatedMeshObject(CAnimatedMeshType* type, CTextureHandler* textures)
    : C3dVisibleObject(type), m_AnimatedType(type), m_TextureHandler(textures)
{
    const CAnimationController* shared = type != nullptr ? type->GetController() : nullptr;
    if (shared == nullptr)
        return;
    m_Controller = shared->Clone(shared->GetMaxNumAnimationOutputs(), shared->GetMaxNumAnimationSets(),
                                 shared->GetMaxNumTracks(), shared->GetMaxNumEvents());
    if (m_Controller)
        m_Controller->AdvanceTime(0.0);
}

CAnimatedMeshObject::~CAnimatedMeshObject()
{
    if (m_TextureHandler != nullptr && m_TextureSlot >= 0 && m_TextureSlot < CTextureHandler::SLOT_COUNT)
        m_TextureHandler->ReleaseTexture(m_TextureSlot);
    if (m_AnimatedType != nullptr)
        m_AnimatedType->RemoveObject();
}

void CAnimatedMeshObject::Update(float elapsed)
{
    if (m_Time < 0.0f)
        m_Time = elapsed;
    if (m_Repeat)
        CheckRepeat();
    m_PendingTime = elapsed;
    m_Time += elapsed;
}

// The step is the difference from the stored time: at 4.0, a call with 4.5 updates by 0.5. A first
// call with 3.0 has no former time, so it steps by 0.
void CAnimatedMeshObject::SetObjectTime(float seconds)
{
    if (m_Time < 0.0f)
        m_Time = seconds;
    Update(seconds - m_Time);
    m_Time = seconds;
}

void CAnimatedMeshObject::ApplyPose()
{
    if (m_Pose < 0 || m_Controller == nullptr)
        return;
    // The set is taken by the number of the current track, as the pose was keyed.
    const TAnimationSet set = m_Controller->GetAnimationSet(m_CurrentTrack);
    if (set == nullptr)
        return;
    // With a period of 2.0, pose 1 gives 0.499 and pose 4 gives 1.999: the backstep keeps the
    // full-period pose just before the end instead of on it.
    m_Controller->SetTrackPosition(m_CurrentTrack, set->GetPeriod() * 0.25 * m_Pose -
                                                       static_cast<double>(POSE_BACKSTEP));
}

void CAnimatedMeshObject::CheckRepeat()
{
    if (m_Controller == nullptr)
        return;
    STrackDesc desc;
    const TAnimationSet set = m_Controller->GetTrackAnimationSet(m_CurrentTrack);
    if (set == nullptr || !m_Controller->GetTrackDesc(m_CurrentTrack, desc))
        return;
    const double fade = static_cast<double>(REPEAT_FADE);
    // The swap starts one fade before the end, so with a period of 3.0 nothing happens up to
    // position 2.8. Both tracks then play the same set, one fading out while the other starts from
    // 0.
    if (desc.m_Position <= set->GetPeriod() - fade)
        return;
    const int other = m_CurrentTrack == 0 ? 1 : 0;
    m_Controller->SetTrackAnimationSet(other, set);
    // Events left from an earlier fade or PlayOnce are removed first; a pending disable could
    // otherwise switch off the track that is about to fade in.
    m_Controller->UnkeyAllTrackEvents(m_CurrentTrack);
    m_Controller->UnkeyAllTrackEvents(other);
    const double now = m_Controller->GetTime();
    // Keyed for the end of the fade, because an immediate disable would cut the old track off
    // before its weight reached 0.
    m_Controller->KeyTrackEnable(m_CurrentTrack, false, now + fade);
    m_Controller->KeyTrackSpeed(m_CurrentTrack, 0.0f, now, fade);
    m_Controller->KeyTrackWeight(m_CurrentTrack, 0.0f, now, fade);
    m_Controller->SetTrackEnable(other, true);
    m_Controller->KeyTrackSpeed(other, 1.0f, now, fade);
    m_Controller->KeyTrackWeight(other, 1.0f, now, fade);
    m_Controller->SetTrackPosition(other, 0.0);
    m_CurrentTrack = other;
}

void CAnimatedMeshObject::Prepare(const SMatrix& world)
{
    // The pose must set the track position before the advance evaluates it, and the frames are
    // combined with the world matrix last. Frames and current texture belong to the type, so
    // preparing another object overwrites them: prepare each object right before its draw.
    ApplyPose();
    // An object without a controller of its own shows the frames as they stand.
    if (m_Controller != nullptr)
        m_Controller->AdvanceTime(m_PendingTime);
    if (m_AnimatedType != nullptr)
    {
        CBaseTexture* texture = m_TextureHandler != nullptr && m_TextureSlot >= 0
                                    ? m_TextureHandler->GetTexture(m_TextureSlot)
                                    : nullptr;
        m_AnimatedType->SetCurrentTexture(texture);
        m_AnimatedType->UpdateFrames(world);
    }
    // A second preparation before the next Update then advances by 0 instead of repeating the
    // step.
    m_PendingTime = 0.0f;
}

void CAnimatedMeshObject::PrepareDraw() { Prepare(m_WorldMatrix); }

void CAnimatedMeshObject::Render(CGraphics& graphics, CDevice& device, const SMatrix& world, float value,
                                 std::int16_t frame, CBaseTexture* texture)
{
    Prepare(world);
    if (m_AnimatedType != nullptr)
        m_AnimatedType->DrawObject(graphics, device, world, value, frame, texture);
}

float CAnimatedMeshObject::Pick(float, float, const SMatrix& view, float x, float y, float z, SPickHit*,
                                bool axisMode)
{
    if (m_AnimatedType == nullptr)
        return -1.0f;
    // This only places the frames. It neither applies the pose nor advances, so PrepareDraw has to
    // come first for the ray to meet this object's current pose.
    m_AnimatedType->UpdateFrames(m_WorldMatrix);
    return m_AnimatedType->IntersectHierarchy(view, {x, y, z}, axisMode);
}

bool CAnimatedMeshObject::SetTextureOverride(const std::string& file)
{
    if (m_TextureHandler == nullptr)
        return true;
    // The new texture is loaded while the old slot is still held, so setting the same file again
    // does not give it up in between.
    const int slot = m_TextureHandler->LoadTexture(MakeForwardSlashPath(file), true);
    if (m_TextureSlot >= 0 && m_TextureSlot < CTextureHandler::SLOT_COUNT)
        m_TextureHandler->ReleaseTexture(m_TextureSlot);
    m_TextureSlot = slot;
    return true;
}

bool CAnimatedMeshObject::SetTextureFile(const std::string& file)
{
    C3dVisibleObject::SetTextureFile(file);
    return SetTextureOverride(file);
}

void CAnimatedMeshObject::PlayOnce(int set)
{
    if (m_Controller == nullptr)
        return;
    const TAnimationSet animation = m_Controller->GetAnimationSet(set);
    if (animation == nullptr)
        return;
    const int track = set == 0 ? m_CurrentTrack : 0;
    m_Controller->SetTrackAnimationSet(track, animation);
    m_Controller->SetTrackEnable(track, true);
    m_Controller->SetTrackWeight(track, 1.0f);
    m_Controller->SetTrackSpeed(track, 1.0f);
    // A disable still keyed from an earlier play would end this one early. With a period of 2.5
    // started at time 10.0, the new events switch the track off at 12.5.
    m_Controller->UnkeyAllTrackEvents(track);
    m_Controller->SetTrackPosition(track, 0.0);
    const double now = m_Controller->GetTime();
    const double period = animation->GetPeriod();
    m_Controller->KeyTrackEnable(track, false, now + period);
    m_Controller->KeyTrackSpeed(track, 0.0f, now, period);
    m_Controller->KeyTrackWeight(track, 0.0f, now, period);
}

// The result tells whether the library knows the name, not whether a motion started: a known name
// returns true even without a controller.
bool CAnimatedMeshObject::PlayByName(const std::string& name)
{
    CAnimationLibrary* library = m_AnimatedType != nullptr ? m_AnimatedType->GetAnimationLibrary() : nullptr;
    const SAnimationSource* source = library != nullptr ? library->Find(name) : nullptr;
    if (source == nullptr)
        return false;
    if (m_Controller == nullptr)
        return true;
    ++m_AddedCount;
    if (!AddAnimationSource(m_Controller, *source))
        return true;
    m_LastSource = source;
    CrossFadeTo(*m_Controller, m_AddedCount, m_CurrentTrack, NAMED_FADE);
    return true;
}

bool CAnimatedMeshObject::SetAnimation(const std::string& name, int) { return PlayByName(name); }
