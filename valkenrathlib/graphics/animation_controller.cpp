// Animation sets and the track controller that blends them into frames.

#include "graphics/animation_controller.h"

#include <algorithm>
#include <cmath>

namespace
{
// Samples keyed scale, rotation and translation at a time and blends the samples of several tracks
// into matrices registered by the caller. A sample takes the key at or before the wrapped
// position, interpolates towards the next one and leaves parts without keys at their defaults.
// AdvanceTime drives the controller: it moves the clock, applies the due events to the track
// descriptions, moves the enabled tracks and then writes the outputs through a weighted sum per
// output. The two free functions at the end use the public methods to add further sets and to fade
// between tracks 0 and 1.
template <typename T>
std::size_t KeyBefore(const std::vector<CAnimationSet::SKey<T>>& keys, double position)
{
    // The search relies on keys in rising time and finds the first one later than the position.
    // With keys at 0, 1 and 2 and a position of 1 that is the key at 2, so index 1 is returned: a
    // position exactly on a key belongs to that key.
    auto after = std::upper_bound(keys.begin(), keys.end(), position,
                                  [](double p, const CAnimationSet::SKey<T>& key) { return p < key.m_Time; });
    // A position before the first key also gives 0, and Fraction then clamps its negative ratio so
    // that the first value holds. An empty list gives 0 too, which is no valid index, so callers
    // must check for keys first.
    return after == keys.begin() ? 0 : static_cast<std::size_t>(after - keys.begin() - 1);
}

template <typename T>
float Fraction(const std::vector<CAnimationSet::SKey<T>>& keys, std::size_t before, double position)
{
    if (before + 1 >= keys.size())
        return 0.0f;
    const double span = keys[before + 1].m_Time - keys[before].m_Time;
    // Reached when the first two keys share a time and the position lies before them; returning
    // here avoids dividing by zero.
    if (span <= 0.0)
        return 0.0f;
    // With keys at 1 and 3 and a position of 1.5 this gives 0.5 / 2 = 0.25.
    return static_cast<float>(std::clamp((position - keys[before].m_Time) / span, 0.0, 1.0));
}

SVector3 Lerp(const SVector3& a, const SVector3& b, float t) { return a + (b - a) * t; }

SVector3 SampleVector(const std::vector<CAnimationSet::SKey<SVector3>>& keys, double position)
{
    const std::size_t before = KeyBefore(keys, position);
    // From the last key to the end of the period the last value holds. Nothing interpolates back
    // to the first key, so a loop is seamless only when the keys themselves end where they begin.
    if (before + 1 >= keys.size())
        return keys[before].m_Value;
    return Lerp(keys[before].m_Value, keys[before + 1].m_Value, Fraction(keys, before, position));
}

SQuaternion SampleRotation(const std::vector<CAnimationSet::SKey<SQuaternion>>& keys, double position)
{
    const std::size_t before = KeyBefore(keys, position);
    if (before + 1 >= keys.size())
        return keys[before].m_Value;
    return QuaternionSlerp(keys[before].m_Value, keys[before + 1].m_Value, Fraction(keys, before, position));
}

SMatrix Compose(const SVector3& scale, const SQuaternion& rotation, const SVector3& translation)
{
    SMatrix m = MatrixMultiply(MatrixScaling(scale.x, scale.y, scale.z), MatrixRotationQuaternion(rotation));
    // The translation is put in after the product, so neither the scale nor the rotation alters
    // it.
    m.m[3][0] = translation.x;
    m.m[3][1] = translation.y;
    m.m[3][2] = translation.z;
    return m;
}

SQuaternion Normalised(const SQuaternion& q)
{
    const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    // Opposed rotations can sum to zero, which has no direction to normalise.
    if (length <= 0.0f)
        return {};
    return {q.x / length, q.y / length, q.z / length, q.w / length};
}
} // namespace

