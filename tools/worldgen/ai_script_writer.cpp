// The sample world's AI scripts: small policies that play through the
// script API, each answering from the game's figures only (draws, where a
// policy wants one, come from the AI's own streams), so that every machine
// and every thread count agrees. No function writes a global.

#include "worldgen/ai_script_writer.h"

#include <iterator>

namespace
{
// Assembles, as plain Lua source text, the modules that a generated world's AI loads; no Lua runs
// here. BuildAIScriptModules calls one builder for each module and pairs the text with the
// module's name, and BuildAIScriptRequires turns the same list into require lines in the same
// order. The texts work together through Lua globals, not through C++ state: CountryPower comes
// with the diplomacy scores and is called by the foreign and production ministers, while
// TradeSpare comes with the country calls and is used by the trade score. A Lua local stays within
// its own chunk, so the foreign minister carries its own IsTarget.
struct SScore
{
    // The name goes into the script unquoted, right after the keyword function, so it must be a
    // valid Lua identifier. A second entry with the same name would compile, but its function
    // would replace the first when the chunk runs. The pointer refers to a string literal, which
    // lives as long as the program, so the table owns no memory.
    const char* m_Name;
    // Spread adds 0 to 20 to this figure, so the score runs from m_Base to m_Base + 20. Nothing
    // clamps the sum: a base above 80 could pass 100 per cent, and a negative one could fall below
    // 0. The highest base in the table, 60, gives 60 to 80; the lowest, 25, gives 25 to 45.
    int m_Base;
    // The function takes the offered object as its fifth argument.
    bool m_WithObject;
};

// Every score the actions ask for by name but the trade offer's, the pact's
// and the peace's, which BuildDiploScoreLua writes out.
const SScore SCORES[] = {
    {"DiploScore_OfferLendLease", 60, false},
    {"DiploScore_Alliance", 35, false},
    {"DiploScore_DemandMilitaryAccess", 25, false},
    {"DiploScore_OfferMilitaryAccess", 55, false},
    {"DiploScore_InviteToFaction", 40, false},
    {"DiploScore_SendExpeditionaryForce", 50, false},
    {"DiploScore_Debt", 30, false},
    {"DiploScore_RequestLendLease", 35, true},
    {"DiploScore_CallAlly", 45, true},
    {"DiploScore_LicenceTechnology", 40, true},
    {"DiploScore_JoinFactionGoal", 50, true},
};
} // namespace

// The table's uniform scores are generated by a loop; those that read the state of the game follow
// as one fixed block. Spread must be written first, because a Lua local is seen only by the code
// below it. TradeSpare is global in another module and is looked up when a trade is scored, not
// when this chunk loads, so this module may load first; while it is nil, the trade score leaves
// out the test of what the recipient can spare. That score also wants thirty days of money: a
// price of 2 a day is refused when the pool holds less than 60.
std::string BuildDiploScoreLua()
{
    // Pieces are appended in the order in which Lua will read them. Up to the end of the loop they
    // are ordinary literals, where \n and \t become real line breaks and tabs in the script; the
    // raw literal after it takes its line breaks and tabs as typed.
    std::string out;
    out += "-- The computer's willingness, in per cent, to accept a diplomatic offer.\n";
    // The range of 0 to 20 named in this text follows from the % 21 in Spread, so the two have to
    // change together.
    out += "-- Each score is its offer's base plus a spread of 0 to 20 taken from the\n";
    out += "-- two countries' tags, so that it is the same on every machine and in\n";
    // No score in this module reads ai or third, so a nil AI object cannot stop one of them. A
    // score that came to use ai would have to test it for nil first, since calling a method on nil
    // raises a Lua error.
    out += "-- every run. The AI object comes first; it is nil where there is none.\n\n";
    // Stands in for a random draw: the result depends on nothing but the two tags, so asking again
    // gives the same answer and no random stream moves on. It is not symmetric, because the actor
    // gives its first and third characters and the recipient its second; an offer from one country
    // to another can score differently from the same offer the other way round.
    out += "local function Spread(actor, recipient)\n";
    // A tag is an object with methods of its own, while string.byte works on text, so both tags
    // are turned into strings before their characters are read.
    out += "\tlocal a = tostring(actor)\n";
    out += "\tlocal r = tostring(recipient)\n";
    // The sum of character codes is never negative, so the remainder lies between 0 and 20. With
    // the actor ABC and the recipient XYZ it is 65 + 67 + 89 = 221, and 221 % 21 = 11; with the
    // sides exchanged it is 88 + 90 + 66 = 244, which leaves 13. The actor's text needs at least
    // three characters and the recipient's at least two: string.byte gives nothing for a position
    // past the end, and adding that to a number raises a Lua error.
    out += "\treturn (string.byte(a, 1) + string.byte(a, 3) + string.byte(r, 2)) % 21\n";
    out += "end\n";
    // Each entry becomes one global function. The first gives DiploScore_OfferLendLease(ai, actor,
    // recipient, third), whose body returns 60 + Spread(actor, recipient). The functions do not
    // call one another, so the order of the table affects the look of the script but not its
    // results. A new score of this simple kind needs a new table entry and no further code.
    for (const SScore& score : SCORES)
    {
        // The leading line break puts a blank line before each function, since the text before it
        // already ends with one line break.
        out += "\nfunction ";
        out += score.m_Name;
        // Lua binds arguments by position, so object has to stand fifth, after third. Lua also
        // drops surplus arguments and fills missing ones with nil, and the generated body reads
        // neither third nor object; the choice made here therefore shapes the signature and leaves
        // the score unchanged. It would begin to matter as soon as a body used the object.
        out += score.m_WithObject ? "(ai, actor, recipient, third, object)\n" : "(ai, actor, recipient, third)\n";
        // std::to_string writes the int as plain decimal digits, which Lua reads back as the same
        // number. The base becomes a constant in the script, so changing the table has no effect
        // on a script already written until the text is built again.
        out += "\treturn " + std::to_string(score.m_Base) + " + Spread(actor, recipient)\n";
        out += "end\n";
    }
    // The raw literal ends only at a closing bracket followed by LUA and a quote, so the script's
    // own brackets and quotes need no escapes. Its first line break leaves a blank line after the
    // last generated function. The pact score tests its refusals before its welcome: with a
    // recipient of power 100, an actor of 75 gets 0, one of 90 gets 40 to 60, and one of 100 gets
    // 70 to 90. Two countries without any power also give 0, because 0 <= 0 counts as a refusal.
    out += R"LUA(
-- A country's power: its land brigades and half of its IC, so that a great
-- power with a large army and industry outweighs a small one.
function CountryPower(tag)
	local country = tag:GetCountry()
	if country == nil or not country:Exists() then
		return 0
	end
	return country:GetUnits():GetTotalNumOfRegiments() + country:GetTotalIC() * 0.5
end

local function IsTarget(strategy, tag)
	for _, target in ipairs(strategy:GetWarTargets()) do
		if target:GetCountryTag():GetIndex() == tag:GetIndex() then
			return true
		end
	end
	return false
end

-- A pact: a country refuses it to a country it prepares war on, and, at
-- war or at peace, to a neighbour it could hunt (with at most HUNTED_SHARE
-- of its power, the share the foreign minister goes to war on at peace);
-- it welcomes it from a country at least as strong as itself.
local HUNTED_SHARE = 0.8

function DiploScore_NonAgression(ai, actor, recipient, third)
	local country = recipient:GetCountry()
	if country == nil then
		return 0
	end
	local theirs = CountryPower(actor)
	local ours = CountryPower(recipient)
	if IsTarget(country:GetStrategy(), actor) or theirs <= ours * HUNTED_SHARE then
		return 0
	end
	if theirs >= ours then
		return 70 + Spread(actor, recipient)
	end
	return 40 + Spread(actor, recipient)
end

-- A trade offer: what the actor gives (from) and what the recipient gives
-- (to), each a CGoodsValues. The recipient gives only what it can spare
-- (TradeSpare of the trade script) and takes goods only for money it can
-- pay; a buyer who pays is welcome.
local function Gives(values)
	return {
		{ CGoodsPool._METAL_, values.vMetal }, { CGoodsPool._ENERGY_, values.vEnergy },
		{ CGoodsPool._RARE_MATERIALS_, values.vRareMaterials }, { CGoodsPool._CRUDE_OIL_, values.vCrudeOil },
		{ CGoodsPool._FUEL_, values.vFuel }, { CGoodsPool._SUPPLIES_, values.vSupplies },
	}
end

function DiploScore_OfferTrade(ai, actor, recipient, third, action, from, to)
	local country = recipient:GetCountry()
	if country == nil then
		return 0
	end
	for _, given in ipairs(Gives(to)) do
		if given[2] > 0 and TradeSpare ~= nil and TradeSpare(country, given[1]) < given[2] then
			return 0
		end
	end
	if to.vMoney > 0 and to.vMoney * 30 > country:GetPool():GetFloat(CGoodsPool._MONEY_) then
		return 0
	end
	local score = 50 + Spread(actor, recipient)
	if from.vMoney > 0 then
		score = score + 25
	end
	return score
end

-- How much of its heartland the country has lost, 0 at peace.
local function Loss(tag)
	local country = tag:GetCountry()
	if country == nil then
		return 1
	end
	return country:CalcDesperation():Get()
end

-- Peace, as the recipient sees it: welcome when the war is lost (much of
-- its heartland held by the enemy) or won (much of the enemy's held), and
-- more welcome the longer a war without a result runs.
-- A war without a result for this many months is worth a peace, and so is
-- one the recipient has not won after the second figure.
local DRAWN_WAR_MONTHS = 3
local STALLED_WAR_MONTHS = 5
function DiploScore_PeaceAction(ai, actor, recipient, third)
	local country = recipient:GetCountry()
	local relation = country ~= nil and country:GetRelation(actor) or nil
	local war = relation ~= nil and relation:GetWar() or nil
	if war == nil then
		return 0
	end
	local lost = Loss(recipient)
	local won = Loss(actor)
	local months = war:GetCurrentRunningTimeInMonths()
	local score = 10 + months * 4
	if lost >= 0.3 then
		score = 60 + lost * 60
	elseif won >= 0.4 then
		score = 50 + won * 50
	elseif months >= DRAWN_WAR_MONTHS and lost < 0.15 and won < 0.15 then
		score = 45 + (months - DRAWN_WAR_MONTHS) * 5
	elseif months >= STALLED_WAR_MONTHS then
		score = 40 + (months - STALLED_WAR_MONTHS) * 5
	end
	return math.max(0, math.min(100, math.floor(score)))
end
)LUA";
    // The peace score, which closes the text, tests its cases in order: a lost war comes before a
    // won one, and both before a long one. Four months with lost = 0.1 and won = 0.05 make a drawn
    // war, worth 45 + (4 - 3) * 5 = 50. With lost = 0.5 the score is 60 + 30 = 90; with lost = 0.7
    // it would be 102, which the final clamp cuts to 100. A war that fits none of the cases keeps
    // 10 + months * 4, and a recipient with no war against the actor answers 0 before any of this.
    return out;
}

