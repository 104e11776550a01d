# Goal: the accurate path's steps: the reduction's triple r, one triple-double product (both variants' small terms) and one sum c + u p, each within its claimed error
#
# The code's operations (Triple, accumulate, renormalise, multiply, add in
# power_of_ten.cpp). two_sum and two_prod are error-free, so each of their
# results is written as the exact real it is (h = RN(a + b), e = a + b - h);
# what is rounded is what the code rounds: l += e2, and the small terms of
# a product. The operands are renormalised triples (|m| <= ulp(h)/2 (1 +
# 2^-52), |l| <= ulp(m)/2: what renormalise returns and what the generator
# writes), scaled by a power of two so that h lies in [1, 2], which changes
# no relative error (nothing here comes near the subnormal range); the
# hypotheses below are looser than that.
@rnd = float<ieee_64, ne>;
@rint = int<ne>;

# --- one product a * b: multiply(a, b) --------------------------------------
ah = rnd(ah_); am = rnd(am_); al = rnd(al_);
bh = rnd(bh_); bm = rnd(bm_); bl = rnd(bl_);
A = ah + am + al;
B = bh + bm + bl;
# The baseline: mul_add is a product and a sum, each rounded.
p1_b = rnd(ah * bh); e1_b = ah * bh - p1_b;
p2_b = rnd(ah * bm); e2_b = ah * bm - p2_b;
p3_b = rnd(am * bh); e3_b = am * bh - p3_b;
sm_b = rnd(rnd(am * bm) + rnd(rnd(ah * bl) + rnd(al * bh)));
# accumulate p1_b into (0, 0, 0): exactly (p1_b, 0, 0)
h1_b = p1_b;
# accumulate e1_b
h2_b = rnd(h1_b + e1_b); x2_b = h1_b + e1_b - h2_b; m2_b = x2_b; l2_b = 0;
# accumulate p2_b
h3_b = rnd(h2_b + p2_b); x3_b = h2_b + p2_b - h3_b; m3_b = rnd(m2_b + x3_b); f3_b = m2_b + x3_b - m3_b; l3_b = f3_b;
# accumulate e2_b
h4_b = rnd(h3_b + e2_b); x4_b = h3_b + e2_b - h4_b; m4_b = rnd(m3_b + x4_b); f4_b = m3_b + x4_b - m4_b; l4_b = rnd(l3_b + f4_b);
# accumulate p3_b
h5_b = rnd(h4_b + p3_b); x5_b = h4_b + p3_b - h5_b; m5_b = rnd(m4_b + x5_b); f5_b = m4_b + x5_b - m5_b; l5_b = rnd(l4_b + f5_b);
# accumulate e3_b
h6_b = rnd(h5_b + e3_b); x6_b = h5_b + e3_b - h6_b; m6_b = rnd(m5_b + x6_b); f6_b = m5_b + x6_b - m6_b; l6_b = rnd(l5_b + f6_b);
# accumulate the small terms
h7_b = rnd(h6_b + sm_b); x7_b = h6_b + sm_b - h7_b; m7_b = rnd(m6_b + x7_b); f7_b = m6_b + x7_b - m7_b; l7_b = rnd(l6_b + f7_b);
# renormalise
s_b = rnd(m7_b + l7_b); y_b = m7_b + l7_b - s_b; H_b = rnd(h7_b + s_b); u_b = h7_b + s_b - H_b; M_b = rnd(u_b + y_b); L_b = u_b + y_b - M_b;

# The fused variant: mul_add is one fused operation.
p1_f = rnd(ah * bh); e1_f = ah * bh - p1_f;
p2_f = rnd(ah * bm); e2_f = ah * bm - p2_f;
p3_f = rnd(am * bh); e3_f = am * bh - p3_f;
sm_f = rnd(am * bm + rnd(ah * bl + rnd(al * bh)));
# accumulate p1_f into (0, 0, 0): exactly (p1_f, 0, 0)
h1_f = p1_f;
# accumulate e1_f
h2_f = rnd(h1_f + e1_f); x2_f = h1_f + e1_f - h2_f; m2_f = x2_f; l2_f = 0;
# accumulate p2_f
h3_f = rnd(h2_f + p2_f); x3_f = h2_f + p2_f - h3_f; m3_f = rnd(m2_f + x3_f); f3_f = m2_f + x3_f - m3_f; l3_f = f3_f;
# accumulate e2_f
h4_f = rnd(h3_f + e2_f); x4_f = h3_f + e2_f - h4_f; m4_f = rnd(m3_f + x4_f); f4_f = m3_f + x4_f - m4_f; l4_f = rnd(l3_f + f4_f);
# accumulate p3_f
h5_f = rnd(h4_f + p3_f); x5_f = h4_f + p3_f - h5_f; m5_f = rnd(m4_f + x5_f); f5_f = m4_f + x5_f - m5_f; l5_f = rnd(l4_f + f5_f);
# accumulate e3_f
h6_f = rnd(h5_f + e3_f); x6_f = h5_f + e3_f - h6_f; m6_f = rnd(m5_f + x6_f); f6_f = m5_f + x6_f - m6_f; l6_f = rnd(l5_f + f6_f);
# accumulate the small terms
h7_f = rnd(h6_f + sm_f); x7_f = h6_f + sm_f - h7_f; m7_f = rnd(m6_f + x7_f); f7_f = m6_f + x7_f - m7_f; l7_f = rnd(l6_f + f7_f);
# renormalise
s_f = rnd(m7_f + l7_f); y_f = m7_f + l7_f - s_f; H_f = rnd(h7_f + s_f); u_f = h7_f + s_f - H_f; M_f = rnd(u_f + y_f); L_f = u_f + y_f - M_f;