// A negative or NaN period is stored as 0, which pins every sample to position 0.
CAnimationSet::CAnimationSet(std::string name, double period, std::vector<SChannel> channels)
    : m_Name(std::move(name)), m_Period(period > 0.0 ? period : 0.0), m_Channels(std::move(channels))
{
}

double CAnimationSet::GetPeriodicPosition(double position) const
{
    if (m_Period <= 0.0)
        return 0.0;
    // fmod keeps the sign of the position, hence the correction below: with a period of 2, 4.5
    // becomes 0.5, and -0.5 stays -0.5 and is then raised to 1.5. A position equal to the period
    // wraps to 0, the start of the loop.
    const double wrapped = std::fmod(position, m_Period);
    return wrapped < 0.0 ? wrapped + m_Period : wrapped;
}

// Writes only the parts that have keys, so the caller must fill all three with fallback values
// beforehand, as Sample and WriteOutputs do. The channel index is not checked here.
void CAnimationSet::SampleParts(std::size_t channel, double position, SVector3& scale, SQuaternion& rotation,
                                SVector3& translation) const
{
    const SChannel& keys = m_Channels[channel];
    const double at = GetPeriodicPosition(position);
    if (!keys.m_Scale.empty())
        scale = SampleVector(keys.m_Scale, at);
    if (!keys.m_Rotation.empty())
        rotation = SampleRotation(keys.m_Rotation, at);
    if (!keys.m_Translation.empty())
        translation = SampleVector(keys.m_Translation, at);
}

SMatrix CAnimationSet::Sample(std::size_t channel, double position, const SMatrix& rest) const
{
    SVector3 scale = {1.0f, 1.0f, 1.0f};
    SQuaternion rotation;
    SVector3 translation = {rest.m[3][0], rest.m[3][1], rest.m[3][2]};
    SampleParts(channel, position, scale, rotation, translation);
    return Compose(scale, rotation, translation);
}

// Negative limits count as 0, but there is at least one track whatever is asked for, because track
// 0 is set up in the body.
CAnimationController::CAnimationController(int maxOutputs, int maxSets, int maxTracks, int maxEvents)
    : m_MaxOutputs(std::max(0, maxOutputs)), m_MaxSets(std::max(0, maxSets)), m_MaxEvents(std::max(0, maxEvents)),
      m_Tracks(static_cast<std::size_t>(std::max(1, maxTracks)))
{
    // With the default weight and speed of 1, a set assigned to track 0 plays at once; the other
    // tracks wait to be enabled.
    m_Tracks[0].m_Desc.m_Enable = true;
}

std::unique_ptr<CAnimationController> CAnimationController::Clone(int maxOutputs, int maxSets, int maxTracks,
                                                                  int maxEvents) const
{
    if (maxOutputs < static_cast<int>(m_Outputs.size()) || maxSets < static_cast<int>(m_Sets.size()) ||
        maxEvents < static_cast<int>(m_Events.size()) || maxTracks < 1)
        return nullptr;
    auto clone = std::make_unique<CAnimationController>(maxOutputs, maxSets, maxTracks, maxEvents);
    clone->m_Time = m_Time;
    clone->m_Sets = m_Sets;
    // The outputs are copied with their matrix pointers and rest matrices. The clone therefore
    // writes to the same frames as this controller, and keeps the original rest pose instead of
    // taking the current animated one.
    clone->m_Outputs = m_Outputs;
    clone->m_Blend.resize(m_Outputs.size());
    for (std::size_t t = 0; t < clone->m_Tracks.size() && t < m_Tracks.size(); ++t)
        clone->m_Tracks[t] = m_Tracks[t];
    // ApplyEvents indexes the tracks without a check, so events of tracks that the clone lacks
    // must not be carried over.
    for (const SEvent& event : m_Events)
        if (event.m_Track < maxTracks)
            clone->m_Events.push_back(event);
    return clone;
}

