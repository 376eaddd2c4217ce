#include "PasswordHash.h"

#include <QRandomGenerator>
#include <QStringList>
#include <QtEndian>

#include <algorithm>
#include <atomic>
#include <cstring>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define GD_SHA_EXTENSIONS 1
#include <cpuid.h>
#include <immintrin.h>
#else
#define GD_SHA_EXTENSIONS 0
#endif

namespace {

const QString Scheme = QStringLiteral("pbkdf2-sha256");

// Stored texts come from the database; a forged iteration count must not stall the sign-in.
constexpr int MaxIterations = 10000000;

constexpr quint32 RoundConstants[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

quint32 rotr(quint32 x, int n)
{
    return (x >> n) | (x << (32 - n));
}

// One 64-byte block into the eight state words.
void compressPortable(quint32* state, const unsigned char* block)
{
    quint32 w[64];
    for (int i = 0; i < 16; ++i)
        w[i] = qFromBigEndian<quint32>(block + 4 * i);
    for (int i = 16; i < 64; ++i) {
        const quint32 s0 = rotr(w[i - 15], 7) ^ rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
        const quint32 s1 = rotr(w[i - 2], 17) ^ rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
        w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    quint32 a = state[0], b = state[1], c = state[2], d = state[3];
    quint32 e = state[4], f = state[5], g = state[6], h = state[7];
    for (int i = 0; i < 64; ++i) {
        const quint32 t1 = h + (rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25)) + ((e & f) ^ (~e & g)) + RoundConstants[i] + w[i];
        const quint32 t2 = (rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
        h = g;
        g = f;
        f = e;
        e = d + t1;
        d = c;
        c = b;
        b = a;
        a = t1 + t2;
    }
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    state[4] += e;
    state[5] += f;
    state[6] += g;
    state[7] += h;
}

#if GD_SHA_EXTENSIONS
// The same block with the processor's SHA-256 instructions, where it has them: several times
// faster, which is what lets a sign-in afford many iterations.
// The 64 rounds on a state kept as the instructions keep it (ABEF and CDGH), with the block's
// first sixteen words already in lanes, then the state before the block added.
__attribute__((target("sha,sse4.1,ssse3"), always_inline)) inline void shaRounds(__m128i& abef, __m128i& cdgh, __m128i w0,
                                                                                 __m128i w1, __m128i w2, __m128i w3)
{
    const __m128i abefBefore = abef;
    const __m128i cdghBefore = cdgh;
    __m128i w[4] = {w0, w1, w2, w3};
    for (int group = 0; group < 16; ++group) {
        __m128i& words = w[group % 4];
        if (group >= 4) {
            // words holds the group four back; the next three follow it in the ring.
            const __m128i& w3r = w[(group + 1) % 4];
            const __m128i& w2r = w[(group + 2) % 4];
            const __m128i& w1r = w[(group + 3) % 4];
            words = _mm_sha256msg2_epu32(_mm_add_epi32(_mm_sha256msg1_epu32(words, w3r), _mm_alignr_epi8(w1r, w2r, 4)), w1r);
        }
        __m128i message =
            _mm_add_epi32(words, _mm_loadu_si128(reinterpret_cast<const __m128i*>(RoundConstants + 4 * group)));
        cdgh = _mm_sha256rnds2_epu32(cdgh, abef, message);
        message = _mm_shuffle_epi32(message, 0x0E);
        abef = _mm_sha256rnds2_epu32(abef, cdgh, message);
    }
    abef = _mm_add_epi32(abef, abefBefore);
    cdgh = _mm_add_epi32(cdgh, cdghBefore);
}

// Eight state words (a..h) to the instructions' ABEF/CDGH and back.
__attribute__((target("sha,sse4.1,ssse3"), always_inline)) inline void loadState(const quint32* state, __m128i& abef,
                                                                                 __m128i& cdgh)
{
    const __m128i cdab = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state)), 0xB1);
    const __m128i efgh = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state + 4)), 0x1B);
    abef = _mm_alignr_epi8(cdab, efgh, 8);
    cdgh = _mm_blend_epi16(efgh, cdab, 0xF0);
}

