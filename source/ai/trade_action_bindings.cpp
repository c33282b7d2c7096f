// The script faces of the diplomatic actions' shared members and of the trade
// action. A trade action that a script makes, with the constructor or with
// Create, belongs to the script and is freed when its Lua value is collected.

#include "ai/script_binding.h"
#include "ai/script_values.h"

#include "diplomacy/diplomatic_action.h"
#include "diplomacy/trade_action.h"
#include "diplomacy/trade_route.h"
#include "maths/fixed_point.h"
#include "persistence/country_tag.h"
#include "rules/goods_keys.h"

namespace
{
int ActionCheckGoods(int goods)
{
    return CheckScriptIndex(goods, GOODS_TRADED_COUNT, "goods");
}

int ActionGetType(const CDiplomaticAction& action)
{
    return action.GetAnswer();
}

// Returned by value: the script owns the new action like a constructed one.
CTradeAction TradeActionCreate(const CCountryTag& actor, const CCountryTag& recipient)
{
    return CTradeAction(actor, recipient);
}

const CTradeRoute* TradeActionRoute(const CTradeAction& action)
{
    return &action.GetRoute();
}

CFixedPoint TradeActionGetTrading(const CTradeAction& action, int goods, const CCountryTag& side)
{
    return action.GetTrading(ActionCheckGoods(goods), side);
}

void TradeActionSetTrading(CTradeAction& action, CFixedPoint amount, int goods)
{
    action.SetTrading(amount, ActionCheckGoods(goods));
}

void TradeActionSetRoute(CTradeAction& action, const CTradeRoute& route)
{
    action.SetRoute(route);
}
} // namespace

luabind::scope BindDiplomaticAction()
{
    using namespace luabind;
    return class_<CDiplomaticAction>("CDiplomaticAction")
        .enum_("EType")[(value("PROPOSE", CDiplomaticAction::PROPOSE), value("DECLINE", CDiplomaticAction::DECLINE),
                         value("ACCEPT", CDiplomaticAction::ACCEPT))]
        .def("GetValue", &CDiplomaticAction::GetValue)
        .def("SetValue", &CDiplomaticAction::SetValue)
        .def("GetType", &ActionGetType)
        .def("IsValid", &CDiplomaticAction::IsValid)
        .def("IsSelectable", &CDiplomaticAction::IsSelectable)
        .def("GetAIAcceptance", &CDiplomaticAction::GetAIAcceptance);
}

luabind::scope BindTradeAction()
{
    using namespace luabind;
    return class_<CTradeAction, CDiplomaticAction>("CTradeAction")
        .scope[def("Create", &TradeActionCreate)]
        .def(constructor<const CCountryTag&, const CCountryTag&>())
        .def("GetRoute", &TradeActionRoute)
        .def("GetTrading", &TradeActionGetTrading)
        .def("SetTrading", &TradeActionSetTrading)
        .def("SetRoute", &TradeActionSetRoute)
        .def("IsConvoyPossible", &CTradeAction::IsConvoyPossible);
}
