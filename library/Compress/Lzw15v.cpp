/* LZW with codes of 9 to 15 bits.

   Stream: 'h', then codes most significant bit first in the current width:
   0-255 a byte, 256 end, 257 widen the codes by one bit, 258 start a fresh
   dictionary, 259 up new strings. It ends with the last string code and two
   end codes, the second only pushing the first out of the bit buffer. */
#include "bitio.h"
#include "bounded.h"

#include <vrx32/report.h>

#include <cstdlib>

namespace {

constexpr int kTableSize = 35023;  // prime, so the probe step walks every slot
constexpr int kStartWidth = 9;
constexpr int kMaxWidth = 15;
constexpr int kMaxCode = (1 << kMaxWidth) - 1;
constexpr unsigned kEndOfStream = 256;
constexpr unsigned kBumpCode = 257;
constexpr unsigned kFlushCode = 258;
constexpr int kFirstCode = 259;
constexpr int kUnused = -1;
constexpr BYTE kSignature = 0x68;

/* A string is its parent's string and one more character: key = parent << 8 | character. */
struct Entry {
    int code;
    uint32_t key;
};

uint32_t keyOf(int parent, unsigned character) { return static_cast<uint32_t>(parent) << 8 | character; }

struct Coder {
    Entry *table;
    int nextCode;
    unsigned width;
    int nextBump;

    void restartCodes() {
        nextCode = kFirstCode;
        width = kStartWidth;
        nextBump = (1 << kStartWidth) - 1;
    }
    void reset() {
        for (int i = 0; i < kTableSize; ++i) table[i].code = kUnused;
        restartCodes();
    }
};

/* Failing to get the dictionary ends the application through the fatal path. */
Entry *takeDictionary() {
    auto *table = static_cast<Entry *>(std::malloc(sizeof(Entry) * kTableSize));
    if (table == nullptr)
        VRXErrorex("Compress/Lzw15v", 116, "Init_lzw15v", "Alloc memory ERROR :not enough memory",
                   static_cast<int>(GetLastError()));
    return table;
}

/* The slot of (parent, character): where it is, or the free slot where it would go. */
Entry &findChild(Entry *table, int parent, unsigned character) {
    int index = static_cast<int>(character << 7) ^ parent;
    const int step = index == 0 ? 1 : kTableSize - index;
    const uint32_t key = keyOf(parent, character);
    for (;;) {
        Entry &entry = table[index];
        if (entry.code == kUnused || entry.key == key) return entry;
        index -= step;
        if (index < 0) index += kTableSize;
    }
}

}  // namespace

int VRXCompress_lzw15v(const BYTE *source, BYTE *dest, int len) {
    Coder coder{takeDictionary(), 0, 0, 0};
    compress::BitWriter out;
    out.start(dest);
    coder.reset();
    out.putByte(kSignature);

    int stringCode = len > 0 ? source[0] : static_cast<int>(kEndOfStream);
    for (int i = 1; i < len; ++i) {
        const unsigned character = source[i];
        Entry &entry = findChild(coder.table, stringCode, character);
        if (entry.code != kUnused) {
            stringCode = entry.code;
            continue;
        }
        entry = Entry{coder.nextCode++, keyOf(stringCode, character)};
        out.putBits(static_cast<unsigned>(stringCode), coder.width);
        stringCode = static_cast<int>(character);
        if (coder.nextCode > kMaxCode) {
            out.putBits(kFlushCode, coder.width);
            coder.reset();
        } else if (coder.nextCode > coder.nextBump) {
            out.putBits(kBumpCode, coder.width);
            ++coder.width;
            coder.nextBump = coder.nextBump * 2 + 1;
        }
    }
    out.putBits(static_cast<unsigned>(stringCode), coder.width);
    out.putBits(kEndOfStream, coder.width);
    out.putBits(kEndOfStream, coder.width);
    std::free(coder.table);
    out.publish();
    return static_cast<int>(out.written);
}

namespace {

/* Writes the string of a defined code, whose length is known, at `out`. */
void spell(const Entry *table, const uint32_t *lengths, unsigned code, BYTE *out) {
    BYTE *last = out + lengths[code] - 1;
    while (code >= kFirstCode) {
        *last-- = static_cast<BYTE>(table[code].key);
        code = table[code].key >> 8;
    }
    *last = static_cast<BYTE>(code);
}

/* The expander addresses entries by code, so a fresh dictionary needs no clearing. */
int expand(const BYTE *source, size_t sourceLength, BYTE *dest, size_t capacity) {
    if (sourceLength == 0 || source[0] != kSignature) return -1;
    Coder coder{takeDictionary(), 0, 0, 0};
    static uint32_t lengths[kTableSize];
    for (unsigned code = 0; code < kFirstCode; ++code) lengths[code] = 1;
    compress::BitReader in;
    in.start(source + 1, sourceLength - 1);
    size_t count = 0;
    int result = -1;
    for (bool more = true; more;) {
        coder.restartCodes();
        unsigned oldCode = in.getBits(coder.width);
        if (in.failed || oldCode > kEndOfStream) break;
        if (oldCode == kEndOfStream) {
            result = static_cast<int>(count);
            break;
        }
        if (count == capacity) break;
        BYTE firstCharacter = static_cast<BYTE>(oldCode);
        dest[count++] = firstCharacter;
        for (;;) {
            const unsigned newCode = in.getBits(coder.width);
            if (in.failed) {
                more = false;
                break;
            }
            if (newCode == kEndOfStream) {
                result = static_cast<int>(count);
                more = false;
                break;
            }
            if (newCode == kFlushCode) break;
            if (newCode == kBumpCode) {
                if (++coder.width > kMaxWidth) {
                    more = false;
                    break;
                }
                continue;
            }
            const unsigned nextCode = static_cast<unsigned>(coder.nextCode);
            // A code may be one step ahead of its definition; anything further is damage.
            if (newCode > nextCode || nextCode > kMaxCode) {
                more = false;
                break;
            }
            const uint32_t length = newCode == nextCode ? lengths[oldCode] + 1 : lengths[newCode];
            if (capacity - count < length) {
                more = false;
                break;
            }
            if (newCode == nextCode) {
                spell(coder.table, lengths, oldCode, dest + count);
                dest[count + length - 1] = firstCharacter;
            } else {
                spell(coder.table, lengths, newCode, dest + count);
            }
            firstCharacter = dest[count];
            count += length;
            coder.table[nextCode] = Entry{static_cast<int>(nextCode), keyOf(static_cast<int>(oldCode), firstCharacter)};
            lengths[nextCode] = lengths[oldCode] + 1;
            ++coder.nextCode;
            oldCode = newCode;
        }
    }
    std::free(coder.table);
    in.publish();
    return result;
}

}  // namespace

int compress::expandLzw15v(const BYTE *source, int sourceLength, BYTE *dest, int destCapacity) {
    if (sourceLength < 0 || destCapacity < 0) return -1;
    return expand(source, static_cast<size_t>(sourceLength), dest, static_cast<size_t>(destCapacity));
}

int VRXExpand_lzw15v(const BYTE *source, BYTE *dest) {
    return expand(source, SIZE_MAX, dest, SIZE_MAX);
}
