#include "probe_editor/primitive_file_writer.hpp"

#include "common/input_error.hpp"
#include "common/program_messages.hpp"
#include "probe_editor/editor_state.hpp"
#include "probe_editor/primitive_file_text.hpp"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Each primitive as the surface file's frame has it: an exact value the float still
// holds, or the stored float widened to double before the centre is added.
std::vector<PrimitiveRecord> records(const PrimitiveTables& tables, const std::array<double, 3>& centre)
{
    std::vector<PrimitiveRecord> result;
    for (int k = 0; k < tables.positions.size(); ++k) {
        const PrimitiveValues values = primitiveValues(tables, k);
        if (values.details->deleted)
            continue;
        result.push_back({{exactValue(values, 0, centre), exactValue(values, 1, centre), exactValue(values, 2, centre)},
                          exactValue(values, 3, centre)});
    }
    return result;
}

} // namespace

bool writePrimitiveFile(const std::array<double, 3>& centre)
{
    if (spherePositions.size() != sphereRadii.size())
        throw InputError("Number of spheres not equal to number of radii! exit!\n");

    const std::string fileName = std::string(editorOutputHeader.data()) + ".PRIMS";
    const bool replacing = std::filesystem::exists(fileName);
    std::FILE* file = std::fopen(fileName.c_str(), "w");
    if (file == nullptr) {
        say("ERROR: Unable to create primitives file [%s]; nothing written.\n", fileName.c_str());
        return false;
    }

    std::fputs(primitiveFileText({records(sphereTables(), centre), records(cubeTables(), centre)}).c_str(), file);

    // A full disk shows only when the buffered text is written out.
    const bool written = !std::ferror(file);
    if (std::fclose(file) != 0 || !written) {
        say("ERROR: Unable to write primitives file [%s]; the file is incomplete.\n", fileName.c_str());
        return false;
    }
    say("Output VOL file [%s] generated successfully!\n", fileName.c_str());
    if (replacing)
        sayReplaced(fileName);
    return true;
}
