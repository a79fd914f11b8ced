#include "app/platform/BinaryPlist.h"

#include <stdexcept>

namespace wrenly {
namespace {

constexpr std::uint64_t trailerSize = 32;

/// About what the parser needs for a value, apart from its contents.
constexpr std::uint64_t memoryPerValue = 128;

/// The upper half of a value's first byte. The lower half is its length.
enum Kind { data = 0x4, ascii = 0x5, utf16 = 0x6, array = 0xA, set = 0xC, dictionary = 0xD };

/// Takes big-endian numbers off a position. Throws `out_of_range` for one that is not inside the list.
struct Cursor {
    std::uint64_t take(std::uint64_t size) {
        if (size == 0 || size > 8 || position > plist.size() || size > plist.size() - position)
            throw std::out_of_range("property list");
        std::uint64_t number = 0;
        for (; size > 0; --size)
            number = number << 8U | plist[position++];
        return number;
    }

    /// A length too great for the marker follows it, as a number with a marker of its own.
    std::uint64_t takeLength(std::uint64_t marker) {
        return (marker & 0xFU) < 0xF ? marker & 0xFU : take(std::uint64_t{1} << (take(1) & 0xFU));
    }

    ByteView plist;
    std::uint64_t position;
};

bool walk(ByteView plist, std::uint64_t memory) {
    Cursor trailer{plist, plist.size() - trailerSize + 6};
    const std::uint64_t offsetSize = trailer.take(1);
    const std::uint64_t referenceSize = trailer.take(1);
    trailer.take(8); // The number of values.
    std::vector<std::uint64_t> pending{trailer.take(8)};
    const std::uint64_t offsetTable = trailer.take(8);

    while (!pending.empty()) {
        Cursor value{plist, Cursor{plist, offsetTable + pending.back() * offsetSize}.take(offsetSize)};
        pending.pop_back();
        const std::uint64_t marker = value.take(1);
        const std::uint64_t kind = marker >> 4U;
        const bool isContainer = kind == array || kind == set || kind == dictionary;
        if (!isContainer && kind != data && kind != ascii && kind != utf16)
            continue;

        const std::uint64_t length = value.takeLength(marker);
        const std::uint64_t references = kind == dictionary ? 2 : isContainer ? 1 : 0;
        const std::uint64_t memoryPerElement = isContainer ? references * memoryPerValue : kind == utf16 ? 4 : 1;
        if (length > memory / memoryPerElement)
            return false;
        memory -= length * memoryPerElement;
        for (std::uint64_t i = 0; i < length * references; ++i)
            pending.push_back(value.take(referenceSize));
    }
    return true;
}

} // namespace

bool binaryPlistFitsIn(ByteView plist, std::uint64_t memory) {
    try {
        return plist.size() >= trailerSize && walk(plist, memory);
    } catch (const std::out_of_range&) {
        return false;
    }
}

} // namespace wrenly
