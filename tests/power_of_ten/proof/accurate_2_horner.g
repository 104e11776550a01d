# Goal: the accurate path, 2 of 3: the Horner steps p = c_k + u p in triple-double, k = 7 .. 0
# Chain: k = 7 .. 0
# Carry: p - e
#
# One step at a time, each run given the bound D on the previous step's
# error (the tail's for k = 7) and giving its own to the next: p = add(c_k,
# multiply(u3, pn)) with the lemmas' relative errors m (product) and a (sum)
# from accurate_steps.g, against e = c_k + u e_next at the exact u, e_next
# the exact polynomial of the coefficients above k. Both variants: the
# product and sum lemmas hold for the baseline and the fused small terms.
@rnd = float<ieee_64, ne>;

ck = @c_k@;
u3 = ((L + lam) * (r + dr)) * (1 + mu);
u = L * r;
en = @e_next@;
pn = en + dn;
p = (ck + (u3 * pn) * (1 + m)) * (1 + a);
e = ck + u * en;

{ |r| <= @claim_r_max@ /\ L in [@ln10_below@, @kLn10Triple_0@]
  /\ |lam| <= @claim_ln10_triple@ /\ |dr| <= @accurate_r_error@ /\ |mu| <= @accurate_product@
  /\ |dn| <= @D@ /\ |m| <= @accurate_product@ /\ |a| <= @accurate_sum@
  -> p - e in ? }

u3 - u -> (lam * (r + dr) + L * dr) * (1 + mu) + L * r * mu;
p - e -> a * (ck + (u3 * pn) * (1 + m)) + (u3 - u) * pn * (1 + m) + u * dn * (1 + m) + u * en * m;
