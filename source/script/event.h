#pragma once
// Events and their options: a scripted happening with a condition, a mean
// time to happen, an immediate effect run whenever it fires and the options
// among which its country chooses. Events are definitions read from the event
// files; they register under identity type 40 and their id, so that commands
// and effects find them by id.

#include "persistence/reference_object.h"
#include "script/effect.h"
#include "script/mean_time_to_happen.h"
#include "script/trigger.h"

#include <memory>
#include <string>
#include <vector>

class CEventScope;

class CEventOption : public CPersistent
{
public:
    // "name" and "ai_chance"; every other key is an effect of the option.
    bool ReadMember(CReader& reader, int token) override;

    const std::string& GetName() const { return m_Name; }
    const CAIMTTHChance& GetAIChance() const { return m_AIChance; }
    const CEffect& GetEffects() const { return m_Effects; }
    CEffect& GetEffects() { return m_Effects; }
    // The computer's weight of the option in the scope.
    float GetWeight(const CEventScope& scope) const { return m_AIChance.GetWeight(scope); }

private:
    CAIMTTHChance m_AIChance;
    CEffect m_Effects;
    std::string m_Name;
};

class CEvent : public CReferenceObject
{
public:
    // Events of the data files carry this identity type.
    static constexpr std::uint32_t ID_TYPE = 40;

    CEvent();
    ~CEvent() override;
    CEvent(const CEvent&) = delete;
    CEvent& operator=(const CEvent&) = delete;

    // "id" (the database registers the event under type 40 and a positive
    // id), "trigger",
    // "mean_time_to_happen", "immediate", "option" (appended), "title",
    // "subtitle", "desc", "picture" and the flags "is_triggered_only",
    // "major" and "fire_only_once" (true only for "yes"). Any other key is
    // logged with the file and the line and its whole value skipped.
    bool ReadMember(CReader& reader, int token) override;

    // The id given in the file; 0 when none was.
    int GetEventId() const { return m_EventId; }
    const CAndTrigger& GetTrigger() const { return m_Trigger; }
    const CEventOption& GetImmediate() const { return m_Immediate; }
    CEventOption& GetImmediate() { return m_Immediate; }
    const std::vector<std::unique_ptr<CEventOption>>& GetOptions() const { return m_Options; }
    int GetOptionCount() const { return static_cast<int>(m_Options.size()); }
    const CMeanTimeToHappen& GetMeanTimeToHappen() const { return m_MeanTimeToHappen; }
    std::string GetTitle() const { return m_Title; }
    std::string GetSubtitle() const { return m_Subtitle; }
    std::string GetDesc() const { return m_Desc; }
    std::string GetPicture() const { return m_Picture; }
    // The window's picture path "gfx/pictures/events/<picture>.tga"; empty
    // unless the picture is one plain file name.
    std::string GetPicturePath() const;
    bool IsTriggeredOnly() const { return m_TriggeredOnly; }
    bool IsMajor() const { return m_Major; }
    bool IsFireOnlyOnce() const { return m_FireOnlyOnce; }

    // The text of the effects of an option in the scope, trimmed of white
    // space; below 0 the immediate effects'.
    std::string GetOptionText(int option, const CEventScope& scope) const;
    // Carries the option out in the scope: below 0 the immediate effects
    // (with option index 0), 0 to the count - 1 that option, else nothing.
    void ExecuteOption(CEventScope& scope, int option) const;

private:
    int m_EventId = 0;
    CAndTrigger m_Trigger;
    CEventOption m_Immediate;
    std::vector<std::unique_ptr<CEventOption>> m_Options;
    CMeanTimeToHappen m_MeanTimeToHappen;
    std::string m_Title;
    std::string m_Subtitle;
    std::string m_Desc;
    std::string m_Picture;
    bool m_TriggeredOnly = false;
    bool m_Major = false;
    bool m_FireOnlyOnce = false;
};
