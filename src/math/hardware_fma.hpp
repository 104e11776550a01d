// Whether the target has a hardware fused multiply-add, so that std::fma is
// one instruction rather than a slow software routine.
#ifndef EWMIX_MATH_HARDWARE_FMA_HPP
#define EWMIX_MATH_HARDWARE_FMA_HPP

// GCC says so with __FP_FAST_FMA on every such target. Clang (14) defines
// that macro nowhere, so it is told by each architecture's own: the FMA
// extension on x86 (x86-64-v3), __ARM_FEATURE_FMA on ARM (every aarch64,
// 32-bit ARM from VFPv4 on), the D extension on RISC-V; the floating-point
// units of POWER and of z/Architecture always have one.
#if defined(__FP_FAST_FMA)
#define EWMIX_HARDWARE_FMA 1
#elif defined(__clang__) &&                                               \
    (((defined(__x86_64__) || defined(__i386__)) && defined(__FMA__)) ||  \
     defined(__ARM_FEATURE_FMA) ||                                        \
     (defined(__riscv) && defined(__riscv_flen) && __riscv_flen >= 64) || \
     (defined(__powerpc__) && !defined(_SOFT_FLOAT)) || defined(__s390x__))
#define EWMIX_HARDWARE_FMA 1
#else
#define EWMIX_HARDWARE_FMA 0
#endif

#endif  // EWMIX_MATH_HARDWARE_FMA_HPP
