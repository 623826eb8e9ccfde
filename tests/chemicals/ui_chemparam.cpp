// SPDX-License-Identifier: GPL-3.0-or-later
#include "chemicals/frmChemParam.h"

#include "core/NumberText.h"
#include "shell/ScreenFit.h"
#include "tests/support/ui_results_simulation.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabWidget>

using namespace ViewTest;

namespace {

// Builds the chemical parameter dialog on a simulation of one chemical in one plant and reads its
// widgets back by object name. The tests cover what depends on the chemical type, the displayed
// numbers, the switch of time units, the OK and Help buttons, the tab for the plant's conditions
// and the fit on a small screen. Most of them never show the window: they read label and cell
// texts and the hidden flags directly. The simulation has to exist before the window, which takes
// its context.
bool shownOnItsTab(const frmChemParam& window, const char* name)
{
    const auto* widget = window.findChild<QWidget*>(name);
    EXPECT_NE(widget, nullptr) << name;
    // isHidden() rather than !isVisible(): a child of a window that was never shown is not
    // visible, yet it counts as hidden only if it was hidden itself. That also keeps widgets on a
    // tab that is not the current one from being taken for hidden.
    return widget != nullptr && !widget->isHidden();
}

} // namespace

TEST(ChemParam, PartitionFramesFollowTheChemicalType)
{
    // An empty caption list, as for the first case, skips the check of the coefficient lines. An
    // empty string inside the list instead demands that the line has neither caption nor value.
    struct Case {
        ChemicalRecord chem;
        bool dataFrame, coefficientFrame;
        QStringList captions; // the four lines of the coefficient frame
        QString zCaption;
    };
    const Case cases[] = {
        {typeOneChemical(), true, false, {}, "Z Values, mol/Pa.m\u00B3"},
        // Z values relative to water carry no unit.
        {typeTwoChemical(),
         false,
         true,
         {QString(), "Air-water, Kaw", "Biosolid-water, Ksw", QString()},
         "Z Values, unitless"},
        {typeThreeReadyTest(),
         false,
         true,
         {"Water-air, Kwa", "Biosolid-air, Ksa", "Air-water, Kaw", "Biosolid-water, Ksw"},
         "Z Values, mol/Pa.m\u00B3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chem.Type);
        Simulation sim(c.chem, onePrimaryTank());
        frmChemParam window(sim.context);
        EXPECT_EQ(shownOnItsTab(window, "fraPartitioningData"), c.dataFrame);
        EXPECT_EQ(shownOnItsTab(window, "fraPartitionCoefficients"), c.coefficientFrame);
        EXPECT_EQ(label(window, "lblTypeValue"), QString::number(c.chem.Type));
        EXPECT_EQ(window.findChild<QGroupBox*>("fraZValues")->title(), c.zCaption);
        // Expected values come from the simulation's state, not from the case's input record, so
        // coefficients are compared as the simulation holds them.
        const ChemicalRecord& chem = sim.state.Chemical;
        for (int k = 0; k < c.captions.size(); ++k) {
            const QString caption = label(window, QStringLiteral("lblPartCoeff(%1)").arg(k));
            const QString value = label(window, QStringLiteral("lblPartCoeffValue(%1)").arg(k));
            EXPECT_EQ(caption, c.captions[k]);
            if (c.captions[k].isEmpty()) {
                EXPECT_EQ(value, QString());
            } else {
                // The symbol at the end of the caption picks the coefficient, so a value placed
                // beside the wrong caption fails. For "Biosolid-air, Ksa" the second branch gives
                // chem.Ksa; a caption with none of the first three endings is taken as Ksw.
                const float expected = caption.endsWith("Kwa")   ? chem.Kwa
                                       : caption.endsWith("Ksa") ? chem.Ksa
                                       : caption.endsWith("Kaw") ? chem.Kaw
                                                                 : chem.Ksw;
                EXPECT_EQ(value, NumberText::FormatForDisplay(expected));
            }
        }
        expectNoNonFiniteText(window);
    }
}

TEST(ChemParam, TypeOneInputsAndDerivedValues)
{
    Simulation sim(typeOneChemical(), onePrimaryTank());
    frmChemParam window(sim.context);
    EXPECT_EQ(label(window, "lblChemNameValue"), QStringLiteral("Naphthalene-like"));
    EXPECT_EQ(label(window, "lblMolarMassValue"), QStringLiteral("128.2"));
    EXPECT_EQ(label(window, "lblDataTemperatureValue"), QStringLiteral("25"));
    // 25 + 273.15 = 298.15, shown with all its digits.
    EXPECT_EQ(label(window, "lblTemperatureKValue"), QStringLiteral("298.15"));
    EXPECT_EQ(label(window, "lblWaterSolubilityValue"), QStringLiteral("31.0"));
    EXPECT_EQ(label(window, "lblVapourPressureValue"), QStringLiteral("10.4"));
    EXPECT_EQ(label(window, "lblLogKowValue"), QStringLiteral("3.30"));
    // 31 g/m3 / 128.2 g/mol = 0.2418 mol/m3; 10^3.3 = 1995.
    EXPECT_EQ(label(window, "lblMolarSolubilityValue"), QStringLiteral("0.242"));
    EXPECT_EQ(label(window, "lblKowValue"), QStringLiteral("1995"));
    EXPECT_EQ(window.findChild<QGroupBox*>("fraZValues")->title(),
              QStringLiteral("Z Values, mol/Pa.m\u00B3"));
}

TEST(ChemParam, HalfLifeGridInHoursAndDays)
{
    Simulation sim(typeOneChemical(), onePrimaryTank());
    frmChemParam window(sim.context);
    const QString grid = QStringLiteral("grdBiodeg");
    const auto* g = window.findChild<QTableWidget*>(grid);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->rowCount(), 8);
    EXPECT_EQ(g->columnCount(), 4);
    EXPECT_EQ(cell(window, grid, 1, 1), QStringLiteral("2000 mg/L MLSS"));
    EXPECT_EQ(cell(window, grid, 7, 0), QStringLiteral("Facultative Lagoon"));
    EXPECT_EQ(g->item(3, 1)->textAlignment(), int(Qt::AlignRight | Qt::AlignVCenter));

    // Rows 2 to 7 and columns 1 to 3, 18 cells with the unit headings in row 2, kept to compare
    // after switching to days and back.
    QStringList hours;
    for (int r = 2; r < 8; ++r)
        for (int c = 1; c < 4; ++c)
            hours << cell(window, grid, r, c);
    EXPECT_EQ(cell(window, grid, 2, 3), QStringLiteral("1/hours"));
    EXPECT_EQ(cell(window, grid, 3, 1), QStringLiteral("48.0"));     // primary, 48 h
    EXPECT_EQ(cell(window, grid, 7, 1), QStringLiteral("1.00E+11")); // no degradation

    window.findChild<QRadioButton*>("optTimeUnits(1)")->click();
    EXPECT_EQ(cell(window, grid, 2, 1), QStringLiteral("days"));
    EXPECT_EQ(cell(window, grid, 2, 3), QStringLiteral("1/days"));
    EXPECT_EQ(cell(window, grid, 3, 1), QStringLiteral("2.00")); // 48 h / 24
    const ChemicalRecord& chem = sim.state.Chemical;
    // The expected value is the stored per-day constant itself, with no conversion in the test:
    // row 4, the second data row, goes with index 1.
    EXPECT_EQ(cell(window, grid, 4, 3),
              NumberText::FormatForDisplay(chem.RateConstantBiomass_d[1]));

    window.findChild<QRadioButton*>("optTimeUnits(0)")->click();
    QStringList again;
    for (int r = 2; r < 8; ++r)
        for (int c = 1; c < 4; ++c)
            again << cell(window, grid, r, c);
    // Going back to hours must give the same text in all 18 cells. A conversion applied to figures
    // already converted would show here, for instance 48 h becoming 2 and not returning to 48.0.
    EXPECT_EQ(again, hours);
}

