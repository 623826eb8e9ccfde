// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/modAnalysisCsv.h"

#include "model/EntryRule.h"

#include "analysis/modParallel.h"
#include "model/modSpreadsheetText.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace modAnalysisCsv {

using namespace Analysis;

// Turns the results of batch and uncertainty runs into CSV text and parses CSV text back into
// records. The writers append to a string the caller owns: the small cell functions format one
// value, the row functions join cells in the order the header functions name them, and the
// whole-file functions put a header before the rows. A missing value becomes an empty cell, so a
// row keeps its column count even when its computation failed. Column order is held in the header
// and row functions separately, so a change to one needs the same change in the other.
void AppendNumber(std::string& out, double value)
{
    // NaN means no value here: nothing is appended, and the comma the caller has written leaves an
    // empty cell.
    if (std::isnan(value))
        return;
    // A single holds about 7 significant digits; more would print noise of the rounding.
    const float single = static_cast<float>(value);
    // Tested after the narrowing, so a double too large for a single is caught here too and not
    // only one that was already infinite.
    if (!std::isfinite(single)) {
        out += InputFields::ShortestText(single);
        return;
    }
    char buffer[32];
    // to_chars ignores the locale, so the decimal sign is always a point and cannot be mistaken
    // for the cell separator. It writes no terminating zero, which is why the end pointer is kept
    // for the append.
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, double(single),
                                   std::chars_format::general, SignificantDigits)
                         .ptr;
    out.append(buffer, end);
}

// Unlike AppendNumber, does not narrow to a single first, so the digits of the double are kept.
// NaN again leaves the cell empty.
void AppendDouble(std::string& out, double value)
{
    if (std::isnan(value))
        return;
    out += InputFields::ShortestText(value);
}

// Quotes a cell only when it holds a comma, a quote or a line break, and doubles the quotes
// inside: a"b becomes "a""b", which ReadCsv turns back into a"b.
void AppendCell(std::string& out, std::string_view text)
{
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
        out.append(text);
        return;
    }
    out.push_back('"');
    for (char c : text) {
        if (c == '"')
            out.push_back('"');
        out.push_back(c);
    }
    out.push_back('"');
}

void AppendTextCell(std::string& out, std::string_view text)
{
    out += modSpreadsheetText::TextCell(text);
}

// The order here must match what AppendBatchRow writes: results, figures, then the two cells of
// BatchRunCells.
std::vector<std::string> BatchValueColumns()
{
    std::vector<std::string> columns(ResultNames.begin(), ResultNames.end());
    columns.insert(columns.end(), FigureNames.begin(), FigureNames.end());
    columns.emplace_back("inflow_g_m3");
    columns.emplace_back("dilution");
    return columns;
}

std::vector<std::string> BatchColumns()
{
    std::vector<std::string> columns = {"chemical", "plant", "status"};
    for (std::string& c : BatchValueColumns())
        columns.push_back(std::move(c));
    columns.emplace_back("warnings");
    return columns;
}

std::string BatchHeader()
{
    std::string header;
    for (const std::string& c : BatchColumns()) {
        if (!header.empty())
            header.push_back(',');
        header += c;
    }
    return header;
}

// These two cells are the same in each row of a batch, so callers format them once. The text
// starts with a comma because AppendBatchRow appends it directly after the last figure cell.
std::string BatchRunCells(float inflowConc_gm3, float dilution)
{
    std::string cells = ",";
    AppendNumber(cells, inflowConc_gm3);
    cells.push_back(',');
    AppendNumber(cells, dilution);
    return cells;
}

// The chemical and plant cells and runCells must arrive already formatted, since they are copied
// as they are. The status cell holds "ok" or the failure text.
void AppendBatchRow(std::string& out, std::string_view chemicalCell, std::string_view plantCell,
                    const PairResult& r, std::string_view runCells)
{
    out += chemicalCell;
    out.push_back(',');
    out += plantCell;
    out.push_back(',');
    if (r.finished)
        out += "ok";
    else
        AppendTextCell(out, r.failure);
    // The result and figure cells, empty for a pair that was not computed.
    for (float v : r.values) {
        out.push_back(',');
        if (r.finished)
            AppendNumber(out, v);
    }
    for (float v : r.figures) {
        out.push_back(',');
        if (r.finished)
            AppendNumber(out, v);
    }
    out += runCells;
    out.push_back(',');
    AppendTextCell(out, r.warnings);
    out.push_back('\n');
}

