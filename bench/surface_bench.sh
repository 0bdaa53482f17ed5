#!/usr/bin/env bash
# Generated surfaces against the reference surface program, whole process against
# whole process on the same atoms at the same grid (0.5 A, probe 1.4 A, outer
# surface only), one structure after the other:
#   bench/surface_bench.sh BUILD_DIR
# Structures: hiv_A (ATOM records), the three 1LCD models (chain A heavy atoms, as
# the bundled pockets) and large_3p3w (11,484 atoms). Prints per structure the wall
# time and peak memory of each program (/usr/bin/time) and the comparison of the
# two meshes (bench/surface_compare.cpp), and the small structures against EDTSurf's
# finest grid. Then two isolated atoms, whose surface is
# their spheres: the radius each program really gives them (bench/sphere_radii.py).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:?usage: bench/surface_bench.sh BUILD_DIR}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

grep '^ATOM' tests/data/hiv_A.pdb > "$work/hiv_A.pdb"
for m in 1 2 3; do
  # chain A (column 22), no hydrogens (element, columns 77-78)
  awk '/^ATOM/ && substr($0,22,1)=="A" && substr($0,77,2)!=" H"' tests/data/lacHP_1lcd_model$m.pdb \
    > "$work/lcd_model$m.pdb"
done
grep '^ATOM' bench/data/large_3p3w.pdb > "$work/large_3p3w.pdb"

printf '%-12s %6s | %-22s | %-22s | %s\n' structure atoms "pocketview s / MB" "EDTSurf s / MB" \
  "pocketview against EDTSurf's mesh"
for name in hiv_A lcd_model1 lcd_model2 lcd_model3 large_3p3w; do
  pdb=$work/$name.pdb
  ours=$( { /usr/bin/time -f '%e %M' "$build/app/pocketview" -makeSurface "$pdb" "$work/$name.QELM" > /dev/null; } 2>&1 )
  theirs=$( { (cd "$work" && /usr/bin/time -f '%e %M' EDTSurf -i "$name.pdb" -o "$name" -s 3 -t 2 -p 1.4 -h 2 -f 2 \
              > /dev/null); } 2>&1 | tail -1)
  comparison=$("$build/bench/pv_surface_compare" "$work/$name.QELM" "$work/$name.ply" 0.5)
  read -r ourTime ourKb <<< "$ours"
  read -r theirTime theirKb <<< "$theirs"
  printf '%-12s %6d | %6.2f s %6.0f MB      | %6.2f s %6.0f MB      | %s\n' "$name" "$(wc -l < "$pdb")" \
    "$ourTime" "$((ourKb / 1024))" "$theirTime" "$((theirKb / 1024))" "$comparison"
done
# EDTSurf's own mesh moves outwards as its grid gets finer (see the isolated atoms
# below); against its 1/6 A mesh, ours at 0.5 A.
echo "pocketview at 0.5 A against EDTSurf at 1/6 A (-f 6):"
for name in hiv_A lcd_model1 lcd_model2 lcd_model3; do
  (cd "$work" && EDTSurf -i "$name.pdb" -o "${name}_fine" -s 3 -t 2 -p 1.4 -h 2 -f 6 > /dev/null)
  printf '  %-12s %s\n' "$name" "$("$build/bench/pv_surface_compare" "$work/$name.QELM" "$work/${name}_fine.ply" 0.5)"
done

# Two atoms too far apart for the probe to bridge: their molecular surface is their
# two spheres, N 1.63 A and CA 1.91 A in the radii both programs use.
cat > "$work/isolated.pdb" <<'PDB'
ATOM      1  N   PRO A   1       0.000   0.000   0.000  1.00  0.00           N
ATOM      2  CA  PRO A   1       1.000   2.500   8.500  1.00  0.00           C
PDB
echo "Isolated atoms (N 1.63 A, CA 1.91 A): the mean distance of the mesh points from their atom's centre,"
echo "in the molecular surface of each program and in EDTSurf's van der Waals surface (-s 1) of the same run"
for scale in 2 4; do  # EDTSurf's grid points per angstrom
  spacing=$(python3 -c "print(1 / $scale)")
  "$build/app/pocketview" -makeSurface "$work/isolated.pdb" "$work/isolated.QELM" -gridSpacing "$spacing" > /dev/null
  for surface in 3 1; do
    (cd "$work" && EDTSurf -i isolated.pdb -o "isolated$surface" -s "$surface" -t 2 -p 1.4 -h 1 -f "$scale" > /dev/null)
  done
  printf '  %s A grid: pocketview %s | EDTSurf %s | EDTSurf vdW %s\n' "$spacing" \
    "$(bench/sphere_radii.py "$work/isolated.pdb" "$work/isolated.QELM")" \
    "$(bench/sphere_radii.py "$work/isolated.pdb" "$work/isolated3.ply")" \
    "$(bench/sphere_radii.py "$work/isolated.pdb" "$work/isolated1.ply")"
done
