/*
 * Turns 32-bit Windows modules and compiled resource files into plain values the module tests can
 * compare. PeImage::Read loads the whole file and lets the host's resources::PeFile parse the
 * headers and exports. It then walks the import and delay-load import tables and descends the
 * resource tree (type, then name, then language), keeping each leaf's bytes. ReadResFile walks a
 * .res file's 4-byte-aligned entries with its own little-endian readers and yields the same
 * Resource shape, so both lists can be sorted and matched entry by entry.
 */
#include "PeImage.h"

#include "resources/ResourceError.h"

#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace kestrow::pe {
namespace {

std::vector<uint8_t> ReadFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // A missing or unreadable file fails here, before any parsing, with the path in the message.
    if (!in) throw std::runtime_error("cannot open " + path);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

uint16_t LittleU16(const std::vector<uint8_t>& bytes, size_t offset)
{
    // Rejects a read that would straddle the end: with 10 bytes, offset 9 gives 11 > 10 and
    // throws.
    if (offset + 2 > bytes.size()) throw std::runtime_error("read past the end at " + std::to_string(offset));
    return static_cast<uint16_t>(bytes[offset] | bytes[offset + 1] << 8);
}

uint32_t LittleU32(const std::vector<uint8_t>& bytes, size_t offset)
{
    if (offset + 4 > bytes.size()) throw std::runtime_error("read past the end at " + std::to_string(offset));
    return static_cast<uint32_t>(bytes[offset]) | static_cast<uint32_t>(bytes[offset + 1]) << 8 |
           static_cast<uint32_t>(bytes[offset + 2]) << 16 | static_cast<uint32_t>(bytes[offset + 3]) << 24;
}

std::string Narrow(const std::u16string& text)
{
    std::string out;
    // Code units at or above 0x80 become '?', so only ASCII names print faithfully; the result
    // feeds messages only.
    for (char16_t c : text) out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

std::string DescribeKey(const ResourceKey& key)
{
    // A text key prints quoted and a numeric one bare: {0, "PIPL"} gives "PIPL" in quotes, {16000,
    // ""} gives 16000.
    return key.text.empty() ? std::to_string(key.number) : "\"" + Narrow(key.text) + "\"";
}

}  // namespace

bool ResourceKey::operator<(const ResourceKey& other) const
{
    // Names sort before numbers, as in the module's own resource tree.
    if (text.empty() != other.text.empty()) return !text.empty();
    // Within one kind, numbers compare numerically and texts by UTF-16 code unit.
    return text.empty() ? number < other.number : text < other.text;
}

std::string Describe(const Resource& resource)
{
    std::ostringstream out;
    out << "type " << DescribeKey(resource.type) << " name " << DescribeKey(resource.name) << " language "
        << resource.language << " (" << resource.bytes.size() << " bytes)";
    return out.str();
}

PeImage PeImage::Read(const std::string& path)
{
    const std::vector<uint8_t> bytes = ReadFileBytes(path);
    const resources::PeFile pe(bytes, path);
    PeImage image;
    image.fileSize_ = bytes.size();
    image.machine_ = pe.Machine();
    image.characteristics_ = pe.Characteristics();
    image.optionalMagic_ = pe.OptionalHeaderMagic();
    // The header fields above lie outside this block, so only failures while reading exports,
    // imports and resources get the path added below.
    try {
        image.exportedFunctionCount_ = pe.ExportedFunctionCount();
        image.exportNames_ = pe.ExportNames();
        // An import descriptor is 20 bytes with its DLL name at byte 12; a delay-load descriptor
        // is 32 bytes with the name at byte 4.
        if (uint32_t rva = pe.DirectoryAddress(resources::kPeImportDirectory)) image.ReadImports(pe, rva, 12, 20);
        if (uint32_t rva = pe.DirectoryAddress(resources::kPeDelayImportDirectory)) image.ReadImports(pe, rva, 4, 32);
        if (uint32_t rva = pe.DirectoryAddress(resources::kPeResourceDirectory))
            image.ReadResourceDirectory(pe, pe.Offset(rva), pe.Offset(rva), 0, {});
    } catch (const resources::ResourceError&) {
        // ResourceError passes through unchanged; only other runtime_errors are rewrapped.
        throw;
    } catch (const std::runtime_error& error) {
        throw std::runtime_error(path + ": " + error.what());
    }
    return image;
}

void PeImage::ReadImports(const resources::PeFile& pe, uint32_t rva, uint32_t nameField, uint32_t entrySize)
{
    // The table ends with an entry whose name is zero.
    for (uint32_t entry = pe.Offset(rva);; entry += entrySize) {
        const uint32_t name = pe.U32(entry + nameField);
        if (name == 0) break;
        importedDlls_.push_back(pe.TextAt(name));
    }
}

ResourceKey PeImage::ReadResourceKey(const resources::PeFile& pe, uint32_t base, uint32_t id) const
{
    ResourceKey key;
    // High bit set: the low 31 bits give the offset from the tree's base to a length-prefixed
    // UTF-16 name. For example, 0x80000010 reads a length at base+0x10 and the characters from
    // base+0x12.
    if (id & 0x80000000u) {
        const uint32_t text = base + (id & 0x7fffffffu);
        const uint16_t length = pe.U16(text);
        for (uint16_t i = 0; i < length; ++i) key.text += static_cast<char16_t>(pe.U16(text + 2 + 2u * i));
    } else {
        key.number = static_cast<uint16_t>(id);
    }
    return key;
}

void PeImage::ReadResourceDirectory(const resources::PeFile& pe, uint32_t base, uint32_t offset, int depth,
                                    Resource path)
{
    // Depth is capped at the language level, which also ends recursion if subdirectory offsets
    // point back up the tree.
    if (depth > 2) throw std::runtime_error("resource tree deeper than type, name and language");
    // Named entries and numbered entries are counted separately in the 16-byte header; 8-byte
    // entries follow it.
    const uint32_t count = pe.U16(offset + 12) + pe.U16(offset + 14);
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t entry = offset + 16 + 8 * i;
        const uint32_t id = pe.U32(entry);
        const uint32_t target = pe.U32(entry + 4);
        // Each child copies its parent's keys and adds its own level's key.
        Resource item = path;
        if (depth == 0) item.type = ReadResourceKey(pe, base, id);
        if (depth == 1) item.name = ReadResourceKey(pe, base, id);
        if (depth == 2) item.language = static_cast<uint16_t>(id);
        if (target & 0x80000000u) {
            ReadResourceDirectory(pe, base, base + (target & 0x7fffffffu), depth + 1, item);
            continue;
        }
        if (depth != 2) throw std::runtime_error("resource data above the language level");
        const uint32_t data = base + target;
        // A data entry holds an RVA at +0 and a size at +4; the RVA is converted to a file offset.
        const uint32_t start = pe.Offset(pe.U32(data));
        const uint32_t size = pe.U32(data + 4);
        // Checking size first and then comparing start with Size() - size keeps start + size from
        // wrapping.
        if (size > pe.Size() || start > pe.Size() - size) throw std::runtime_error("resource data past the end");
        const resources::ByteView bytes = pe.Bytes();
        item.bytes.assign(bytes.data + start, bytes.data + start + size);
        resources_.push_back(std::move(item));
    }
}

