#include "RowDeflate.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace mfc {

namespace {

constexpr size_t kBatchBytes = 128 * 1024;
constexpr size_t kMinMatch = 3;
constexpr size_t kMaxMatch = 258;
constexpr size_t kMaxDistance = 32768;
constexpr std::uint32_t kMatch = 0x80000000u;
constexpr int kLengthShift = 15;
constexpr std::uint32_t kDistanceMask = (1u << kLengthShift) - 1;
// Matches found by hash are at least this long: a short one far back
// costs about as much as its literals.
constexpr size_t kMinHashMatch = 6;
constexpr int kHashBits = 14;
constexpr int kEndOfBlock = 256;
constexpr int kLiteralLengthSymbols = 286;
constexpr int kDistanceSymbols = 30;
constexpr int kCodeLengthSymbols = 19;
constexpr int kMaxCodeLength = 15;
constexpr int kMaxCodeLengthCodeLength = 7;
// The most bits a match takes: length code and extra bits, distance code
// and extra bits.
constexpr size_t kMostBytesPerToken = (15 + 5 + 15 + 13 + 7) / 8;
// A block's header at most: 3 + 14 bits, 19 x 3 bits, 316 lengths of 7 + 7 bits.
constexpr size_t kMostHeaderBytes = 600;

constexpr std::uint16_t kLengthBase[] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                         31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::uint8_t kLengthExtra[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                         2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::uint16_t kDistanceBase[] = {1,    2,    3,    4,    5,    7,     9,     13,    17,  25,
                                           33,   49,   65,   97,   129,  193,   257,   385,   513, 769,
                                           1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::uint8_t kDistanceExtra[] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                           6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
// The order in which the code lengths of the code-length code are sent.
constexpr std::uint8_t kCodeLengthOrder[] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

// The length code (0 for 257) of every match length.
const std::array<std::uint8_t, kMaxMatch + 1>& LengthCodes()
{
    static const auto codes = [] {
        std::array<std::uint8_t, kMaxMatch + 1> table{};
        for (std::uint8_t code = 0; code < 28; ++code) {
            for (int k = 0; k < 1 << kLengthExtra[code]; ++k) {
                table[kLengthBase[code] + k] = code;
            }
        }
        table[kMaxMatch] = 28;
        return table;
    }();
    return codes;
}

// The distance code of every distance: those to 256 by distance - 1, the
// rest by (distance - 1) / 128 from 256 on.
const std::array<std::uint8_t, 512>& DistanceCodes()
{
    static const auto codes = [] {
        std::array<std::uint8_t, 512> table{};
        for (std::uint8_t code = 0; code < kDistanceSymbols; ++code) {
            const size_t first = kDistanceBase[code] - 1u;
            const size_t last = first + (size_t(1) << kDistanceExtra[code]) - 1;
            for (size_t d = first; d <= last; ++d) {
                table[d < 256 ? d : 256 + (d >> 7)] = code;
            }
        }
        return table;
    }();
    return codes;
}

int DistanceCode(std::uint32_t distance)
{
    const std::uint32_t d = distance - 1;
    return DistanceCodes()[d < 256 ? d : 256 + (d >> 7)];
}

std::uint32_t HashOf(const std::uint8_t* p)
{
    std::uint32_t four;
    std::memcpy(&four, p, 4);
    return (four * 2654435761u) >> (32 - kHashBits);
}

// Eight bytes read as a number have the first byte lowest.
static_assert(std::endian::native == std::endian::little);

// How many bytes from a equal those from b, at most max, compared eight at a
// time: the lowest differing bit is in the first byte that differs.
size_t MatchLength(const std::uint8_t* a, const std::uint8_t* b, size_t max)
{
    size_t n = 0;
    while (n + 8 <= max) {
        std::uint64_t x;
        std::uint64_t y;
        std::memcpy(&x, a + n, 8);
        std::memcpy(&y, b + n, 8);
        if (x != y) {
            return n + static_cast<size_t>(std::countr_zero(x ^ y)) / 8;
        }
        n += 8;
    }
    while (n < max && a[n] == b[n]) {
        ++n;
    }
    return n;
}

// Whether the three bytes at p equal those distance before: most places
// match in no way, and this settles them without a call.
bool StartsMatch(const std::uint8_t* p, size_t distance)
{
    const auto back = static_cast<std::ptrdiff_t>(distance);
    return p[0] == p[-back] && p[1] == p[1 - back] && p[2] == p[2 - back];
}

// At least two symbols get codes: a code of one symbol is one that not
// every decoder takes.
void KeepTwoSymbols(std::uint32_t* counts, int n)
{
    int used = static_cast<int>(std::count_if(counts, counts + n, [](std::uint32_t c) { return c != 0; }));
    for (int s = 0; used < 2 && s < n; ++s) {
        if (counts[s] == 0) {
            counts[s] = 1;
            ++used;
        }
    }
}

// Huffman code lengths of at most maxLength bits for the symbols counted.
void CodeLengths(const std::uint32_t* counts, int n, int maxLength, std::uint8_t* lengths)
{
    std::fill(lengths, lengths + n, 0);
    struct Leaf {
        std::uint32_t count;
        int symbol;
    };
    Leaf leaves[kLiteralLengthSymbols];
    int m = 0;
    for (int s = 0; s < n; ++s) {
        if (counts[s] != 0) {
            leaves[m++] = {counts[s], s};
        }
    }
    std::sort(leaves, leaves + m, [](const Leaf& a, const Leaf& b) {
        return a.count != b.count ? a.count < b.count : a.symbol < b.symbol;
    });
    // The tree by two queues, leaves and joined nodes, each in order of weight.
    std::uint64_t weight[2 * kLiteralLengthSymbols];
    int parent[2 * kLiteralLengthSymbols];
    for (int i = 0; i < m; ++i) {
        weight[i] = leaves[i].count;
    }
    int nextLeaf = 0;
    int nextJoined = m;
    const auto lightest = [&](int made) {
        return nextLeaf < m && (nextJoined >= made || weight[nextLeaf] <= weight[nextJoined]) ? nextLeaf++
                                                                                               : nextJoined++;
    };
    for (int made = m; made < 2 * m - 1; ++made) {
        const int a = lightest(made);
        const int b = lightest(made);
        weight[made] = weight[a] + weight[b];
        parent[a] = parent[b] = made;
    }
    // Depths from the root down; codes longer than allowed are cut to the
    // longest, then leaves moved down a level until the code is whole again.
    int depth[2 * kLiteralLengthSymbols];
    int perLength[kMaxCodeLength + 1] = {};
    depth[2 * m - 2] = 0;
    for (int i = 2 * m - 3; i >= 0; --i) {
        depth[i] = depth[parent[i]] + 1;
    }
    for (int i = 0; i < m; ++i) {
        ++perLength[std::min(depth[i], maxLength)];
    }
    std::uint64_t kraft = 0;
    for (int length = 1; length <= maxLength; ++length) {
        kraft += std::uint64_t(perLength[length]) << (maxLength - length);
    }
    for (; kraft > (std::uint64_t(1) << maxLength); --kraft) {
        --perLength[maxLength];
        for (int length = maxLength - 1; length > 0; --length) {
            if (perLength[length] != 0) {
                --perLength[length];
                perLength[length + 1] += 2;
                break;
            }
        }
    }
    // The rarest symbols get the longest codes.
    int leaf = 0;
    for (int length = maxLength; length > 0; --length) {
        for (int k = 0; k < perLength[length]; ++k) {
            lengths[leaves[leaf++].symbol] = static_cast<std::uint8_t>(length);
        }
    }
}

// Canonical codes for the lengths, bit-reversed: deflate sends codes from
// their first bit and the writer fills bytes from the low bit.
void Codes(const std::uint8_t* lengths, int n, std::uint16_t* codes)
{
    int perLength[kMaxCodeLength + 1] = {};
    for (int s = 0; s < n; ++s) {
        ++perLength[lengths[s]];
    }
    perLength[0] = 0;
    int next[kMaxCodeLength + 1] = {};
    int code = 0;
    for (int length = 1; length <= kMaxCodeLength; ++length) {
        code = (code + perLength[length - 1]) << 1;
        next[length] = code;
    }
    for (int s = 0; s < n; ++s) {
        const int length = lengths[s];
        if (length == 0) {
            codes[s] = 0;
            continue;
        }
        const int value = next[length]++;
        int reversed = 0;
        for (int bit = 0; bit < length; ++bit) {
            reversed |= ((value >> bit) & 1) << (length - 1 - bit);
        }
        codes[s] = static_cast<std::uint16_t>(reversed);
    }
}

struct HuffmanCode {
    std::uint8_t lengths[kLiteralLengthSymbols];
    std::uint16_t codes[kLiteralLengthSymbols];

    void Make(std::uint32_t* counts, int n, int maxLength)
    {
        KeepTwoSymbols(counts, n);
        CodeLengths(counts, n, maxLength, lengths);
        Codes(lengths, n, codes);
    }
};

// The code lengths of both codes as the code-length alphabet sends them:
// symbol | extra bits' value << 8.
std::vector<std::uint16_t> RunLengthCoded(const std::uint8_t* lengths, int n)
{
    std::vector<std::uint16_t> symbols;
    for (int i = 0; i < n;) {
        const std::uint8_t length = lengths[i];
        int run = 1;
        while (i + run < n && lengths[i + run] == length) {
            ++run;
        }
        i += run;
        if (length == 0) {
            for (; run >= 11; run -= std::min(run, 138)) {
                symbols.push_back(static_cast<std::uint16_t>(18 | (std::min(run, 138) - 11) << 8));
            }
            if (run >= 3) {
                symbols.push_back(static_cast<std::uint16_t>(17 | (run - 3) << 8));
                run = 0;
            }
        } else {
            symbols.push_back(length);
            for (--run; run >= 3; run -= std::min(run, 6)) {
                symbols.push_back(static_cast<std::uint16_t>(16 | (std::min(run, 6) - 3) << 8));
            }
        }
        for (; run > 0; --run) {
            symbols.push_back(length);
        }
    }
    return symbols;
}

// Bits into bytes, the first bit lowest, with room made beforehand. Kept
// in a local so that its state stays in registers while bytes are stored.
class BitWriter {
public:
    BitWriter(std::uint8_t* next, std::uint64_t bits, int count) : m_next(next), m_bits(bits), m_count(count) {}
    // At most 32 bits at a time.
    void Put(std::uint32_t bits, int count)
    {
        m_bits |= std::uint64_t(bits) << m_count;
        m_count += count;
        if (m_count >= 32) {
            const auto word = static_cast<std::uint32_t>(m_bits);
            const std::uint8_t bytes[] = {std::uint8_t(word), std::uint8_t(word >> 8), std::uint8_t(word >> 16),
                                          std::uint8_t(word >> 24)};
            std::memcpy(m_next, bytes, 4);
            m_next += 4;
            m_bits >>= 32;
            m_count -= 32;
        }
    }
    std::uint8_t* Next() const { return m_next; }
    std::uint64_t Bits() const { return m_bits; }
    int Count() const { return m_count; }

private:
    std::uint8_t* m_next;
    std::uint64_t m_bits;
    int m_count;
};

} // namespace

void RowDeflater::Start(size_t rowSize)
{
    m_rowSize = std::max<size_t>(rowSize, 1);
    m_batchRows = std::max<size_t>(1, kBatchBytes / m_rowSize);
    m_buffer.resize(kMaxDistance + m_rowSize * m_batchRows);
    m_history = 0;
    m_rows = 0;
    m_seen.assign(size_t(1) << kHashBits, 0);
    m_bufferOffset = 0;
    m_used = 0;
    m_bits = 0;
    m_bitCount = 0;
}

std::uint8_t* RowDeflater::NextRow()
{
    if (m_rows == m_batchRows) {
        CompressBatch(false);
    }
    return m_buffer.data() + m_history + m_rowSize * m_rows++;
}

void RowDeflater::Finish()
{
    CompressBatch(true);
    while (m_bitCount > 0) {
        m_out[m_used++] = static_cast<std::uint8_t>(m_bits);
        m_bits >>= 8;
        m_bitCount -= 8;
    }
    m_bitCount = 0;
}

void RowDeflater::CompressBatch(bool last)
{
    std::uint8_t* batch = m_buffer.data() + m_history;
    std::uint8_t* end = batch + m_rows * m_rowSize;
    Tokenize(batch, end);
    WriteBlock(last);
    // The window's worth of what came before stays for the next batch.
    const size_t kept = std::min(kMaxDistance, static_cast<size_t>(end - m_buffer.data()));
    std::memmove(m_buffer.data(), end - kept, kept);
    m_bufferOffset += static_cast<std::uint64_t>(end - m_buffer.data()) - kept;
    m_history = kept;
    m_rows = 0;
}

void RowDeflater::Tokenize(const std::uint8_t* begin, const std::uint8_t* end)
{
    m_tokens.clear();
    const std::uint8_t* earliest = m_buffer.data();
    const bool rowsAbove = m_rowSize <= kMaxDistance;
    const auto offsetOf = [&](const std::uint8_t* p) {
        return static_cast<std::uint32_t>(m_bufferOffset + static_cast<std::uint64_t>(p - earliest));
    };
    for (const std::uint8_t* p = begin; p < end;) {
        const size_t most = std::min<size_t>(kMaxMatch, static_cast<size_t>(end - p));
        size_t length = 0;
        size_t distance = 0;
        const auto consider = [&](size_t back) {
            const size_t found = MatchLength(p, p - back, most);
            if (found > length) {
                length = found;
                distance = back;
            }
        };
        if (most >= kMinMatch) {
            const auto before = static_cast<size_t>(p - earliest);
            if (rowsAbove && before >= m_rowSize && StartsMatch(p, m_rowSize)) {
                consider(m_rowSize);
            }
            if (length < most && before >= 1 && StartsMatch(p, 1)) {
                consider(1);
            }
            if (length < kMinHashMatch * 2 && most >= kMinHashMatch) {
                std::uint32_t& seen = m_seen[HashOf(p)];
                // A stale offset (or one wrapped past 4 GB) points at other
                // bytes, which the match then checks.
                const std::uint32_t back = offsetOf(p) - seen;
                seen = offsetOf(p);
                if (back >= 2 && back <= std::min(before, kMaxDistance) && StartsMatch(p, back)) {
                    consider(back);
                }
            }
        }
        const size_t least = distance == 1 || distance == m_rowSize ? kMinMatch : kMinHashMatch;
        if (length >= least) {
            m_tokens.push_back(kMatch | static_cast<std::uint32_t>(length) << kLengthShift |
                               static_cast<std::uint32_t>(distance - 1));
            p += length;
        } else {
            m_tokens.push_back(*p++);
        }
    }
}

void RowDeflater::WriteBlock(bool last)
{
    const auto& lengthCodes = LengthCodes();
    std::uint32_t literalCounts[kLiteralLengthSymbols] = {};
    std::uint32_t distanceCounts[kLiteralLengthSymbols] = {};
    for (const std::uint32_t token : m_tokens) {
        if (token & kMatch) {
            ++literalCounts[257 + lengthCodes[(token & ~kMatch) >> kLengthShift]];
            ++distanceCounts[DistanceCode((token & kDistanceMask) + 1)];
        } else {
            ++literalCounts[token];
        }
    }
    literalCounts[kEndOfBlock] = 1;
    HuffmanCode literals;
    HuffmanCode distanceCode;
    literals.Make(literalCounts, kLiteralLengthSymbols, kMaxCodeLength);
    distanceCode.Make(distanceCounts, kDistanceSymbols, kMaxCodeLength);

    int literalsSent = kLiteralLengthSymbols;
    while (literalsSent > 257 && literals.lengths[literalsSent - 1] == 0) {
        --literalsSent;
    }
    int distancesSent = kDistanceSymbols;
    while (distancesSent > 1 && distanceCode.lengths[distancesSent - 1] == 0) {
        --distancesSent;
    }
    std::uint8_t allLengths[kLiteralLengthSymbols + kDistanceSymbols];
    std::copy(literals.lengths, literals.lengths + literalsSent, allLengths);
    std::copy(distanceCode.lengths, distanceCode.lengths + distancesSent, allLengths + literalsSent);
    const std::vector<std::uint16_t> lengthSymbols = RunLengthCoded(allLengths, literalsSent + distancesSent);
    std::uint32_t lengthCounts[kLiteralLengthSymbols] = {};
    for (const std::uint16_t symbol : lengthSymbols) {
        ++lengthCounts[symbol & 0xFF];
    }
    HuffmanCode lengthCode;
    lengthCode.Make(lengthCounts, kCodeLengthSymbols, kMaxCodeLengthCodeLength);
    int lengthCodesSent = kCodeLengthSymbols;
    while (lengthCodesSent > 4 && lengthCode.lengths[kCodeLengthOrder[lengthCodesSent - 1]] == 0) {
        --lengthCodesSent;
    }

    const size_t most = m_used + kMostHeaderBytes + m_tokens.size() * kMostBytesPerToken;
    if (m_out.size() < most) {
        m_out.resize(std::max(most, 2 * m_out.size()));
    }
    BitWriter out(m_out.data() + m_used, m_bits, m_bitCount);
    out.Put(last ? 1 : 0, 1);
    out.Put(2, 2); // dynamic Huffman codes
    out.Put(static_cast<std::uint32_t>(literalsSent - 257), 5);
    out.Put(static_cast<std::uint32_t>(distancesSent - 1), 5);
    out.Put(static_cast<std::uint32_t>(lengthCodesSent - 4), 4);
    for (int i = 0; i < lengthCodesSent; ++i) {
        out.Put(lengthCode.lengths[kCodeLengthOrder[i]], 3);
    }
    for (const std::uint16_t symbol : lengthSymbols) {
        const int s = symbol & 0xFF;
        out.Put(lengthCode.codes[s], lengthCode.lengths[s]);
        if (s >= 16) {
            out.Put(symbol >> 8, s == 16 ? 2 : s == 17 ? 3 : 7);
        }
    }
    // A length's code and extra bits go out together, as do a distance's.
    for (const std::uint32_t token : m_tokens) {
        if (!(token & kMatch)) {
            out.Put(literals.codes[token], literals.lengths[token]);
            continue;
        }
        const std::uint32_t length = (token & ~kMatch) >> kLengthShift;
        const int code = lengthCodes[length];
        const int symbol = 257 + code;
        out.Put(literals.codes[symbol] | (length - kLengthBase[code]) << literals.lengths[symbol],
                literals.lengths[symbol] + kLengthExtra[code]);
        const std::uint32_t distance = (token & kDistanceMask) + 1;
        const int distanceSymbol = DistanceCode(distance);
        out.Put(distanceCode.codes[distanceSymbol] | (distance - kDistanceBase[distanceSymbol])
                                                         << distanceCode.lengths[distanceSymbol],
                distanceCode.lengths[distanceSymbol] + kDistanceExtra[distanceSymbol]);
    }
    out.Put(literals.codes[kEndOfBlock], literals.lengths[kEndOfBlock]);
    m_used = static_cast<size_t>(out.Next() - m_out.data());
    m_bits = out.Bits();
    m_bitCount = out.Count();
}

} // namespace mfc
