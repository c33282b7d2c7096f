#pragma once
// The fixture of the diplomacy tests: five countries (GER, ENG, SOV, FRA,
// ITA) that each own a province, two factions, the align-towards and
// mobilisation modifiers, a few casus belli types, the live game state set
// up on 1936.1.1, every message type of the game, and an in-game shell that
// records the messages.

#include "country/country.h"
#include "country/country_database.h"
#include "diplomacy/casus_belli_type.h"
#include "diplomacy/diplomacy_status.h"
#include "gamestate/current_game_state.h"
#include "institutions/faction.h"
#include "institutions/ideology.h"
#include "map/province.h"
#include "messagehandler/message_handler.h"
#include "messagehandler/message_type_names.h"
#include "rules/defines.h"
#include "rules/static_modifier.h"
#include "source/institutions/institutions_fixture.h"
#include "source/messagehandler/recording_shell.h"
#include "vfs/virtual_file_system.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace diplomacy_test
{
inline const char* const CASUS_BELLI_TYPES =
    "peace_order = { conquer always_ok never_ok }\n"
    "conquer = { po_annex = yes }\n"
    "always_ok = { always = yes is_valid = { } }\n"
    "never_ok = { always = yes is_valid = { or = { } } }\n";

class CDiplomacyTest : public CInstitutionsTest
{
protected:
    void SetUp() override
    {
        CInstitutionsTest::SetUp();
        SetTexts(GetTexts());
        CCurrentGameState::SetInstance(nullptr);
        CIdeologyDataBase::GetInstance().Load(
            Reader("democracy = { faction = { tag = allies } liberal = { } }\n"
                   "fascism = { faction = { tag = axis } nazi = { } }\n"));
        LoadStaticModifiers(CStaticModifierDataBase::GetInstance(),
                            Reader("align_towards_allies = { } align_towards_axis = { } initial_mobilization = { }"));
        LoadDefinitions();
        CCountryDataBase::GetInstance().Load(Reader(GetCountries()));
        CCasusBelliTypeDataBase::GetInstance().Load(Reader(CASUS_BELLI_TYPES));
        // The set-up looks for the game-play presets: an empty file system has none.
        m_OwnsFileSystem = !CVirtualFileSystem::IsInitialised() && CVirtualFileSystem::Initialise();
        State().SetUpAtStart("");
        GiveProvinces();
        State().SetDate(COrvDate("1936.1.1.0"));
        std::string types;
        for (const char* name : MESSAGE_TYPE_NAMES)
            types += std::string(name) + " = { }\n";
        CMessageHandler::GetInstance().ReadMessageTypes(Reader(types));
        State().SetInGameIdler(&m_Shell);
        ClearLog();
    }
    void TearDown() override
    {
        CCurrentGameState::SetInstance(nullptr);
        CMessageHandler::SetInstance(nullptr);
        CCasusBelliTypeDataBase::SetInstance(nullptr);
        m_Provinces.clear();
        if (m_OwnsFileSystem)
            CVirtualFileSystem::Shutdown();
        CInstitutionsTest::TearDown();
    }

    // Every country but the null one owns the province of its index, which
    // the game holds under that id.
    void GiveProvinces()
    {
        m_Provinces.clear();
        std::vector<CProvince*> byId(1, nullptr);
        for (CCountry* country : CCountryDataBase::GetInstance().GetCountries())
        {
            const int index = country->GetTag().GetIndex();
            if (index == 0)
                continue;
            m_Provinces.push_back(std::make_unique<CProvince>(index));
            country->AddOwnedProvince(m_Provinces.back().get());
            byId.resize(std::max<std::size_t>(byId.size(), static_cast<std::size_t>(index) + 1), nullptr);
            byId[static_cast<std::size_t>(index)] = m_Provinces.back().get();
        }
        State().SetProvinces(byId);
    }
    // The game state reset, as at the start of a load, the countries given
    // their provinces again.
    void ResetGame()
    {
        State().Reset();
        GiveProvinces();
    }

    // The texts the countries and wars are named with, set before the countries load.
    virtual std::vector<SLocalisationRow> GetTexts() const { return {}; }
    virtual std::string GetCountries() const
    {
        return "GER = { color = { 1 2 3 } } ENG = { color = { 4 5 6 } }\n"
               "SOV = { color = { 7 8 9 } } FRA = { color = { 1 1 1 } }\n"
               "ITA = { color = { 2 2 2 } }";
    }
    // Definitions that size the countries' tables, loaded before the countries.
    virtual void LoadDefinitions() {}

    static CCurrentGameState& State() { return CCurrentGameState::Get(); }
    static CCountryTag Tag(const char* letters) { return CCountryDataBase::GetInstance().GetTag(letters); }
    static CCountry& Country(const char* letters) { return *Tag(letters).GetCountry(); }
    static CDiplomacyStatus& Status(const char* holder, const char* target)
    {
        return *Country(holder).GetRelation(Tag(target).GetIndex());
    }
    static CFaction& Faction(const char* tag) { return CIdeologyDataBase::GetInstance().GetFaction(tag); }
    static void SetDiplomacyDefine(EDiplomacyDefine define, int raw)
    {
        CDefines::GetInstance().GetGroup(CDefines::GROUP_DIPLOMACY)[static_cast<std::size_t>(define)] = raw;
    }
    static void AdvanceHours(int hours)
    {
        COrvDate date = State().GetDate();
        date.AddHours(hours);
        State().SetDate(date);
    }
    // A relation of the kind between the two, started now, added to the game.
    template <class T>
    static T* Add(const char* first, const char* second, T* relation = new T)
    {
        relation->SetFirst(Tag(first));
        relation->SetSecond(Tag(second));
        relation->SetStartDate(State().GetDate());
        State().GetDiplomacy().AddRelation(relation);
        return relation;
    }
    static int RelationCount() { return State().GetDiplomacy().GetRelations().GetSize(); }

    CRecordingShell m_Shell;
    bool m_OwnsFileSystem = false;
    std::vector<std::unique_ptr<CProvince>> m_Provinces;
};
} // namespace diplomacy_test
