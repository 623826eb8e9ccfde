// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The analysis files: CSV per RFC 4180 in UTF-8 with LF line ends, a header row, "." decimals
// and numbers in the shortest form that reads back to the same single. Also the reader of the
// spreads file.

#include "AnalysisRecords.h"

#include <string>
#include <string_view>
#include <vector>

namespace modAnalysisCsv {

// The shortest text that reads back to the same single ("0.5", "1e+11"); empty for NaN.
void AppendNumber(std::string& out, double value);
// The shortest text that reads back to the same double (spread parameters, which are doubles).
void AppendDouble(std::string& out, double value);
// A cell, in double quotes (inner quotes doubled) when it holds a comma, quote or line end;
// verbatim otherwise, for the spreads file, which the program reads back.
void AppendCell(std::string& out, std::string_view text);
// A text cell of the batch, screening and uncertainty files, which a spreadsheet opens: a text
// that starts like a formula is shown as text (modSpreadsheetText).
void AppendTextCell(std::string& out, std::string_view text);

// The header of a batch file.
inline constexpr const char* BatchHeader =
    "chemical,plant,status,biodegradation_pct,volatilization_pct,sludge_removal_pct,"
    "effluent_pct,total_removed_pct,effluent_g_h";

// One row per pair, chemicals in their order and for each the plants in theirs; status "ok" or
// the pair's failure sentence with empty number cells. Rows are formatted on the run's threads.
std::string BatchCsv(const Analysis::BatchInput& input, const Analysis::BatchResult& result,
                     const Analysis::RunControl& control = {});

// result,deterministic,mean,sd,p5,p25,p50,p75,p95,failed; one row per result.
std::string SummaryCsv(const Analysis::UncertaintyResult& result);
// input,result,spearman; in the order of result.sensitivity.
std::string SensitivityCsv(const Analysis::UncertaintyResult& result);
// sample, the varied inputs, the six results; failed samples have empty result cells.
std::string SamplesCsv(const Analysis::UncertaintyResult& result);

struct CsvRecord {
    std::size_t line = 0; // line number of the record's first line, from 1
    std::vector<std::string> cells;
};
// Splits RFC 4180 text (LF or CR LF line ends) into records. Returns "" or a sentence beginning
// with "Line N: ".
std::string ReadCsv(std::string_view text, std::vector<CsvRecord>& records);

} // namespace modAnalysisCsv
