#pragma once
// The port of a coastal province: the harbour through which it opens to one
// sea province. The map makes one for every land province whose naval base
// position lies on or beside open sea; the ships it holds and its selection
// come with the units.

class CPort
{
public:
    explicit CPort(int seaProvince) : m_SeaProvince(seaProvince) {}
    virtual ~CPort();

    // The sea province that the port opens to.
    int GetSeaProvince() const { return m_SeaProvince; }

private:
    int m_SeaProvince;
};
