// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/frmDiagram.h"

#include "shell/AppContext.h"
#include "shell/UiBuilders.h"
#include "views/DiagramArea.h"
#include "views/DiagramPainter.h"
#include "views/ImageExport.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr int HelpDiagrams = 43;

struct DiagramChoice {
    const char* option;
    const char* title;
    DiagramArea::PaintRoutine routine;
};

const std::array<DiagramChoice, 3> Diagrams = {{
    {"Chemical", "Chemical Mass Balance", DiagramPainter::PaintChem},
    {"Water and Air", "Water and Air Flow", DiagramPainter::PaintWatAir},
    {"VSS", "Volatile Suspended Solids (VSS) Mass Balance", DiagramPainter::PaintVSS},
}};

using Ui::indexed;

QLabel* boldLabel(QWidget* parent, const QString& name, double pointSize = 0)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    QFont font = label->font();
    font.setBold(true);
    if (pointSize > 0)
        font.setPointSizeF(pointSize);
    label->setFont(font);
    return label;
}

} // namespace

frmDiagram::frmDiagram(AppContext& context, QWidget* parent) : QDialog(parent), m_context(context)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    setObjectName(QStringLiteral("frmDiagram"));
    setWindowTitle(QStringLiteral("Diagrams"));
    const QIcon icon = Ui::picture(context.imagePath(QStringLiteral("Fendrav2.ico")));
    setWindowIcon(icon);
    const SimulationState& state = context.state;

    auto* imgIcon = new QLabel(this);
    imgIcon->setObjectName(QStringLiteral("imgIcon"));
    imgIcon->setPixmap(icon.pixmap(32, 32));
    lblModelName = boldLabel(this, QStringLiteral("lblModelName"), 14);
    lblModelName->setText(QStringLiteral("Fendra Model"));
    lblVersion = new QLabel(Ui::qs(state.General.VersionText), this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblChemName = boldLabel(this, QStringLiteral("lblChemName"));
    Ui::setNameText(lblChemName,
                    Ui::qs(state.Chemical.Name) + QStringLiteral(" in ") + Ui::qs(state.Plant.Name),
                    Ui::WideNameWidth);
    lblChemName->setAlignment(Qt::AlignCenter);
    lblBalance = boldLabel(this, QStringLiteral("lblBalance"), 12);
    lblBalance->setAlignment(Qt::AlignCenter);

    auto* names = new QVBoxLayout;
    names->setSpacing(0);
    names->addWidget(lblModelName);
    names->addWidget(lblVersion);
    auto* header = new QHBoxLayout;
    header->addWidget(imgIcon, 0, Qt::AlignTop);
    header->addLayout(names);
    header->addStretch();

    auto* areas = new QVBoxLayout;
    auto* frame = new QGroupBox(QStringLiteral("Select Diagram to Display"), this);
    frame->setObjectName(QStringLiteral("fraDiagram"));
    auto* options = new QHBoxLayout(frame);
    for (int i = 0; i < 3; ++i) {
        const DiagramChoice& choice = Diagrams[static_cast<std::size_t>(i)];
        auto* area = new DiagramArea(state, choice.routine, this);
        area->setObjectName(indexed("picDiagram", i));
        area->hide();
        areas->addWidget(area);
        picDiagram[static_cast<std::size_t>(i)] = area;

        auto* option = new QRadioButton(QLatin1String(choice.option), frame);
        option->setObjectName(indexed("optDiag", i));
        connect(option, &QRadioButton::clicked, this, [this, i] { optDiag_Click(i); });
        options->addWidget(option);
        optDiag[static_cast<std::size_t>(i)] = option;
    }

    cmdOK = new QPushButton(QStringLiteral("O&K"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    Command1 = new QPushButton(QStringLiteral("&Help"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    connect(Command1, &QPushButton::clicked, this, [this] { m_context.help(HelpDiagrams, this); });

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(frame, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdOK);
    buttons->addWidget(Command1);
    bottom->addLayout(buttons);

    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addLayout(header);
    layout->addWidget(lblChemName);
    layout->addWidget(lblBalance);
    layout->addLayout(areas);
    layout->addLayout(bottom);

    ImageExport::Source picture;
    picture.painting = [this] {
        return [this](QPainter& painter, const QSize& size) { paintShown(painter, size); };
    };
    picture.screenSize = [this] { return picDiagram[static_cast<std::size_t>(m_shown)]->size(); };
    picture.title = [this] { return lblBalance->text(); };
    picture.fileName = [this] {
        return (Ui::qs(m_context.state.General.SimID) + QLatin1Char(' ') + lblBalance->text())
            .trimmed();
    };
    ImageExport::addImageActions(this, {picDiagram[0], picDiagram[1], picDiagram[2]}, context,
                                 picture);

    optDiag[0]->setChecked(true);
    optDiag_Click(0);
    adjustSize();
    Ui::centreOnScreen(this);
    QApplication::restoreOverrideCursor();
}

void frmDiagram::optDiag_Click(int index)
{
    if (index < 0 || index >= static_cast<int>(Diagrams.size()))
        return;
    m_shown = index;
    lblBalance->setText(QLatin1String(Diagrams[static_cast<std::size_t>(index)].title));
    for (int i = 0; i < 3; ++i)
        picDiagram[static_cast<std::size_t>(i)]->setVisible(i == index);
    picDiagram[static_cast<std::size_t>(index)]->update();
}

void frmDiagram::paintShown(QPainter& painter, const QSize& size) const
{
    painter.save();
    painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    const double scale = std::min(size.width() / DiagramPainter::AreaWidth,
                                  size.height() / DiagramPainter::AreaHeight);
    painter.translate((size.width() - DiagramPainter::AreaWidth * scale) / 2,
                      (size.height() - DiagramPainter::AreaHeight * scale) / 2);
    painter.scale(scale, scale);
    Diagrams[static_cast<std::size_t>(m_shown)].routine(painter, m_context.state);
    painter.restore();
}

void frmDiagram::reject()
{
    accept();
}
