#pragma once
// One box of the game setup's option window: a title, the value texts in
// order and the current one, stepped with wrap-around by the box's previous
// and next buttons.

#include <string>
#include <vector>

class COptionRecord
{
public:
    COptionRecord(std::string title, std::vector<std::string> values);

    const std::string& GetTitle() const { return m_Title; }
    int GetIndex() const { return m_Index; }
    int GetCount() const { return static_cast<int>(m_Values.size()); }
    // An index outside the values leaves the current one.
    void SetIndex(int index);
    void Next();
    void Previous();
    // The current value's text; empty for a box without values.
    std::string GetValueText() const;
    int GetId() const { return m_Id; }

private:
    std::vector<std::string> m_Values;
    int m_Index = 0;
    std::string m_Title;
    int m_Id;
};
