/*
 * Supplies a list form and a tool to tests of tools that work on grids. The form hands out its
 * child controls through Controls(), and the tool turns whatever items stand in its ToolParameters
 * into one TestJournal line, so a test can compare what reached it.
 */
#pragma once

#include "TestForms.h"
#include "ToolParameter.h"
#include "ToolParameters.h"
#include "jqGrid.h"
#include "jqTxt_S.h"

#include <QLineEdit>
#include <QVBoxLayout>

// A list that shows a list grid, a line grid and a box captioned 手机号码 among its other controls,
// and a tool that, like the text-message tools, reads the grids and the number from its parameters
// and answers False after its work with nothing to report.
class TestGridList : public TestForm
{
    Q_OBJECT

public:
    explicit TestGridList(QWidget* parent = nullptr) : TestForm(parent)
    {
        auto* layout = new QVBoxLayout(this);
        auto* phone = new QLineEdit(this);
        phone->setObjectName(QStringLiteral("txtPhone"));
        auto* list = new VSFlexGrid(this);
        list->setObjectName(QStringLiteral("vs"));
        auto* lines = new jqGrid(this);
        lines->setObjectName(QStringLiteral("jqGrid1(0)"));
        auto* mobile = new jqTxt_S(this);
        mobile->setObjectName(QStringLiteral("jqTxt(15)"));
        mobile->setCaption(QStringLiteral("手机号码:"));
        mobile->setText(QStringLiteral("13900000001"));
        auto* remark = new jqTxt_S(this);
        remark->setObjectName(QStringLiteral("jqTxt(9)"));
        remark->setCaption(QStringLiteral("备注"));
        remark->setText(QStringLiteral("13800000000"));
        // The captioned number box precedes the remark, which also holds an eleven-digit number.
        // Picking the last number found would therefore give 13800000000 instead of 13900000001.
        for (QWidget* control : QWidgetList{phone, mobile, list, remark, lines}) {
            layout->addWidget(control);
            m_controls.append(control);
        }
    }

    QWidgetList Controls() override { return m_controls; }

private:
    // Pointers to child widgets; the form deletes them as their Qt parent.
    QWidgetList m_controls;
};

class TestGridTool : public QObject, public IToolUI
{
    Q_OBJECT
    Q_INTERFACES(IToolUI)

public:
    explicit TestGridTool(QObject* parent = nullptr) : QObject(parent), m_parameters(new ToolParameters(this))
    {
        m_parameters->Add(QStringLiteral("rowupdate"), 0);
    }

    ToolParameters* Parameters() override { return m_parameters; }
    // The argument is ignored, so items have to be added to the object that Parameters() returns.
    void setParameters(ToolParameters*) override {}
    bool Init(SystemObject*, int, int) override { return true; }
    bool Clear() override { return false; }
    QString Author() override { return {}; }
    QString Version() override { return {}; }
    QString FriendlyName() override { return {}; }
    QString Description() override { return {}; }
    // Journals "GridTool:name=class,…" of the items handed over.
    bool Action(const QString&) override
    {
        QStringList items;
        // Items are counted from 1 up to and including Count().
        for (int i = 1; i <= m_parameters->Count(); ++i) {
            const ToolParameter* item = m_parameters->Item(i);
            // An item holding an object is journaled by class name, since a pointer has no useful
            // text; a null pointer falls through to the value's text.
            QObject* object = item->Value().value<QObject*>();
            items << item->Name() + QLatin1Char('=')
                         + (object ? QString::fromLatin1(object->metaObject()->className()) : item->Value().toString());
        }
        TestJournal::calls().append(QStringLiteral("GridTool:") + items.join(QLatin1Char(',')));
        // False together with a null Error() leaves the caller no reason to report.
        return false;
    }
    IError* Error() override { return nullptr; }

private:
    ToolParameters* m_parameters;
};