bool CAnimationController::RegisterAnimationOutput(const std::string& name, SMatrix* matrix)
{
    if (matrix == nullptr || static_cast<int>(m_Outputs.size()) >= m_MaxOutputs)
        return false;
    // The matrix's present value becomes the rest pose, so register it before anything has
    // animated it. Only the pointer is kept: the matrix must outlive its use by this controller
    // and its clones.
    m_Outputs.push_back({name, matrix, *matrix});
    // WriteOutputs indexes the blend entries by output, so both lists must have the same length.
    m_Blend.resize(m_Outputs.size());
    return true;
}

bool CAnimationController::RegisterAnimationSet(const TAnimationSet& set)
{
    // Duplicates are found by pointer, not by name. Two different sets of one name are both
    // accepted, and the lookup by name returns the one registered first.
    if (set == nullptr || static_cast<int>(m_Sets.size()) >= m_MaxSets ||
        std::find(m_Sets.begin(), m_Sets.end(), set) != m_Sets.end())
        return false;
    m_Sets.push_back(set);
    return true;
}

TAnimationSet CAnimationController::GetAnimationSet(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_Sets.size()))
        return nullptr;
    return m_Sets[static_cast<std::size_t>(index)];
}

TAnimationSet CAnimationController::GetAnimationSetByName(const std::string& name) const
{
    for (const TAnimationSet& set : m_Sets)
        if (set->GetName() == name)
            return set;
    return nullptr;
}

// Changes the set alone; position, speed, weight and enable flag stay as they were. A null set is
// accepted and makes the track contribute nothing.
bool CAnimationController::SetTrackAnimationSet(int track, const TAnimationSet& set)
{
    if (!IsTrack(track))
        return false;
    m_Tracks[static_cast<std::size_t>(track)].m_Set = set;
    return true;
}

TAnimationSet CAnimationController::GetTrackAnimationSet(int track) const
{
    return IsTrack(track) ? m_Tracks[static_cast<std::size_t>(track)].m_Set : nullptr;
}

bool CAnimationController::SetTrackEnable(int track, bool enable)
{
    if (!IsTrack(track))
        return false;
    m_Tracks[static_cast<std::size_t>(track)].m_Desc.m_Enable = enable;
    return true;
}

bool CAnimationController::SetTrackSpeed(int track, float speed)
{
    if (!IsTrack(track))
        return false;
    m_Tracks[static_cast<std::size_t>(track)].m_Desc.m_Speed = speed;
    return true;
}

bool CAnimationController::SetTrackWeight(int track, float weight)
{
    if (!IsTrack(track))
        return false;
    m_Tracks[static_cast<std::size_t>(track)].m_Desc.m_Weight = weight;
    return true;
}

bool CAnimationController::SetTrackPosition(int track, double position)
{
    if (!IsTrack(track))
        return false;
    m_Tracks[static_cast<std::size_t>(track)].m_Desc.m_Position = position;
    return true;
}

bool CAnimationController::GetTrackDesc(int track, STrackDesc& desc) const
{
    if (!IsTrack(track))
        return false;
    desc = m_Tracks[static_cast<std::size_t>(track)].m_Desc;
    return true;
}

bool CAnimationController::AddEvent(const SEvent& event)
{
    if (!IsTrack(event.m_Track) || static_cast<int>(m_Events.size()) >= m_MaxEvents)
        return false;
    m_Events.push_back(event);
    return true;
}

bool CAnimationController::KeyTrackEnable(int track, bool enable, double start)
{
    // The flag travels as a target of 1 or 0. Having no duration, the event is applied and dropped
    // in the same pass.
    return AddEvent({EVENT_ENABLE, track, start, 0.0, enable ? 1.0f : 0.0f, 0.0f, false});
}

bool CAnimationController::KeyTrackSpeed(int track, float speed, double start, double duration)
{
    return AddEvent({EVENT_SPEED, track, start, duration, speed, 0.0f, false});
}

