#pragma once
// Skeletal animation playback: an animation set holds the keyed scale,
// rotation and translation of named frames over one period; the controller
// plays registered sets on a few tracks, each with its own position, speed,
// weight and enable flag, keys timed changes of those on the tracks, and
// writes the blend of its enabled tracks into the frame matrices registered
// as its outputs. Every time here is in seconds, in double precision.

#include "graphics/device/d3d_maths.h"

#include <memory>
#include <string>
#include <vector>

class CAnimationSet
{
public:
    template <typename T>
    struct SKey
    {
        double m_Time = 0.0;
        T m_Value;
    };
    // The keys of one frame, each list in rising time; an empty list keeps
    // the frame's rest value of that part.
    struct SChannel
    {
        std::string m_Output;
        std::vector<SKey<SVector3>> m_Scale;
        std::vector<SKey<SQuaternion>> m_Rotation;
        std::vector<SKey<SVector3>> m_Translation;
    };

    CAnimationSet(std::string name, double period, std::vector<SChannel> channels);

    const std::string& GetName() const { return m_Name; }
    double GetPeriod() const { return m_Period; }
    const std::vector<SChannel>& GetChannels() const { return m_Channels; }
    // The position wrapped into the period (sets loop); 0 for an empty period.
    double GetPeriodicPosition(double position) const;
    // The channel's scale x rotation x translation at the position; parts
    // without keys come from the rest matrix's translation and identity.
    SMatrix Sample(std::size_t channel, double position, const SMatrix& rest) const;
    void SampleParts(std::size_t channel, double position, SVector3& scale, SQuaternion& rotation,
                     SVector3& translation) const;

private:
    std::string m_Name;
    double m_Period;
    std::vector<SChannel> m_Channels;
};

using TAnimationSet = std::shared_ptr<const CAnimationSet>;

struct STrackDesc
{
    float m_Weight = 1.0f;
    float m_Speed = 1.0f;
    double m_Position = 0.0;
    bool m_Enable = false;
};

class CAnimationController
{
public:
    CAnimationController(int maxOutputs, int maxSets, int maxTracks, int maxEvents);

    // A controller with the same outputs, sets, track states, events and
    // time, and room for the given numbers; null when they are too small
    // for what this one holds.
    std::unique_ptr<CAnimationController> Clone(int maxOutputs, int maxSets, int maxTracks, int maxEvents) const;

    int GetMaxNumAnimationOutputs() const { return m_MaxOutputs; }
    int GetMaxNumAnimationSets() const { return m_MaxSets; }
    int GetMaxNumTracks() const { return static_cast<int>(m_Tracks.size()); }
    int GetMaxNumEvents() const { return m_MaxEvents; }

    // The matrix the controller writes for the frame of that name. False
    // when the outputs are full.
    bool RegisterAnimationOutput(const std::string& name, SMatrix* matrix);
    // False when the sets are full, the set is null or already registered.
    bool RegisterAnimationSet(const TAnimationSet& set);
    int GetNumAnimationSets() const { return static_cast<int>(m_Sets.size()); }
    // Null outside the registered sets or for an unknown name.
    TAnimationSet GetAnimationSet(int index) const;
    TAnimationSet GetAnimationSetByName(const std::string& name) const;

    // False for a track out of range.
    bool SetTrackAnimationSet(int track, const TAnimationSet& set);
    TAnimationSet GetTrackAnimationSet(int track) const;
    bool SetTrackEnable(int track, bool enable);
    bool SetTrackSpeed(int track, float speed);
    bool SetTrackWeight(int track, float weight);
    bool SetTrackPosition(int track, double position);
    bool GetTrackDesc(int track, STrackDesc& desc) const;

    // Keyed events: at the start the track is enabled or disabled; speed and
    // weight move linearly from their value at the start to the target over
    // the duration. False for a track out of range or when events are full.
    bool KeyTrackEnable(int track, bool enable, double start);
    bool KeyTrackSpeed(int track, float speed, double start, double duration);
    bool KeyTrackWeight(int track, float weight, double start, double duration);
    bool UnkeyAllTrackEvents(int track);
    int GetPendingEventCount() const { return static_cast<int>(m_Events.size()); }

    // Time += elapsed; the events due by then are applied, the enabled
    // tracks move by elapsed x speed, and the outputs are written.
    void AdvanceTime(double elapsed);
    double GetTime() const { return m_Time; }

private:
    enum EEventKind
    {
        EVENT_ENABLE,
        EVENT_SPEED,
        EVENT_WEIGHT,
    };
    struct SEvent
    {
        EEventKind m_Kind = EVENT_ENABLE;
        int m_Track = 0;
        double m_Start = 0.0;
        double m_Duration = 0.0;
        float m_Target = 0.0f;
        float m_From = 0.0f;
        bool m_Started = false;
    };
    struct STrack
    {
        STrackDesc m_Desc;
        TAnimationSet m_Set;
    };
    struct SOutput
    {
        std::string m_Name;
        SMatrix* m_Matrix = nullptr;
        SMatrix m_Rest;
    };

    bool IsTrack(int track) const { return track >= 0 && track < static_cast<int>(m_Tracks.size()); }
    bool AddEvent(const SEvent& event);
    void ApplyEvents();
    void WriteOutputs();

    int m_MaxOutputs;
    int m_MaxSets;
    int m_MaxEvents;
    double m_Time = 0.0;
    std::vector<STrack> m_Tracks;
    std::vector<TAnimationSet> m_Sets;
    std::vector<SOutput> m_Outputs;
    std::vector<SEvent> m_Events;
    // Per output, scratch of the blend; kept to spare an allocation a frame.
    struct SBlend
    {
        SVector3 m_Scale;
        SQuaternion m_Rotation = {0.0f, 0.0f, 0.0f, 0.0f};
        SVector3 m_Translation;
        float m_Weight = 0.0f;
    };
    std::vector<SBlend> m_Blend;
};

// The animation sets of one further file, offered by index.
struct SAnimationSource
{
    std::string m_Name;
    std::vector<TAnimationSet> m_Sets;
};

// Registers every set of the source with the controller, first replacing
// it by a clone of two tracks with room for them when it has too little.
// False when the clone cannot be made or a set cannot be registered (the
// sets registered before stay).
bool AddAnimationSource(std::unique_ptr<CAnimationController>& controller, const SAnimationSource& source);
// Moves the set to the track that is not current and fades between the
// two over the duration from the controller's time: the old track's speed
// and weight fall to 0 and it is disabled at the end, the new one's rise to
// 1. The new track becomes current. Nothing when there is no such set.
void CrossFadeTo(CAnimationController& controller, int set, int& currentTrack, double duration);
