// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A fingerprint of every number a computation leaves in its records: the bits of each single of
// the chemical, the plant with all its tank slots and the totals, the Ready Test row, and the
// outcome with its sentence. Two computations with equal fingerprints gave the same digits
// everywhere; the tests keep recorded fingerprints so that a faster computation cannot change a
// result unnoticed. The fingerprint file has one line per computation: a name and 16 hex digits.

#include "model/Result.h"
#include "model/SimulationRecords.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace ResultBits {

class Fingerprint {
public:
    void bytes(const void* data, std::size_t size)
    {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            m_hash ^= p[i];
            m_hash *= 0x100000001B3ull; // FNV-1a
        }
    }
    void add(float v) { bytes(&v, sizeof v); }
    void add(std::int32_t v) { bytes(&v, sizeof v); }
    void add(const TypeArray& a)
    {
        for (float v : a)
            add(v);
    }
    void add(const OptionalSingle& v)
    {
        add(std::int32_t(v.has_value()));
        if (v)
            add(*v);
    }
    std::uint64_t value() const { return m_hash; }

private:
    std::uint64_t m_hash = 0xCBF29CE484222325ull;
};

// Every field of a tank from the first result on is a single, without padding between them.
inline constexpr std::size_t TankResultsOffset = offsetof(TankRecord, Biodegradation_gh);
static_assert((sizeof(TankRecord) - TankResultsOffset) % sizeof(float) == 0);

inline std::uint64_t Of(const ChemicalRecord& c, const PlantRecord& p, const MassBalanceTotals& m,
                        const TypeArray& readyTest, const Result<>& result)
{
    Fingerprint h;
    for (float v : {c.DataTemperature_C,
                    c.Kaw,
                    c.Kow,
                    c.Ksa,
                    c.Ksw,
                    c.Kwa,
                    c.logKow,
                    c.MolarMass,
                    c.ReadyTestValue,
                    c.VapourPressure,
                    c.WaterSolubility_g,
                    c.Temperature_K,
                    c.HenrysLawConstant,
                    c.MolarSolubility,
                    c.ZAir,
                    c.ZWater,
                    c.ZBiosolids,
                    c.PlantTemperature_K,
                    c.NeutralFraction,
                    c.HenrysLawConstantPlant,
                    c.HenrysLawConstantEffective,
                    c.DistributionRatio})
        h.add(v);
    for (const TypeArray& a :
         {c.HalfLife_h, c.RateConstantBiomass_d, c.RateConstantBiomass_h, c.HalfLife_d,
          c.HalfLifeBiomass_d, c.HalfLifeBiomass_h, c.HalfLifePlant_h, readyTest})
        h.add(a);
    for (float v : {p.BiosolidsDensity, p.MTCOverall, p.TotalLosses_gh, p.TotalLosses_molh,
                    p.TotalLosses_pct, p.InfluentVSSConc, p.EffluentVSSConc, p.InfluentVSSFlow,
                    p.EffluentVSSFlow, p.InfluentFlow, p.EffluentFlow, p.AeratedBiosolidsVolume,
                    p.AeratedBiosolidsRemoval, p.AeratedRetentionTime_h, p.AeratedRetentionTime_d})
        h.add(v);
    h.add(std::int32_t(p.AeratedTankIndex));
    for (const TankRecord& k : p.Tanks)
        h.bytes(reinterpret_cast<const char*>(&k) + TankResultsOffset,
                sizeof(TankRecord) - TankResultsOffset);
    for (float v : {m.InflowChemConc_gm3, m.InflowChemConc_molm3, m.Influent_gh, m.Influent_molh,
                    m.Influent_pct, m.Effluent_gh, m.Effluent_molh, m.Effluent_pct})
        h.add(v);
    h.add(std::int32_t(result.ok()));
    const std::string message = result.message();
    h.bytes(message.data(), message.size());
    return h.value();
}

inline std::string Line(const std::string& name, std::uint64_t fingerprint)
{
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(fingerprint));
    return name + " " + hex;
}

// The lines of a fingerprint file; empty when it cannot be read.
inline std::vector<std::string> ReadLines(const std::string& path)
{
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Writes the lines when the environment asks for the fingerprints to be recorded anew
// (FENDRA_RECORD_RESULT_BITS=1); returns whether it did.
inline bool RecordIfAsked(const std::string& path, const std::vector<std::string>& lines)
{
    const char* record = std::getenv("FENDRA_RECORD_RESULT_BITS");
    if (record == nullptr || std::string(record) != "1")
        return false;
    std::ofstream out(path, std::ios::binary);
    for (const std::string& line : lines)
        out << line << '\n';
    return true;
}

} // namespace ResultBits
