#include "TreatPropSupport.h"

#include "MessageService.h"
#include "NumberText.h"
#include "modDBTreatOps.h"

#include <QApplication>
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

QString sign(const std::string& stored, QChar fallback)
{
    return stored.empty() ? QString(fallback) : QString::fromStdString(stored);
}

} // namespace

double NumberAtStart(const QString& text)
{
    const QString number = leadingNumber(text);
    double value = 0;
    if (number.isEmpty() || NumberText::CheckEntryText(number, false, false, false, &value) !=
                                NumberText::EntryCheck::Passed)
        return 0;
    return value;
}

float SingleAtStart(const QString& text)
{
    const QString number = leadingNumber(text);
    return number.isEmpty() ? 0.0f : NumberText::ReadEntry(number);
}

QString StoredSystemName(ModelDatabase& db, const QString& name, DbStatus* status)
{
    const QString wanted = name.toLower();
    for (const QString& stored : modDBTreatOps::SystemNames(db, status)) {
        if (stored.toLower() == wanted)
            return stored;
    }
    return {};
}

QString SquareMetres(const GeneralValues& general)
{
    return QStringLiteral("m") + sign(general.SquaredSign, QChar(0x00B2));
}

QString CubicMetresPerHour(const GeneralValues& general)
{
    return QStringLiteral("m") + sign(general.CubedSign, QChar(0x00B3)) + QStringLiteral("/h");
}

QString GramsPerCubicMetre(const GeneralValues& general)
{
    return QStringLiteral("g/m") + sign(general.CubedSign, QChar(0x00B3));
}

QColor WindowBackground()
{
    return QApplication::palette().color(QPalette::Active, QPalette::Base);
}

QColor ButtonFace()
{
    return QApplication::palette().color(QPalette::Active, QPalette::Button);
}

void ShowDbFailure(MessageService& messages, const DbStatus& status, QWidget* parent)
{
    messages.show(DbFailureTitle, status.message, messages.catalogue().StyleWarning, parent);
}

} // namespace TreatPropSupport
