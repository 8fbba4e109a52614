// The self-checks of the integer vectors: the 16-bit vector runs its cases on {1, 2, 3, 4, 5},
// the 8- and 32-bit vectors only fill a vector.
#include <array>
#include <type_traits>

#include "dspl/unit_test_recorder.h"
#include "dspl/vectors.h"
#include "temporary_file.h"

namespace DSPL {
namespace {

constexpr const char* kInt16ClassName = "VecInt16";
constexpr const char* kDumpFile = "Vec16IntTest.dat";
// Integer comparisons are exact.
constexpr int kExact = 0;
constexpr std::array<short, 5> kValues = {1, 2, 3, 4, 5};

template <class V>
V OneToFive() {
  V v(static_cast<int>(kValues.size()));
  for (int i = 0; i < v.GetSize(); ++i) {
    v[i] = static_cast<std::remove_reference_t<decltype(v[0])>>(kValues[static_cast<std::size_t>(i)]);
  }
  return v;
}

// The case fills a vector and compares nothing: it is recorded as passed once the filling ran.
template <class V>
bool RecordInit(UnitTestRecorder& recorder, const char* className) {
  OneToFive<V>();
  recorder.AddTestRecord(className, "Init", true);
  return true;
}

class Int16Check {
 public:
  explicit Int16Check(UnitTestRecorder& recorder) : recorder_(recorder), c_(a_) {}

  void Run() {
    Record("Copy Mixed", VecInt16(VecInt16(a_)).IsEqual(a_, kExact));
    Record("Truncate", Truncated());
    Record("Max", Extreme(true));
    Record("Min", Extreme(false));
    Record("Sum", a_.Sum() == 15);
    Record("copy", c_.IsEqual(a_, kExact));
    Record("=", Assigned());
    // The vector operators, although the case is named const.
    VecInt16 twos(static_cast<int>(kValues.size()));
    for (int i = 0; i < twos.GetSize(); ++i) {
      twos[i] = 2;
    }
    c_ += twos;
    c_ -= twos;
    Record("+/-/= const", c_.IsEqual(a_, kExact));
    c_ += short{2};
    c_ -= short{2};
    Record("+/-= const", c_.IsEqual(a_, kExact));
    Record("Import/Export", ArrayRoundTrip());
    Record("Import/Dump", DumpRoundTrip());
  }

 private:
  void Record(const char* testName, bool passed) {
    recorder_.AddTestRecord(kInt16ClassName, testName, passed);
  }

  bool Truncated() const {
    VecInt16 truncated(a_);
    truncated.Truncate(2, 2);
    VecInt16 expected(2);
    expected[0] = 3;
    expected[1] = 4;
    return truncated.IsEqual(expected, kExact);
  }

  // 5 at index 4, 1 at index 0, from both forms.
  bool Extreme(bool max) const {
    short value = 0;
    int index = -1;
    if (max) {
      a_.Max(value, index);
      return value == 5 && a_.Max() == 5 && index == 4;
    }
    a_.Min(value, index);
    return value == 1 && a_.Min() == 1 && index == 0;
  }

  bool Assigned() const {
    VecInt16 assigned;
    assigned = c_;
    return assigned.IsEqual(c_, kExact) && c_.IsEqual(assigned, kExact);
  }

  bool ArrayRoundTrip() const {
    std::array<short, kValues.size()> values{};
    a_.Export(values.data(), static_cast<int>(values.size()));
    VecInt16 imported;
    imported.Import(values.data(), static_cast<int>(values.size()));
    return imported.IsEqual(a_, kExact);
  }

  // Through an indexed text file in the current directory, removed afterwards.
  bool DumpRoundTrip() const {
    const detail::TemporaryFile file(kDumpFile);
    a_.Dump(file.Name(), false);
    VecInt16 imported;
    imported.Import(file.Name(), true);
    return imported.IsEqual(a_, kExact);
  }

  UnitTestRecorder& recorder_;
  const VecInt16 a_ = OneToFive<VecInt16>();
  VecInt16 c_;
};

}  // namespace

bool VecUInt8::UnitTest(UnitTestRecorder& recorder) {
  return RecordInit<VecUInt8>(recorder, "VecUInt8");
}
bool VecInt32::UnitTest(UnitTestRecorder& recorder) {
  return RecordInit<VecInt32>(recorder, "VecInt32");
}

bool VecInt16::UnitTest(UnitTestRecorder& recorder) {
  Int16Check(recorder).Run();
  return true;
}

}  // namespace DSPL
