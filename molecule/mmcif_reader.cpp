/*
 * Turns mmCIF text into ATOM and HETATM lists, leaving the parsing to gemmi. The document becomes
 * a structure, its first model is stripped of alternate locations, and structureOf() copies what
 * remains. The result carries either the file or an error message. Entity types must be filled in
 * before the copy, because isHetero() may depend on them.
 */
#include "molecule/mmcif_reader.hpp"

#include <gemmi/cif.hpp>     // cif::read_memory
#include <gemmi/mmcif.hpp>   // make_structure
#include <gemmi/modify.hpp>  // remove_alternative_conformations
#include <gemmi/polyheur.hpp>  // add_entity_types

#include <algorithm>
#include <exception>
#include <memory>

namespace {

// Whether a residue's atoms are HETATM records. Files written without the group_PDB
// column say it through the entity types instead: polymer residues are ATOM records.
bool isHetero(const gemmi::Residue& residue)
{
    if (residue.het_flag != '\0')
        return residue.het_flag == 'H';
    // A residue whose entity type is still unknown counts as hetero too.
    return residue.entity_type != gemmi::EntityType::Polymer;
}

std::size_t atomCount(const gemmi::Model& model)
{
    std::size_t count = 0;
    for (const gemmi::Chain& chain : model.chains)
        for (const gemmi::Residue& residue : chain.residues)
            count += residue.atoms.size();
    return count;
}

// Every atom of one model, ATOM and HETATM records apart, in the order gemmi keeps them
// (the file's order within each chain).
StructureFile structureOf(const gemmi::Model& model)
{
    // AtomList takes its size when constructed, and the number of ATOM records is known only after
    // the walk, so they gather here first.
    std::vector<PdbAtom> atoms;
    StructureFile file;
    for (const gemmi::Chain& chain : model.chains)
        for (const gemmi::Residue& residue : chain.residues)
            for (const gemmi::Atom& source : residue.atoms) {
                PdbAtom atom;
                atom.serial = source.serial;
                atom.atomName.assign(source.name);
                atom.resName.assign(residue.name);
                atom.resNum = residue.seqid.num.value;
                atom.insertionCode = residue.seqid.icode;
                atom.occupancy = source.occ;
                atom.bFactor = source.b_iso;
                atom.coord = {source.pos.x, source.pos.y, source.pos.z};
                atom.significance = -1;
                atom.chainId.assign(chain.name);
                // gemmi marks an unknown element as X; the symbol then stays empty.
                if (source.element != gemmi::El::X)
                    atom.element.assign(source.element.uname());
                (isHetero(residue) ? file.hetAtoms : atoms).push_back(atom);
            }
    file.atoms = std::make_unique<AtomList>(static_cast<int>(atoms.size()));
    std::copy(atoms.begin(), atoms.end(), file.atoms->atoms.begin());
    return file;
}

std::string oneLine(std::string text)
{
    // Trailing line ends go first, or they would turn into blanks: "bad loop\nrow 3\n" becomes
    // "bad loop row 3".
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

}  // namespace

StructureReading parseMmcifText(std::string_view text, const std::string& path)
{
    try {
        gemmi::cif::Document document = gemmi::cif::read_memory(text.data(), text.size(), path.c_str());
        StructureFile file;
        gemmi::Structure structure;
        // Without a block the structure keeps no models, and the text ends in the "no atoms" error
        // below.
        if (!document.blocks.empty())
            structure = gemmi::make_structure(document);
        if (!structure.models.empty()) {
            // The false keeps entity types that the file states and fills in only the missing
            // ones.
            gemmi::add_entity_types(structure, false);
            gemmi::Model& model = structure.models.front();
            // Must be counted before the removal, which changes the model in place: 1010 atoms
            // before and 1000 after give 10 locations passed over.
            const std::size_t allLocations = atomCount(model);
            gemmi::remove_alternative_conformations(model);
            file = structureOf(model);
            file.notes = {static_cast<int>(structure.models.size()),
                          static_cast<int>(allLocations - atomCount(model))};
        }
        // The list is null when there was no model. A file with HETATM records alone is accepted,
        // with an empty ATOM list.
        if (!file.atoms || (file.atoms->numAtoms == 0 && file.hetAtoms.empty())) {
            // gemmi passes over a table that lacks a column it needs.
            if (!document.blocks.empty() && document.blocks.front().find_values("_atom_site.id").length() != 0)
                return {std::nullopt, structureFileError(
                                          path, "holds atom records without the columns that mmCIF requires (id, "
                                                "type_symbol, label_alt_id, label_asym_id, Cartn_x, Cartn_y, "
                                                "Cartn_z, occupancy, B_iso_or_equiv, auth_seq_id).")};
            return {std::nullopt, structureFileError(path, "holds no atoms in its first model.")};
        }
        file.atoms->fileName = path;
        return {std::move(file), std::nullopt};
    } catch (const std::exception& e) {
        // gemmi's text may span several lines, while the message should stay on one.
        return {std::nullopt, structureFileError(path, "could not be read as mmCIF: " + oneLine(e.what()))};
    }
}

