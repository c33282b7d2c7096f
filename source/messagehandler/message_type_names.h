#pragma once
// The names of the message types the game raises. Code names a type only
// through these, and the world generator writes a type for every name of the
// list, so that a game finds each of them.

#include <array>

inline constexpr const char* MESSAGE_DIPLOEXPIRE = "DIPLOEXPIRE";
inline constexpr const char* MESSAGE_MILALLWEBAN = "MILALLWEBAN";
inline constexpr const char* MESSAGE_MILALLBAN = "MILALLBAN";
inline constexpr const char* MESSAGE_MILALLBANOTHER = "MILALLBANOTHER";
inline constexpr const char* MESSAGE_WEINFLUENCESTOP = "WEINFLUENCESTOP";
inline constexpr const char* MESSAGE_THEYINFLUENCESTOP = "THEYINFLUENCESTOP";
inline constexpr const char* MESSAGE_OTHERINFLUENCESTOP = "OTHERINFLUENCESTOP";
inline constexpr const char* MESSAGE_WEALIGNSTOP = "WEALIGNSTOP";
inline constexpr const char* MESSAGE_THEYALIGNSTOP = "THEYALIGNSTOP";
inline constexpr const char* MESSAGE_OTHERALIGNSTOP = "OTHERALIGNSTOP";
inline constexpr const char* MESSAGE_WELOSECB = "WELOSECB";
inline constexpr const char* MESSAGE_ALLYTAKEOVER = "ALLYTAKEOVER";
inline constexpr const char* MESSAGE_ALLYTAKEOVERWE = "ALLYTAKEOVERWE";
// The battle types, which open the combat popup.
inline constexpr const char* MESSAGE_ATTACKTHEM = "ATTACKTHEM";
inline constexpr const char* MESSAGE_ATTACKUS = "ATTACKUS";
inline constexpr const char* MESSAGE_AIRATTACKTHEM = "AIRATTACKTHEM";
inline constexpr const char* MESSAGE_AIRATTACKUS = "AIRATTACKUS";
inline constexpr const char* MESSAGE_NAVALATTACKTHEM = "NAVALATTACKTHEM";
inline constexpr const char* MESSAGE_NAVALATTACKUS = "NAVALATTACKUS";
// A bombing of the local player's country starts, by it or against it.
inline constexpr const char* MESSAGE_BOMBTHEM = "BOMBTHEM";
inline constexpr const char* MESSAGE_BOMBUS = "BOMBUS";
// The end of a bombing: our bombers' report, and the report of a bombing on us.
inline constexpr const char* MESSAGE_BOMBENDTHEM = "BOMBENDTHEM";
inline constexpr const char* MESSAGE_BOMBENDUS = "BOMBENDUS";
// A battle of the local player's country ends, by its kind.
inline constexpr const char* MESSAGE_LANDBATTLEOVER = "LANDBATTLEOVER";
inline constexpr const char* MESSAGE_AIRBATTLEOVER = "AIRBATTLEOVER";
inline constexpr const char* MESSAGE_NAVALBATTLEOVER = "NAVALBATTLEOVER";
// A province the local player's country held was taken.
inline constexpr const char* MESSAGE_PROVINCELOST = "PROVINCELOST";

