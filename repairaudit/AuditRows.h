#pragma once

#include <stdexcept>

#include "Database.h"
#include "Recordset.h"
#include "SqlCommand.h"

// The rows of a read inside an FHDj. A read that fails throws, so that the auditor's frame reports
// it as a caught failure ("FHDJ::" + the database's description) and the auditor gives False.
inline Recordset auditRows(SqlCommand query, Database* database)
{
    Recordset rows = query.Recordset();
    if (!rows.isValid())
        throw std::runtime_error(database->Errors().Description().toStdString());
    return rows;
}
