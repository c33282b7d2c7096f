#pragma once
// Scenarios: the campaigns a game can start from, one file each in the folder
// "scenarios". Each names its dates, the countries shown and those a player
// may choose, the provinces it covers, the camera's limits and starting point,
// its victory conditions and its events file. All of them are read once at
// start-up into one list, latest start date first.

#include "core/list.h"
#include "maths/fixed_point.h"
#include "persistence/country_tag.h"
#include "persistence/persistent.h"
#include "rules/date.h"

#include <string>
#include <string_view>
#include <vector>

class CScenario : public CPersistent
{
public:
    static constexpr int DEFAULT_CAMERA_HEIGHT = 900;
    static constexpr int DEFAULT_CAMERA_CENTER_X = 2900;
    static constexpr int DEFAULT_CAMERA_CENTER_Y = 1100;

    // Every field at its default and the given name.
    explicit CScenario(std::string name);

    // The name of the scenario of a file: the file name up to its first ".".
    static std::string NameFromFileName(std::string_view fileName);

    // Scenarios are only read.
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    void PostRead() override;

    const std::string& GetName() const { return m_Name; }
    const std::string& GetTitle() const { return m_Title; }
    const std::string& GetDescription() const { return m_Description; }
    // The title and description keys rendered in the current language.
    std::string GetLocalisedName() const;
    std::string GetLocalisedDesc() const;
    const std::string& GetIcon() const { return m_Icon; }
    const CList<CCountryTag>& GetSelectableCountries() const { return m_SelectableCountries; }
    const CList<CCountryTag>& GetCountries() const { return m_Countries; }
    // Every "provinces" block and the provinces of every region of every
    // "regions" block, in file order; an id named twice is there twice.
    const std::vector<int>& GetProvinces() const { return m_Provinces; }
    const COrvDate& GetStartDate() const { return m_StartDate; }
    const COrvDate& GetEndDate() const { return m_EndDate; }
    const std::string& GetEvents() const { return m_Events; }
    const std::string& GetVictoryConditions() const { return m_VictoryConditions; }
    int GetCameraHeight() const { return m_CameraHeight; }
    int GetCameraMinX() const { return m_CameraMinX; }
    int GetCameraMaxX() const { return m_CameraMaxX; }
    int GetCameraMinY() const { return m_CameraMinY; }
    int GetCameraMaxY() const { return m_CameraMaxY; }
    int GetCameraCenterX() const { return m_CameraCenterX; }
    int GetCameraCenterY() const { return m_CameraCenterY; }
    int GetVictoryConditionsToWin() const { return m_VictoryConditionsToWin; }
    int GetNumberOfVictoryConditions() const { return m_NumberOfVictoryConditions; }
    CFixedPoint64 GetReinforcement() const { return m_Reinforcement; }
    bool AreStrategicResourcesEnabled() const { return m_StrategicResourcesEnabled; }

private:
    // A tag of the country database is appended; any other text is logged.
    void ReadCountry(CReader& reader, CList<CCountryTag>& countries);
    // Province ids below 0 name no province and are logged and dropped.
    void AppendProvinces(const std::vector<int>& provinces, const char* source);

    std::string m_Name;
    std::string m_Title;
    std::string m_Description;
    std::string m_Icon;
    CList<CCountryTag> m_SelectableCountries;
    CList<CCountryTag> m_Countries;
    std::vector<int> m_Provinces;
    COrvDate m_StartDate;
    COrvDate m_EndDate;
    std::string m_Events;
    std::string m_VictoryConditions;
    int m_CameraHeight = DEFAULT_CAMERA_HEIGHT;
    int m_CameraMinX = -1;
    int m_CameraMaxX = -1;
    int m_CameraMinY = -1;
    int m_CameraMaxY = -1;
    int m_CameraCenterX = DEFAULT_CAMERA_CENTER_X;
    int m_CameraCenterY = DEFAULT_CAMERA_CENTER_Y;
    int m_VictoryConditionsToWin = 0;
    int m_NumberOfVictoryConditions = 0;
    CFixedPoint64 m_Reinforcement;
    bool m_StrategicResourcesEnabled = false;
};

// The list of the program's scenarios, latest start date first; scenarios of
// the same start date stay in the order they were added. It owns them.
class CScenarioList
{
public:
    CScenarioList() = default;
    CScenarioList(const CScenarioList&) = delete;
    CScenarioList& operator=(const CScenarioList&) = delete;
    ~CScenarioList();

    // The program's list, made empty on first use.
    static CScenarioList& GetInstance();
    // Deletes the program's list with its scenarios; the next GetInstance
    // makes an empty one.
    static void Delete();

    // Takes ownership and inserts the scenario before the first one whose
    // start date is earlier than its own, or at the end.
    void AddScenario(CScenario* scenario);
    // The first scenario whose name equals the text exactly; null when none does.
    CScenario* FindByName(std::string_view name) const;

    const CList<CScenario*>& GetScenarios() const { return m_Scenarios; }
    int GetCount() const { return m_Scenarios.GetSize(); }

private:
    CList<CScenario*> m_Scenarios;
};

// Reads every file of the folder "scenarios" whose name contains ".txt", in
// the order listed, into the program's list. Answers how many were added.
int LoadScenarios();