// The events' types: the local player's own, and other countries' by
// whether they offered a choice and are major.
inline constexpr const char* MESSAGE_EVENTHAPPENUS = "EVENTHAPPENUS";
inline constexpr const char* MESSAGE_EVENTHAPPENOTHER = "EVENTHAPPENOTHER";
inline constexpr const char* MESSAGE_EVENTHAPPENOTHEROPTION = "EVENTHAPPENOTHEROPTION";
inline constexpr const char* MESSAGE_MAJOREVENTHAPPENOTHER = "MAJOREVENTHAPPENOTHER";
inline constexpr const char* MESSAGE_MAJOREVENTHAPPENOTHEROPTION = "MAJOREVENTHAPPENOTHEROPTION";
// The decisions' types: the local player's own, with and without a
// province, and other countries' by province and major flag.
inline constexpr const char* MESSAGE_DECISIONUS = "DECISIONUS";
inline constexpr const char* MESSAGE_PROVDECISIONUS = "PROVDECISIONUS";
inline constexpr const char* MESSAGE_DECISIONOTHER = "DECISIONOTHER";
inline constexpr const char* MESSAGE_PROVDECISIONOTHER = "PROVDECISIONOTHER";
inline constexpr const char* MESSAGE_MAJORDECISIONOTHER = "MAJORDECISIONOTHER";
// A mission the local player's country completed, another country
// completed, the local player's country failed, or was given.
inline constexpr const char* MESSAGE_MISSIONDONEUS = "MISSIONDONEUS";
inline constexpr const char* MESSAGE_MISSIONDONEOTHER = "MISSIONDONEOTHER";
inline constexpr const char* MESSAGE_MISSIONFAILEDUS = "MISSIONFAILEDUS";
inline constexpr const char* MESSAGE_NEWMISSIONUS = "NEWMISSIONUS";
// A triggered modifier of the local player's country comes into force or lapses.
inline constexpr const char* MESSAGE_TRIGMOD = "TRIGMOD";
inline constexpr const char* MESSAGE_TRIGMODLOST = "TRIGMODLOST";
// One of the local player's units arrives, by its kind.
inline constexpr const char* MESSAGE_UNITARRIVED_LAND = "UNITARRIVED_LAND";
inline constexpr const char* MESSAGE_UNITARRIVED_NAVAL = "UNITARRIVED_NAVAL";
inline constexpr const char* MESSAGE_UNITARRIVED_AIR = "UNITARRIVED_AIR";
// A raid on a convoy of the local player's country, or by it.
inline constexpr const char* MESSAGE_CONVOY_ATTACK_ON_US = "CONVOY_ATTACK_ON_US";
inline constexpr const char* MESSAGE_WE_ATTACK_CONVOY = "WE_ATTACK_CONVOY";
// A raider of the local player found a convoy too strongly escorted.
inline constexpr const char* MESSAGE_CONVOY_TOO_STRONG = "CONVOY_TOO_STRONG";
// Enemy armies head for a landing on the local player's provinces.
inline constexpr const char* MESSAGE_INVADEDUS = "INVADEDUS";
// A patrol of the local player starts shadowing a foreign fleet.
inline constexpr const char* MESSAGE_PATROLTRACK = "PATROLTRACK";
// Enemy paratroopers landed in a province of the local player.
inline constexpr const char* MESSAGE_PARATROOPEDUS = "PARATROOPEDUS";
// A nuclear weapon hit the local player, was dropped by him, or by others.
inline constexpr const char* MESSAGE_NUKE_ON_US = "NUKE_ON_US";
inline constexpr const char* MESSAGE_WE_NUKE = "WE_NUKE";
inline constexpr const char* MESSAGE_NUKE_ON_OTHER = "NUKE_ON_OTHER";
// An air reserve of the local player swapped fresh wings for worn ones.
inline constexpr const char* MESSAGE_REINFORCE_AIR = "REINFORCE_AIR";
// Rebels rose against the local player, partisans of his country rose, and
// rebels took one of his provinces with an effect.
inline constexpr const char* MESSAGE_REVOLT = "REVOLT";
inline constexpr const char* MESSAGE_PARTISANS = "PARTISANS";
inline constexpr const char* MESSAGE_REVOLTSIEGE = "REVOLTSIEGE";
// A country was released from provinces (everyone hears of it).
inline constexpr const char* MESSAGE_INDEPENDANCE = "INDEPENDANCE";
// A province defected to the local player, from him, or between others.
inline constexpr const char* MESSAGE_THEYDEFECT = "THEYDEFECT";
inline constexpr const char* MESSAGE_WEDEFECT = "WEDEFECT";
inline constexpr const char* MESSAGE_OTHERDEFECT = "OTHERDEFECT";
// The result of an election in the local player's country.
inline constexpr const char* MESSAGE_ELECTIONRESULTS = "ELECTIONRESULTS";
// A research level of the local player completed: a technology of one
// level, or one whose levels go on.
inline constexpr const char* MESSAGE_TECH_ONCE = "TECH_ONCE";
inline constexpr const char* MESSAGE_TECH_REPEAT = "TECH_REPEAT";
// Counter-espionage of the local player caught foreign spies, or caught
// the local player's spies abroad.
inline constexpr const char* MESSAGE_SPIESFOUNDUS = "SPIESFOUNDUS";
inline constexpr const char* MESSAGE_SPIESFOUNDTHEM = "SPIESFOUNDTHEM";
// A technology stolen by the local player's spies (of one level or of
// levels that go on), and one stolen from the local player by a named or an
// unknown thief.
inline constexpr const char* MESSAGE_WE_STEAL_TECH_ONCE = "WE_STEAL_TECH_ONCE";
inline constexpr const char* MESSAGE_WE_STEAL_TECH_REPEAT = "WE_STEAL_TECH_REPEAT";
inline constexpr const char* MESSAGE_TECH_STOLEN = "TECH_STOLEN";
inline constexpr const char* MESSAGE_TECH_STOLEN_BY_UNKNOWN = "TECH_STOLEN_BY_UNKNOWN";
// A trade agreement: accepted (the local player proposed it, was asked, or
// neither), declined (the same three), and cancelled (the same three).
inline constexpr const char* MESSAGE_ACTRAWITHUS = "ACTRAWITHUS";
inline constexpr const char* MESSAGE_WETRADEAG = "WETRADEAG";
inline constexpr const char* MESSAGE_OTHERTRADEAG = "OTHERTRADEAG";
inline constexpr const char* MESSAGE_DETRAWITHUS = "DETRAWITHUS";
inline constexpr const char* MESSAGE_WEDETRA = "WEDETRA";
inline constexpr const char* MESSAGE_DETRAWITHOTHER = "DETRAWITHOTHER";
inline constexpr const char* MESSAGE_WEBRKTRADE = "WEBRKTRADE";
inline constexpr const char* MESSAGE_BRKTRADEUS = "BRKTRADEUS";
inline constexpr const char* MESSAGE_BRKTRADEOTH = "BRKTRADEOTH";
// A new unit's sub-units joined one of our units, or the whole unit attached
// to it.
inline constexpr const char* MESSAGE_TRANSFEREDSUBUNIT = "TRANSFEREDSUBUNIT";
inline constexpr const char* MESSAGE_ATTACHEDUNIT = "ATTACHEDUNIT";
// One of our units left its headquarters, or was disbanded.
inline constexpr const char* MESSAGE_DETACHEDUNIT = "DETACHEDUNIT";
inline constexpr const char* MESSAGE_DISBAND = "DISBAND";
// An underground was found and destroyed: ours, or one in a province we hold.
inline constexpr const char* MESSAGE_OURUNDERGROUNDREMOVED = "OURUNDERGROUNDREMOVED";
inline constexpr const char* MESSAGE_UNDERGROUNDREMOVED = "UNDERGROUNDREMOVED";
// A country stopped its lend-lease to us.
inline constexpr const char* MESSAGE_LENDREVOKE = "LENDREVOKE";

