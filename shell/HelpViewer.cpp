// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/HelpViewer.h"

#include "shell/AppContext.h"
#include "shell/UiBuilders.h"
#include "shell/frmView.h"

#include <QApplication>
#include <QLabel>

#include <array>

namespace HelpViewer {

namespace {

struct Row {
    int number;
    bool large;
    bool greysCaller;
    const char* title;
    const char* file;
};

constexpr std::array<Row, 25> Topics = {{
    {10, true, false, "Help - Fendra Model", "General.rtf"},
    {11, true, false, "Help - New Features", "NewFeatures.rtf"},
    {20, true, false, "Fendra Model Calculations", "Fendracalcs.rtf"},
    {21, true, true, "Help - Printing", "Print.rtf"},
    {30, false, true, "Help - Simulation ID", "SimID.rtf"},
    {31, true, true, "Help - Chemical Properties", "ChemProp.rtf"},
    {32, true, true, "Help - Treatment Plant Properties", "TreatProp.rtf"},
    {33, false, true, "Help - Inflow", "Emiss.rtf"},
    {34, false, true, "Help - Chemical Database Confirmation", "DBChem.rtf"},
    {35, false, true, "Help - Treatment Plant Database Confirmation", "DBSystem.rtf"},
    {36, true, true, "Help - Chemical Database Operation Clarification", "DBMessChem.rtf"},
    {37, true, true, "Help - Treatment Plant Database Operation Clarification", "DBMessSystem.rtf"},
    {40, true, true, "Help - Chemical Parameters", "ChemPara.rtf"},
    {41, false, true, "Help - Treatment Plant Parameters", "TreatPara.rtf"},
    {42, true, true, "Help - Results", "Results.rtf"},
    {43, false, false, "Help - Diagrams", "Diag.rtf"},
    {44, false, false, "Help - Charts", "Charts.rtf"},
    {45, true, false, "Help - Screening", "Screening.rtf"},
    {46, true, false, "Help - Uncertainty", "Uncertainty.rtf"},
    {47, true, false, "Help - Compare Simulations", "Compare.rtf"},
    {48, true, false, "Help - Database", "Database.rtf"},
    {49, false, true, "Help - Sources", "Sources.rtf"},
    {50, false, false, "Help - About", "About.rtf"},
    {51, true, false, "Help - Import Refused", "ImportRefused.rtf"},
    {53, true, false, "Help - Measurements", "Measurements.rtf"},
}};

// The only topic whose viewer offers Print.
constexpr int PrintableTopic = 20;

} // namespace

Topic lookup(int topic)
{
    Topic result;
    result.number = topic;
    result.title = QStringLiteral("Error");
    for (const Row& row : Topics) {
        if (row.number == topic) {
            result.large = row.large;
            result.printable = topic == PrintableTopic;
            result.greysCaller = row.greysCaller;
            result.title = QString::fromLatin1(row.title);
            result.file = QString::fromLatin1(row.file);
        }
    }
    return result;
}

void show(AppContext& context, QWidget* parent, QLabel* callerTitle)
{
    const Topic topic = lookup(context.state.General.HelpTopic);
    const bool handOver = topic.greysCaller && callerTitle;
    if (handOver)
        Ui::setTitleGrey(callerTitle, true);

    QApplication::setOverrideCursor(Qt::WaitCursor);
    frmView viewer(topic, topic.file.isEmpty() ? QString() : context.helpPath(topic.file), parent);
    QApplication::restoreOverrideCursor();
    viewer.exec();

    if (handOver)
        Ui::setTitleGrey(callerTitle, false);
}

} // namespace HelpViewer
