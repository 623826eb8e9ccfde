// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The analysis files: CSV per RFC 4180 in UTF-8 with LF line ends, a header row, "." decimals
// and numbers in at most 7 significant digits. Also the reader of the
// spreads file.

#include "analysis/AnalysisRecords.h"
#include "model/Result.h"

#include <string>
#include <string_view>
#include <vector>

namespace modAnalysisCsv {

// The significant digits of a number in the batch, screening and uncertainty files: what a
// single holds.
inline constexpr int SignificantDigits = 7;
// A result in at most SignificantDigits significant digits, trailing zeros dropped ("0.5",
// "1e+11", "33.33333"); empty for NaN.
void AppendNumber(std::string& out, double value);
// The shortest text that reads back to the same double (spread parameters, which are doubles).
void AppendDouble(std::string& out, double value);
// A cell, in double quotes (inner quotes doubled) when it holds a comma, quote or line end;
// verbatim otherwise, for the spreads file, which the program reads back.
void AppendCell(std::string& out, std::string_view text);
// A text cell of the batch, screening and uncertainty files, which a spreadsheet opens: a text
// that starts like a formula is shown as text (modSpreadsheetText).
void AppendTextCell(std::string& out, std::string_view text);

// The columns of a batch file, in order: the pair and its status, the value columns (the six
// results, the four assessment figures, then the run's inflow_g_m3 and dilution, so that a file
// stands on its own), and last the plausibility warnings.
std::vector<std::string> BatchValueColumns();
std::vector<std::string> BatchColumns();
// The header line of a batch file (without its line end).
std::string BatchHeader();

// One row per pair, chemicals in their order and for each the plants in theirs; status "ok" or
// the pair's failure sentence with empty result and figure cells (the inflow and dilution are
// written in every row); a figure that is not defined (no sludge wasted) is an empty cell; warnings
// the ";"-separated plausibility warnings, empty when none. Rows are formatted on the run's
// threads.
std::string BatchCsv(const Analysis::BatchInput& input, const Analysis::BatchResult& result,
                     const Analysis::RunControl& control = {});
// The pieces of a batch file's rows, for a run that writes them as it goes: the cells of the
// run's inflow and dilution (each after its comma), and one row with its line end from its
// chemical's and plant's cells (as AppendTextCell makes them) and those run cells.
std::string BatchRunCells(float inflowConc_gm3, float dilution);
void AppendBatchRow(std::string& out, std::string_view chemicalCell, std::string_view plantCell,
                    const Analysis::PairResult& r, std::string_view runCells);
// The same file with only the pairs listed (pair indices), in the order listed: the rows a
// window shows, after its filter and sort.
std::string BatchRowsCsv(const Analysis::BatchInput& input, const Analysis::BatchResult& result,
                         const std::vector<std::size_t>& pairs);

// result,deterministic,mean,sd,p5,p25,p50,p75,p95,failed,implausible,implausible_pct,left_out;
// one row per result. implausible counts the finished samples whose drawn plant fails a
// plausibility check, implausible_pct gives their share of the finished samples, left_out those
// the statistics leave out (all of them when the run keeps only plausible plants, otherwise 0).
std::string SummaryCsv(const Analysis::UncertaintyResult& result);
// The share of the finished samples whose drawn plant fails a plausibility check, %; NaN when
// none finished.
double ImplausiblePercent(const Analysis::UncertaintyResult& result);
// input,result,spearman; in the order of result.sensitivity.
std::string SensitivityCsv(const Analysis::UncertaintyResult& result);
// sample, the varied inputs, the six results; failed samples have empty result cells. Needs the
// result's sampleInputs.
std::string SamplesCsv(const Analysis::UncertaintyResult& result);
// The samples file's header line and one row (sample counts from 0, written from 1): the pieces
// of SamplesCsv, for a run that writes the file while it goes.
std::string SamplesHeader(const std::vector<std::string>& inputNames);
void AppendSampleRow(std::string& out, std::size_t sample, const float* inputs, std::size_t count,
                     const Analysis::ResultValues& results, bool finished);
// The rows of the samples first to last (not included) of a run, appended to out: SamplesCsv is
// the header followed by the rows of every sample, which a window writes in blocks.
void AppendSampleRows(std::string& out, const Analysis::UncertaintyResult& result,
                      std::size_t first, std::size_t last);
// About how many bytes SamplesCsv makes of a run, from up to 1000 of its rows spread evenly over
// it, so that a user can be told the size before the file is written.
std::uint64_t EstimatedSamplesCsvBytes(const Analysis::UncertaintyResult& result);

struct CsvRecord {
    std::size_t line = 0; // line number of the record's first line, from 1
    std::vector<std::string> cells;
};
// Splits RFC 4180 text (LF or CR LF line ends) into records; fails with a sentence beginning
// with "Line N: ".
Result<> ReadCsv(std::string_view text, std::vector<CsvRecord>& records);

} // namespace modAnalysisCsv
