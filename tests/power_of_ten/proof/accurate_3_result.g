# Goal: the accurate path, 3 of 3: y = multiply(2^(j/N) as a triple, p0) within accurate_error (relative) of 2^(j/N) exp(u)
#
# p0 = e0 + d0, |d0| <= D from the last Horner step; e0 = P(u) exactly, and
# exp(u) = P(u) (1 + pi) with |pi| checked by Sollya on |u| <= u_max; the
# table's triple is T (1 + tau) (Sollya), the product's error my
# (accurate_steps.g). The exact u is within r_max ln10 of 0 and the
# computed one is what the Horner steps used, so the polynomial's error
# covers the value there; u3's own error is inside D (each step compares
# with P at the exact u).
@rnd = float<ieee_64, ne>;

u = L * r;
e0 = @e_0@;
p0 = e0 + d0;
rel = ((1 + tau) * (1 + my) * p0 - e0 * (1 + pi)) / (e0 * (1 + pi));

{ |r| <= @claim_r_max@ /\ L in [@ln10_below@, @kLn10Triple_0@]
  /\ |d0| <= @D@ /\ |my| <= @accurate_product@
  /\ |tau| <= @claim_table_triple@ /\ |pi| <= @claim_accurate_poly@
  -> |rel| <= @claim_accurate_error@ /\ rel in ? }

rel -> ((1 + tau) * (1 + my) * d0 + e0 * ((1 + tau) * (1 + my) - (1 + pi))) / (e0 * (1 + pi));