std::string BatchCsv(const BatchInput& input, const BatchResult& result, const RunControl& control)
{
    const std::size_t plants = input.plants.size();
    const std::size_t chemicals = input.chemicals.size();
    std::vector<std::string> chemicalCells(chemicals), plantCells(plants);
    // Names are formatted once per chemical and plant rather than once per pair, as each name
    // recurs in many rows.
    for (std::size_t c = 0; c < chemicals; ++c)
        AppendTextCell(chemicalCells[c], input.chemicals[c].record.Name);
    for (std::size_t p = 0; p < plants; ++p)
        AppendTextCell(plantCells[p], input.plants[p].record.Name);

    const std::string runCells = BatchRunCells(input.inflowConc_gm3, input.dilution);
    // Each chemical's rows are formatted into their own text, then joined in order.
    std::vector<std::string> blocks(chemicals);
    // Only the thread count is taken over from the caller's control; its other settings do not
    // reach this formatting pass.
    RunControl quiet;
    quiet.threads = control.threads;
    modParallel::ForEachRange(chemicals, quiet, [&](std::size_t begin, std::size_t end) {
        for (std::size_t c = begin; c < end; ++c) {
            // Each chemical has its own string, so threads never append to the same one and the
            // row order does not depend on which finishes first.
            std::string& out = blocks[c];
            out.reserve(plants * (chemicalCells[c].size() + 140));
            for (std::size_t p = 0; p < plants; ++p) {
                // Pairs are stored chemical by chemical: with 3 plants, chemical 2 and plant 1
                // (both from 0) are pair 7. A result with fewer pairs than the input simply yields
                // fewer rows.
                const std::size_t i = c * plants + p;
                if (i >= result.pairs.size())
                    break;
                AppendBatchRow(out, chemicalCells[c], plantCells[p], result.pairs[i], runCells);
            }
        }
    });
    const std::string header = BatchHeader();
    std::size_t size = header.size() + 1;
    for (const std::string& b : blocks)
        size += b.size();
    std::string text;
    text.reserve(size);
    text += header;
    text.push_back('\n');
    for (std::string& b : blocks) {
        text += b;
        // Swapping with an empty string releases the block's memory at once; clear() would
        // normally keep it until the end.
        std::string().swap(b);
    }
    return text;
}

// Writes the chosen pairs in the order given, so a repeated index gives a repeated row. Indices
// outside the result or the chemicals are skipped.
std::string BatchRowsCsv(const BatchInput& input, const BatchResult& result,
                         const std::vector<std::size_t>& pairs)
{
    std::string text = BatchHeader();
    text.push_back('\n');
    const std::size_t plants = input.plants.size();
    // Without plants there are no pairs, and the divisions below would divide by zero.
    if (plants == 0)
        return text;
    const std::string runCells = BatchRunCells(input.inflowConc_gm3, input.dilution);
    std::string chemicalCell, plantCell;
    for (std::size_t i : pairs) {
        if (i >= result.pairs.size() || i / plants >= input.chemicals.size())
            continue;
        chemicalCell.clear();
        plantCell.clear();
        // Reverses the pair numbering of BatchCsv: with 3 plants, pair 7 is chemical 7 / 3 = 2 and
        // plant 7 % 3 = 1.
        AppendTextCell(chemicalCell, input.chemicals[i / plants].record.Name);
        AppendTextCell(plantCell, input.plants[i % plants].record.Name);
        AppendBatchRow(text, chemicalCell, plantCell, result.pairs[i], runCells);
    }
    return text;
}

std::string SummaryCsv(const UncertaintyResult& result)
{
    std::string out = "result,deterministic,mean,sd,p5,p25,p50,p75,p95,failed,implausible,"
                      "implausible_pct,left_out\n";
    for (int r = 0; r < ResultCount; ++r) {
        const ResultSummary& s = result.summary[static_cast<std::size_t>(r)];
        out += ResultNames[static_cast<std::size_t>(r)];
        for (double v : {double(s.deterministic), s.mean, s.sd, s.p5, s.p25, s.p50, s.p75, s.p95}) {
            out.push_back(',');
            AppendNumber(out, v);
        }
        out.push_back(',');
        out += std::to_string(s.failed);
        out.push_back(',');
        // The implausible count and percentage belong to the whole run, so they repeat in each
        // result's row, while the failed and left_out counts are the result's own.
        out += std::to_string(result.implausibleSamples);
        out.push_back(',');
        AppendNumber(out, ImplausiblePercent(result));
        out.push_back(',');
        out += std::to_string(s.leftOut);
        out.push_back('\n');
    }
    return out;
}

std::string SensitivityCsv(const UncertaintyResult& result)
{
    std::string out = "input,result,spearman\n";
    for (const Sensitivity& s : result.sensitivity) {
        AppendTextCell(out, result.inputNames[static_cast<std::size_t>(s.input)]);
        out.push_back(',');
        out += ResultNames[static_cast<std::size_t>(s.result)];
        out.push_back(',');
        AppendNumber(out, s.spearman);
        out.push_back('\n');
    }
    return out;
}

std::string SamplesHeader(const std::vector<std::string>& inputNames)
{
    std::string out = "sample";
    for (const std::string& name : inputNames) {
        out.push_back(',');
        AppendTextCell(out, name);
    }
    for (const char* name : ResultNames) {
        out.push_back(',');
        out += name;
    }
    out.push_back('\n');
    return out;
}

// Share of the finished samples, not of all: with 1000 samples, 200 failed and 40 implausible it
// is 40 / 800 = 5 %. When none finished it returns NaN, which SummaryCsv shows as an empty cell.
double ImplausiblePercent(const UncertaintyResult& result)
{
    const std::size_t samples = result.sampleFinished.size();
    // The min keeps the unsigned subtraction from wrapping round if the failed count exceeds the
    // number of samples.
    const std::size_t finished = samples - std::min(samples, result.summary[0].failed);
    return finished > 0 ? 100.0 * double(result.implausibleSamples) / double(finished)
                        : std::nan("");
}

