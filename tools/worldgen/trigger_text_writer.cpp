// The texts of the script conditions' lists.

#include "worldgen/trigger_text_writer.h"

std::vector<SLocalisationRow> GetTriggerTextRows()
{
    return {
        {"AND_TRIGGER_STARTS", "All of the following"},
        {"OR_TRIGGER_STARTS", "One of the following"},
        {"TRIGGER_THIS", "This"},
        {"TRIGGER_FROM", "From"},
        {"TRIGGER_OWNER", "Owner"},
        {"TRIGGER_CONTROLLER", "Controller"},
        {"TRIGGER_CAPITAL", "Capital"},
        {"TRIGGER_SEA_ZONE", "Sea zone"},
        {"TRIGGER_OVERLORD", "Overlord"},
        {"TRIGGER_ALLY", "An ally"},
        {"TRIGGER_LOCAL_ENEMY", "A local enemy"},
        {"NEIGHBOR_PROVINCE_STARTS", "A neighbouring province"},
        {"ANY_PROVINCE_STARTS", "Any owned province"},
        {"NEIGHBOR_COUNTRY_STARTS", "A neighbouring country"},
        {"ANY_CORE_STARTS", "A country with a core"},
    };
}
