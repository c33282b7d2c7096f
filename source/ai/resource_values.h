#pragma once
// One goods of one country as the scripts' production and trade planning
// reads it: six numbers filled in one call from the country's day.

class CCountry;

class CResourceValues
{
public:
    // Fills the six numbers for the country and goods (0 to 6; a script
    // error outside). Reads the country only.
    void GetResourceValues(const CCountry& country, int goods);

    float vDailyExpense = 0.0f;
    float vDailyHome = 0.0f;
    float vConvoyedIn = 0.0f;
    float vPool = 0.0f;
    float vDailyIncome = 0.0f;
    float vDailyBalance = 0.0f;
};