__attribute__((target("sha,sse4.1,ssse3"), always_inline)) inline void stateWords(__m128i abef, __m128i cdgh, __m128i& abcd,
                                                                                  __m128i& efgh)
{
    const __m128i feba = _mm_shuffle_epi32(abef, 0x1B);
    const __m128i dchg = _mm_shuffle_epi32(cdgh, 0xB1);
    abcd = _mm_blend_epi16(feba, dchg, 0xF0);
    efgh = _mm_alignr_epi8(dchg, feba, 8);
}

// Four big-endian words from bytes, and back.
__attribute__((target("sha,sse4.1,ssse3"), always_inline)) inline __m128i bigEndianWords(const unsigned char* bytes)
{
    const __m128i byteSwap = _mm_set_epi64x(0x0c0d0e0f08090a0bULL, 0x0405060700010203ULL);
    return _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes)), byteSwap);
}

__attribute__((target("sha,sse4.1,ssse3"), always_inline)) inline void storeBigEndian(__m128i words, unsigned char* bytes)
{
    const __m128i byteSwap = _mm_set_epi64x(0x0c0d0e0f08090a0bULL, 0x0405060700010203ULL);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(bytes), _mm_shuffle_epi8(words, byteSwap));
}

__attribute__((target("sha,sse4.1,ssse3"))) void compressShaExtensions(quint32* state, const unsigned char* block)
{
    __m128i abef, cdgh;
    loadState(state, abef, cdgh);
    shaRounds(abef, cdgh, bigEndianWords(block), bigEndianWords(block + 16), bigEndianWords(block + 32),
              bigEndianWords(block + 48));
    __m128i abcd, efgh;
    stateWords(abef, cdgh, abcd, efgh);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state), abcd);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state + 4), efgh);
}

// The PBKDF2 iterations after the first under one HMAC key: u = HMAC(u), t ^= u, `rounds` times.
// A digest is the next block's first eight words as it stands, so u never leaves the registers:
// two blocks per iteration and nothing else. `u` and `t` are 32 bytes each, updated in place.
__attribute__((target("sha,sse4.1,ssse3"))) void pbkdf2RoundsShaExtensions(const quint32* innerState,
                                                                         const quint32* outerState, unsigned char* u,
                                                                         unsigned char* t, int rounds)
{
    __m128i innerAbef, innerCdgh, outerAbef, outerCdgh;
    loadState(innerState, innerAbef, innerCdgh);
    loadState(outerState, outerAbef, outerCdgh);
    // The padding of a 32-byte message after the 64-byte key block: 0x80, zeros, 768 bits.
    const __m128i pad0 = _mm_set_epi32(0, 0, 0, int(0x80000000u));
    const __m128i pad1 = _mm_set_epi32(768, 0, 0, 0);
    __m128i uLow = bigEndianWords(u), uHigh = bigEndianWords(u + 16);
    __m128i tLow = bigEndianWords(t), tHigh = bigEndianWords(t + 16);
    for (int i = 0; i < rounds; ++i) {
        __m128i abef = innerAbef, cdgh = innerCdgh;
        shaRounds(abef, cdgh, uLow, uHigh, pad0, pad1);
        __m128i innerLow, innerHigh;
        stateWords(abef, cdgh, innerLow, innerHigh);
        abef = outerAbef;
        cdgh = outerCdgh;
        shaRounds(abef, cdgh, innerLow, innerHigh, pad0, pad1);
        stateWords(abef, cdgh, uLow, uHigh);
        tLow = _mm_xor_si128(tLow, uLow);
        tHigh = _mm_xor_si128(tHigh, uHigh);
    }
    storeBigEndian(uLow, u);
    storeBigEndian(uHigh, u + 16);
    storeBigEndian(tLow, t);
    storeBigEndian(tHigh, t + 16);
}

bool hasShaExtensions()
{
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid(1, &a, &b, &c, &d) || !(c & bit_SSE4_1) || !(c & bit_SSSE3))
        return false;
    if (!__get_cpuid_count(7, 0, &a, &b, &c, &d))
        return false;
    return (b & bit_SHA) != 0;
}
#endif