namespace
{
// The trade of the country calls: what a country lacks it buys from the
// country with the most to spare, and it sells only what it can spare.
std::string BuildTradeLua()
{
    // TradeLack and TradeSpare share the limit of WANTED_DAYS, so a good is never lacking and
    // spare at once. With a need of 2, a stock of 90 and a balance of -1, the lack is 1 + (120 -
    // 90) / 60 = 1.5; a balance above 0 would make it 0, as the stock passes RESERVE_DAYS. With a
    // need of 2, a stock of 420 and a balance of 3, the spare is 2.8 + (420 - 240) / 90 = 4.8. A
    // purchase between these two asks for min(1.5, 4.8 * 0.9, 15) = 1.5.
    return R"LUA(-- Trade. A country lacks a raw material when its stock holds less than
-- WANTED_DAYS of its need and its day's balance is below 0, or when its
-- stock holds less than RESERVE_DAYS of the need; while its balance is not below
-- 0 and its stock holds WANTED_DAYS of the need, it can spare what its
-- balance leaves over a tenth of its need and a slow sale of the stock
-- beyond twice that; it gives up its
-- sales of a good it lacks.
-- A lack is bought from the country with the most to spare (neighbours and
-- countries reached by land first, those across the sea when the country
-- has transports to carry it and they spare more), priced by the route, when the country can pay
-- for PAID_DAYS and the seller would likely accept. The API's classes are
-- read inside the functions only: the defines may be read in a state
-- without them.
local function TradedGoods()
	return { CGoodsPool._ENERGY_, CGoodsPool._METAL_, CGoodsPool._RARE_MATERIALS_, CGoodsPool._CRUDE_OIL_ }
end
local LARGEST_PURCHASE = 15
local SMALLEST_PURCHASE = 0.5
local RESERVE_DAYS = 30
local WANTED_DAYS = 60
local STOCK_SALE_DAYS = 90
local PAID_DAYS = 30
local OFFERS_A_CALL = 3
local SELLERS_TRIED = 3
local LEAST_ACCEPTANCE = 40

local function Need(country, goods)
	return math.max(country:AICalculateExpense(goods), 0)
end

function TradeSpare(country, goods)
	local need = Need(country, goods)
	local stock = country:GetPool():GetFloat(goods)
	if stock < need * WANTED_DAYS then
		return 0
	end
	local balance = country:GetDailyBalance(goods):Get()
	if balance < 0 then
		return 0
	end
	local spare = balance - need * 0.1
	spare = spare + math.max(stock - need * WANTED_DAYS * 2, 0) / STOCK_SALE_DAYS
	return math.max(spare, 0)
end

function TradeLack(country, goods)
	local need = Need(country, goods)
	local balance = country:GetDailyBalance(goods):Get()
	local stock = country:GetPool():GetFloat(goods)
	local lack = math.max(-balance, 0) + math.max(need * WANTED_DAYS - stock, 0) / WANTED_DAYS
	if stock >= need * WANTED_DAYS or (balance > 0 and stock >= need * RESERVE_DAYS) then
		return 0
	end
	return lack
end

-- Whether a convoy finds ports to carry the good from the seller.
local function ConvoyReaches(tag, sellerTag, goods)
	local action = CTradeAction(tag, sellerTag)
	action:SetTrading(CFixedPoint(1), goods)
	return action:IsConvoyPossible()
end

-- The countries the country may buy from, in the game's order: their
-- countries, tags and indices, and whether their goods come by land.
-- Nothing that a call reads changes before the call ends (its offers go out
-- afterwards), so they are found once a call, and each good's spares and
-- convoy routes once a good. A puppet trades with its overlord only, and
-- others with it only when they are its overlord.
local function Sellers(country, tag)
	local sellers = { countries = {}, tags = {}, indices = {}, byLand = {} }
	local ownIndex = tag:GetIndex()
	local overlordIndex = country:IsPuppet() and country:GetOverlord():GetIndex() or nil
	local count = 0
	for seller in CCurrentGameState.GetCountries() do
		local sellerTag = seller:GetCountryTag()
		local index = sellerTag:GetIndex()
		if index ~= 0 and index ~= ownIndex and seller:Exists()
				and (overlordIndex == nil or overlordIndex == index)
				and (not seller:IsPuppet() or seller:GetOverlord():GetIndex() == ownIndex) then
			local relation = country:GetRelation(sellerTag)
			if relation ~= nil and not relation:HasWar() and not relation:HasEmbargo() then
				count = count + 1
				sellers.countries[count] = seller
				sellers.tags[count] = sellerTag
				sellers.indices[count] = index
				sellers.byLand[count] = not country:NeedConvoyToTradeWith(sellerTag)
			end
		end
	end
	sellers.count = count
	return sellers
end

-- What each seller can spare of the good, and whether a convoy reaches it,
-- asked of a seller the first time it matters.
local function Offers(tag, sellers, goods)
	local spares = {}
	for i = 1, sellers.count do
		spares[i] = TradeSpare(sellers.countries[i], goods)
	end
	local reaches = {}
	return {
		spares = spares,
		Reaches = function(i)
			if reaches[i] == nil then
				reaches[i] = ConvoyReaches(tag, sellers.tags[i], goods)
			end
			return reaches[i]
		end,
	}
end

-- The seller with the most to spare of the good: by land first, across the
-- sea (only with transports at hand and ports a convoy can sail between)
-- when no seller by land spares the amount and one across the sea spares
-- more.
local function BestSeller(sellers, offers, transports, amount, asked)
	local byLand = nil
	local bySea = nil
	local landSpare = 0
	local seaSpare = 0
	local least = math.min(amount, 1)
	local spares = offers.spares
	local indices = sellers.indices
	local landward = sellers.byLand
	for i = 1, sellers.count do
		local spare = spares[i]
		if spare >= least and not asked[indices[i]] then
			if landward[i] then
				if spare > landSpare then
					byLand = i
					landSpare = spare
				end
			elseif transports and spare > seaSpare and offers.Reaches(i) then
				bySea = i
				seaSpare = spare
			end
		end
	end
	if byLand ~= nil and (landSpare >= amount or bySea == nil or landSpare >= seaSpare) then
		return sellers.tags[byLand], landSpare
	end
	return bySea ~= nil and sellers.tags[bySea] or nil, seaSpare
end

-- The offer asks a little less than the seller can spare, in whole
-- thousandths, so that the amount the trade carries (in thousandths) never
-- rises above the spare the seller weighs it against.
local SPARE_ASKED = 0.9
local function OfferPurchaseFrom(ai, country, tag, goods, lack, sellerTag, spare)
	local amount = math.floor(math.min(lack, spare * SPARE_ASKED, LARGEST_PURCHASE) * 1000) / 1000
	if amount < SMALLEST_PURCHASE then
		return false
	end
	local action = CTradeAction(tag, sellerTag)
	action:SetTrading(CFixedPoint(amount), goods)
	local route = action:GetRoute()
	local price = route:GetCost(goods, CFixedPoint(amount), tag, sellerTag):Get()
	local money = country:GetPool():GetFloat(CGoodsPool._MONEY_)
	local moneyBalance = country:GetDailyBalance(CGoodsPool._MONEY_):Get()
	if price * PAID_DAYS > money + math.max(moneyBalance, 0) * PAID_DAYS or not action:IsValid()
			or not action:IsSelectable()
			or not action:IsConvoyPossible()
			or ai:AlreadyTradingResourceOtherWay(route)
			or ai:AlreadyTradingDisabledResource(route)
			or ai:IsTradeingAwayNeededResource(route)
			or action:GetAIAcceptance() - ai:GetSpamPenalty(sellerTag) <= LEAST_ACCEPTANCE then
		return false
	end
	ai:PostAction(action)
	return true
end

-- The best sellers in turn, SELLERS_TRIED at most, until one may be made
-- an offer; each seller is asked once a call.
local function OfferPurchase(ai, country, tag, goods, lack, asked, sellers)
	local offers = Offers(tag, sellers, goods)
	local transports = country:GetTransports() > 0
	for _ = 1, SELLERS_TRIED do
		local sellerTag, spare = BestSeller(sellers, offers, transports, lack, asked)
		if sellerTag == nil then
			return false
		end
		asked[sellerTag:GetIndex()] = true
		if OfferPurchaseFrom(ai, country, tag, goods, lack, sellerTag, spare) then
			return true
		end
	end
	return false
end

-- A good the country sells while it lacks it: sales of as much as it lacks
-- are given up (a country buys no good that it sells).
local function GiveUpShortSales(ai, country, goods)
	local lack = TradeLack(country, goods)
	if lack >= SMALLEST_PURCHASE then
		return ai:EvaluateCancelTrades(lack, goods)
	end
	return 0
end

-- The goods the country lacks, the worst lack (against its need) first.
local function Lacks(country)
	local lacks = {}
	for _, goods in ipairs(TradedGoods()) do
		local lack = TradeLack(country, goods)
		if lack >= SMALLEST_PURCHASE then
			table.insert(lacks, { goods = goods, lack = lack, weight = lack / math.max(Need(country, goods), 1) })
		end
	end
	table.sort(lacks, function(a, b)
		if a.weight ~= b.weight then
			return a.weight > b.weight
		end
		return a.goods < b.goods
	end)
	return lacks
end

-- A puppet may offer no trade: its overlord sells it the worst of its
-- lacks that the overlord can spare, for money the puppet can pay, and
-- passes on what it buys beyond its own need.
local function OfferSaleToPuppet(ai, country, tag, puppet, puppetTag)
	for _, entry in ipairs(Lacks(puppet)) do
		local amount = math.min(entry.lack, TradeSpare(country, entry.goods), LARGEST_PURCHASE)
		if amount >= SMALLEST_PURCHASE then
			local action = CTradeAction(tag, puppetTag)
			action:SetTrading(CFixedPoint(-amount), entry.goods)
			local route = action:GetRoute()
			local price = route:GetCost(entry.goods, CFixedPoint(amount), puppetTag, tag):Get()
			if price * PAID_DAYS <= puppet:GetPool():GetFloat(CGoodsPool._MONEY_) and action:IsValid()
					and action:IsSelectable() and action:IsConvoyPossible()
					and action:GetAIAcceptance() - ai:GetSpamPenalty(puppetTag) > LEAST_ACCEPTANCE then
				ai:PostAction(action)
				return true
			end
		end
	end
	return false
end

local function SupplyPuppets(ai, tag, offers, limit, asked)
	for puppet in CCurrentGameState.GetCountries() do
		local puppetTag = puppet:GetCountryTag()
		if offers < limit and puppetTag:GetIndex() ~= 0 and puppet:Exists() and puppet:IsPuppet()
				and puppet:GetOverlord():GetIndex() == tag:GetIndex() and not asked[puppetTag:GetIndex()]
				and OfferSaleToPuppet(ai, tag:GetCountry(), tag, puppet, puppetTag) then
			asked[puppetTag:GetIndex()] = true
			offers = offers + 1
		end
	end
	return offers
end

function ProposeTrades(ai, tag)
	local country = tag:GetCountry()
	if country == nil then
		return 0
	end
	local offers = 0
	-- Each offer takes its influence when it is carried out, after the call.
	local limit = math.min(OFFERS_A_CALL,
		math.floor(country:GetDiplomaticInfluence():Get() / defines.diplomacy.TRADE_INFLUENCE_COST))
	-- A seller is asked once a call: its diplomat is on the way.
	local asked = {}
	local sellers = nil
	for _, entry in ipairs(Lacks(country)) do
		GiveUpShortSales(ai, country, entry.goods)
		if offers < limit then
			sellers = sellers or Sellers(country, tag)
			if OfferPurchase(ai, country, tag, entry.goods, entry.lack, asked, sellers) then
				offers = offers + 1
			end
		end
	end
	return SupplyPuppets(ai, tag, offers, limit, asked)
end

-- What the route brings the country of the good (the other side sends it).
local function Bought(route, tag, goods)
	if route:GetFrom():GetIndex() == tag:GetIndex() then
		return route:GetTradedToOf(goods):Get()
	end
	return route:GetTradedFromOf(goods):Get()
end

-- A good the country holds a surplus of: its balance stays above 0 without
-- the purchase and its stock covers twice WANTED_DAYS of its need.
local function HasSurplus(country, goods, bought)
	local need = Need(country, goods)
	return country:GetPool():GetFloat(goods) >= need * WANTED_DAYS * 2
		and country:GetDailyBalance(goods):Get() - bought > 0
end

-- Purchases of a good the country holds a surplus of are given up, one
-- route a call, so that the money buys what it lacks.
local function GiveUpSurplusPurchases(ai, country, tag)
	for route in country:AIGetTradeRoutes() do
		if route:IsValid() then
			for _, goods in ipairs(TradedGoods()) do
				local bought = Bought(route, tag, goods)
				if bought > 0 and HasSurplus(country, goods, bought) then
					local from = route:GetFrom()
					local other = from:GetIndex() == tag:GetIndex() and route:GetTo() or from
					local cancellation = CTradeAction(tag, other)
					cancellation:SetValue(false)
					cancellation:SetRoute(route)
					if cancellation:IsValid() then
						ai:PostAction(cancellation)
						return 1
					end
				end
			end
		end
	end
	return 0
end

-- Sales of a good the country now lacks, and purchases of one it holds a
-- surplus of, are given up.
function EvalutateExistingTrades(ai, tag)
	local country = tag:GetCountry()
	if country == nil then
		return 0
	end
	local cancelled = 0
	for _, goods in ipairs(TradedGoods()) do
		cancelled = cancelled + GiveUpShortSales(ai, country, goods)
	end
	return cancelled + GiveUpSurplusPurchases(ai, country, tag)
end
)LUA";
}
} // namespace