std::vector<Resource> ReadResFile(const std::string& path)
{
    const std::vector<uint8_t> bytes = ReadFileBytes(path);
    std::vector<Resource> resources;
    size_t entry = 0;
    auto readKey = [&](size_t& at) {
        ResourceKey key;
        // A 0xFFFF word means a numeric ID follows in the next word; otherwise the key is a
        // zero-terminated UTF-16 name.
        if (LittleU16(bytes, at) == 0xffff) {
            key.number = LittleU16(bytes, at + 2);
            at += 4;
            return key;
        }
        for (; LittleU16(bytes, at) != 0; at += 2) key.text += static_cast<char16_t>(LittleU16(bytes, at));
        at += 2;
        return key;
    };
    while (entry < bytes.size()) {
        const uint32_t dataSize = LittleU32(bytes, entry);
        const uint32_t headerSize = LittleU32(bytes, entry + 4);
        size_t at = entry + 8;
        Resource resource;
        resource.type = readKey(at);
        resource.name = readKey(at);
        // Rounds up to a multiple of 4 (42 becomes 44); the language then sits 6 bytes past the
        // 4-byte data version and 2-byte flags.
        at = (at + 3) & ~size_t{3};
        resource.language = LittleU16(bytes, at + 6);
        const size_t data = entry + headerSize;
        // A header of at least 24 bytes also guarantees progress: with headerSize 0 and dataSize
        // 0, the next entry would equal this one and the loop would never end.
        if (headerSize < 24 || data > bytes.size() || dataSize > bytes.size() - data)
            throw std::runtime_error(path + ": resource entry at " + std::to_string(entry) + " runs past the end");
        resource.bytes.assign(bytes.begin() + data, bytes.begin() + data + dataSize);
        // The file opens with an empty entry that only marks it as 32-bit.
        const bool marker = dataSize == 0 && resource.type.text.empty() && resource.type.number == 0;
        if (!marker) resources.push_back(std::move(resource));
        // The next entry starts at the end of this one's data, rounded up to 4 bytes.
        entry = (data + dataSize + 3) & ~size_t{3};
    }
    return resources;
}

}  // namespace kestrow::pe
