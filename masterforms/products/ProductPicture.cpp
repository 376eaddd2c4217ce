/*
 * Reads the first attachment row filed for a product under the product card's program number,
 * unpacks it when it is marked as compressed, and decodes the bytes into an image.
 */
#include "ProductPicture.h"

#include "Database.h"
#include "ProgramNumbers.h"
#include "Recordset.h"
#include "SqlCommand.h"
#include "UnzipFile.h"
#include "ValueConverter.h"

namespace ProductPicture {

QImage read(Database& db, qint64 productId)
{
    if (productId <= 0)
        return {};
    Recordset rs = db.Command(QStringLiteral("select filesize,isCompress,contents,fileName from pubattach where progID=:prog"
                                             " and style=1 and ID=:id order by rowIndex"))
                       .bind(QStringLiteral("prog"), ProgramNumber::ProductCard)
                       .bind(QStringLiteral("id"), productId)
                       .Recordset();
    // A stored size of zero or less counts as no picture, and the contents are then not looked at.
    if (!rs.isValid() || rs.IsEmpty() || ValueConverter::ToLong(rs.Fields(0)) <= 0)
        return {};
    QByteArray bytes = rs.Fields(2).toByteArray();
    if (ValueConverter::ToLong(rs.Fields(1)) == 1) {
        // Only the picture's own member is unpacked, in memory.
        QByteArray picture;
        QString problem;
        UnzipStoredFile(bytes, ValueConverter::ToText(rs.Fields(3)), &picture, &problem);
        bytes = picture;
    }
    // Bytes Qt cannot decode give a null image, so callers need test only isNull.
    return QImage::fromData(bytes);
}

}  // namespace ProductPicture
