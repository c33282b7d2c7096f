#pragma once
// The names of a country's unit models that the unit panels and production
// screens show, from the localised texts "<TAG>_<type>_<n>" or "<type>_<n>",
// else from the type's model figures.

#include <string>

class CCountry;
class CSubUnitDefinition;
class CTechnology;

// "NO" for model 0 of a type with models; else the localised model text;
// else "MODEL_TAG" and the model's number, or for model 0 "Default" (a type
// with a model step) or "NO".
std::string GetModelName(const CCountry& country, const CSubUnitDefinition& type, int model);
// The localised model text; else the type's name, with ": " and the model
// number when the type has a model step.
std::string GetModelLabel(const CCountry& country, const CSubUnitDefinition& type, int model);
// The model name of the technology's level for the country (null: the null
// country, which has no texts of its own): "<TAG>_<key>_<level>", else
// "<key>_<level>", else for a level above 0 "MODEL_TAG" and the level's year,
// for level 0 "Default" (a technology of several levels) or "NO".
std::string GetTechnologyModelName(const CCountry* country, const CTechnology& technology, int level);
