// SPDX-License-Identifier: GPL-3.0-or-later
#include "chemicals/frmChemParam.h"

#include "core/NumberText.h"
#include "core/modGeneral.h"
#include "shell/AppContext.h"
#include "shell/GridBuilders.h"
#include "shell/UiBuilders.h"

#include "model/InputFields.h"
#include "model/modConditions.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

constexpr int HelpTopicChemParam = 40;
constexpr int FirstTypeRow = 3;

const QString DimensionlessNote = QStringLiteral("Partition Coefficients are dimensionless.");

QLabel* noteLabel(QWidget* parent)
{
    auto* note = new QLabel(DimensionlessNote, parent);
    QFont font = note->font();
    font.setItalic(true);
    note->setFont(font);
    return note;
}

} // namespace

frmChemParam::frmChemParam(AppContext& context, QWidget* parent)
    : QDialog(parent), m_context(context)
{
    Grids::prepareView(this, QStringLiteral("Chemical Parameters"));
    buildLayout();
    fill();
    Grids::fixSizeAndCentre(this);
}

void frmChemParam::buildLayout()
{
    auto* layout = new QVBoxLayout(this);
    m_title = Ui::makeTitleStrip(QStringLiteral("Chemical Parameters"), this);
    layout->addWidget(m_title);

    m_chemName = Grids::makeNameLabel(QStringLiteral("lblChemNameValue"), this);
    auto* nameFrame = new QGroupBox(this);
    auto* nameLayout = new QHBoxLayout(nameFrame);
    nameLayout->addWidget(m_chemName);
    layout->addWidget(nameFrame);

    m_tabs = Grids::makeTabs(QStringLiteral("sstChemParam"), this);
    m_tabs->addTab(buildPartitioningTab(), QStringLiteral("Partitioning Pr&operties"));
    m_tabs->addTab(buildBiodegradationTab(), QStringLiteral("&Biodegradation"));
    m_tabs->addTab(buildSourcesTab(), QStringLiteral("&Sources"));
    if (modConditions::InUse(m_context.state.Chemical, m_context.state.Plant))
        m_tabs->addTab(buildConditionsTab(), QStringLiteral("At the &Plant"));
    layout->addWidget(m_tabs);

    // After OK the main window's next output button, "cmdTreatParam", takes the focus.
    Grids::addOkHelpRow(this, layout, m_context, HelpTopicChemParam, m_title, "cmdTreatParam");
}

