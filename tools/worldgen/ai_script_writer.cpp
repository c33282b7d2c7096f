// The sample world's AI scripts: small policies that play through the
// script API, each answering from the game's figures only (draws, where a
// policy wants one, come from the AI's own streams), so that every machine
// and every thread count agrees. No function writes a global.

#include "worldgen/ai_script_writer.h"

#include <iterator>

namespace
{
struct SScore
{
    const char* m_Name;
    int m_Base;
    // The function takes the offered object as its fifth argument.
    bool m_WithObject;
};

// Every score the actions ask for by name but the trade offer's and the
// pact's, which BuildDiploScoreLua writes out.
const SScore SCORES[] = {
    {"DiploScore_OfferLendLease", 60, false},
    {"DiploScore_Alliance", 35, false},
    {"DiploScore_DemandMilitaryAccess", 25, false},
    {"DiploScore_OfferMilitaryAccess", 55, false},
    {"DiploScore_InviteToFaction", 40, false},
    {"DiploScore_SendExpeditionaryForce", 50, false},
    {"DiploScore_Debt", 30, false},
    {"DiploScore_PeaceAction", 20, false},
    {"DiploScore_RequestLendLease", 35, true},
    {"DiploScore_CallAlly", 45, true},
    {"DiploScore_LicenceTechnology", 40, true},
    {"DiploScore_JoinFactionGoal", 50, true},
};
} // namespace

std::string BuildDiploScoreLua()
{
    std::string out;
    out += "-- The computer's willingness, in per cent, to accept a diplomatic offer.\n";
    out += "-- Each score is its offer's base plus a spread of 0 to 20 taken from the\n";
    out += "-- two countries' tags, so that it is the same on every machine and in\n";
    out += "-- every run. The AI object comes first; it is nil where there is none.\n\n";
    out += "local function Spread(actor, recipient)\n";
    out += "\tlocal a = tostring(actor)\n";
    out += "\tlocal r = tostring(recipient)\n";
    out += "\treturn (string.byte(a, 1) + string.byte(a, 3) + string.byte(r, 2)) % 21\n";
    out += "end\n";
    for (const SScore& score : SCORES)
    {
        out += "\nfunction ";
        out += score.m_Name;
        out += score.m_WithObject ? "(ai, actor, recipient, third, object)\n" : "(ai, actor, recipient, third)\n";
        out += "\treturn " + std::to_string(score.m_Base) + " + Spread(actor, recipient)\n";
        out += "end\n";
    }
    out += "\n-- A pact: a country refuses it to a country it prepares war on, and, at\n";
    out += "-- peace, to a neighbour it could hunt, one with at most a half of its\n";
    out += "-- divisions.\n";
    out += "local function Divisions(tag)\n";
    out += "\tlocal country = tag:GetCountry()\n";
    out += "\tif country == nil then\n";
    out += "\t\treturn 0\n";
    out += "\tend\n";
    out += "\treturn country:GetUnits():GetTotalAmountOfDivisions()\n";
    out += "end\n\n";
    out += "local function IsTarget(strategy, tag)\n";
    out += "\tfor _, target in ipairs(strategy:GetWarTargets()) do\n";
    out += "\t\tif target:GetCountryTag():GetIndex() == tag:GetIndex() then\n";
    out += "\t\t\treturn true\n";
    out += "\t\tend\n";
    out += "\tend\n";
    out += "\treturn false\n";
    out += "end\n\n";
    out += "function DiploScore_NonAgression(ai, actor, recipient, third)\n";
    out += "\tlocal country = recipient:GetCountry()\n";
    out += "\tif country ~= nil and (IsTarget(country:GetStrategy(), actor)\n";
    out += "\t\t\tor (not country:IsAtWar() and Divisions(actor) * 2 <= Divisions(recipient))) then\n";
    out += "\t\treturn 0\n";
    out += "\tend\n";
    out += "\treturn 45 + Spread(actor, recipient)\n";
    out += "end\n";
    out += "\n-- A trade offer: what the actor gives (from) and what the recipient gives\n";
    out += "-- (to), each a CGoodsValues; a buyer who pays is welcome.\n";
    out += "function DiploScore_OfferTrade(ai, actor, recipient, third, action, from, to)\n";
    out += "\tlocal score = 35 + Spread(actor, recipient)\n";
    out += "\tif from.vMoney > 0 then\n";
    out += "\t\tscore = score + 10\n";
    out += "\tend\n";
    out += "\treturn score\n";
    out += "end\n";
    return out;
}

