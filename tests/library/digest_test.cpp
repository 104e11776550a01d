// Every routine over about 220,000 fixed inputs, against the digest of the
// independent model: a grid over temperature and composition, and inputs
// drawn at random with special values, any bit pattern and counts -1 to 3.
// A single changed rounding anywhere in the set changes the digest, so this
// catches a regrouped or fused operation even where the golden table's few
// points happen to round alike. On a mismatch the streams say which routine
// and which part of the set differ; EWMIX_DIGEST_DUMP=file writes every
// input and result for a diff with `result_digest.py --dump`.
//
// The same digest again with the caller in each other floating-point
// environment a host may set (every rounding direction, flush-to-zero): the
// library's results do not depend on it. Only the calls run in that
// environment; the digest's own arithmetic stays in the default one.
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include <gtest/gtest.h>

#include "support/caller_environment.hpp"
#include "support/result_digest.hpp"
#include "support/target_skips.hpp"

namespace ewmix::testing::digest {
namespace {

std::string hex64(std::uint64_t v) {
  char text[24];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
  return text;
}

// The routines' digests against the committed ones, streams first so that a
// mismatch says which routine and which part of the set.
void expect_committed_digests(const Routines& routines, const char* environment) {
  std::FILE* dump = nullptr;
  if (const char* path = std::getenv("EWMIX_DIGEST_DUMP")) {
    dump = std::fopen(path, "w");
    ASSERT_NE(dump, nullptr) << "cannot write " << path;
  }
  const Digests got = compute(routines, dump);
  if (dump != nullptr) std::fclose(dump);

  for (int part = 0; part < part_count; ++part) {
    for (int s = 0; s < stream_count; ++s) {
      EXPECT_EQ(hex64(digest_streams[part][s]), hex64(got.streams[part][s]))
          << part_names[part] << " inputs, " << stream_name(s);
    }
  }
  EXPECT_EQ(hex64(digest_total), hex64(got.total)) << "the total digest";
  std::cout << "[ figures  ] digest " << hex64(got.total) << " over "
            << digest_grid_t_count * digest_grid_x_count + digest_random_count
            << " inputs, five routines each, caller in " << environment << "\n";
}

TEST(ResultDigest, MatchesTheIndependentModel) {
  expect_committed_digests(Routines{}, "the default environment");
}

class ResultDigestInCallerEnvironment : public ::testing::TestWithParam<CallerEnvironment> {};

TEST_P(ResultDigestInCallerEnvironment, IsTheSame) {
  const CallerEnvironment& e = GetParam();
  const std::string why = cannot_run(e);
  if (!why.empty()) EWMIX_SKIP_ON_THIS_TARGET() << why;
  expect_committed_digests(through_environment(Routines{}, e), e.name);
}

INSTANTIATE_TEST_SUITE_P(Every, ResultDigestInCallerEnvironment,
                         ::testing::ValuesIn(caller_environments),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ewmix::testing::digest
