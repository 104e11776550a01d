# Goal: the reduction, both variants: |r| <= r_max for every x of either path, and n kStep1..3 exact
#
# n = round(x kScale): the baseline rounds x kScale and then to an integer
# (adding kRoundShift, whose sum has last place 1); the fused variant rounds
# x kScale + kRoundShift once. r = x - n log10(2)/N, with log10(2)/N =
# kStep1 + kStep2 + kStep3 + kStep4 + cerr (|cerr| checked by Sollya).
@rnd = float<ieee_64, ne>;
@rint = int<ne>;

K = @kScale@;
s1 = @kStep1@;
s2 = @kStep2@;
s3 = @kStep3@;
s4 = @kStep4@;

x = rnd(x_);
n_baseline = rint(rnd(x * K));
n_fused = rint(x * K);
C = s1 + s2 + s3 + s4 + cerr;
r_baseline = x - n_baseline * C;
r_fused = x - n_fused * C;

{ x in [-324.7, 308.3] /\ |cerr| <= @claim_step_four@
  -> |r_baseline| <= @claim_r_max@ /\ |r_fused| <= @claim_r_max@
  /\ |n_baseline| <= 1b19 /\ |n_fused| <= 1b19
  /\ @FLT(n_baseline * s1, 53) /\ @FLT(n_baseline * s2, 53) /\ @FLT(n_baseline * s3, 53)
  /\ @FLT(n_fused * s1, 53) /\ @FLT(n_fused * s2, 53) /\ @FLT(n_fused * s3, 53) }

# r = (x K - n) C + x (1 - K C): the rounding of n, and kScale's own error.
r_baseline -> (x * K - n_baseline) * C + x * (1 - K * C);
r_fused -> (x * K - n_fused) * C + x * (1 - K * C);
