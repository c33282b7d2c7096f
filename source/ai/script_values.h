#pragma once
// The value types every script sees (fixed-point numbers, country tags, dates,
// strings) as arguments and results of script calls from the game
// (CScriptCall). Results are taken only from a value of the class itself.

#include "persistence/script_call.h"

class CFixedPoint;
class CFixedPoint64;
class CCountryTag;
class CDecision;
class CEventScope;
struct CGoodsValues;
class COrvDate;
class CString;
class CTradeRoute;
class CAlignment;
class CConstruction;
class CContinent;
class CConvoy;
class CFaction;
class CIdeologyData;
class CMinister;
class CProvince;
class CRegion;
class CSpyPresence;
class CStrategicWarfare;
class CTechnologyStatus;
class CUnitList;
class CCountry;
class COrvAI;
class CAIAgent;
class CWar;
template <class T>
class CArray;

void PushScriptValue(lua_State* state, const CFixedPoint& value);
void PushScriptValue(lua_State* state, const CFixedPoint64& value);
void PushScriptValue(lua_State* state, const CCountryTag& value);
// A real country's tag is one shared userdata per state (scripts cannot
// change a tag, and some scripts are called for every pair of countries);
// other tags are pushed as new values. Unprotected: call it where a Lua error
// may be raised.
void PushSharedCountryTag(lua_State* state, const CCountryTag& tag);
void PushScriptValue(lua_State* state, const COrvDate& value);
void PushScriptValue(lua_State* state, const CString& value);
// A copy the script owns.
void PushScriptValue(lua_State* state, const CGoodsValues& value);

// A decision and a scope cross as references, valid for the one call.
void PushScriptValue(lua_State* state, const CDecision* decision);
void PushScriptValue(lua_State* state, CEventScope* scope);
// A trade route crosses as a reference, valid for the one call.
void PushScriptValue(lua_State* state, const CTradeRoute* route);
// The records of a country and the map's objects cross as references, valid
// for the one call.
void PushScriptValue(lua_State* state, const CAlignment* alignment);
void PushScriptValue(lua_State* state, CFaction* faction);
void PushScriptValue(lua_State* state, const CIdeologyData* data);
void PushScriptValue(lua_State* state, CMinister* minister);
void PushScriptValue(lua_State* state, const CSpyPresence* presence);
void PushScriptValue(lua_State* state, const CStrategicWarfare* warfare);
void PushScriptValue(lua_State* state, const CTechnologyStatus* status);
void PushScriptValue(lua_State* state, const CProvince* province);
void PushScriptValue(lua_State* state, const CUnitList* units);
void PushScriptValue(lua_State* state, const CConstruction* item);
void PushScriptValue(lua_State* state, const CConvoy* convoy);
void PushScriptValue(lua_State* state, const CRegion* region);
void PushScriptValue(lua_State* state, const CContinent* continent);
// The country and its AI object cross as references, valid for the one call;
// null is nil.
void PushScriptValue(lua_State* state, CCountry* country);
void PushScriptValue(lua_State* state, COrvAI* ai);
// An agent handed to its own script functions, and a war, as references
// valid for the one call; null is nil.
void PushScriptValue(lua_State* state, CAIAgent* agent);
void PushScriptValue(lua_State* state, CWar* war);
// Copies the script owns, as CArrayCountryTag and CArrayFix.
void PushScriptValue(lua_State* state, const CArray<CCountryTag>& tags);
void PushScriptValue(lua_State* state, const CArray<CFixedPoint>& values);

bool ReadScriptValue(lua_State* state, int index, CFixedPoint& value);
bool ReadScriptValue(lua_State* state, int index, CFixedPoint64& value);
bool ReadScriptValue(lua_State* state, int index, CCountryTag& value);
bool ReadScriptValue(lua_State* state, int index, COrvDate& value);
bool ReadScriptValue(lua_State* state, int index, CString& value);