std::string BuildCountryCallsLua()
{
    return "-- The calls the game makes for each country. Each answers from the\n"
           "-- countries' tags and the game's figures only, so that it is the same on\n"
           "-- every machine; the sliders, laws and trades change through commands.\n\n"
           "-- The first relation of a new game towards the other country, -200 to\n"
           "-- 200: a country likes itself and is cool towards the rest.\n"
           "function AI_GenerateNonHistoricalRelation(country, other)\n"
           "\tlocal own = tostring(country:GetCountryTag())\n"
           "\tlocal them = tostring(other)\n"
           "\tif own == them then\n"
           "\t\treturn 100\n"
           "\tend\n"
           "\treturn (string.byte(own, 1) + string.byte(them, 2) + string.byte(them, 3)) % 61 - 30\n"
           "end\n\n"
           "-- The laws of a new game: a law the country no longer meets gives way\n"
           "-- to the first law of its group that it does.\n"
           "function Laws(country)\n"
           "\tlocal tag = country:GetCountryTag()\n"
           "\tfor group in CLawDataBase.GetGroups() do\n"
           "\t\tlocal law = country:GetLaw(group)\n"
           "\t\tif group:IsValid() and law ~= nil and law:IsValid() and not law:ValidFor(tag) then\n"
           "\t\t\tfor candidate in CLawDataBase.GetLawList() do\n"
           "\t\t\t\tlocal candidateGroup = candidate:GetGroup()\n"
           "\t\t\t\tif candidate:IsValid() and candidateGroup ~= nil\n"
           "\t\t\t\t\t\tand candidateGroup:GetIndex() == group:GetIndex() and candidate:ValidFor(tag) then\n"
           "\t\t\t\t\tCCurrentGameState.Post(CChangeLawCommand(tag, candidate, group))\n"
           "\t\t\t\t\tbreak\n"
           "\t\t\t\tend\n"
           "\t\t\tend\n"
           "\t\tend\n"
           "\tend\n"
           "end\n\n"
           "-- The day's balance of the IC sliders: the needs served in the order of\n"
           "-- the mode, what is left to production.\n"
           "function BalanceProductionSliders(ai, country, mode, lendLease, consumer, production, supply,\n"
           "\t\treinforcement, upgrade, reinforcementBonus)\n"
           "\tlocal level = math.max(0, math.min(mode, 4))\n"
           "\tlocal l, c, p, s, r, u, rest = CAI.FastNormalizeByPriority(level, lendLease, consumer, production,\n"
           "\t\tsupply, reinforcement, upgrade)\n"
           "\tCCurrentGameState.Post(CChangeInvestmentCommand(country:GetCountryTag(), l, c, p + rest, s, r, u))\n"
           "\treturn l + c + p + rest + s + r + u\n"
           "end\n\n"
           "-- The day's lend-lease weights, kept as they are.\n"
           "function BalanceLendLeaseSliders(ai, country, recipients, weights)\n"
           "\tlocal command = CChangeLendLeaseDistributionCommand(country:GetCountryTag())\n"
           "\tcommand:SetData(recipients, weights)\n"
           "\tCCurrentGameState.Post(command)\n"
           "\treturn recipients:GetSize()\n"
           "end\n\n"
           "-- The day's trade: a good the country runs short of (its stock lasts less\n"
           "-- than a season) is bought from the first neighbour with a season's stock\n"
           "-- of it to spare, priced by the route, when the country can pay for ten days,\n"
           "-- the route passes the trade tests and the seller would likely accept.\n"
           "-- The API's classes are read inside the functions only: the defines may be\n"
           "-- read in a state without them.\n"
           "local function TradedGoods()\n"
           "\treturn { CGoodsPool._METAL_, CGoodsPool._ENERGY_, CGoodsPool._RARE_MATERIALS_, CGoodsPool._CRUDE_OIL_ }\n"
           "end\n"
           "local LARGEST_PURCHASE = 5\n"
           "local STOCK_DAYS = 90\n"
           "local PAID_DAYS = 10\n\n"
           "local function OfferPurchase(ai, country, tag, goods, amount)\n"
           "\tfor sellerTag in country:GetNeighbours() do\n"
           "\t\tlocal seller = sellerTag:GetCountry()\n"
           "\t\tif seller ~= nil and sellerTag:GetIndex() ~= tag:GetIndex() and seller:Exists()\n"
           "\t\t\t\tand seller:GetPool():GetFloat(goods) > amount * STOCK_DAYS then\n"
           "\t\t\tlocal relation = country:GetRelation(sellerTag)\n"
           "\t\t\tif relation ~= nil and not relation:HasWar() and not relation:HasEmbargo() then\n"
           "\t\t\t\tlocal action = CTradeAction(tag, sellerTag)\n"
           "\t\t\t\taction:SetTrading(CFixedPoint(amount), goods)\n"
           "\t\t\t\tlocal route = action:GetRoute()\n"
           "\t\t\t\tlocal price = route:GetCost(goods, CFixedPoint(amount), tag, sellerTag):Get()\n"
           "\t\t\t\tif price * PAID_DAYS <= country:GetPool():GetFloat(CGoodsPool._MONEY_) and action:IsValid()\n"
           "\t\t\t\t\t\tand not ai:AlreadyTradingResourceOtherWay(route)\n"
           "\t\t\t\t\t\tand not ai:AlreadyTradingDisabledResource(route)\n"
           "\t\t\t\t\t\tand not ai:IsTradeingAwayNeededResource(route)\n"
           "\t\t\t\t\t\tand action:GetAIAcceptance() - ai:GetSpamPenalty(sellerTag) > 50 then\n"
           "\t\t\t\t\tai:PostAction(action)\n"
           "\t\t\t\t\treturn true\n"
           "\t\t\t\tend\n"
           "\t\t\tend\n"
           "\t\tend\n"
           "\tend\n"
           "\treturn false\n"
           "end\n\n"
           "-- At most one offer a call.\n"
           "function ProposeTrades(ai, tag)\n"
           "\tlocal country = tag:GetCountry()\n"
           "\tif country == nil then\n"
           "\t\treturn 0\n"
           "\tend\n"
           "\tfor _, goods in ipairs(TradedGoods()) do\n"
           "\t\tlocal balance = country:GetDailyBalance(goods):Get()\n"
           "\t\tif balance < 0 and country:GetPool():GetFloat(goods) < -balance * STOCK_DAYS\n"
           "\t\t\t\tand OfferPurchase(ai, country, tag, goods, math.min(-balance, LARGEST_PURCHASE)) then\n"
           "\t\t\treturn 1\n"
           "\t\tend\n"
           "\tend\n"
           "\treturn 0\n"
           "end\n\n"
           "-- Routes that went stale are given up when the good is wanted at home.\n"
           "function EvalutateExistingTrades(ai, tag)\n"
           "\tlocal country = tag:GetCountry()\n"
           "\tif country == nil then\n"
           "\t\treturn 0\n"
           "\tend\n"
           "\tlocal cancelled = 0\n"
           "\tfor _, goods in ipairs(TradedGoods()) do\n"
           "\t\tlocal balance = country:GetDailyBalance(goods):Get()\n"
           "\t\tif balance < 0 then\n"
           "\t\t\tcancelled = cancelled + ai:EvaluateCancelTrades(-balance, goods)\n"
           "\t\tend\n"
           "\tend\n"
           "\treturn cancelled\n"
           "end\n";
}

