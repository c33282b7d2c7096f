// The script face of trade routes: the two countries, the amounts of each
// side, validity, suspension, the carrying country and the price of goods.

#include "ai/script_binding.h"
#include "ai/script_values.h"

#include "diplomacy/trade_route.h"
#include "persistence/lua_interface.h"

#include <cstddef>
#include <stdexcept>

namespace
{
// Lets a script read a trade route through small wrappers, with GetCost priced from its arguments
// alone. Goods numbers go through this one check before they index an amount or a price. Tags,
// dates and amounts go back by value, while the route itself is pushed as a bare pointer.
int RouteCheckGoods(int goods)
{
    return CheckScriptIndex(goods, GOODS_TRADED_COUNT, "goods");
}

CCountryTag RouteGetFrom(const CTradeRoute& route)
{
    return route.GetFrom();
}

CCountryTag RouteGetTo(const CTradeRoute& route)
{
    return route.GetTo();
}

CFixedPoint RouteGetTradedFromOf(const CTradeRoute& route, int goods)
{
    return route.GetTradedFromOf(RouteCheckGoods(goods));
}

CFixedPoint RouteGetTradedToOf(const CTradeRoute& route, int goods)
{
    return route.GetTradedToOf(RouteCheckGoods(goods));
}

// Returned by value, so AddDays in a script moves the script's own date and leaves the route's
// unchanged.
COrvDate RouteGetLastInactive(const CTradeRoute& route)
{
    return route.GetLastInactive();
}

CCountryTag RouteGetConvoyResponsible(const CTradeRoute& route)
{
    return route.GetConvoyResponsible();
}

// Bound on the route, as the scripts hold no free functions of the game.
CFixedPoint RouteGetCost(const CTradeRoute&, int goods, CFixedPoint amount, const CCountryTag& a, const CCountryTag& b)
{
    return CTradeRoute::GetCost(RouteCheckGoods(goods), amount, a, b);
}

constexpr std::size_t ROUTE_PUSH_RESERVE = 4096;
} // namespace

luabind::scope BindTradeRoute()
{
    using namespace luabind;
    // No constructor is bound, so scripts cannot make a route of their own.
    return class_<CTradeRoute>("CTradeRoute")
        .def("GetFrom", &RouteGetFrom)
        .def("GetTo", &RouteGetTo)
        .def("GetTradedFromOf", &RouteGetTradedFromOf)
        .def("GetTradedToOf", &RouteGetTradedToOf)
        .def("IsValid", &CTradeRoute::IsValid)
        .def("IsInactive", &CTradeRoute::IsInactive)
        .def("GetLastInactive", &RouteGetLastInactive)
        .def("GetConvoyResponsible", &RouteGetConvoyResponsible)
        .def("GetCost", &RouteGetCost);
}

void PushScriptValue(lua_State* state, const CTradeRoute* route)
{
    // Tested before luabind starts, because a Lua error inside the conversion would skip C++
    // cleanup; exactly 4096 left still passes.
    if (GetScriptMemoryLeft(state) < ROUTE_PUSH_RESERVE)
        throw std::runtime_error("not enough memory to pass a reference to the script");
    // The lambda captures nothing, so the route travels as the context pointer. Only the pointer
    // is converted, so the script does not own the route.
    SProtectedPush job{[](lua_State* target, const void* context) {
                           luabind::detail::convert_to_lua(
                               target, static_cast<CTradeRoute*>(const_cast<void*>(context)));
                       },
                       route};
    PushOrThrow(state, job);
}