TEST(ChemParam, ReadyTestLineOnlyWhenTheReadyTestIsUsed)
{
    {
        Simulation sim(typeOneChemical(), onePrimaryTank());
        frmChemParam window(sim.context);
        EXPECT_FALSE(shownOnItsTab(window, "lblReadyTest"));
        // The value label has to be empty as well, so that no number is left without its caption.
        EXPECT_EQ(label(window, "lblReadyTestValue"), QString());
    }
    {
        Simulation sim(typeThreeReadyTest(), onePrimaryTank());
        frmChemParam window(sim.context);
        EXPECT_TRUE(shownOnItsTab(window, "lblReadyTest"));
        EXPECT_EQ(label(window, "lblReadyTest"), QStringLiteral("Ready Test value:"));
        EXPECT_EQ(label(window, "lblReadyTestValue"), QStringLiteral("85  %"));
    }
}

TEST(ChemParam, OkHandsTheFocusToPlantParametersAndHelpOpensTopic40)
{
    Simulation sim(typeTwoChemical(), onePrimaryTank());
    // Declared before the dialog that receives it, so it is destroyed after the dialog.
    QWidget mainWindow;
    // The main window owns the button as its parent, so the test does not delete it.
    auto* next = new QPushButton(QStringLiteral("Treatment Plant Parameters"), &mainWindow);
    next->setObjectName(QStringLiteral("cmdTreatParam"));
    frmChemParam window(sim.context, &mainWindow);
    EXPECT_EQ(window.findChild<QTabWidget*>()->currentIndex(), 0);
    window.findChild<QPushButton*>("cmdHelp")->click();
    EXPECT_EQ(sim.state.General.HelpTopic, 40);
    // Compares pointers: the caller's title has to be this dialog's own label, not merely one with
    // the same text.
    EXPECT_EQ(sim.helpCallerTitle, window.findChild<QLabel*>("lblTitle"));
    window.findChild<QPushButton*>("cmdOK")->click();
    EXPECT_EQ(window.result(), QDialog::Accepted);
    // focusWidget() on the window gives the child that last asked for the focus, even though the
    // main window is never shown or activated here.
    EXPECT_EQ(mainWindow.focusWidget(), next);
}