QWidget* frmChemParam::buildPartitioningTab()
{
    const GeneralValues& general = m_context.state.General;
    const QString cubed = Grids::cubedSign(general);

    // The chemical's own values across the top, then the Z values beside the frame of the
    // chemical type's data: two columns narrow enough for an 800 by 600 screen. Every block is
    // a child of the page's one grid, so the frame a type hides leaves no room behind.
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);

    auto* chemical = new QWidget(page);
    auto* chemicalGrid = new QGridLayout(chemical);
    chemicalGrid->setContentsMargins(0, 0, 0, 0);
    m_type = Grids::addValueLine(chemicalGrid, 0, QStringLiteral("Chemical Type"),
                                 QStringLiteral("lblTypeValue"));
    m_molarMass = Grids::addValueLine(chemicalGrid, 1, QStringLiteral("Molar Mass"),
                                      QStringLiteral("lblMolarMassValue"), QStringLiteral("g/mol"));
    m_dataTemperature = Grids::addValueLine(chemicalGrid, 2, QStringLiteral("Data Temperature"),
                                            QStringLiteral("lblDataTemperatureValue"),
                                            Grids::degreeSign(general) + QStringLiteral("C"));
    m_temperatureK = Grids::makeValueLabel(QStringLiteral("lblTemperatureKValue"), chemical);
    chemicalGrid->addWidget(m_temperatureK, 2, 3);
    chemicalGrid->addWidget(new QLabel(QStringLiteral("K"), chemical), 2, 4);
    chemicalGrid->setColumnStretch(5, 1);
    grid->addWidget(chemical, 0, 0, 1, 2);

    m_zValues = new QGroupBox(
        QStringLiteral("Z Values, ") +
            modGeneral::ZValueUnit(m_context.state.Chemical, QStringLiteral("mol/Pa.m") + cubed),
        page);
    m_zValues->setObjectName(QStringLiteral("fraZValues"));
    auto* zGrid = new QGridLayout(m_zValues);
    m_zAir = Grids::addValueLine(zGrid, 0, QStringLiteral("Air"), QStringLiteral("lblZAirValue"));
    m_zWater =
        Grids::addValueLine(zGrid, 1, QStringLiteral("Water"), QStringLiteral("lblZWaterValue"));
    m_zBiosolids = Grids::addValueLine(zGrid, 2, QStringLiteral("Biosolid"),
                                       QStringLiteral("lblZBiosolidsValue"));
    grid->addWidget(m_zValues, 1, 0, Qt::AlignTop);

    m_partitioningData = new QGroupBox(QStringLiteral("Partitioning Data"), page);
    m_partitioningData->setObjectName(QStringLiteral("fraPartitioningData"));
    auto* dataGrid = new QGridLayout(m_partitioningData);
    m_waterSolubility = Grids::addValueLine(dataGrid, 0, QStringLiteral("Water Solubility"),
                                            QStringLiteral("lblWaterSolubilityValue"),
                                            QStringLiteral("g/m") + cubed);
    m_molarSolubility =
        Grids::makeValueLabel(QStringLiteral("lblMolarSolubilityValue"), m_partitioningData);
    dataGrid->addWidget(m_molarSolubility, 0, 3);
    dataGrid->addWidget(new QLabel(QStringLiteral("mol/m") + cubed, m_partitioningData), 0, 4);
    m_vapourPressure =
        Grids::addValueLine(dataGrid, 1, QStringLiteral("Vapour Pressure"),
                            QStringLiteral("lblVapourPressureValue"), QStringLiteral("Pa"));
    m_henry = Grids::addValueLine(dataGrid, 2, QStringLiteral("Henry's Law Constant"),
                                  QStringLiteral("lblHenrysLawConstantValue"),
                                  QStringLiteral("Pa.m") + cubed + QStringLiteral("/mol"));
    m_logKow = Grids::addValueLine(dataGrid, 3, QStringLiteral("log Kow"),
                                   QStringLiteral("lblLogKowValue"));
    auto* derived =
        new QLabel(QStringLiteral("Derived Partition Coefficients"), m_partitioningData);
    QFont underlined = derived->font();
    underlined.setUnderline(true);
    derived->setFont(underlined);
    dataGrid->addWidget(derived, 4, 0, 1, 3);
    m_kow = Grids::addValueLine(dataGrid, 5, QStringLiteral("Octanol-water, Kow"),
                                QStringLiteral("lblKowValue"));
    m_kaw = Grids::addValueLine(dataGrid, 6, QStringLiteral("Air-water, Kaw"),
                                QStringLiteral("lblKawValue"));
    m_ksw = Grids::addValueLine(dataGrid, 7, QStringLiteral("Biosolids-water, Ksw"),
                                QStringLiteral("lblKswValue"));
    dataGrid->addWidget(noteLabel(m_partitioningData), 8, 0, 1, 5);
    grid->addWidget(m_partitioningData, 1, 1, Qt::AlignTop);

    m_partitionCoefficients = new QGroupBox(QStringLiteral(" Partition Coefficients "), page);
    m_partitionCoefficients->setObjectName(QStringLiteral("fraPartitionCoefficients"));
    auto* coefficientGrid = new QGridLayout(m_partitionCoefficients);
    for (int k = 0; k < 4; ++k) {
        const auto i = static_cast<std::size_t>(k);
        m_coefficientValue[i] = Grids::addValueLine(coefficientGrid, k, QString(),
                                                    QStringLiteral("lblPartCoeffValue(%1)").arg(k));
        m_coefficientCaption[i] =
            qobject_cast<QLabel*>(coefficientGrid->itemAtPosition(k, 0)->widget());
        m_coefficientCaption[i]->setObjectName(QStringLiteral("lblPartCoeff(%1)").arg(k));
    }
    coefficientGrid->addWidget(noteLabel(m_partitionCoefficients), 4, 0, 1, 3);
    grid->addWidget(m_partitionCoefficients, 1, 1, Qt::AlignTop);
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(2, 1);
    return page;
}