// The country commands: a minister or law appointed by the local player,
// a country mobilised or demobilised (ours, another), a new form of
// government (ours, another), a government in exile returned (by us, by
// another) and a rebel acceptance (ours, another).
inline constexpr const char* MESSAGE_MINISTER_APPOINTED = "MINISTER_APPOINTED";
inline constexpr const char* MESSAGE_LAW_APPOINTED = "LAW_APPOINTED";
inline constexpr const char* MESSAGE_WE_MOBILIZE = "WE_MOBILIZE";
inline constexpr const char* MESSAGE_OTHER_MOBILIZE = "OTHER_MOBILIZE";
inline constexpr const char* MESSAGE_WE_DEMOBILIZE = "WE_DEMOBILIZE";
inline constexpr const char* MESSAGE_OTHER_DEMOBILIZE = "OTHER_DEMOBILIZE";
inline constexpr const char* MESSAGE_NEWFOGWE = "NEWFOGWE";
inline constexpr const char* MESSAGE_NEWFOGOTHER = "NEWFOGOTHER";
inline constexpr const char* MESSAGE_WE_RETURN_EXILE = "WE_RETURN_EXILE";
inline constexpr const char* MESSAGE_RETURN_EXILE = "RETURN_EXILE";
inline constexpr const char* MESSAGE_REBELACCEPTANCEUS = "REBELACCEPTANCEUS";
inline constexpr const char* MESSAGE_REBELACCEPTANCEOTHER = "REBELACCEPTANCEOTHER";
// A declaration of war: ours, on us, between others; a faction partner
// drawn into a war on the attacking or the defending side.
inline constexpr const char* MESSAGE_WEDECLWAR = "WEDECLWAR";
inline constexpr const char* MESSAGE_DECLWAR = "DECLWAR";
inline constexpr const char* MESSAGE_DECLWAROTHER = "DECLWAROTHER";
inline constexpr const char* MESSAGE_FACTIONWAROFF = "FACTIONWAROFF";
inline constexpr const char* MESSAGE_FACTIONWARDEF = "FACTIONWARDEF";
// A call to arms accepted or declined, by viewpoint.
inline constexpr const char* MESSAGE_MILALLHONOUR = "MILALLHONOUR";
inline constexpr const char* MESSAGE_WEMILALLHONOUR = "WEMILALLHONOUR";
inline constexpr const char* MESSAGE_OTHERMILALLHONOUR = "OTHERMILALLHONOUR";
inline constexpr const char* MESSAGE_MILALLDISHONOUR = "MILALLDISHONOUR";
inline constexpr const char* MESSAGE_WEMILALLDISHONOUR = "WEMILALLDISHONOUR";
inline constexpr const char* MESSAGE_OTHERMILALLDISHONOUR = "OTHERMILALLDISHONOUR";
// A non-aggression pact made, refused or cancelled, by viewpoint.
inline constexpr const char* MESSAGE_WENAP = "WENAP";
inline constexpr const char* MESSAGE_THEYNAP = "THEYNAP";
inline constexpr const char* MESSAGE_OTHERNAP = "OTHERNAP";
inline constexpr const char* MESSAGE_THEYREJECTNAP = "THEYREJECTNAP";
inline constexpr const char* MESSAGE_WEREJECTNAP = "WEREJECTNAP";
inline constexpr const char* MESSAGE_OTHERREJECTNAP = "OTHERREJECTNAP";
inline constexpr const char* MESSAGE_WECANCELNAP = "WECANCELNAP";
inline constexpr const char* MESSAGE_THEYCANCELNAP = "THEYCANCELNAP";
inline constexpr const char* MESSAGE_OTHERCANCELNAP = "OTHERCANCELNAP";
// An alliance accepted or declined, by viewpoint.
inline constexpr const char* MESSAGE_MILALLACCEPT = "MILALLACCEPT";
inline constexpr const char* MESSAGE_MILALLWEACCEPT = "MILALLWEACCEPT";
inline constexpr const char* MESSAGE_MILLALLINVACCEPTOTHER = "MILLALLINVACCEPTOTHER";
inline constexpr const char* MESSAGE_MILALLREJECT = "MILALLREJECT";
inline constexpr const char* MESSAGE_MILALLWEREJECT = "MILALLWEREJECT";
inline constexpr const char* MESSAGE_MILLALLJOINREJECTOTHER = "MILLALLJOINREJECTOTHER";
// A guarantee given, by viewpoint.
inline constexpr const char* MESSAGE_WEGUARAT = "WEGUARAT";
inline constexpr const char* MESSAGE_GUARATOUS = "GUARATOUS";
inline constexpr const char* MESSAGE_GUARATOOTHER = "GUARATOOTHER";
// Military access requested and answered, given up or revoked, by viewpoint.
inline constexpr const char* MESSAGE_ACCMILUS = "ACCMILUS";
inline constexpr const char* MESSAGE_WEACCMIL = "WEACCMIL";
inline constexpr const char* MESSAGE_ACCMILOTHER = "ACCMILOTHER";
inline constexpr const char* MESSAGE_DECMILUS = "DECMILUS";
inline constexpr const char* MESSAGE_WEDECMIL = "WEDECMIL";
inline constexpr const char* MESSAGE_DECMILOTHER = "DECMILOTHER";
inline constexpr const char* MESSAGE_WECANMIL = "WECANMIL";
inline constexpr const char* MESSAGE_CANCMILUS = "CANCMILUS";
inline constexpr const char* MESSAGE_CANMILOTHE = "CANMILOTHE";
// Military access offered and answered, by viewpoint.
inline constexpr const char* MESSAGE_OFFACCMILUS = "OFFACCMILUS";
inline constexpr const char* MESSAGE_WEOFFACCMIL = "WEOFFACCMIL";
inline constexpr const char* MESSAGE_OFFACCMILOTHER = "OFFACCMILOTHER";
inline constexpr const char* MESSAGE_OFFDECMILUS = "OFFDECMILUS";
inline constexpr const char* MESSAGE_WEDECOFFMIL = "WEDECOFFMIL";
inline constexpr const char* MESSAGE_DECOFFMILOTHER = "DECOFFMILOTHER";
// An influence or an alignment started, by viewpoint.
inline constexpr const char* MESSAGE_WEINFLUENCE = "WEINFLUENCE";
inline constexpr const char* MESSAGE_THEYINFLUENCE = "THEYINFLUENCE";
inline constexpr const char* MESSAGE_OTHERINFLUENCE = "OTHERINFLUENCE";
inline constexpr const char* MESSAGE_WEALIGN = "WEALIGN";
inline constexpr const char* MESSAGE_THEYALIGN = "THEYALIGN";
inline constexpr const char* MESSAGE_OTHERALIGN = "OTHERALIGN";
// An embargo imposed or lifted, by viewpoint.
inline constexpr const char* MESSAGE_WEEMBARGO = "WEEMBARGO";
inline constexpr const char* MESSAGE_THEYEMBARGO = "THEYEMBARGO";
inline constexpr const char* MESSAGE_OTHEREMBARGO = "OTHEREMBARGO";
inline constexpr const char* MESSAGE_WECANCELEMBARGO = "WECANCELEMBARGO";
inline constexpr const char* MESSAGE_THEYCANCELEMBARGO = "THEYCANCELEMBARGO";
inline constexpr const char* MESSAGE_OTHERCANCELEMBARGO = "OTHERCANCELEMBARGO";
// A country annexed another; a cut-off unit went home; a lent unit came
// back to its owner (to the owner, to the borrower).
inline constexpr const char* MESSAGE_ANNEX = "ANNEX";
inline constexpr const char* MESSAGE_SHATTERED = "SHATTERED";
inline constexpr const char* MESSAGE_EXPRETURNEDWE = "EXPRETURNEDWE";
inline constexpr const char* MESSAGE_EXPRETURNED = "EXPRETURNED";
// A government in exile came home as a vassal: to the holder, to the
// exile, to anyone else.
inline constexpr const char* MESSAGE_GIESWAP = "GIESWAP";
inline constexpr const char* MESSAGE_GIESWAPFORUS = "GIESWAPFORUS";
inline constexpr const char* MESSAGE_GIESWAPOTHER = "GIESWAPOTHER";

