// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The simulation document (NAME.fendra): one simulation kept as UTF-8 JSON so that it can be
// reopened, checked and computed again later. It holds the format name and version, the program
// that wrote it and when, the simulation ID and comments, the inflow, every input of the chemical
// and of the plant by its database column ("MolarMass", "Area (Tank 0)"; numbers in the shortest
// text that reads back to the same single), where the chemical and plant came from, and the
// summary of the results with the assessment figures and the dilution they use.
//
// Reading a document applies the entry rules of the chemical, plant and inflow dialogs and the
// stored-value checks of the database: a key the format does not know, or one the chemical or
// plant does not use, is refused; so are a newer format version, malformed JSON (with its line
// and column) and any value that breaks a rule (with its column and value). The desktop program
// and fendra-cli share this module, and so can any window that compares documents.

#include "core/QResult.h"
#include "model/SimulationState.h"
#include "model/modAssessment.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace modSimDocument {

inline constexpr const char* FormatName = "fendra-simulation";
// Version 2 added the assessment figures and their dilution to the results; a version 1
// document is read with the default dilution and without saved figures. Version 3 added the
// optional inputs of the chemical (dissociation, pKa, ion drop, measured Kd, enthalpy,
// biodegradation temperature, and their sources) and of the plant (water temperature, pH,
// biodegradation theta), each written only when it is given; an older document has none.
// Version 4 added the figure of the chemical on the sludge solids beside that of the wasted
// sludge with its liquor; an older document's figures lack it.
inline constexpr int FormatVersion = 4;
inline constexpr const char* Suffix = "fendra"; // the file name's extension, without the dot
// The largest document read; a real one is a few kilobytes.
inline constexpr qint64 MaxDocumentBytes = qint64(4) * 1024 * 1024;

// How the chemical (or plant) of a simulation compared with its row of the model database when
// the document was saved.
enum class StoredState {
    SameAsStored,      // "same as stored": every input equals the stored row of that name
    DiffersFromStored, // "differs from stored": a row of that name holds other values
    NotInDatabase,     // "not in database": no row of that name
    NotCompared        // "not compared": the database could not be read
};
// The document's text of a state, and back; false when the text is none of them.
const char* StoredStateText(StoredState state);
bool StoredStateFromText(const QString& text, StoredState& state);
// The words the outputs give beside the name of a chemical or plant that was not computed from
// its stored row as it stands: "differs from the stored entry" or "not in the database"; empty
// for an entry equal to its row, and for one that could not be compared.
QString StoredStateWords(StoredState state);

// Where the chemical and the plant came from.
struct Sources {
    QString database; // the model database file they were chosen from; "" when none was open
    StoredState chemical = StoredState::NotCompared;
    StoredState plant = StoredState::NotCompared;
};

// The removal of the chemical in one tank, or in the whole plant.
struct Removal {
    float Biodegradation_pct = 0, Biodegradation_gh = 0;
    float Volatilization_pct = 0, Volatilization_gh = 0;
    float SludgeRemoval_pct = 0, SludgeRemoval_gh = 0;
    float Losses_pct = 0, Losses_gh = 0; // the three together ("Overall Losses", "Total Removed")
};

// The summary of a computed simulation, in % of the influent load and in g/h.
struct Results {
    std::vector<Removal> tanks; // one per tank in use, in line order
    Removal total;              // sums over the tanks
    float Effluent_pct = 0, Effluent_gh = 0;
    float Influent_gh = 0;
    // The assessment figures at the simulation's dilution; none in a version 1 document.
    std::optional<modAssessment::Figures> figures;
    // Whether the figures hold the concentration on the sludge solids (not before version 4).
    bool sludgeSolidsFigure = true;
};

// One simulation as a document holds it.
struct Document {
    QString program; // the program that wrote it, e.g. "Fendra Version 2.11"
    QString saved;   // when it was saved, ISO 8601 with the offset from UTC
    std::string SimID;
    std::string Comments;
    float InflowChemConc_gm3 = 0;
    // The dilution of the effluent in the receiving water (at least 1), kept with the figures.
    float Dilution = float(modAssessment::DefaultDilution);
    // The inputs exactly as the simulation computes them: the chemical's inputs of its type and
    // biodegradation choice (the Ready Test choice is UseReadyTest with ReadyTestValue), the
    // plant's inputs with its tank types derived, every other field zero.
    ChemicalRecord chemical;
    PlantRecord plant;
    Sources sources;
    Results results;
};

// The document of the simulation in state, which has been computed: its inputs, the results
// summary, the sources given and the time given as the saving time.
Document FromState(const SimulationState& state, const Sources& sources, const QDateTime& saved);

// The summary of the results held in the computed records, with the assessment figures at the
// dilution given.
Results ResultsOf(const PlantRecord& plant, const MassBalanceTotals& totals,
                  double dilution = modAssessment::DefaultDilution);

// Whether a chemical of this type and biodegradation choice uses a column of the chemical table
// (InputFields::ChemicalColumn), and a tank with these options a tank column
// (InputFields::TankColumn): the keys a document holds.
bool ChemicalUses(int column, int type, bool readyTest);
bool TankUses(int column, bool aerated, bool recycles, bool removes);

// The document as UTF-8 JSON text.
QByteArray ToJson(const Document& document);

// Writes the document at path through the checked file writer; a failure leaves an old file as
// it was and says which file could not be written, with the system's reason.
QResult<> Save(const QString& path, const Document& document);

// Reads a document from its bytes, or refuses it with one sentence for the user. Its field is the
// key at fault ("Area (Tank 0)"), empty when the document as a whole is refused. Its kind is
// FailureKind::ImpossibleValue for a value that breaks an entry rule or the range of the stored
// values, FailureKind::Failed for a document that cannot be read: not a file, too large,
// malformed JSON, not a simulation document, a newer format, a key missing, unknown or of the
// wrong kind.
QResult<Document> Parse(const QByteArray& json);
// Reads the document file at path: a regular file of at most MaxDocumentBytes. The sentences
// do not name the path; the caller does.
QResult<Document> ReadFile(const QString& path);

// The chemical and the plant as a document holds them: the JSON objects of its "chemical" and
// "plant" sections as text, for a program that hands a simulation's inputs over in that form.
QByteArray ChemicalJson(const ChemicalRecord& chemical);
QByteArray PlantJson(const PlantRecord& plant);

// A chemical and a plant given as a document's two sections, read, checked and prepared as Parse
// reads them: the same keys, rules and sentences, the same preparation as stored rows.
struct Inputs {
    ChemicalRecord chemical;
    PlantRecord plant;
};
QResult<Inputs> ParseInputs(const QByteArray& chemicalJson, const QByteArray& plantJson);

// Makes the document the simulation of state: the simulation ID, comments and inflow, the
// chemical and plant records, the dilution, and what the dialogs remember (they show the document's
// values when they open next). The results are left to the caller's Compute.
void Restore(const Document& document, SimulationState& state);

// The inputs of two documents are the same (simulation ID, comments, inflow, dilution, chemical,
// plant).
bool SameInputs(const Document& a, const Document& b);

// A result that differs between a saved summary and a recomputed one.
struct Difference {
    QString what; // "Tank 2 biodegradation (%)", "Effluent (g/h)"
    float saved = 0;
    float now = 0;
};
// The results that differ by more than relative (of the larger magnitude); a different number of
// tanks is one difference. The assessment figures are compared when both hold them; a sludge
// figure defined in one and not the other is a difference (the missing one given as 0).
std::vector<Difference> CompareResults(const Results& saved, const Results& now,
                                       double relative = 1e-6);

} // namespace modSimDocument
