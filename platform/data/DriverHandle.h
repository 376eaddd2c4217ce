#pragma once

#include <QByteArray>
#include <QVariant>

#include <initializer_list>

// The QtSql drivers hand out their native handles (connection, statement, result) as QVariants.
// The metatype keeps the name the driver declared, sometimes the struct's own behind a typedef
// ("pg_conn*" for PGconn*), so each accepted spelling is named. Null for any other handle.
template <typename T>
T* driverHandle(const QVariant& handle, std::initializer_list<const char*> typeNames)
{
    if (!handle.isValid())
        return nullptr;
    for (const char* name : typeNames) {
        if (qstrcmp(handle.typeName(), name) == 0)
            return *static_cast<T* const*>(handle.constData());
    }
    return nullptr;
}
