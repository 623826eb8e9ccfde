// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/frmOptionalInputs.h"

#include "core/NumberText.h"
#include "core/modErrOps.h"
#include "model/InputFields.h"
#include "shell/AppContext.h"
#include "shell/FieldCheck.h"
#include "shell/MessageService.h"
#include "shell/UiBuilders.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmOptionalInputs::Input frmOptionalInputs::Input::of(const InputFields::Field& field,
                                                      std::optional<float> value,
                                                      const char* caption, const char* objectName,
                                                      const QString& unit)
{
    Input in;
    in.caption = QLatin1String(caption);
    in.named = QString::fromUtf8(field.caption);
    in.objectName = QLatin1String(objectName);
    in.unit = unit;
    in.emptyMeans = QString::fromUtf8(field.emptyMeans);
    in.rule = field.rule;
    in.text = value ? NumberText::EntryForm(*value) : QString();
    return in;
}

frmOptionalInputs::frmOptionalInputs(AppContext& context, const QString& caption,
                                     const QString& intro, std::optional<Choice> choice,
                                     std::vector<Input> inputs, const QString& note, int helpTopic,
                                     QWidget* parent)
    : QDialog(parent), m_context(context), m_inputs(std::move(inputs)), m_given(std::move(choice))
{
    Ui::prepareDialog(this, QStringLiteral("frmOptionalInputs"), caption);
    m_title = Ui::makeTitleStrip(caption, this);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(12, 8, 12, 12);
    body->setSpacing(10);
    auto* introLabel = new QLabel(intro, this);
    introLabel->setObjectName(QStringLiteral("lblIntro"));
    introLabel->setWordWrap(true);
    body->addWidget(introLabel);

    auto* grid = new QGridLayout;
    grid->setColumnStretch(3, 1);
    int row = 0;
    if (m_given) {
        auto* label = new QLabel(m_given->caption, this);
        m_choice = new QComboBox(this);
        m_choice->setObjectName(m_given->objectName);
        m_choice->addItems(m_given->items);
        m_choice->setCurrentIndex(m_given->index);
        m_choice->setEnabled(m_given->enabled);
        label->setBuddy(m_choice);
        grid->addWidget(label, row, 0);
        grid->addWidget(m_choice, row++, 1);
        connect(m_choice, &QComboBox::currentIndexChanged, this, &frmOptionalInputs::choiceChanged);
    }
    const int wide = QFontMetrics(font()).averageCharWidth() * 34;
    for (const Input& in : m_inputs) {
        auto* label = new QLabel(in.caption, this);
        auto* edit = new QLineEdit(in.text, this);
        edit->setObjectName(in.objectName);
        edit->setAlignment(Qt::AlignRight);
        edit->setPlaceholderText(in.emptyMeans);
        edit->setMinimumWidth(wide);
        edit->setEnabled(in.enabled);
        label->setBuddy(edit);
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row, 1);
        grid->addWidget(new QLabel(in.unit, this), row++, 2);
        connect(edit, &QLineEdit::textChanged, edit,
                [edit] { Ui::setFieldLook(edit, Ui::FieldLook::Normal); });
        m_edits.push_back(edit);
    }
    body->addLayout(grid);
    if (!note.isEmpty()) {
        auto* noteLabel = new QLabel(note, this);
        noteLabel->setObjectName(QStringLiteral("lblNote"));
        noteLabel->setWordWrap(true);
        body->addWidget(noteLabel);
    }
    choiceChanged();

    auto* cmdOK = Ui::makeButton(QStringLiteral("cmdOK"), tr("O&K"), this, true);
    auto* cmdCancel = Ui::makeButton(QStringLiteral("cmdCancel"), tr("&Cancel"), this);
    auto* cmdHelp = Ui::makeButton(QStringLiteral("cmdHelp"), tr("&Help"), this);
    connect(cmdOK, &QPushButton::clicked, this, &frmOptionalInputs::OK);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdHelp, &QPushButton::clicked, this,
            [this, helpTopic] { m_context.help(helpTopic, this, m_title); });
    Ui::addButtonRow(body, {cmdOK, cmdCancel, cmdHelp});
    Ui::setTitledLayout(this, m_title, body);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

// The inputs of the ions apply to an acid or a base only.
void frmOptionalInputs::choiceChanged()
{
    const bool ionised = m_choice != nullptr && m_choice->currentIndex() > 0;
    for (std::size_t i = 0; i < m_inputs.size(); ++i)
        if (m_inputs[i].ionised)
            m_edits[i]->setEnabled(m_inputs[i].enabled && ionised);
}

void frmOptionalInputs::OK()
{
    MessageService& messages = m_context.messages;
    const MessageCatalogue& cat = messages.catalogue();
    for (std::size_t i = 0; i < m_inputs.size(); ++i) {
        const Input& in = m_inputs[i];
        QLineEdit* edit = m_edits[i];
        if (!edit->isEnabled())
            continue;
        if (edit->text().trimmed().isEmpty()) {
            if (in.required) {
                modErrOps::FailField(
                    edit, false, cat.TitleIncompleteField,
                    QStringLiteral("An acid or a base needs its %1.").arg(in.named), messages);
                return;
            }
            continue;
        }
        if (!modErrOps::CheckNumericField(edit, in.rule, messages))
            return;
        if (!InputFields::Follows(in.rule, NumberText::ReadEntry(edit->text()))) {
            modErrOps::FailField(
                edit, false, cat.TitleOutsideBounds,
                QStringLiteral("The %1 must be %2.")
                    .arg(in.named, QString::fromUtf8(InputFields::RuleText(in.rule))),
                messages);
            return;
        }
    }
    m_accepted = true;
    accept();
}

std::vector<QString> frmOptionalInputs::texts() const
{
    std::vector<QString> result;
    for (std::size_t i = 0; i < m_inputs.size(); ++i) {
        if (!m_accepted)
            result.push_back(m_inputs[i].text);
        else if (!m_edits[i]->isEnabled() && m_inputs[i].ionised)
            result.push_back(QString()); // an ion input of a neutral chemical is not kept
        else
            result.push_back(m_edits[i]->text().trimmed());
    }
    return result;
}

int frmOptionalInputs::choice() const
{
    if (!m_given)
        return 0;
    return m_accepted ? m_choice->currentIndex() : m_given->index;
}
