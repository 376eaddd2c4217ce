#pragma once

#include <QImage>

class Database;

// The picture the product card keeps with a product (pubattach, program 200020, style 1), read
// for a preview. The bytes are decoded in memory as an image, whatever the stored file name says;
// a zipped picture is unpacked into a private temporary folder that is removed again. Nothing
// stored is ever opened with another program. Null when the product has no picture or its bytes
// are no image.
namespace ProductPicture {

QImage read(Database& db, qint64 productId);

}  // namespace ProductPicture