// The compiler joins the adjacent literals into one, and the + adds the trade block, whose
// std::string makes the sum a std::string, so both form one Lua chunk. ProposeTrades works through
// the lacks, worst first, and counts purchases and sales to puppets against one limit of three, or
// fewer when influence is short: 5 influence at a cost of 2 allows floor(2.5) = 2. A seller is
// marked in asked before its offer is checked, so one that fails the checks is passed over for the
// other goods of that call too.
std::string BuildCountryCallsLua()
{
    // The slider caps keep consumer goods and lend-lease to 0.5 together, so at least 0.2 is left
    // as room beside LEAST_PRODUCTION, and the scaling never divides by 0. At peace with consumer
    // goods at 0.33, no lend-lease, supply 0.35, reinforcement 0.1 and upgrades 0.08, the last
    // three ask for 0.53 where the room is 0.37; they are scaled by about 0.7, and production gets
    // 0.3. The investment command takes its shares by position: lend-lease, consumer goods,
    // production, supply, reinforcement, upgrades. Raising a cap means checking the sum again.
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
           "-- The day's balance of the IC sliders, as shares of the IC. Consumer goods\n"
           "-- get their need (a tenth more while there is dissent); supply its need up\n"
           "-- to a cap, halved while the stock lasts long and with a higher cap while\n"
           "-- it runs low; reinforcement and upgrades their need up to a cap (higher\n"
           "-- at war for reinforcement, lower for upgrades); lend-lease its need up to\n"
           "-- a cap. When they leave production less than its least share, supply,\n"
           "-- reinforcement and upgrades give way alike; production takes the rest,\n"
           "-- which the production minister keeps filled.\n"
           "local SUPPLY_LONG_DAYS = 120\n"
           "local SUPPLY_SHORT_DAYS = 30\n"
           "local SUPPLY_CAP = 0.35\n"
           "local SUPPLY_CAP_RUNNING_LOW = 0.5\n"
           "local CONSUMER_CAP = 0.4\n"
           "local LEND_LEASE_CAP = 0.1\n"
           "local REINFORCEMENT_CAP_AT_PEACE = 0.1\n"
           "local REINFORCEMENT_CAP_AT_WAR = 0.3\n"
           "local UPGRADE_CAP_AT_PEACE = 0.08\n"
           "local UPGRADE_CAP_AT_WAR = 0.04\n"
           "local LEAST_PRODUCTION = 0.3\n\n"
           "-- The units burn supplies wherever they stand, where the need the game\n"
           "-- reports counts only the ground away from the supply source: while the\n"
           "-- stock is not long, supply makes at least what the units burn (and half\n"
           "-- as much again while it runs short), at the economy's supplies per IC.\n"
           "local function SupplyShare(country, supply)\n"
           "\tlocal burn = country:GetUnitsSupplyConsumption():Get()\n"
           "\tlocal perIC = math.max(defines.economy.IC_TO_SUPPLIES or 2, 0.1)\n"
           "\tlocal use = math.max(country:GetDailyExpense(CGoodsPool._SUPPLIES_):Get(), burn, 0.1)\n"
           "\tlocal days = country:GetPool():GetFloat(CGoodsPool._SUPPLIES_) / use\n"
           "\tlocal burnt = burn / perIC / math.max(country:GetTotalIC(), 1)\n"
           "\tif days > SUPPLY_LONG_DAYS then\n"
           "\t\treturn math.min(supply * 0.5, SUPPLY_CAP)\n"
           "\telseif days < SUPPLY_SHORT_DAYS then\n"
           "\t\treturn math.min(math.max(supply * 1.25, burnt * 1.5), SUPPLY_CAP_RUNNING_LOW)\n"
           "\tend\n"
           "\treturn math.min(math.max(supply, burnt), SUPPLY_CAP)\n"
           "end\n\n"
           "function BalanceProductionSliders(ai, country, mode, lendLease, consumer, production, supply,\n"
           "\t\treinforcement, upgrade, reinforcementBonus)\n"
           "\tlocal atWar = country:IsAtWar()\n"
           "\tlocal c = consumer\n"
           "\tif country:GetDissent():Get() > 0 then\n"
           "\t\tc = consumer * 1.1\n"
           "\tend\n"
           "\tc = math.max(0, math.min(c, CONSUMER_CAP))\n"
           "\tlocal l = math.max(0, math.min(lendLease, LEND_LEASE_CAP))\n"
           "\tlocal s = math.max(0, SupplyShare(country, supply))\n"
           "\tlocal r = math.max(0, math.min(reinforcement,\n"
           "\t\tatWar and REINFORCEMENT_CAP_AT_WAR or REINFORCEMENT_CAP_AT_PEACE))\n"
           "\tlocal u = math.max(0, math.min(upgrade, atWar and UPGRADE_CAP_AT_WAR or UPGRADE_CAP_AT_PEACE))\n"
           "\tlocal room = 1 - LEAST_PRODUCTION - c - l\n"
           "\tif s + r + u > room then\n"
           "\t\tlocal scale = math.max(room, 0) / (s + r + u)\n"
           "\t\ts = s * scale\n"
           "\t\tr = r * scale\n"
           "\t\tu = u * scale\n"
           "\tend\n"
           "\tlocal p = math.max(0, 1 - l - c - s - r - u)\n"
           "\tCCurrentGameState.Post(CChangeInvestmentCommand(country:GetCountryTag(), l, c, p, s, r, u))\n"
           "\treturn l + c + p + s + r + u\n"
           "end\n\n"
           "-- The day's lend-lease weights, kept as they are.\n"
           "function BalanceLendLeaseSliders(ai, country, recipients, weights)\n"
           "\tlocal command = CChangeLendLeaseDistributionCommand(country:GetCountryTag())\n"
           "\tcommand:SetData(recipients, weights)\n"
           "\tCCurrentGameState.Post(command)\n"
           "\treturn recipients:GetSize()\n"
           "end\n\n" +
           BuildTradeLua();
}

