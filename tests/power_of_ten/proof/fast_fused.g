# Goal: the fused fast path: |hi + lo - 10^x / 2^M| <= fast_error, |lo| < 2^-18.8, hi exact
#
# The operations of fused_terms (one lane of the pair performs the same), each
# fused multiply-add rounded once; the same exact value and approximation
# errors as fast_baseline.g, with the fused variant's polynomial. r1 = fma(-n,
# kStep1, x) is exact (Sterbenz, as in the baseline).
@rnd = float<ieee_64, ne>;
@rint = int<ne>;

K = @kScale@;
s1 = @kStep1@;
sF = @kStepFast@;
G = @kHeadGrid@;
e2 = @kFastPolyFused_0@;
e3 = @kFastPolyFused_1@;
e4 = @kFastPolyFused_2@;
e5 = @kFastPolyFused_3@;
C = @kStep1@ + @kStep2@ + @kStep3@ + @kStep4@ + cerr;  # log10(2)/N

x = rnd(x_);
nd = rint(x * K);
r = x - nd * C;
r1 = x - nd * s1;
xg = rnd(x + G);
ra = rnd(rnd(xg - nd * s1) - G);
dn = rnd(nd * sF);
rd = rnd(r1 - dn);
rb = rnd(rnd(r1 - ra) - dn);

hi = rnd(hi_);
lo = rnd(lo_);
hl = fixed<-15, ne>(hi) * @kLn10Head@;
linear = rnd(linear_);
tx = hi + lo + terr;

hi_c = hl * ra + hi;
r2 = rnd(rd * rd);
p = rnd(r2 * rnd(rd * e5 + e4) + rnd(rd * e3 + e2));
lin = rnd(hl * rb + rnd(linear * rd + lo));
lo_c = rnd(rnd(hi * r2) * p + lin);

pr = e2 + r * (e3 + r * (e4 + r * e5));
lo_e = (hi * (r * r)) * ((r * r) * (r * e5 + e4) + (r * e3 + e2)) + (hl * (r - ra) + (linear * r + lo));
value = tx + (hl + linear + lerr) * r + tx * (r * r * pr + perr);

{ x in [-307.5, 307.5] /\ |cerr| <= @claim_step_four@
  /\ hi in [1, @table_hi_255@] /\ @FIX(hi, -52) /\ |lo| <= 1b-53 /\ |terr| <= @claim_table_pair@
  /\ |linear| <= @claim_linear_max@ /\ |lerr| <= @claim_linear_rounding@
  /\ |perr| <= @claim_fused_poly@
  -> |hi_c + lo_c - value| <= @claim_fast_error@ /\ hi_c + lo_c - value in ?
  /\ |lo_c| <= 1b-18 /\ lo_c in ? /\ hi_c in ?
  /\ @FLT(hl * ra, 53) /\ @FIX(hl * ra, -52) /\ @FLT(hl * ra + hi, 53) /\ @FIX(hl * ra + hi, -52) }

r -> (x * K - nd) * C + x * (1 - K * C);
r1 -> r + nd * (C - s1);
# ra: x on the 2^-24 grid, minus n kStep1, on the grid again.
r1 - ra -> (x + G - xg) + (xg - nd * s1 - rnd(xg - nd * s1)) + (rnd(xg - nd * s1) - G - ra);
rd - r -> (rd - (r1 - dn)) + (nd * sF - dn) + nd * (C - s1 - sF);
rb - (r - ra) -> (rb - (rnd(r1 - ra) - dn)) + (rnd(r1 - ra) - (r1 - ra)) + (nd * sF - dn)
                 + nd * (C - s1 - sF);
hi_c + lo_c - value -> (lo_c - lo_e) + (hi_c + lo_e - value);
hi_c + lo_e - value -> -terr - lerr * r - (lo + terr) * (r * r * pr) - tx * perr;
