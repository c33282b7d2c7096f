// The per-quad wave pixel lists of the beach manager.

#include "maprender/beach_manager.h"

#include "platform/log.h"

CBeachManager::CBeachManager(int quadCount) : m_WavePixels(static_cast<std::size_t>(quadCount > 0 ? quadCount : 0))
{
}

void CBeachManager::AddWavePixel(int quad, const CWavePixel& wave)
{
    if (quad < 0 || static_cast<std::size_t>(quad) >= m_WavePixels.size())
        return;
    std::vector<CWavePixel>& list = m_WavePixels[static_cast<std::size_t>(quad)];
    list.push_back(wave);
    if (list.size() > m_LargestWaveList)
        m_LargestWaveList = list.size();
    if (m_LargestWaveList > static_cast<std::size_t>(MAX_WAVE_PIXELS))
        LOG(LOG_CATEGORY_ERROR) << "Too many wave pixels " << m_LargestWaveList << std::endl;
}

void CBeachManager::ClearWavePixels()
{
    for (std::vector<CWavePixel>& list : m_WavePixels)
        list.clear();
    m_LargestWaveList = 0;
}

const std::vector<CWavePixel>& CBeachManager::GetWavePixels(int quad) const
{
    static const std::vector<CWavePixel> none;
    if (quad < 0 || static_cast<std::size_t>(quad) >= m_WavePixels.size())
        return none;
    return m_WavePixels[static_cast<std::size_t>(quad)];
}
