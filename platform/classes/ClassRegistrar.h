#pragma once

#include <QObject>
#include <QString>
#include <QWidget>

#include <functional>
#include <type_traits>

// What a component library's entry point is handed: the library names every class identifier it
// serves together with the way to make an instance. The registry keeps the factories; libraries are
// never unloaded, so the code behind a factory stays valid for the rest of the process.
//
// A library registers its classes with
//
//     GARAGEDESK_REGISTER_CLASSES(registrar)
//     {
//         registrar->add<Qx_Add>(QStringLiteral("repairforms.Qx_Add"));
//         registrar->add<Qx_S>(QStringLiteral("repairforms.Qx_S"));
//     }
class ClassRegistrar
{
public:
    using Factory = std::function<QObject*(QObject* parent)>;

    // The one C entry point that every component library exports.
    static constexpr const char* entryPointName = "garagedesk_register_classes";

    virtual ~ClassRegistrar() = default;

    virtual void add(const QString& classId, Factory factory) = 0;

    template <class T>
    void add(const QString& classId)
    {
        add(classId, Factory(&ClassRegistrar::make<T>));
    }

    // A widget is only ever parented to a widget; asked for one under a plain QObject the factory
    // makes nothing rather than leave an orphan the caller believes it handed over.
    template <class T>
    static QObject* make(QObject* parent)
    {
        static_assert(std::is_base_of_v<QObject, T>, "registered classes are QObjects");
        if constexpr (std::is_base_of_v<QWidget, T>) {
            if (parent && !parent->isWidgetType())
                return nullptr;
            auto* parentWidget = static_cast<QWidget*>(parent);
            if constexpr (std::is_constructible_v<T, QWidget*>) {
                return new T(parentWidget);
            } else {
                auto* widget = new T();
                if (parentWidget)
                    widget->setParent(parentWidget);
                return widget;
            }
        } else if constexpr (std::is_constructible_v<T, QObject*>) {
            return new T(parent);
        } else {
            auto* object = new T();
            object->setParent(parent);
            return object;
        }
    }
};

#define GARAGEDESK_REGISTER_CLASSES(registrar) \
    extern "C" Q_DECL_EXPORT void garagedesk_register_classes(ClassRegistrar* registrar)
