#pragma once

#include <QString>

class Database;

// The contact type and code of a partner that a document creates on the way (a new owner saved
// with a repair order), as the partner card would give them: a detail type that the partner
// pickers list, and the next code of that type's series.
namespace PartnerCode {

// The first detail type (是否明细=1) of the kind (属性: 2 customers) in the order of the type
// codes; 0 when the kind has none. False with the database's text.
bool firstDetailType(Database& db, int kind, qint64* typeId, QString* error);

// The code after the highest one of the type's partners, as the partner card proposes it; for a
// type without partners the type's own code followed by "001". A code that another partner holds
// already moves on. False with the database's text.
bool nextCode(Database& db, qint64 typeId, QString* code, QString* error);

} // namespace PartnerCode
