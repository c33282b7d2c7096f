#pragma once
// The staged setup of a new game, in which players fix their technologies
// stage by stage before the start. The front end drives it; until its stages
// exist the manager is never active and reads no templates.

#include "persistence/country_tag.h"

#include <string>

class CTechnology;

class CStagedSetupManager
{
public:
    static CStagedSetupManager& GetInstance();

    // The orders of the unit panels the setup may forbid at a stage.
    enum EOrder
    {
        ORDER_HIGHER_COMMAND,
    };

    bool IsActive() const { return false; }
    // The local player has confirmed the current stage: the unit panels'
    // orders are locked until the next one.
    bool HasLocalPlayerConfirmed() const { return false; }
    bool AllowsOrder(EOrder) const { return true; }
    // The start-up's reset of the setup's lists and stage: the manager holds
    // none until the front end brings the staged setup.
    static void ResetForStart() {}
    // The level the technology stage holds for the tag; 0 when it holds none.
    int GetTechnologyStageLevel(const CCountryTag&, const CTechnology&) const { return 0; }

    // The game setup empties the templates of the game before, then hands
    // the manager the templates file of the chosen staged-setup bookmark.
    void ClearTemplates() { m_TemplatesFile.clear(); }
    // Until the stages exist the file is only noted (and logged), not read.
    void LoadTemplates(const std::string& path);
    const std::string& GetTemplatesFile() const { return m_TemplatesFile; }

private:
    std::string m_TemplatesFile;
};
