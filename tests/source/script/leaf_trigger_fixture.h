/*
 * Loads a set of global databases from short script texts, then reads condition blocks and
 * evaluates them in a scope set to GER. The definitions are loaded before the countries, because
 * GER's ministers name ideologies, and the countries are then handed to the game state. Tests can
 * add provinces through GiveProvince, which the fixture owns while the countries hold plain
 * pointers to them. Teardown therefore removes state and countries before the provinces.
 */
#pragma once
// A small world for the leaf conditions: three countries (GER with two
// ministers), positions, laws, governments, ideologies, two technologies
// (the second allowed by a level of the first), one event modifier, a game
// state on a fixed date, and readers of condition blocks.

#include "country/country.h"
#include "country/country_database.h"
#include "gamestate/current_game_state.h"
#include "institutions/government.h"
#include "institutions/government_position.h"
#include "institutions/ideology.h"
#include "institutions/law.h"
#include "institutions/minister.h"
#include "institutions/technology.h"
#include "map/province.h"
#include "persistence/id_registry.h"
#include "rules/static_modifier.h"
#include "script/event_scope.h"
#include "script/trigger.h"
#include "source/institutions/institutions_fixture.h"

#include <deque>
#include <memory>
#include <string>

class CLeafTriggerTest : public CInstitutionsTest
{
protected:
    void SetUp() override
    {
        CInstitutionsTest::SetUp();
        CCurrentGameState::SetInstance(nullptr);
        // Set before the countries are loaded, as their ministers are later found through this
        // registry.
        CIdRegistry::GetInstance().SetMachineId(0, 1);
        CIdeologyDataBase::GetInstance().Load(
            Reader("democracy = { liberal = { } social = { } } fascism = { autocrat = { } }"));
        GetTechnologies().LoadStructure(Reader("folders = { land_folder }\n"
                                               "practical = { infantry_practical }\ntheoretical = { }\n"));
        std::vector<std::unique_ptr<CReader>> files;
        // Rifles go up to level 4 and guns ask for level 2, so a test can stand below, at or above
        // the requirement without running out of levels.
        files.push_back(Reader("tech_rifles = { id = 1 folder = land_folder max_level = 4 }\n"
                               "tech_guns = { id = 2 folder = land_folder max_level = 2 allow = { tech_rifles = 2 } }"));
        GetTechnologies().LoadTechnologies(std::move(files));
        CGovernmentPositionDataBase::GetInstance().Load(
            Reader("head_of_state = { changeable = no } foreign_minister = { } chief_of_army = { }"));
        CLawDataBase::GetInstance().Load(Reader("economy = { civilian = { } war = { } }"));
        CGovernmentDataBase::GetInstance().Load(Reader("republic = { duration = 48 } dictatorship = { }"));
        LoadStaticModifiers(CStaticModifierDataBase::GetInstance(), Reader("war_bonds = { global_money = 0.1 }"));
        // Minister 7 has a start and a death date and minister 8 has neither. The state's date
        // 1938.3.1 lies between 1936.1.1 and 1940.6.1, so 7 is in his time when a test begins.
        CCountryDataBase::GetInstance().Load(
            Reader("GER = { color = { 1 1 1 } ministers = {\n"
                   " 7 = { name = \"Karl\" ideology = social start_date = \"1936.1.1\" death_date = \"1940.6.1.12\" }\n"
                   " 8 = { name = \"Otto\" ideology = autocrat } } }\n"
                   "ENG = { color = { 1 1 1 } }\nSOV = { color = { 1 1 1 } }\n"));
        State().SetCountries(CCountryDataBase::GetInstance().GetCountries());
        State().SetDate(COrvDate("1938.3.1"));
        m_Scope.SetCountry(Tag("GER"));
        // Lines logged by the loading are dropped, so a test sees only what its own conditions
        // report.
        ClearLog();
    }
    void TearDown() override
    {
        CCurrentGameState::SetInstance(nullptr);
        CCountryDataBase::DeleteInstance();
        // Countries were given raw pointers to these provinces, so the provinces outlive them.
        m_Provinces.clear();
        CInstitutionsTest::TearDown();
    }

    static CCurrentGameState& State() { return CCurrentGameState::Get(); }
    static CCountryTag Tag(const char* letters) { return CCountryTag::FromText(letters); }
    static CCountry& Country(const char* letters) { return *Tag(letters).GetCountry(); }
    static const CMinister& Minister(int id)
    {
        // Only the ids loaded above, 7 and 8, may be asked for, because the result is dereferenced
        // without a check.
        return *dynamic_cast<const CMinister*>(CIdRegistry::GetInstance().Find(CID(CMinister::ID_TYPE, id)));
    }
    // A condition block read as an owner reads one.
    static std::unique_ptr<CAndTrigger> ReadCondition(const std::string& text)
    {
        // The block is an AND, so several conditions in one text must hold together.
        auto root = std::make_unique<CAndTrigger>();
        root->Read(*Reader(text));
        return root;
    }
    bool Holds(const std::string& text) const { return ReadCondition(text)->IsTrue(m_Scope); }
    bool HoldsIn(const std::string& text, const CEventScope& scope) const { return ReadCondition(text)->IsTrue(scope); }
    // A province of its own owned by the country.
    void GiveProvince(const char* letters)
    {
        // Ids run from 1 in the order of the calls, whichever country gets the province: the first
        // call makes 1, the second 2.
        m_Provinces.push_back(std::make_unique<CProvince>(static_cast<int>(m_Provinces.size()) + 1));
        Country(letters).AddOwnedProvince(m_Provinces.back().get());
    }

    // SetUp fills in only the country. It has no root and no province, and a test that needs them
    // sets them here or passes its own scope to HoldsIn.
    CEventScope m_Scope{0, nullptr};
    std::deque<std::unique_ptr<CProvince>> m_Provinces;
};
