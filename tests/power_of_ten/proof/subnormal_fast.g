# Goal: the fast path's subnormal results: S + hi + lo rounded once, the bound widened by S 2^-100 covers the extra roundings, for every S = 2^k
# Instances: k = 0 .. 53
#
# For 10^x below 2^-1022 the result's grid is 2^-1074, that is 2^-1074-M on
# the scale of hi + lo, and S = 2^(-1022-M) (1 <= S <= 2^53) puts the sum
# S + y on that grid: RN(S + y) - S is the subnormal, scaled. The code forms
# h + e = S + hi exactly (two_sum), l = RN(e + lo), bound = kFastBound +
# S 2^-100 (exact: two powers of two 33 to 53 binades apart), and accepts
# RN(h + RN(l + bound)) when it equals RN(h + RN(l - bound)). As for the
# two-sided test of the main range, that is the correctly rounded S + y when
# RN(l + bound) - (e + lo) and (e + lo) - RN(l - bound) both exceed the fast
# path's error.
@rnd = float<ieee_64, ne>;

B = @kFastBound@;
S = 1b@k@;
hi = rnd(hi_);
lo = rnd(lo_);
h = rnd(S + hi);
e = S + hi - h;  # exact: two_sum's error term
l = rnd(e + lo);
bound = B + S * 1b-100;
up = rnd(l + bound);
down = rnd(l - bound);

{ hi in [0.99, 2] /\ |lo| <= 1b-18
  -> up - (e + lo) >= @claim_fast_error@ /\ (e + lo) - down >= @claim_fast_error@
  /\ @FLT(bound, 53) }

up - (e + lo) -> bound + (up - (l + bound)) + (l - (e + lo));
(e + lo) - down -> bound - (down - (l - bound)) - (l - (e + lo));