// Faction entry, lend-lease and expeditionary force answers; the misspellings
// are the types' own names.
inline constexpr const char* MESSAGE_FACTIONJOINACCEPT = "FACTIONJOINACCEPT";
inline constexpr const char* MESSAGE_FACTIONINVITEACCEPT = "FACTIONINVITEACCEPT";
inline constexpr const char* MESSAGE_FACTIONJOINACCEPTOTHER = "FACTIONJOINACCEPTOTHER";
inline constexpr const char* MESSAGE_FACTIONJOINDECLINCE = "FACTIONJOINDECLINCE";
inline constexpr const char* MESSAGE_FACTIONINVITEDECLINCE = "FACTIONINVITEDECLINCE";
inline constexpr const char* MESSAGE_LENDACCEPT = "LENDACCEPT";
inline constexpr const char* MESSAGE_LENDDECLINE = "LENDDECLINE";
inline constexpr const char* MESSAGE_LENDOFFERACCEPT = "LENDOFFERACCEPT";
inline constexpr const char* MESSAGE_LENDOFFERREFUSED = "LENDOFFERREFUSED";
inline constexpr const char* MESSAGE_OUREXPACC = "OUREXPACC";
inline constexpr const char* MESSAGE_OUREXPDEC = "OUREXPDEC";
inline constexpr const char* MESSAGE_EXPOTHER = "EXPOTHER";
// A surrender carried out: ours, to us, between others; a peace offer
// accepted or declined.
inline constexpr const char* MESSAGE_WESURRENDER = "WESURRENDER";
inline constexpr const char* MESSAGE_THEYSURRENDERUS = "THEYSURRENDERUS";
inline constexpr const char* MESSAGE_THEYSURRENDER = "THEYSURRENDER";
inline constexpr const char* MESSAGE_PEACEACCEPT = "PEACEACCEPT";
inline constexpr const char* MESSAGE_PEACEDECLINE = "PEACEDECLINE";

