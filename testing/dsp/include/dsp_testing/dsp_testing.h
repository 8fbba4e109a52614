// Helpers for tests of the DSP library.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <system_error>
#include <type_traits>
#include <vector>

#include "dspl/dspl.h"

namespace dsp_testing {

// A vector holding the given values (V(n) would give n uninitialised elements).
template <class V, class T>
V MakeVector(std::initializer_list<T> values) {
  V v(static_cast<int>(values.size()));
  int i = 0;
  for (const T& value : values) {
    v[i++] = value;
  }
  return v;
}

// The elements of a vector's view, for comparisons with EXPECT_EQ.
template <class V>
auto Elements(const V& v) {
  std::vector<std::remove_cvref_t<decltype(v[0])>> out;
  for (int i = 0; i < v.GetSize(); ++i) {
    out.push_back(v[i]);
  }
  return out;
}

// The elements of a matrix, row after row.
template <class M>
auto MatrixElements(const M& m) {
  std::vector<std::remove_cvref_t<decltype(*m.GetPtr())>> out(m.GetPtr(), m.GetPtr() + m.GetSize());
  return out;
}

// Expects statement to throw a DSPLException with the given code.
#define EXPECT_DSPL_THROW(statement, expectedCode)                        \
  do {                                                                    \
    bool dsplThrown = false;                                              \
    try {                                                                 \
      statement;                                                          \
    } catch (const DSPL::DSPLException& dsplError) {                      \
      dsplThrown = true;                                                  \
      EXPECT_EQ(dsplError.code, expectedCode);                            \
      EXPECT_STREQ(dsplError.message, DSPL::DSPLErrorText(expectedCode)); \
    }                                                                     \
    EXPECT_TRUE(dsplThrown) << "no DSPLException from " #statement;       \
  } while (false)

// Makes a fresh folder the current directory for the life of the object, so that files the
// library writes there (such as the allocation-failure report) do not meet other tests.
class ScopedCurrentDirectory {
 public:
  ScopedCurrentDirectory() : previous_(std::filesystem::current_path()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "dspl-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
      throw std::filesystem::filesystem_error("mkdtemp", std::error_code(errno, std::generic_category()));
    }
    folder_ = pattern;
    std::filesystem::current_path(folder_);
  }
  ~ScopedCurrentDirectory() {
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(folder_);
  }
  ScopedCurrentDirectory(const ScopedCurrentDirectory&) = delete;
  ScopedCurrentDirectory& operator=(const ScopedCurrentDirectory&) = delete;

  const std::filesystem::path& path() const { return folder_; }

 private:
  std::filesystem::path previous_;
  std::filesystem::path folder_;
};

}  // namespace dsp_testing
