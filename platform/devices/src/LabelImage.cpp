#include "LabelImage.h"

#include <png.h>
#include <zlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace devices {

namespace {

constexpr double kMetresPerInch = 0.0254;

// libpng and zlib ask for the same few blocks for every label. Handing back
// kept blocks spares the heap from shrinking and growing again each time,
// which costs more than the compression itself.
class PngMemory {
public:
    static png_voidp Allocate(png_structp, png_alloc_size_t size)
    {
        PngMemory& memory = Instance();
        {
            std::lock_guard lock(memory.m_mutex);
            const auto kept = memory.m_kept.find(size);
            if (kept != memory.m_kept.end()) {
                Header* block = kept->second;
                memory.m_kept.erase(kept);
                return block + 1;
            }
        }
        auto* block = static_cast<Header*>(std::malloc(sizeof(Header) + size));
        if (!block) {
            return nullptr;
        }
        block->size = size;
        return block + 1;
    }

    static void Free(png_structp, png_voidp pointer)
    {
        if (!pointer) {
            return;
        }
        Header* block = static_cast<Header*>(pointer) - 1;
        PngMemory& memory = Instance();
        std::lock_guard lock(memory.m_mutex);
        if (memory.m_kept.size() < kMaxKept) {
            memory.m_kept.emplace(block->size, block);
        } else {
            std::free(block);
        }
    }

private:
    struct alignas(16) Header {
        png_alloc_size_t size;
    };
    static constexpr size_t kMaxKept = 32;

    static PngMemory& Instance()
    {
        static PngMemory memory;
        return memory;
    }

    ~PngMemory()
    {
        for (const auto& [size, block] : m_kept) {
            std::free(block);
        }
    }

    std::mutex m_mutex;
    std::multimap<png_alloc_size_t, Header*> m_kept;
};

// Only C objects live in this frame: libpng leaves it by longjmp on an error.
bool WritePng(std::FILE* file, const RasterLabel& label, BYTE* row, png_text* text)
{
    png_structp png = png_create_write_struct_2(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr, nullptr,
                                                &PngMemory::Allocate, &PngMemory::Free);
    if (!png) {
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    // Labels are mostly white: the fastest compression already packs them well.
    png_set_compression_level(png, 1);
    png_set_compression_strategy(png, Z_RLE);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_IHDR(png, info, label.Width(), label.Height(), 1, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    const auto perMetre = static_cast<png_uint_32>(label.Dpi() / kMetresPerInch + 0.5);
    png_set_pHYs(png, info, perMetre, perMetre, PNG_RESOLUTION_METER);
    if (text) {
        png_set_text(png, info, text, 1);
    }
    png_write_info(png, info);
    for (DWORD y = 0; y < label.Height(); ++y) {
        label.ImageRow(y, row);
        png_write_row(png, row);
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

std::filesystem::path LabelImageName(DWORD number)
{
    char name[32];
    std::snprintf(name, sizeof name, "label-%06u.png", static_cast<unsigned>(number));
    return name;
}

DWORD NextFreeLabelNumber(const std::filesystem::path& folder)
{
    DWORD highest = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        unsigned number = 0;
        char end = 0;
        const std::string name = entry.path().filename().string();
        if (std::sscanf(name.c_str(), "label-%u.pn%c", &number, &end) == 2 && end == 'g' &&
            name.size() == LabelImageName(number).string().size() && number > highest) {
            highest = number;
        }
    }
    return highest + 1;
}

bool WriteLabelImage(const std::filesystem::path& file, const RasterLabel& label)
{
    std::filesystem::path temporary = file;
    temporary += ".tmp" + std::to_string(::getpid());
    std::FILE* out = std::fopen(temporary.c_str(), "wb");
    if (!out) {
        return false;
    }
    std::vector<BYTE> row((label.Width() + 7) / 8);
    std::string sequence = std::to_string(label.Sequence());
    char key[] = "Sequence";
    png_text text {};
    text.compression = PNG_TEXT_COMPRESSION_NONE;
    text.key = key;
    text.text = sequence.data();
    bool written = WritePng(out, label, row.data(), label.IsAnnounced() ? &text : nullptr);
    written = std::fclose(out) == 0 && written;

    std::error_code error;
    if (written) {
        std::filesystem::rename(temporary, file, error);
    }
    if (!written || error) {
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

} // namespace devices
