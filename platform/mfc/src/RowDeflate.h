// Deflate for images sent as rows of equal size. A one-bit label is runs of
// one byte value and rows like the one above, with the odd repeat elsewhere
// (a letter printed twice, a pattern). A general compressor spends most of
// its time searching for repeats; this one tries the byte before, the row
// above and the last place the next four bytes were seen, and takes the
// longest. Each batch of rows becomes one block of Huffman codes made for
// that batch.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace mfc {

class RowDeflater {
public:
    // A raw deflate stream (no zlib header or check sum) of rows of rowSize
    // bytes each; what was written before is forgotten.
    void Start(size_t rowSize);
    // Room for the next row, to be filled before the next call.
    std::uint8_t* NextRow();
    // Ends the stream; its bytes are then the first Size() of Data().
    void Finish();
    const std::uint8_t* Data() const { return m_out.data(); }
    size_t Size() const { return m_used; }

private:
    void CompressBatch(bool last);
    void Tokenize(const std::uint8_t* begin, const std::uint8_t* end);
    void WriteBlock(bool last);
    size_t m_rowSize = 0;
    size_t m_batchRows = 0;
    // What matches may reach back to (the end of the batches before, up to
    // deflate's window), then the batch.
    std::vector<std::uint8_t> m_buffer;
    size_t m_history = 0;
    size_t m_rows = 0;
    // Where four bytes of each hash were last seen: offsets into the stream.
    std::vector<std::uint32_t> m_seen;
    // Offset of the buffer's first byte into the stream.
    std::uint64_t m_bufferOffset = 0;
    // Literal bytes, and matches as kMatch | length << 15 | (distance - 1).
    std::vector<std::uint32_t> m_tokens;
    // The stream is the first m_used bytes; the buffer only grows, as
    // zeroing it for every block would cost more than the compression.
    std::vector<std::uint8_t> m_out;
    size_t m_used = 0;
    // Bits of the last byte, not yet whole.
    std::uint64_t m_bits = 0;
    int m_bitCount = 0;
};

} // namespace mfc
