/*
 * Gives five map mode operations of the shell empty bodies; the one getter returns null.
 */
#include "application/in_game_idler.h"
CReferenceObject* CInGameIdler::GetTargetObject() const { return nullptr; }
void CInGameIdler::SetTargetObject(CReferenceObject*) {}
void CInGameIdler::SetMapModeForObject(CUnit*) {}
void CInGameIdler::SetAltStartedTheatreEdit(bool) {}
void CInGameIdler::PostTheatreEditFromBox() {}
