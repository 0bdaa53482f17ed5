// libFuzzer entry point for the alignment file parser (built with clang only):
//   alignment_file_fuzzer -max_total_time=60 [corpus folder]
#include "alignment/alignment_file.hpp"
#include "alignment/pocket_residue.hpp"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const AlignmentFileContents contents =
        parseAlignmentFile(std::string_view(reinterpret_cast<const char*>(data), size));
    for (const AlignmentEntry& entry : contents.entries) {
        if (entry.residueList)
            parsePocketResidues(*entry.residueList);
    }
    return 0;
}
