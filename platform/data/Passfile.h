#pragma once

#include <QString>

// Why libpq would take no password from the pgpass file at `path`, in our own words (the system's
// own text, if any, in *detail); empty when the file can serve. libpq passes over such a file
// without a word and then reports only that no password was supplied. The account-set tool asks
// before it connects; a workstation whose connection did not open says it instead of the server.
QString passfileTrouble(const QString& path, QString* detail);