bool CAnimationController::KeyTrackWeight(int track, float weight, double start, double duration)
{
    return AddEvent({EVENT_WEIGHT, track, start, duration, weight, 0.0f, false});
}

bool CAnimationController::UnkeyAllTrackEvents(int track)
{
    if (!IsTrack(track))
        return false;
    std::erase_if(m_Events, [track](const SEvent& event) { return event.m_Track == track; });
    return true;
}

void CAnimationController::ApplyEvents()
{
    // Events run in the order they were keyed, so a later key on the same
    // value wins where two overlap.
    for (SEvent& event : m_Events)
    {
        if (m_Time < event.m_Start)
            continue;
        STrackDesc& desc = m_Tracks[static_cast<std::size_t>(event.m_Track)].m_Desc;
        if (event.m_Kind == EVENT_ENABLE)
        {
            desc.m_Enable = event.m_Target != 0.0f;
            event.m_Started = true;
            continue;
        }
        float& value = event.m_Kind == EVENT_SPEED ? desc.m_Speed : desc.m_Weight;
        if (!event.m_Started)
        {
            // The starting value is taken when the event first runs, not when it is keyed, so
            // changes made to the track in between are respected.
            event.m_From = value;
            event.m_Started = true;
        }
        // For a start of 2, a duration of 4 and a change from 1 to 0, time 3 gives 0.25 and a
        // value of 0.75. Without a duration the value jumps to its target, which also avoids a
        // division by zero.
        const double done = event.m_Duration <= 0.0 ? 1.0 : (m_Time - event.m_Start) / event.m_Duration;
        value = done >= 1.0 ? event.m_Target
                            : event.m_From + (event.m_Target - event.m_From) * static_cast<float>(done);
    }
    // Erasing waits until the loop has run, so a long step that leaps over a whole fade still
    // applies the event before it goes.
    std::erase_if(m_Events, [this](const SEvent& event) {
        return event.m_Started && m_Time >= event.m_Start + event.m_Duration;
    });
}

void CAnimationController::AdvanceTime(double elapsed)
{
    m_Time += elapsed;
    // Events come before the movement, so a new speed or enable flag counts for the whole of this
    // step, even when the event fell due in the middle of it.
    ApplyEvents();
    for (STrack& track : m_Tracks)
        if (track.m_Desc.m_Enable)
            track.m_Desc.m_Position += elapsed * static_cast<double>(track.m_Desc.m_Speed);
    WriteOutputs();
}

