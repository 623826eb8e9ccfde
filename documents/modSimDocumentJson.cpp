// SPDX-License-Identifier: GPL-3.0-or-later
// The JSON form of a simulation document: every input under its column name, numbers in the
// shortest text that reads back to the same single.
#include "documents/modSimDocument.h"

#include "core/modFileWriter.h"
#include "documents/modSimDocumentKeys.h"
#include "model/InputFields.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <algorithm>
#include <charconv>

namespace modSimDocument {

using namespace Keys;

namespace {

// A single as a JSON number whose shortest text reads back to the same single. The double
// nearest to the single's shortest text is written (Qt writes a double in its own shortest
// form), so "0.1" stands for 0.1f rather than the seventeen digits of the single's exact value.
QJsonValue number(float value)
{
    const std::string text = InputFields::ShortestText(value);
    double d = 0;
    const auto read = std::from_chars(text.data(), text.data() + text.size(), d);
    // Should rounding twice (text to double to single) ever miss the single, the single's exact
    // value is written instead; it reads back exactly.
    if (read.ec != std::errc() || static_cast<float>(d) != value)
        d = double(value);
    return QJsonValue(d);
}

QJsonValue flag(VbBool value)
{
    return QJsonValue(InputFields::on(value) ? 1 : 0);
}

QJsonValue text(const std::string& value)
{
    return QJsonValue(QString::fromStdString(value));
}

QJsonObject removalJson(const Removal& r)
{
    QJsonObject o;
    for (const ResultKey& k : RemovalKeys)
        o.insert(key(k.key), number(r.*k.member));
    return o;
}

QJsonObject figuresJson(const modAssessment::Figures& f)
{
    QJsonObject o{{KeyDilution, number(static_cast<float>(f.Dilution))}};
    for (const FigureKey& k : FigureKeys)
        o.insert(key(k.key), number(static_cast<float>(f.*k.member)));
    o.insert(KeySludgeSolidsFigure, f.SludgeDefined
                                        ? number(static_cast<float>(f.SludgeSolids_mgkgVSS))
                                        : QJsonValue(QJsonValue::Null));
    o.insert(KeySludgeFigure, f.SludgeDefined ? number(static_cast<float>(f.Sludge_mgkgVSS))
                                              : QJsonValue(QJsonValue::Null));
    return o;
}

QJsonObject resultsJson(const Results& r)
{
    QJsonArray tanks;
    for (const Removal& t : r.tanks)
        tanks.append(removalJson(t));
    QJsonObject total = removalJson(r.total);
    for (const TotalKey& k : TotalKeys)
        total.insert(key(k.key), number(r.*k.member));
    QJsonObject o{{KeyTanks, tanks}, {KeyTotal, total}};
    if (r.figures)
        o.insert(KeyFigures, figuresJson(*r.figures));
    return o;
}

QJsonObject sourcesJson(const Sources& s)
{
    return {{KeyDatabase, s.database},
            {KeyChemical, key(StoredStateText(s.chemical))},
            {KeyPlant, key(StoredStateText(s.plant))}};
}

} // namespace

namespace Keys {

QJsonObject chemicalJson(const ChemicalRecord& c)
{
    using namespace InputFields;
    QJsonObject o;
    const bool readyTest = on(c.UseReadyTest);
    for (int i = 0; i < ChemicalColumnCount; ++i) {
        if (!ChemicalUses(i, c.Type, readyTest))
            continue;
        const Field& f = chemicalField(i);
        const QString k = key(f.column);
        if (i == ChemName)
            o.insert(k, text(c.Name));
        else if (i == ChemType)
            o.insert(k, int(c.Type));
        else if (i == ChemUseReadyTest)
            o.insert(k, flag(c.UseReadyTest));
        else
            o.insert(k, number(chemicalNumber(const_cast<ChemicalRecord&>(c), f)));
    }
    // The optional inputs that the chemical gives and its type and dissociation use; a document
    // of a chemical without them is as it was.
    const ChemicalChoice choice = ChoiceOf(c);
    for (const Field& f : ChemicalOptionalFields) {
        if (!AppliesTo(f, choice))
            continue;
        if (f.chemicalWhole) {
            if (c.*f.chemicalWhole != DissociationNeutral)
                o.insert(key(f.column), int(c.*f.chemicalWhole));
        } else if (const OptionalSingle v = OptionalIn(c, f)) {
            o.insert(key(f.column), number(*v));
        }
    }
    // The descriptive texts that say something: what identifies the chemical and where its
    // values came from.
    for (const TextField& f : ChemicalTextFields)
        if (!(c.*f.chemical).empty())
            o.insert(key(f.column), text(c.*f.chemical));
    return o;
}

QJsonObject plantJson(const PlantRecord& p)
{
    using namespace InputFields;
    QJsonObject o;
    for (const TextField& f : PlantTextFields)
        if (!(p.*f.plant).empty())
            o.insert(key(f.column), text(p.*f.plant));
    o.insert(key(PlantFields[PlantName].column), text(p.Name));
    o.insert(key(PlantFields[PlantNumberOfTanks].column), int(p.NumberOfTanks));
    for (int i = PlantInfluentFlow; i < PlantColumnCount; ++i)
        o.insert(key(PlantFields[i].column), number(p.*PlantFields[i].plant));
    for (const Field& f : PlantOptionalFields)
        if (const OptionalSingle v = OptionalIn(p, f))
            o.insert(key(f.column), number(*v));
    const int tanks = std::min<int>(p.NumberOfTanks, StoredTanks);
    for (int t = 0; t < tanks; ++t) {
        const TankRecord& k = p.Tanks[static_cast<std::size_t>(t)];
        for (int c = 0; c < TankColumnCount; ++c) {
            if (!TankUses(c, on(k.UseAeration), on(k.UseRecycle), on(k.UseRemove)))
                continue;
            const QString name = QString::fromStdString(TankColumnName(TankColumn(c), t));
            if (c == TankTypeColumn)
                o.insert(name, int(k.Type));
            else if (c == TankUseAeration)
                o.insert(name, flag(k.UseAeration));
            else if (c == TankUseRecycle)
                o.insert(name, flag(k.UseRecycle));
            else if (c == TankUseRemove)
                o.insert(name, flag(k.UseRemove));
            else
                o.insert(name, number(k.*tankField(c).tank));
        }
    }
    return o;
}

QJsonObject simulationJson(const Document& d)
{
    return {{KeySimID, text(d.SimID)},
            {KeyComments, text(d.Comments)},
            {KeyInflow, number(d.InflowChemConc_gm3)}};
}

} // namespace Keys

QByteArray ToJson(const Document& d)
{
    const QJsonObject root{{KeyFormat, key(FormatName)},
                           {KeyVersion, FormatVersion},
                           {KeyProgram, d.program},
                           {KeySaved, d.saved},
                           {KeySimulation, simulationJson(d)},
                           {KeyChemical, chemicalJson(d.chemical)},
                           {KeyPlant, plantJson(d.plant)},
                           {KeySources, sourcesJson(d.sources)},
                           {KeyResults, resultsJson(d.results)}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

QByteArray ChemicalJson(const ChemicalRecord& chemical)
{
    return QJsonDocument(chemicalJson(chemical)).toJson(QJsonDocument::Compact);
}

QByteArray PlantJson(const PlantRecord& plant)
{
    return QJsonDocument(plantJson(plant)).toJson(QJsonDocument::Compact);
}

QResult<> Save(const QString& path, const Document& document)
{
    const QResult<> written = modFileWriter::WriteFile(path, ToJson(document));
    if (!written)
        return QFailure{QStringLiteral("The simulation document %1 could not be written: %2.")
                            .arg(QDir::toNativeSeparators(path), written.message())};
    return {};
}

bool SameInputs(const Document& a, const Document& b)
{
    return simulationJson(a) == simulationJson(b) && a.Dilution == b.Dilution &&
           chemicalJson(a.chemical) == chemicalJson(b.chemical) &&
           plantJson(a.plant) == plantJson(b.plant);
}

} // namespace modSimDocument
