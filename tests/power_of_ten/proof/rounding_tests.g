# Goal: the rounding tests' margins: the two-sided test (kFastBound) and the fused test on lo's place both exceed fast_error
#
# lo is the fast path's, |lo| <= 2^-18 (fast_baseline.g, fast_fused.g).
#
# Two-sided (the baseline; the pair and the ranges outside the main one in
# both variants): up = RN(hi + RN(lo + B)), down = RN(hi + RN(lo - B)). As
# roundings are monotone, when up == down it is RN(hi + lo), and it is the
# correctly rounded value as long as RN(lo + B) - lo and lo - RN(lo - B)
# both exceed the error: a boundary between the exact value and hi + lo
# would then lie between hi + RN(lo - B) and hi + RN(lo + B), and up and
# down would differ.
#
# On lo's place (the fused variant): s = RN(lo + kCellShift) lies in
# [2^-16, 2^-15), so its last place is 2^-68 and s - kCellShift is lo on the
# grid of 2^-68, within 2^-69 of it; kCellShift's low 14 bits are zero, so
# the low 14 bits of s are that point's place in its cell of 2^-54, and
# every rounding boundary lies a multiple of 2^-54 from hi (a multiple of
# 2^-52). The test lets through places p with (p + 1) mod 2^14 >= R, R =
# kRefusedPlaces read from the code: p from R - 1 to 2^14 - 2, at least
# R - 1 places above a cell's start and 2 below the next; lo is then
# farther than that minus 2^-69 from every boundary.
@rnd = float<ieee_64, ne>;

B = @kFastBound@;
cs = @kCellShift@;
R = @kRefusedPlaces@;

lo = rnd(lo_);
up = rnd(lo + B);
down = rnd(lo - B);
s = rnd(lo + cs);

{ |lo| <= 1b-18
  -> up - lo >= @claim_fast_error@ /\ lo - down >= @claim_fast_error@
  /\ s in [1b-16, 1b-15] /\ @FIX(s, -68) /\ @FIX(cs, -54) /\ |s - (lo + cs)| <= 1b-69
  /\ (R - 1) * 1b-68 - 1b-69 >= @claim_fast_error@ /\ 2 * 1b-68 - 1b-69 >= @claim_fast_error@ }

up - lo -> B + (up - (lo + B));
lo - down -> B - (down - (lo - B));
