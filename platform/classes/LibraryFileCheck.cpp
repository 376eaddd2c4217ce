/*
 * Judges a library file from its ELF headers before it is loaded, and words the loader's refusals
 * for the user. The check goes from the magic bytes to the file header, the program header table
 * and then the segments, each step relying on the sizes the one before has proved, and stops at
 * the first fault. The translation of loader messages is separate and works on text alone.
 */
#include "LibraryFileCheck.h"

#include <QFile>
#include <QRegularExpression>
#include <QVarLengthArray>

#include <elf.h>

#include <cstring>
#include <type_traits>

namespace {

// The word size and byte order of this process: a library of another kind can never load here.
#if __SIZEOF_POINTER__ == 8
using Header = Elf64_Ehdr;
using ProgramHeader = Elf64_Phdr;
constexpr unsigned char nativeClass = ELFCLASS64;
#else
using Header = Elf32_Ehdr;
using ProgramHeader = Elf32_Phdr;
constexpr unsigned char nativeClass = ELFCLASS32;
#endif
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
constexpr unsigned char nativeData = ELFDATA2LSB;
#else
constexpr unsigned char nativeData = ELFDATA2MSB;
#endif

// Whether [offset, offset + length) lies within a file of `size` bytes, without overflowing.
bool withinFile(quint64 offset, quint64 length, quint64 size)
{
    // Subtracting avoids the wrap that offset + length could have, and the first test keeps the
    // subtraction from wrapping. With size 100, offset 90 and length 20, 20 <= 10 fails.
    return offset <= size && length <= size - offset;
}

// The bytes are copied straight over `out`, hence the demand for trivially copyable types; a short
// read counts as failure.
template <class T>
bool readAt(QFile& file, quint64 offset, T* out, qsizetype count = 1)
{
    static_assert(std::is_trivially_copyable_v<T>);
    const qint64 bytes = qint64(sizeof(T)) * count;
    return file.seek(qint64(offset)) && file.read(reinterpret_cast<char*>(out), bytes) == bytes;
}

QString unreadable(const QFile& file)
{
    return file.error() == QFileDevice::PermissionsError ? QStringLiteral("没有读取该文件的权限")
                                                         : QStringLiteral("无法读取该文件");
}

} // namespace

QString LibraryFileCheck::problem(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return unreadable(file);
    const quint64 size = quint64(file.size());

    char magic[SELFMAG];
    // The magic comes before the full header, so a short text file is called no library, while a
    // 20-byte stump of a real one is called incomplete.
    if (size < sizeof magic || !readAt(file, 0, &magic) || std::memcmp(magic, ELFMAG, SELFMAG) != 0)
        return QStringLiteral("它不是共享库");
    Header header;
    if (size < sizeof header || !readAt(file, 0, &header))
        return QStringLiteral("文件不完整（文件太短，容不下库的文件头）");
    if (header.e_ident[EI_CLASS] != nativeClass || header.e_ident[EI_DATA] != nativeData
        || header.e_ident[EI_VERSION] != EV_CURRENT)
        return QStringLiteral("它是别种机器的库，本机不能加载");
    if (header.e_type != ET_DYN)
        return QStringLiteral("它不是共享库（不是可动态加载的对象）");
    // The table is read as an array of ProgramHeader, so the entry size must match exactly.
    // PN_XNUM means that the real count is kept elsewhere, so e_phnum cannot serve as one.
    if (header.e_phentsize != sizeof(ProgramHeader) || header.e_phnum == 0 || header.e_phnum == PN_XNUM)
        return QStringLiteral("它的程序头已损坏");
    // For example, 9 headers of 56 bytes in a 64-bit library need 504 bytes from e_phoff on.
    const quint64 tableBytes = quint64(header.e_phnum) * sizeof(ProgramHeader);
    if (!withinFile(header.e_phoff, tableBytes, size))
        return QStringLiteral("文件不完整（程序头超出了文件末尾）");

    QVarLengthArray<ProgramHeader, 16> segments(header.e_phnum);
    if (!readAt(file, header.e_phoff, segments.data(), segments.size()))
        return unreadable(file);
    bool loadable = false;
    for (const ProgramHeader& segment : segments) {
        if (segment.p_type == PT_LOAD)
            loadable = true;
        // Segments of all types are checked, not just PT_LOAD. One without file contents takes no
        // bytes of the file, so its offset does not matter.
        if (segment.p_filesz > 0 && !withinFile(segment.p_offset, segment.p_filesz, size))
            return QStringLiteral("文件不完整（从位置 %2 起的 %1 字节的段超出了文件末尾 %3）")
                .arg(quint64(segment.p_filesz))
                .arg(quint64(segment.p_offset))
                .arg(size);
    }
    if (!loadable)
        return QStringLiteral("它不是共享库（没有可加载的内容）");
    return {};
}

QString LibraryFileCheck::loaderReason(const QString& loaderText)
{
    // The loader's own words (the C library's, in English) for the faults a plug-in file meets.
    struct Pattern
    {
        const char* expression;
        const char* reason;  // %1: what the expression captured
    };
    // Tried from top to bottom, and the first match decides. "libx.so: cannot open shared object
    // file" captures "libx.so" for %1.
    static const Pattern patterns[] = {
        {R"(([^\s:()]+): cannot open shared object file)", "它依赖的库 %1 找不到"},
        {R"(undefined symbol: ([^\s,()]+))", "它用到的符号 %1 在已加载的库中找不到"},
        {R"(version `([^']+)' not found)", "它要求的库版本 %1 找不到"},
        {R"(invalid ELF header)", "它不是共享库"},
        {R"(wrong ELF class)", "它是别种机器的库，本机不能加载"},
        {R"(Permission denied)", "没有读取该文件的权限"},
        {R"(file too short)", "文件不完整"},
    };
    for (const Pattern& pattern : patterns) {
        const QRegularExpressionMatch match = QRegularExpression(QString::fromLatin1(pattern.expression)).match(loaderText);
        if (match.hasMatch()) {
            const QString reason = QString::fromUtf8(pattern.reason);
            // Expressions without a group have 0 as their last captured index, and their reasons
            // have no %1 to fill.
            return match.lastCapturedIndex() >= 1 ? reason.arg(match.captured(1)) : reason;
        }
    }
    return QStringLiteral("系统加载器拒绝了它（%1）").arg(loaderText);
}
