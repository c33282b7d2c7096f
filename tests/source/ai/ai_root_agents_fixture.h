#pragma once
// The war map of ai_war_map_fixture.h with theatres of GER, each run by a
// root military agent in GER's AI list on a corps headquarters of its own,
// and units kept in GER's unit list; for the country routines that weigh or
// move forces between the root agents. The unit types hold the land, air
// and naval kinds those routines tell apart.

#include "ai/ai_strategy.h"
#include "country/country.h"
#include "map/area_border.h"
#include "orders/unit_plan.h"
#include "source/ai/ai_war_map_fixture.h"
#include "unitcommands/organisation_commands.h"
#include "units/owned_units.h"
#include "units/theatre.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class AIRootAgentsTest : public AIWarMapTest
{
protected:
    std::string GetUnitTypes() const override
    {
        return "infantry_brigade = { type = land max_strength = 10 default_organisation = 30 maximum_speed = 6 "
               "transport_weight = 2 }\n"
               "motorized_brigade = { type = land max_strength = 10 default_organisation = 30 maximum_speed = 12 }\n"
               "paratrooper_brigade = { type = land max_strength = 10 default_organisation = 30 maximum_speed = 6 }\n"
               "tactical_bomber = { type = air max_strength = 100 default_organisation = 30 maximum_speed = 300 }\n"
               "transport_plane = { type = air max_strength = 100 default_organisation = 30 maximum_speed = 300 }\n"
               "transport_ship = { type = naval transport = yes max_strength = 100 default_organisation = 30 "
               "maximum_speed = 10 transport_capability = 10 }\n"
               "submarine = { type = naval is_sub = yes max_strength = 100 default_organisation = 30 "
               "maximum_speed = 10 }\n"
               "destroyer = { type = naval max_strength = 100 default_organisation = 30 maximum_speed = 10 }\n"
               "battleship = { type = naval capital = yes max_strength = 100 default_organisation = 30 "
               "maximum_speed = 10 }\n";
    }

    void TearDown() override
    {
        // The agents let go of their units before the units go.
        m_Agent.reset();
        CloseCall();
        Ger().GetCountry()->GetAIStrategy().DeleteTheatres();
        Ger().GetCountry()->GetUnits().Clear();
        AIWarMapTest::TearDown();
    }

    // A theatre of GER over the provinces, one border each, facing the
    // enemies given (front borders unless told otherwise).
    CTheatre& Theatre(std::uint32_t id, const std::vector<int>& provinces, const std::vector<CCountryTag>& enemies,
                      bool front = true)
    {
        auto theatre = std::make_unique<CTheatre>(Ger());
        theatre->RegisterId(CID(CTheatre::ID_TYPE, id));
        for (std::size_t i = 0; i < provinces.size(); ++i)
        {
            auto border = std::make_unique<CAreaBorder>();
            border->GetProvinces().push_back(&Province(provinces[i]));
            border->SetFront(front);
            if (!enemies.empty())
                border->SetLocalEnemy(enemies[std::min(i, enemies.size() - 1)]);
            theatre->AddFront(std::move(border), false);
        }
        return Ger().GetCountry()->GetAIStrategy().AddTheatre(std::move(theatre));
    }

    // A unit of GER in its unit list, with one sub-unit of each type named.
    CUnit& Own(int level, int location, const std::vector<std::string>& types = {})
    {
        std::unique_ptr<CUnit> unit = CUnit::Create(level);
        unit->SetOwner(Ger());
        for (const std::string& type : types)
        {
            std::unique_ptr<CSubUnit> subUnit = CSubUnit::Create(TOKEN_regiment);
            subUnit->SetDefinition(*CSubUnitDataBase::GetInstance().FindByName(type));
            subUnit->SetStrength(subUnit->GetMaxStrength(false, false));
            subUnit->SetOrganisation(CFixedPoint(30));
            unit->AddSubUnit(std::move(subUnit));
        }
        unit->RecalculateStats(true);
        unit->SetLocation(&Province(location));
        unit->RegisterId(CUnit::TakeNewId());
        return Ger().GetCountry()->AddUnit(std::move(unit));
    }

    // A root agent of the theatre in GER's AI list, on a new corps
    // headquarters at the location; its plan has the location as its
    // operations area, and what attaching posted is dropped.
    CAIUnit& RootAgent(CTheatre& theatre, int location)
    {
        CUnit& headquarters = Own(LEVEL_CORPS, location);
        headquarters.GetPlan().SetOpsArea({location});
        theatre.SetUnitId(headquarters.GetId());
        auto* agent = new CAIUnit(*m_AI, Ger());
        m_AI->AddUnitAgent(agent);
        agent->SetTheatreId(theatre.GetId());
        agent->AttachUnit(headquarters);
        Posted();
        return *agent;
    }

    // The units attached by the posted commands, each with the headquarters
    // it went to, in order; a detach must come right before its attach.
    std::vector<std::pair<const CUnit*, const CUnit*>> Attached()
    {
        std::vector<std::pair<const CUnit*, const CUnit*>> attached;
        const CUnit* detached = nullptr;
        for (const auto& command : Posted())
        {
            if (const auto* detach = dynamic_cast<const CDetachUnitCommand*>(command.get()))
                detached = FindObjectById(detach->GetUnitId());
            else if (const auto* attach = dynamic_cast<const CAttachUnitCommand*>(command.get()))
            {
                const CUnit* unit = FindObjectById(attach->GetUnitId());
                if (unit != nullptr && unit->GetParent() != nullptr)
                    EXPECT_EQ(detached, unit) << "an attach of a unit with a parent without its detach";
                attached.emplace_back(unit, FindObjectById(attach->GetParentId()));
                detached = nullptr;
            }
        }
        return attached;
    }
};
