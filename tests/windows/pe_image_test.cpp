// The export and import tables of the built ewmix.dll, read from the file.
// The file is named by EWMIX_DLL, so the same test checks the DLL on Linux
// (after the cross build) and under Wine.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "pe_image.hpp"
#include "support/routines.hpp"

namespace ewmix::testing {
namespace {

constexpr std::uint32_t section_executes = 0x20000000;  // IMAGE_SCN_MEM_EXECUTE
constexpr std::uint16_t relocations_stripped = 0x0001;  // IMAGE_FILE_RELOCS_STRIPPED
constexpr std::uint16_t dynamic_base = 0x0040;          // IMAGE_DLLCHARACTERISTICS_DYNAMIC_BASE

std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

class BuiltDll : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const char* path = std::getenv("EWMIX_DLL");
    ASSERT_NE(path, nullptr) << "EWMIX_DLL names the DLL to read";
    image_ = read_pe_image(path);
  }
  static PeImage image_;
};
PeImage BuiltDll::image_;

TEST_F(BuiltDll, ExportsTheFiveRoutinesAtOrdinalsOneToFive) {
  EXPECT_EQ(image_.export_module_name, "ewmix.dll");
  EXPECT_EQ(image_.ordinal_base, 1u);
  EXPECT_EQ(image_.function_count, 5u);
  EXPECT_EQ(image_.name_count, 5u);
  EXPECT_TRUE(image_.unnamed.empty()) << "an entry exported by ordinal only";
  ASSERT_EQ(image_.exports.size(), std::size(routine_table));
  std::set<std::uint32_t> addresses;
  for (std::size_t i = 0; i < image_.exports.size(); ++i) {
    const PeExport& e = image_.exports[i];
    // Exactly the name, undecorated: no underscore, no @n, no other case.
    EXPECT_EQ(e.name, routine_table[i].exported_name);
    EXPECT_EQ(e.ordinal, static_cast<std::uint32_t>(routine_table[i].ordinal)) << e.name;
    // Code of this DLL, not a forwarder to another module (whose address
    // would lie in the export table itself).
    const PeSection* s = image_.section_of(e.rva);
    ASSERT_NE(s, nullptr) << e.name;
    EXPECT_NE(s->characteristics & section_executes, 0u) << e.name;
    addresses.insert(e.rva);
  }
  EXPECT_EQ(addresses.size(), 5u) << "two names share one routine";
  // The loader looks names up by binary search in the name table.
  EXPECT_TRUE(std::is_sorted(image_.exports.begin(), image_.exports.end(),
                             [](const PeExport& a, const PeExport& b) {
                               return std::strcmp(a.name.c_str(), b.name.c_str()) < 0;
                             }));
}

// The name a symbol has in the object code: a 32-bit C function's name
// takes a leading underscore (and a stdcall one its argument bytes too).
std::string object_name(const PeImage& image, const std::string& name) {
  return image.machine == pe_machine_i386 ? "_" + name : name;
}

// Each exported name leads to the routine of that name: the symbol table the
// linker leaves in the build's DLL says where each routine is.
TEST_F(BuiltDll, EachNameIsItsOwnRoutine) {
  ASSERT_FALSE(image_.symbols.empty()) << "the DLL has no symbol table (stripped?)";
  for (const PeExport& e : image_.exports) {
    const PeSymbol* routine = image_.symbol(object_name(image_, e.name));
    ASSERT_NE(routine, nullptr) << e.name;
    EXPECT_EQ(e.rva, routine->rva) << e.name;
  }
}

// The loader enters the DLL at DllMain. The linker finds it only under the
// name of the object code: a stdcall DllMain is _DllMain@12 in 32-bit code.
// Under another name the link still succeeds, with an entry point of 0, and
// the DLL loads without ever being entered.
TEST_F(BuiltDll, EntersAtDllMain) {
  const bool x86 = image_.machine == pe_machine_i386;
  ASSERT_TRUE(x86 || image_.machine == pe_machine_amd64) << "machine " << image_.machine;
  EXPECT_EQ(image_.pe32_plus, !x86) << "PE32 for 32-bit x86, PE32+ for x86-64";
  EXPECT_NE(image_.entry_point, 0u) << "no entry point";
  ASSERT_FALSE(image_.symbols.empty()) << "the DLL has no symbol table (stripped?)";
  const PeSymbol* dll_main = image_.symbol(object_name(image_, x86 ? "DllMain@12" : "DllMain"));
  ASSERT_NE(dll_main, nullptr) << "no DllMain among the symbols";
  EXPECT_EQ(image_.entry_point, dll_main->rva);
}

// KERNEL32 and the universal C runtime, whose errno hosts built with MSVC
// (since 2015) and UCRT toolchains read: the DLLs of its API sets (MinGW's
// build imports only _errno, from api-ms-win-crt-runtime-l1-1-0.dll), or
// ucrtbase.dll, and VCRUNTIME140 for MSVC. Not msvcrt.dll, the older runtime
// MinGW links by default; no DLL of the toolchain (libgcc, libstdc++,
// winpthreads) and nothing loaded late.
TEST_F(BuiltDll, ImportsOnlyKernel32AndTheUniversalCRuntime) {
  bool kernel32 = false, ucrt = false;
  for (const std::string& module : image_.imported_modules) {
    const std::string m = lower(module);
    if (m == "kernel32.dll") {
      kernel32 = true;
    } else if (m == "ucrtbase.dll" || m == "vcruntime140.dll" ||
               m.rfind("api-ms-win-crt-", 0) == 0) {
      ucrt = true;
    } else {
      ADD_FAILURE() << "imports " << module;
    }
  }
  EXPECT_TRUE(kernel32);
  EXPECT_TRUE(ucrt) << "no universal C runtime";
  EXPECT_EQ(image_.delay_import_size, 0u);
}

// Loading runs nothing but the entry point: no thread-local-storage callbacks.
// And the DLL can be placed anywhere: it keeps what relocation needs.
TEST_F(BuiltDll, LoadsAnywhereAndRunsOnlyItsEntryPoint) {
  EXPECT_EQ(image_.tls_directory_size, 0u);
  EXPECT_EQ(image_.characteristics & relocations_stripped, 0);
  EXPECT_NE(image_.dll_characteristics & dynamic_base, 0);
  const PeSection* s = image_.section_of(image_.entry_point);
  ASSERT_NE(s, nullptr);
  EXPECT_NE(s->characteristics & section_executes, 0u);
}

}  // namespace
}  // namespace ewmix::testing
