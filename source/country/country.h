#pragma once
// A country of the game. The country database makes one per tag of the
// country list and owns it; what is here so far: its tag and colours,
// whether it is a major power, its faction, its own ministers and its term of
// office, its research state, research queue and practical abilities. The
// rest of the country's state joins it as the game grows.

#include "core/color.h"
#include "core/list.h"
#include "persistence/country_tag.h"
#include "persistence/persistent.h"
#include "rules/date.h"
#include "rules/modifier.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>
#include <string>
#include <string_view>

class CFaction;
class CMinister;
class CTechnology;
class CTechnologyCategory;
class CTechnologyStatus;

// A technology in the research queue; a removed entry stays, marked, while
// the queue is being walked.
struct SResearchEntry
{
    const CTechnology* m_Technology = nullptr;
    bool m_Removed = false;
};

class CCountry : public CPersistent
{
public:
    static constexpr int COLOR_SET_SIZE = 3;

    CCountry(std::string_view letters, int index);
    CCountry(const CCountry&) = delete;
    CCountry& operator=(const CCountry&) = delete;
    // Deletes the country's own ministers.
    ~CCountry() override;

    // The definition's keys `color`, `color2`, `major` and `ministers`, and
    // `duration` and `last_election`; any other key is logged as an unknown
    // tag and its value skipped whole.
    bool ReadMember(CReader& reader, int token) override;

    const CCountryTag& GetTag() const { return m_Tag; }
    // The localised name of the tag.
    std::string GetName() const;

    // The map colour.
    CColor GetColor() const { return m_Color; }
    void SetColor(const CColor& color);
    // Entry 0 mirrors the map colour, entry 1 is `color2`, entry 2 the third.
    const CColor& GetColorSetEntry(int index) const;
    void SetColorSetEntry(int index, const CColor& color);
    // A colour was read from the definition.
    bool HasColor() const { return m_ColorGiven != 0; }
    bool IsMajor() const { return m_Major != 0; }

    // Never null: the null faction outside every bloc.
    CFaction& GetFaction() const { return *m_Faction; }
    // Leaves the current faction for the given one; a null faction pointer or
    // the current faction is logged and changes nothing more, an invalid one
    // leaves the country outside every bloc. Recording the history entry,
    // joining the leader's wars and the refresh that follows need the game
    // state; until it exists both options do nothing.
    void JoinFaction(CFaction* faction, bool recordHistory, bool joinWars);

    // The ministers of the country's definition, owned by the country.
    const CList<CMinister*>& GetHistoricalMinisters() const { return m_HistoricalMinisters; }

    // Months of the country's own term of office; 0: the government's.
    int GetDuration() const { return m_Duration; }
    void SetDuration(int months);
    const COrvDate& GetLastElection() const { return m_LastElection; }
    void SetLastElection(const COrvDate& date) { m_LastElection = date; }

    // Sizes the tables kept per country of the database.
    void BuildPerCountryTables(int countryCount);
    int GetPerCountryTableSize() const { return m_CountryCount; }

    // What the country knows of the technologies; made by the constructor.
    CTechnologyStatus& GetTechnologyStatus() { return *m_TechnologyStatus; }
    const CTechnologyStatus& GetTechnologyStatus() const { return *m_TechnologyStatus; }

    const std::vector<SResearchEntry>& GetResearchQueue() const { return m_ResearchQueue; }
    void AddToResearchQueue(const CTechnology& technology);
    // True when a live entry was removed: while the queue is walked it is
    // only marked removed.
    bool RemoveFromResearchQueue(const CTechnology& technology);
    // Clearing the flag drops the entries marked while it was set.
    void SetWalkingResearchQueue(bool walking);

    // The practical ability in a category: the higher of the country's own
    // and that of the country it draws the category from.
    CFixedPoint GetAbility(const CTechnologyCategory& category) const;
    CFixedPoint GetOwnAbility(int category) const;
    void SetAbility(int category, CFixedPoint ability);
    // A null tag: the country draws from no one.
    void SetAbilitySource(int category, const CCountryTag& source);

    // The sum of every modifier on the country; zero until the modifier update.
    const CModifier& GetCumulativeModifier() const { return m_CumulativeModifier; }
    CModifier& GetCumulativeModifier() { return m_CumulativeModifier; }

    // Writes the map colour into the country's definition file, replacing its
    // `color` lines: a copy in the write folder, written through a temporary
    // file. False when the country has no file or it cannot be read or written.
    bool SaveColorToDefinitionFile() const;

private:
    void ReadMinisters(CReader& reader);

    CCountryTag m_Tag;
    CColor m_Color;
    std::uint8_t m_ColorGiven = 0;
    std::array<CColor, COLOR_SET_SIZE> m_ColorSet{};
    std::uint8_t m_Major = 0;
    CFaction* m_Faction;
    CList<CMinister*> m_HistoricalMinisters;
    int m_Duration = 0;
    COrvDate m_LastElection;
    int m_CountryCount = 0;
    std::unique_ptr<CTechnologyStatus> m_TechnologyStatus;
    std::vector<SResearchEntry> m_ResearchQueue;
    bool m_WalkingResearchQueue = false;
    std::vector<CFixedPoint> m_Abilities;
    std::vector<CCountryTag> m_AbilitySources;
    CModifier m_CumulativeModifier;
};

// The replacement of a definition line that holds the key `color`:
// "color = { r g b }" with each channel x 255 in six significant digits.
std::string FormatColorLine(const CColor& color);
// Each line whose first word is the key `color` replaced by the colour's
// line; every other line as it was. Lines end in "\n".
std::string ReplaceColorLines(const std::string& text, const CColor& color);
