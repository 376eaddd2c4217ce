#pragma once

#include <stdexcept>

#include "Database.h"
#include "Dialect.h"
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

// A SELECT that locks the rows it finds until the run's transaction ends (FOR UPDATE on the
// server; the file database's write lock already keeps every other writer out). A row that
// several documents write is read this way, or locked so before a sum over the documents is
// read, so that a second workstation waits for the first one's commit and then counts what it
// wrote. Where one run locks several such rows, it locks them in key order (ORDER BY in the
// SELECT), as every other run does, so that two runs never wait on each other.
inline QString locking(const QString& select, const Database* database)
{
    return select + database->dialect().forUpdate();
}
