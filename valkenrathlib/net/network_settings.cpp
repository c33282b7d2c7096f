/*
 * Holds the one settings object, built with its defaults at first use.
 */
#include "net/network_settings.h"

SNetworkSettings& SNetworkSettings::Get()
{
    static SNetworkSettings settings;
    return settings;
}
