#pragma once
// The computer opponent of one country: the country it is made for, whether
// it runs that country or only serves the local player's own country, and
// what its scripts keep and ask of the game. Its agents and strategy join it
// later.

#include "ai/subunit_construction_entry.h"
#include "core/array.h"
#include "core/list.h"
#include "maths/fixed_point.h"
#include "persistence/country_tag.h"

#include <string>

class CCommand;
class CCountry;
class CDiplomacyStatus;
class CDiplomaticAction;
class CFaction;
class CPassOutbox;
class CSubUnitDefinition;
class CTradeRoute;
class CUnit;

class COrvAI
{
public:
    // The areas of government a human player can hand to the computer.
    enum EAutomationArea : int
    {
        AUTOMATION_DIPLOMACY = 0,
        AUTOMATION_PRODUCTION = 1,
        AUTOMATION_TECHNOLOGY = 2,
        AUTOMATION_POLITICS = 3,
        AUTOMATION_INTELLIGENCE = 4,
    };
    // The two trade tests compare amounts with this raw threshold (0.001).
    static constexpr int TRADE_THRESHOLD_RAW = 1;
    // Days after a diplomat during which a human country is not pestered.
    static constexpr int SPAM_PENALTY_DAYS = 24;
    static constexpr int SPAM_PENALTY_PER_DAY = 10;
    // A suspended route is stale once this long suspended.
    static constexpr int TRADE_STALE_HOURS = 336;
    // A faction this close (squared, normalised) keeps a country from being
    // another faction's friend.
    static constexpr int FRIEND_OF_FACTION_LIMIT_RAW = 25000;

    // For the country of the tag and index; it does not run the country
    // until told so. The three count arrays have one entry per sub-unit type.
    COrvAI(const CCountryTag& tag, int index);
    COrvAI(const COrvAI&) = delete;
    COrvAI& operator=(const COrvAI&) = delete;
    ~COrvAI() = default;

    const CCountryTag& GetTag() const { return m_Tag; }
    int GetIndex() const { return m_Index; }
    // Null when the index names no country.
    CCountry* GetCountry() const { return m_Country; }

    // True: the AI runs the country; false: it only serves its player.
    bool IsInControl() const { return m_InControl != 0; }
    void SetInControl(bool inControl) { m_InControl = inControl ? 1 : 0; }

    // The AI's hour, in the parallel AI pass: what it decides goes into its
    // slot of the outbox. So far it answers the country's open diplomatic
    // offers; the agents, strategy and scripts join it with the AI.
    void TickCountryAI(CPassOutbox& outbox, unsigned slot);

    // The scripts' production requests, ascending by priority.
    CList<CSubUnitConstructionEntry>& GetRequestedSubUnits() { return m_RequestedSubUnits; }
    const CList<CSubUnitConstructionEntry>& GetRequestedSubUnits() const { return m_RequestedSubUnits; }
    // Before the first entry of a priority not below the new one (so ahead of
    // older requests of the same priority); at the tail when there is none.
    void RequestSubUnit(const CSubUnitDefinition& unit, int priority, int sequence);
    // Per sub-unit type; filled by the ministers' count step (later), all 0 until then.
    CArray<int>& GetDeployedSubUnitCounts() { return m_DeployedCounts; }
    CArray<int>& GetProductionSubUnitCounts() { return m_ProductionCounts; }
    CArray<int>& GetTheatreSubUnitNeedCounts() { return m_TheatreNeedCounts; }
    bool HasFilledProdQueue() const { return m_ProdQueueFilled; }

    // The scripts' questions (orv_ai_services.cpp). A tag that names no
    // country answers null, 0 or false.
    static CDiplomacyStatus* GetRelation(const CCountryTag& from, const CCountryTag& to);
    static int GetNumberOfOwnedProvinces(const CCountryTag& country);
    // (distance / join distance)² in thousandths; raw -1 when the join distance is 0.
    static CFixedPoint GetNormalizedAlignmentDistance(const CCountry& country, const CFaction& faction);
    // False when a valid faction other than the given one lies within 25.000 of it.
    static bool CalculateFriendOfFaction(const CCountry& country, const CFaction& faction);
    static CFixedPoint GetCountryAlignmentDistance(const CCountry& first, const CCountry& second);
    // Whether a declaration of war by the actor on the target, dated today,
    // is valid; false when the target owns no province.
    static bool CanDeclareWar(const CCountryTag& actor, const CCountryTag& target);

    // The trade questions, about routes as seen by the AI's country.
    static CFixedPoint GetAmountTradedFrom(int goods, const CCountryTag& a, const CCountryTag& b);
    bool AlreadyTradingResourceOtherWay(const CTradeRoute& route) const;
    static bool AlreadyTradingDisabledResource(const CTradeRoute& route);
    bool IsTradeingAwayNeededResource(const CTradeRoute& route) const;
    float GetSpamPenalty(const CCountryTag& country) const;
    static bool HasTradeGoneStale(const CTradeRoute& route);
    static bool CanTradeFreeResources(const CCountryTag& a, const CCountryTag& b);
    static bool IsInfluencing(const CCountryTag& a, const CCountryTag& b);
    // Posts cancellations of routes on which the AI's country sends the
    // goods until the amount is freed; returns what is left of it.
    float EvaluateCancelTrades(float amount, int goods);

    // Posts a copy of the command / the action's command into the running
    // call's outbox (ai_script_context.h has the rules).
    void Post(const CCommand* command);
    void PostAction(CDiplomaticAction* action);
    void PrintConsole(const std::string& text) const;
    // The AI frame's unit movement; until the frame lands it posts nothing.
    void MoveUnit(CUnit* unit, int province, int recordOnly, bool strategic, bool second);

private:
    void AnswerOffers(CPassOutbox& outbox, unsigned slot) const;
    // The amount of the goods the AI's country sends on the route.
    float GetOwnAmount(const CTradeRoute& route, int goods) const;
    void CancelTradeRoute(const CTradeRoute& route);

    CCountryTag m_Tag;
    int m_Index;
    unsigned char m_InControl = 0;
    CCountry* m_Country;
    CList<CSubUnitConstructionEntry> m_RequestedSubUnits;
    CArray<int> m_DeployedCounts;
    CArray<int> m_ProductionCounts;
    CArray<int> m_TheatreNeedCounts;
    bool m_ProdQueueFilled = false;
};
