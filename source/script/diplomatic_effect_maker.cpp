// The keywords of the effects between two countries.

#include "script/diplomatic_effect_maker.h"

#include "persistence/keywords.h"
#include "script/diplomatic_relation_effects.h"
#include "script/diplomatic_state_effects.h"
#include "script/release_vassal_effect.h"
#include "script/succession_effects.h"
#include "script/war_effects.h"

// Maps a keyword to a new, default-constructed effect that the caller owns. The keyword settles
// only the class; the target and other values are still unset at this point. A further effect of
// this family needs its own case here, or its keyword yields null.
std::unique_ptr<CEffect> MakeDiplomaticEffect(int keywordToken)
{
    switch (keywordToken)
    {
    // The two casus belli keywords make different classes, so they cannot be exchanged in scripts.
    case TOKEN_casus_belli: return std::make_unique<CCasusBelliEffect>();
    case TOKEN_add_casus_belli: return std::make_unique<CReversedCasusBelliEffect>();
    case TOKEN_relation: return std::make_unique<CRelationEffect>();
    case TOKEN_create_alliance: return std::make_unique<CCreateAllianceEffect>();
    // The word remove_fow also names a condition among the triggers; in this switch it makes the
    // effect.
    case TOKEN_remove_fow: return std::make_unique<CRemoveFoWEffect>();
    case TOKEN_inherit: return std::make_unique<CInheritEffect>();
    case TOKEN_surrender_inherit: return std::make_unique<CSurrenderInheritEffect>();
    case TOKEN_release: return std::make_unique<CReleaseEffect>();
    case TOKEN_do_election: return std::make_unique<CElectionEffect>();
    case TOKEN_kill_leader: return std::make_unique<CKillLeaderEffect>();
    case TOKEN_guarantee: return std::make_unique<CGuaranteeEffect>();
    case TOKEN_end_guarantee: return std::make_unique<CEndGuaranteeEffect>();
    case TOKEN_military_access: return std::make_unique<CGrantMilitaryAccessEffect>();
    case TOKEN_end_military_access: return std::make_unique<CRevokeMilitaryAccessEffect>();
    case TOKEN_non_aggression_pact: return std::make_unique<CStartNonAggressionEffect>();
    case TOKEN_end_non_aggression_pact: return std::make_unique<CEndNonAggressionEffect>();
    // Like end_guarantee and end_non_aggression_pact, this ends an existing tie through a class of
    // its own, not through a flag on the class that starts one.
    case TOKEN_leave_alliance: return std::make_unique<CLeaveAllianceEffect>();
    case TOKEN_end_war: return std::make_unique<CEndWarEffect>();
    case TOKEN_create_vassal: return std::make_unique<CCreateVassalEffect>();
    case TOKEN_release_vassal: return std::make_unique<CReleaseVassalEffect>();
    case TOKEN_war: return std::make_unique<CWarEffect>();
    case TOKEN_undeclared_war: return std::make_unique<CUndeclaredWarRegionEffect>();
    case TOKEN_add_wargoal: return std::make_unique<CWarGoalEffect>();
    // Null is an ordinary answer meaning "not of this family", so nothing is logged and the caller
    // must test for it.
    default: return nullptr;
    }
}