namespace
{
std::string BuildForeignMinisterLua()
{
    return R"LUA(-- The foreign minister: the diplomatic decisions it scores, a pact offered
-- to a neighbour that would take it, the next war of a country, and the war
-- its strategy prepares.

-- A pact is offered when the neighbour's acceptance passes the first figure,
-- scored by the minister that much higher for the peace it brings.
local PACT_ACCEPTANCE = 40
local PACT_EAGERNESS = 15
local WAR_SCORE = 50
-- A country at peace goes to war only on a neighbour with at most this
-- share of its divisions.
local PEACE_WAR_MARGIN = 2

local function Divisions(tag)
	local other = tag:GetCountry()
	if other == nil then
		return 0
	end
	return other:GetUnits():GetTotalAmountOfDivisions()
end

-- Whether the strategy holds a war target on the country.
local function IsTarget(strategy, tag)
	for _, target in ipairs(strategy:GetWarTargets()) do
		if target:GetCountryTag():GetIndex() == tag:GetIndex() then
			return true
		end
	end
	return false
end

-- A country seeks no pact with a country it prepares war on, and at peace
-- only with neighbours at least as strong as itself.
local function OfferPacts(minister, country, tag, strategy, ai)
	local atWar = country:IsAtWar()
	local own = Divisions(tag)
	for neighbour in country:GetNeighbours() do
		local relation = country:GetRelation(neighbour)
		if relation ~= nil and not relation:HasWar() and not relation:HasNap()
				and not IsTarget(strategy, neighbour) and (atWar or Divisions(neighbour) >= own) then
			local action = CNapAction(tag, neighbour)
			if action:IsValid() then
				local acceptance = action:GetAIAcceptance() - ai:GetSpamPenalty(neighbour)
				if acceptance > PACT_ACCEPTANCE then
					minister:Propose(action, acceptance + PACT_EAGERNESS)
				end
			end
		end
	end
end

local function ProposeWars(minister, country, strategy)
	for neighbour in country:GetNeighbours() do
		if strategy:IsPreparingWarWith(neighbour) then
			minister:ProposeWar(neighbour, WAR_SCORE + strategy:GetAntagonism(neighbour))
		end
	end
end

-- Whether the strategy prepares war on any neighbour.
local function PreparesAWar(country, strategy)
	for neighbour in country:GetNeighbours() do
		if IsTarget(strategy, neighbour) then
			return true
		end
	end
	return false
end

-- Every pact a declaration on the neighbour would break (with it, its
-- faction's leader, its overlord and its allies) may be broken now.
local function PactsBreakable(country, other, neighbour)
	local partners = { neighbour }
	if other:HasFaction() then
		table.insert(partners, other:GetFaction():GetFactionLeader())
	end
	if other:IsPuppet() then
		table.insert(partners, other:GetOverlord())
	end
	for ally in other:GetAllies() do
		table.insert(partners, ally)
	end
	for _, partner in ipairs(partners) do
		local relation = country:GetRelation(partner)
		if relation ~= nil and relation:HasNap() and not country:CanBreakNAPWith(partner) then
			return false
		end
	end
	return true
end

-- Whether war on the neighbour could be declared now: at peace, no truce,
-- no pact, no friend of the country (ally, faction member, overlord or
-- puppet), no puppet itself, and every pact it would break breakable.
local function MayBeAttacked(country, neighbour)
	local relation = country:GetRelation(neighbour)
	local other = neighbour:GetCountry()
	return relation ~= nil and other ~= nil and not relation:HasWar() and not relation:HasNap()
		and not relation:HasTruce() and not country:IsFriend(neighbour, false) and not other:IsPuppet()
		and PactsBreakable(country, other, neighbour)
end

-- A country at war: the neighbour it antagonises most.
local function MostAntagonised(country, strategy)
	local target = nil
	local most = 0
	for neighbour in country:GetNeighbours() do
		local antagonism = strategy:GetAntagonism(neighbour)
		if MayBeAttacked(country, neighbour) and antagonism > most then
			target = neighbour
			most = antagonism
		end
	end
	return target, most
end

-- A country at peace: the neighbour with the fewest divisions, when it has
-- at most a half of the country's.
local function Weakest(country)
	local own = Divisions(country:GetCountryTag())
	local target = nil
	local fewest = 0
	for neighbour in country:GetNeighbours() do
		local divisions = Divisions(neighbour)
		if MayBeAttacked(country, neighbour) and divisions * PEACE_WAR_MARGIN <= own
				and (target == nil or divisions < fewest) then
			target = neighbour
			fewest = divisions
		end
	end
	return target
end

-- Prepared wars on countries that may no longer be attacked (a pact or a
-- truce came between) are given up.
local function DropUndeclarable(country, strategy)
	for _, target in ipairs(strategy:GetWarTargets()) do
		local tag = target:GetCountryTag()
		if not MayBeAttacked(country, tag) then
			strategy:CancelPrepareWar(tag:GetIndex())
		end
	end
end

-- On the first of the month a country (not a puppet) gives up the wars it
-- may no longer declare and, when it prepares no other, picks its next one: a country at
-- war the neighbour it antagonises most, a country at peace its weakest
-- neighbour.
local function PrepareNextWar(country, strategy)
	if CCurrentGameState.GetCurrentDate():GetDayOfMonth() ~= 0 or country:IsPuppet() then
		return
	end
	DropUndeclarable(country, strategy)
	if PreparesAWar(country, strategy) then
		return
	end
	if country:IsAtWar() then
		local target, most = MostAntagonised(country, strategy)
		if target ~= nil then
			strategy:PrepareWar(target, WAR_SCORE + most)
		end
	else
		local target = Weakest(country)
		if target ~= nil then
			strategy:PrepareWar(target, WAR_SCORE)
		end
	end
end

function ForeignMinister_Tick(minister)
	minister:ExecuteDiploDecisions()
	local ai = minister:GetOwnerAI()
	local country = minister:GetCountry()
	if ai == nil or country == nil then
		return
	end
	local strategy = country:GetStrategy()
	OfferPacts(minister, country, minister:GetCountryTag(), strategy, ai)
	PrepareNextWar(country, strategy)
	ProposeWars(minister, country, strategy)
end

-- Above 0 takes the decision: easing tension on the first of the month.
function ForeignMinister_EvaluateDecision(minister, decision, scope)
	if tostring(decision:GetKey()) == "sample_ease_tension"
			and CCurrentGameState.GetCurrentDate():GetDayOfMonth() == 0 then
		return 1
	end
	return 0
end

-- A war began somewhere; the sample minister only takes note.
function ForeignMinister_OnWar(minister, attacker, defender, war)
	return 0
end
)LUA";
}

std::string BuildProductionMinisterLua()
{
    return R"LUA(-- The production minister: urgent constructions to the front, a regiment
-- asked for when nothing is asked for, and once a week the first request
-- built at the capital while the country may still build it.

local REQUEST_PRIORITY = 10
local BUILD_DAYS = 7
local UNDERGROUND_DAYS = 15

local function FirstBuildableRegiment(country)
	local status = country:GetTechnologyStatus()
	for type in CSubUnitDataBase.GetSubUnitList() do
		if type:IsValid() and type:IsRegiment() and type:IsBuildable()
				and status:IsSubUnitAvailable(type:GetIndex()) then
			return type
		end
	end
	return nil
end

local function BuildFirstRequest(ai, country, tag)
	local queue = ai:GetReqProdQueue()
	if queue:IsEmpty() then
		local type = FirstBuildableRegiment(country)
		if type ~= nil then
			ai:RequestSubUnit(type, REQUEST_PRIORITY, 0)
		end
		return
	end
	local type = queue:GetHeadData().pUnit
	queue:RemoveHead()
	local capital = country:GetCapitalLocation()
	if type == nil or capital == nil or country:CountMaxUnitsStillBuildable(type) <= 0 then
		return
	end
	local brigades = SubUnitList()
	SubUnitList.Append(brigades, type)
	ai:Post(CConstructUnitCommand(tag, brigades, capital:GetProvinceID(), 1, false, tag, CID()))
end

-- At war, a cell of resistance now and then in the land the enemy holds.
local function BuildUnderground(ai, country, tag)
	if not country:IsAtWar() then
		return
	end
	local province = country:GetRandomUnderGroundTarget()
	local building = CBuildingDataBase.GetBuilding("underground")
	if province ~= 0 and building ~= nil then
		ai:Post(CConstructBuildingCommand(tag, building, province, 1))
	end
end

function ProductionMinister_Tick(minister)
	minister:PrioritizeBuildQueue()
	local ai = minister:GetOwnerAI()
	local country = minister:GetCountry()
	if ai == nil or country == nil then
		return
	end
	local tag = minister:GetCountryTag()
	local day = CCurrentGameState.GetCurrentDate():GetTotalDays()
	if (day + tag:GetIndex()) % BUILD_DAYS == 0 then
		BuildFirstRequest(ai, country, tag)
	end
	if (day + tag:GetIndex()) % UNDERGROUND_DAYS == 0 then
		BuildUnderground(ai, country, tag)
	end
end
)LUA";
}