// A computation at the plant's conditions shows what they gave on a tab of its own; without them
// there is no such tab.
TEST(ChemParam, ThePlantsConditionsHaveTheirOwnTab)
{
    {
        Simulation plain(typeOneChemical(), activatedSludge());
        frmChemParam window(plain.context);
        EXPECT_EQ(window.findChild<QWidget*>("tabConditions"), nullptr);
    }
    // An acid whose pKa equals the plant's pH is half neutral: 1 / (1 + 10^(6.5 - 6.5)) = 0.5,
    // which is the fraction expected below. Changing only one of the two values breaks that
    // expectation.
    ChemicalRecord acid = typeOneChemical();
    acid.Dissociation = DissociationAcid;
    acid.pKa = 6.5f;
    PlantRecord plant = activatedSludge();
    plant.pH = 6.5f;
    plant.WaterTemperature_C = 15;
    Simulation sim(acid, plant);
    frmChemParam window(sim.context);
    ASSERT_NE(window.findChild<QWidget*>("tabConditions"), nullptr);
    EXPECT_EQ(label(window, "lblNeutralFractionValue"), QStringLiteral("0.500"));
    // 15 + 273.15 = 288.15, shown here to three digits, unlike the data temperature, which keeps
    // its decimals.
    EXPECT_EQ(label(window, "lblPlantTemperatureKValue"), QStringLiteral("288"));
    // Only the presence of this label is checked, not its value.
    EXPECT_TRUE(window.findChild<QLabel*>("lblDistributionRatioValue"));
    EXPECT_EQ(label(window, "lblHalfLifePlantValue(4)"), QStringLiteral("1.00E+11"));
    const QStringList texts = shownTexts(window);
    EXPECT_TRUE(texts.contains(QStringLiteral("pH: 6.5; neutral fraction 0.5")));
    EXPECT_TRUE(texts.contains(
        QStringLiteral("Water temperature: 15 \u00B0C (the chemical's data are at 25 \u00B0C)")));
    expectNoNonFiniteText(window);
}

// At 800 by 600 the window fits as designed, without scroll bars, for each chemical type and with
// the plant's conditions' tab, and its OK and Help buttons are in view.
TEST(ChemParam, FitsAnSvgaScreenWithoutScrolling)
{
    ChemicalRecord acid = typeOneChemical();
    acid.Dissociation = DissociationAcid;
    acid.pKa = 6.5f;
    PlantRecord conditions = activatedSludge();
    conditions.pH = 6.5f;
    conditions.WaterTemperature_C = 15;
    const std::pair<ChemicalRecord, PlantRecord> cases[] = {
        {typeOneChemical(), activatedSludge()},
        {typeTwoChemical(), activatedSludge()},
        {typeThreeReadyTest(), activatedSludge()},
        {acid, conditions}};
    for (const auto& [chemical, plant] : cases) {
        // The trace prints the type alone, so the first and the last case, both built from the
        // type one chemical, look the same in a failure message.
        SCOPED_TRACE(chemical.Type);
        Simulation sim(chemical, plant);
        frmChemParam window(sim.context);
        // Taken before the fitting, so that a failure reports the size the window asked for by
        // itself.
        const QSize design = window.sizeHint();
        ScreenFit::fitDialog(&window, QRect(0, 0, 800, 600));
        // A child named scrollFit would mean that the contents had been put into a scroll area to
        // fit 800 by 600.
        EXPECT_EQ(window.findChild<QScrollArea*>(QStringLiteral("scrollFit")), nullptr)
            << design.width() << "x" << design.height();
        // Shown before measuring, because the layout gives the buttons their final positions only
        // then.
        window.show();
        for (const char* button : {"cmdOK", "cmdHelp"}) {
            const QWidget* b = window.findChild<QPushButton*>(QLatin1String(button));
            ASSERT_NE(b, nullptr) << button;
            // The button's corner is mapped to window coordinates, since its own position is
            // relative to its direct parent. The whole rectangle has to lie inside the window, so
            // a button cut off at an edge fails too.
            EXPECT_TRUE(window.rect().contains(QRect(b->mapTo(&window, QPoint()), b->size())))
                << button;
        }
    }
}
