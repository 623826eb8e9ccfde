#pragma once
// A removal chart: one category and a number of series (columns), each a bar with a label and a
// value, used through the few operations the chart windows need: show or hide the legend, set
// the number of series, select a series by its 1-based number, set its label and set its value
// from text. The data of the charts (what the plant and each tank removed) is read from the
// records by removalValues.

#include <QChartView>
#include <QFont>
#include <QString>

#include <array>

class QBarCategoryAxis;
class QBarSeries;
class QValueAxis;
struct SimulationState;

class RemovalChart : public QChartView {
    Q_OBJECT
public:
    // category is the label of the single category under the bars.
    explicit RemovalChart(const QString& category, QWidget* parent = nullptr);

    // Font of the values written over the bars.
    void setValueFont(const QFont& font);

    void setShowLegend(bool show);
    bool showLegend() const;

    // Sets the number of series; new series have no label and the value 0.
    void setColumnCount(int count);
    int columnCount() const;
    // Selects the current series, 1 to columnCount(); a number outside that range is ignored.
    void setColumn(int column);
    int column() const { return m_column; }
    // Label and value of the current series.
    void setColumnLabel(const QString& label);
    void setData(const QString& value);

    // Label and value of series column (1-based), for reading back.
    QString columnLabel(int column) const;
    double value(int column) const;
    QString category() const;

private:
    void rescale();

    QBarSeries* m_series = nullptr;
    QBarCategoryAxis* m_categories = nullptr;
    QValueAxis* m_values = nullptr;
    int m_column = 1;
    QFont m_valueFont;
};

// The four series of every removal chart, in order: biodegradation, volatilization, sludge
// removal and what leaves (the final effluent of the plant, or the outflow of a tank).
inline constexpr int RemovalSeries = 4;
inline constexpr std::array<const char*, 3> RemovalLabels = {"Biodegradation", "Volatilization",
                                                             "Sludge Removal"};

// Chart 0, the plant: percentages of the chemical entering the plant, summed over the tanks in
// use. Chart t (1 to 3): grams per hour of tank t.
std::array<float, RemovalSeries> removalValues(const SimulationState& state, int chart);

// Fills a chart with the four series of chart index; with labels, the legend shows and the
// series are named (the last "Final Effluent" for the plant, "Outflow" for a tank), without
// them the legend is hidden and the labels stay as they were.
void fillRemovalChart(RemovalChart& chart, const SimulationState& state, int index,
                      bool withLabels);