std::string BuildIntelligenceMinisterLua()
{
    return R"LUA(-- The intelligence minister: the spies of a country at war watch its
-- enemies' armies, those of a country at peace its neighbours', with the
-- highest priority, where the mission is allowed.

local function Watch(ai, country, tag, target)
	local presence = country:GetSpyPresence(target)
	if presence == nil then
		return
	end
	local military = SpyMission.SPYMISSION_MILITARY
	local highest = CSpyPresence.MAX_SPY_PRIORITY
	if presence:GetPriority() < highest then
		ai:Post(CChangeSpyPriority(tag, target, highest))
	end
	if presence:GetMissionPriority(military) == 0 and CSpyPresence.MissionAllowed(military, tag, target) then
		ai:Post(CChangeSpyMission(tag, target, military, 1))
	end
end

function IntelligenceMinister_Tick(minister)
	local ai = minister:GetOwnerAI()
	local country = minister:GetCountry()
	if ai == nil or country == nil then
		return
	end
	local tag = minister:GetCountryTag()
	if country:IsAtWar() then
		for enemy in country:GetCurrentAtWarWith() do
			Watch(ai, country, tag, enemy)
		end
	else
		for neighbour in country:GetNeighbours() do
			Watch(ai, country, tag, neighbour)
		end
	end
end
)LUA";
}