QWidget* frmChemParam::buildBiodegradationTab()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);

    auto* readyTest = new QHBoxLayout;
    m_readyTestCaption = new QLabel(QStringLiteral("Ready Test value:"), page);
    m_readyTestCaption->setObjectName(QStringLiteral("lblReadyTest"));
    m_readyTestValue = new QLabel(page);
    m_readyTestValue->setObjectName(QStringLiteral("lblReadyTestValue"));
    readyTest->addWidget(m_readyTestCaption);
    readyTest->addWidget(m_readyTestValue);
    readyTest->addStretch();
    layout->addLayout(readyTest);

    auto* row = new QHBoxLayout;
    m_biodeg = Grids::makeGrid(QStringLiteral("grdBiodeg"), 8, 4, page);
    row->addWidget(m_biodeg, 0, Qt::AlignTop);
    QGroupBox* units = Grids::makeUnitsOptions(QStringLiteral("optTimeUnits"),
                                               {QStringLiteral("hours"), QStringLiteral("days")},
                                               m_timeUnits, page);
    row->addWidget(units, 0, Qt::AlignTop);
    row->addStretch();
    layout->addLayout(row);
    layout->addStretch();
    connect(m_timeUnits, &QButtonGroup::idClicked, this, &frmChemParam::selectTimeUnits);
    return page;
}

