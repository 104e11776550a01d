// The lanes of a register that this build's array code runs on, chosen from
// the instruction set it is compiled for (as hardware_fma.hpp chooses the
// variant of 10^x): eight with AVX-512 (the x86-64-v4 copy), four with AVX2
// and FMA (x86-64-v3), two with SSE2 (the x86 baseline, 32-bit x86 included)
// and with WebAssembly's 128-bit SIMD, and one elsewhere. Every lane kind
// gives its lanes the ordinary IEEE-754 binary64 operations, each rounded on
// its own per lane exactly as the scalar instruction rounds it, so code
// written once over a kind performs in each lane the operations it performs
// on one double.
#ifndef EWMIX_MATH_LANES_HPP
#define EWMIX_MATH_LANES_HPP

#include "math/hardware_fma.hpp"

#if defined(__GNUC__) && defined(__AVX512F__) && defined(__AVX2__) && EWMIX_HARDWARE_FMA
#include "math/lanes_avx512.hpp"
namespace ewmix::lanes {
using Native = Avx512;
}
#define EWMIX_LANES_WIDTH 8
#elif defined(__GNUC__) && defined(__AVX2__) && EWMIX_HARDWARE_FMA
#include "math/lanes_avx2.hpp"
namespace ewmix::lanes {
using Native = Avx2;
}
#define EWMIX_LANES_WIDTH 4
#elif defined(__GNUC__) && defined(__SSE2__) && defined(__SSE2_MATH__) && !EWMIX_HARDWARE_FMA
#include "math/lanes_sse2.hpp"
namespace ewmix::lanes {
using Native = Sse2;
}
#define EWMIX_LANES_WIDTH 2
#elif defined(__wasm_simd128__) && !EWMIX_HARDWARE_FMA
#include "math/lanes_wasm.hpp"
namespace ewmix::lanes {
using Native = Wasm;
}
#define EWMIX_LANES_WIDTH 2
#else
#include "math/lanes_scalar.hpp"
namespace ewmix::lanes {
using Native = Scalar;
}
#define EWMIX_LANES_WIDTH 1
#endif

#endif  // EWMIX_MATH_LANES_HPP
