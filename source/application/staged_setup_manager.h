#pragma once
// The staged setup of a new game, in which players fix their technologies
// stage by stage before the start. The front end drives it; until that
// exists the manager is never active.

#include "persistence/country_tag.h"

class CTechnology;

class CStagedSetupManager
{
public:
    static const CStagedSetupManager& GetInstance()
    {
        static const CStagedSetupManager instance;
        return instance;
    }

    bool IsActive() const { return false; }
    // The start-up's reset of the setup's lists and stage: the manager holds
    // none until the front end brings the staged setup.
    static void ResetForStart() {}
    // The level the technology stage holds for the tag; 0 when it holds none.
    int GetTechnologyStageLevel(const CCountryTag&, const CTechnology&) const { return 0; }
};
