# Goal: the baseline fast path: |hi + lo - 10^x / 2^M| <= fast_error, |lo| < 2^-18.8, hi + hl ra exact
#
# The operations of baseline_terms (the scalar fast path, and each lane of
# the WebAssembly pair, which performs the same), each rounded;
# against T exp(ln10 r) = T (1 + ln10 r + q(r)), with the approximation
# errors Sollya checked: T = hi + lo + terr, T ln10 = hl + linear + lerr,
# q(r) = r^2 p(r) + perr. One table entry stands for all: the hypotheses
# hold for every j. r1 = x - n kStep1 is exact (the product is exact, see
# reduction.g, and within a factor 2 of x: Sterbenz), so it is written
# exactly.
@rnd = float<ieee_64, ne>;
@rint = int<ne>;

K = @kScale@;
s1 = @kStep1@;
sF = @kStepFast@;
G = @kHeadGrid@;
d2 = @kFastPoly_0@;
d3 = @kFastPoly_1@;
d4 = @kFastPoly_2@;
d5 = @kFastPoly_3@;
d6 = @kFastPoly_4@;
C = @kStep1@ + @kStep2@ + @kStep3@ + @kStep4@ + cerr;  # log10(2)/N

x = rnd(x_);
nd = rint(rnd(x * K));
r = x - nd * C;
r1 = x - nd * s1;
ra = rnd(rnd(r1 + G) - G);
dn = rnd(nd * sF);
rb = rnd(rnd(r1 - ra) - dn);
rd = rnd(r1 - dn);

# The table entry: hi, lo and tx = hi + lo + terr = T; hl and linear.
hi = rnd(hi_);
lo = rnd(lo_);
hl = fixed<-15, ne>(hi) * @kLn10Head@;  # hi to 16 bits, times ln10 to 15 bits
linear = rnd(linear_);
tx = hi + lo + terr;

hi_c = hi + hl * ra;
r2 = rnd(rd * rd);
hr3 = rnd(rnd(hi * rd) * r2);
higher = rnd(rnd(d3 + rnd(rd * d4)) + rnd(r2 * rnd(d5 + rnd(rd * d6))));
lo_c = rnd(rnd(rnd(lo + rnd(hl * rb)) + rnd(rnd(linear * rd) + rnd(rnd(hi * d2) * r2)))
           + rnd(hr3 * higher));

# The same terms in exact arithmetic, and the value they approximate.
pr = d2 + r * (d3 + r * (d4 + r * (d5 + r * d6)));
lo_e = ((lo + hl * (r - ra)) + (linear * r + (hi * d2) * (r * r)))
       + ((hi * r) * (r * r)) * ((d3 + r * d4) + (r * r) * (d5 + r * d6));
value = tx + (hl + linear + lerr) * r + tx * (r * r * pr + perr);

{ x in [-307.5, 307.5] /\ |cerr| <= @claim_step_four@
  /\ hi in [1, @table_hi_255@] /\ @FIX(hi, -52) /\ |lo| <= 1b-53 /\ |terr| <= @claim_table_pair@
  /\ |linear| <= @claim_linear_max@ /\ |lerr| <= @claim_linear_rounding@
  /\ |perr| <= @claim_fast_poly@
  -> |hi_c + lo_c - value| <= @claim_fast_error@ /\ hi_c + lo_c - value in ?
  /\ |lo_c| <= 1b-18 /\ lo_c in ? /\ hi_c in ?
  /\ @FLT(hl * ra, 53) /\ @FIX(hl * ra, -52) /\ @FLT(hi + hl * ra, 53) }

r -> (x * K - nd) * C + x * (1 - K * C);
r1 -> r + nd * (C - s1);
# ra is r1 rounded to the 2^-24 grid (the sum with G has last place 2^-24).
r1 - ra -> (r1 + G - rnd(r1 + G)) + (rnd(r1 + G) - G - ra);
hi_c + lo_c - value -> (lo_c - lo_e) + (hi_c + lo_e - value);
# rd and rb against r and r - ra: their roundings, dn's, and the residual
# log10(2)/N - kStep1 - kStepFast.
rd - r -> (rd - (r1 - dn)) + (nd * sF - dn) + nd * (C - s1 - sF);
rb - (r - ra) -> (rb - (rnd(r1 - ra) - dn)) + (rnd(r1 - ra) - (r1 - ra)) + (nd * sF - dn)
                 + nd * (C - s1 - sF);
hi_c + lo_e - value -> -terr - lerr * r - (lo + terr) * (r * r * pr) - tx * perr;
