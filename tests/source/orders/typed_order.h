#pragma once

// An order of any type that does nothing: for tests whose units must hold an
// order of a type whose own class they do not want.

#include "orders/order.h"

#include <string>

class CTypedOrder final : public COrder
{
public:
    CTypedOrder(CUnit* unit, int type, CProvince* target = nullptr) : COrder(unit, target), m_Type(type) {}
    bool IsValid() const override { return true; }
    void Start() override {}
    bool Execute() override { return true; }
    std::string GetStatusText() const override { return std::string(); }
    int GetType() const override { return m_Type; }

private:
    int m_Type;
};