std::string BuildTechMinisterLua()
{
    return R"LUA(-- The technology minister: the research slots, and a few places ahead of
-- them, go to the technologies that the country's army weighs most (its folders first, then the
-- technologies themselves; ties to the earlier technology), and the
-- leadership is spread by what the country lacks.

local TECHNOLOGY_FACTOR = 4
local LEADERSHIP_TOLERANCE = 0.02
-- Technologies kept queued beyond the research slots, so that a slot never waits.
local QUEUE_AHEAD = 4

local function Score(minister, technology)
	local folders = minister:GetFolderModifers()
	local weights = minister:GetTechModifers()
	local folder = technology:GetFolder():GetIndex()
	local index = technology:GetIndex()
	local score = 0
	if folder >= 0 and folder < folders:GetSize() then
		score = folders:GetAt(folder)
	end
	if index < weights:GetSize() then
		score = score + TECHNOLOGY_FACTOR * weights:GetAt(index)
	end
	return score
end

-- The best count technologies, best first.
local function Choose(minister, count)
	local chosen = {}
	for technology in CTechnologyDataBase.GetTechnologies() do
		if minister:CanResearch(technology) then
			local score = Score(minister, technology)
			local place = #chosen + 1
			while place > 1 and chosen[place - 1].score < score do
				place = place - 1
			end
			if place <= count then
				table.insert(chosen, place, { score = score, technology = technology })
				if #chosen > count then
					table.remove(chosen)
				end
			end
		end
	end
	return chosen