namespace
{
// CountryPower is called but not defined in this text, so the module of diplomacy scores must have
// run before the first tick; loading alone does not need it. The limits in WantsPeace (0.3 lost,
// 0.4 won, 0.15 drawn, 3 and 5 months) repeat those of DiploScore_PeaceAction, which judges the
// same war from the recipient's side. Changing one set alone would make a country offer peace
// where the score is low, or stay silent where it is high. An enemy tag without a country counts
// as wholly beaten, with won = 1.
std::string BuildForeignMinisterLua()
{
    // The tick drops and prepares wars before it proposes them, so ProposeWars reads the updated
    // strategy. A target is judged by its defended power: a neighbour of 50, with an ally of 20
    // and a faction leader of 30, counts 50 + 10 + 15 = 75. Against a power of 100 that is a ratio
    // of 0.75, within BEATABLE_SHARE, and war is prepared at 50 + floor(0.25 * 50) = 62.
    // DropUndeclarable gives up only above a ratio of 1, so a target is not dropped for small
    // changes. Peace and friendship share one weekly day, shifted by the tag's index.
    return R"LUA(-- The foreign minister: the diplomatic decisions it scores, a pact offered
-- to a stronger neighbour that would take it, the next war of a country on
-- a neighbour it can beat, the war its strategy prepares, and peace when a
-- war is lost, won or runs without a result. Strength is the power of the
-- diplomacy scores (CountryPower): land brigades and industry.

-- A pact is offered when the neighbour's acceptance passes the first figure,
-- scored by the minister that much higher for the peace it brings.
local PACT_ACCEPTANCE = 40
local PACT_EAGERNESS = 15
-- The influence a pact offer leaves for the trade offers of the same hour
-- (they may be carried out first): two offers' worth.
local TRADE_OFFERS_KEPT = 2
-- A neighbour counts as one the country cannot hunt (worth a pact) from
-- this share of the country's power on.
local THREAT_SHARE = 0.85
local WAR_SCORE = 50
-- A country at peace goes to war only on a neighbour whose power, with half
-- of its allies' and its faction leader's, is at most this share of its own.
local BEATABLE_SHARE = 0.8
-- At war, another war only on a neighbour of at most this share.
local BEATABLE_SHARE_AT_WAR = 0.3
-- Peace is offered once a week on a war lost, won or without a result.
local PEACE_DAYS = 7
local LOST = 0.3
local WON = 0.4
local DRAWN = 0.15
local DRAWN_MONTHS = 3
-- A war not won after this many months has stalled: the front no longer
-- moves enough to win it, and peace hands over what is held.
local STALLED_MONTHS = 5
-- No peace is offered in a war's first months.
local FIRST_MONTHS = 2
local PEACE_ACCEPTANCE = 35

local function IsTarget(strategy, tag)
	for _, target in ipairs(strategy:GetWarTargets()) do
		if target:GetCountryTag():GetIndex() == tag:GetIndex() then
			return true
		end
	end
	return false
end

-- A neighbour's power with half of that of the friends that would come to
-- its help: its allies and its faction's leader.
local function DefendedPower(tag)
	local other = tag:GetCountry()
	if other == nil then
		return 0
	end
	local power = CountryPower(tag)
	for ally in other:GetAllies() do
		power = power + CountryPower(ally) * 0.5
	end
	if other:HasFaction() then
		local leader = other:GetFaction():GetFactionLeader()
		if leader:GetIndex() ~= tag:GetIndex() then
			power = power + CountryPower(leader) * 0.5
		end
	end
	return power
end

-- A pact is sought only with a neighbour about as strong as the country or
-- stronger, never with one it prepares war on; one offer a tick at most,
-- with influence left for the hour's trade offers.
local function OfferPact(minister, country, tag, strategy, ai)
	local costs = defines.diplomacy
	if country:GetDiplomaticInfluence():Get()
			< costs.NAP_JOIN_INFLUENCE_COST + costs.TRADE_INFLUENCE_COST * TRADE_OFFERS_KEPT then
		return
	end
	local own = CountryPower(tag)
	local best = nil
	local bestScore = 0
	for neighbour in country:GetNeighbours() do
		local relation = country:GetRelation(neighbour)
		local power = CountryPower(neighbour)
		if relation ~= nil and not relation:HasWar() and not relation:HasNap()
				and not IsTarget(strategy, neighbour) and power >= own * THREAT_SHARE then
			local action = CNapAction(tag, neighbour)
			if action:IsValid() and action:IsSelectable() then
				local acceptance = action:GetAIAcceptance() - ai:GetSpamPenalty(neighbour)
				if acceptance > PACT_ACCEPTANCE and acceptance > bestScore then
					best = action
					bestScore = acceptance
				end
			end
		end
	end
	if best ~= nil then
		minister:Propose(best, bestScore + PACT_EAGERNESS)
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
	return relation ~= nil and other ~= nil and other:Exists() and not relation:HasWar() and not relation:HasNap()
		and not relation:HasTruce() and not country:IsFriend(neighbour, false) and not other:IsPuppet()
		and PactsBreakable(country, other, neighbour)
end

-- Whether the armies reach the neighbour over land: a front across the
-- water is taken up only by a country with a fleet to carry them.
local FLEET_FOR_LANDINGS = 6
local function ReachesByLand(country, neighbour)
	return not country:NeedConvoyToTradeWith(neighbour)
		or country:GetUnits():GetTotalNumOfWarShips() >= FLEET_FOR_LANDINGS
end

-- The neighbour the country can beat most surely: the one whose defended
-- power is the smallest share of its own, within the share given, that
-- its armies can reach.
local function MostBeatable(country, share)
	local own = CountryPower(country:GetCountryTag())
	local target = nil
	local smallest = share
	for neighbour in country:GetNeighbours() do
		if MayBeAttacked(country, neighbour) and own > 0 and ReachesByLand(country, neighbour) then
			local ratio = DefendedPower(neighbour) / own
			if ratio <= smallest then
				target = neighbour
				smallest = ratio
			end
		end
	end
	return target, smallest
end

-- Prepared wars on countries that may no longer be attacked (a pact or a
-- truce came between) or that grew too strong are given up.
local function DropUndeclarable(country, strategy)
	local own = CountryPower(country:GetCountryTag())
	for _, target in ipairs(strategy:GetWarTargets()) do
		local tag = target:GetCountryTag()
		if not MayBeAttacked(country, tag) or DefendedPower(tag) > own then
			strategy:CancelPrepareWar(tag:GetIndex())
		end
	end
end

-- On the first of the month a country (not a puppet) gives up the wars it
-- may no longer declare and, when it prepares no other, picks the neighbour
-- it can beat most surely; at war only a far weaker one.
local function PrepareNextWar(country, strategy)
	if CCurrentGameState.GetCurrentDate():GetDayOfMonth() ~= 0 or country:IsPuppet() then
		return
	end
	DropUndeclarable(country, strategy)
	if PreparesAWar(country, strategy) then
		return
	end
	local share = country:IsAtWar() and BEATABLE_SHARE_AT_WAR or BEATABLE_SHARE
	local target, ratio = MostBeatable(country, share)
	if target ~= nil then
		strategy:PrepareWar(target, WAR_SCORE + math.floor((1 - ratio) * 50))
	end
end

-- Whether the war with the enemy is lost, won or long without a result, as
-- the country sees it.
local function WantsPeace(country, enemy, war)
	local lost = country:CalcDesperation():Get()
	local other = enemy:GetCountry()
	local won = other ~= nil and other:CalcDesperation():Get() or 1
	local months = war:GetCurrentRunningTimeInMonths()
	return months >= FIRST_MONTHS
		and (lost >= LOST or won >= WON or (months >= DRAWN_MONTHS and lost < DRAWN and won < DRAWN)
			or months >= STALLED_MONTHS)
end

-- Once a week each enemy the war with which is lost, won or drawn is
-- offered peace, when the offer may be made and would likely be taken.
local function OfferPeace(ai, country, tag)
	local day = CCurrentGameState.GetCurrentDate():GetTotalDays()
	if (day + tag:GetIndex()) % PEACE_DAYS ~= 0 or not country:IsAtWar() then
		return
	end
	for enemy in country:GetCurrentAtWarWith() do
		local relation = country:GetRelation(enemy)
		local war = relation ~= nil and relation:GetWar() or nil
		if war ~= nil and WantsPeace(country, enemy, war) then
			local action = CPeaceAction(tag, enemy)
			if action:IsValid() and action:IsSelectable()
					and action:GetAIAcceptance() - ai:GetSpamPenalty(enemy) > PEACE_ACCEPTANCE then
				ai:PostAction(action)
				return
			end
		end
	end
end

-- Friends by interest, once every FRIEND_DAYS: a country in no faction
-- asks to join the faction it is a friend of, or, at war or under threat,
-- the one its politics lie closest to; else it offers an alliance to the
-- country at peace with it that shares an enemy or is closest to its
-- politics, where the offer would likely be taken.
local FRIEND_DAYS = 7
local JOIN_ACCEPTANCE = 40
local ALLIANCE_ACCEPTANCE = 40
-- The alignment distance (0 to 1) within which a threatened country joins.
local JOIN_DISTANCE = 0.5

local function ShareAnEnemy(country, other)
	for enemy in country:GetCurrentAtWarWith() do
		local relation = other:GetRelation(enemy)
		if relation ~= nil and relation:HasWar() then
			return true
		end
	end
	return false
end

local function JoinFaction(ai, country, tag, threatened)
	if country:HasFaction() or country:IsPuppet() then
		return false
	end
	local best = nil
	local bestScore = 0
	for faction in CCurrentGameState.GetFactions() do
		if faction:IsValid() and faction:GetNumberOfMembers() > 0 then
			local leader = faction:GetFactionLeader()
			local distance = ai:GetNormalizedAlignmentDistance(country, faction):Get()
			if leader:GetIndex() ~= tag:GetIndex()
					and (ai:CalculateFriendOfFaction(country, faction) or (threatened and distance < JOIN_DISTANCE)) then
				local action = CFactionAction(tag, leader)
				action:SetValue(true)
				if action:IsValid() and action:IsSelectable() then
					local acceptance = action:GetAIAcceptance() - ai:GetSpamPenalty(leader)
					if acceptance > JOIN_ACCEPTANCE and acceptance > bestScore then
						best = action
						bestScore = acceptance
					end
				end
			end
		end
	end
	if best ~= nil then
		ai:PostAction(best)
		return true
	end
	return false
end

local function OfferAlliance(ai, country, tag)
	local best = nil
	local bestScore = 0
	for other in CCurrentGameState.GetCountries() do
		local otherTag = other:GetCountryTag()
		local relation = country:GetRelation(otherTag)
		if otherTag:GetIndex() ~= 0 and otherTag:GetIndex() ~= tag:GetIndex() and other:Exists()
				and relation ~= nil and not relation:HasWar() and not relation:HasAlliance()
				and not other:IsPuppet() then
			local bonus = ShareAnEnemy(country, other) and 20 or 0
			local closeness = 1 - ai:GetCountryAlignmentDistance(country, other):Get()
			if bonus > 0 or closeness > 1 - JOIN_DISTANCE then
				local action = CAllianceAction(tag, otherTag)
				if action:IsValid() and action:IsSelectable() then
					local acceptance = action:GetAIAcceptance() - ai:GetSpamPenalty(otherTag)
					local score = acceptance + bonus + closeness * 10
					if acceptance > ALLIANCE_ACCEPTANCE and score > bestScore then
						best = action
						bestScore = score
					end
				end
			end
		end
	end
	if best ~= nil then
		ai:PostAction(best)
	end
end

local function SeekFriends(ai, country, tag)
	local day = CCurrentGameState.GetCurrentDate():GetTotalDays()
	if (day + tag:GetIndex()) % FRIEND_DAYS ~= 0 then
		return
	end
	local costs = defines.diplomacy
	if country:GetDiplomaticInfluence():Get()
			< costs.JOIN_FACTION_INFLUENCE_COST + costs.TRADE_INFLUENCE_COST * TRADE_OFFERS_KEPT then
		return
	end
	local threatened = country:IsAtWar()
	if not threatened then
		local own = CountryPower(tag)
		for neighbour in country:GetNeighbours() do
			if CountryPower(neighbour) > own and not country:IsFriend(neighbour, false) then
				threatened = true
			end
		end
	end
	if not JoinFaction(ai, country, tag, threatened) and not country:HasFaction() then
		OfferAlliance(ai, country, tag)
	end
end

function ForeignMinister_Tick(minister)
	minister:ExecuteDiploDecisions()
	local ai = minister:GetOwnerAI()
	local country = minister:GetCountry()
	if ai == nil or country == nil then
		return
	end
	local tag = minister:GetCountryTag()
	local strategy = country:GetStrategy()
	OfferPeace(ai, country, tag)
	OfferPact(minister, country, tag, strategy, ai)
	SeekFriends(ai, country, tag)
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

// CountryPower again comes from the module of diplomacy scores and must exist by the first tick.
// Build orders convoys before it looks at the queue, so a full queue does not hold back
// transports. After that it places at most one more order: Lua's or stops at the first function
// that returns true, and each try returns false when it posts nothing, which passes the turn on.
// The three closures in BuildForces are needed for this; calling the builders in advance would
// post all their orders. With day 10 and index 4, 14 % 3 = 2 puts the air force first at peace.
std::string BuildProductionMinisterLua()
{
    // Order weighs a unit against the room left. With a production IC of 20 the queue may hold 100
    // of daily cost; at 90 held, a unit costing 12 is refused. An empty queue has the full room of
    // 100, so a unit costing 120 passes, as 120 * 0.15 = 18 stays within 20, while one costing 140
    // fails at 21. The counts of divisions, ships and wings include what is queued, so the choice
    // of type moves on with each order: a country of 30 IC or more gets armour at numbers 2, 5 and
    // 8. Province 0 stands for no base.
    return R"LUA(-- The production minister: urgent constructions to the front; convoys
-- where the trade and the convoys want transports (and escorts at war);
-- then, while production IC is left that the queue does not already take:
-- at peace every INDUSTRY_DAYS a level of industry where the raw materials
-- would feed it; a land division (infantry with artillery, armour for a
-- large industry) while the army is small for the industry or the country
-- is at war or threatened; ships for a country with ports and air wings for
-- one with air bases, by its doctrine (a navy for the coast it holds, an air
-- force for its industry) and more of both under threat or at war; else
-- industry; and at war now and then a cell of resistance in the land the
-- enemy holds. The queue of each kind is bounded by what it
-- already holds, so that the orders never outrun the IC.

local UNDERGROUND_DAYS = 15
local INDUSTRY_DAYS = 10
-- Land brigades wanted at peace: a base and a share of the IC.
local BASE_BRIGADES = 6
local BRIGADES_PER_IC = 0.8
-- Ships wanted: a base, more per port and per IC; air wings a base and more
-- per IC; half as many again under threat.
local SHIPS_BASE = 8
local SHIPS_PER_PORT = 2
local SHIPS_PER_IC = 0.4
local WINGS_BASE = 3
local WINGS_PER_IC = 0.5
local THREAT_FACTOR = 1.5
-- The most units of each kind queued at once: a base and a share of the IC.
local QUEUED_BASE = 1
local QUEUED_PER_IC = 0.08
-- The queue holds daily costs of at most this many times the production
-- IC (an empty queue takes any one unit), and a unit is ordered only where
-- production pays this share of its daily cost, so that it is done at a
-- fair pace.
local QUEUED_IC_SHARE = 5
local LEAST_PACE = 0.15
-- Free transports kept for new trade across the sea, and the largest order.
local SPARE_TRANSPORTS = 3
local LARGEST_CONVOY_ORDER = 5
-- Raw materials feed another level of industry when each has this share of
-- its need to spare.
local SPARE_SHARE = 0.1
local STOCKED_DAYS = 90
local ARMOUR_IC = 30
local CRUISER_IC = 25

local function Available(country, key)
	local type = CSubUnitDataBase.GetSubUnit(key)
	if type ~= nil and type:IsBuildable() and country:GetTechnologyStatus():IsSubUnitAvailable(type:GetIndex())
			and country:CountMaxUnitsStillBuildable(type) > 0 then
		return type
	end
	return nil
end

-- The brigades of the next division: two infantry and artillery; every
-- third division of a large industry armour and motorised infantry.
local function DivisionTemplate(country, number)
	local keys = { "infantry_brigade", "infantry_brigade", "artillery_brigade" }
	if country:GetTotalIC() >= ARMOUR_IC and number % 3 == 2 then
		keys = { "armor_brigade", "motorized_brigade", "infantry_brigade" }
	end
	local brigades = {}
	for _, key in ipairs(keys) do
		local type = Available(country, key) or Available(country, "infantry_brigade")
		if type ~= nil then
			table.insert(brigades, type)
		end
	end
	return brigades
end

-- What the queue holds: units on order of each kind and the daily IC of
-- everything queued.
local function Queue(country)
	local queue = { land = 0, naval = 0, air = 0, ic = 0 }
	for construction in country:GetConstructions() do
		queue.ic = queue.ic + construction:GetCost():Get()
		if construction:IsMilitary() then
			local military = construction:GetMilitary()
			local size = math.max(construction:GetSize(), 1)
			if military:IsNaval() then
				queue.naval = queue.naval + size
			elseif military:IsAir() then
				queue.air = queue.air + size
			else
				queue.land = queue.land + size
			end
		end
	end
	return queue
end

local function QueueLimit(country)
	return QUEUED_BASE + math.floor(country:GetTotalIC() * QUEUED_PER_IC)
end

-- At war the army may queue twice as many divisions.
local function LandQueueLimit(country)
	return country:IsAtWar() and QueueLimit(country) * 2 or QueueLimit(country)
end

local function ProductionIC(country)
	return country:GetICPart(CDistributionSetting._PRODUCTION_PRODUCTION_):Get()
end

-- The room left in the queue, in daily IC.
local function QueueRoom(country, queue)
	return ProductionIC(country) * QUEUED_IC_SHARE - queue.ic
end

local function Order(ai, country, tag, types, location, room)
	local cost = 0
	local manpower = 0
	local list = SubUnitList()
	for _, type in ipairs(types) do
		cost = cost + country:GetBuildCostIC(type, 0, true):Get()
		manpower = manpower + country:GetBuildCostMP(type, true):Get()
		SubUnitList.Append(list, type)
	end
	local part = ProductionIC(country)
	local crowded = cost > room and room < part * QUEUED_IC_SHARE
	if crowded or cost * LEAST_PACE > part or manpower > country:GetManpower():Get() then
		return false
	end
	ai:Post(CConstructUnitCommand(tag, list, location, 1, false, tag, CID()))
	return true
end

local function BuildDivision(ai, country, tag, free, queue)
	local capital = country:GetCapitalLocation()
	if capital == nil or queue.land >= LandQueueLimit(country) then
		return false
	end
	local number = country:GetUnits():GetTotalAmountOfDivisions() + queue.land
	local brigades = DivisionTemplate(country, number)
	if #brigades == 0 then
		return false
	end
	return Order(ai, country, tag, brigades, capital:GetProvinceID(), free)
end

local function FirstBase(bases)
	for province in bases do
		if province ~= nil then
			return province:GetProvinceID()
		end
	end
	return 0
end

-- Any enemy of the country at war with a port: ships that raid and escort.
local function EnemyHoldsPorts(country)
	for enemy in country:GetCurrentAtWarWith() do
		local other = enemy:GetCountry()
		if other ~= nil and other:GetNumOfPorts() > 0 then
			return true
		end
	end
	return false
end

-- Ships: destroyers to escort and hunt, submarines against an enemy's
-- convoys, now and then a cruiser for a large industry.
local function BuildShip(ai, country, tag, free, queue, threatened)
	local ports = country:GetNumOfPorts()
	if ports <= 0 or queue.naval >= QueueLimit(country) then
		return false
	end
	local ships = country:GetUnits():GetTotalNumOfWarShips() + queue.naval
	local wanted = SHIPS_BASE + ports * SHIPS_PER_PORT + country:GetTotalIC() * SHIPS_PER_IC
	if threatened then
		wanted = wanted * THREAT_FACTOR
	end
	if ships >= wanted then
		return false
	end
	local location = FirstBase(country:GetNavalBases())
	if location == 0 then
		return false
	end
	local key = "destroyer"
	if country:IsAtWar() and EnemyHoldsPorts(country) and ships % 2 == 1 then
		key = "submarine"
	elseif country:GetTotalIC() >= CRUISER_IC and ships % 4 == 3 then
		key = "light_cruiser"
	end
	local type = Available(country, key) or Available(country, "destroyer") or Available(country, "submarine")
	return type ~= nil and Order(ai, country, tag, { type }, location, free)
end

-- Air wings: interceptors to hold the sky first, then close support for
-- the front.
local function BuildAirWing(ai, country, tag, free, queue, threatened)
	if queue.air >= QueueLimit(country) then
		return false
	end
	local location = FirstBase(country:GetAirBases())
	if location == 0 then
		return false
	end
	local wings = country:GetUnits():GetTotalNumOfPlanes() + queue.air
	local wanted = WINGS_BASE + country:GetTotalIC() * WINGS_PER_IC
	if threatened then
		wanted = wanted * THREAT_FACTOR
	end
	if wings >= wanted then
		return false
	end
	local key = wings % 2 == 0 and "interceptor" or "cas"
	local type = Available(country, key) or Available(country, "interceptor") or Available(country, "multi_role")
	return type ~= nil and Order(ai, country, tag, { type }, location, free)
end

-- Whether each raw material has a share of its need to spare, or a stock
-- of STOCKED_DAYS of its need, so that another level of industry would be
-- fed.
local function FeedsMoreIndustry(country)
	for _, goods in ipairs({ CGoodsPool._METAL_, CGoodsPool._ENERGY_, CGoodsPool._RARE_MATERIALS_ }) do
		local need = math.max(country:AICalculateExpense(goods), 1)
		if country:GetDailyBalance(goods):Get() < need * SPARE_SHARE
				and country:GetPool():GetFloat(goods) < need * STOCKED_DAYS then
			return false
		end
	end
	return true
end

-- A level of industry in the first owned province that may have one, the
-- capital first.
local function BuildIndustry(ai, country, tag)
	local building = CBuildingDataBase.GetBuilding("industry")
	if building == nil then
		return false
	end
	local capital = country:GetCapitalLocation()
	if capital ~= nil and country:IsBuildingAllowed(building, capital) then
		ai:Post(CConstructBuildingCommand(tag, building, capital:GetProvinceID(), 1))
		return true
	end
	for id in country:GetOwnedProvinces() do
		local province = CCurrentGameState.GetProvince(id)
		if province ~= nil and country:IsBuildingAllowed(building, province) then
			ai:Post(CConstructBuildingCommand(tag, building, id, 1))
			return true
		end
	end
	return false
end

-- Transports for the convoys that lack them and a few more for new trade;
-- at war, escorts for the convoys that want them.
local function BuildConvoys(minister, ai, country, tag)
	if country:GetNumOfPorts() <= 0 then
		return
	end
	local missing = country:GetTotalNeededTransports() - country:GetTotalNeededConvoyTransports()
	local wanted = math.max(missing, 0) + SPARE_TRANSPORTS - country:GetTransports()
		- minister:CountTransportsUnderConstruction()
	if wanted > 0 then
		ai:Post(CConstructConvoyCommand(tag, false, math.min(wanted, LARGEST_CONVOY_ORDER)))
	end
	if country:IsAtWar() then
		local escorts = minister:CountTotalDesiredEscorts() - country:GetEscorts()
			- minister:CountEscortsUnderConstruction()
		if escorts > 0 then
			ai:Post(CConstructConvoyCommand(tag, true, math.min(escorts, LARGEST_CONVOY_ORDER)))
		end
	end
end

-- A neighbour stronger than the country that is no friend of it.
local function IsThreatened(country)
	local own = CountryPower(country:GetCountryTag())
	for neighbour in country:GetNeighbours() do
		if CountryPower(neighbour) > own and not country:IsFriend(neighbour, false) then
			return true
		end
	end
	return false
end

local function WantsArmy(country, threatened)
	local brigades = country:GetUnits():GetTotalNumOfRegiments()
	return country:IsAtWar() or brigades < BASE_BRIGADES + country:GetTotalIC() * BRIGADES_PER_IC
		or (threatened and brigades < BASE_BRIGADES + country:GetTotalIC() * BRIGADES_PER_IC * 2)
end

-- The order of the day: by the day the army, the fleet or the air force
-- ahead of the others, so that each gets its turn at the free IC; at war
-- the army first.
local function BuildForces(ai, country, tag, free, queue, day, threatened)
	local army = function()
		return WantsArmy(country, threatened) and BuildDivision(ai, country, tag, free, queue)
	end
	local fleet = function()
		return BuildShip(ai, country, tag, free, queue, threatened)
	end
	local air = function()
		return BuildAirWing(ai, country, tag, free, queue, threatened)
	end
	local turn = (day + tag:GetIndex()) % 3
	if turn == 0 or country:IsAtWar() then
		return army() or fleet() or air()
	elseif turn == 1 then
		return fleet() or air() or army()
	end
	return air() or army() or fleet()
end

local function Build(minister, ai, country, tag, day)
	BuildConvoys(minister, ai, country, tag)
	local queue = Queue(country)
	local free = QueueRoom(country, queue)
	if free <= 0 then
		return
	end
	local industryDay = (day + tag:GetIndex()) % INDUSTRY_DAYS == 0
	if industryDay and not country:IsAtWar() and FeedsMoreIndustry(country) and BuildIndustry(ai, country, tag) then
		return
	end
	local threatened = country:IsAtWar() or IsThreatened(country)
	if BuildForces(ai, country, tag, free, queue, day, threatened) then
		return
	end
	if FeedsMoreIndustry(country) then
		BuildIndustry(ai, country, tag)
	end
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
	Build(minister, ai, country, tag, day)
	if (day + tag:GetIndex()) % UNDERGROUND_DAYS == 0 then
		BuildUnderground(ai, country, tag)
	end
end
)LUA";
}

// Relies on the game's classes alone and calls no function of the other modules, so its place in
// the load order is free. The tick picks its targets by one question, whether the country is at
// war: enemies then, neighbours otherwise, never both in the same tick. It does not undo earlier
// choices, so a neighbour watched at peace keeps its priority and mission when a war turns the
// tick to the enemies.
std::string BuildIntelligenceMinisterLua()
{
    // Watch posts a command only where the current state differs from the wanted one. Once the
    // priority is at its maximum and the military mission has a priority other than 0, further
    // ticks post nothing for that target; without these tests the same commands would go out each
    // time. The two tests are independent, so a target may get both commands in one tick, or only
    // the priority when the mission is not allowed. A target for which the country has no spy
    // presence is skipped, and the loop goes on to the next one.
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

// The caller chooses by two flags whether a tick spreads the leadership, starts research, does
// both or does neither. Research fills the difference between the places wanted and those usefully
// taken: with 3 slots, QUEUE_AHEAD of 4 and 5 queued technologies that can be researched, 3 + 4 -
// 5 = 2 are chosen. A queued technology that cannot be researched now is left out of that count,
// so it does not block a place. The weights are read once before the candidates are walked, and
// each technology is then scored from the same two lists.
std::string BuildTechMinisterLua()
{
    // Choose keeps a short sorted list instead of sorting all candidates. With count = 2 and
    // scores 5, 9, 5, 7 the list becomes 5, then 9 5; the second 5 finds no place, because an
    // equal score does not move ahead; the 7 goes in second and pushes out the 5, leaving 9 7. A
    // folder weight of 2 and a technology weight of 3 score 2 + 4 * 3 = 14. SpreadLeadership sends
    // all four shares in one command, so the first share off by more than 0.02 is enough; at war
    // and short of officers they are 0.2, 0.1, 0.1 and 0.6.
    return R"LUA(-- The technology minister: the research slots, and a few places ahead of
-- them, go to the technologies that the country's army weighs most (its folders first, then the
-- technologies themselves; ties to the earlier technology), and the
-- leadership is spread by what the country lacks.

local TECHNOLOGY_FACTOR = 4
local LEADERSHIP_TOLERANCE = 0.02
-- Technologies kept queued beyond the research slots, so that a slot never waits.
local QUEUE_AHEAD = 4

-- The minister's weights, read once for a whole choice.
local function ReadWeights(minister)
	local folders = minister:GetFolderModifers()
	local technologies = minister:GetTechModifers()
	return { folders = folders, folderCount = folders:GetSize(),
		technologies = technologies, technologyCount = technologies:GetSize() }
end

local function Score(weights, technology)
	local folder = technology:GetFolder():GetIndex()
	local index = technology:GetIndex()
	local score = 0
	if folder >= 0 and folder < weights.folderCount then
		score = weights.folders:GetAt(folder)
	end
	if index < weights.technologyCount then
		score = score + TECHNOLOGY_FACTOR * weights.technologies:GetAt(index)
	end
	return score
end

-- The best count technologies, best first, of those the minister may
-- research (in the database's order).
local function Choose(minister, count)
	local chosen = {}
	local weights = ReadWeights(minister)
	for technology in minister:GetResearchCandidates() do
		local score = Score(weights, technology)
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

// Two clocks drive the tick. Laws wait for day 0 of the month, as GetDayOfMonth counts from 0, so
// all countries act on the same day; ministers follow the running day count shifted by the tag's
// index, which spreads the countries over the week. Index 5 acts on days 2, 9 and 16, where the
// sum is 7, 14 and 21. Each clock leads to one change at most, because MoveOneLaw and
// ReplaceOneMinister return right after they post. Nothing is kept between ticks: the current laws
// and ministers are read again each time.
std::string BuildPoliticsMinisterLua()
{
    // NextLaw takes the first law in the database's order that belongs to the group, has a higher
    // index than the current law and is valid for the country, so a law is never exchanged for one
    // of a lower index. MoveOneLaw walks the groups in a fixed order, and a later group moves only
    // in a month when the earlier ones have no such law. ReplaceOneMinister compares ideologies by
    // the text of their keys. It passes over a post without a holder, and InOffice keeps a
    // candidate who already holds a post from being given another.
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

// Each call builds all the texts anew and returns them by value; they depend on constants only, so
// two calls give the same result. The order of the list is also the order of the require lines.
// While loading, the chunks only set constants and define functions, and they look up each other's
// globals when called, so the order could change without harm as long as no two modules define the
// same global; of two such functions the one loaded later would win. A new module needs its entry
// here and nothing more to be required.
std::vector<SAIScriptModule> BuildAIScriptModules()
{
    // Each entry pairs the name by which Lua will ask for the module with its source text, so a
    // name must match the one under which the text is stored. The braces form an initializer list,
    // whose elements the vector copies, so each text exists twice for a moment while the result is
    // made.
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

// Gives the lines that load the modules, one for each entry, in the form require("name"). Lua's
// require runs a module once and remembers it, so loading the same lines again in one state does
// not define the functions a second time. What the chunks define as globals is then at hand; the
// value that require returns is not used.
std::string BuildAIScriptRequires()
{
    // The text starts with a line break so that it can be appended to a script that does not end
    // with one; the first require would otherwise run on from that script's last line.
    std::string text = "\n";
    // Taking the names from the full module list builds every script text just to read its name,
    // but it keeps the lines in step with the modules: an entry added or removed there shows up
    // here by itself. The vector is a temporary that the range-based for keeps alive until the
    // loop ends. Names go between the quotes as they are, so they must hold no quote or backslash.
    for (const SAIScriptModule& module : BuildAIScriptModules())
        text += "require(\"" + module.m_Name + "\")\n";
    // The result is one line break followed by seven require lines, each closed by its own line
    // break, so more Lua can be added straight after it. It holds no return statement, which would
    // have to be the last statement of its chunk.
    return text;
}
