// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/modRecordCheck.h"

#include "model/InputFields.h"

#include <cmath>

namespace modRecordCheck {

namespace {

using InputFields::EntryRule;
using InputFields::Field;
using InputFields::on;

std::string numberText(float v)
{
    if (std::isnan(v))
        return "not a number";
    return InputFields::ShortestText(v);
}

// Collects the first failure of a record.
class Checker {
public:
    // Checks one value of a field; tank is -1 for a value of the whole record.
    void check(float v, const Field& field, int tank = -1)
    {
        if (!m_problem.empty())
            return;
        const bool bounded = InputFields::WithinEntryRange(v);
        if (bounded && InputFields::Follows(field.rule, v)) [[likely]]
            return;
        failed(v, field, tank, bounded);
    }
    void fail(std::string sentence, const char* column = "")
    {
        if (m_problem.empty()) {
            m_problem = std::move(sentence);
            m_column = column;
        }
    }
    Result<> outcome() &&
    {
        if (m_problem.empty())
            return {};
        return Failure::refusedValue(std::move(m_problem), std::move(m_column));
    }

private:
    [[gnu::cold, gnu::noinline]] void failed(float v, const Field& field, int tank, bool bounded)
    {
        std::string sentence = tank < 0 ? "The " : "Tank " + std::to_string(tank + 1) + ": the ";
        sentence += field.caption;
        sentence += " is ";
        sentence += numberText(v);
        if (!std::isnan(v))
            sentence += field.unit;
        sentence += "; it must be ";
        sentence += bounded ? InputFields::RuleText(field.rule)
                            : "within 1E-38 to 1E+38 in magnitude, or zero";
        sentence += '.';
        m_problem = std::move(sentence);
        m_column = field.column;
        if (tank >= 0)
            m_column += std::to_string(tank) + ")";
    }

