/*
 * Asks what to do when a plant being saved is already stored with other values: change the stored
 * plant, or add the entry under a new name. OK either goes straight to the confirmation or first
 * checks the new name, against the database as well, and a refused name keeps the dialog open with
 * the field highlighted. openConfirmation records the chosen action in the shared state, runs
 * frmConfirmSystem on the same entry and keeps its outcome. The caller reads outcome() after the
 * dialog has closed; the database is only read here, not written.
 */
#include "frmDBMessSystem.h"

#include "TreatPropSupport.h"
#include "UiBuilders.h"
#include "frmConfirmSystem.h"
#include "modDBTreatOps.h"
#include "modRecordCheck.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

frmDBMessSystem::frmDBMessSystem(AppContext& context, ModelDatabase& db, PlantEntryTexts entry,
                                 WindowOpener openWindow, QWidget* parent)
    : QDialog(parent), m_context(context), m_db(db), m_entry(std::move(entry)),
      m_openWindow(std::move(openWindow))
{
    // No window controls of its own: it closes through its buttons.
    Ui::prepareDialog(this, QStringLiteral("frmDBMessSystem"),
                      QStringLiteral("Treatment Plant Database Message"));
    setModal(true);

    auto* outer = new QVBoxLayout(this);
    outer->setSizeConstraint(QLayout::SetFixedSize);
    m_title = Ui::makeTitleStrip(QStringLiteral("Treatment Plant Database Message"), this);
    outer->addWidget(m_title);

    m_label2 = new QLabel(this);
    m_label2->setObjectName(QStringLiteral("Label2"));
    m_label2->setText(QStringLiteral("The Treatment Plant you have selected to save is in the\n"
                                     "Treatment Plant Database, however one or more of the \n"
                                     "Treatment Plant properties differ from those in the "
                                     "Database."));
    outer->addWidget(m_label2);

    auto* options = new QGridLayout;
    m_optSave[0] = new QRadioButton(QStringLiteral("CHANGE the properties of "), this);
    m_optSave[0]->setObjectName(QStringLiteral("optSave(0)"));
    m_lblOptSave = new QLabel(this);
    Ui::setNameText(m_lblOptSave, m_entry.name + QStringLiteral(" in the database."));
    m_lblOptSave->setObjectName(QStringLiteral("lblOptSave"));
    m_optSave[1] = new QRadioButton(
        QStringLiteral("RENAME this Treatment Plant and add to the database."), this);
    m_optSave[1]->setObjectName(QStringLiteral("optSave(1)"));
    // The change is preselected, so OK without any typing goes to openConfirmation with
    // ChangeSystem and an empty new name.
    m_optSave[0]->setChecked(true);
    auto* changeRow = new QHBoxLayout;
    changeRow->setSpacing(0);
    changeRow->addWidget(m_optSave[0]);
    changeRow->addWidget(m_lblOptSave);
    changeRow->addStretch();
    options->addLayout(changeRow, 0, 0, 1, 2);
    options->addWidget(m_optSave[1], 1, 0, 1, 2);
    auto* newName = new QLabel(QStringLiteral("New Name"), this);
    m_txtNewNm = new QLineEdit(this);
    m_txtNewNm->setObjectName(QStringLiteral("txtNewNm"));
    m_txtNewNm->setMinimumWidth(300);
    m_txtNewNm->setMaxLength(modRecordCheck::MaxNameLength);
    auto* nameRow = new QHBoxLayout;
    nameRow->addSpacing(24);
    nameRow->addWidget(newName);
    nameRow->addWidget(m_txtNewNm);
    nameRow->addStretch();
    options->addLayout(nameRow, 2, 0, 1, 2);
    options->setColumnStretch(2, 1);
    outer->addLayout(options);

    auto* buttons = new QHBoxLayout;
    m_cmdOK = Ui::makeButton(QStringLiteral("cmdOK"), QStringLiteral("O&K"), this, true);
    m_cmdCancel = Ui::makeButton(QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"), this);
    m_cmdHelp = Ui::makeButton(QStringLiteral("cmdHelp"), QStringLiteral("&Help"), this);
    buttons->addStretch();
    buttons->addWidget(m_cmdOK);
    buttons->addWidget(m_cmdCancel);
    buttons->addWidget(m_cmdHelp);
    outer->addLayout(buttons);

    // Runs on every change of the text: it takes off the highlight that refuseNewName put on, and
    // typing a name also picks the rename option. Emptying the field does not switch back, so OK
    // then reports the missing name.
    connect(m_txtNewNm, &QLineEdit::textChanged, this, [this](const QString& text) {
        Ui::setFieldLook(m_txtNewNm, Ui::FieldLook::Normal);
        if (!text.isEmpty())
            m_optSave[1]->setChecked(true);
    });
    connect(m_cmdOK, &QPushButton::clicked, this, &frmDBMessSystem::cmdOK_Click);
    connect(m_cmdCancel, &QPushButton::clicked, this, &frmDBMessSystem::reject);
    connect(m_cmdHelp, &QPushButton::clicked, this, &frmDBMessSystem::cmdHelp_Click);
}

void frmDBMessSystem::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Ui::centreOnScreen(this);
}

// Marks the field before the message appears, so the user sees which entry is meant, and puts the
// focus there afterwards, ready for a correction. The dialog stays open.
void frmDBMessSystem::refuseNewName(const QString& title, const QString& text)
{
    Ui::setFieldLook(m_txtNewNm, Ui::FieldLook::Highlighted);
    m_context.messages.show(title, text, m_context.messages.catalogue().StyleInformation, this);
    m_txtNewNm->setFocus(Qt::OtherFocusReason);
}

void frmDBMessSystem::openConfirmation(std::string_view action, const QString& newName)
{
    // Set before the window is built, because frmConfirmSystem takes its texts and its operation
    // from PendingDbAction.
    m_context.state.General.PendingDbAction = action;
    frmConfirmSystem confirm(m_context, m_db, m_entry, newName, this);
    m_openWindow(confirm);
    // Copied while confirm still exists. accept() follows whether or not the user confirmed, so
    // callers must judge by outcome() and not by the dialog's result code.
    m_outcome = confirm.outcome();
    accept();
}

void frmDBMessSystem::cmdOK_Click()
{
    const MessageCatalogue& cat = m_context.messages.catalogue();
    if (m_optSave[0]->isChecked()) {
        openConfirmation(PendingAction::ChangeSystem, QString());
        return;
    }
    const QString name = m_txtNewNm->text();
    if (name.isEmpty()) {
        refuseNewName(cat.TitleIncompleteField, cat.MsgNotCompleted);
        return;
    }
    // A name of blanks only would be stored as a plant nobody can pick by name.
    if (name.trimmed().isEmpty()) {
        refuseNewName(cat.TitleInvalidEntry, cat.MsgInvalidName);
        return;
    }
    const auto inUse = modDBTreatOps::IsSystemStored(m_db, name);
    // A failed lookup says nothing about the name, so the dialog stays open without marking the
    // field.
    if (!inUse.status.ok) {
        TreatPropSupport::ShowDbFailure(m_context.messages, inUse.status, this);
        return;
    }
    if (inUse.value) {
        refuseNewName(QString(), cat.MsgNameInUse);
        return;
    }
    openConfirmation(PendingAction::RenameSystem, name);
}

void frmDBMessSystem::cmdHelp_Click()
{
    m_cmdOK->setFocus(Qt::OtherFocusReason);
    // The same topic number stands in frmTreatProp.cpp as HelpTopicDbMessage; change both
    // together.
    m_context.help(37, this, m_title);
}