void AppendSampleRow(std::string& out, std::size_t sample, const float* inputs, std::size_t count,
                     const ResultValues& results, bool finished)
{
    char buffer[24];
    // Samples are counted from 0 in memory and from 1 in the file. The 24 characters hold the 20
    // digits of the largest 64-bit number.
    out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, sample + 1).ptr);
    for (std::size_t j = 0; j < count; ++j) {
        out.push_back(',');
        AppendNumber(out, inputs[j]);
    }
    // A failed sample keeps its drawn inputs in the row, and only its result cells stay empty.
    for (float v : results) {
        out.push_back(',');
        if (finished)
            AppendNumber(out, v);
    }
    out.push_back('\n');
}

// Appends samples first up to but not including last, with last cut to the samples present, so a
// file can be built in portions. The inputs lie in one flat array, sample after sample: with 3
// inputs, those of sample 2 start at index 6.
void AppendSampleRows(std::string& out, const UncertaintyResult& result, std::size_t first,
                      std::size_t last)
{
    const std::size_t inputs = result.inputNames.size();
    last = std::min(last, result.sampleResults.size());
    for (std::size_t s = first; s < last; ++s)
        AppendSampleRow(out, s, result.sampleInputs.data() + s * inputs, inputs,
                        result.sampleResults[s], result.sampleFinished[s] != 0);
}

std::string SamplesCsv(const UncertaintyResult& result)
{
    std::string out = SamplesHeader(result.inputNames);
    AppendSampleRows(out, result, 0, result.sampleResults.size());
    return out;
}

// Formats about a thousand rows and scales their mean length up to the whole run, which avoids
// building the full text just to learn its size.
std::uint64_t EstimatedSamplesCsvBytes(const UncertaintyResult& result)
{
    const std::size_t samples = result.sampleResults.size();
    const std::uint64_t header = SamplesHeader(result.inputNames).size();
    if (samples == 0)
        return header;
    constexpr std::size_t Measured = 1000;
    // For 10,500 samples the step is 10 and 1,050 rows are measured; below 2,000 samples the step
    // is 1 and every row is. The max prevents a step of 0, which would never end the loop.
    const std::size_t step = std::max<std::size_t>(1, samples / Measured);
    std::string rows;
    std::size_t counted = 0;
    for (std::size_t s = 0; s < samples; s += step, ++counted)
        AppendSampleRows(rows, result, s, s + 1);
    // Rows spread over the whole run measure sample numbers of every length.
    return header +
           static_cast<std::uint64_t>(static_cast<double>(rows.size()) /
                                      static_cast<double>(counted) * static_cast<double>(samples));
}

// Splits text into records of unquoted cells, each with the line it starts on. Empty text gives no
// records, a blank line gives a record with one empty cell, and a final line break adds none. On
// failure, records still holds those completed before the error.
Result<> ReadCsv(std::string_view text, std::vector<CsvRecord>& records)
{
    records.clear();
    std::size_t line = 1;
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        CsvRecord record;
        record.line = line;
        std::string cell;
        bool recordEnded = false;
        while (!recordEnded) {
            // A quote opens a quoted field only as the first character of a cell; further on in an
            // unquoted cell it is ordinary text.
            if (i < n && text[i] == '"') {
                ++i;
                for (;;) {
                    // Names the line where the record began, because an unclosed quote swallows
                    // the rest of the text and the current line would be the last one.
                    if (i >= n)
                        return Failure{"Line " + std::to_string(record.line) +
                                       ": a quoted field is not closed."};
                    if (text[i] == '"') {
                        if (i + 1 < n && text[i + 1] == '"') {
                            cell.push_back('"');
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    // Line breaks inside quotes belong to the cell but still count, so later
                    // records and messages give the true line.
                    if (text[i] == '\n')
                        ++line;
                    cell.push_back(text[i++]);
                }
                if (i < n && text[i] != ',' && text[i] != '\n' && text[i] != '\r')
                    return Failure{"Line " + std::to_string(line) +
                                   ": text follows a quoted field before the next comma."};
            } else {
                while (i < n && text[i] != ',' && text[i] != '\n' && text[i] != '\r')
                    cell.push_back(text[i++]);
            }
            record.cells.push_back(std::move(cell));
            // A moved-from string has unspecified content, so it is emptied before the next cell.
            cell.clear();
            if (i < n && text[i] == ',') {
                ++i;
                // After a comma another cell always follows, even at the end of the text: "a,"
                // gives two cells, the second empty.
                continue;
            }
            // Accepts both \r\n and \n as the end of a record.
            if (i < n && text[i] == '\r')
                ++i;
            if (i < n && text[i] == '\n') {
                ++i;
                ++line;
            }
            recordEnded = true;
        }
        records.push_back(std::move(record));
    }
    return {};
}

} // namespace modAnalysisCsv
