/*
 * Checks that garagedesk_register_classes offers the three member forms under their identifiers,
 * and that the object each factory builds can be reached through both IFormUI and IDesignUI.
 */
#include "ClassRegistrar.h"
#include "IDesignUI.h"
#include "IFormUI.h"

#include <QMap>
#include <QWidget>

#include <gtest/gtest.h>

extern "C" void garagedesk_register_classes(ClassRegistrar* registrar);

namespace {

class CollectingRegistrar : public ClassRegistrar
{
public:
    void add(const QString& classId, Factory factory) override { factories.insert(classId, factory); }
    QMap<QString, Factory> factories;
};

TEST(MemberFormsRegistration, EachMemberFormIsServedAsAFormUnderItsIdentifier)
{
    CollectingRegistrar registrar;
    garagedesk_register_classes(&registrar);
    for (const char* id : {"masterforms.HyJb", "masterforms.Hy_Cz", "masterforms.Hy_Jfth"}) {
        ASSERT_TRUE(registrar.factories.contains(QString::fromLatin1(id))) << id;
        QWidget host;
        QObject* object = registrar.factories.value(QString::fromLatin1(id))(&host);
        ASSERT_NE(object, nullptr) << id;
        // For an interface, qobject_cast succeeds only if the class names it in Q_INTERFACES;
        // inheriting from it is not enough.
        EXPECT_NE(qobject_cast<IFormUI*>(object), nullptr) << id;
        EXPECT_NE(qobject_cast<IDesignUI*>(object), nullptr) << id;
    }
}

} // namespace
