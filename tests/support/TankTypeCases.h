// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Plants as the user describes them (Tank or Lagoon, aerated or not, tank by tank) and the tank
// types that follow. One table for every path that derives types: the plant dialog's OK, its
// database confirmation and the preparation of a stored plant for the command line.

#include "model/SimulationRecords.h"

#include <ostream>
#include <string>
#include <vector>

namespace TankTypeCases {

struct TankChoice {
    bool lagoon;
    bool aerated;
};

struct Case {
    const char* name;
    std::vector<TankChoice> tanks;
    std::vector<int> types;
};

inline constexpr TankChoice Plain{false, false};
inline constexpr TankChoice Aerated{false, true};
inline constexpr TankChoice LagoonA{true, true};
inline constexpr TankChoice LagoonF{true, false};

// A plain tank is Primary only while no plain tank and no aerated tank stands before it.
inline const std::vector<Case> Cases = {
    {"Plain", {Plain}, {TankPrimary}},
    {"AeratedLagoon", {LagoonA}, {TankLagoonAerated}},
    {"FacultativeLagoon", {LagoonF}, {TankLagoonFacultative}},
    {"PlainAeratedPlain", {Plain, Aerated, Plain}, {TankPrimary, TankAeration, TankSettling}},
    {"AeratedPlain", {Aerated, Plain}, {TankAeration, TankSettling}},
    {"AeratedPlainPlain", {Aerated, Plain, Plain}, {TankAeration, TankSettling, TankSettling}},
    {"PlainPlainLagoonF",
     {Plain, Plain, LagoonF},
     {TankPrimary, TankSettling, TankLagoonFacultative}},
    {"LagoonAPlain", {LagoonA, Plain}, {TankLagoonAerated, TankSettling}},
    {"LagoonFPlain", {LagoonF, Plain}, {TankLagoonFacultative, TankPrimary}},
    {"LagoonFAeratedPlain",
     {LagoonF, Aerated, Plain},
     {TankLagoonFacultative, TankAeration, TankSettling}},
    {"AeratedAeratedLagoonF",
     {Aerated, Aerated, LagoonF},
     {TankAeration, TankAeration, TankLagoonFacultative}},
};

inline std::string caseName(const Case& c)
{
    return c.name;
}

// Test output names a case, not its bytes.
inline void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

} // namespace TankTypeCases
