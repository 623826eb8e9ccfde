// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/modSimDocument.h"

#include "core/NameRules.h"
#include "core/modFileWriter.h"
#include "core/modGeneral.h"
#include "model/InputFields.h"
#include "model/modRecordCheck.h"
#include "model/modSimulationInputs.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <QStringList>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

namespace modSimDocument {

namespace {

using InputFields::ChemicalColumn;
using InputFields::Field;
using InputFields::TankColumn;

// The sections of a document and the keys of the small ones.
const QString KeyFormat = QStringLiteral("format");
const QString KeyVersion = QStringLiteral("version");
const QString KeyProgram = QStringLiteral("program");
const QString KeySaved = QStringLiteral("saved");
const QString KeySimulation = QStringLiteral("simulation");
const QString KeyChemical = QStringLiteral("chemical");
const QString KeyPlant = QStringLiteral("plant");
const QString KeySources = QStringLiteral("sources");
const QString KeyResults = QStringLiteral("results");
const QString KeySimID = QStringLiteral("SimID");
const QString KeyComments = QStringLiteral("Comments");
const QString KeyInflow = QStringLiteral("InflowChemConc_gm3");
const QString KeyDatabase = QStringLiteral("database");
const QString KeyTanks = QStringLiteral("tanks");
const QString KeyTotal = QStringLiteral("total");
const QString KeyFigures = QStringLiteral("figures");
const QString KeyDilution = QStringLiteral("Dilution");
const QString KeySludgeFigure = QStringLiteral("Sludge_mgkgVSS");

// The results summary: its keys and the members they name, with the words of a difference.
struct ResultKey {
    const char* key;
    float Removal::*member;
    const char* words;
};
constexpr ResultKey RemovalKeys[] = {
    {"Biodegradation_pct", &Removal::Biodegradation_pct, "biodegradation (%)"},
    {"Biodegradation_gh", &Removal::Biodegradation_gh, "biodegradation (g/h)"},
    {"Volatilization_pct", &Removal::Volatilization_pct, "volatilization (%)"},
    {"Volatilization_gh", &Removal::Volatilization_gh, "volatilization (g/h)"},
    {"SludgeRemoval_pct", &Removal::SludgeRemoval_pct, "sludge removal (%)"},
    {"SludgeRemoval_gh", &Removal::SludgeRemoval_gh, "sludge removal (g/h)"},
    {"Losses_pct", &Removal::Losses_pct, "total removed (%)"},
    {"Losses_gh", &Removal::Losses_gh, "total removed (g/h)"},
};
struct TotalKey {
    const char* key;
    float Results::*member;
    const char* words;
};
constexpr TotalKey TotalKeys[] = {
    {"Effluent_pct", &Results::Effluent_pct, "Effluent (%)"},
    {"Effluent_gh", &Results::Effluent_gh, "Effluent (g/h)"},
    {"Influent_gh", &Results::Influent_gh, "Influent (g/h)"},
};
// The assessment figures that are always defined; the sludge figure (KeySludgeFigure) is null
// when the plant wastes no VSS.
struct FigureKey {
    const char* key;
    double modAssessment::Figures::*member;
    const char* words;
};
constexpr FigureKey FigureKeys[] = {
    {"Effluent_gm3", &modAssessment::Figures::Effluent_gm3, "Effluent concentration (g/m\u00B3)"},
    {"Effluent_ugL", &modAssessment::Figures::Effluent_ugL, "Effluent concentration (\u00B5g/L)"},
    {"Receiving_ugL", &modAssessment::Figures::Receiving_ugL,
     "Receiving water concentration (\u00B5g/L)"},
};

QString key(const char* text)
{
    return QString::fromLatin1(text);
}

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

const Field& chemicalField(int column)
{
    return InputFields::ChemicalFields[static_cast<std::size_t>(column)];
}
const Field& tankField(int column)
{
    return InputFields::TankFields[static_cast<std::size_t>(column)];
}

// Whether a chemical of this type and biodegradation choice uses the column.
bool chemicalUses(int column, int type, bool readyTest)
{
    return InputFields::AppliesTo(chemicalField(column), {ChemicalTypeOf(type), readyTest});
}

// Whether a tank with these options uses the column.
bool tankUses(int column, bool aerated, bool recycles, bool removes)
{
    return InputFields::AppliesTo(tankField(column),
                                  InputFields::TankOptions{aerated, recycles, removes});
}

float& chemicalNumber(ChemicalRecord& chem, const Field& f)
{
    if (f.owner == InputFields::Owner::HalfLife)
        return chem.HalfLife_h[static_cast<std::size_t>(f.halfLife)];
    return chem.*f.chemical;
}

QJsonObject chemicalJson(const ChemicalRecord& c)
{
    using namespace InputFields;
    QJsonObject o;
    const bool readyTest = on(c.UseReadyTest);
    for (int i = 0; i < ChemicalColumnCount; ++i) {
        if (!chemicalUses(i, c.Type, readyTest))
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
    const int tanks = std::min<int>(p.NumberOfTanks, StoredTanks);
    for (int t = 0; t < tanks; ++t) {
        const TankRecord& k = p.Tanks[static_cast<std::size_t>(t)];
        for (int c = 0; c < TankColumnCount; ++c) {
            if (!tankUses(c, on(k.UseAeration), on(k.UseRecycle), on(k.UseRemove)))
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

QJsonObject simulationJson(const Document& d)
{
    return {{KeySimID, text(d.SimID)},
            {KeyComments, text(d.Comments)},
            {KeyInflow, number(d.InflowChemConc_gm3)}};
}

QJsonObject sourcesJson(const Sources& s)
{
    return {{KeyDatabase, s.database},
            {KeyChemical, key(StoredStateText(s.chemical))},
            {KeyPlant, key(StoredStateText(s.plant))}};
}

// The line and column (from 1, in characters) of a byte offset of UTF-8 text.
void lineAndColumn(const QByteArray& bytes, qsizetype offset, int& line, int& column)
{
    line = 1;
    column = 1;
    offset = std::clamp<qsizetype>(offset, 0, bytes.size());
    for (qsizetype i = 0; i < offset; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte == '\n') {
            ++line;
            column = 1;
        } else if ((byte & 0xC0) != 0x80) { // not a continuation byte of a character
            ++column;
        }
    }
}

QString kindOf(const QJsonValue& v)
{
    switch (v.type()) {
    case QJsonValue::Null:
        return QStringLiteral("null");
    case QJsonValue::Bool:
        return QStringLiteral("true or false");
    case QJsonValue::Double:
        return QStringLiteral("a number");
    case QJsonValue::String:
        return QStringLiteral("text");
    case QJsonValue::Array:
        return QStringLiteral("a list");
    case QJsonValue::Object:
        return QStringLiteral("an object");
    case QJsonValue::Undefined:
        break;
    }
    return QStringLiteral("nothing");
}

QString quoted(const QString& text)
{
    return u'"' + text + u'"';
}

QString numberText(double v)
{
    return QString::fromStdString(InputFields::ShortestText(v));
}

// Reads the sections of a document, keeping the first refusal.
class Reader {
public:
    bool failed() const { return !m_status.ok; }
    ReadOutcome status() const { return m_status; }

    void refuse(Refusal refusal, const QString& key, const QString& sentence)
    {
        if (failed())
            return;
        m_status.ok = false;
        m_status.refusal = refusal;
        m_status.key = key;
        m_status.message = sentence;
    }

    // Every key of o is one of allowed; known names a key the format knows but this record does
    // not use (a column of another chemical type, of a tank the plant does not have).
    void onlyKeys(const QJsonObject& o, const QString& where, const QStringList& allowed,
                  const QStringList& known = {}, const QString& notUsedBy = {})
    {
        for (auto it = o.begin(); it != o.end() && !failed(); ++it) {
            if (allowed.contains(it.key()))
                continue;
            if (known.contains(it.key()))
                refuse(Refusal::Unreadable, it.key(),
                       QStringLiteral("The document's %1 holds %2, which %3 does not use.")
                           .arg(where, quoted(it.key()), notUsedBy));
            else
                refuse(Refusal::Unreadable, it.key(),
                       QStringLiteral("The key %1 in the document's %2 is not part of a "
                                      "simulation document.")
                           .arg(quoted(it.key()), where));
        }
    }

    // The value of a key that must be there, of the JSON kind wanted.
    std::optional<QJsonValue> take(const QJsonObject& o, const QString& where, const QString& k,
                                   QJsonValue::Type type, const char* wanted)
    {
        if (failed())
            return std::nullopt;
        const auto it = o.constFind(k);
        if (it == o.constEnd()) {
            refuse(Refusal::Unreadable, k,
                   QStringLiteral("The document's %1 has no %2.").arg(where, quoted(k)));
            return std::nullopt;
        }
        if (it->type() != type) {
            refuse(Refusal::Unreadable, k,
                   QStringLiteral("The value of %1 in the document's %2 is %3; it must be %4.")
                       .arg(quoted(k), where, kindOf(*it), QLatin1String(wanted)));
            return std::nullopt;
        }
        return *it;
    }

    QString text(const QJsonObject& o, const QString& where, const QString& k)
    {
        const auto v = take(o, where, k, QJsonValue::String, "text");
        return v ? v->toString() : QString();
    }

    QJsonObject object(const QJsonObject& o, const QString& where, const QString& k)
    {
        const auto v = take(o, where, k, QJsonValue::Object, "an object");
        return v ? v->toObject() : QJsonObject();
    }

    // A number within the entry range of the stored values, as a single.
    float single(const QJsonObject& o, const QString& where, const QString& k)
    {
        const auto v = take(o, where, k, QJsonValue::Double, "a number");
        if (!v)
            return 0;
        const double d = v->toDouble();
        if (!InputFields::WithinEntryRange(d)) {
            refuse(Refusal::ImpossibleValue, k,
                   QStringLiteral("The value of %1 in the document's %2 is %3; it must be within "
                                  "1E-38 to 1E+38 in magnitude, or zero.")
                       .arg(quoted(k), where, numberText(d)));
            return 0;
        }
        return static_cast<float>(d);
    }

    // A whole number from low to high.
    int whole(const QJsonObject& o, const QString& where, const QString& k, int low, int high)
    {
        const auto v = take(o, where, k, QJsonValue::Double, "a number");
        if (!v)
            return low;
        const double d = v->toDouble();
        if (d != std::trunc(d) || d < low || d > high) {
            refuse(Refusal::ImpossibleValue, k,
                   QStringLiteral("The value of %1 in the document's %2 is %3; it must be a whole "
                                  "number from %4 to %5.")
                       .arg(quoted(k), where, numberText(d))
                       .arg(low)
                       .arg(high));
            return low;
        }
        return static_cast<int>(d);
    }

    // A yes/no column, written 0 or 1 as the database stores it.
    VbBool yesNo(const QJsonObject& o, const QString& where, const QString& k)
    {
        const auto v = take(o, where, k, QJsonValue::Double, "a number");
        if (!v)
            return VbFalse;
        const double d = v->toDouble();
        if (d != 0 && d != 1) {
            refuse(Refusal::ImpossibleValue, k,
                   QStringLiteral("The value of %1 in the document's %2 is %3; it must be 0 (no) "
                                  "or 1 (yes).")
                       .arg(quoted(k), where, numberText(d)));
            return VbFalse;
        }
        return d == 1 ? VbTrue : VbFalse;
    }

    // A result: any single.
    float result(const QJsonObject& o, const QString& where, const QString& k)
    {
        const auto v = take(o, where, k, QJsonValue::Double, "a number");
        if (!v)
            return 0;
        const double d = v->toDouble();
        if (std::fabs(d) > double(std::numeric_limits<float>::max())) {
            refuse(Refusal::ImpossibleValue, k,
                   QStringLiteral("The value of %1 in the document's %2 is %3, beyond the largest "
                                  "single.")
                       .arg(quoted(k), where, numberText(d)));
            return 0;
        }
        return static_cast<float>(d);
    }

    // A descriptive text that may be left out: "" when it is.
    std::string optionalText(const QJsonObject& o, const QString& where, const QString& k)
    {
        if (!o.contains(k))
            return {};
        return text(o, where, k).toStdString();
    }

    // A name of the chemical or plant, in the form the tables store it, under the same name
    // rules: not blank, no control character, not longer than the tables take.
    std::string name(const QJsonObject& o, const QString& where, const QString& k)
    {
        const QString n = NameRules::Tidy(text(o, where, k));
        if (failed())
            return {};
        if (const QString problem = NameRules::Problem(n); !problem.isEmpty())
            refuse(Refusal::ImpossibleValue, k,
                   QStringLiteral("The document's %1 cannot be used: %2").arg(where, problem));
        return n.toStdString();
    }

    // The entry rules of a dialog on a record read from the document.
    void rules(const modRecordCheck::RecordOutcome& checked, const char* what,
               const std::string& name)
    {
        if (checked.ok || failed())
            return;
        refuse(Refusal::ImpossibleValue, QString::fromStdString(checked.column),
               QStringLiteral("The %1 %2 of the document cannot be computed: %3")
                   .arg(QLatin1String(what), quoted(QString::fromStdString(name)),
                        QString::fromStdString(checked.message)));
    }

private:
    ReadOutcome m_status;
};

QStringList chemicalColumns()
{
    QStringList all;
    for (const Field& f : InputFields::ChemicalFields)
        all << key(f.column);
    return all;
}

ChemicalRecord readChemical(Reader& r, const QJsonObject& o)
{
    using namespace InputFields;
    const QString where = KeyChemical;
    ChemicalRecord c;
    modGeneral::ResetChemical(c);
    c.Name = r.name(o, where, key(ChemicalFields[ChemName].column));
    c.Type = r.whole(o, where, key(ChemicalFields[ChemType].column), 1, 3);
    c.UseReadyTest = r.yesNo(o, where, key(ChemicalFields[ChemUseReadyTest].column));
    const bool readyTest = on(c.UseReadyTest);
    QStringList used;
    for (int i = 0; i < ChemicalColumnCount; ++i)
        if (chemicalUses(i, c.Type, readyTest))
            used << key(chemicalField(i).column);
    for (const TextField& f : ChemicalTextFields) {
        used << key(f.column);
        c.*f.chemical = r.optionalText(o, where, key(f.column));
    }
    r.onlyKeys(
        o, where, used, chemicalColumns(),
        QStringLiteral("a chemical of type %1 with %2")
            .arg(c.Type)
            .arg(readyTest ? QStringLiteral("a Ready Test result") : QStringLiteral("half-lives")));
    for (int i = 0; i < ChemicalColumnCount; ++i) {
        const Field& f = chemicalField(i);
        if (f.isNumber() && chemicalUses(i, c.Type, readyTest))
            chemicalNumber(c, f) = r.single(o, where, key(f.column));
    }
    if (!readyTest)
        c.ReadyTestValue = -1; // as the chemical dialog keeps it when half-lives are given
    return c;
}

PlantRecord readPlant(Reader& r, const QJsonObject& o)
{
    using namespace InputFields;
    const QString where = KeyPlant;
    PlantRecord p;
    modGeneral::ResetPlant(p);
    p.Name = r.name(o, where, key(PlantFields[PlantName].column));
    const int tanks =
        r.whole(o, where, key(PlantFields[PlantNumberOfTanks].column), 1, StoredTanks);
    p.NumberOfTanks = static_cast<std::uint8_t>(tanks);
    for (int t = 0; t < tanks; ++t) {
        TankRecord& k = p.Tanks[static_cast<std::size_t>(t)];
        const auto column = [t](TankColumn c) {
            return QString::fromStdString(TankColumnName(c, t));
        };
        k.Type = r.whole(o, where, column(TankTypeColumn), 0, NumberOfTankTypes - 1);
        k.UseAeration = r.yesNo(o, where, column(TankUseAeration));
        k.UseRecycle = r.yesNo(o, where, column(TankUseRecycle));
        k.UseRemove = r.yesNo(o, where, column(TankUseRemove));
    }
    QStringList used, known;
    for (const Field& f : PlantFields)
        used << key(f.column);
    for (const TextField& f : PlantTextFields) {
        used << key(f.column);
        p.*f.plant = r.optionalText(o, where, key(f.column));
    }
    known = used;
    for (int t = 0; t < StoredTanks; ++t) {
        const TankRecord& k = p.Tanks[static_cast<std::size_t>(t)];
        for (int c = 0; c < TankColumnCount; ++c) {
            const QString name = QString::fromStdString(TankColumnName(TankColumn(c), t));
            known << name;
            if (t < tanks && tankUses(c, on(k.UseAeration), on(k.UseRecycle), on(k.UseRemove)))
                used << name;
        }
    }
    r.onlyKeys(o, where, used, known,
               QStringLiteral("this plant of %1 tank(s) with these options").arg(tanks));
    for (int i = PlantInfluentFlow; i < PlantColumnCount; ++i)
        p.*PlantFields[i].plant = r.single(o, where, key(PlantFields[i].column));
    for (int t = 0; t < tanks; ++t) {
        TankRecord& k = p.Tanks[static_cast<std::size_t>(t)];
        for (int c = 0; c < TankColumnCount; ++c) {
            const Field& f = tankField(c);
            if (f.isNumber() && tankUses(c, on(k.UseAeration), on(k.UseRecycle), on(k.UseRemove)))
                k.*f.tank =
                    r.single(o, where, QString::fromStdString(TankColumnName(TankColumn(c), t)));
        }
    }
    return p;
}

Removal readRemoval(Reader& r, const QJsonObject& o, const QString& where,
                    const QStringList& extra = {})
{
    QStringList keys = extra;
    for (const ResultKey& k : RemovalKeys)
        keys << key(k.key);
    r.onlyKeys(o, where, keys);
    Removal removal;
    for (const ResultKey& k : RemovalKeys)
        removal.*k.member = r.result(o, where, key(k.key));
    return removal;
}

// The figures of a version 2 document; the dilution is checked as a typed one is.
modAssessment::Figures readFigures(Reader& r, const QJsonObject& o)
{
    const QString where = QStringLiteral("assessment figures");
    QStringList keys{KeyDilution, KeySludgeFigure};
    for (const FigureKey& k : FigureKeys)
        keys << key(k.key);
    r.onlyKeys(o, where, keys);
    modAssessment::Figures f;
    const float dilution = r.single(o, where, KeyDilution);
    if (!r.failed() && !modAssessment::IsDilution(dilution))
        r.refuse(Refusal::ImpossibleValue, KeyDilution,
                 QStringLiteral("The dilution of the document is %1; it must be at least 1.")
                     .arg(numberText(dilution)));
    f.Dilution = dilution;
    for (const FigureKey& k : FigureKeys)
        f.*k.member = r.result(o, where, key(k.key));
    if (!r.failed() && o.value(KeySludgeFigure).isNull()) {
        f.SludgeDefined = false;
    } else {
        f.SludgeDefined = true;
        f.Sludge_mgkgVSS = r.result(o, where, KeySludgeFigure);
    }
    return f;
}

Results readResults(Reader& r, const QJsonObject& o, int tanks, int version)
{
    const QString where = KeyResults;
    Results results;
    // Version 1 documents have no figures.
    if (version >= 2)
        r.onlyKeys(o, where, {KeyTanks, KeyTotal, KeyFigures});
    else
        r.onlyKeys(o, where, {KeyTanks, KeyTotal});
    const auto list = r.take(o, where, KeyTanks, QJsonValue::Array, "a list");
    if (list && list->toArray().size() != tanks)
        r.refuse(Refusal::Unreadable, KeyTanks,
                 QStringLiteral("The document's results list %1 tank(s); its plant has %2.")
                     .arg(list->toArray().size())
                     .arg(tanks));
    if (r.failed())
        return results;
    const QJsonArray array = list->toArray();
    for (qsizetype t = 0; t < array.size() && !r.failed(); ++t) {
        const QString tankWhere = QStringLiteral("results of tank %1").arg(t + 1);
        if (!array[t].isObject()) {
            r.refuse(Refusal::Unreadable, KeyTanks,
                     QStringLiteral("The document's %1 are %2; they must be an object.")
                         .arg(tankWhere, kindOf(array[t])));
            break;
        }
        results.tanks.push_back(readRemoval(r, array[t].toObject(), tankWhere));
    }
    const QJsonObject total = r.object(o, where, KeyTotal);
    QStringList totalKeys;
    for (const TotalKey& k : TotalKeys)
        totalKeys << key(k.key);
    const QString totalWhere = QStringLiteral("total results");
    results.total = readRemoval(r, total, totalWhere, totalKeys);
    for (const TotalKey& k : TotalKeys)
        results.*k.member = r.result(total, totalWhere, key(k.key));
    if (version >= 2 && !r.failed())
        results.figures = readFigures(r, r.object(o, where, KeyFigures));
    return results;
}

void readSources(Reader& r, const QJsonObject& o, Sources& sources)
{
    const QString where = KeySources;
    r.onlyKeys(o, where, {KeyDatabase, KeyChemical, KeyPlant});
    sources.database = r.text(o, where, KeyDatabase);
    for (const auto& [k, state] :
         {std::pair{KeyChemical, &sources.chemical}, std::pair{KeyPlant, &sources.plant}}) {
        const QString t = r.text(o, where, k);
        if (!r.failed() && !StoredStateFromText(t, *state))
            r.refuse(Refusal::Unreadable, k,
                     QStringLiteral("The document's sources say %1 for the %2; they must say "
                                    "\"same as stored\", \"differs from stored\", \"not in "
                                    "database\" or \"not compared\".")
                         .arg(quoted(t), k));
    }
}

} // namespace

const char* StoredStateText(StoredState state)
{
    switch (state) {
    case StoredState::SameAsStored:
        return "same as stored";
    case StoredState::DiffersFromStored:
        return "differs from stored";
    case StoredState::NotInDatabase:
        return "not in database";
    case StoredState::NotCompared:
        break;
    }
    return "not compared";
}

bool StoredStateFromText(const QString& text, StoredState& state)
{
    for (StoredState s : {StoredState::SameAsStored, StoredState::DiffersFromStored,
                          StoredState::NotInDatabase, StoredState::NotCompared}) {
        if (text == QLatin1String(StoredStateText(s))) {
            state = s;
            return true;
        }
    }
    return false;
}

bool ChemicalUses(int column, int type, bool readyTest)
{
    return chemicalUses(column, type, readyTest);
}

bool TankUses(int column, bool aerated, bool recycles, bool removes)
{
    return tankUses(column, aerated, recycles, removes);
}

Results ResultsOf(const PlantRecord& plant, const MassBalanceTotals& totals, double dilution)
{
    Results r;
    const int tanks = std::min<int>(plant.NumberOfTanks, TankSlots);
    for (int t = 0; t < tanks; ++t) {
        const TankRecord& k = plant.Tanks[static_cast<std::size_t>(t)];
        Removal m;
        m.Biodegradation_pct = k.Biodegradation_pct;
        m.Biodegradation_gh = k.Biodegradation_gh;
        m.Volatilization_pct = k.Volatilization_pct;
        m.Volatilization_gh = k.Volatilization_gh;
        m.SludgeRemoval_pct = k.SludgeRemoval_pct;
        m.SludgeRemoval_gh = k.RemoveFlux_gh;
        m.Losses_pct = k.Losses_pct;
        m.Losses_gh = k.Losses_gh;
        // The sums are made in double and stored as singles, as the records' totals are.
        for (const ResultKey& key : RemovalKeys)
            r.total.*key.member =
                static_cast<float>(double(r.total.*key.member) + double(m.*key.member));
        r.tanks.push_back(m);
    }
    // The plant's own totals of what it removed, rather than the sums above.
    r.total.Losses_pct = plant.TotalLosses_pct;
    r.total.Losses_gh = plant.TotalLosses_gh;
    r.Effluent_pct = totals.Effluent_pct;
    r.Effluent_gh = totals.Effluent_gh;
    r.Influent_gh = totals.Influent_gh;
    r.figures = modAssessment::Compute(plant, totals, dilution);
    return r;
}

Document FromState(const SimulationState& state, const Sources& sources, const QDateTime& saved)
{
    Document d;
    GeneralValues version;
    modGeneral::SetVersionTexts(version);
    d.program = QStringLiteral("Fendra ") + QString::fromStdString(version.VersionText);
    d.saved = saved.toOffsetFromUtc(saved.offsetFromUtc()).toString(Qt::ISODate);
    d.SimID = state.General.SimID;
    d.Comments = state.General.Comments;
    d.InflowChemConc_gm3 = state.Totals.InflowChemConc_gm3;
    d.Dilution = state.Dilution;
    modGeneral::ResetChemical(d.chemical);
    modGeneral::CopyChemicalInputs(d.chemical, state.Chemical);
    if (!InputFields::on(d.chemical.UseReadyTest))
        d.chemical.ReadyTestValue = -1;
    modGeneral::ResetPlant(d.plant);
    modGeneral::CopyPlantInputs(d.plant, state.Plant);
    d.sources = sources;
    d.results = ResultsOf(state.Plant, state.Totals, state.Dilution);
    return d;
}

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

BasicOutcome<QString> Save(const QString& path, const Document& document)
{
    return modFileWriter::WriteFile(path, ToJson(document));
}

ReadResult Parse(const QByteArray& bytes)
{
    ReadResult result;
    Document& d = result.document;
    Reader r;

    // A byte order mark that an editor may have put first is not part of the JSON.
    const QByteArray bom("\xEF\xBB\xBF", 3);
    const qsizetype skipped = bytes.startsWith(bom) ? bom.size() : 0;
    QJsonParseError error{};
    const QJsonDocument json = QJsonDocument::fromJson(bytes.mid(skipped), &error);
    if (error.error != QJsonParseError::NoError) {
        // Qt's offset lies just past the character at fault.
        int line = 0, column = 0;
        lineAndColumn(bytes, skipped + std::max<qsizetype>(error.offset - 1, 0), line, column);
        r.refuse(Refusal::Unreadable, {},
                 QStringLiteral("The document is not valid JSON: %1 at line %2, column %3.")
                     .arg(error.errorString())
                     .arg(line)
                     .arg(column));
        result.status = r.status();
        return result;
    }
    const QJsonObject root = json.object();
    if (!json.isObject() || root.value(KeyFormat) != QJsonValue(key(FormatName))) {
        r.refuse(Refusal::Unreadable, KeyFormat,
                 QStringLiteral("The file is not a simulation document: it does not begin with "
                                "\"format\": \"%1\".")
                     .arg(key(FormatName)));
        result.status = r.status();
        return result;
    }
    const QString top = QStringLiteral("top level");
    d.program = root.value(KeyProgram).toString();
    const auto version = r.take(root, top, KeyVersion, QJsonValue::Double, "a number");
    int formatVersion = FormatVersion;
    if (version) {
        const double v = version->toDouble();
        if (v > FormatVersion && v == std::trunc(v))
            r.refuse(Refusal::Unreadable, KeyVersion,
                     QStringLiteral("The document is in format version %1%2; this program reads "
                                    "format version %3. Open it with a newer version of Fendra.")
                         .arg(numberText(v),
                              d.program.isEmpty()
                                  ? QString()
                                  : QStringLiteral(" (written by %1)").arg(d.program.left(80)))
                         .arg(FormatVersion));
        else if (v == std::trunc(v) && v >= 1)
            formatVersion = static_cast<int>(v);
        else
            r.refuse(Refusal::Unreadable, KeyVersion,
                     QStringLiteral("The document's format version is %1; it must be a whole "
                                    "number from 1 to %2.")
                         .arg(numberText(v))
                         .arg(FormatVersion));
    }
    r.onlyKeys(root, top,
               {KeyFormat, KeyVersion, KeyProgram, KeySaved, KeySimulation, KeyChemical, KeyPlant,
                KeySources, KeyResults});
    d.program = r.text(root, top, KeyProgram);
    d.saved = r.text(root, top, KeySaved);

    const QJsonObject simulation = r.object(root, top, KeySimulation);
    r.onlyKeys(simulation, KeySimulation, {KeySimID, KeyComments, KeyInflow});
    d.SimID = r.text(simulation, KeySimulation, KeySimID).toStdString();
    d.Comments = r.text(simulation, KeySimulation, KeyComments).toStdString();
    d.InflowChemConc_gm3 = r.single(simulation, KeySimulation, KeyInflow);
    if (!r.failed() &&
        !InputFields::Follows(InputFields::EntryRule::Positive, d.InflowChemConc_gm3))
        r.refuse(Refusal::ImpossibleValue, KeyInflow,
                 QStringLiteral("The inflow concentration of the document is %1 g/m\u00B3; it "
                                "must be above zero.")
                     .arg(numberText(d.InflowChemConc_gm3)));

    const QJsonObject chemical = r.object(root, top, KeyChemical);
    const ChemicalRecord chem = r.failed() ? ChemicalRecord{} : readChemical(r, chemical);
    const QJsonObject plant = r.object(root, top, KeyPlant);
    const PlantRecord stored = r.failed() ? PlantRecord{} : readPlant(r, plant);
    if (!r.failed()) {
        // The same rules and preparation as a chemical and plant read from the database.
        r.rules(modSimulationInputs::PrepareChemical(chem, d.chemical), "chemical", chem.Name);
        r.rules(modSimulationInputs::PreparePlant(stored, d.plant), "treatment plant", stored.Name);
        if (!InputFields::on(d.chemical.UseReadyTest))
            d.chemical.ReadyTestValue = -1;
    }
    if (!r.failed())
        readSources(r, r.object(root, top, KeySources), d.sources);
    if (!r.failed())
        d.results =
            readResults(r, r.object(root, top, KeyResults), d.plant.NumberOfTanks, formatVersion);
    // The dilution is an input of the simulation, kept with the figures.
    if (!r.failed() && d.results.figures)
        d.Dilution = static_cast<float>(d.results.figures->Dilution);
    result.status = r.status();
    return result;
}

ReadResult ReadFile(const QString& path)
{
    ReadResult result;
    const auto refuse = [&](const QString& sentence) {
        result.status.ok = false;
        result.status.refusal = Refusal::Unreadable;
        result.status.message = sentence;
        return result;
    };
    const QString kind = modFileWriter::NonRegularKind(path);
    if (!kind.isEmpty())
        return refuse(QStringLiteral("The file is %1, not a simulation document.").arg(kind));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refuse(QStringLiteral("The file cannot be read: %1.").arg(file.errorString()));
    const QString tooLarge =
        QStringLiteral("The file is larger than %1 MB; a simulation document is far smaller.")
            .arg(MaxDocumentBytes / (1024 * 1024));
    if (file.size() > MaxDocumentBytes)
        return refuse(tooLarge);
    const QByteArray bytes = file.read(MaxDocumentBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return refuse(QStringLiteral("The file cannot be read: %1.").arg(file.errorString()));
    if (bytes.size() > MaxDocumentBytes)
        return refuse(tooLarge);
    return Parse(bytes);
}

void Restore(const Document& d, SimulationState& s)
{
    s.General.SimID = d.SimID;
    s.General.Comments = d.Comments;
    s.Dialogs.RememberedSimID = d.SimID;
    s.Dialogs.RememberedComments = d.Comments;
    s.Totals.InflowChemConc_gm3 = d.InflowChemConc_gm3;
    s.Dialogs.RememberedInflow = d.InflowChemConc_gm3;
    s.Dilution = d.Dilution;

    // As OK in the chemical dialog: its working and accepted records and the simulation's.
    s.General.WorkingChemical = d.chemical;
    modGeneral::ResetChemical(s.Dialogs.AcceptedChemical);
    modGeneral::CopyChemicalInputs(s.Dialogs.AcceptedChemical, d.chemical);
    modGeneral::ResetChemical(s.Chemical);
    modGeneral::CopyChemicalInputs(s.Chemical, d.chemical);

    // As OK in the plant dialog.
    s.General.PlantTableCopy = d.plant;
    modGeneral::ResetPlant(s.Dialogs.AcceptedPlant);
    modGeneral::CopyPlantInputs(s.Dialogs.AcceptedPlant, d.plant);
    modGeneral::ResetPlant(s.Plant);
    modGeneral::CopyPlantInputs(s.Plant, d.plant);

    // Stored as far as the document knows; a caller with the database may compare again.
    s.General.ChemicalStored = d.sources.chemical == StoredState::SameAsStored;
    s.General.PlantStored = d.sources.plant == StoredState::SameAsStored;
}

bool SameInputs(const Document& a, const Document& b)
{
    return simulationJson(a) == simulationJson(b) && a.Dilution == b.Dilution &&
           chemicalJson(a.chemical) == chemicalJson(b.chemical) &&
           plantJson(a.plant) == plantJson(b.plant);
}

std::vector<Difference> CompareResults(const Results& saved, const Results& now, double relative)
{
    std::vector<Difference> differences;
    const auto compare = [&](const QString& what, float a, float b) {
        const double gap = std::fabs(double(a) - double(b));
        if (gap > relative * std::max(std::fabs(double(a)), std::fabs(double(b))))
            differences.push_back({what, a, b});
    };
    if (saved.tanks.size() != now.tanks.size()) {
        differences.push_back({QStringLiteral("Number of tanks"), float(saved.tanks.size()),
                               float(now.tanks.size())});
        return differences;
    }
    for (std::size_t t = 0; t < saved.tanks.size(); ++t)
        for (const ResultKey& k : RemovalKeys)
            compare(QStringLiteral("Tank %1 %2").arg(t + 1).arg(QLatin1String(k.words)),
                    saved.tanks[t].*k.member, now.tanks[t].*k.member);
    for (const ResultKey& k : RemovalKeys)
        compare(QStringLiteral("Plant ") + QLatin1String(k.words), saved.total.*k.member,
                now.total.*k.member);
    for (const TotalKey& k : TotalKeys)
        compare(QLatin1String(k.words), saved.*k.member, now.*k.member);
    if (saved.figures && now.figures) {
        const modAssessment::Figures& a = *saved.figures;
        const modAssessment::Figures& b = *now.figures;
        for (const FigureKey& k : FigureKeys)
            compare(QString::fromUtf8(k.words), static_cast<float>(a.*k.member),
                    static_cast<float>(b.*k.member));
        const QString sludge = QStringLiteral("Concentration in wasted sludge (mg/kg VSS)");
        if (a.SludgeDefined != b.SludgeDefined)
            differences.push_back({sludge,
                                   a.SludgeDefined ? static_cast<float>(a.Sludge_mgkgVSS) : 0.0f,
                                   b.SludgeDefined ? static_cast<float>(b.Sludge_mgkgVSS) : 0.0f});
        else if (a.SludgeDefined)
            compare(sludge, static_cast<float>(a.Sludge_mgkgVSS),
                    static_cast<float>(b.Sludge_mgkgVSS));
    }
    return differences;
}

} // namespace modSimDocument
