#pragma once
// The fixture of the tests of the map's definition classes: a fresh modifier
// key table, a text database with the map's texts, a log recorder, and
// readers over texts.

#include "map/building.h"
#include "persistence/keyword_table.h"
#include "platform/log.h"
#include "rules/modifier_key.h"
#include "text/text_database.h"
#include "text/text_format.h"
#include "valkenrathlib/persistence/script_test_support.h"
#include "worldgen/localisation_writer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class CMapDefinitionsTest : public script_test::LoggedTest
{
protected:
    void SetUp() override
    {
        LoggedTest::SetUp();
        DeleteModifierKeys();
        RegisterModifierKeys();
        SetTexts({});
        CBuildingDataBase::SetInstance(nullptr);
    }
    void TearDown() override
    {
        CBuildingDataBase::SetInstance(nullptr);
        CTextDatabase::SetInstance(nullptr);
        DeleteModifierKeys();
        LoggedTest::TearDown();
    }

    // Replaces the texts with the map's fixed texts and the rows given.
    static void SetTexts(std::vector<SLocalisationRow> rows)
    {
        const std::vector<SLocalisationRow> fixed = {
            {"ANY_ALL", "All"},
            {"REGION_NAME", "Region of $NAME$"},
            {"TERRAIN_MOVEMENT_COST", "Movement cost: "},
            {"TERRAIN_ATTACK", "Attack: "},
            {"TERRAIN_DEFENCE", "Defence: "},
            {"TERRAIN_ATTRITION", "Attrition: "},
        };
        rows.insert(rows.begin(), fixed.begin(), fixed.end());
        CTextDatabase::SetInstance(
            CTextDatabase::Build(BuildLocalisationTable(rows), CTextFormat::LANGUAGE_ENGLISH));
    }

    static std::unique_ptr<CReader> Reader(const std::string& text) { return script_test::MakeTextReader(text); }

    // The texts of the log lines of one category.
    std::vector<std::string> LogLines(unsigned category) const
    {
        std::vector<std::string> lines;
        for (const script_test::SLogged& line : m_Log)
            if (line.m_Category == category)
                lines.push_back(line.m_Text);
        return lines;
    }
    // Lines that report a fault in data: warnings and reader errors. A
    // keyword registered again by a repeated load within the test program is
    // no fault of the data.
    std::vector<std::string> ErrorLines() const
    {
        std::vector<std::string> lines;
        for (const script_test::SLogged& line : m_Log)
            if ((line.m_Category == LOG_CATEGORY_ERROR || line.m_Category == LOG_CATEGORY_VALKENRATH_ERROR) &&
                line.m_Text.rfind("Error on dynamic token", 0) != 0)
                lines.push_back(line.m_Text);
        return lines;
    }
    void ClearLog() { m_Log.clear(); }
};