end

-- A queued technology the country cannot research now holds no place.
local function QueuedResearchable(country, tag)
	local count = 0
	for technology in country:GetCurrentResearch() do
		if technology:CanResearch(tag, -1) then
			count = count + 1
		end
	end
	return count
end

local function Research(minister, ai, country, tag)
	local free = country:GetAllowedResearchSlots() + QUEUE_AHEAD - QueuedResearchable(country, tag)
	if free <= 0 then
		return
	end
	for _, entry in ipairs(Choose(minister, free)) do
		ai:Post(CStartResearchCommand(tag, entry.technology))
	end
end

local function SpreadLeadership(ai, country, tag)
	local officers = 0.05
	if country:GetOfficerRatio():Get() < 1 then
		officers = 0.2
	end
	local espionage = 0.05
	if country:IsAtWar() then
		espionage = 0.1
	end
	local diplomacy = 0.1
	local research = 1 - officers - espionage - diplomacy
	local wanted = {
		{ CDistributionSetting._LEADERSHIP_NCO_, officers },
		{ CDistributionSetting._LEADERSHIP_DIPLOMACY_, diplomacy },
		{ CDistributionSetting._LEADERSHIP_ESPIONAGE_, espionage },
		{ CDistributionSetting._LEADERSHIP_RESEARCH_, research },
	}
	for _, share in ipairs(wanted) do
		local now = country:GetLeadershipDistributionAt(share[1]):GetPercentage():Get()
		if math.abs(now - share[2]) > LEADERSHIP_TOLERANCE then
			ai:Post(CChangeLeadershipCommand(tag, officers, diplomacy, espionage, research))
			return
		end
	end