    std::string m_problem;
    std::string m_column;
};

bool blank(const std::string& name)
{
    return name.find_first_not_of(' ') == std::string::npos;
}

const Field& chem(InputFields::ChemicalColumn column)
{
    return InputFields::ChemicalFields[column];
}
const Field& plantField(InputFields::PlantColumn column)
{
    return InputFields::PlantFields[column];
}
const Field& tankField(InputFields::TankColumn column)
{
    return InputFields::TankFields[column];
}

// The number fields of a tank in the order the plant dialog checks them.
constexpr InputFields::TankColumn DialogTankOrder[] = {InputFields::TankArea,
                                                       InputFields::TankDepth,
                                                       InputFields::TankBiosolidsFraction,
                                                       InputFields::TankSludgeConc,
                                                       InputFields::TankOutflowVSSConc,
                                                       InputFields::TankAerationRate,
                                                       InputFields::TankRecycleFlow,
                                                       InputFields::TankRemoveFlow};

// Characters of UTF-8 text: the bytes that start one.
std::size_t characters(const std::string& text)
{
    std::size_t n = 0;
    for (unsigned char b : text)
        n += (b & 0xC0) != 0x80;
    return n;
}

// A text longer than the limit is refused, naming its column.
void checkLength(Checker& check, const std::string& text, const InputFields::TextField& field)
{
    if (characters(text) > std::size_t(InputFields::MaxTextLength))
        check.fail(std::string("The field \"") + field.column + "\" holds " +
                       std::to_string(characters(text)) + " characters; it may hold at most " +
                       std::to_string(InputFields::MaxTextLength) + ".",
                   field.column);
}

// The optional inputs that the chemical's type and dissociation use: the dissociation is one of
// its three kinds, an acid or a base gives its pKa, and every value given follows its rule.
void checkOptionalInputs(Checker& check, const ChemicalRecord& c,
                         const InputFields::ChemicalChoice& choice)
{
    using namespace InputFields;
    for (const Field& f : ChemicalOptionalFields) {
        if (!AppliesTo(f, choice))
            continue;
        if (f.chemicalWhole) {
            const std::int32_t kind = c.*f.chemicalWhole;
            if (kind != DissociationNeutral && kind != DissociationAcid && kind != DissociationBase)
                check.fail("The dissociation is " + std::to_string(kind) +
                               "; it must be 0 (neutral), 1 (acid) or 2 (base).",
                           f.column);
            continue;
        }
        const OptionalSingle v = OptionalIn(c, f);
        if (v)
            check.check(*v, f);
        else if (f.rule == EntryRule::PKa)
            check.fail(std::string("The chemical is ") +
                           (c.Dissociation == DissociationAcid ? "an acid" : "a base") +
                           ", so its pKa must be given.",
                       f.column);
    }
}

} // namespace

Result<> CheckCas(const std::string& text)
{
    if (text.empty())
        return {};
    const auto firstHyphen = text.find('-');
    const auto secondHyphen =
        firstHyphen == std::string::npos ? firstHyphen : text.find('-', firstHyphen + 1);
    const auto digits = [&](std::size_t from, std::size_t to) {
        if (from >= to)
            return false;
        for (std::size_t i = from; i < to; ++i)
            if (text[i] < '0' || text[i] > '9')
                return false;
        return true;
    };
    const bool formed = firstHyphen >= 2 && firstHyphen <= 7 && text[0] != '0' &&
                        secondHyphen == firstHyphen + 3 && text.size() == secondHyphen + 2 &&
                        digits(0, firstHyphen) && digits(firstHyphen + 1, secondHyphen) &&
                        digits(secondHyphen + 1, text.size());
    if (!formed)
        return Failure{
            "The CAS number \"" + text +
            "\" is not written as a CAS number: two to seven digits, a hyphen, two digits, a "
            "hyphen and the check digit, for example 71-43-2."};
    int sum = 0;
    int place = 1;
    for (std::size_t i = secondHyphen; i-- > 0;) {
        if (text[i] == '-')
            continue;
        sum += (text[i] - '0') * place++;
    }
    const int check = text.back() - '0';
    if (sum % 10 == check)
        return {};
    return Failure{"The CAS number \"" + text + "\" ends in " + std::to_string(check) +
                   ", but its check digit must be " + std::to_string(sum % 10) +
                   "; a digit is probably mistyped."};
}

Result<> CheckChemicalTexts(const ChemicalRecord& c)
{
    using namespace InputFields;
    Checker check;
    if (const Result<> cas = CheckCas(c.CAS); !cas)
        check.fail(cas.message(), ChemicalTextFields[ChemCAS].column);
    for (const TextField& f : ChemicalTextFields)
        checkLength(check, c.*f.chemical, f);
    return std::move(check).outcome();
}

Result<> CheckPlantTexts(const PlantRecord& p)
{
    Checker check;
    for (const InputFields::TextField& f : InputFields::PlantTextFields)
        checkLength(check, p.*f.plant, f);
    return std::move(check).outcome();
}

Result<> CheckChemical(const ChemicalRecord& c)
{
    using namespace InputFields;
    Checker check;
    if (blank(c.Name))
        check.fail("The chemical has no name.", chem(ChemName).column);
    // Every number the chemical's type and biodegradation choice use, in column order; a type
    // that is not 1, 2 or 3 fails where the inputs of the types begin.
    const ChemicalChoice choice = ChoiceOf(c);
    bool typeSeen = false;
    for (const Field& f : ChemicalFields) {
        if (!f.isNumber())
            continue;
        if (f.chemicalType && !typeSeen) {
            typeSeen = true;
            if (!choice.type)
                check.fail("The chemical type is " + std::to_string(c.Type) +
                               "; it must be 1, 2 or 3.",
                           chem(ChemType).column);
        }
        if (AppliesTo(f, choice))
            check.check(ValueIn(c, f), f);
    }
    checkOptionalInputs(check, c, choice);
    Result<> outcome = std::move(check).outcome();
    if (outcome) [[likely]]
        return CheckChemicalTexts(c);
    return outcome;
}

Result<> CheckPlant(const PlantRecord& p)
{
    using namespace InputFields;
    Checker check;
    if (blank(p.Name))
        check.fail("The treatment plant has no name.", plantField(PlantName).column);
    const int tanks = p.NumberOfTanks;
    if (tanks < 1 || tanks > StoredTanks)
        check.fail("The number of tanks is " + std::to_string(tanks) + "; it must be 1, 2 or 3.",
                   plantField(PlantNumberOfTanks).column);
    for (const Field& f : PlantFields)
        if (f.isNumber())
            check.check(ValueIn(p, f), f);
    // The conditions that are given.
    for (const Field& f : PlantOptionalFields)
        if (const OptionalSingle v = OptionalIn(p, f))
            check.check(*v, f);
    for (int t = 0; t < tanks && t < StoredTanks; ++t) {
        const TankRecord& k = p.Tanks[t];
        // Only the options the plant dialog offers at this tank act; a flag it cannot set is not
        // looked at.
        const TankOptions options = OptionsInEffect(k, t);
        for (const TankColumn c : DialogTankOrder)
            if (AppliesTo(tankField(c), options))
                check.check(ValueIn(k, tankField(c)), tankField(c), t);
    }
    Result<> outcome = std::move(check).outcome();
    if (outcome) [[likely]]
        return CheckPlantTexts(p);
    return outcome;
}

} // namespace modRecordCheck