using CompressFunction = void (*)(quint32*, const unsigned char*);

std::atomic<bool> processorHashing{true};

CompressFunction compressBlock()
{
#if GD_SHA_EXTENSIONS
    static const bool present = hasShaExtensions();
    if (present && processorHashing.load(std::memory_order_relaxed))
        return compressShaExtensions;
#endif
    return compressPortable;
}

// Whether the PBKDF2 rounds run on the processor's SHA-256 instructions.
bool processorRounds()
{
#if GD_SHA_EXTENSIONS
    return compressBlock() == compressShaExtensions;
#else
    return false;
#endif
}

// SHA-256 (FIPS 180-4) with a state that can be copied. HMAC hashes the padded key once per
// message in each of its two passes; PBKDF2 runs thousands of HMACs under one key, so the states
// after the two key blocks are computed once per password and copied for every iteration.
class Sha256
{
public:
    static constexpr int BlockBytes = 64;
    static constexpr int DigestBytes = 32;

    void add(const unsigned char* data, size_t size)
    {
        m_length += size;
        if (m_buffered > 0) {
            const size_t take = std::min(size, size_t(BlockBytes) - m_buffered);
            std::memcpy(m_buffer + m_buffered, data, take);
            m_buffered += take;
            data += take;
            size -= take;
            if (m_buffered < size_t(BlockBytes))
                return;
            compress(m_buffer);
            m_buffered = 0;
        }
        for (; size >= size_t(BlockBytes); data += BlockBytes, size -= BlockBytes)
            compress(data);
        std::memcpy(m_buffer, data, size);
        m_buffered = size;
    }

    void finish(unsigned char* digest)
    {
        const quint64 bits = quint64(m_length) * 8;
        const unsigned char one = 0x80;
        add(&one, 1);
        const unsigned char zero[BlockBytes] = {};
        add(zero, (BlockBytes + 56 - m_buffered) % BlockBytes);
        unsigned char size[8];
        qToBigEndian(bits, size);
        add(size, 8);
        for (int i = 0; i < 8; ++i)
            qToBigEndian(m_state[i], digest + 4 * i);
    }

    // The digest of one message of exactly 32 bytes after the state so far, when nothing is
    // buffered and whole blocks were hashed: the PBKDF2 inner loop, without the general paths.
    void finishDigest(const unsigned char* message, unsigned char* digest)
    {
        unsigned char block[BlockBytes] = {};
        std::memcpy(block, message, DigestBytes);
        block[DigestBytes] = 0x80;
        qToBigEndian(quint64(m_length + DigestBytes) * 8, block + 56);
        compress(block);
        for (int i = 0; i < 8; ++i)
            qToBigEndian(m_state[i], digest + 4 * i);
    }

    // The state words; meaningful as a chaining value only after whole blocks.
    const quint32* state() const { return m_state; }
    bool atBlockBoundary() const { return m_buffered == 0 && m_length % BlockBytes == 0; }

private:
    void compress(const unsigned char* block) { compressBlock()(m_state, block); }

    quint32 m_state[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                          0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    quint64 m_length = 0;
    unsigned char m_buffer[BlockBytes] = {};
    size_t m_buffered = 0;
};

// HMAC-SHA256 (RFC 2104) under one key: the inner and outer states after the padded key.
class HmacSha256
{
public:
    explicit HmacSha256(const QByteArray& key)
    {
        unsigned char block[Sha256::BlockBytes] = {};
        if (key.size() > Sha256::BlockBytes) {
            Sha256 hash;
            hash.add(reinterpret_cast<const unsigned char*>(key.constData()), size_t(key.size()));
            hash.finish(block);
        } else {
            std::memcpy(block, key.constData(), size_t(key.size()));
        }
        unsigned char pad[Sha256::BlockBytes];
        for (int i = 0; i < Sha256::BlockBytes; ++i)
            pad[i] = block[i] ^ 0x36;
        m_inner.add(pad, sizeof pad);
        for (int i = 0; i < Sha256::BlockBytes; ++i)
            pad[i] = block[i] ^ 0x5c;
        m_outer.add(pad, sizeof pad);
        secureZero(block, sizeof block);
        secureZero(pad, sizeof pad);
    }

