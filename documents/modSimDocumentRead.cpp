// SPDX-License-Identifier: GPL-3.0-or-later
// The checked reading of a simulation document: the format, the keys each section may hold and
// the kind of each value, then the entry rules and the preparation of a stored row.
#include "documents/modSimDocument.h"

#include "core/NameRules.h"
#include "core/ShownText.h"
#include "core/modFileWriter.h"
#include "core/modGeneral.h"
#include "documents/modSimDocumentKeys.h"
#include "model/InputFields.h"
#include "model/modRecordCheck.h"
#include "model/modSimulationInputs.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace modSimDocument {

using namespace Keys;

namespace {

// The line and column (from 1, in characters) of a byte offset of UTF-8 text.
void lineAndColumn(const QByteArray& bytes, qsizetype offset, int& line, int& column)
{
    line = 1;
    column = 1;
    // An offset before the start or past the end is pulled to the nearest end, so the loop cannot
    // index outside the text.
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

// A key that one object of a JSON text holds twice: the key, the key of the object that holds it
// ("" for the outermost) and the line of its second appearance.
struct RepeatedKey {
    QString key;
    QString within;
    int line = 0;
};

// The first repeated key of a JSON text that Qt has read without error. Qt's reader keeps the
// last of a repeated key without a word, so a document could say one value to a person reading
// it and compute with another. Keys are compared as they read, escapes decoded.
std::optional<RepeatedKey> findRepeatedKey(const QByteArray& text)
{
    // One entry for each object or list still open. The key set belongs to the level, so the same
    // key in two different objects, such as "Losses_gh" in each tank's results, is not a
    // repetition.
    struct Level {
        bool object = false;
        // True where the next string must be a key: after the opening brace and after each comma
        // of an object. It turns false once the key is read, which is how a text value is told
        // from a key.
        bool expectKey = false;
        QString key; // the key whose value this object or list is
        QSet<QString> keys;
    };
    std::vector<Level> levels;
    QString lastKey; // the key read last, the one a following value belongs to
    int line = 1;
    const qsizetype n = text.size();
    // A single pass over the bytes that acts only on line feeds, brackets, commas and quotes.
    // Colons, digits, literals and blanks fall through, since the text is already known to be
    // valid JSON. In {"a":1,"a":2} the brace expects a key, the first "a" is stored, the comma
    // expects a key again, and the second "a" is found in the set.
    for (qsizetype i = 0; i < n; ++i) {
        const char c = text[i];
        if (c == '\n') {
            ++line;
        } else if (c == '{' || c == '[') {
            Level level;
            level.object = c == '{';
            level.expectKey = level.object;
            level.key = lastKey;
            levels.push_back(std::move(level));
            lastKey.clear();
        } else if (c == '}' || c == ']') {
            if (!levels.empty())
                levels.pop_back();
        } else if (c == ',') {
            if (!levels.empty() && levels.back().object)
                levels.back().expectKey = true;
        } else if (c == '"') {
            // The string, its escapes decoded; the text is valid JSON, so every escape is whole.
            QByteArray raw;
            // Starts after the opening quote and stops with i on the closing one, which the outer
            // loop then steps over. Brackets and commas inside a string are consumed here and so
            // never open, close or advance a level.
            for (++i; i < n && text[i] != '"'; ++i) {
                // A backslash is copied together with the character after it, so an escaped quote
                // does not end the string and an escaped backslash does not escape the quote that
                // follows it.
                if (text[i] == '\\' && i + 1 < n)
                    raw += text[i++];
                raw += text[i];
            }
            // Strings in a list, and the text values of an object, are passed over; only a string
            // in key position goes on to be compared.
            if (levels.empty() || !levels.back().object || !levels.back().expectKey)
                continue;
            const QString value =
                raw.contains('\\')
                    ? QJsonDocument::fromJson(QByteArray("[\"") + raw + QByteArray("\"]"))
                          .array()
                          .at(0)
                          .toString()
                    : QString::fromUtf8(raw);
            Level& level = levels.back();
            level.expectKey = false;
            lastKey = value;
            if (level.keys.contains(value))
                return RepeatedKey{value, level.key, line};
            level.keys.insert(value);
        }
    }
    return std::nullopt;
}

// The words complete the sentence of take, "The value of ... is ...; it must be ...", so each has
// to read naturally after "is".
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

// A key or text of the document as a sentence quotes it, its control characters escaped.
QString quoted(const QString& text)
{
    return u'"' + ShownText::OneLine(text) + u'"';
}

// Takes a double, so a refusal can show the number the document gave and not its rounding to a
// single.
QString numberText(double v)
{
    return QString::fromStdString(InputFields::ShortestText(v));
}

// Reads the sections of a document, keeping the first refusal.
class Reader {
public:
    // Once this is true the readers below return zero, empty or lowest values. Code that tests,
    // indexes or dereferences what they returned must ask this first, or rely on the value being
    // harmless.
    bool failed() const { return m_failure.has_value(); }
    // The document read, or the first refusal.
    QResult<Document> result(Document document) const
    {
        // The document passed in is dropped when anything was refused, so a caller may hand over a
        // half-filled one.
        if (m_failure)
            return *m_failure;
        return document;
    }

    void refuse(FailureKind kind, const QString& key, const QString& sentence)
    {
        // Later refusals are ignored, so the order of the reading calls decides which fault the
        // user is told about. Faults that explain others, such as a newer format version,
        // therefore have to be tested before their consequences.
        if (!failed())
            m_failure = QFailure{sentence, key, kind};
    }

    // Every key of o is one of allowed; known names a key the format knows but this record does
    // not use (a column of another chemical type, of a tank the plant does not have).
    void onlyKeys(const QJsonObject& o, const QString& where, const QStringList& allowed,
                  const QStringList& known = {}, const QString& notUsedBy = {})
    {
        // The loop ends at the first refusal and does not start after an earlier one. QJsonObject
        // goes through its keys in sorted order, so of two foreign keys the one that sorts first
        // is named, wherever it stands in the file.
        for (auto it = o.begin(); it != o.end() && !failed(); ++it) {
            if (allowed.contains(it.key()))
                continue;
            // Tested after allowed, so known may contain the allowed keys as well. In a plant of
            // two tanks "Area (Tank 2)" is known but not used, as tanks count from 0; a misspelt
            // "Aera (Tank 0)" is in neither list and gets the other sentence.
            if (known.contains(it.key()))
                refuse(FailureKind::Failed, it.key(),
                       QStringLiteral("The document's %1 holds %2, which %3 does not use.")
                           .arg(where, quoted(it.key()), notUsedBy));
            else
                refuse(FailureKind::Failed, it.key(),
                       QStringLiteral("The key %1 in the document's %2 is not part of a "
                                      "simulation document.")
                           .arg(quoted(it.key()), where));
        }
    }

    // The value of a key that must be there, of the JSON kind wanted.
    std::optional<QJsonValue> take(const QJsonObject& o, const QString& where, const QString& k,
                                   QJsonValue::Type type, const char* wanted)
    {
        // All typed readers pass through here, so after one refusal they stop looking at the
        // document and the first sentence stands.
        if (failed())
            return std::nullopt;
        const auto it = o.constFind(k);
        if (it == o.constEnd()) {
            refuse(FailureKind::Failed, k,
                   QStringLiteral("The document's %1 has no %2.").arg(where, quoted(k)));
            return std::nullopt;
        }
        // The kind must match exactly and nothing is converted: the text "5" is not taken for the
        // number 5, and null is refused as null, not treated as a missing key.
        if (it->type() != type) {
            refuse(FailureKind::Failed, k,
                   QStringLiteral("The value of %1 in the document's %2 is %3; it must be %4.")
                       .arg(quoted(k), where, kindOf(*it), QLatin1String(wanted)));
            return std::nullopt;
        }
        return *it;
    }

    QString text(const QJsonObject& o, const QString& where, const QString& k)
    {
        // An empty string is returned both for an empty text and after a refusal; only failed()
        // tells them apart.
        const auto v = take(o, where, k, QJsonValue::String, "text");
        return v ? v->toString() : QString();
    }

    QJsonObject object(const QJsonObject& o, const QString& where, const QString& k)
    {
        // After a refusal the empty object can be passed on without harm: onlyKeys finds nothing
        // to complain of and take returns at once.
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
        // The range is tested on the double, before the cast. A value such as 1E+39 is finite as a
        // double but beyond the largest single, so testing it afterwards would come too late. Zero
        // passes; rules on sign are applied elsewhere.
        if (!InputFields::WithinEntryRange(d)) {
            refuse(FailureKind::ImpossibleValue, k,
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
        // 3.0 passes as 3, while 2.5 fails because its truncation is 2. The limits are compared
        // before the cast, since converting a double outside the range of int is undefined.
        if (d != std::trunc(d) || d < low || d > high) {
            refuse(FailureKind::ImpossibleValue, k,
                   QStringLiteral("The value of %1 in the document's %2 is %3; it must be a whole "
                                  "number from %4 to %5.")
                       .arg(quoted(k), where, numberText(d))
                       .arg(low)
                       .arg(high));
            // The lowest allowed value keeps callers within bounds after a refusal: a refused tank
            // count becomes 1, so the loop in readPlant still indexes an existing tank.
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
        // Only the numbers 0 and 1 pass. JSON true and false were already refused by take, as they
        // are of another kind.
        if (d != 0 && d != 1) {
            refuse(FailureKind::ImpossibleValue, k,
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
        // Wider than the range in single, because results are computed and not typed: a tiny 1E-42
        // g/h is accepted here but would be refused as an input. Only a magnitude that a single
        // cannot hold is refused.
        if (std::fabs(d) > double(std::numeric_limits<float>::max())) {
            refuse(FailureKind::ImpossibleValue, k,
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
        // Absence is the one exception to take's rule that a key must be there. A key that is
        // present still has to hold text, so null is refused.
        if (!o.contains(k))
            return {};
        return text(o, where, k).toStdString();
    }

    // A name of the chemical or plant, in the form the tables store it, under the same name
    // rules: not blank, no control character, not longer than the tables take.
    std::string name(const QJsonObject& o, const QString& where, const QString& k)
    {
        // The name is tidied before it is checked, so the rules judge the form that is kept, and a
        // name that tidying changes is returned in its changed form.
        const QString n = NameRules::Tidy(text(o, where, k));
        // After a refusal the name is the empty string from text, which says nothing about the
        // document, so it is not put to the name rules.
        if (failed())
            return {};
        if (const QResult<> allowed = NameRules::Check(n); !allowed)
            refuse(FailureKind::ImpossibleValue, k,
                   QStringLiteral("The document's %1 cannot be used: %2")
                       .arg(where, allowed.message()));
        return n.toStdString();
    }

    // The entry rules of a dialog on a record read from the document.
    void rules(const Result<>& checked, const char* what, const std::string& name)
    {
        // The caller's preparation has already run when this is reached, as it is the argument;
        // after an earlier refusal its outcome is simply ignored.
        if (checked || failed())
            return;
        // The field named by the failed rule becomes the key of the refusal, so a broken rule
        // points to its column just as a bad value does.
        refuse(FailureKind::ImpossibleValue, QString::fromStdString(checked.field()),
               QStringLiteral("The %1 %2 of the document cannot be computed: %3")
                   .arg(QLatin1String(what), quoted(QString::fromStdString(name)),
                        QString::fromStdString(checked.message())));
    }

private:
    std::optional<QFailure> m_failure;
};

// The chemical's keys of a document of this format version.
QStringList chemicalColumns(int version)
{
    // This is the known list for onlyKeys. The optional columns are left out before
    // OptionalFieldsVersion, so an older document that holds one is told that the key is not part
    // of a simulation document, not that the chemical does not use it.
    QStringList all;
    for (const Field& f : InputFields::ChemicalFields)
        all << key(f.column);
    if (version >= InputFields::OptionalFieldsVersion)
        for (const Field& f : InputFields::ChemicalOptionalFields)
            all << key(f.column);
    return all;
}

// The optional inputs, which a document of format version 3 on may hold, of the chemical whose
// type is read: the dissociation first, as it decides whether the inputs of the ions apply.
// used receives the keys the chemical may hold.
void readOptionalInputs(Reader& r, const QJsonObject& o, ChemicalRecord& c, QStringList& used,
                        int version)
{
    using namespace InputFields;
    // Returning before anything is added to used means that onlyKeys will refuse these keys in an
    // older document; the record keeps what the reset gave it.
    if (version < OptionalFieldsVersion)
        return;
    const QString where = KeyChemical;
    const Field& dissociation = ChemicalOptionalFields[ChemDissociation];
    // The key may be missing without a refusal, because the writer leaves it out for
    // DissociationNeutral.
    if (AppliesTo(dissociation, ChoiceOf(c)) && o.contains(key(dissociation.column)))
        c.Dissociation =
            r.whole(o, where, key(dissociation.column), DissociationNeutral, DissociationBase);
    // Taken again after the dissociation has been read, since AppliesTo judges by it. A choice
    // taken before that line would test the inputs of the ions against the reset value.
    const ChemicalChoice choice = ChoiceOf(c);
    for (const Field& f : ChemicalOptionalFields) {
        if (!AppliesTo(f, choice))
            continue;
        used << key(f.column);
        // The dissociation has no chemicalOptional member, so its key is allowed by the line above
        // but not read a second time as a single. An input that is left out stays as the reset
        // left it.
        if (f.chemicalOptional && o.contains(key(f.column)))
            OptionalIn(c, f) = r.single(o, where, key(f.column));
    }
}

// The type and the Ready Test choice are read first because they decide which columns belong to
// the record. The keys are checked next and the numbers last, so a column of another type is
// reported before a number that is missing.
ChemicalRecord readChemical(Reader& r, const QJsonObject& o, int version)
{
    using namespace InputFields;
    const QString where = KeyChemical;
    ChemicalRecord c;
    // Columns this chemical does not use are not read below, so they hold the values of this
    // reset.
    modGeneral::ResetChemical(c);
    c.Name = r.name(o, where, key(ChemicalFields[ChemName].column));
    c.Type = r.whole(o, where, key(ChemicalFields[ChemType].column), 1, 3);
    c.UseReadyTest = r.yesNo(o, where, key(ChemicalFields[ChemUseReadyTest].column));
    const bool readyTest = on(c.UseReadyTest);
    QStringList used;
    for (int i = 0; i < ChemicalColumnCount; ++i)
        if (ChemicalUses(i, c.Type, readyTest))
            used << key(chemicalField(i).column);
    for (const TextField& f : ChemicalTextFields) {
        // The sources of the optional inputs came with them, in format version 3.
        if (f.version >= OptionalFieldsVersion && version < OptionalFieldsVersion)
            continue;
        used << key(f.column);
        c.*f.chemical = r.optionalText(o, where, key(f.column));
    }
    readOptionalInputs(r, o, c, used, version);
    r.onlyKeys(
        o, where, used, chemicalColumns(version),
        QStringLiteral("a chemical of type %1 with %2")
            .arg(c.Type)
            .arg(readyTest ? QStringLiteral("a Ready Test result") : QStringLiteral("half-lives")));
    // Name, type and the yes/no column are not numbers and were read above. Each remaining column
    // that the chemical uses must be present, as single refuses a missing key.
    for (int i = 0; i < ChemicalColumnCount; ++i) {
        const Field& f = chemicalField(i);
        if (f.isNumber() && ChemicalUses(i, c.Type, readyTest))
            chemicalNumber(c, f) = r.single(o, where, key(f.column));
    }
    if (!readyTest)
        c.ReadyTestValue = -1; // as the chemical dialog keeps it when half-lives are given
    return c;
}

// Works in the order of readChemical: first the tank count and each tank's options, which decide
// the columns in use, then the check of the keys, then the numbers.
PlantRecord readPlant(Reader& r, const QJsonObject& o, int version)
{
    using namespace InputFields;
    const QString where = KeyPlant;
    PlantRecord p;
    modGeneral::ResetPlant(p);
    p.Name = r.name(o, where, key(PlantFields[PlantName].column));
    const int tanks =
        r.whole(o, where, key(PlantFields[PlantNumberOfTanks].column), 1, StoredTanks);
    p.NumberOfTanks = static_cast<std::uint8_t>(tanks);
    // Only the tanks in use are read. The others keep their reset values, and a key given for one
    // of them is refused by the key check below.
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
    // used lists what this plant may hold, known what a plant of some size and options could hold.
    // The difference decides which of the two sentences of onlyKeys the user reads.
    QStringList used, known;
    for (const Field& f : PlantFields)
        used << key(f.column);
    for (const TextField& f : PlantTextFields) {
        used << key(f.column);
        p.*f.plant = r.optionalText(o, where, key(f.column));
    }
    // The conditions, which a document of format version 3 on may hold.
    if (version >= OptionalFieldsVersion)
        for (const Field& f : PlantOptionalFields) {
            used << key(f.column);
            // These keys are optional: one that is absent leaves its field as the reset left it,
            // and the plant is still accepted.
            if (o.contains(key(f.column)))
                OptionalIn(p, f) = r.single(o, where, key(f.column));
        }
    known = used;
    // Runs over all StoredTanks places, not just the tanks in use, so that a column of a tank the
    // plant lacks is recognised as known.
    for (int t = 0; t < StoredTanks; ++t) {
        const TankRecord& k = p.Tanks[static_cast<std::size_t>(t)];
        for (int c = 0; c < TankColumnCount; ++c) {
            const QString name = QString::fromStdString(TankColumnName(TankColumn(c), t));
            known << name;
            // The comparison with tanks comes first: a place beyond the last tank adds nothing to
            // used, whatever options its reset record has.
            if (t < tanks && TankUses(c, on(k.UseAeration), on(k.UseRecycle), on(k.UseRemove)))
                used << name;
        }
    }
    r.onlyKeys(o, where, used, known,
               QStringLiteral("this plant of %1 tank(s) with these options").arg(tanks));
    // Starts at PlantInfluentFlow because the name and the tank count, the columns before it, are
    // read above. The writer runs over the same range, so the two must change together.
    for (int i = PlantInfluentFlow; i < PlantColumnCount; ++i)
        p.*PlantFields[i].plant = r.single(o, where, key(PlantFields[i].column));
    for (int t = 0; t < tanks; ++t) {
        TankRecord& k = p.Tanks[static_cast<std::size_t>(t)];
        for (int c = 0; c < TankColumnCount; ++c) {
            const Field& f = tankField(c);
            // Asks the same question as the key check above, so each column allowed there is also
            // required here, and none is read that was not allowed.
            if (f.isNumber() && TankUses(c, on(k.UseAeration), on(k.UseRecycle), on(k.UseRemove)))
                k.*f.tank =
                    r.single(o, where, QString::fromStdString(TankColumnName(TankColumn(c), t)));
        }
    }
    return p;
}

Removal readRemoval(Reader& r, const QJsonObject& o, const QString& where,
                    const QStringList& extra = {})
{
    // The plant totals hold Effluent and Influent keys beside the removal keys. They are passed as
    // extra so that the key check accepts them; the caller reads their values.
    QStringList keys = extra;
    for (const ResultKey& k : RemovalKeys)
        keys << key(k.key);
    r.onlyKeys(o, where, keys);
    Removal removal;
    for (const ResultKey& k : RemovalKeys)
        removal.*k.member = r.result(o, where, key(k.key));
    return removal;
}

// The figures of a version 2 document; the dilution is checked as a typed one is. From version
// 4 on they hold the concentration on the sludge solids, null as the other sludge figure is.
modAssessment::Figures readFigures(Reader& r, const QJsonObject& o, int version)
{
    const QString where = QStringLiteral("assessment figures");
    const bool solids = version >= SludgeSolidsVersion;
    // The sludge solids key is added only for a version that has it. In a document of version 2 or
    // 3 it is refused as a key that is not part of the format.
    QStringList keys{KeyDilution, KeySludgeFigure};
    if (solids)
        keys << KeySludgeSolidsFigure;
    for (const FigureKey& k : FigureKeys)
        keys << key(k.key);
    r.onlyKeys(o, where, keys);
    modAssessment::Figures f;
    const float dilution = r.single(o, where, KeyDilution);
    // Asked only while nothing has failed, as single returns 0 after a refusal. A dilution of 0.5
    // is within the entry range of single and is refused here.
    if (!r.failed() && !modAssessment::IsDilution(dilution))
        r.refuse(FailureKind::ImpossibleValue, KeyDilution,
                 QStringLiteral("The dilution of the document is %1; it must be at least 1.")
                     .arg(numberText(dilution)));
    f.Dilution = dilution;
    for (const FigureKey& k : FigureKeys)
        f.*k.member = r.result(o, where, key(k.key));
    // Only an explicit null means that the plant wastes no sludge. A missing key is undefined, not
    // null, so it goes to the other branch, where result refuses it as missing.
    if (!r.failed() && o.value(KeySludgeFigure).isNull()) {
        f.SludgeDefined = false;
    } else {
        f.SludgeDefined = true;
        f.Sludge_mgkgVSS = r.result(o, where, KeySludgeFigure);
    }
    if (!solids || r.failed())
        return f;
    const QJsonValue solidsValue = o.value(KeySludgeSolidsFigure);
    // The two figures must be null together. Equality means they disagree: null (true) while the
    // other is a number (true), or a number (false) while the other is null (false). A missing key
    // is left to the branch below, where result refuses it.
    if (!solidsValue.isUndefined() && solidsValue.isNull() == f.SludgeDefined)
        r.refuse(FailureKind::Failed, KeySludgeSolidsFigure,
                 QStringLiteral("The document's figures give one of \"%1\" and \"%2\" as null "
                                "and the other as a number; a plant that wastes sludge has both, "
                                "one that wastes none neither.")
                     .arg(KeySludgeSolidsFigure, KeySludgeFigure));
    else if (f.SludgeDefined || solidsValue.isUndefined())
        f.SludgeSolids_mgkgVSS = r.result(o, where, KeySludgeSolidsFigure);
    return f;
}

// tanks is the count of the plant already read from the same document, so the plant has to be read
// before its results.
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
        r.refuse(FailureKind::Failed, KeyTanks,
                 QStringLiteral("The document's results list %1 tank(s); its plant has %2.")
                     .arg(list->toArray().size())
                     .arg(tanks));
    // list is empty only after a refusal, so returning here is what allows it to be dereferenced
    // below.
    if (r.failed())
        return results;
    const QJsonArray array = list->toArray();
    for (qsizetype t = 0; t < array.size() && !r.failed(); ++t) {
        // The sentences count tanks from 1, unlike the column names of the plant, where the first
        // is "(Tank 0)".
        const QString tankWhere = QStringLiteral("results of tank %1").arg(t + 1);
        if (!array[t].isObject()) {
            r.refuse(FailureKind::Failed, KeyTanks,
                     QStringLiteral("The document's %1 are %2; they must be an object.")
                         .arg(tankWhere, kindOf(array[t])));
            break;
        }
        results.tanks.push_back(readRemoval(r, array[t].toObject(), tankWhere));
    }
    // Read once and used twice: readRemoval takes the removal sums and checks all the keys, then
    // the loop below takes the effluent and influent values from the same object.
    const QJsonObject total = r.object(o, where, KeyTotal);
    QStringList totalKeys;
    for (const TotalKey& k : TotalKeys)
        totalKeys << key(k.key);
    const QString totalWhere = QStringLiteral("total results");
    results.total = readRemoval(r, total, totalWhere, totalKeys);
    for (const TotalKey& k : TotalKeys)
        results.*k.member = r.result(total, totalWhere, key(k.key));
    // From version 2 on the figures are required: object refuses a document without them. In a
    // version 1 document the optional stays empty, which tells Parse to keep the default dilution.
    if (version >= 2 && !r.failed())
        results.figures = readFigures(r, r.object(o, where, KeyFigures), version);
    results.sludgeSolidsFigure = version >= SludgeSolidsVersion;
    return results;
}

void readSources(Reader& r, const QJsonObject& o, Sources& sources)
{
    const QString where = KeySources;
    r.onlyKeys(o, where, {KeyDatabase, KeyChemical, KeyPlant});
    sources.database = r.text(o, where, KeyDatabase);
    // Both states go through the same check, each written through its pointer. An unknown text is
    // refused under the key of the one it was given for.
    for (const auto& [k, state] :
         {std::pair{KeyChemical, &sources.chemical}, std::pair{KeyPlant, &sources.plant}}) {
        const QString t = r.text(o, where, k);
        // After a refusal the text is empty and would match no state, so it is not tested.
        if (!r.failed() && !StoredStateFromText(t, *state))
            r.refuse(FailureKind::Failed, k,
                     QStringLiteral("The document's sources say %1 for the %2; they must say "
                                    "\"same as stored\", \"differs from stored\", \"not in "
                                    "database\" or \"not compared\".")
                         .arg(quoted(t), k));
    }
}

} // namespace

// The steps run from the whole to the detail: syntax, repeated keys, format name, version,
// top-level keys, then the sections. Each later step relies on the earlier ones, and the first
// refusal is the one returned.
QResult<Document> Parse(const QByteArray& bytes)
{
    Document d;
    Reader r;

    // A byte order mark that an editor may have put first is not part of the JSON.
    const QByteArray bom("\xEF\xBB\xBF", 3);
    // Kept as a number because Qt's error offset counts from after the mark, while lineAndColumn
    // is given the whole bytes; adding it brings the two back together.
    const qsizetype skipped = bytes.startsWith(bom) ? bom.size() : 0;
    QJsonParseError error{};
    const QJsonDocument json = QJsonDocument::fromJson(bytes.mid(skipped), &error);
    if (error.error != QJsonParseError::NoError) {
        // Qt's offset lies just past the character at fault.
        int line = 0, column = 0;
        lineAndColumn(bytes, skipped + std::max<qsizetype>(error.offset - 1, 0), line, column);
        r.refuse(FailureKind::Failed, {},
                 QStringLiteral("The document is not valid JSON: %1 at line %2, column %3.")
                     .arg(error.errorString())
                     .arg(line)
                     .arg(column));
        return r.result(d);
    }
    // Comes after the syntax check, as the search assumes valid JSON, and before any value is
    // looked at, because the parsed object no longer shows that a key was repeated. The mark holds
    // no line feed, so leaving it out does not shift the line.
    if (const std::optional<RepeatedKey> repeated = findRepeatedKey(bytes.mid(skipped))) {
        r.refuse(FailureKind::Failed, repeated->key,
                 QStringLiteral("The document %1 the key %2 twice (the second time at line %3); "
                                "each key may be given once, so it is not clear which value "
                                "is meant.")
                     .arg(repeated->within.isEmpty()
                              ? QStringLiteral("gives")
                              : QStringLiteral("gives in its %1").arg(repeated->within),
                          quoted(repeated->key))
                     .arg(repeated->line));
        return r.result(d);
    }
    const QJsonObject root = json.object();
    // A JSON list at the top gives an empty root, so it is refused here too. The format name is
    // looked up by key and may stand anywhere in the object.
    if (!json.isObject() || root.value(KeyFormat) != QJsonValue(key(FormatName))) {
        r.refuse(FailureKind::Failed, KeyFormat,
                 QStringLiteral("The file is not a simulation document: it does not begin with "
                                "\"format\": \"%1\".")
                     .arg(key(FormatName)));
        return r.result(d);
    }
    const QString top = QStringLiteral("top level");
    // A first, lenient reading, so that the refusal of a newer version can name the program; a
    // missing or wrong value just gives an empty text. The strict reading follows once the version
    // is accepted.
    d.program = root.value(KeyProgram).toString();
    const auto version = r.take(root, top, KeyVersion, QJsonValue::Double, "a number");
    int formatVersion = FormatVersion;
    if (version) {
        const double v = version->toDouble();
        // With FormatVersion 4, a 5 is refused as newer, 1 to 4 are accepted, and 0, 2.5 and 4.5
        // fall to the last branch as no version at all.
        if (v > FormatVersion && v == std::trunc(v))
            r.refuse(FailureKind::Failed, KeyVersion,
                     QStringLiteral("The document is in format version %1%2; this program reads "
                                    "format version %3. Open it with a newer version of Fendra.")
                         .arg(numberText(v), d.program.isEmpty()
                                                 ? QString()
                                                 : QStringLiteral(" (written by %1)")
                                                       .arg(ShownText::OneLine(d.program.left(80))))
                         .arg(FormatVersion));
        else if (v == std::trunc(v) && v >= 1)
            formatVersion = static_cast<int>(v);
        else
            r.refuse(FailureKind::Failed, KeyVersion,
                     QStringLiteral("The document's format version is %1; it must be a whole "
                                    "number from 1 to %2.")
                         .arg(numberText(v))
                         .arg(FormatVersion));
    }
    // Placed after the version test: a newer document may hold keys unknown here, and the user
    // should hear about the version, not about a key.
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
    // single accepts zero and negative numbers, so an inflow of 0 or -1 gets this far and is
    // refused by the entry rule.
    if (!r.failed() &&
        !InputFields::Follows(InputFields::EntryRule::Positive, d.InflowChemConc_gm3))
        r.refuse(FailureKind::ImpossibleValue, KeyInflow,
                 QStringLiteral("The inflow concentration of the document is %1 g/m\u00B3; it "
                                "must be above zero.")
                     .arg(numberText(d.InflowChemConc_gm3)));

    const QJsonObject chemical = r.object(root, top, KeyChemical);
    // After a refusal an empty record takes the chemical's place and the section is not read; the
    // same holds for the plant below.
    const ChemicalRecord chem =
        r.failed() ? ChemicalRecord{} : readChemical(r, chemical, formatVersion);
    const QJsonObject plant = r.object(root, top, KeyPlant);
    const PlantRecord stored = r.failed() ? PlantRecord{} : readPlant(r, plant, formatVersion);
    // The records as read stay separate from the prepared ones in d, which are the ones the
    // simulation uses. Both preparations run even if the chemical's is refused; the chemical's
    // sentence is then the one kept.
    if (!r.failed()) {
        // The same rules and preparation as a chemical and plant read from the database.
        r.rules(modSimulationInputs::PrepareChemical(chem, d.chemical), "chemical", chem.Name);
        r.rules(modSimulationInputs::PreparePlant(stored, d.plant), "treatment plant", stored.Name);
        // Puts the same -1 on the prepared record that readChemical set on the one it read, so the
        // field holds it whatever the preparation left there.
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
    // Every path ends here or in an earlier call of result, so a document leaves this function
    // only if no step refused it.
    return r.result(std::move(d));
}

// Shares the readers and the preparation with Parse, but has no format name, version, inflow,
// sources or results to read, so only the two records are filled.
QResult<Inputs> ParseInputs(const QByteArray& chemicalJson, const QByteArray& plantJson)
{
    Reader r;
    // Each section on its own: an object of JSON, or refused as the document's section would be.
    const auto section = [&r](const QByteArray& bytes, const QString& k) {
        QJsonParseError error{};
        const QJsonDocument json = QJsonDocument::fromJson(bytes, &error);
        if (error.error != QJsonParseError::NoError || !json.isObject()) {
            r.refuse(FailureKind::Failed, k,
                     QStringLiteral("The document's %1 is not an object of JSON.").arg(k));
            return QJsonObject();
        }
        return json.object();
    };
    const QJsonObject chemical = section(chemicalJson, KeyChemical);
    // The plant's text is not parsed once the chemical's was refused, so a fault in the chemical
    // is reported first.
    const QJsonObject plant = r.failed() ? QJsonObject() : section(plantJson, KeyPlant);
    // The sections carry no version of their own and are read as the current format, which allows
    // the optional inputs.
    const ChemicalRecord chem =
        r.failed() ? ChemicalRecord{} : readChemical(r, chemical, FormatVersion);
    const PlantRecord stored = r.failed() ? PlantRecord{} : readPlant(r, plant, FormatVersion);
    Inputs inputs;
    if (!r.failed()) {
        r.rules(modSimulationInputs::PrepareChemical(chem, inputs.chemical), "chemical", chem.Name);
        r.rules(modSimulationInputs::PreparePlant(stored, inputs.plant), "treatment plant",
                stored.Name);
        if (!InputFields::on(inputs.chemical.UseReadyTest))
            inputs.chemical.ReadyTestValue = -1;
    }
    // The reader gives its refusal only through a result of Document, so an empty document is
    // passed just to obtain it.
    const QResult<Document> read = r.result({});
    if (!read)
        return read.error();
    return inputs;
}

QResult<Document> ReadFile(const QString& path)
{
    const auto refuse = [](const QString& sentence) { return QFailure{sentence}; };
    // Asked before the file is opened, as opening something like a named pipe can block until
    // another process writes to it.
    const QString kind = modFileWriter::NonRegularKind(path);
    if (!kind.isEmpty())
        return refuse(QStringLiteral("The file is %1, not a simulation document.").arg(kind));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refuse(QStringLiteral("The file cannot be read: %1.").arg(file.errorString()));
    const QString tooLarge =
        QStringLiteral("The file is larger than %1 MB; a simulation document is far smaller.")
            .arg(MaxDocumentBytes / (1024 * 1024));
    // Refuses by the reported size first, so that a huge file is not read into memory at all.
    if (file.size() > MaxDocumentBytes)
        return refuse(tooLarge);
    // One byte more than the limit is requested. The reported size may be out of date if the file
    // is still growing, and receiving 4194305 bytes shows that the limit is passed without reading
    // the rest.
    const QByteArray bytes = file.read(MaxDocumentBytes + 1);
    // read returns an empty array on an error, which looks the same as an empty file, so the error
    // state is asked before the bytes are used.
    if (file.error() != QFileDevice::NoError)
        return refuse(QStringLiteral("The file cannot be read: %1.").arg(file.errorString()));
    if (bytes.size() > MaxDocumentBytes)
        return refuse(tooLarge);
    return Parse(bytes);
}

} // namespace modSimDocument
