#pragma once
// The effects on a country's forces and government: "split_troops" hands a
// share of the forces of the country whose event runs to the scope's country
// (a civil war's split), "load_oob" gives the scope's country the units of a
// unit file, "remove_brigade" takes one named sub-unit away, and
// "form_government_in_exile" sends the government into exile (or back),
// settling the control of its provinces near its host.

#include "script/effect_values.h"

#include <cstdint>
#include <string>

class CCountry;
class CUnit;

// split_troops = <share>: 0.5 is one half.
class CSplitTroopsEffect final : public CValueEffect
{
public:
    // "SPLIT_TROOPS_EFF" with NAME (the root's country) and VALUE (the share in per cent).
    std::string GetDescription(const CEventScope& scope, std::string merged, int counter) const override;
    // Units of the root's country whose draw from the scope falls below the
    // share in per cent move to the scope's country, with their officers,
    // until the share of sub-units (or, for armies, of regiments) is used
    // up; a moved army steps into a neighbouring province its side holds,
    // and the machine that keeps time sends it back against the forces it
    // left. The share of manpower follows. Nothing when either country is
    // missing or both are one.
    void Execute(CEventScope& scope, int option) const override;

    // Whether the unit may change sides: not carried, carrying or leading
    // a fleet's units, not fighting, not a theatre, not lent.
    static bool CanSplit(const CUnit& unit);

private:
    struct SBudget
    {
        std::int64_t m_SubUnits = 0;
        std::int64_t m_Regiments = 0;
    };
    // The unit leaves the source for the receiver with its officers.
    static void Transfer(CUnit& unit, CCountry& source, CCountry& receiver, SBudget& budget);
    // A moved army steps aside into the first neighbour held by either side
    // where no one else's units stand.
    static void StepAside(CUnit& unit, const CCountry& source, const CCountry& receiver);
};

// load_oob = "<unit file>": one file name in the scenario's units folder.
class CLoadOOBEffect final : public CStringEffect
{
public:
    // The localised text whose key is the file name.
    std::string GetDescription(const CEventScope& scope, std::string merged, int counter) const override;
    // The file's units join the scope's country. A name that is not one
    // plain file name, and a file the units folder does not hold, are
    // logged and load nothing.
    void Execute(CEventScope& scope, int option) const override;

    // The path under the game's folders of a plain file name in the units
    // folder; empty for a name with a folder, "." or "..", or none.
    static std::string GetUnitFilePath(const std::string& name);
};

// remove_brigade = "<sub-unit name>"
class CRemoveBrigadeEffect final : public CStringEffect
{
public:
    // "REMOVE_BRIGADE" with NAME.
    std::string GetDescription(const CEventScope& scope, std::string merged, int counter) const override;
    // The first sub-unit of the scope's country of that exact name leaves
    // its unit; a unit left with no other sub-unit goes at the next hour.
    void Execute(CEventScope& scope, int option) const override;
};

// form_government_in_exile = yes | no
class CFormGovernmentInExileAction final : public CBoolEffect
{
public:
    // "FORM_GOVERMENT_IN_EXILE" or "REVOKE_GOVERMENT_IN_EXILE".
    std::string GetDescription(const CEventScope& scope, std::string merged, int counter) const override;
    // With a host (the from country), the provinces the scope's country
    // controls on the host's continent or next to it pass to the host where
    // their owner fights it (or either is the rebels), else to their owner;
    // then the government enters (or leaves) exile.
    void Execute(CEventScope& scope, int option) const override;
};
