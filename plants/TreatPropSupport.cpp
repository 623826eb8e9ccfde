#include "TreatPropSupport.h"

#include "MessageService.h"
#include "NumberText.h"
#include "modDBTreatOps.h"
#include "modGeneral.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QRegularExpression>

namespace TreatPropSupport {

namespace {

// The leading number of a text; an exponent without digits is not part of it.
QString leadingNumber(const QString& text)
{
    static const QRegularExpression pattern(
        QStringLiteral(R"(^\s*[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?)"));
    const QRegularExpressionMatch match = pattern.match(text);
    return match.hasMatch() ? match.captured(0) : QString();
}

} // namespace

double NumberAtStart(const QString& text)
{
    const QString number = leadingNumber(text);
    double value = 0;
    if (number.isEmpty() || NumberText::CheckEntryText(number, InputFields::EntryRule::Any,
                                                       &value) != NumberText::EntryCheck::Passed)
        return 0;
    return value;
}

float SingleAtStart(const QString& text)
{
    const QString number = leadingNumber(text);
    return number.isEmpty() ? 0.0f : NumberText::ReadEntry(number);
}

QString SquareMetres(const GeneralValues& general)
{
    return QStringLiteral("m") + modGeneral::UnitSign(general.SquaredSign, u'\u00B2');
}

QString CubicMetresPerHour(const GeneralValues& general)
{
    return QStringLiteral("m") + modGeneral::UnitSign(general.CubedSign, u'\u00B3') +
           QStringLiteral("/h");
}

QString GramsPerCubicMetre(const GeneralValues& general)
{
    return QStringLiteral("g/m") + modGeneral::UnitSign(general.CubedSign, u'\u00B3');
}

QColor WindowBackground()
{
    return QApplication::palette().color(QPalette::Active, QPalette::Base);
}

QColor ButtonFace()
{
    return QApplication::palette().color(QPalette::Active, QPalette::Button);
}

QGridLayout* makeNameRow(QWidget* parent, QWidget* name, QWidget* numberOfTanks)
{
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("System Name"), parent), 0, 0);
    grid->addWidget(name, 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("Total number of tanks"), parent), 0, 1);
    grid->addWidget(numberOfTanks, 1, 1, Qt::AlignLeft);
    grid->setColumnStretch(2, 1);
    return grid;
}

QHBoxLayout* makeInfluentFrames(QWidget* parent, const GeneralValues& general, QWidget* total,
                                QWidget* vss, QWidget* liquid, QWidget* gas)
{
    auto frame = [parent](const QString& title, const QString& caption1, QWidget* value1,
                          const QString& unit1, const QString& caption2, QWidget* value2,
                          const QString& unit2) {
        auto* box = new QGroupBox(title, parent);
        auto* grid = new QGridLayout(box);
        grid->addWidget(new QLabel(caption1, parent), 0, 0);
        grid->addWidget(value1, 0, 1);
        grid->addWidget(new QLabel(unit1, parent), 0, 2);
        grid->addWidget(new QLabel(caption2, parent), 1, 0);
        grid->addWidget(value2, 1, 1);
        grid->addWidget(new QLabel(unit2, parent), 1, 2);
        return box;
    };
    auto* row = new QHBoxLayout;
    row->addWidget(frame(QStringLiteral(" Influent "), QStringLiteral("Total Flow"), total,
                         CubicMetresPerHour(general), QStringLiteral("VSS Conc."), vss,
                         GramsPerCubicMetre(general)));
    row->addWidget(frame(QStringLiteral(" Mass Transfer Coefficients "),
                         QStringLiteral("Liquid Phase"), liquid, QStringLiteral("m/h"),
                         QStringLiteral("Gas Phase"), gas, QStringLiteral("m/h")));
    return row;
}

void ShowDbFailure(MessageService& messages, const DbStatus& status, QWidget* parent)
{
    messages.show(DbFailureTitle, status.message, messages.catalogue().StyleWarning, parent);
}

} // namespace TreatPropSupport
