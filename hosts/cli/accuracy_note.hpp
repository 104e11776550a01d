// The line that the text output and the help carry: the printed digits are
// exact, and that says nothing of how close the model is to the liquids
// (about 2 % for the density of mixtures, up to 69 % for their viscosity;
// the page it names has the tables).
#ifndef EWMIX_PROPS_ACCURACY_NOTE_HPP
#define EWMIX_PROPS_ACCURACY_NOTE_HPP

namespace ewmix_props {

inline constexpr char accuracy_note[] =
    "note: the digits are the model's exact bits, not its accuracy; see docs/accuracy.md "
    "in the ewmix sources";

}  // namespace ewmix_props

#endif  // EWMIX_PROPS_ACCURACY_NOTE_HPP
