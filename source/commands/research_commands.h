#pragma once
// The commands that change a country's research queue: a technology
// appended, taken out, or moved. After each the research setting deals the
// day's points out along the queue again, front first.

#include "net/command.h"
#include "persistence/country_tag.h"
#include "persistence/keywords.h"

#include <cstdint>

class CCountry;
class CTechnology;

// The research setting deals the points out along the changed queue (none
// when the queue holds no live entry).
void ResearchCommandReallocate(CCountry& country);

// The base keys, then country = "TAG" and technology = keyword (none for a
// command without a technology).
template <class TDerived, int TOKEN>
class TResearchCommand : public TCommand<TDerived, TOKEN, false>
{
public:
    TResearchCommand() = default;
    TResearchCommand(const CCountryTag& country, const CTechnology* technology)
        : m_Country(country), m_Technology(technology)
    {
    }

    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    const CCountryTag& GetCountry() const { return m_Country; }
    const CTechnology* GetTechnology() const { return m_Technology; }
    int GetControllingCountry() const override { return m_Country.GetIndex(); }

protected:
    // The country when the sender controls it and the command names a
    // technology; whether that is queued is each class's test.
    CCountry* FindCountry() const;
    bool IsQueued() const;

private:
    CCountryTag m_Country;
    const CTechnology* m_Technology = nullptr;
};

class CStartResearchCommand : public TResearchCommand<CStartResearchCommand, TOKEN_start_research>
{
public:
    using TResearchCommand::TResearchCommand;
    // A technology not queued yet.
    bool IsValid() const override;
    bool MayBePreparedOffThread() const override { return true; }
    void Execute() override;
};

class CStopResearchCommand : public TResearchCommand<CStopResearchCommand, TOKEN_stop_research>
{
public:
    using TResearchCommand::TResearchCommand;
    // A queued technology.
    bool IsValid() const override;
    void Execute() override;
};

class CChangeTechPriorityCommand : public TResearchCommand<CChangeTechPriorityCommand, TOKEN_change_tech_priority>
{
public:
    CChangeTechPriorityCommand() = default;
    // Direction: below -1 to the front, -1 one place forward, 0 stays, 1 one
    // place back, above 1 to the end.
    CChangeTechPriorityCommand(const CCountryTag& country, const CTechnology* technology, std::int32_t direction)
        : TResearchCommand(country, technology), m_Direction(direction)
    {
    }

    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    // A queued technology.
    bool IsValid() const override;
    void Execute() override;

private:
    std::int32_t m_Direction = 0;
};
