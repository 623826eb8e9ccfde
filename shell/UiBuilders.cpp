#include "UiBuilders.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QWidget>

namespace Ui {

namespace {

const char* const LookProperty = "fendraFieldLook";

void setTitleColour(QLabel* title, const QColor& colour)
{
    QPalette palette = title->palette();
    palette.setColor(QPalette::Window, colour);
    palette.setColor(QPalette::WindowText, Qt::white);
    title->setPalette(palette);
}

// Moves the focus of one field on Up and Down.
class ArrowFocus : public QObject {
public:
    ArrowFocus(QWidget* field, QWidget* up, QWidget* down) : QObject(field), m_up(up), m_down(down)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() & ~Qt::KeypadModifier)
            return false;
        QWidget* target = key->key() == Qt::Key_Up     ? m_up.data()
                          : key->key() == Qt::Key_Down ? m_down.data()
                                                       : nullptr;
        if (!target)
            return false;
        if (target->isEnabled() && target->isVisible())
            target->setFocus(Qt::OtherFocusReason);
        return true;
    }

private:
    QPointer<QWidget> m_up;
    QPointer<QWidget> m_down;
};

} // namespace

QLabel* makeTitleStrip(const QString& text, QWidget* parent)
{
    auto* title = new QLabel(text, parent);
    title->setObjectName(QStringLiteral("lblTitle"));
    title->setAutoFillBackground(true);
    title->setAlignment(Qt::AlignCenter);
    title->setMargin(6);
    QFont font = title->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.25);
    title->setFont(font);
    title->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setTitleColour(title, TitleTeal);
    return title;
}

void setTitleGrey(QLabel* title, bool grey)
{
    if (title)
        setTitleColour(title, grey ? TitleGrey : TitleTeal);
}

bool isTitleGrey(const QLabel* title)
{
    return title && title->palette().color(QPalette::Window) == TitleGrey;
}

void setFieldLook(QWidget* field, FieldLook look)
{
    if (!field)
        return;
    const QPalette standard = QApplication::palette(field);
    QColor base;
    switch (look) {
    case FieldLook::Normal:
        base = standard.color(QPalette::Active, QPalette::Base);
        break;
    case FieldLook::Disabled:
        base = standard.color(QPalette::Active, QPalette::Button);
        break;
    case FieldLook::Highlighted:
        base = Highlight;
        break;
    }
    QPalette palette = field->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::Base, base);
    field->setPalette(palette);

    const bool wasHighlighted = fieldLook(field) == FieldLook::Highlighted;
    field->setProperty(LookProperty, static_cast<int>(look));

    // A highlighted entry field loses the highlight by itself at its next change of text.
    if (look == FieldLook::Highlighted && !wasHighlighted) {
        if (auto* edit = qobject_cast<QLineEdit*>(field)) {
            QObject::connect(
                edit, &QLineEdit::textChanged, edit,
                [edit] {
                    if (fieldLook(edit) == FieldLook::Highlighted)
                        setFieldLook(edit, FieldLook::Normal);
                },
                Qt::SingleShotConnection);
        }
    }
}

FieldLook fieldLook(const QWidget* field)
{
    const QVariant look = field ? field->property(LookProperty) : QVariant();
    return look.isValid() ? static_cast<FieldLook>(look.toInt()) : FieldLook::Normal;
}

void prepareDialog(QDialog* dialog, const QString& objectName, const QString& caption)
{
    dialog->setObjectName(objectName);
    dialog->setWindowTitle(caption);
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}

QPushButton* makeButton(const QString& objectName, const QString& caption, QWidget* parent,
                        bool isDefault)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(objectName);
    button->setAutoDefault(false);
    button->setDefault(isDefault);
    return button;
}

void setArrowFocus(QWidget* field, QWidget* up, QWidget* down)
{
    if (field)
        field->installEventFilter(new ArrowFocus(field, up, down));
}

void centreOnScreen(QWidget* window)
{
    if (!window)
        return;
    QScreen* screen = nullptr;
    if (QWidget* parent = window->parentWidget())
        screen = parent->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    QSize size = window->frameGeometry().size();
    if (!window->isVisible())
        size = window->size();
    window->move(area.center() - QPoint(size.width() / 2, size.height() / 2));
}

} // namespace Ui