// A chat line of a multiplayer game.
inline constexpr const char* MESSAGE_CHATMESSAGE = "CHATMESSAGE";

// Licence purchases and debt permissions.
inline constexpr const char* MESSAGE_LICBUYACCEPT = "LICBUYACCEPT";
inline constexpr const char* MESSAGE_LICBUYDECLINE = "LICBUYDECLINE";
inline constexpr const char* MESSAGE_DEBTREVOKE = "DEBTREVOKE";
inline constexpr const char* MESSAGE_DEBTALLOWACCEPT = "DEBTALLOWACCEPT";
inline constexpr const char* MESSAGE_DEBTALLOWDECLINE = "DEBTALLOWDECLINE";

inline constexpr std::array<const char*, 6> COMBAT_MESSAGE_TYPES = {
    MESSAGE_ATTACKTHEM,    MESSAGE_ATTACKUS,       MESSAGE_AIRATTACKTHEM,
    MESSAGE_AIRATTACKUS,   MESSAGE_NAVALATTACKTHEM, MESSAGE_NAVALATTACKUS,
};

// Every name above.
inline constexpr std::array<const char*, 186> MESSAGE_TYPE_NAMES = {
    MESSAGE_DIPLOEXPIRE,   MESSAGE_MILALLWEBAN,  MESSAGE_MILALLBAN,       MESSAGE_MILALLBANOTHER, MESSAGE_WELOSECB,
    MESSAGE_ALLYTAKEOVER,  MESSAGE_ALLYTAKEOVERWE, MESSAGE_ATTACKTHEM,    MESSAGE_ATTACKUS,       MESSAGE_AIRATTACKTHEM,
    MESSAGE_AIRATTACKUS,   MESSAGE_NAVALATTACKTHEM, MESSAGE_NAVALATTACKUS,
    MESSAGE_EVENTHAPPENUS, MESSAGE_EVENTHAPPENOTHER, MESSAGE_EVENTHAPPENOTHEROPTION, MESSAGE_MAJOREVENTHAPPENOTHER,
    MESSAGE_MAJOREVENTHAPPENOTHEROPTION, MESSAGE_DECISIONUS, MESSAGE_PROVDECISIONUS, MESSAGE_DECISIONOTHER,
    MESSAGE_PROVDECISIONOTHER, MESSAGE_MAJORDECISIONOTHER, MESSAGE_MISSIONDONEUS, MESSAGE_MISSIONDONEOTHER,
    MESSAGE_MISSIONFAILEDUS, MESSAGE_NEWMISSIONUS, MESSAGE_TRIGMOD, MESSAGE_TRIGMODLOST,
    MESSAGE_UNITARRIVED_LAND, MESSAGE_UNITARRIVED_NAVAL, MESSAGE_UNITARRIVED_AIR,
    MESSAGE_CONVOY_ATTACK_ON_US, MESSAGE_WE_ATTACK_CONVOY, MESSAGE_CONVOY_TOO_STRONG, MESSAGE_INVADEDUS,
    MESSAGE_BOMBTHEM, MESSAGE_BOMBUS, MESSAGE_LANDBATTLEOVER, MESSAGE_AIRBATTLEOVER, MESSAGE_NAVALBATTLEOVER,
    MESSAGE_PATROLTRACK,   MESSAGE_PROVINCELOST, MESSAGE_CHATMESSAGE,
    MESSAGE_PARATROOPEDUS, MESSAGE_NUKE_ON_US, MESSAGE_WE_NUKE, MESSAGE_NUKE_ON_OTHER, MESSAGE_REINFORCE_AIR,
    MESSAGE_REVOLT,        MESSAGE_PARTISANS,    MESSAGE_REVOLTSIEGE,     MESSAGE_INDEPENDANCE,   MESSAGE_THEYDEFECT,
    MESSAGE_WEDEFECT,      MESSAGE_OTHERDEFECT,
    MESSAGE_BOMBENDTHEM,   MESSAGE_BOMBENDUS,     MESSAGE_ELECTIONRESULTS,
    MESSAGE_TECH_ONCE,     MESSAGE_TECH_REPEAT,
    MESSAGE_SPIESFOUNDUS,  MESSAGE_SPIESFOUNDTHEM, MESSAGE_WE_STEAL_TECH_ONCE, MESSAGE_WE_STEAL_TECH_REPEAT,
    MESSAGE_TECH_STOLEN,   MESSAGE_TECH_STOLEN_BY_UNKNOWN,
    MESSAGE_ACTRAWITHUS,   MESSAGE_WETRADEAG,    MESSAGE_OTHERTRADEAG,    MESSAGE_DETRAWITHUS,    MESSAGE_WEDETRA,
    MESSAGE_DETRAWITHOTHER, MESSAGE_WEBRKTRADE,  MESSAGE_BRKTRADEUS,      MESSAGE_BRKTRADEOTH,
    MESSAGE_TRANSFEREDSUBUNIT, MESSAGE_ATTACHEDUNIT, MESSAGE_OURUNDERGROUNDREMOVED, MESSAGE_UNDERGROUNDREMOVED,
    MESSAGE_WEINFLUENCESTOP, MESSAGE_THEYINFLUENCESTOP, MESSAGE_OTHERINFLUENCESTOP,
    MESSAGE_DETACHEDUNIT, MESSAGE_DISBAND,
    MESSAGE_WEALIGNSTOP,   MESSAGE_THEYALIGNSTOP, MESSAGE_OTHERALIGNSTOP,
    MESSAGE_MINISTER_APPOINTED, MESSAGE_LAW_APPOINTED, MESSAGE_WE_MOBILIZE, MESSAGE_OTHER_MOBILIZE,
    MESSAGE_WE_DEMOBILIZE, MESSAGE_OTHER_DEMOBILIZE, MESSAGE_NEWFOGWE, MESSAGE_NEWFOGOTHER,
    MESSAGE_WE_RETURN_EXILE, MESSAGE_RETURN_EXILE, MESSAGE_REBELACCEPTANCEUS, MESSAGE_REBELACCEPTANCEOTHER,
    MESSAGE_WEDECLWAR,     MESSAGE_DECLWAR,      MESSAGE_DECLWAROTHER,    MESSAGE_FACTIONWAROFF,  MESSAGE_FACTIONWARDEF,
    MESSAGE_MILALLHONOUR,  MESSAGE_WEMILALLHONOUR, MESSAGE_OTHERMILALLHONOUR, MESSAGE_MILALLDISHONOUR,
    MESSAGE_WEMILALLDISHONOUR, MESSAGE_OTHERMILALLDISHONOUR,
    MESSAGE_WENAP,         MESSAGE_THEYNAP,      MESSAGE_OTHERNAP,        MESSAGE_THEYREJECTNAP,  MESSAGE_WEREJECTNAP,
    MESSAGE_OTHERREJECTNAP, MESSAGE_WECANCELNAP, MESSAGE_THEYCANCELNAP,   MESSAGE_OTHERCANCELNAP,
    MESSAGE_MILALLACCEPT, MESSAGE_MILALLWEACCEPT, MESSAGE_MILLALLINVACCEPTOTHER, MESSAGE_MILALLREJECT,
    MESSAGE_MILALLWEREJECT, MESSAGE_MILLALLJOINREJECTOTHER, MESSAGE_WEGUARAT, MESSAGE_GUARATOUS,
    MESSAGE_GUARATOOTHER, MESSAGE_ACCMILUS, MESSAGE_WEACCMIL, MESSAGE_ACCMILOTHER,
    MESSAGE_DECMILUS, MESSAGE_WEDECMIL, MESSAGE_DECMILOTHER, MESSAGE_WECANMIL,
    MESSAGE_CANCMILUS, MESSAGE_CANMILOTHE, MESSAGE_OFFACCMILUS, MESSAGE_WEOFFACCMIL,
    MESSAGE_OFFACCMILOTHER, MESSAGE_OFFDECMILUS, MESSAGE_WEDECOFFMIL, MESSAGE_DECOFFMILOTHER,
    MESSAGE_WEINFLUENCE, MESSAGE_THEYINFLUENCE, MESSAGE_OTHERINFLUENCE, MESSAGE_WEALIGN,
    MESSAGE_THEYALIGN, MESSAGE_OTHERALIGN, MESSAGE_WEEMBARGO, MESSAGE_THEYEMBARGO,
    MESSAGE_OTHEREMBARGO, MESSAGE_WECANCELEMBARGO, MESSAGE_THEYCANCELEMBARGO, MESSAGE_OTHERCANCELEMBARGO,
    MESSAGE_LENDREVOKE,
    MESSAGE_ANNEX, MESSAGE_SHATTERED, MESSAGE_EXPRETURNEDWE, MESSAGE_EXPRETURNED, MESSAGE_GIESWAP,
    MESSAGE_GIESWAPFORUS, MESSAGE_GIESWAPOTHER,
    MESSAGE_FACTIONJOINACCEPT, MESSAGE_FACTIONINVITEACCEPT, MESSAGE_FACTIONJOINACCEPTOTHER, MESSAGE_FACTIONJOINDECLINCE, MESSAGE_FACTIONINVITEDECLINCE, MESSAGE_LENDACCEPT,
    MESSAGE_LENDDECLINE, MESSAGE_LENDOFFERACCEPT, MESSAGE_LENDOFFERREFUSED, MESSAGE_OUREXPACC, MESSAGE_OUREXPDEC, MESSAGE_EXPOTHER,
    MESSAGE_LICBUYACCEPT, MESSAGE_LICBUYDECLINE, MESSAGE_DEBTREVOKE, MESSAGE_DEBTALLOWACCEPT, MESSAGE_DEBTALLOWDECLINE,
    MESSAGE_WESURRENDER, MESSAGE_THEYSURRENDERUS, MESSAGE_THEYSURRENDER, MESSAGE_PEACEACCEPT, MESSAGE_PEACEDECLINE,
};
