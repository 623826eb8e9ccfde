// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The three ways a chemical's partitioning data are given. Records, the chemical table and every
// file hold a type as its number 1, 2 or 3; code names it.

#include <array>
#include <cstdint>
#include <optional>

enum class ChemicalType : std::int32_t {
    Properties = 1,      // water solubility, vapour pressure and log Kow
    RelativeToWater = 2, // dimensionless air-water (Kaw) and solids-water (Ksw) coefficients
    RelativeToAir = 3,   // water-air (Kwa) and solids-air (Ksa) coefficients
};

inline constexpr std::array<ChemicalType, 3> ChemicalTypes = {
    ChemicalType::Properties, ChemicalType::RelativeToWater, ChemicalType::RelativeToAir};

// The number a record, the table and the files hold for the type.
constexpr std::int32_t StoredType(ChemicalType type)
{
    return static_cast<std::int32_t>(type);
}

// The type a stored number names; nothing for a number other than 1, 2 or 3.
constexpr std::optional<ChemicalType> ChemicalTypeOf(std::int32_t stored)
{
    for (const ChemicalType type : ChemicalTypes)
        if (StoredType(type) == stored)
            return type;
    return std::nullopt;
}
