#include "molecule/secondary_structure.hpp"

#include "molecule/atom_index.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>

namespace {

using Vec = std::array<double, 3>;

double distance(const Vec& a, const Vec& b)
{
    return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}

constexpr double kMaxCADistance = 9.0;      // residues farther apart form no hydrogen bond
constexpr double kMinAtomDistance = 0.5;    // closer atoms give the lowest energy
constexpr double kCoupling = -27.888;       // -0.084 * 332, kcal/mol
constexpr double kLowestEnergy = -9.9;
constexpr double kBondEnergy = -0.5;        // a bond is an energy below this

struct Bond {
    int partner = -1;
    double energy = 0;
};

// The two lowest energies of an N-H group's bonds, lowest first.
void keepBest(std::array<Bond, 2>& best, int partner, double energy)
{
    if (energy < best[0].energy) {
        best[1] = best[0];
        best[0] = {partner, energy};
    } else if (energy < best[1].energy) {
        best[1] = {partner, energy};
    }
}

enum class HelixFlag : unsigned char { none, start, end, startAndEnd, middle };

struct Ladder {
    bool parallel = false;
    std::deque<int> i, j;  // the bridge partners: i ascending; j ascending as well
};

class Assignment {
public:
    explicit Assignment(std::span<const BackboneResidue> residues)
        : residues_(residues), n_(static_cast<int>(residues.size())), hydrogens_(residues.size()),
          acceptors_(residues.size()), breaksBefore_(residues.size() + 1, 0),
          helixFlags_(residues.size()), result_(residues.size(), SecondaryStructure::coil)
    {
        findBreaksAndHydrogens();
        findHydrogenBonds();
        assignStrands();
        assignHelices();
    }

    std::vector<SecondaryStructure> result() && { return std::move(result_); }

private:
    void findBreaksAndHydrogens()
    {
        for (int k = 0; k < n_; ++k) {
            const BackboneResidue& r = residues_[k];
            const bool joined = k > 0 && peptideBonded(residues_[k - 1], r);
            breaksBefore_[k + 1] = breaksBefore_[k] + (k > 0 && !joined ? 1 : 0);
            // The amide hydrogen lies 1 A from N, opposite the previous residue's C=O.
            hydrogens_[k] = r.n;
            if (joined) {
                const BackboneResidue& p = residues_[k - 1];
                const double length = distance(p.c, p.o);
                for (int d = 0; d < 3; ++d)
                    hydrogens_[k][d] += (p.c[d] - p.o[d]) / length;
            }
        }
    }

    // Whether residues from..to (in order) are one unbroken stretch of chain.
    bool unbroken(int from, int to) const { return breaksBefore_[to + 1] == breaksBefore_[from + 1]; }

    void bondEnergy(int donor, int acceptor)
    {
        const BackboneResidue& d = residues_[donor];
        const BackboneResidue& a = residues_[acceptor];
        if (d.resName == "PRO")
            return;  // proline's nitrogen carries no hydrogen
        const Vec& h = hydrogens_[donor];
        const double ho = distance(h, a.o), hc = distance(h, a.c), nc = distance(d.n, a.c), no = distance(d.n, a.o);
        double energy = kLowestEnergy;
        if (std::min({ho, hc, nc, no}) >= kMinAtomDistance)
            energy = std::max(kLowestEnergy, std::round((kCoupling / ho - kCoupling / hc + kCoupling / nc -
                                                         kCoupling / no) * 1000) / 1000);
        keepBest(acceptors_[donor], acceptor, energy);
    }

    void findHydrogenBonds()
    {
        std::vector<Vec> alphas(residues_.size());
        for (int k = 0; k < n_; ++k)
            alphas[k] = residues_[k].ca;
        if (alphas.empty())
            return;
        const AtomIndex index(alphas);
        for (int i = 0; i < n_; ++i) {
            std::vector<std::size_t> near = index.within(alphas[i], kMaxCADistance);
            std::sort(near.begin(), near.end());
            for (const std::size_t found : near) {
                const int j = static_cast<int>(found);
                if (j <= i || distance(alphas[i], alphas[j]) >= kMaxCADistance)
                    continue;
                bondEnergy(i, j);
                if (j != i + 1)
                    bondEnergy(j, i);
            }
        }
    }

    // Whether the N-H of `donor` is bonded to the C=O of `acceptor`.
    bool bonded(int donor, int acceptor) const
    {
        return std::ranges::any_of(acceptors_[donor], [acceptor](const Bond& bond) {
            return bond.partner == acceptor && bond.energy < kBondEnergy;
        });
    }

    enum class Bridge { none, parallel, antiparallel };

    Bridge bridge(int i, int j) const
    {
        if (i < 1 || j < 1 || i + 1 >= n_ || j + 1 >= n_ || !unbroken(i - 1, i + 1) || !unbroken(j - 1, j + 1))
            return Bridge::none;
        if ((bonded(i + 1, j) && bonded(j, i - 1)) || (bonded(j + 1, i) && bonded(i, j - 1)))
            return Bridge::parallel;
        if ((bonded(i + 1, j - 1) && bonded(j + 1, i - 1)) || (bonded(j, i) && bonded(i, j)))
            return Bridge::antiparallel;
        return Bridge::none;
    }