product_baseline = ((H_b + M_b + L_b) - A * B) / (A * B);
product_fused = ((H_f + M_f + L_f) - A * B) / (A * B);

# --- one sum c + v: add(c, v), |v| <= 2^-8 |c| ---------------------------------
ch = rnd(ch_); cm = rnd(cm_); cl = rnd(cl_);
vh = rnd(vh_);
vm = vh * tm;
vl = vh * tl;
g1 = rnd(ch + vh); y1 = ch + vh - g1; n1 = rnd(cm + y1); k1 = cm + y1 - n1; o1 = rnd(cl + k1);
g2 = rnd(g1 + vm); y2 = g1 + vm - g2; n2 = rnd(n1 + y2); k2 = n1 + y2 - n2; o2 = rnd(o1 + k2);
g3 = rnd(g2 + vl); y3 = g2 + vl - g3; n3 = rnd(n2 + y3); k3 = n2 + y3 - n3; o3 = rnd(o2 + k3);
Cv = ch + cm + cl;
V = vh + vm + vl;
sum = ((g3 + n3 + o3) - (Cv + V)) / (Cv + V);

# --- the reduction's triple: r = x - n (kStep1 + ... + kStep4) ----------------
K = @kScale@;
s1 = @kStep1@;
s2 = @kStep2@;
s3 = @kStep3@;
s4 = @kStep4@;
x = rnd(x_);
nd = rint(rnd(x * K));
w1 = -(nd * s2);        # exact (reduction.g)
w2 = -(nd * s3);        # exact
w3 = -rnd(nd * s4);
q0 = x - nd * s1;       # exact (Sterbenz)
q1 = rnd(q0 + w1); z1 = q0 + w1 - q1;                                   # m = z1, l = 0
q2 = rnd(q1 + w2); z2 = q1 + w2 - q2; j2 = rnd(z1 + z2); d2 = z1 + z2 - j2;  # l = d2
q3 = rnd(q2 + w3); z3 = q2 + w3 - q3; j3 = rnd(j2 + z3); d3 = j2 + z3 - j3; t3 = rnd(d2 + d3);
r_triple = q3 + j3 + t3;
r_exact = x - nd * (s1 + s2 + s3 + s4 + cerr);

{ ah in [1, 2] /\ bh in [1, 2] /\ |am| <= 1b-51 /\ |bm| <= 1b-51 /\ |al| <= 1b-103 /\ |bl| <= 1b-103
  /\ ch in [1, 2] /\ |cm| <= 1b-51 /\ |cl| <= 1b-103 /\ |vh| <= 1b-8 /\ |tm| <= 1b-51 /\ |tl| <= 1b-102
  /\ x in [-324.7, 308.3] /\ |cerr| <= @claim_step_four@
  -> |product_baseline| <= @accurate_product@ /\ product_baseline in ?
  /\ |product_fused| <= @accurate_product@ /\ product_fused in ?
  /\ |sum| <= @accurate_sum@ /\ sum in ?
  /\ |r_triple - r_exact| <= @accurate_r_error@ /\ r_triple - r_exact in ? }

# Each product is its exact partial sums, the rounding of the small terms, the
# dropped terms am bl + al bm + al bl, and the roundings of l.
product_baseline -> ((sm_b - (am * bm + (ah * bl + al * bh))) - (am * bl + al * bm + al * bl)
   + (l4_b - (l3_b + f4_b)) + (l5_b - (l4_b + f5_b)) + (l6_b - (l5_b + f6_b)) + (l7_b - (l6_b + f7_b))) / (A * B);
product_fused -> ((sm_f - (am * bm + (ah * bl + al * bh))) - (am * bl + al * bm + al * bl)
   + (l4_f - (l3_f + f4_f)) + (l5_f - (l4_f + f5_f)) + (l6_f - (l5_f + f6_f)) + (l7_f - (l6_f + f7_f))) / (A * B);
sum -> ((o1 - (cl + k1)) + (o2 - (o1 + k2)) + (o3 - (o2 + k3))) / (Cv + V);
r_triple - r_exact -> (nd * s4 - rnd(nd * s4)) + nd * cerr + (t3 - (d2 + d3));
r_exact -> (x * K - nd) * (s1 + s2 + s3 + s4 + cerr) + x * (1 - K * (s1 + s2 + s3 + s4 + cerr));
