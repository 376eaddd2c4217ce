/*
 * Lays out a one-line prompt whose two buttons search for nothing themselves: they close the
 * dialog as accepted or rejected, and text() returns the field's content in either case, so the
 * dialog's result tells whether to use it.
 */
#include "FindDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

FindDialog::FindDialog(QWidget* parent) : QDialog(parent), m_text(new QLineEdit(this))
{
    setObjectName(QStringLiteral("FindDialog"));
    setWindowTitle(QStringLiteral("查找"));
    m_text->setObjectName(QStringLiteral("txtFind"));

    auto* label = new QLabel(QStringLiteral("查找内容(&N):"), this);
    label->setBuddy(m_text);
    auto* find = new QPushButton(QStringLiteral("查找(&F)"), this);
    find->setObjectName(QStringLiteral("cmdFind"));
    // Enter in the text field then accepts the dialog like a click.
    find->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("取消(&U)"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    connect(find, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(m_text, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(find);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(buttons);
    setMinimumWidth(360);
}

QString FindDialog::text() const { return m_text->text(); }

void FindDialog::setText(const QString& text)
{
    m_text->setText(text);
    // Selected, so that the first key typed replaces the old text.
    m_text->selectAll();
}