    std::vector<Ladder> ladders() const
    {
        std::vector<Ladder> found;
        for (int i = 1; i + 4 < n_; ++i)
            for (int j = i + 3; j + 1 < n_; ++j) {
                const Bridge type = bridge(i, j);
                if (type == Bridge::none)
                    continue;
                const bool parallel = type == Bridge::parallel;
                const auto extends = [&](const Ladder& l) {
                    return l.parallel == parallel && l.i.back() + 1 == i &&
                           (parallel ? l.j.back() + 1 == j : l.j.front() - 1 == j);
                };
                if (const auto ladder = std::ranges::find_if(found, extends); ladder != found.end()) {
                    ladder->i.push_back(i);
                    parallel ? ladder->j.push_back(j) : ladder->j.push_front(j);
                } else {
                    found.push_back({parallel, {i}, {j}});
                }
            }
        return found;
    }

    // Two ladders of one kind joined across a bulge: the residues skipped between them
    // are at most one on one strand and at most four on the other.
    static bool bulgeJoins(const Ladder& a, const Ladder& b)
    {
        const auto below = [](int difference, int limit) { return difference >= 0 && difference < limit; };
        const int gapI = b.i.front() - a.i.back();
        const int gapJ = a.parallel ? b.j.front() - a.j.back() : a.j.front() - b.j.back();
        return (below(gapJ, 6) && below(gapI, 3)) || below(gapJ, 3);
    }

    bool sameChain(int from, int to) const { return residues_[from].chainId == residues_[to].chainId; }

    void joinBulges(std::vector<Ladder>& ladders) const
    {
        for (std::size_t a = 0; a < ladders.size(); ++a)
            for (std::size_t b = a + 1; b < ladders.size(); ++b) {
                Ladder& first = ladders[a];
                const Ladder& second = ladders[b];
                const int gapI = second.i.front() - first.i.back();
                const bool overlap = first.i.back() >= second.i.front() && first.i.front() <= second.i.back();
                if (first.parallel != second.parallel ||
                    !sameChain(std::min(first.i.front(), second.i.front()), std::max(first.i.back(), second.i.back())) ||
                    !sameChain(std::min(first.j.front(), second.j.front()), std::max(first.j.back(), second.j.back())) ||
                    gapI < 0 || gapI >= 6 || overlap || !bulgeJoins(first, second))
                    continue;
                first.i.insert(first.i.end(), second.i.begin(), second.i.end());
                if (first.parallel)
                    first.j.insert(first.j.end(), second.j.begin(), second.j.end());
                else
                    first.j.insert(first.j.begin(), second.j.begin(), second.j.end());
                ladders.erase(ladders.begin() + static_cast<std::ptrdiff_t>(b));
                --b;
            }
    }

    void assignStrands()
    {
        std::vector<Ladder> found = ladders();
        joinBulges(found);
        for (const Ladder& ladder : found) {
            const SecondaryStructure kind = ladder.i.size() > 1 ? SecondaryStructure::strand : SecondaryStructure::bridge;
            for (const auto& side : {ladder.i, ladder.j})
                for (int k = side.front(); k <= side.back(); ++k)
                    if (result_[k] != SecondaryStructure::strand)
                        result_[k] = kind;
        }
    }

    bool helixStart(int k, int stride) const
    {
        const HelixFlag flag = helixFlags_[k][stride - 3];
        return flag == HelixFlag::start || flag == HelixFlag::startAndEnd;
    }

    // Residues i..i+length-1 become `kind` where two turns of `stride` start at i-1 and
    // i, and every one of them is among `over`.
    void placeHelices(int stride, SecondaryStructure kind, std::initializer_list<SecondaryStructure> over)
    {
        for (int i = 1; i + stride < n_; ++i) {
            if (!helixStart(i, stride) || !helixStart(i - 1, stride))
                continue;
            const bool free = std::all_of(result_.begin() + i, result_.begin() + i + stride, [&](SecondaryStructure s) {
                return std::ranges::find(over, s) != over.end();
            });
            if (free)
                std::fill(result_.begin() + i, result_.begin() + i + stride, kind);
        }
    }

    void assignHelices()
    {
        for (int stride = 3; stride <= 5; ++stride)
            for (int i = 0; i + stride < n_; ++i) {
                if (!unbroken(i, i + stride) || !bonded(i + stride, i))
                    continue;
                auto flag = [&](int k) -> HelixFlag& { return helixFlags_[k][stride - 3]; };
                flag(i + stride) = HelixFlag::end;
                for (int k = i + 1; k < i + stride; ++k)
                    if (flag(k) == HelixFlag::none)
                        flag(k) = HelixFlag::middle;
                flag(i) = flag(i) == HelixFlag::end ? HelixFlag::startAndEnd : HelixFlag::start;
            }
        using enum SecondaryStructure;
        // Alpha helices take any residue; 3-10 helices only those still free; pi
        // helices take free residues and alpha-helical ones.
        placeHelices(4, alphaHelix, {coil, strand, bridge, alphaHelix, helix310, piHelix});
        placeHelices(3, helix310, {coil, helix310});
        placeHelices(5, piHelix, {coil, piHelix, alphaHelix});
    }

    std::span<const BackboneResidue> residues_;
    int n_;
    std::vector<Vec> hydrogens_;
    std::vector<std::array<Bond, 2>> acceptors_;  // the C=O groups each N-H is bonded to
    std::vector<int> breaksBefore_;               // chain breaks among residues 0..k-1
    std::vector<std::array<HelixFlag, 3>> helixFlags_;
    std::vector<SecondaryStructure> result_;
};

}  // namespace

std::vector<SecondaryStructure> assignSecondaryStructure(std::span<const BackboneResidue> residues)
{
    return Assignment(residues).result();
}
