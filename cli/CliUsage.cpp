// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CliUsage.h"

#include "analysis/AnalysisRecords.h"
#include "cli/CommandLine.h"
#include "core/AppFolders.h"
#include "core/modGeneral.h"

#include <QTextStream>

namespace CliUsage {

// The help names the sample limits of an uncertainty run in its text.
static_assert(Analysis::DefaultSamples == 10'000 && Analysis::MaxSamples == 10'000'000);

const char* const HelpText =
    "fendra-cli computes the steady-state fate of one chemical in a sewage treatment plant of\n"
    "one to three tanks, from a chemical and a plant stored in the model database.\n"
    "\n"
    "Commands:\n"
    "  list chemicals      prints the names of the stored chemicals, one a line, in table order;\n"
    "                      control characters in a name are written as \\n, \\r, \\t or \\xHH\n"
    "  list plants         prints the names of the stored treatment plants, in table order\n"
    "  run                 computes one simulation and prints the overall mass balance (g/h,\n"
    "                      mol/h and %) and the removal in each tank by biodegradation, sludge\n"
    "                      removal and volatilization\n"
    "  batch               computes every chosen chemical in every chosen plant and writes one\n"
    "                      CSV row per pair\n"
    "  uncertainty         Monte Carlo analysis of one chemical in one plant: the inputs drawn\n"
    "                      from their spreads, the spread of each result and, on request, the\n"
    "                      sensitivity of each result to each input\n"
    "  compare             computes 2 to 6 simulation documents again and writes them side by\n"
    "                      side: one CSV row per field, the inputs that differ first, then the\n"
    "                      other inputs, then the results\n"
    "  export chemicals    writes the stored chemicals (or plants) as a CSV file: UTF-8, a\n"
    "  export plants       header row of the table's column names, the rows in table order,\n"
    "                      numbers in the shortest form that reads back to the stored value,\n"
    "                      yes/no columns as stored (0 or 1), an unused column empty, text\n"
    "                      exactly as stored, so that import reads it back unchanged (a name\n"
    "                      that starts with =, +, -, @ is not guarded against spreadsheets)\n"
    "  import chemicals    stores the chemicals (or plants) of such a CSV file; columns are\n"
    "  import plants       matched by name, a file saved by a spreadsheet is read too (\";\"\n"
    "                      between fields when the header holds no comma). Every row must\n"
    "                      pass the entry rules of the chemical (plant) window and the name\n"
    "                      rules: not blank, at most 255 characters, not twice in the file\n"
    "                      (letter case does not count), not stored already. The file is\n"
    "                      stored whole or not at all: any refused row is reported with its\n"
    "                      line, column and reason, and nothing is stored. CAS, SMILES, Notes,\n"
    "                      the Source(...) columns, Location and Source may be left out. FILE\n"
    "                      may also be a model database, such as the one shipped with the\n"
    "                      program: then its chemicals (plants) that the model database lacks\n"
    "                      are added, and no stored row is changed\n"
    "\n"
    "What the commands change: import is the only command that changes the model database\n"
    "(import --dry-run does not); list, export, run, batch and uncertainty only read it. import\n"
    "first brings a model database of an older version up to date, after copying it to\n"
    "NAME.bak-vN beside it; a model database of a newer version is only read. export,\n"
    "batch, uncertainty and compare write the files named by their options, run only those of\n"
    "--csv, --save and --pdf; list writes no file. compare opens no database.\n"
    "\n"
    "Options of export and import:\n"
    "  --out FILE          the CSV file export writes (an old file is replaced only once the\n"
    "                      new one is complete)\n"
    "  --update            a name already stored replaces that stored row (never the plant\n"
    "                      \"Original System\")\n"
    "  --dry-run           checks the file and reports, storing nothing; it also works on a\n"
    "                      database that may not be written\n"
    "\n"
    "Options of run:\n"
    "  --chemical NAME     the stored chemical, by its exact name (letter case counts)\n"
    "  --plant NAME        the stored treatment plant, by its exact name\n"
    "  --inflow G_PER_M3   the chemical's concentration in the influent, g/m\u00B3, above zero\n"
    "  --id TEXT           the simulation ID (written in the simulation file)\n"
    "  --comments TEXT     comments on the simulation (written in the simulation file)\n"
    "  --csv FILE          also writes the simulation file: comma-separated text in the\n"
    "                      Windows-1252 character set with CR LF line ends\n"
    "  --encoding SET      the simulation file's character set: windows-1252 (the default)\n"
    "                      or utf-8 (written with a byte-order mark); a simulation whose\n"
    "                      texts Windows-1252 cannot hold is refused unless utf-8 is asked\n"
    "  --pdf FILE          also writes the printed report as a PDF file (no display needed)\n"
    "  --pages LIST        the report's pages, a comma-separated choice of tables, diagrams\n"
    "                      and charts; all three by default\n"
    "  --dilution F        the dilution of the effluent in the receiving water, at least 1\n"
    "                      (default 10; with --open, the document's): the summary, the report\n"
    "                      and the document give the effluent concentration (\u00B5g/L and "
    "g/m\u00B3),\n"
    "                      the concentration in the wasted sludge (mg/kg VSS) and the\n"
    "                      receiving water's concentration (effluent over dilution, \u00B5g/L)\n"
    "  --save FILE         also writes the simulation document (FILE.fendra, UTF-8 JSON): the\n"
    "                      ID, comments, inflow, every input of the chemical and the plant, the\n"
    "                      database they came from and the results summary with the assessment\n"
    "                      figures and their dilution; the desktop program opens it\n"
    "  --open FILE         computes the simulation of a document instead, from the document\n"
    "                      alone: no database is opened, and --chemical, --plant, --inflow,\n"
    "                      --id, --comments and --db are not given (--dilution replaces the\n"
    "                      document's dilution). Its values pass the entry\n"
    "                      rules of the dialogs; results that differ from those the document\n"
    "                      saved are listed on standard error. With --save, the new document\n"
    "                      keeps the sources of the one opened\n"
    "Options of batch:\n"
    "  --inflow G_PER_M3   as for run\n"
    "  --dilution F        as for run (default 10)\n"
    "  --chemical NAME     a stored chemical; may be given several times; every stored chemical\n"
    "                      when none is given\n"
    "  --plant NAME        a stored plant; may be given several times; every stored plant when\n"
    "                      none is given\n"
    "  --out FILE          the batch file (CSV, UTF-8): chemical,plant,status and the results\n"
    "                      biodegradation_pct, volatilization_pct, sludge_removal_pct (sums over\n"
    "                      the tanks), effluent_pct, total_removed_pct, effluent_g_h, the\n"
    "                      assessment figures effluent_ug_l, sludge_mg_kg_vss (empty when the\n"
    "                      plant wastes no sludge), receiving_ug_l, then the run's inflow_g_m3\n"
    "                      and dilution; one row per pair, chemicals in table order, for each\n"
    "                      the plants in table order; status is ok or the sentence why the pair\n"
    "                      was not computed (its result and figure cells empty); the last\n"
    "                      column, warnings, holds the pair's plausibility warnings\n"
    "Options of uncertainty:\n"
    "  --chemical, --plant, --inflow   as for run\n"
    "  --samples N         samples to compute (default 10000, at most 10000000)\n"
    "  --seed S            the seed of the random draws (default 1); the same seed gives the\n"
    "                      same files for any number of threads\n"
    "  --lhs               Latin hypercube sampling instead of plain random draws\n"
    "  --spreads FILE      CSV lines field,distribution,p1,p2 that replace default spreads;\n"
    "                      field is a database column (logKow, HalfLife_h(Aeration), MTC Liquid,\n"
    "                      Area (Tank 0), ...); distribution fixed, normal (p1 relative sd; sd\n"
    "                      in log units for logKow), lognormal (p1 geometric sd) or uniform (p1\n"
    "                      low, p2 high)\n"
    "  --out FILE          summary (CSV): result,deterministic,mean,sd,p5,p25,p50,p75,p95,failed\n"
    "  --sensitivity FILE  Spearman rank correlations (CSV): input,result,spearman\n"
    "  --samples-out FILE  every sample (CSV): sample, the varied inputs, the six results\n"
    "  --pdf FILE          a report of the summary, histograms and the tornado chart\n"
    "  Default spreads: half-lives log-normal (geometric sd 3); solubility, vapour pressure and\n"
    "  partition coefficients log-normal (2); logKow normal (0.3 log units); mass transfer\n"
    "  coefficients log-normal (1.5); flows normal (10 %); solids, biosolids fraction and\n"
    "  aeration rate normal (20 %); molar mass, temperature and tank sizes fixed. A drawn value\n"
    "  outside the entry rules is drawn again within them. HelpFiles/Analysis.rtf says why.\n"
    "  Shared factors: all half-lives of the chemical (those a Ready Test result gives too) are\n"
    "  multiplied by one log-normal factor per sample (geometric sd 3), as they describe one\n"
    "  biodegradability; the line HalfLives in the spreads file sets that factor's distribution\n"
    "  (fixed: the half-lives do not vary). In an aerated tank the biosolids fraction and the\n"
    "  outflow VSS concentration describe one mixed liquor and share one normal factor (20 %).\n"
    "  A spreads line for one of these inputs varies that input alone. A half-life of 1E+11 h\n"
    "  (no degradation) is never varied.\n"
    "  Files: numbers in at most 7 significant digits (the results are single precision).\n"
    "Checks of a computed plant (run, batch, uncertainty): a tank sending out more than 5 %\n"
    "  more VSS than it receives; a hydraulic retention time outside the usual range of its\n"
    "  tank type (Primary 0.5 to 6 h, Aeration 1 to 48 h, Settling 0.5 to 8 h, Lagoon - A 1\n"
    "  to 30 d, Lagoon - F 5 to 180 d); a sludge age of an aeration vessel and the tanks after\n"
    "  it outside 2 to 50 d; a dissolved concentration in a tank above the influent's. They\n"
    "  are warnings, never refusals: \"warning:\" lines on the standard error (batch: the\n"
    "  count of pairs with warnings), and the last column of a batch file, warnings, lists\n"
    "  a pair's warnings separated by \";\" (empty when none).\n"
    "Options of compare (fendra-cli compare A.fendra B.fendra [...]):\n"
    "  --out FILE          the comparison (CSV, UTF-8): field,unit and a column per document,\n"
    "                      headed by its file name without .fendra; a row per field, the inputs\n"
    "                      that differ between the documents first, then the inputs they share,\n"
    "                      then the results (removal per route in % and g/h, effluent, influent,\n"
    "                      effluent concentration, concentration in the wasted sludge per kg VSS,\n"
    "                      dilution factor, receiving-water concentration); a field that a\n"
    "                      simulation does not have is empty\n"
    "  --dilution F        the dilution of the effluent in the receiving water (default 10, at\n"
    "                      least 1)\n"
    "  --difference KIND   adds to each document after the first its difference to the first:\n"
    "                      absolute (in the row's unit) or relative (in % of the first)\n"
    "  Each document's values pass the entry rules of the dialogs; its results are computed\n"
    "  again, not taken from the document.\n"
    "Options of batch and uncertainty:\n"
    "  --threads N         worker threads (default: every core); results never depend on it\n"
    "Option of every command:\n"
    "  --db FILE           the model database; by default DataFiles/dbFendra.mdb beside the\n"
    "                      program when it is there and writable, else dbFendra.mdb in the\n"
    "                      user's data folder, made from the shipped database on first start.\n"
    "                      A missing --db file is reported, never created. A command that only\n"
    "                      reads leaves the file byte for byte as it was; only when an earlier\n"
    "                      change was interrupted (its journal is still there) does it first\n"
    "                      undo that change, if the file may be written, and say so.\n"
    "Options may also be written as --name=value; each option may be given once.\n"
    "Input files (the import file, the spreads file) must be regular files of at most 256 MB.\n"
    "\n"
    "Exit codes:\n"
    "  0  done (batch: the file was written, even when some of its pairs failed)\n"
    "  2  the command line is wrong (the usage is printed), or an output would replace the\n"
    "     database, an input, another output of the run or something that is not a file, or\n"
    "     the spreads file is refused (its line is named), or an input file (the import file,\n"
    "     the spreads file) is not a regular file or is larger than 256 MB, or the simulation\n"
    "     document of --open cannot be read: not a file, malformed JSON (its line and column\n"
    "     are named), not a simulation document, a newer format, a key missing or unknown\n"
    "     (compare: the same for each of its documents)\n"
    "  3  the chemical or the plant is not stored (stored names containing the text are listed)\n"
    "  4  the database file is missing, is not a model database or cannot be read (a damaged\n"
    "     file is reported, never listed short; a file whose interrupted change cannot be\n"
    "     undone here is read again after its next change)\n"
    "  5  a stored value (or a value of the document of --open) breaks the entry rules of the\n"
    "     chemical, plant or inflow dialog, or the computation could not finish (the field,\n"
    "     tank and value or the reason is printed)\n"
    "  6  an output file (the simulation file, the document, the report or another) could not be\n"
    "     written, or import could not store into the database (the system's reason is printed,\n"
    "     e.g. a full disk or a file size limit); an old file of that name is left as it was, no\n"
    "     temporary file is left, nothing is stored\n"
    "  7  the database file is in use by another program (it holds a lock); try again\n"
    "  8  import refused rows of the file (each is printed); nothing was stored\n"
    "  130, 143  interrupted (SIGINT, SIGTERM): the file being written is removed and a line\n"
    "     says what was not written or stored\n";

const char* const List =
    "  fendra-cli list chemicals|plants [--db FILE]\n";
const char* const Export =
    "  fendra-cli export chemicals|plants --out FILE [--db FILE]\n";
const char* const Import =
    "  fendra-cli import chemicals|plants FILE [--update] [--dry-run] [--db FILE]\n";
const char* const Run =
    "  fendra-cli run --chemical NAME --plant NAME --inflow G_PER_M3\n"
    "                 [--dilution F] [--id TEXT] [--comments TEXT]\n"
    "                 [--csv FILE [--encoding SET]] [--save FILE] [--db FILE]\n"
    "                 [--pdf FILE [--pages tables,diagrams,charts]]\n"
    "  fendra-cli run --open FILE [--dilution F] [--csv FILE [--encoding SET]]\n"
    "                 [--save FILE] [--pdf FILE [--pages tables,diagrams,charts]]\n";
const char* const Batch =
    "  fendra-cli batch --inflow G_PER_M3 [--dilution F] [--chemical NAME]...\n"
    "                   [--plant NAME]... --out FILE [--threads N] [--db FILE]\n";
const char* const Uncertainty =
    "  fendra-cli uncertainty --chemical NAME --plant NAME --inflow G_PER_M3\n"
    "                   [--samples N] [--seed S] [--spreads FILE] [--lhs] --out FILE\n"
    "                   [--sensitivity FILE] [--samples-out FILE] [--pdf FILE]\n"
    "                   [--threads N] [--db FILE]\n";
const char* const Compare =
    "  fendra-cli compare FILE FILE [FILE]... --out FILE [--dilution F]\n"
    "                   [--difference absolute|relative]\n";

} // namespace CliUsage

namespace CliCommands {

QString usageText()
{
    QString text = QStringLiteral("Usage:\n");
    for (const Command& command : commands())
        text += QLatin1String(command.usage);
    return text + QStringLiteral("  fendra-cli --help | --version\n");
}

int help(QTextStream& out, const QString& appDir)
{
    const AppFolders::DatabaseChoice database =
        AppFolders::chooseDatabase(appDir, AppFolders::userDataFolder(), {});
    out << CliUsage::HelpText << '\n'
        << AppFolders::describe(database) << "\n\n"
        << usageText() << '\n'
        << modGeneral::LicenceSentence() << '\n';
    return ExitOk;
}

} // namespace CliCommands
