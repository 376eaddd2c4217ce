#pragma once

#include <QByteArray>
#include <QString>

// Decoding of the Base64 texts that the navigation's pilot pages carry: captions and file names
// as encoded words, icons as Base64 text. Blanks and line breaks anywhere are skipped; missing pad
// characters are supplied. Anything else that is not Base64 (a foreign character, a pad character
// inside the text, a lone trailing character) rejects the whole input.

// False, with `out` empty, for input that is not Base64.
bool Base64Decode(const QByteArray& text, QByteArray& out);

// The decoded bytes read in the Chinese code page of the older installations (GB18030); empty
// text for empty or invalid input.
QString Base64DecodeText(const QString& text);

// "=?gb2312?B?" + Base64 + "?=" gives the decoded text; any other text, and an encoded word whose
// Base64 is invalid, comes back unchanged.
QString DecodeMimeWord(const QString& text);

// Writes the decoded bytes to the file, replacing it. Nothing is written for an empty or invalid
// text; false then and when the file cannot be written.
bool Base64ToFile(const QString& path, const QString& text);
