#pragma once
// One batch of changes to a list box's rows: the rows are added and removed
// without a layout, and the list lays them out and recomputes its scroll
// range once, when the batch ends (at the latest when it goes out of scope).

#include "gui/list_box.h"

class COOBListBatch
{
public:
    explicit COOBListBatch(CListBox& list) : m_List(&list) {}
    ~COOBListBatch() { End(); }
    COOBListBatch(const COOBListBatch&) = delete;
    COOBListBatch& operator=(const COOBListBatch&) = delete;

    void End()
    {
        if (m_List != nullptr)
            m_List->Relayout();
        m_List = nullptr;
    }

private:
    CListBox* m_List;
};
