# Goal: the accurate path, 1 of 3: u = ln10 r as a triple, and the double tail u^8/8! ... u^11/11! by Horner in u's high part
# Carry: dtail, dtail_fused
#
# u3, the computed triple, is (ln10 + lam)(r + dr)(1 + mu): ln10 as three
# doubles (Sollya), the reduction's triple r (accurate_steps.g) and one
# triple-double product (accurate_steps.g). Its high part uh is within
# 2^-61 of it (renormalised, |u3| <= u_max). The tail is Horner in double:
# mul_add is two roundings in the baseline and one fused; dtail bounds both
# against the exact tail at the exact u, and is carried to the next script.
@rnd = float<ieee_64, ne>;

c8 = @kInvFactorial_0@;
c9 = @kInvFactorial_1@;
c10 = @kInvFactorial_2@;
c11 = @kInvFactorial_3@;

u3 = ((L + lam) * (r + dr)) * (1 + mu);
u = L * r;
uh = rnd(uh_);

b10 = rnd(rnd(uh * c11) + c10);
b9 = rnd(rnd(b10 * uh) + c9);
b8 = rnd(rnd(b9 * uh) + c8);
f10 = rnd(uh * c11 + c10);
f9 = rnd(f10 * uh + c9);
f8 = rnd(f9 * uh + c8);
e10 = u * c11 + c10;
e9 = e10 * u + c9;
e8 = e9 * u + c8;
dtail = b8 - e8;
dtail_fused = f8 - e8;

{ |r| <= @claim_r_max@ /\ L in [@ln10_below@, @kLn10Triple_0@]
  /\ |lam| <= @claim_ln10_triple@ /\ |dr| <= @accurate_r_error@ /\ |mu| <= @accurate_product@
  /\ |uh - u3| <= 1b-61
  -> dtail in ? /\ dtail_fused in ? /\ |dtail_fused| <= 1b-68 /\ |dtail| <= 1b-68 }

u3 - u -> (lam * (r + dr) + L * dr) * (1 + mu) + L * r * mu;
uh - u -> (uh - u3) + (u3 - u);
