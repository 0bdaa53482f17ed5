// Fuzzes the words of the pocket commands: a ligand word (NAG, A:NAG:390), the fit
// options (-pairBy, -fitAtoms) among other words, and the sequence alignment of two
// texts. The input is words, one per line; the alignment takes the first two.
// A ligand word that parses reads back as written; parsed options keep every other
// word in order; an alignment pairs each position at most once, in increasing order,
// and counts its identical pairs.

#include "alignment/fit_options.hpp"
#include "alignment/ligand_pocket.hpp"
#include "alignment/sequence_alignment.hpp"
#include "input_words.hpp"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string_view> words = inputWords(text);
    for (std::string_view word : words)
        if (const auto choice = parseLigandChoice(word)) {
            const std::string again = choice->text();
            check(parseLigandChoice(again).has_value() && parseLigandChoice(again)->text() == again);
        }
    const auto parsed = parseFitWords(words);
    if (const FitWords* fit = std::get_if<FitWords>(&parsed)) {
        std::size_t next = 0;
        for (std::string_view other : fit->others) {
            while (next < words.size() && words[next].data() != other.data())
                ++next;
            check(next < words.size() && !isFitOption(other));
            ++next;
        }
    } else {
        check(!std::get<std::string>(parsed).empty());
    }
    if (words.size() >= 2 && words[0].size() * words[1].size() <= 1 << 20) {
        const SequenceAlignment alignment = alignSequences(words[0], words[1]);
        check(alignment.partners.size() == words[0].size());
        int last = -1, identical = 0;
        for (std::size_t i = 0; i < alignment.partners.size(); ++i) {
            const int partner = alignment.partners[i];
            if (partner == -1)
                continue;
            check(partner > last && partner < static_cast<int>(words[1].size()));
            identical += words[0][i] == words[1][static_cast<std::size_t>(partner)] ? 1 : 0;
            last = partner;
        }
        check(identical == alignment.identical);
    }
    return 0;
}