// What identifies the chemical and where the values it is computed with came from, one line a
// text; a long text wraps, and the page scrolls when the texts are long.
QWidget* frmChemParam::buildSourcesTab()
{
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("scrSources"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* page = new QWidget(scroll);
    m_sources = new QFormLayout(page);
    m_sources->setRowWrapPolicy(QFormLayout::DontWrapRows);
    scroll->setWidget(page);
    return scroll;
}

// The chemical at the plant's temperature and pH: the conditions taken, then for type 1 the
// neutral fraction, the Henry's law constants at the plant and D or the measured Kd, and the
// half-lives at the plant.
QWidget* frmChemParam::buildConditionsTab()
{
    const ChemicalRecord& chem = m_context.state.Chemical;
    const GeneralValues& general = m_context.state.General;
    const QString henryUnit =
        QStringLiteral("Pa.m") + Grids::cubedSign(general) + QStringLiteral("/mol");
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tabConditions"));
    auto* layout = new QVBoxLayout(page);
    for (const std::string& line : modConditions::Lines(chem, m_context.state.Plant)) {
        auto* label = new QLabel(Ui::qs(line), page);
        label->setWordWrap(true);
        layout->addWidget(label);
    }
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    int row = 0;
    const auto value = [&](const QString& caption, const char* name, float v,
                           const QString& unit = QString()) {
        Grids::addValueLine(grid, row++, caption, QLatin1String(name), unit)
            ->setText(Grids::number(v));
    };
    value(QStringLiteral("Temperature at the plant"), "lblPlantTemperatureKValue",
          chem.PlantTemperature_K, QStringLiteral("K"));
    if (ChemicalTypeOf(chem.Type) == ChemicalType::Properties) {
        value(QStringLiteral("Neutral fraction, fn"), "lblNeutralFractionValue",
              chem.NeutralFraction);
        value(QStringLiteral("Henry's Law Constant at the plant"), "lblHenryPlantValue",
              chem.HenrysLawConstantPlant, henryUnit);
        value(QStringLiteral("Effective Henry's Law Constant"), "lblHenryEffectiveValue",
              chem.HenrysLawConstantEffective, henryUnit);
        if (chem.SludgeKd_Lkg)
            value(QStringLiteral("Measured sludge Kd"), "lblSludgeKdValue", *chem.SludgeKd_Lkg,
                  QStringLiteral("L/kg"));
        else
            value(QStringLiteral("Distribution ratio, D"), "lblDistributionRatioValue",
                  chem.DistributionRatio);
    }
    grid->setRowStretch(row, 1);
    // The half-lives stand beside the partitioning values, so that the page keeps the height of
    // the others on an 800 by 600 screen.
    auto* halfLives = new QGroupBox(QStringLiteral("Half-lives at the Plant, h"), page);
    halfLives->setObjectName(QStringLiteral("fraHalfLivesPlant"));
    auto* halfLifeGrid = new QGridLayout(halfLives);
    const std::array<const char*, NumberOfTankTypes> types = {
        "Primary", "Aeration", "Settling", "Aerated Lagoon", "Facultative Lagoon"};
    for (int i = 0; i < NumberOfTankTypes; ++i)
        Grids::addValueLine(halfLifeGrid, i, QLatin1String(types[std::size_t(i)]),
                            QStringLiteral("lblHalfLifePlantValue(%1)").arg(i))
            ->setText(Grids::number(chem.HalfLifePlant_h[std::size_t(i)]));
    grid->addWidget(halfLives, 0, 4, row + 1, 1, Qt::AlignTop);
    grid->setColumnMinimumWidth(3, 12);
    grid->setColumnStretch(5, 1);
    layout->addStretch();
    return page;
}

void frmChemParam::fill()
{
    const ChemicalRecord& chem = m_context.state.Chemical;

    for (const InputFields::TextField& f : InputFields::ChemicalTextFields) {
        if (!InputFields::UsesSource(chem, f))
            continue;
        const QString caption = f.sourceOf >= 0
                                    ? QStringLiteral("Source, ") + QLatin1String(f.label)
                                    : QString::fromLatin1(f.label);
        const QString text = Ui::qs(chem.*f.chemical);
        auto* value = new QLabel(text.isEmpty() ? QStringLiteral("(not given)") : text);
        value->setObjectName(QStringLiteral("lbl") + QLatin1String(f.column));
        value->setWordWrap(true);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        value->setEnabled(!text.isEmpty());
        m_sources->addRow(caption + QLatin1Char(':'), value);
    }

    m_partitioningData->hide();
    m_partitionCoefficients->hide();

    Ui::setNameText(m_chemName, Ui::qs(chem.Name));
    m_type->setText(QString::number(chem.Type));
    m_molarMass->setText(NumberText::EntryForm(chem.MolarMass));
    m_dataTemperature->setText(NumberText::EntryForm(chem.DataTemperature_C));
    m_temperatureK->setText(NumberText::EntryForm(chem.Temperature_K));

    const std::optional<ChemicalType> type = ChemicalTypeOf(chem.Type);
    if (type == ChemicalType::Properties) {
        m_partitioningData->show();
        m_waterSolubility->setText(Grids::number(chem.WaterSolubility_g));
        m_molarSolubility->setText(Grids::number(chem.MolarSolubility));
        m_vapourPressure->setText(Grids::number(chem.VapourPressure));
        m_henry->setText(Grids::number(chem.HenrysLawConstant));
        m_logKow->setText(Grids::number(chem.logKow));
        m_kow->setText(Grids::number(chem.Kow));
        m_kaw->setText(Grids::number(chem.Kaw));
        m_ksw->setText(Grids::number(chem.Ksw));
    } else if (type) {
        m_partitionCoefficients->show();
        struct Line {
            QString caption;
            float value;
            bool used;
        };
        const std::array<Line, 4> lines =
            type == ChemicalType::RelativeToWater
                ? std::array<Line, 4>{{{QString(), 0, false},
                                       {QStringLiteral("Air-water, Kaw"), chem.Kaw, true},
                                       {QStringLiteral("Biosolid-water, Ksw"), chem.Ksw, true},
                                       {QString(), 0, false}}}
                : std::array<Line, 4>{{{QStringLiteral("Water-air, Kwa"), chem.Kwa, true},
                                       {QStringLiteral("Biosolid-air, Ksa"), chem.Ksa, true},
                                       {QStringLiteral("Air-water, Kaw"), chem.Kaw, true},
                                       {QStringLiteral("Biosolid-water, Ksw"), chem.Ksw, true}}};
        for (std::size_t k = 0; k < lines.size(); ++k) {
            m_coefficientCaption[k]->setText(lines[k].caption);
            m_coefficientValue[k]->setText(lines[k].used ? Grids::number(lines[k].value)
                                                         : QString());
            m_coefficientValue[k]->setVisible(lines[k].used);
        }
    }

    m_zAir->setText(Grids::number(chem.ZAir));
    m_zWater->setText(Grids::number(chem.ZWater));
    m_zBiosolids->setText(Grids::number(chem.ZBiosolids));

    const bool readyTest = chem.UseReadyTest == VbTrue;
    m_readyTestCaption->setVisible(readyTest);
    m_readyTestValue->setVisible(readyTest);
    m_readyTestValue->setText(
        readyTest ? NumberText::EntryForm(chem.ReadyTestValue) + QStringLiteral("  %") : QString());

    Grids::writeRowLabels(m_biodeg, 0, {QString(), QString(), QString()});
    Grids::writeRowLabels(m_biodeg, FirstTypeRow,
                          {QStringLiteral("Primary"), QStringLiteral("Aeration"),
                           QStringLiteral("Settling"), QStringLiteral("Aerated Lagoon"),
                           QStringLiteral("Facultative Lagoon")});
    const std::array<std::array<const char*, 3>, 2> headings = {
        {{"Half-life in", "Half-life", "Rate Constant"},
         {"2000 mg/L MLSS", "in biomass", "in biomass"}}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            Grids::setText(m_biodeg, r, c + 1,
                           QString::fromLatin1(
                               headings[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]),
                           Grids::ValueAlign);

    Grids::fitForEveryOption(m_biodeg, 2, [this](int k) { selectTimeUnits(k); });
    m_tabs->setCurrentIndex(0);
}

void frmChemParam::selectTimeUnits(int index)
{
    if (index != 0 && index != 1)
        return;
    const ChemicalRecord& chem = m_context.state.Chemical;
    const bool hours = index == 0;
    const QString unit = hours ? QStringLiteral("hours") : QStringLiteral("days");
    Grids::setText(m_biodeg, 2, 1, unit, Grids::ValueAlign);
    Grids::setText(m_biodeg, 2, 2, unit, Grids::ValueAlign);
    Grids::setText(m_biodeg, 2, 3, QStringLiteral("1/") + unit, Grids::ValueAlign);
    const TypeArray& halfLife = hours ? chem.HalfLife_h : chem.HalfLife_d;
    const TypeArray& halfLifeBiomass = hours ? chem.HalfLifeBiomass_h : chem.HalfLifeBiomass_d;
    const TypeArray& rate = hours ? chem.RateConstantBiomass_h : chem.RateConstantBiomass_d;
    for (std::size_t t = 0; t < NumberOfTankTypes; ++t) {
        const int row = FirstTypeRow + static_cast<int>(t);
        Grids::setText(m_biodeg, row, 1, Grids::number(halfLife[t]), Grids::ValueAlign);
        Grids::setText(m_biodeg, row, 2, Grids::number(halfLifeBiomass[t]), Grids::ValueAlign);
        Grids::setText(m_biodeg, row, 3, Grids::number(rate[t]), Grids::ValueAlign);
    }
    m_timeUnits->button(index)->setChecked(true);
}