    // The code of a message of any length.
    void code(const QByteArray& message1, const unsigned char* message2, size_t size2, unsigned char* out) const
    {
        Sha256 inner = m_inner;
        inner.add(reinterpret_cast<const unsigned char*>(message1.constData()), size_t(message1.size()));
        inner.add(message2, size2);
        unsigned char digest[Sha256::DigestBytes];
        inner.finish(digest);
        Sha256 outer = m_outer;
        outer.finishDigest(digest, out);
    }

    // The code of a 32-byte message (a previous code); may write over its input.
    void codeOfDigest(const unsigned char* message, unsigned char* out) const
    {
        unsigned char digest[Sha256::DigestBytes];
        Sha256 inner = m_inner;
        inner.finishDigest(message, digest);
        Sha256 outer = m_outer;
        outer.finishDigest(digest, out);
    }

    const Sha256& inner() const { return m_inner; }
    const Sha256& outer() const { return m_outer; }

    static void secureZero(void* data, size_t size)
    {
        volatile unsigned char* p = static_cast<volatile unsigned char*>(data);
        while (size-- > 0)
            *p++ = 0;
    }

private:
    Sha256 m_inner;
    Sha256 m_outer;
};

} // namespace

QByteArray PasswordHash::pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int iterations,
                                      int length)
{
    QByteArray result;
    if (iterations < 1 || length < 1)
        return result;
    const HmacSha256 mac(password);
    for (quint32 block = 1; result.size() < length; ++block) {
        unsigned char index[4];
        qToBigEndian(block, index);
        unsigned char u[Sha256::DigestBytes];
        mac.code(salt, index, sizeof index, u);
        unsigned char t[Sha256::DigestBytes];
        std::memcpy(t, u, sizeof t);
        if (iterations > 1 && processorRounds() && mac.inner().atBlockBoundary() && mac.outer().atBlockBoundary()) {
#if GD_SHA_EXTENSIONS
            pbkdf2RoundsShaExtensions(mac.inner().state(), mac.outer().state(), u, t, iterations - 1);
#endif
        } else {
            for (int i = 1; i < iterations; ++i) {
                mac.codeOfDigest(u, u);
                for (int j = 0; j < Sha256::DigestBytes; ++j)
                    t[j] ^= u[j];
            }
        }
        result.append(reinterpret_cast<const char*>(t), sizeof t);
        HmacSha256::secureZero(u, sizeof u);
        HmacSha256::secureZero(t, sizeof t);
    }
    result.truncate(length);
    return result;
}

void PasswordHash::setProcessorHashing(bool enabled)
{
    processorHashing.store(enabled, std::memory_order_relaxed);
}

bool PasswordHash::constantTimeEquals(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (int i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a.at(i) ^ b.at(i));
    return diff == 0;
}

QString PasswordHash::make(const QString& password, int iterations)
{
    QByteArray salt(SaltBytes, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), SaltBytes / 4);
    const QByteArray hash = pbkdf2Sha256(password.toUtf8(), salt, iterations, HashBytes);
    return QStringList{Scheme, QString::number(iterations), QString::fromLatin1(salt.toBase64()),
                       QString::fromLatin1(hash.toBase64())}
        .join(QLatin1Char('$'));
}

bool PasswordHash::verify(const QString& password, const QString& stored)
{
    const QStringList parts = stored.split(QLatin1Char('$'));
    if (parts.size() != 4 || parts.at(0) != Scheme)
        return false;
    bool ok = false;
    const int iterations = parts.at(1).toInt(&ok);
    if (!ok || iterations < 1 || iterations > MaxIterations)
        return false;
    const QByteArray salt = QByteArray::fromBase64(parts.at(2).toLatin1());
    const QByteArray expected = QByteArray::fromBase64(parts.at(3).toLatin1());
    if (salt.isEmpty() || expected.isEmpty())
        return false;
    return constantTimeEquals(pbkdf2Sha256(password.toUtf8(), salt, iterations, int(expected.size())),
                              expected);
}