end

function TechMinister_Tick(minister, leadership, research)
	local ai = minister:GetOwnerAI()
	local country = minister:GetCountry()
	if ai == nil or country == nil then
		return
	end
	local tag = minister:GetCountryTag()
	if leadership then
		SpreadLeadership(ai, country, tag)
	end
	if research then
		Research(minister, ai, country, tag)
	end
end
)LUA";
}

std::string BuildPoliticsMinisterLua()
{
    return R"LUA(-- The politics minister: on the first of the month the country moves one
-- law group a step on, to the next law of the group it qualifies for;
-- once a week a post held by a minister of another ideology goes to a free
-- one of the ruling ideology.

local MINISTER_DAYS = 7

local function NextLaw(country, tag, group)
	local current = country:GetLaw(group)
	if current == nil or not current:IsValid() then
		return nil
	end
	for law in CLawDataBase.GetLawList() do
		local lawGroup = law:GetGroup()
		if law:IsValid() and lawGroup ~= nil and lawGroup:GetIndex() == group:GetIndex()
				and law:GetIndex() > current:GetIndex() and law:ValidFor(tag) then
			return law
		end
	end
	return nil
end

local function MoveOneLaw(ai, country, tag)
	for group in CLawDataBase.GetGroups() do
		if group:IsValid() then
			local law = NextLaw(country, tag, group)
			if law ~= nil then
				ai:Post(CChangeLawCommand(tag, law, group))
				return
			end
		end
	end
end

local function InOffice(country, minister)
	for position in CGovernmentPositionDataBase.GetGovernmentPositionList() do
		if country:GetMinister(position) == minister then
			return true
		end
	end
	return false
end

local function ReplaceOneMinister(ai, country, tag)
	local ruling = tostring(country:GetRulingIdeology():GetKey())
	for position in CGovernmentPositionDataBase.GetGovernmentPositionList() do
		local holder = country:GetMinister(position)
		if position:GetIndex() > 0 and position:IsChangeable() and holder ~= nil and holder:IsValid()
				and tostring(holder:GetIdeology():GetKey()) ~= ruling then
			for candidate in country:GetPossibleMinisters() do
				if candidate:IsValid() and tostring(candidate:GetIdeology():GetKey()) == ruling
						and candidate:CanTakePosition(position) and not InOffice(country, candidate) then
					ai:Post(CChangeMinisterCommand(tag, candidate, position))
					return
				end
			end
		end
	end
end

function PoliticsMinister_Tick(minister)
	local ai = minister:GetOwnerAI()
	local country = minister:GetCountry()
	if ai == nil or country == nil then
		return
	end
	local tag = minister:GetCountryTag()
	local date = CCurrentGameState.GetCurrentDate()
	if date:GetDayOfMonth() == 0 then
		MoveOneLaw(ai, country, tag)
	end
	if (date:GetTotalDays() + tag:GetIndex()) % MINISTER_DAYS == 0 then
		ReplaceOneMinister(ai, country, tag)
	end
end
)LUA";
}
} // namespace

std::vector<SAIScriptModule> BuildAIScriptModules()
{
    return {
        {DIPLO_SCORE_MODULE, BuildDiploScoreLua()},
        {COUNTRY_CALLS_MODULE, BuildCountryCallsLua()},
        {FOREIGN_MINISTER_MODULE, BuildForeignMinisterLua()},
        {PRODUCTION_MINISTER_MODULE, BuildProductionMinisterLua()},
        {INTELLIGENCE_MINISTER_MODULE, BuildIntelligenceMinisterLua()},
        {TECH_MINISTER_MODULE, BuildTechMinisterLua()},
        {POLITICS_MINISTER_MODULE, BuildPoliticsMinisterLua()},
    };
}

std::string BuildAIScriptRequires()
{
    std::string text = "\n";
    for (const SAIScriptModule& module : BuildAIScriptModules())
        text += "require(\"" + module.m_Name + "\")\n";
    return text;
}
