#pragma once

// Orders written to and read back from memory in either stream mode, and the
// short lists the order tests compare.

#include "map/province.h"
#include "orders/order.h"
#include "valkenrathlib/persistence/script_test_support.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace order_test
{
using script_test::MakeReader;

inline std::string WriteOrder(const COrder& order, int mode)
{
    return script_test::WriteToMemory(mode, [&order](CWriter& writer) { order.WriteMembers(writer); });
}

// A fresh order of the type for the unit, the block read into it.
inline std::unique_ptr<COrder> ReadOrder(int type, CUnit& unit, const std::string& bytes, int mode)
{
    std::unique_ptr<COrder> order = COrder::Create(type, &unit, nullptr);
    const std::unique_ptr<CReader> reader = script_test::MakeReader(bytes, mode);
    order->Read(*reader);
    return order;
}

inline std::vector<int> Path(std::initializer_list<int> ids)
{
    return ids;
}

inline std::vector<int> Ids(const std::vector<CProvince*>& provinces)
{
    std::vector<int> ids;
    for (const CProvince* province : provinces)
        ids.push_back(province->GetProvinceID());
    return ids;
}
} // namespace order_test
