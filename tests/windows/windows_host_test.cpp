// ewmix.dll as a Windows host uses it: loaded at run time with LoadLibraryW,
// its routines resolved with GetProcAddress by name and by ordinal, called,
// and the DLL freed and loaded again. This program does not link the DLL, so
// each FreeLibrary really unloads it.
#include <windows.h>

#include <string>

#include <gtest/gtest.h>

#include "pe_image.hpp"
#include "support/golden_cases.hpp"
#include "support/property_calls.hpp"

namespace ewmix::testing {
namespace {

// The DLL beside this program, where the build puts both.
std::wstring dll_path() {
  wchar_t buffer[MAX_PATH];
  const DWORD n = GetModuleFileNameW(nullptr, buffer, MAX_PATH);
  std::wstring path(buffer, n);
  return path.substr(0, path.find_last_of(L"\\/") + 1) + L"ewmix.dll";
}

std::string narrow(const std::wstring& w) { return std::string(w.begin(), w.end()); }

RoutineFn by_name(HMODULE module, const char* name) {
  return reinterpret_cast<RoutineFn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

RoutineFn by_ordinal(HMODULE module, int ordinal) {
  return reinterpret_cast<RoutineFn>(
      reinterpret_cast<void*>(GetProcAddress(module, MAKEINTRESOURCEA(ordinal))));
}

Routines resolve_by_name(HMODULE module) {
  return Routines::resolved(
      [module](const RoutineEntry& e) { return by_name(module, e.exported_name); });
}

// Ordinals 1 to 5 are the names in alphabetical order.
Routines resolve_by_ordinal(HMODULE module) {
  return Routines::resolved(
      [module](const RoutineEntry& e) { return by_ordinal(module, e.ordinal); });
}

// Every golden value, and the molar-mass vector, through the given routines.
::testing::AssertionResult gives_golden_values(const Routines& r) {
  for (const GoldenCase& c : golden_cases) {
    const double v = call(r.of(c.routine), c.routine, c.t, c.x1, c.x2, c.nc);
    if (!same_bits(c.expected, v)) {
      return ::testing::AssertionFailure()
             << "case T=" << describe(c.t) << ": " << same_bits(c.expected, v).message();
    }
  }
  double y[2] = {0.0, 0.0};
  const std::int64_t ncy = 2, iypos = 1;
  r.of(Routine::molar_masses)(nullptr, nullptr, y, &ncy, nullptr, &iypos, nullptr);
  if (!same_bits(golden_molar_masses[0], y[0]) || !same_bits(golden_molar_masses[1], y[1])) {
    return ::testing::AssertionFailure()
           << "molar masses " << describe(y[0]) << ", " << describe(y[1]);
  }
  return ::testing::AssertionSuccess();
}

class LoadedDll : public ::testing::Test {
 protected:
  void SetUp() override {
    module_ = LoadLibraryW(dll_path().c_str());
    ASSERT_NE(module_, nullptr) << "LoadLibraryW: error " << GetLastError();
  }
  void TearDown() override {
    if (module_ != nullptr) FreeLibrary(module_);
  }
  HMODULE module_ = nullptr;
};

TEST_F(LoadedDll, NameAndOrdinalGiveTheSameRoutine) {
  for (const RoutineEntry& e : routine_table) {
    const RoutineFn named = by_name(module_, e.exported_name);
    ASSERT_NE(named, nullptr) << e.exported_name;
    EXPECT_EQ(named, by_ordinal(module_, e.ordinal)) << e.exported_name << " @" << e.ordinal;
  }
  // Nothing else: no ordinal 0 or 6, and no name in another spelling.
  EXPECT_EQ(by_ordinal(module_, 0), nullptr);
  EXPECT_EQ(by_ordinal(module_, 6), nullptr);
  EXPECT_EQ(by_name(module_, "su55if_pulvisc"), nullptr);
  EXPECT_EQ(by_name(module_, "_SU55IF_PULVISC"), nullptr);
  EXPECT_EQ(by_name(module_, "DllMain"), nullptr);
}

TEST_F(LoadedDll, EachOrdinalComputesItsProperty) {
  EXPECT_TRUE(gives_golden_values(resolve_by_ordinal(module_)));
}

// Unloading releases nothing and loading sets up nothing, so the thousandth
// load gives what the first gave. After each FreeLibrary the DLL is gone from
// the process, so each load maps and enters it anew.
TEST(DllLifetime, LoadsAndFreesAThousandTimes) {
  const std::wstring path = dll_path();
  for (int i = 0; i < 1000; ++i) {
    const HMODULE module = LoadLibraryW(path.c_str());
    ASSERT_NE(module, nullptr) << "load " << i << ": error " << GetLastError();
    ASSERT_TRUE(gives_golden_values(resolve_by_name(module))) << "load " << i << ", by name";
    ASSERT_TRUE(gives_golden_values(resolve_by_ordinal(module))) << "load " << i << ", by ordinal";
    ASSERT_TRUE(FreeLibrary(module)) << "free " << i;
    ASSERT_EQ(GetModuleHandleW(L"ewmix.dll"), nullptr) << "still loaded after free " << i;
  }
}

// With its preferred address taken, the DLL is loaded elsewhere and works
// the same: loading does not fail on the library's account.
TEST(DllLifetime, LoadsAwayFromItsPreferredAddress) {
  const PeImage image = read_pe_image(narrow(dll_path()));
  void* taken = VirtualAlloc(reinterpret_cast<void*>(image.image_base), image.size_of_image,
                             MEM_RESERVE, PAGE_NOACCESS);
  const HMODULE module = LoadLibraryW(dll_path().c_str());
  ASSERT_NE(module, nullptr) << "LoadLibraryW: error " << GetLastError();
  if (taken != nullptr) {
    EXPECT_NE(reinterpret_cast<std::uintptr_t>(module), image.image_base);
  }
  EXPECT_TRUE(gives_golden_values(resolve_by_ordinal(module)));
  FreeLibrary(module);
  if (taken != nullptr) VirtualFree(taken, 0, MEM_RELEASE);
}

}  // namespace
}  // namespace ewmix::testing
