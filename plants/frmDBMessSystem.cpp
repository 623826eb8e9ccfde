#include "frmDBMessSystem.h"

#include "TreatPropSupport.h"
#include "UiBuilders.h"
#include "frmConfirmSystem.h"
#include "frmTreatProp.h"
#include "modDBTreatOps.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

frmDBMessSystem::frmDBMessSystem(AppContext& context, ModelDatabase& db, frmTreatProp& owner,
                                 QWidget* parent)
    : QDialog(parent), m_context(context), m_db(db), m_owner(owner)
{
    // No window controls of its own: it closes through its buttons.
    Ui::prepareDialog(this, QStringLiteral("frmDBMessSystem"),
                      QStringLiteral("Treatment Plant Database Message"));
    setModal(true);

    auto* outer = new QVBoxLayout(this);
    outer->setSizeConstraint(QLayout::SetFixedSize);
    m_title = Ui::makeTitleStrip(QStringLiteral("Treatment Plant Database Message"), this);
    outer->addWidget(m_title);

    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setText(QStringLiteral("The Treatment Plant you have selected to save is in the\n"
                                   "Treatment Plant Database, however one or more of the \n"
                                   "Treatment Plant properties differ from those in the "
                                   "Database."));
    outer->addWidget(Label2);

    auto* options = new QGridLayout;
    optSave[0] = new QRadioButton(QStringLiteral("CHANGE the properties of "), this);
    optSave[0]->setObjectName(QStringLiteral("optSave(0)"));
    lblOptSave =
        new QLabel(m_owner.CurrentEntry().name + QStringLiteral(" in the database."), this);
    lblOptSave->setObjectName(QStringLiteral("lblOptSave"));
    optSave[1] = new QRadioButton(
        QStringLiteral("RENAME this Treatment Plant and add to the database."), this);
    optSave[1]->setObjectName(QStringLiteral("optSave(1)"));
    optSave[0]->setChecked(true);
    auto* changeRow = new QHBoxLayout;
    changeRow->setSpacing(0);
    changeRow->addWidget(optSave[0]);
    changeRow->addWidget(lblOptSave);
    changeRow->addStretch();
    options->addLayout(changeRow, 0, 0, 1, 2);
    options->addWidget(optSave[1], 1, 0, 1, 2);
    auto* newName = new QLabel(QStringLiteral("New Name"), this);
    txtNewNm = new QLineEdit(this);
    txtNewNm->setObjectName(QStringLiteral("txtNewNm"));
    txtNewNm->setMinimumWidth(300);
    auto* nameRow = new QHBoxLayout;
    nameRow->addSpacing(24);
    nameRow->addWidget(newName);
    nameRow->addWidget(txtNewNm);
    nameRow->addStretch();
    options->addLayout(nameRow, 2, 0, 1, 2);
    options->setColumnStretch(2, 1);
    outer->addLayout(options);

    auto* buttons = new QHBoxLayout;
    cmdOK = Ui::makeButton(QStringLiteral("cmdOK"), QStringLiteral("O&K"), this, true);
    cmdCancel = Ui::makeButton(QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"), this);
    cmdHelp = Ui::makeButton(QStringLiteral("cmdHelp"), QStringLiteral("&Help"), this);
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    buttons->addWidget(cmdHelp);
    outer->addLayout(buttons);

    connect(txtNewNm, &QLineEdit::textChanged, this, [this](const QString& text) {
        Ui::setFieldLook(txtNewNm, Ui::FieldLook::Normal);
        if (!text.isEmpty())
            optSave[1]->setChecked(true);
    });
    connect(cmdOK, &QPushButton::clicked, this, &frmDBMessSystem::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmDBMessSystem::reject);
    connect(cmdHelp, &QPushButton::clicked, this, &frmDBMessSystem::cmdHelp_Click);
}

void frmDBMessSystem::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Ui::centreOnScreen(this);
}

void frmDBMessSystem::refuseNewName(const QString& title, const QString& text)
{
    Ui::setFieldLook(txtNewNm, Ui::FieldLook::Highlighted);
    m_context.messages.show(title, text, m_context.messages.catalogue().StyleInformation, this);
    txtNewNm->setFocus(Qt::OtherFocusReason);
}

void frmDBMessSystem::openConfirmation(const QString& newName)
{
    frmConfirmSystem confirm(m_context, m_db, m_owner, this, newName);
    m_owner.openWindow(confirm);
    accept();
}

void frmDBMessSystem::cmdOK_Click()
{
    const MessageCatalogue& cat = m_context.messages.catalogue();
    std::string& pending = m_context.state.General.PendingDbAction;
    if (optSave[0]->isChecked()) {
        pending = "Change System";
        openConfirmation(QString());
        return;
    }
    const QString name = txtNewNm->text();
    if (name.isEmpty()) {
        refuseNewName(cat.TitleIncompleteField, cat.MsgNotCompleted);
        return;
    }
    // A name of blanks only would be stored as a plant nobody can pick by name.
    if (name.trimmed().isEmpty()) {
        refuseNewName(cat.TitleInvalidEntry, cat.MsgInvalidName);
        return;
    }
    DbStatus status;
    const bool inUse = modDBTreatOps::IsSystemStored(m_db, name, &status);
    if (!status.ok) {
        TreatPropSupport::ShowDbFailure(m_context.messages, status, this);
        return;
    }
    if (inUse) {
        refuseNewName(QString(), cat.MsgNameInUse);
        return;
    }
    pending = "Rename System";
    openConfirmation(name);
}

void frmDBMessSystem::cmdHelp_Click()
{
    cmdOK->setFocus(Qt::OtherFocusReason);
    m_context.help(37, this, m_title);
}
