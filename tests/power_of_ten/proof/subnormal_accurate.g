# Goal: the accurate path's subnormal results: S + y formed as a triple (round_subnormal) within 2^-150 S of the exact sum, for every S = 2^k
# Instances: k = 0 .. 53
#
# y = h + m + l is the accurate path's renormalised triple of 10^x / 2^M
# (below S, near 1..2, M <= -1022), S = 2^(-1022-M). round_subnormal
# accumulates y.h, y.m and y.l into (S, 0, 0): the two-sums are exact, the
# additions to l are rounded. Since S + y lies in [S, 2S), its grid, the
# result's scaled by 2^-M, is 2^(k-52): an error of 2^-150 S is 2^-98 of it,
# beside the 2^-87 of y's own error (accurate_3_result.g), and round_triple
# then rounds the triple exactly.
@rnd = float<ieee_64, ne>;

S = 1b@k@;
yh = rnd(yh_); ym = rnd(ym_); yl = rnd(yl_);
g1 = rnd(S + yh); y1 = S + yh - g1;                                      # m = y1, l = 0
g2 = rnd(g1 + ym); y2 = g1 + ym - g2; n2 = rnd(y1 + y2); k2 = y1 + y2 - n2;  # l = k2
g3 = rnd(g2 + yl); y3 = g2 + yl - g3; n3 = rnd(n2 + y3); k3 = n2 + y3 - n3; o3 = rnd(k2 + k3);
err = (g3 + n3 + o3) - (S + (yh + ym + yl));

{ yh in [0.99, 2] /\ |ym| <= 1b-51 /\ |yl| <= 1b-103
  -> |err / S| <= 1b-150 /\ err in ? }

err -> o3 - (k2 + k3);
