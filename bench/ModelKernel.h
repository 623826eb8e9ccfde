// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The fate model's equations at their barest: doubles, no checks, no records, every quantity the
// model stores computed once into a flat struct. The benchmark times the checked computation
// against this to see what the checks, the single-precision records and the messages cost.

#include <cmath>

namespace ModelKernel {

struct Tank {
    int type = 0; // tank-type index 0..4
    bool aerated = false, recycle = false, remove = false;
    // recycleFlow and removeFlow are fractions of the plant's influent flow, not flows: compute
    // multiplies them by it. With an influent of 1000, a recycleFlow of 0.5 gives a stream of 500.
    double aerationRate = 0, area = 0, depth = 0, biosolidsFraction = 0, recycleFlow = 0,
           removeFlow = 0, sludgeConc = 0, outflowVss = 0;
};

struct Inputs {
    int chemType = 1;
    double molarMass = 0, temperatureC = 0, solubility = 0, vapourPressure = 0, logKow = 0;
    // Type 2 reads kaw and ksw; every type other than 1 and 2 reads kwa and ksa. Type 1 ignores
    // all four and derives its partitioning from solubility, vapour pressure and logKow.
    double kaw = 0, ksw = 0, kwa = 0, ksa = 0;
    double halfLife_h[5] = {};
    // Must be 1 to 3: it bounds the tank loops and indexes the three-entry arrays without a check.
    int tanks = 1;
    double influentFlow = 0, influentVss = 0, mtcLiquid = 0, mtcGas = 0, inflowConc = 0;
    Tank tank[3];
};

// Stream order: inflow, outflow, recycle, remove, returned.
struct TankOut {
    double volume, solidsVolume, waterVolume;
    double water[5], vssFlow[5], vssConc[5], d[5], z[5], fluxMol[5], fluxG[5], concMol[5], concG[5];
    double srt_h, srt_d, hrt_h, hrt_d;
    // dVolSurface and dVolBubbles are filled for aerated tanks only; elsewhere they stay zero and
    // dVol alone holds the surface term.
    double dBio, dVolSurface, dVolBubbles, dVol, fugacity;
    double concBioMol, concBioG, concWaterMol, concWaterG, amountMol, amountG, concTotalMol,
        concTotalG;
    double bioMol, bioG, bioPct, sludgePct, volMol, volG, volPct, lossG, lossMol, lossPct;
};

// Outside type 1, molarSolubility, henry and kow are not written, and tank entries beyond the
// plant's count are not touched, so a reused struct keeps what those held before.
struct Outputs {
    double temperatureK, molarSolubility, henry, kow, kaw, ksw, zAir, zWater, zBio;
    double rate_h[5], rate_d[5], halfLife_d[5], halfLifeBio_h[5], halfLifeBio_d[5];
    double mtcOverall, influentVssFlow, effluentFlow, effluentVssFlow, effluentVssConc;
    double aeratedVolume, aeratedRemoval, aeratedRt_h, aeratedRt_d;
    double inflowMol, influentG, influentMol, effluentG, effluentMol, effluentPct;
    double totalG, totalMol, totalPct;
    TankOut tank[3];
};

// The blocks run in order of dependency: partitioning and rates, water, solids, D values,
// fugacities, then everything proportional to fugacity. Divisors such as the half-lives, the
// volumes and the influent load must be nonzero.
inline void compute(const Inputs& in, Outputs& o)
{
    constexpr double gasConstant = 8.314, toVolume = 1000.0 * 1000;
    o.temperatureK = in.temperatureC + 273.15;
    const double rt = o.temperatureK * gasConstant;
    if (in.chemType == 1) {
        o.molarSolubility = in.solubility / in.molarMass;
        o.henry = in.vapourPressure / o.molarSolubility;
        o.kow = std::pow(10.0, in.logKow);
        o.kaw = o.henry / rt;
        o.zAir = 1 / rt;
        o.zWater = 1 / o.henry;
        o.zBio = o.zWater * (0.2 * o.kow + 0.8);
        o.ksw = o.zBio / o.zWater;
    } else if (in.chemType == 2) {
        // Water is the reference phase with a Z of 1, so the other Z values are plain partition
        // ratios and the fugacity equals the dissolved concentration in number.
        o.zWater = 1;
        o.zAir = o.kaw = in.kaw;
        o.ksw = in.ksw;
        o.zBio = in.ksw;
    } else {
        o.zAir = 1 / rt;
        o.zWater = o.zAir * in.kwa;
        o.zBio = in.ksa * o.zAir;
        o.kaw = o.zAir / o.zWater;
        o.ksw = o.zBio / o.zWater;
    }
    // fs is the sorbed share at a fixed solids ratio of 0.002. With ksw 125, sorbed is 0.25 and fs
    // 0.2; a half-life of 10 h then gives a rate of 0.3465 per hour and a halfLifeBio_h of 2,
    // because the whole loss is assigned to the sorbed part.
    const double sorbed = 0.002 * o.ksw, fs = sorbed / (sorbed + 1);
    for (int i = 0; i < 5; ++i) {
        o.rate_h[i] = 0.693 / (fs * in.halfLife_h[i]);
        o.rate_d[i] = o.rate_h[i] * 24;
        o.halfLife_d[i] = in.halfLife_h[i] / 24;
        o.halfLifeBio_h[i] = 0.693 / o.rate_h[i];
        o.halfLifeBio_d[i] = o.halfLifeBio_h[i] / 24;
    }

    const int n = in.tanks;
    // Both forms give the same value, since kaw is zAir / zWater for every type. With kaw 0.01,
    // mtcLiquid 0.05 and mtcGas 5, each yields 0.025.
    if (in.chemType == 1)
        o.mtcOverall = o.kaw * in.mtcLiquid / (in.mtcLiquid / in.mtcGas + o.kaw);
    else
        o.mtcOverall = o.zAir / (o.zAir / in.mtcLiquid + o.zWater / in.mtcGas);

    const double q = in.influentFlow;
    for (int t = 0; t < n; ++t) {
        const Tank& k = in.tank[t];
        TankOut& r = o.tank[t];
        // Clears the results of an earlier call; the sums below rely on absent streams reading as
        // zero.
        r = TankOut{};
        r.volume = k.depth * k.area;
        r.solidsVolume = r.volume * k.biosolidsFraction;
        r.waterVolume = r.volume - r.solidsVolume;
        if (k.remove)
            r.water[3] = k.removeFlow * q;
        if (t >= 1 && k.recycle)
            r.water[2] = k.recycleFlow * q;
    }
    // Water: inflow, outflow, returned.
    o.tank[0].water[0] = q;
    // Needs the recycle flows set beforehand, because a tank's returned water is the recycle of
    // the tank after it. With influent 1000, and recycle 500 and removal 10 in the second of two
    // tanks, the first sends on 1500 and the second 1500 - 510 = 990.
    for (int t = 0; t < n; ++t) {
        TankOut& r = o.tank[t];
        if (t + 1 < n)
            r.water[4] = o.tank[t + 1].water[2];
        r.water[1] = r.water[0] + r.water[4] - (r.water[3] + r.water[2]);
        if (t + 1 < n)
            o.tank[t + 1].water[0] = r.water[1];
    }
    o.effluentFlow = o.tank[n - 1].water[1];

    // Solids flows and concentrations.
    o.influentVssFlow = q * in.influentVss;
    o.tank[0].vssFlow[0] = o.influentVssFlow;
    o.tank[0].vssConc[0] = in.influentVss;
    for (int t = 0; t < n; ++t) {
        const Tank& k = in.tank[t];
        TankOut& r = o.tank[t];
        r.vssFlow[1] = r.water[1] * k.outflowVss;
        r.vssConc[1] = k.outflowVss;
        if (t >= 1 && k.recycle) {
            r.vssFlow[2] = r.water[2] * k.sludgeConc;
            r.vssConc[2] = k.sludgeConc;
        }
        if (k.remove) {
            r.vssFlow[3] = r.water[3] * k.sludgeConc;
            r.vssConc[3] = k.sludgeConc;
        }
        if (t >= 1) {
            r.vssFlow[0] = o.tank[t - 1].vssFlow[1];
            r.vssConc[0] = o.tank[t - 1].vssConc[1];
            o.tank[t - 1].vssFlow[4] = r.vssFlow[2];
            o.tank[t - 1].vssConc[4] = r.vssConc[2];
        }
    }
    o.effluentVssFlow = o.tank[n - 1].vssFlow[1];
    o.effluentVssConc = o.tank[n - 1].vssConc[1];

    // Retention times.
    int aerated = -1;
    for (int t = 0; t < n; ++t) {
        TankOut& r = o.tank[t];
        // Recycled solids count as leaving this tank. A solidsVolume of 10 with 2,550,000 leaving
        // per hour gives 10 / 2.55, about 3.9 h.
        r.srt_h = r.solidsVolume / ((r.vssFlow[1] + r.vssFlow[2] + r.vssFlow[3]) / toVolume);
        r.srt_d = r.srt_h / 24;
        r.hrt_h = r.waterVolume / (r.water[0] + r.water[4]);
        r.hrt_d = r.hrt_h / 24;
        // A later tank overwrites an earlier one, so this ends as the last aerated tank, or -1
        // when there is none, which leaves the aerated totals at zero.
        if (in.tank[t].aerated)
            aerated = t;
    }
    o.aeratedVolume = o.aeratedRemoval = o.aeratedRt_h = o.aeratedRt_d = 0;
    if (aerated >= 0) {
        for (int t = aerated; t < n; ++t)
            o.aeratedVolume += o.tank[t].solidsVolume;
        o.aeratedRemoval = o.tank[n - 1].vssFlow[1] + o.tank[n - 1].vssFlow[3];
        o.aeratedRt_h = o.aeratedVolume / (o.aeratedRemoval / toVolume);
        o.aeratedRt_d = o.aeratedRt_h / 24;
    }

    // Influent load.
    o.inflowMol = in.inflowConc / in.molarMass;
    o.influentG = in.inflowConc * q;
    o.influentMol = o.influentG / in.molarMass;

    // D and Z values of the processes and streams.
    for (int t = 0; t < n; ++t) {
        const Tank& k = in.tank[t];
        TankOut& r = o.tank[t];
        r.dBio = o.zBio * o.rate_h[k.type] * r.solidsVolume;
        const double surface = o.zWater * o.mtcOverall * k.area;
        if (k.aerated) {
            r.dVolBubbles = o.zAir * k.aerationRate;
            r.dVolSurface = surface;
            r.dVol = surface + r.dVolBubbles;
        } else {
            r.dVol = surface;
        }
        for (int s = 0; s < 4; ++s) {
            // An absent stream keeps d and z at zero instead of dividing zero by zero. The outflow
            // bypasses that test and so needs a nonzero flow.
            if (r.water[s] != 0 || s == 1) {
                r.d[s] = o.zBio * r.vssFlow[s] / toVolume + o.zWater * r.water[s];
                r.z[s] = r.d[s] / r.water[s];
            }
        }
        if (t >= 1) {
            o.tank[t - 1].d[4] = r.d[2];
            o.tank[t - 1].z[4] = r.z[2];
        }
    }

    // Fugacities of the line, solved in closed form.
    double dt[3] = {};
    for (int t = 0; t < n; ++t) {
        const TankOut& r = o.tank[t];
        dt[t] = r.dVol + r.dBio + r.d[3] + r.d[1] + (t >= 1 ? r.d[2] : 0);
    }
    if (n == 1) {
        o.tank[0].fugacity = o.influentMol / dt[0];
    } else {
        const double d0 = 1 / dt[0];
        // Putting the balances of the first and third tanks into the second leaves one unknown, so
        // the second tank is solved first. With influentMol 10, dt 5 and 4, forward d 4 and
        // recycle d 1, den is 3.2 and both fugacities are 2.5.
        double den = dt[1] - o.tank[0].d[1] * o.tank[1].d[2] * d0;
        if (n == 3)
            den -= o.tank[1].d[1] * o.tank[2].d[2] / dt[2];
        o.tank[1].fugacity = o.influentMol * o.tank[0].d[1] * d0 / den;
        o.tank[0].fugacity = (o.tank[1].fugacity * o.tank[1].d[2] + o.influentMol) * d0;
        if (n == 3)
            o.tank[2].fugacity = o.tank[1].fugacity * o.tank[1].d[1] / dt[2];
    }

    // Concentrations, flows and removal.
    const double mm = in.molarMass;
    o.totalG = o.totalMol = o.totalPct = 0;
    for (int t = 0; t < n; ++t) {
        TankOut& r = o.tank[t];
        const double f = r.fugacity;
        r.concBioMol = o.zBio * f;
        r.concBioG = mm * r.concBioMol;
        r.concWaterMol = o.zWater * f;
        r.concWaterG = mm * r.concWaterMol;
        r.amountMol = r.waterVolume * r.concWaterMol + r.concBioMol * r.solidsVolume;
        r.amountG = mm * r.amountMol;
        r.concTotalMol = r.amountMol / r.volume;
        r.concTotalG = mm * r.concTotalMol;
        for (int s = 0; s < 5; ++s) {
            // A stream carries the fugacity of the tank it comes from: upstream for the inflow,
            // downstream for the returned stream, this tank for the rest.
            const double fs_ = s == 0   ? (t == 0 ? 0 : o.tank[t - 1].fugacity)
                               : s == 4 ? (t + 1 < n ? o.tank[t + 1].fugacity : 0)
                                        : f;
            r.fluxMol[s] = fs_ * r.d[s];
            r.concMol[s] = r.z[s] * fs_;
            r.fluxG[s] = mm * r.fluxMol[s];
            r.concG[s] = mm * r.concMol[s];
        }
        // The influent comes from no tank, so its zeros from the loop above are replaced by the
        // given load.
        if (t == 0) {
            r.fluxMol[0] = o.influentMol;
            r.fluxG[0] = o.influentG;
            r.concMol[0] = o.inflowMol;
            r.concG[0] = in.inflowConc;
        }
        r.bioMol = f * r.dBio;
        r.bioG = mm * r.bioMol;
        r.bioPct = r.bioG * 100 / o.influentG;
        r.sludgePct = r.fluxMol[3] * 100 / o.influentMol;
        r.volMol = f * r.dVol;
        r.volG = mm * r.volMol;
        r.volPct = r.volG * 100 / o.influentG;
        r.lossG = r.fluxG[3] + r.bioG + r.volG;
        r.lossMol = r.fluxMol[3] + r.bioMol + r.volMol;
        r.lossPct = r.sludgePct + r.bioPct + r.volPct;
        o.totalG += r.lossG;
        o.totalMol += r.lossMol;
        // Recycle and through flows cancel between neighbouring tanks, so this total and
        // effluentPct add up to 100 apart from rounding.
        o.totalPct += r.lossPct;
    }
    o.effluentG = o.tank[n - 1].fluxG[1];
    o.effluentMol = o.tank[n - 1].fluxMol[1];
    o.effluentPct = o.effluentG * 100 / o.influentG;
}

} // namespace ModelKernel
