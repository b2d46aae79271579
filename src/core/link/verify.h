#pragma once
// Verifying a write: the radio read back after it, compared block by block with what was
// sent, and the differences told in the words of the document (bank, group, channel,
// field, what was sent and what was found).

#include <string>
#include <vector>

#include "core/codec/radio_image.h"
#include "core/model/document.h"

namespace rv38 {

struct VerifyFindings {
    std::vector<int> blocks;         // the start addresses of the blocks that differ
    std::vector<std::string> lines;  // the differences, one a line
    bool equal() const { return blocks.empty(); }
};

// At most this many differences are told one by one; a line says how many more there are.
inline constexpr std::size_t kVerifyLinesShown = 40;

// Compares the blocks from 0 up to `endAddress` of what was sent and what the radio gave
// back. Both images are read into `written` (the document of the write) as a read would,
// so that a difference is named as the windows name it; bytes that differ where the
// document has no field are named by their block.
VerifyFindings CompareReadBack(const RadioImage& sent, const RadioImage& found, int endAddress, const Document& written,
                               int language);

}  // namespace rv38