void CAnimationController::WriteOutputs()
{
    // The entries are running sums and must start from zero each time.
    for (SBlend& blend : m_Blend)
        blend = SBlend{};
    for (const STrack& track : m_Tracks)
    {
        if (!track.m_Desc.m_Enable || track.m_Set == nullptr || track.m_Desc.m_Weight <= 0.0f)
            continue;
        const float weight = track.m_Desc.m_Weight;
        const auto& channels = track.m_Set->GetChannels();
        for (std::size_t c = 0; c < channels.size(); ++c)
            for (std::size_t o = 0; o < m_Outputs.size(); ++o)
            {
                // Channels find their outputs by name on every write; outputs registered under the
                // same name all receive the channel.
                if (m_Outputs[o].m_Name != channels[c].m_Output)
                    continue;
                const SMatrix& rest = m_Outputs[o].m_Rest;
                // These are reset for each match because SampleParts leaves parts without keys
                // untouched.
                SVector3 scale = {1.0f, 1.0f, 1.0f};
                SQuaternion rotation;
                SVector3 translation = {rest.m[3][0], rest.m[3][1], rest.m[3][2]};
                track.m_Set->SampleParts(c, track.m_Desc.m_Position, scale, rotation, translation);
                SBlend& blend = m_Blend[o];
                // Quaternions on opposite hemispheres would cancel: align each to the first.
                const float dot = blend.m_Rotation.x * rotation.x + blend.m_Rotation.y * rotation.y +
                                  blend.m_Rotation.z * rotation.z + blend.m_Rotation.w * rotation.w;
                // A quaternion and its negative are the same rotation, so flipping the sign
                // changes only how it adds up. The first contribution has nothing to be aligned
                // with.
                const float sign = blend.m_Weight > 0.0f && dot < 0.0f ? -weight : weight;
                blend.m_Scale = blend.m_Scale + scale * weight;
                blend.m_Translation = blend.m_Translation + translation * weight;
                blend.m_Rotation = {blend.m_Rotation.x + rotation.x * sign, blend.m_Rotation.y + rotation.y * sign,
                                    blend.m_Rotation.z + rotation.z * sign, blend.m_Rotation.w + rotation.w * sign};
                blend.m_Weight += weight;
            }
    }
    for (std::size_t o = 0; o < m_Outputs.size(); ++o)
    {
        const SBlend& blend = m_Blend[o];
        // A frame no track moves keeps its matrix.
        if (blend.m_Weight <= 0.0f)
            continue;
        // Weights need not add up to 1: scales 2 and 4 with weights 1 and 3 give 14 / 4 = 3.5, and
        // a lone track of weight 0.25 still shows its full pose. The rotation sum needs only its
        // direction, so it is normalised instead.
        const float inverse = 1.0f / blend.m_Weight;
        *m_Outputs[o].m_Matrix =
            Compose(blend.m_Scale * inverse, Normalised(blend.m_Rotation), blend.m_Translation * inverse);
    }
}

bool AddAnimationSource(std::unique_ptr<CAnimationController>& controller, const SAnimationSource& source)
{
    if (controller == nullptr)
        return false;
    const int needed = controller->GetNumAnimationSets() + static_cast<int>(source.m_Sets.size());
    if (controller->GetMaxNumAnimationSets() < needed)
    {
        // Tracks 0 and 1 survive with their states; higher tracks and their events are dropped.
        auto clone = controller->Clone(controller->GetMaxNumAnimationOutputs(), needed, 2,
                                       controller->GetMaxNumEvents());
        if (clone == nullptr)
            return false;
        // This destroys the previous controller, so pointers or references to it held elsewhere
        // become invalid.
        controller = std::move(clone);
    }
    // A null or already registered set ends the loop, so adding the same non-empty source twice
    // returns false.
    for (const TAnimationSet& set : source.m_Sets)
        if (!controller->RegisterAnimationSet(set))
            return false;
    return true;
}

// Needs a controller with at least two tracks and room for the five events keyed below.
void CrossFadeTo(CAnimationController& controller, int set, int& currentTrack, double duration)
{
    const TAnimationSet animation = controller.GetAnimationSet(set);
    if (animation == nullptr)
        return;
    const int oldTrack = currentTrack;
    const int newTrack = oldTrack == 0 ? 1 : 0;
    controller.SetTrackAnimationSet(newTrack, animation);
    // Events left from an earlier fade must go first: a pending disable of the new track would
    // otherwise switch it off during this fade.
    controller.UnkeyAllTrackEvents(oldTrack);
    controller.UnkeyAllTrackEvents(newTrack);
    const double now = controller.GetTime();
    // At time 10 with a duration of 0.5 the old track stays enabled until 10.5, so it keeps
    // contributing while its weight falls.
    controller.KeyTrackEnable(oldTrack, false, now + duration);
    controller.KeyTrackSpeed(oldTrack, 0.0f, now, duration);
    controller.KeyTrackWeight(oldTrack, 0.0f, now, duration);
    controller.SetTrackEnable(newTrack, true);
    controller.KeyTrackSpeed(newTrack, 1.0f, now, duration);
    controller.KeyTrackWeight(newTrack, 1.0f, now, duration);
    currentTrack = newTrack;
}
